#include "base/line_errors.h"

#include <cstdarg>
#include <string>

#include "base/job.h"

namespace tolvane {

void write_error_prefix(Job& job) {
  log_printf(job.log, "Error: %s %d: ", job.text_path.c_str(), job.file.line_number);
}

void write_error_prefix_without_colon(Job& job) {
  log_printf(job.log, "Error: %s %d ", job.text_path.c_str(), job.file.line_number);
}

void write_line_only_error_prefix(Job& job) {
  log_printf(job.log, "Error in line %d: ", job.file.line_number);
}

void write_warning_prefix(Job& job) {
  log_printf(job.log, "Warning: %s %d: ", job.text_path.c_str(), job.file.line_number);
}

void report_line_error(Job& job, const char* format, ...) {
  write_error_prefix(job);
  va_list args;
  va_start(args, format);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.file.error_count;
}

void report_line_warning(Job& job, const char* format, ...) {
  write_warning_prefix(job);
  va_list args;
  va_start(args, format);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.file.warning_count;
}

void report_not_legal_option(Job& job, std::string_view name) {
  log_printf(job.log, "Error %s %d.\n", job.text_path.c_str(), job.file.line_number);
  log_printf(job.log, "'%s' is not a legal Orvanex option.\n\n", std::string(name).c_str());
  ++job.file.error_count;
}

}  // namespace tolvane
