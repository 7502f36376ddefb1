#include "language/window_names.h"

#include <cstddef>

#include "language/value_parsers.h"

namespace tolvane {

// Position is the option number; 0 is handled by the dispatcher, 1 to 48 by the window handler.
constexpr std::array<std::string_view, 49> kWindowOptionNames = {
    "Active_Standard_Window_ID",
    "Left",
    "Offset_From_Left",
    "Right",
    "Offset_From_Right",
    "Top",
    "Offset_From_Top",
    "Bottom",
    "Offset_From_Bottom",
    "Red_Foreground",
    "Green_Foreground",
    "Blue_Foreground",
    "Match_Any_Foreground_Color",
    "Red_Background",
    "Green_Background",
    "Blue_Background",
    "Match_Any_Background_Color",
    "Chain_Read",
    "Speak_And_Spell",
    "Red_Lightbar_Foreground",
    "Green_Lightbar_Foreground",
    "Blue_Lightbar_Foreground",
    "Red_Lightbar_Background",
    "Green_Lightbar_Background",
    "Blue_Lightbar_Background",
    "Auto_Determine_Light_Bar_Color",
    "Bar_Track",
    "Float_Left_Position",
    "Float_Left_String",
    "Float_Right_Position",
    "Float_Right_String",
    "Float_Top_Position",
    "Float_Top_String",
    "Float_Bottom_Position",
    "Float_Bottom_String",
    "Status",
    "Comment_Line",
    "Interrupt",
    "Trigger_On",
    "Search_Attribute_Red_Foreground",
    "Search_Attribute_Green_Foreground",
    "Search_Attribute_Blue_Foreground",
    "Search_Attribute_Red_Background",
    "Search_Attribute_Green_Background",
    "Search_Attribute_Blue_Background",
    "Search_For_String",
    "First_Command",
    "Second_Command",
    "Third_Command",
};

namespace {

// A selector counts only this many characters before its "_".
constexpr std::size_t kSelectorLength = 9;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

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
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 'A' && c <= 'Z') return c;
  return -1;
}

int lookup_window_option(std::string_view text) {
  for (std::size_t k = kFirstWindowOption; k < kWindowOptionNames.size(); ++k)
    if (equal_ignoring_case(kWindowOptionNames[k], text)) return static_cast<int>(k);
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

WindowName take_apart_window_name(std::string_view rest) {
  WindowName result;
  const std::size_t underscore = rest.find('_');
  if (underscore == std::string_view::npos) {
    result.error = WindowNameError::kNoUnderscore;
    return result;
  }
  result.option_text = rest.substr(underscore + 1);
  result.range = parse_window_selector(rest.substr(0, underscore));
  if (!result.range.valid) {
    result.error = WindowNameError::kOutOfRange;
    return result;
  }
  result.option = lookup_window_option(result.option_text);
  if (result.option == -1) result.error = WindowNameError::kNotAWindowOption;
  return result;
}

}  // namespace tolvane
