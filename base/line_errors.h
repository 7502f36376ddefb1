// How a line of the text file is blamed in the log. A line error or warning begins with one of
// four prefixes and counts once; a name that is no option has a form of its own.
#pragma once

#include <string_view>

namespace tolvane {

struct Job;

// "Error: <text file> <line>: "
void write_error_prefix(Job& job);
// "Error: <text file> <line> ", without the colon, as a hyperactive window's hot key command
// writes it.
void write_error_prefix_without_colon(Job& job);
// "Error in line <line>: ", the line number alone, as a few keyword lists write it.
void write_line_only_error_prefix(Job& job);
// "Warning: <text file> <line>: "
void write_warning_prefix(Job& job);

// The error prefix, then the formatted message, as two appends; counts one error.
void report_line_error(Job& job, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The warning prefix, then the formatted message, as two appends; counts one warning.
void report_line_warning(Job& job, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "Error <text file> <line>.\n" and "'<name>' is not a legal Orvanex option.\n\n"; counts one
// error.
void report_not_legal_option(Job& job, std::string_view name);

}  // namespace tolvane
