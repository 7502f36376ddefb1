#include "driver/option_language.h"

#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "options/dictionary_file_options.h"
#include "options/global_options.h"
#include "options/keyboard_echo_options.h"
#include "options/mouse_options.h"
#include "options/screen_options.h"
#include "options/verbosity_options.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// The groups in the order the dispatcher searches them.
constexpr OptionGroup kOptionGroups[] = {
    {kScreenOptionNames, handle_screen_option},
    {kKeyOptionNames, handle_keyboard_echo_option},
    {kHotKeyActionNames, handle_hot_key},
    {kMouseOptionNames, handle_mouse_option},
    {kGlobalOptionNames, handle_global_option},
    {kVerbosityOptionNames, handle_verbosity_option},
    {kDictionaryFileOptionNames, handle_dictionary_file_option},
};

}  // namespace

const OptionLanguage& orvanex_language() {
  static const OptionNameIndex name_index(kOptionGroups);
  static const OptionLanguage language = {
      .groups = kOptionGroups,
      .window_options = kWindowOptionNames,
      .window_option = handle_window_option,
      .cursor_key = handle_cursor_key,
      .cursor_key_delay = handle_cursor_key_delay,
      .name_index = &name_index,
  };
  return language;
}

const OptionBlockRules& orvanex_block_rules() {
  static const OptionBlockRules rules = {
      .screen = kScreenRules,
      .key = kKeyRules,
      .mouse = kMouseRules,
      .global = kGlobalRules,
      .verbosity = kVerbosityRules,
      .dictionary_names = kDictionaryFileRules,
  };
  return rules;
}

const DefaultsArea& orvanex_defaults() {
  static const DefaultsArea area = [] {
    DefaultsArea filled{};
    set_startup_defaults(filled, orvanex_block_rules(),
                         WindowRecordRules{kUserWindowRules, kHyperactiveWindowRules});
    return filled;
  }();
  return area;
}

}  // namespace tolvane
