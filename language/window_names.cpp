/*
 * Splits the text at its first underscore, so "2_Offset_From_Left" gives the selector "2" and the
 * option "Offset_From_Left", and checks the selector before the option: "50_Sizes" reports the
 * range, not the name.
 */
#include "language/window_names.h"

#include <cstddef>

#include "base/ascii.h"

namespace tolvane {

int lookup_window_option(WindowOptionNames names, std::string_view text) {
  for (std::size_t k = 1; k < names.size(); ++k)
    if (equal_ignoring_case(names[k], text)) return static_cast<int>(k);
  return -1;
}

WindowName take_apart_window_name(WindowOptionNames names, std::string_view rest) {
  WindowName result;
  const std::size_t underscore = rest.find('_');
  if (underscore == std::string_view::npos) {
    result.error = WindowNameError::kNoUnderscore;
    return result;
  }
  // Set before the checks so that both later errors carry it. It is a view into rest and must not
  // outlive those characters.
  result.option_text = rest.substr(underscore + 1);
  result.range = parse_window_selector(rest.substr(0, underscore));
  if (!result.range.valid) {
    result.error = WindowNameError::kOutOfRange;
    return result;
  }
  result.option = lookup_window_option(names, result.option_text);
  if (result.option == -1) result.error = WindowNameError::kNotAWindowOption;
  return result;
}

}  // namespace tolvane
