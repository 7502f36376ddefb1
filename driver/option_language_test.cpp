#include "driver/option_language.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/ascii.h"

namespace tolvane {
namespace {

// Walks every row with rules over its block of the set file: each option's field lies inside
// the block and is its own (the mouse flags share one byte by disjoint bits), and together the
// fields, the fixed words and the bytes that nothing sets cover the block exactly once, so that
// every option number stands for one field. No name stands in two rows, and the dispatcher is
// given the rows of plain names in the language's order.
TEST(OptionLanguage, EveryRowCoversItsBlockOnceInTheDispatchersOrder) {
  // The one byte of a block that no option sets and no fixed word fills.
  const std::size_t unset_bytes[] = {layout::kMouseBlock + layout::mouse::kNoOptionByte};
  const OptionLanguage& language = orvanex_language();
  std::set<std::string> names;
  std::vector<const OptionGroup*> plain;
  int rule_rows = 0;
  for (const OptionGroup* row : language.rows) {
    SCOPED_TRACE(std::string(row->title));
    if (row->form == NameForm::plain) {
      plain.push_back(row);
      for (std::string_view name : row->names)
        EXPECT_TRUE(names.insert(lower_cased(name)).second) << name << ": name in two rows";
    }
    if (row->rules.empty()) continue;
    ++rule_rows;
    ASSERT_EQ(row->names.size(), row->rules.size());
    const BlockDefaults* block = nullptr;
    for (const BlockDefaults& candidate : row->blocks)
      if (candidate.offset == row->block) block = &candidate;
    ASSERT_NE(block, nullptr) << "the row owns no block at its rules' offset";
    EXPECT_EQ(block->rules.data(), row->rules.data());

    std::vector<int> owners(block->size, 0);
    std::vector<std::uint8_t> bits(block->size, 0);
    for (std::size_t number = 0; number < row->rules.size(); ++number) {
      const OptionRule& rule = row->rules[number];
      SCOPED_TRACE(std::string(rule.name) + ", option " + std::to_string(number));
      EXPECT_EQ(row->names[number], rule.name);
      const std::size_t size = field_size(rule);
      ASSERT_LE(rule.field + size, block->size) << "field outside the block";
      if (rule.storage == Storage::kBit) {
        EXPECT_NE(rule.mask, 0);
        EXPECT_EQ(bits[rule.field] & rule.mask, 0) << "bit shared with another flag";
        bits[rule.field] |= rule.mask;
        continue;
      }
      for (std::size_t i = rule.field; i < rule.field + size; ++i) ++owners[i];
    }
    for (const FixedWord& word : block->fixed_words) {
      ++owners[word.offset];
      ++owners[word.offset + 1];
    }
    for (std::size_t byte : unset_bytes)
      if (byte >= block->offset && byte < block->offset + block->size)
        ++owners[byte - block->offset];
    for (std::size_t i = 0; i < block->size; ++i) {
      const int held_by = owners[i] + (bits[i] != 0 ? 1 : 0);  // a byte of flags counts once
      EXPECT_EQ(held_by, 1) << "byte " << i << " of the block";
    }
  }
  EXPECT_GE(rule_rows, 7);
  EXPECT_EQ(std::vector<const OptionGroup*>(language.groups.begin(), language.groups.end()), plain);
  EXPECT_NE(language.window, nullptr);
  EXPECT_NE(language.cursor_key, nullptr);
  EXPECT_NE(language.cursor_key_delay, nullptr);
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
