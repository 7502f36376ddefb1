// How a line of the text file is blamed in the log. A line error or warning begins with one of
// four prefixes and counts once; a name that is no option has a form of its own.
//
// Most messages depend on the text alone and are written once per job, while the line is
// checked, through a LineCheck; the few that depend on a set file's bytes (a key taken from
// another holder) are written for each set file, through the Job.
#pragma once

#include <cstddef>
#include <cstdint>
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
};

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
