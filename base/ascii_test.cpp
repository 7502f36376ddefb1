/*
 * Checks trimming, case folding and number reading against literal inputs and results, with bytes
 * of 128 and more among them to show that only ASCII gets special treatment.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(TrimBlanksTest, CutsTheSixBlankCharactersAtBothEnds) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"  a b  ", "a b"},
      {"\t\v\f\r\nx\t\v\f\r\n ", "x"},
      {"x", "x"},
      {"", ""},
      {"   ", "   "},              // blanks only: unchanged
      {"\xA0x\xA0", "\xA0x\xA0"},  // no byte of 128 or more is a blank
  };
  for (const Case& c : cases) EXPECT_EQ(trim_blanks(c.text), c.expected) << "[" << c.text << "]";
}

TEST(AsciiTest, FoldsOnlyTheLettersAToZ) {
  // The punctuation bytes here border the letter ranges, so a range test off by one would change
  // them.
  EXPECT_EQ(lower_cased("AbZ@[`{az\xC4"), "abz@[`{az\xC4");
  EXPECT_EQ(to_upper_ascii('a'), 'A');
  EXPECT_EQ(to_upper_ascii('z'), 'Z');
  EXPECT_EQ(to_upper_ascii('{'), '{');
  EXPECT_EQ(to_upper_ascii('\xE4'), '\xE4');
}

TEST(AsciiTest, ReadsALeadingNumberAsTheStandardConversionDoes) {
  struct Case {
    std::string text;
    int number;
  };
  // In "- 3" the blank ends the number before its first digit; the last case stops one above
  // INT_MIN because the cap comes before the sign.
  const Case cases[] = {
      {"07", 7},
      {"-1", -1},
      {"+5", 5},
      {" \t\v\f\r\n8", 8},
      {"12ab", 12},
      {"", 0},
      {"x", 0},
      {"- 3", 0},
      {"5\xFF", 5},
      {"99999999999999999999", 2147483647},
      {"-99999999999999999999", -2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(read_leading_number(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace tolvane
