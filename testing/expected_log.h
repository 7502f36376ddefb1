// The log lines that the tests expect, written out once here as a user reads them (LF line
// ends, as log_console_text gives them), so that a test reads as the log it expects.
#pragma once

#include <string>

namespace tolvane::testing::expect {

// Builds the expected log texts by plain concatenation, so that a test can join them with + in the
// order the job writes them. The compile results share this ending, which picks singular or plural
// for each count on its own: 1 and 0 give "1 error and 0 warnings." Results, summaries and file
// messages bring their own line end, while line_error and line_warning leave it to the message
// passed in.
inline std::string errors_and_warnings(int errors, int warnings) {
  return std::to_string(errors) + (errors == 1 ? " error and " : " errors and ") +
         std::to_string(warnings) + (warnings == 1 ? " warning.\n" : " warnings.\n");
}

// A set file's result when compiling.
inline std::string compiled(const std::string& text, const std::string& set_file,
                            int warnings = 0) {
  // A set file that was compiled has no errors, so 0 is fixed and only the warnings vary: "a.t00
  // compiled to a.000 with 0 errors and 2 warnings."
  return text + " compiled to " + set_file + " with " + errors_and_warnings(0, warnings);
}
inline std::string not_compiled(const std::string& text, const std::string& set_file, int errors,
                                int warnings = 0) {
  return text + " was not compiled to " + set_file + " due to " +
         errors_and_warnings(errors, warnings);
}

// A set file's result when searching, and the heading of its listing.
inline std::string contains_all(const std::string& set_file) {
  return set_file + " contains all of the items searched for.\n";
}
inline std::string not_all(const std::string& set_file) {
  return set_file + " does not contain all of the items searched for.\n";
}
inline std::string listing_heading(const std::string& set_file) {
  return set_file + " contains the following options:\n";
}
// A plain pointer, so the other side of a + must be a std::string.
inline const char* const kNoMatches = "No matches found.\n";

// The summaries.
inline std::string compiled_summary(int compiled, int found) {
  // The noun stays "file(s)" whatever the counts: 0 and 1 give "0 out of 1 file(s) were compiled."
  return std::to_string(compiled) + " out of " + std::to_string(found) +
         " file(s) were compiled.\n";
}
inline std::string searched_summary(int searched, int found) {
  return std::to_string(searched) + " out of " + std::to_string(found) +
         " file(s) were searched.\n";
}

// The file-level messages.
inline std::string creating(const std::string& set_file) {
  return "Warning: File " + set_file + " does not exist.  Creating with default values.\n";
}
inline std::string cannot_open(const std::string& path) {
  return "Error: Cannot open file " + path + "\n";
}
inline std::string wrong_format(const std::string& path) {
  return "Error: File " + path + " does not match Orvanex version 4.5 format.\n";
}
inline std::string not_fully_read(const std::string& path) {
  return "Error: File " + path + " could not be fully read into memory.\n";
}
inline std::string not_closed_properly(const std::string& path) {
  return "Error: File " + path + " was not closed properly.\n";
}
inline std::string does_not_exist(const std::string& path) {
  return "Error: The file " + path + " does not exist.\n";
}
inline std::string not_found(const std::string& path) {
  return "Error: File " + path + " could not be found.\n";
}

// The line errors.
inline std::string not_legal(const std::string& text, int line, const std::string& name) {
  // Unlike in line_error, no colon follows "Error" or the line number, the message starts on a
  // line of its own, and an empty line closes it.
  return "Error " + text + " " + std::to_string(line) + ".\n'" + name +
         "' is not a legal Orvanex option.\n\n";
}
inline std::string line_error(const std::string& text, int line, const std::string& message) {
  // With an empty message this is the bare prefix, ending in a colon and a space, to which a
  // caller can append the rest.
  return "Error: " + text + " " + std::to_string(line) + ": " + message;
}
inline std::string line_warning(const std::string& text, int line, const std::string& message) {
  return "Warning: " + text + " " + std::to_string(line) + ": " + message;
}

}  // namespace tolvane::testing::expect
