// Window numbers and letters as the settings language writes them: one window, a range of
// windows, or every window of a kind. User windows are numbered 0 to 49; hyperactive windows
// are lettered A to Z and carried as the codes of their upper-case letters.
#pragma once

#include <string_view>

namespace tolvane {

inline constexpr int kHighestUserWindow = 49;
inline constexpr int kUserWindowCount = kHighestUserWindow + 1;
inline constexpr int kFirstHyperactiveWindow = 'A';
inline constexpr int kEndHyperactiveWindow = 'Z' + 1;

// One window number (1 or 2 digits, below 50) or letter (either case, given as the code of the
// upper-case letter); -1 when the text is neither. The text itself is never changed.
int parse_window_number(std::string_view text);

// A window range: first window and one past the last, and which kind of window they are.
struct WindowRange {
  bool valid = false;
  int first = 0;
  int end = 0;
  bool user = false;
  bool hyperactive = false;
};

// Reads a window selector: "*s", "*h", one window, or two windows of one kind joined by "-".
// Only its first 9 characters count.
WindowRange parse_window_selector(std::string_view selector);

}  // namespace tolvane
