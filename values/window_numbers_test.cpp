/*
 * Runs parse_window_number over one table of texts, some accepted and some refused with -1.
 */
#include "values/window_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tolvane {
namespace {

TEST(WindowNumbers, ReadsOneOrTwoDigitsOrOneLetter) {
  struct Case {
    std::string_view text;
    int number;
  };
  // In ASCII @ and [ border A to Z, and ` and { border a to z, so a letter test one code too wide
  // fails here.
  const Case cases[] = {
      {"0", 0},    {"9", 9},   {"07", 7},  {"00", 0},  {"49", 49}, {"50", -1}, {"99", -1},
      {"123", -1}, {"", -1},   {"a", 65},  {"A", 65},  {"c", 67},  {"Z", 90},  {"z", 90},
      {"ab", -1},  {"0a", -1}, {"a0", -1}, {"*", -1},  {"-", -1},  {"@", -1},  {"[", -1},
      {"`", -1},   {"{", -1},  {" 5", -1}, {"-1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_window_number(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace tolvane
