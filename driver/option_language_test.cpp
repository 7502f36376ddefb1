#include "driver/option_language.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "keys/hot_keys.h"
#include "options/dictionary_file_options.h"
#include "options/global_options.h"
#include "options/keyboard_echo_options.h"
#include "options/mouse_options.h"
#include "options/screen_options.h"
#include "options/verbosity_options.h"

namespace tolvane {
namespace {

std::size_t field_size(const OptionRule& rule) {
  switch (rule.storage) {
    case Storage::kWord:
      return 2;
    case Storage::kByte:
    case Storage::kBit:
      return 1;
    case Storage::kText:
    case Storage::kExactText:
      return rule.max_length;
    case Storage::kNone:
      return 0;
  }
  return 0;
}

struct GroupTable {
  const char* group;
  GroupHandler handler;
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
      {"screen", handle_screen_option, kScreenRules, 26, layout::kScreenBlockSize, {}},
      {"key", handle_keyboard_echo_option, kKeyRules, 21, layout::kKeyBlockSize, {}},
      {"mouse",
       handle_mouse_option,
       kMouseRules,
       20,
       layout::kMouseBlockSize,
       {layout::mouse::kNoOptionByte}},
      {"global", handle_global_option, kGlobalRules, 18, layout::kGlobalBlockSize, {}},
      {"verbosity",
       handle_verbosity_option,
       kVerbosityRules,
       100,
       layout::kVerbosityBlockSize,
       {no_option_word, no_option_word + 1}},
      {"dictionary file",
       handle_dictionary_file_option,
       kDictionaryFileRules,
       5,
       layout::kDictionaryNamesSize,
       {}},
  };

  std::set<std::string> names;
  for (const GroupTable& table : tables) {
    SCOPED_TRACE(table.group);
    EXPECT_EQ(table.rules.size(), table.options);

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

  // The hot key actions, which have no rule table, are the one other group: they are searched
  // third, between the key and the mouse options.
  constexpr std::size_t kHotKeyPlace = 2;
  std::size_t next = 0;
  int other_groups = 0;
  ASSERT_GT(orvanex_language().groups.size(), kHotKeyPlace);
  EXPECT_EQ(orvanex_language().groups[kHotKeyPlace].handler, &handle_hot_key);
  EXPECT_EQ(orvanex_language().groups[kHotKeyPlace].names.data(), kHotKeyActionNames.data());
  for (const OptionGroup& group : orvanex_language().groups) {
    if (next < std::size(tables) && group.handler == tables[next].handler) {
      SCOPED_TRACE(tables[next].group);
      ASSERT_EQ(group.names.size(), tables[next].rules.size());
      for (std::size_t i = 0; i < group.names.size(); ++i)
        EXPECT_EQ(group.names[i], tables[next].rules[i].name) << "option " << i;
      ++next;
      continue;
    }
    EXPECT_EQ(next, kHotKeyPlace) << "a group out of its place";
    ++other_groups;
  }
  EXPECT_EQ(next, std::size(tables)) << "groups missing or out of order";
  EXPECT_EQ(other_groups, 1);
}

}  // namespace
}  // namespace tolvane
