/*
 * Joins the option groups into one table and derives from it the language that texts are checked
 * against, the defaults of a new set file and its finished image. Each result is built on the
 * first call that needs it and kept for the rest of the program, so callers share one constant
 * object. A group left out of the table is missing from all three.
 */
#include "driver/option_language.h"

#include <vector>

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

// The language: every group, one row each. The plain names are searched in this order, a set
// file is read back and the language explained in it.
constexpr const OptionGroup* kRows[] = {
    &kScreenGroup,        &kKeyGroup,       &kHotKeyGroup,         &kMouseGroup,
    &kGlobalGroup,        &kVerbosityGroup, &kDictionaryFileGroup, &kWindowBlockGroup,
    &kCursorKeyLineGroup, &kCursorKeyGroup, &kCursorKeyDelayGroup, &kWindowGroup,
};

}  // namespace

// The language is given the index's address, so the index is static too and is built before it.
const OptionLanguage& orvanex_language() {
  static const std::vector<const OptionGroup*> plain = plain_rows(kRows);
  static const OptionNameIndex name_index(plain);
  static const OptionLanguage language = language_of_rows(kRows, plain, &name_index);
  return language;
}

// Flattens the rows' blocks and records in table order. Together they must cover each byte after
// the header exactly once.
const NewSetFile& orvanex_new_set_file() {
  static const std::vector<BlockDefaults> blocks = [] {
    std::vector<BlockDefaults> all;
    for (const OptionGroup* row : kRows)
      all.insert(all.end(), row->blocks.begin(), row->blocks.end());
    return all;
  }();
  static const std::vector<RecordDefaults> records = [] {
    std::vector<RecordDefaults> all;
    for (const OptionGroup* row : kRows)
      all.insert(all.end(), row->records.begin(), row->records.end());
    return all;
  }();
  static const NewSetFile contents = {blocks, records};
  return contents;
}

// The first call also builds the defaults list. Callers that change the image work on a copy, as
// create_set_file does.
const SetImage& new_set_image() {
  static const SetImage image = [] {
    SetImage built;
    build_new_image(built, orvanex_new_set_file());
    return built;
  }();
  return image;
}

}  // namespace tolvane
