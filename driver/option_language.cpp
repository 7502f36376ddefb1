#include "driver/option_language.h"

#include "options/screen_options.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// The groups in the order the dispatcher searches them. The groups still to come take their
// places after the screen options in this order: key options, hot key actions, mouse options,
// global settings, verbosity options, dictionary file options.
constexpr OptionGroup kOptionGroups[] = {
    {kScreenOptionNames, handle_screen_option},
};

}  // namespace

const OptionLanguage& orvanex_language() {
  static const OptionLanguage language = {kOptionGroups, kWindowOptionNames};
  return language;
}

const DefaultsArea& orvanex_defaults() {
  static const DefaultsArea area = [] {
    DefaultsArea filled{};
    set_startup_defaults(filled, OptionBlockRules{kScreenRules});
    return filled;
  }();
  return area;
}

}  // namespace tolvane
