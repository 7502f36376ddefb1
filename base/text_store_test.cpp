#include "base/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

// What the store keeps stays where it is and as it was, over many blocks and past a block's size.
TEST(TextStore, KeptTextsStayWhereTheyAreWhateverFollows) {
  TextStore store;
  std::vector<std::string_view> kept;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    expected.push_back("text " + std::to_string(i) +
                       std::string(static_cast<std::size_t>(i % 97), 'x'));
    kept.push_back(store.keep(expected.back()));
  }
  const std::string huge(200000, 'h');
  const std::string_view kept_huge = store.keep(huge);
  kept.push_back(store.keep("after"));
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(kept[i], expected[i]) << i;
  EXPECT_EQ(kept_huge, huge);
  EXPECT_EQ(kept.back(), "after");
  EXPECT_TRUE(store.keep("").empty());
}

TEST(TextStore, RecordsAreKeptAlignedAndWhole) {
  struct Record {
    double weight;
    int number;
  };
  TextStore store;
  store.keep("x");  // the next room begins unaligned
  const Record* record = store.keep_record(Record{2.5, 7});
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % alignof(Record), 0u);
  EXPECT_EQ(record->weight, 2.5);
  EXPECT_EQ(record->number, 7);
}

}  // namespace
}  // namespace tolvane
