#include "base/line_errors.h"

#include <cstdarg>

#include "base/job.h"

namespace tolvane {
namespace {

// Where a line's messages go and what they add to: the check of a line, or the set file a job
// applies it to.
struct LinePlace {
  Log& log;
  const std::string& text_path;
  int line_number;
  int& errors;
  int& warnings;
};

LinePlace place_of(LineCheck& check) {
  return {check.log, check.text_path, check.line_number, check.errors, check.warnings};
}
LinePlace place_of(Job& job) {
  return {job.log, job.text_path, job.file.line_number, job.file.error_count,
          job.file.warning_count};
}

void write_error_prefix(const LinePlace& place) {
  log_printf(place.log, "Error: %s %d: ", place.text_path.c_str(), place.line_number);
}

// The prefix, then the message, as two appends; counts one error or one warning.
void write_line_message(const LinePlace& place, bool error, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
void write_line_message(const LinePlace& place, bool error, const char* format, va_list args) {
  if (error) {
    write_error_prefix(place);
    ++place.errors;
  } else {
    log_printf(place.log, "Warning: %s %d: ", place.text_path.c_str(), place.line_number);
    ++place.warnings;
  }
  log_vprintf(place.log, format, args);
}

}  // namespace

void write_error_prefix(LineCheck& check) {
  write_error_prefix(place_of(check));
}

void write_error_prefix_without_colon(LineCheck& check) {
  log_printf(check.log, "Error: %s %d ", check.text_path.c_str(), check.line_number);
}

void write_line_only_error_prefix(LineCheck& check) {
  log_printf(check.log, "Error in line %d: ", check.line_number);
}

void report_line_error(LineCheck& check, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line_message(place_of(check), true, format, args);
  va_end(args);
}

void report_line_error(Job& job, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line_message(place_of(job), true, format, args);
  va_end(args);
}

void report_line_warning(LineCheck& check, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line_message(place_of(check), false, format, args);
  va_end(args);
}

void report_line_warning(Job& job, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line_message(place_of(job), false, format, args);
  va_end(args);
}

void report_not_legal_option(LineCheck& check, std::string_view name) {
  log_printf(check.log, "Error %s %d.\n", check.text_path.c_str(), check.line_number);
  log_printf(check.log, "'%.*s' is not a legal Orvanex option.\n\n", static_cast<int>(name.size()),
             name.data());
  ++check.errors;
}

}  // namespace tolvane
