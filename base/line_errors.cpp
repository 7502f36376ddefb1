#include "base/line_errors.h"

#include <cstdarg>
#include <cstdio>

#include "base/job.h"

namespace tolvane {
namespace {

// Formats a prefix, tells the check's reports where its message begins, and writes it.
void write_prefix(LineCheck& check, ReportKind kind, std::string_view name, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void write_prefix(LineCheck& check, ReportKind kind, std::string_view name, const char* format,
                  ...) {
  std::string prefix;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  prefix.assign(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(prefix.data(), prefix.size() + 1, format, again);
  va_end(again);
  begin_report(check, kind, prefix.size(), name);
  log_write(check.log, prefix);
}

// Tells the job's reports, when it has any, that a message with this prefix begins.
void begin_job_report(Job& job, ReportKind kind, const char* prefix) {
  if (job.reports == nullptr) return;
  const int length =
      std::snprintf(nullptr, 0, "%s: %s %d: ", prefix, job.text_path.c_str(), job.file.line_number);
  job.reports->begin_report(kind, length > 0 ? static_cast<std::size_t>(length) : 0, {});
}

void write_error_prefix(Log& log, const std::string& text_path, int line_number) {
  log_printf(log, "Error: %s %d: ", text_path.c_str(), line_number);
}

void write_warning_prefix(Log& log, const std::string& text_path, int line_number) {
  log_printf(log, "Warning: %s %d: ", text_path.c_str(), line_number);
}

}  // namespace

void begin_report(LineCheck& check, ReportKind kind, std::size_t prefix_length,
                  std::string_view name) {
  if (check.reports != nullptr) check.reports->begin_report(kind, prefix_length, name);
}

void write_error_prefix(LineCheck& check) {
  write_prefix(check, ReportKind::error, {}, "Error: %s %d: ", check.text_path.c_str(),
               check.line_number);
}

void write_error_prefix_without_colon(LineCheck& check) {
  write_prefix(check, ReportKind::error, {}, "Error: %s %d ", check.text_path.c_str(),
               check.line_number);
}

void write_line_only_error_prefix(LineCheck& check) {
  write_prefix(check, ReportKind::error, {}, "Error in line %d: ", check.line_number);
}

void report_line_error(LineCheck& check, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_error_prefix(check);
  log_vprintf(check.log, format, args);
  va_end(args);
  ++check.errors;
}

void report_line_error(Job& job, const char* format, ...) {
  va_list args;
  va_start(args, format);
  begin_job_report(job, ReportKind::error, "Error");
  write_error_prefix(job.log, job.text_path, job.file.line_number);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.file.error_count;
}

void report_line_error_in_one_piece(LineCheck& check, const char* format, ...) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%d", check.line_number);
  std::string message = "Error: " + check.text_path + " " + prefix + ": ";
  begin_report(check, ReportKind::error, message.size());
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  const std::size_t start = message.size();
  message.resize(start + (length > 0 ? static_cast<std::size_t>(length) : 0));
  std::vsnprintf(message.data() + start, message.size() - start + 1, format, again);
  va_end(again);
  log_write(check.log, message);
  ++check.errors;
}

void report_line_warning(LineCheck& check, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_prefix(check, ReportKind::warning, {}, "Warning: %s %d: ", check.text_path.c_str(),
               check.line_number);
  log_vprintf(check.log, format, args);
  va_end(args);
  ++check.warnings;
}

void report_line_warning(Job& job, const char* format, ...) {
  va_list args;
  va_start(args, format);
  begin_job_report(job, ReportKind::warning, "Warning");
  write_warning_prefix(job.log, job.text_path, job.file.line_number);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.file.warning_count;
}

void report_not_legal_option(LineCheck& check, std::string_view name) {
  write_prefix(check, ReportKind::unknown_option, name, "Error %s %d.\n", check.text_path.c_str(),
               check.line_number);
  log_printf(check.log, "'%.*s' is not a legal Orvanex option.\n\n", static_cast<int>(name.size()),
             name.data());
  ++check.errors;
}

}  // namespace tolvane
