// A text file checked as a compile into a new set file would check it, writing no file: each line
// error and warning once, in the form editors jump to, "FILE:LINE: error: message", made from the
// very texts the log gives it, without the log's prefix and line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/line_errors.h"
#include "driver/text_lines.h"
#include "language/dispatcher.h"
#include "readback/command_output.h"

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

// tolvane --check INPUT [--werror]: every line error and warning of the text on standard error;
// exit status 0 with no error (and with --werror no warning), 1 otherwise, 2 when the text file
// cannot be had.
CommandOutput run_check(FileSystem& fs, const std::string& input, bool werror);

}  // namespace tolvane
