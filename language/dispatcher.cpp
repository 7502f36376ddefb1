#include "language/dispatcher.h"

#include <climits>
#include <cstddef>

#include "driver/log.h"
#include "driver/text_lines.h"
#include "language/value_parsers.h"
#include "language/window_names.h"

namespace tolvane {
namespace {

// The longest name the line loop delivers; a name is taken apart only this far.
constexpr std::size_t kNameLimit = 99;

constexpr int kLowestWindowId = 0;
constexpr int kHighestWindowId = 49;

// The leading decimal number of the text: blanks skipped, an optional sign, then digits up to
// the first other character. No digits read as 0; a number beyond int stops growing there.
int read_leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = number * 10 + (text[i] - '0');
    if (number > INT_MAX) number = INT_MAX;
  }
  return static_cast<int>(negative ? -number : number);
}

void report_not_legal_option(Job& job, std::string_view name) {
  log_printf(job.log, "Error %s %d.\n", job.text_path.c_str(), job.line_number);
  log_printf(job.log, "'%s' is not a legal Orvanex option.\n\n", std::string(name).c_str());
  ++job.error_count;
}

bool dispatch_to_group(Job& job, std::string_view name, std::string& value) {
  for (const OptionGroup& group : option_groups()) {
    for (std::size_t index = 0; index < group.names.size(); ++index) {
      if (equal_ignoring_case(group.names[index], name)) {
        group.handler(job, static_cast<int>(index), value);
        return true;
      }
    }
  }
  return false;
}

void set_active_standard_window(Job& job, std::string& value) {
  const int window = parse_number(value, kLowestWindowId, kHighestWindowId, 2);
  if (window < kLowestWindowId) {
    report_line_error(job, "Value for Active_Standard_Window_ID must be between %d and %d.\n\n",
                      kLowestWindowId, kHighestWindowId);
    return;
  }
  store_or_compare(job, WordField{layout::kActiveStandardWindowId}, window);
}

void dispatch_key_name(std::string_view rest) {
  const KeyName key = take_apart_key_name(rest);
  // The cursor key handlers take key.record or key.delay_text with the value once they are
  // built; until then the line is taken apart and goes no further.
  (void)key;
}

void dispatch_window_name(Job& job, std::string_view rest) {
  const WindowName window = take_apart_window_name(rest);
  switch (window.error) {
    case WindowNameError::kNoUnderscore:
      report_line_error(job, "Invalid window option entered\n");
      return;
    case WindowNameError::kOutOfRange:
      report_line_error(job, "Window is out of range.\n");
      return;
    case WindowNameError::kNotAWindowOption:
      report_line_error(job, "%s is not a user window option.\n",
                        std::string(window.option_text).c_str());
      return;
    case WindowNameError::kNone:
      // The window handler takes window.option and window.range with the value once it is
      // built; until then the line is taken apart and goes no further.
      return;
  }
}

}  // namespace

KeyName take_apart_key_name(std::string_view rest) {
  KeyName key;
  if (rest.find('_') != std::string_view::npos) {
    key.delay = true;
    key.delay_text = rest;
    return key;
  }
  key.record = read_leading_number(rest) - 1;
  return key;
}

void dispatch_option(Job& job, std::string_view name, std::string& value) {
  const std::string_view copy = name.substr(0, kNameLimit);
  const std::size_t hash = copy.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view prefix = copy.substr(0, hash);
    const std::string_view rest = copy.substr(hash + 1);
    if (equal_ignoring_case(prefix, "Key")) return dispatch_key_name(rest);
    if (equal_ignoring_case(prefix, "Window")) return dispatch_window_name(job, rest);
  }

  if (dispatch_to_group(job, name, value)) return;
  if (equal_ignoring_case(name, kWindowOptionNames[0]))
    return set_active_standard_window(job, value);
  if (equal_ignoring_case(name, "Cursor_Key")) {
    // The cursor key handler takes record -1 with the value once it is built.
    return;
  }
  report_not_legal_option(job, name);
}

}  // namespace tolvane
