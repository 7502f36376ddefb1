#include "values/window_numbers.h"

#include <cstddef>

#include "base/ascii.h"

namespace tolvane {
namespace {

// A selector counts only this many characters before its "_".
constexpr std::size_t kSelectorLength = 9;

bool is_user_window(int window) {
  return window >= 0 && window < kUserWindowCount;
}
bool is_hyperactive_window(int window) {
  return window >= kFirstHyperactiveWindow && window < kEndHyperactiveWindow;
}

WindowRange user_range(int first, int end) {
  return {true, first, end, true, false};
}
WindowRange hyperactive_range(int first, int end) {
  return {true, first, end, false, true};
}

}  // namespace

int parse_window_number(std::string_view text) {
  if (text.size() == 2) {
    if (!is_digit(text[0]) || !is_digit(text[1])) return -1;
    const int value = (text[0] - '0') * 10 + (text[1] - '0');
    return value < kUserWindowCount ? value : -1;
  }
  if (text.size() != 1) return -1;
  const char c = text[0];
  if (is_digit(c)) return c - '0';
  if (is_letter(c)) return to_upper_ascii(c);
  return -1;
}

WindowRange parse_window_selector(std::string_view selector) {
  selector = selector.substr(0, kSelectorLength);
  if (equal_ignoring_case(selector, "*s")) return user_range(0, kUserWindowCount);
  if (equal_ignoring_case(selector, "*h"))
    return hyperactive_range(kFirstHyperactiveWindow, kEndHyperactiveWindow);

  const std::size_t dash = selector.find('-');
  const int first = parse_window_number(selector.substr(0, dash));
  const int last =
      dash == std::string_view::npos ? first : parse_window_number(selector.substr(dash + 1));
  if (first == -1 || last == -1) return {};

  // The first character gives the kind; both ends must be windows of that kind, or a range
  // such as 3-B would run from a user window into the letters' codes.
  if (is_digit(selector.front()) && is_user_window(first) && is_user_window(last))
    return user_range(first, last + 1);
  if (is_letter(selector.front()) && is_hyperactive_window(first) && is_hyperactive_window(last))
    return hyperactive_range(first, last + 1);
  return {};
}

}  // namespace tolvane
