// A text file checked as a compile into a new set file would check it, writing no file: each line
// error and warning once, in the form editors jump to, "FILE:LINE:COLUMN: error: message", made
// from the very texts the log gives it, without the log's prefix and line breaks. The column is
// that of the name or value at fault, counted from 1 in bytes of the line as read: a tab is one
// column, as every byte is. Notes follow where the message leaves out what the line needs: the
// nearest words to a misspelt one, the width of a text, the windows and keys there are, a comment
// that is read as part of the value. The messages go out line by line as the text is read, and
// the check holds no more than the text and one line's messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/host.h"
#include "base/line_errors.h"
#include "base/log.h"
#include "driver/text_lines.h"
#include "language/dispatcher.h"
#include "readback/command_output.h"
#include "readback/suggestions.h"

namespace tolvane {

// One line error or warning of a text.
struct TextReport {
  int line_number = 0;
  ReportKind kind = ReportKind::error;
  std::string message;    // the log's text without its prefix and line breaks
  std::string_view name;  // an unknown option: the name as the line gave it
};

// The reports of the checked text, in line order, with those that applying it to `image` (in the
// job's mode) gives, each line's own first.
std::vector<TextReport> text_reports(const Job& job, const CheckedText& text,
                                     const SetImage& image);

// The names of the language's plain options nearest to `name` by the letters that differ (letter
// case aside), at most three and only those near enough to be a slip; empty when none is.
std::vector<std::string_view> nearest_option_names(const OptionLanguage& language,
                                                   std::string_view name);

// "FILE:LINE: error: message\n" or "FILE:LINE: warning: message\n", and for an unknown option
// "FILE:LINE: note: did you mean 'NAME'?\n" when some option name is near.
void write_gnu_report(std::string& out, const std::string& path, const TextReport& report);

// A note under a line error or warning as a check shows it: its column and its text, without
// "note: " and the line break.
struct CheckNote {
  std::uint32_t column = 1;
  std::string_view text;
};

// A line error or warning as --check shows it: the line and column (from 1, in bytes of the line
// as read), how many bytes of the line the name or value at fault spans from there (at least
// one where the line has a byte there), the message, the words it should have been and the
// notes. Every view lasts until the visitor returns.
struct ShownReport {
  int line_number = 0;
  std::uint32_t column = 1;
  std::uint32_t length = 0;
  bool warning = false;
  std::string_view message;
  Suggestions suggestions;
  std::span<const CheckNote> notes;
};

// Told of each line error and warning of a checked text, in the order --check shows them.
class ShownReportVisitor {
 public:
  virtual ~ShownReportVisitor() = default;
  virtual void report(const ShownReport& report) = 0;
  // After each line that gives a message or an option: where it begins in the text.
  virtual void line_checked(std::size_t /*position*/) {}
  // Asked before each line: true ends the check there.
  virtual bool stopped() { return false; }
};

// Checks the loaded text of the job as --check does (a compile into a new set file, writing no
// file), telling `visitor` each error and warning once, with its notes.
void check_shown_reports(const Job& job, ShownReportVisitor& visitor);

// What --check reads.
struct CheckInput {
  std::string name = {};  // as the user gave it; "-" is standard input
  bool werror = false;
  // Standard input, for the name "-", and how the messages name it (empty: "<stdin>").
  OpenFile* standard_input = nullptr;
  std::string stdin_name = {};
  // Asked between lines whether to stop; null: never.
  Host* host = nullptr;
};

// How the messages name standard input when the user gives it no name.
inline constexpr std::string_view kStandardInputName = "<stdin>";

// tolvane --check INPUT [--werror] [--stdin-name NAME]: every line error and warning of the
// text on standard error, then the count of errors and warnings; exit status 0 with no error
// (and with --werror no warning), 1 otherwise, 2 when the text file cannot be had. With `err`
// the messages go there as they come and the output's `err` stays empty.
CommandOutput run_check(FileSystem& fs, const CheckInput& input, LogSink* err = nullptr);

// A line error or warning of a check as a record, which --check --json gives: what
// ShownReport holds, kept.
struct CheckRecord {
  int line_number = 0;
  std::uint32_t column = 1;
  std::uint32_t length = 0;
  bool warning = false;
  std::string message;
  std::vector<std::string> suggestions;
  struct Note {
    std::uint32_t column = 1;
    std::string text;
  };
  std::vector<Note> notes;
};
struct CheckRecords {
  std::string file;  // as the messages name the text
  std::vector<CheckRecord> reports;
  int errors = 0;
  int warnings = 0;
};

// run_check with every report kept in `records`, in the order the messages would come, and
// nothing written out: the output holds the exit status, or the reason the text cannot be had.
CommandOutput run_check(FileSystem& fs, const CheckInput& input, CheckRecords& records);

// The closing line of a check: "2 errors and 1 warning.\n".
std::string check_count_line(int errors, int warnings);

}  // namespace tolvane
