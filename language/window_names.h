// The window names: the window option table, the window numbers and letters of a selector, and
// the taking-apart of a Window# name into its option and its range of windows.
#pragma once

#include <array>
#include <string_view>

namespace tolvane {

// Position is the option number; 0 is handled by the dispatcher, 1 to 48 by the window handler.
extern const std::array<std::string_view, 49> kWindowOptionNames;

inline constexpr int kFirstWindowOption = 1;
inline constexpr int kUserWindowCount = 50;
inline constexpr int kFirstHyperactiveWindow = 'A';
inline constexpr int kEndHyperactiveWindow = 'Z' + 1;

// One window number (1 or 2 digits, below 50) or letter (either case, given as the code of the
// upper-case letter); -1 when the text is neither.
int parse_window_number(std::string_view text);

// The window option at positions 1 to 48 equal to the text, or -1.
int lookup_window_option(std::string_view text);

// A window range: first window and one past the last, and which kind of window they are.
struct WindowRange {
  bool valid = false;
  int first = 0;
  int end = 0;
  bool user = false;
  bool hyperactive = false;
};

// Reads a window selector: "*s", "*h", one window, or two windows joined by "-".
WindowRange parse_window_selector(std::string_view selector);

enum class WindowNameError {
  kNone,
  kNoUnderscore,      // "Invalid window option entered\n"
  kOutOfRange,        // "Window is out of range.\n"
  kNotAWindowOption,  // "%s is not a user window option.\n"
};

// What a Window# name asks for.
struct WindowName {
  WindowNameError error = WindowNameError::kNone;
  WindowRange range;
  int option = -1;               // 1 to 48 when there is no error
  std::string_view option_text;  // everything after the selector's "_"
};

// Takes apart the text after "Window#": the selector, "_" and the window option.
WindowName take_apart_window_name(std::string_view rest);

}  // namespace tolvane
