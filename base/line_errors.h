// How a line of the text file is blamed in the log. A line error or warning begins with one of
// four prefixes and counts once; a name that is no option has a form of its own.
//
// Most messages depend on the text alone and are written once per job, while the line is
// checked, through a LineCheck; the few that depend on a set file's bytes (a key taken from
// another holder) are written for each set file, through the Job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/text_store.h"

namespace tolvane {

struct ApplyState;
struct Log;

// What a line error or warning is, as a report of the text names it.
enum class ReportKind : std::uint8_t {
  error,
  warning,
  unknown_option,  // an error: a name that is no option
};

// Told where each line error and warning begins among the appends to a check's log, before its
// first append: its kind, how many characters of its text are the prefix that names the text
// file and the line, and for an unknown option the name as the line gave it.
class LineReports {
 public:
  virtual ~LineReports() = default;
  virtual void begin_report(ReportKind kind, std::size_t prefix_length, std::string_view name) = 0;
};

// The kind of word that a name or value at fault should have been, so that a check of the text
// can offer the nearest words of that kind.
enum class MeantWord : std::uint8_t {
  none,
  option_name,          // a plain option
  window_option,        // what follows Window#W_
  modifier,             // a word before a hyphen of a hot key
  cursor_key_modifier,  // the same in a cursor key: Control, Alt or Shift
  key_name,             // the key of a combination
  cursor_key_command,   // a cursor key's first or second command
  hot_key_action,       // the action a cursor key executes
  executable_action,    // an action that a hyperactive window may execute
  name_form,            // what stands before the "#" of a name: Key or Window
  keyword,              // one of the option's own words, LineFault::keywords
};

// What a note says that the message leaves out.
enum class FaultNote : std::uint8_t {
  none,
  text_width,         // LineFault::option takes at most LineFault::most characters
  window_selector,    // the windows that a Window# name may give
  cursor_key_number,  // the cursor keys there are
  window_name,        // how a Window# name is made
  command_argument,   // LineFault::option, a cursor key command, takes an argument after "_",
                      // of the kind LineFault::most gives
};

// What a line error or warning blames: the name or value at fault, or the piece of it, as a view
// into the line or into the checked name; what kind of word it should have been; and what the
// message leaves out. Checking sets it before it reports; only a check of the text reads it.
struct LineFault {
  std::string_view at;
  MeantWord words = MeantWord::none;
  std::span<const std::string_view> keywords = {};
  FaultNote note = FaultNote::none;
  std::string_view option = {};
  int most = 0;
};

// Checking one line of the text: its messages go into `log` and are counted here; the texts
// that checking makes are kept in `store`. With `reports`, each message also says where it
// begins.
struct LineCheck {
  Log& log;
  TextStore& store;
  const std::string& text_path;
  int line_number = 0;
  bool search_mode = false;
  int errors = 0;
  int warnings = 0;
  LineReports* reports = nullptr;
  LineFault fault = {};
};

// The next message blames `at`, a word that should have been one of the kind.
inline void blame(LineCheck& check, std::string_view at, MeantWord words = MeantWord::none) {
  check.fault = LineFault{at, words};
}

// Tells the check's reports, when it has any, that a message begins.
void begin_report(LineCheck& check, ReportKind kind, std::size_t prefix_length,
                  std::string_view name = {});

// "Error: <text file> <line>: "
void write_error_prefix(LineCheck& check);
// "Error: <text file> <line> ", without the colon, as a hyperactive window's hot key command
// writes it.
void write_error_prefix_without_colon(LineCheck& check);
// "Error in line <line>: ", the line number alone, as a few keyword lists write it.
void write_line_only_error_prefix(LineCheck& check);

// The error prefix, then the formatted message, as two appends; counts one error.
void report_line_error(LineCheck& check, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The warning prefix, then the formatted message, as two appends; counts one warning.
void report_line_warning(LineCheck& check, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A line error or warning that a set file's bytes give, written for every set file: its prefix
// goes out as one append and counts one error or warning; its message is then put together from
// the pieces given to what this returns, and goes out as the second append when written.
LogPieces report_line_error(ApplyState& state);
LogPieces report_line_warning(ApplyState& state);

// The error prefix and the formatted message written as one append; counts one error.
void report_line_error_in_one_piece(LineCheck& check, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// "Error <text file> <line>.\n" and "'<name>' is not a legal Orvanex option.\n\n"; counts one
// error.
void report_not_legal_option(LineCheck& check, std::string_view name);

}  // namespace tolvane
