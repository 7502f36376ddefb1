// Set files read back into the settings language: every option of a set image as the lines that
// give its value (a dump), the options in which two set files differ, and the lines of a text
// that a set file does not hold. The lines come from the groups' own read-back, so that the names
// and fields are those the groups check and store.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/host.h"
#include "base/set_image.h"
#include "readback/command_output.h"
#include "values/read_back.h"

namespace tolvane {

struct GroupReading {
  std::string_view title;
  std::vector<OptionReading> options;
};

// Every option of the image, group by group in the order of the language's tables.
std::vector<GroupReading> read_set_image(const SetImage& image);

// Every option of the image as `read_set_image` reads it, group by group, where an option whose
// bytes are all those of a new set file is that file's reading, read once for every image: only
// the other options are read, into `read`.
struct SetImageReading {
  std::vector<std::vector<const OptionReading*>> groups;
  std::deque<OptionReading> read;
};
void read_changed_options(const SetImage& image, SetImageReading& reading);

// The titles of the groups, in the order of both readings.
const std::vector<GroupReading>& new_set_file_readings();

// The option's value as a dump writes it: the value of its last line, or the stored value when no
// line gives it.
std::string_view shown_value(const OptionReading& reading);

// The option lines of a dump, each group under a comment line; with `all` every option, else only
// those that differ from a new set file. A value that no line gives is the comment
// "; cannot be expressed: OPTION (offset N): VALUE", and so is every byte that compiling the dump
// into a new set file would not give, counted in `unexpressed`.
std::string dump_set_image(const SetImage& image, bool all, int& unexpressed);

// One line of a dump, as the text writes it and a JSON document gives it.
enum class DumpLineKind {
  option,       // "NAME = VALUE"
  unexpressed,  // "; cannot be expressed: NAME (offset N): VALUE"
  as_new,       // "; NAME: VALUE, as in a new set file": a value no line gives, as a new file has
};
struct DumpLine {
  DumpLineKind kind = DumpLineKind::option;
  std::string name;        // as a text writes it; for bytes that no option covers, their piece
  std::string value;       // as the line writes it; a byte that no line keeps as \xNN
  bool differs = false;    // an option line: its option differs from a new set file's
  std::size_t offset = 0;  // an unexpressed value or one as in a new set file: its first byte
};
// The dump's groups, each under its title, in the order of the text; the last, "Bytes that no
// line gives", where compiling the dump does not give every byte.
struct DumpGroup {
  std::string_view title;
  std::vector<DumpLine> lines;
};
struct SetImageDump {
  std::vector<DumpGroup> groups;
  int unexpressed = 0;  // the values that no line gives
};
// The dump of the image as records, from which `dump_text` writes the text: the same as
// dump_set_image's.
SetImageDump dump_set_image_lines(const SetImage& image, bool all);
std::string dump_text(const SetImageDump& dump);

// The text compiled in memory into a new set file, its messages dropped; its error count in
// `errors`, its warning count in `warnings`.
SetImage compile_into_new_image(const std::string& text, int& errors);
SetImage compile_into_new_image(const std::string& text, int& errors, int& warnings);

// What reading a set file from the disk found.
enum class SetFileRead {
  ok,
  not_found,
  cannot_open,
  not_fully_read,
  wrong_format,
  torn,     // left torn by a job that did not finish, and not to be mended by this reader
  stopped,  // the host asked to close while the read waited for another job's hold
};

// Reads the set file at `path` whole into the image, under a shared hold, a recovery file that
// a job left for it settled first: it must be a regular file of exactly 20855 bytes with the
// signature and the version of a set file. The host hears of a wait and of what was settled.
SetFileRead read_set_file(FileSystem& fs, Host& host, const std::string& path, SetImage& image);
SetFileRead read_set_file(FileSystem& fs, const std::string& path, SetImage& image);

// The log's message for a set file that could not be read, as a console shows it.
std::string set_file_read_message(SetFileRead result, const std::string& path);

// tolvane --dump SETFILE [TEXTFILE]: the dump on standard output, or written into TEXTFILE as a
// set file is written: through a temporary file beside it, renamed over it once whole, its mode
// and owner kept and a symbolic link followed to the file it names; temporary files that killed
// dumps left there go first. A TEXTFILE that is no text (it holds a NUL byte, or begins like a
// set file) is never written over. Exit status 0; 1 when some value cannot be expressed (a
// warning on standard error gives the count); 2 when the set file cannot be read or TEXTFILE
// cannot be written (the reason is named); `stopped` when the host asked to close, TEXTFILE
// then as it was.
CommandOutput run_dump(FileSystem& fs, Host& host, const std::string& set_file,
                       const std::string& text_file, bool all);
CommandOutput run_dump(FileSystem& fs, const std::string& set_file, const std::string& text_file,
                       bool all);
// The dump on standard output as records in `dump`, for --dump --json: the same messages and
// exit status, the output's `out` left empty.
CommandOutput run_dump(FileSystem& fs, Host& host, const std::string& set_file, bool all,
                       SetImageDump& dump);

// tolvane --diff A B: two set files, one line "Option: value-in-A -> value-in-B" for each option
// that differs; or a text file and a set file (a file that does not begin with the signature of a
// set file is a text file), one line "FILE:LINE: Option = wanted (set file holds: value)" for each
// option line of the text that a search of the set file would not find. Exit status 0 when they
// agree, 1 when they differ, 2 on an error (the text's line errors then go to standard error).
// The host is asked between the set files and between the lines of a text whether to go on.
CommandOutput run_diff(FileSystem& fs, Host& host, const std::string& first,
                       const std::string& second);
CommandOutput run_diff(FileSystem& fs, const std::string& first, const std::string& second);

// One difference that --diff finds: of two set files, an option's name and its values in A
// and B; of a text and a set file, the line, the option's name as the text writes it, the
// value the line wants and what the set file holds instead.
struct DiffEntry {
  int line = 0;  // 0 for two set files
  std::string name;
  std::string first;   // the value in A, or the value the line wants
  std::string second;  // the value in B, or what the set file holds
};
struct SetFileDiff {
  std::string text;  // the text's name as the user gave it; empty for two set files
  std::vector<DiffEntry> entries;
};
// run_diff with the differences as records in `diff`, from which `diff_text` writes the lines
// of the output; the output's `out` is left empty.
CommandOutput run_diff(FileSystem& fs, Host& host, const std::string& first,
                       const std::string& second, SetFileDiff& diff);
std::string diff_text(const SetFileDiff& diff);

}  // namespace tolvane
