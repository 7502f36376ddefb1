/*
 * Writes the messages that blame a line to a log, by two paths. Calls with a LineCheck go mostly
 * through a LinePlace and printf formatting; calls with an ApplyState put their text together from
 * LogPieces. On both, the reports object, when set, is told of a message before its prefix is
 * appended.
 */
#include "base/line_errors.h"

#include <cstdarg>
#include <cstdio>

#include "base/apply_state.h"

namespace tolvane {
namespace {

// Where a line's messages go and what they add to: the check of a line, or the set file a job
// applies it to; and who is told where each message begins.
struct LinePlace {
  Log& log;
  const std::string& text_path;
  int line_number;
  // References into the check, so counting through a const LinePlace still raises the check's own
  // totals.
  int& errors;
  int& warnings;
  LineReports* reports;
};

LinePlace place_of(LineCheck& check) {
  return {check.log,    check.text_path, check.line_number,
          check.errors, check.warnings,  check.reports};
}

// Appends the formatted text to `out`.
void append_formatted(std::string& out, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
void append_formatted(std::string& out, const char* format, va_list args) {
  va_list again;
  // The first vsnprintf only measures, but it uses up args, so the second pass needs a copy taken
  // before it.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  const std::size_t start = out.size();
  out.resize(start + (length > 0 ? static_cast<std::size_t>(length) : 0));
  // The size passed counts one byte more than the text, for the null that vsnprintf writes over
  // the string's own terminator.
  std::vsnprintf(out.data() + start, out.size() - start + 1, format, again);
  va_end(again);
}

// Formats a prefix, tells the place's reports where its message begins, and writes it as one
// append.
void write_prefix(const LinePlace& place, ReportKind kind, std::string_view name,
                  const char* format, ...) __attribute__((format(printf, 4, 5)));
void write_prefix(const LinePlace& place, ReportKind kind, std::string_view name,
                  const char* format, ...) {
  std::string prefix;
  va_list args;
  va_start(args, format);
  append_formatted(prefix, format, args);
  va_end(args);
  // At this point the string holds the prefix alone, so its size is the length to report, and the
  // call has to come before the append it announces.
  if (place.reports != nullptr) place.reports->begin_report(kind, prefix.size(), name);
  log_write(place.log, prefix);
}

void write_error_prefix(const LinePlace& place) {
  write_prefix(place, ReportKind::error, {}, "Error: %s %d: ", place.text_path.c_str(),
               place.line_number);
}

// The prefix, then the message, as two appends; counts one error or one warning.
void write_line_message(const LinePlace& place, bool error, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
void write_line_message(const LinePlace& place, bool error, const char* format, va_list args) {
  if (error) {
    write_error_prefix(place);
    ++place.errors;
  } else {
    write_prefix(place, ReportKind::warning, {}, "Warning: %s %d: ", place.text_path.c_str(),
                 place.line_number);
    ++place.warnings;
  }
  log_vprintf(place.log, format, args);
}

}  // namespace

void begin_report(LineCheck& check, ReportKind kind, std::size_t prefix_length,
                  std::string_view name) {
  if (check.reports != nullptr) check.reports->begin_report(kind, prefix_length, name);
}

// Like the two prefix writers below, this raises no counter, unlike report_line_error; a caller
// that wants the line counted does that itself.
void write_error_prefix(LineCheck& check) {
  write_error_prefix(place_of(check));
}

void write_error_prefix_without_colon(LineCheck& check) {
  write_prefix(place_of(check), ReportKind::error, {}, "Error: %s %d ", check.text_path.c_str(),
               check.line_number);
}

void write_line_only_error_prefix(LineCheck& check) {
  write_prefix(place_of(check), ReportKind::error, {}, "Error in line %d: ", check.line_number);
}

void report_line_error(LineCheck& check, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line_message(place_of(check), true, format, args);
  va_end(args);
}

void report_line_error_in_one_piece(LineCheck& check, const char* format, ...) {
  char number[32];
  std::snprintf(number, sizeof number, "%d", check.line_number);
  std::string message = "Error: " + check.text_path + " " + number + ": ";
  begin_report(check, ReportKind::error, message.size());
  va_list args;
  va_start(args, format);
  append_formatted(message, format, args);
  va_end(args);
  log_write(check.log, message);
  ++check.errors;
}

void report_line_warning(LineCheck& check, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line_message(place_of(check), false, format, args);
  va_end(args);
}

namespace {

// "Error: <text file> <line>: " or "Warning: ...", put together from its pieces.
LogPieces report_line_message(ApplyState& state, bool error) {
  LogPieces prefix(state.log);
  prefix.text(error ? "Error: " : "Warning: ")
      .c_text(state.text_path)
      .text(" ")
      .number(state.counts.line_number)
      .text(": ");
  // The length is read from the log's formatted buffer, where the pieces put the prefix, so this
  // has to come after the last piece and before write().
  if (state.reports != nullptr)
    state.reports->begin_report(error ? ReportKind::error : ReportKind::warning,
                                state.log.formatted.size(), {});
  prefix.write();
  ++(error ? state.counts.error_count : state.counts.warning_count);
  return LogPieces(state.log);
}

}  // namespace

LogPieces report_line_error(ApplyState& state) {
  return report_line_message(state, true);
}

LogPieces report_line_warning(ApplyState& state) {
  return report_line_message(state, false);
}

void report_not_legal_option(LineCheck& check, std::string_view name) {
  // The prefix is a whole line of its own here, and its newline is included in the length
  // reported.
  write_prefix(place_of(check), ReportKind::unknown_option, name, "Error %s %d.\n",
               check.text_path.c_str(), check.line_number);
  // A string_view need not end in a null, so its length goes in as the precision, which printf
  // takes as an int.
  log_printf(check.log, "'%.*s' is not a legal Orvanex option.\n\n", static_cast<int>(name.size()),
             name.data());
  ++check.errors;
}

}  // namespace tolvane
