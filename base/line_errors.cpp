#include "base/line_errors.h"

#include <cstdarg>

#include "base/job.h"

namespace tolvane {
namespace {

void write_error_prefix(Log& log, const std::string& text_path, int line_number) {
  log_printf(log, "Error: %s %d: ", text_path.c_str(), line_number);
}

void write_warning_prefix(Log& log, const std::string& text_path, int line_number) {
  log_printf(log, "Warning: %s %d: ", text_path.c_str(), line_number);
}

}  // namespace

void write_error_prefix(LineCheck& check) {
  write_error_prefix(check.log, check.text_path, check.line_number);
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
  write_error_prefix(check.log, check.text_path, check.line_number);
  log_vprintf(check.log, format, args);
  va_end(args);
  ++check.errors;
}

void report_line_error(Job& job, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_error_prefix(job.log, job.text_path, job.file.line_number);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.file.error_count;
}

void report_line_warning(LineCheck& check, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_warning_prefix(check.log, check.text_path, check.line_number);
  log_vprintf(check.log, format, args);
  va_end(args);
  ++check.warnings;
}

void report_line_warning(Job& job, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_warning_prefix(job.log, job.text_path, job.file.line_number);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.file.warning_count;
}

void report_not_legal_option(LineCheck& check, std::string_view name) {
  log_printf(check.log, "Error %s %d.\n", check.text_path.c_str(), check.line_number);
  log_printf(check.log, "'%.*s' is not a legal Orvanex option.\n\n", static_cast<int>(name.size()),
             name.data());
  ++check.errors;
}

}  // namespace tolvane
