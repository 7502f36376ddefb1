// The log of a job: every message the compiler writes goes here, with CR LF line ends. It never
// holds more than 44999 bytes: a message that does not fit is dropped whole.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace tolvane {

struct Job;

struct Log {
  static constexpr std::size_t kCapacity = 45000;

  std::string text;       // what was written so far; its size is the used length
  std::string formatted;  // one message while it is formatted
  std::string converted;  // the same message with its LFs turned into CR LF
};

void log_clear(Log& log);

// Formats printf-style, turns every LF into CR LF and appends the result, unless the log would
// then reach its capacity.
void log_printf(Log& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
void log_vprintf(Log& log, const char* format, va_list args);

// Writes message `number` of the file-level catalogue; each message takes the arguments it
// names and ignores the others.
void log_message(Log& log, int number, const std::string& path, const std::string& text, int a,
                 int b);

// The search listing for one matched line: the file's heading before its first match, then
// "name = value".
void list_match(Job& job, std::string_view name, std::string_view value);

// The log text as a console shows it: CR LF written as LF.
std::string log_console_text(const Log& log);

}  // namespace tolvane
