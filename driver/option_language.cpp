#include "driver/option_language.h"

#include "keys/hot_keys.h"
#include "options/screen_options.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// The groups in the order the dispatcher searches them. The groups still to come take their
// places in this order: key options after the screen options; mouse options, global settings,
// verbosity options and dictionary file options after the hot key actions.
constexpr OptionGroup kOptionGroups[] = {
    {kScreenOptionNames, handle_screen_option},
    // The key options come here, between the screen options and the hot key actions.
    {kHotKeyActionNames, handle_hot_key},
};

}  // namespace

const OptionLanguage& orvanex_language() {
  static const OptionLanguage language = {kOptionGroups, kWindowOptionNames, handle_window_option};
  return language;
}

const DefaultsArea& orvanex_defaults() {
  static const DefaultsArea area = [] {
    DefaultsArea filled{};
    set_startup_defaults(filled, OptionBlockRules{kScreenRules},
                         WindowRecordRules{kUserWindowRules, kHyperactiveWindowRules});
    return filled;
  }();
  return area;
}

}  // namespace tolvane
