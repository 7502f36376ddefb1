#include "driver/option_language.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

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

struct GroupTable {
  const char* name;
  const OptionGroup* group;
  std::span<const OptionRule> rules;
  std::size_t options;  // how many options the group has
  std::size_t block_size;
  std::vector<std::size_t> bytes_without_option;  // bytes of the block that no option sets
};

// Walks every group's table over its block of the set file: each option's field lies inside
// the block and is its own (the mouse flags share one byte by disjoint bits), and together the
// fields and the bytes that no option sets cover the block exactly once, so that every option
// number stands for one field. No name stands in two tables, and the dispatcher is given the
// same tables in its search order.
TEST(OptionLanguage, EveryGroupTableCoversItsBlockOnceInTheDispatchersOrder) {
  const std::size_t no_option_word = layout::verbosity::kNoOptionWord;
  const GroupTable tables[] = {
      {"screen", &kScreenGroup, kScreenRules, 26, layout::kScreenBlockSize, {}},
      {"key", &kKeyGroup, kKeyRules, 21, layout::kKeyBlockSize, {}},
      {"mouse",
       &kMouseGroup,
       kMouseRules,
       20,
       layout::kMouseBlockSize,
       {layout::mouse::kNoOptionByte}},
      {"global", &kGlobalGroup, kGlobalRules, 18, layout::kGlobalBlockSize, {}},
      {"verbosity",
       &kVerbosityGroup,
       kVerbosityRules,
       100,
       layout::kVerbosityBlockSize,
       {no_option_word, no_option_word + 1}},
      {"dictionary file",
       &kDictionaryFileGroup,
       kDictionaryFileRules,
       5,
       layout::kDictionaryNamesSize,
       {}},
  };

  std::set<std::string> names;
  for (const GroupTable& table : tables) {
    SCOPED_TRACE(table.name);
    EXPECT_EQ(table.rules.size(), table.options);
    EXPECT_EQ(table.group->rules.data(), table.rules.data());

    std::vector<int> owners(table.block_size, 0);
    std::vector<std::uint8_t> bits(table.block_size, 0);
    for (std::size_t number = 0; number < table.rules.size(); ++number) {
      const OptionRule& rule = table.rules[number];
      SCOPED_TRACE(std::string(rule.name) + ", option " + std::to_string(number));
      EXPECT_TRUE(names.insert(lower_cased(rule.name)).second) << "name in two tables";
      const std::size_t size = field_size(rule);
      ASSERT_LE(rule.field + size, table.block_size) << "field outside the block";
      if (rule.storage == Storage::kBit) {
        EXPECT_NE(rule.mask, 0);
        EXPECT_EQ(bits[rule.field] & rule.mask, 0) << "bit shared with another flag";
        bits[rule.field] |= rule.mask;
        continue;
      }
      for (std::size_t i = rule.field; i < rule.field + size; ++i) ++owners[i];
    }
    for (std::size_t byte : table.bytes_without_option) ++owners[byte];
    for (std::size_t i = 0; i < table.block_size; ++i) {
      const int held_by = owners[i] + (bits[i] != 0 ? 1 : 0);  // a byte of flags counts once
      EXPECT_EQ(held_by, 1) << "byte " << i << " of the block";
    }
  }

  // The hot key actions, which have no rule table, are searched third, between the key and the
  // mouse options; Active_Standard_Window_ID and Cursor_Key come last.
  const std::span<const OptionGroup* const> groups = orvanex_language().groups;
  const OptionGroup* const others[] = {&kHotKeyGroup, &kWindowBlockGroup, &kCursorKeyLineGroup};
  constexpr std::size_t kOtherPlaces[] = {2, 7, 8};
  ASSERT_EQ(groups.size(), std::size(tables) + std::size(others));
  std::size_t next = 0;
  std::size_t other = 0;
  for (std::size_t place = 0; place < groups.size(); ++place) {
    if (other < std::size(others) && place == kOtherPlaces[other]) {
      EXPECT_EQ(groups[place], others[other]) << "place " << place;
      ++other;
      continue;
    }
    ASSERT_LT(next, std::size(tables));
    SCOPED_TRACE(tables[next].name);
    EXPECT_EQ(groups[place], tables[next].group) << "a group out of its place";
    ASSERT_EQ(groups[place]->names.size(), tables[next].rules.size());
    for (std::size_t i = 0; i < groups[place]->names.size(); ++i)
      EXPECT_EQ(groups[place]->names[i], tables[next].rules[i].name) << "option " << i;
    ++next;
  }
  EXPECT_EQ(groups[2]->names.data(), kHotKeyActionNames.data());
}

// The blocks and records of a new set file cover every byte after the header exactly once, and
// each rule's field lies inside its block or record.
TEST(OptionLanguage, NewSetFileListsCoverTheFileOnce) {
  std::vector<int> owners(kSetFileSize, 0);
  for (std::size_t i = 0; i < layout::kHeaderSize; ++i) ++owners[i];
  const NewSetFile& contents = orvanex_new_set_file();
  for (const BlockDefaults& block : contents.blocks) {
    for (std::size_t i = block.offset; i < block.offset + block.size; ++i) ++owners[i];
    for (const OptionRule& rule : block.rules)
      EXPECT_LE(rule.field + field_size(rule), block.size) << rule.name;
    for (const FixedWord& word : block.fixed_words) EXPECT_LE(word.offset + 2, block.size);
  }
  for (const RecordDefaults& records : contents.records) {
    for (std::size_t i = records.first; i < records.first + records.stride * records.count; ++i)
      ++owners[i];
    for (const OptionRule& rule : records.rules)
      EXPECT_LE(rule.field + field_size(rule), records.stride) << rule.name;
  }
  for (std::size_t i = 0; i < kSetFileSize; ++i) EXPECT_EQ(owners[i], 1) << "byte " << i;
}

}  // namespace
}  // namespace tolvane
