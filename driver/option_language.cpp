#include "driver/option_language.h"

#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "options/dictionary_file_options.h"
#include "options/global_options.h"
#include "options/keyboard_echo_options.h"
#include "options/mouse_options.h"
#include "options/screen_options.h"
#include "options/verbosity_options.h"
#include "setfile/defaults.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// The groups of plain names in the order the dispatcher searches them.
constexpr const OptionGroup* kOptionGroups[] = {
    &kScreenGroup,         &kKeyGroup,         &kHotKeyGroup,
    &kMouseGroup,          &kGlobalGroup,      &kVerbosityGroup,
    &kDictionaryFileGroup, &kWindowBlockGroup, &kCursorKeyLineGroup,
};

struct GroupTitle {
  const OptionGroup* group;
  std::string_view title;
};
constexpr GroupTitle kGroupTitles[] = {
    {&kScreenGroup, "Screen options"},
    {&kKeyGroup, "Keyboard echo options"},
    {&kHotKeyGroup, "Hot keys"},
    {&kMouseGroup, "Mouse options"},
    {&kGlobalGroup, "Global settings"},
    {&kVerbosityGroup, "Verbosity options"},
    {&kDictionaryFileGroup, "Dictionary file options"},
    {&kWindowBlockGroup, "Active standard window"},
    {&kCursorKeyLineGroup, kCursorKeysTitle},
};

// The blocks of a new set file, in file order, with what fills them.
const BlockDefaults kBlocks[] = {
    {kScreenRules, layout::kScreenBlock, layout::kScreenBlockSize},
    {kKeyRules, layout::kKeyBlock, layout::kKeyBlockSize},
    {{}, layout::kHotKeyTable, layout::kHotKeyTableSize, {}, write_default_hot_key_table},
    {{}, layout::kCursorKeyTable, layout::kCursorKeyTableSize, {}, write_default_cursor_key_table},
    {kMouseRules, layout::kMouseBlock, layout::kMouseBlockSize},
    {kGlobalRules, layout::kGlobalBlock, layout::kGlobalBlockSize},
    {kVerbosityRules, layout::kVerbosityBlock, layout::kVerbosityBlockSize, kVerbosityFixedWords},
    {kWindowBlockGroup.rules, kWindowBlockGroup.block, 2},
    {{}, layout::kWindowTail, layout::kWindowTailSize, kWindowTailWords},
    {kDictionaryFileRules, layout::kDictionaryNames, layout::kDictionaryNamesSize},
};

// The window records of a new set file.
const RecordDefaults kRecords[] = {
    {kUserWindowRules, layout::kUserWindows, layout::kUserWindowRecordSize,
     layout::kUserWindowRecords},
    {kHyperactiveWindowRules, layout::kHyperactiveWindows, layout::kHyperactiveWindowRecordSize,
     layout::kHyperactiveWindowRecords},
};

}  // namespace

const OptionLanguage& orvanex_language() {
  static const OptionNameIndex name_index(kOptionGroups);
  static const OptionLanguage language = {
      .groups = kOptionGroups,
      .window_options = kWindowOptionNames,
      .window = &kWindowGroup,
      .cursor_key = &kCursorKeyGroup,
      .cursor_key_delay = &kCursorKeyDelayGroup,
      .name_index = &name_index,
  };
  return language;
}

std::string_view option_group_title(const OptionGroup* group) {
  for (const GroupTitle& entry : kGroupTitles)
    if (entry.group == group) return entry.title;
  return {};
}

const NewSetFile& orvanex_new_set_file() {
  static const NewSetFile contents = {kBlocks, kRecords};
  return contents;
}

const SetImage& new_set_image() {
  static const SetImage image = [] {
    SetImage built;
    build_new_image(built, orvanex_new_set_file());
    return built;
  }();
  return image;
}

}  // namespace tolvane
