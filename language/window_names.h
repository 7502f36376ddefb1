// The taking-apart of a Window# name into its range of windows and its window option.
#pragma once

#include <span>
#include <string_view>

#include "values/window_numbers.h"

namespace tolvane {

// The window option table: position is the option number; position 0 is no window option.
using WindowOptionNames = std::span<const std::string_view>;

// The window option at positions 1 and up equal to the text, or -1.
int lookup_window_option(WindowOptionNames names, std::string_view text);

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
WindowName take_apart_window_name(WindowOptionNames names, std::string_view rest);

}  // namespace tolvane
