#include "language/window_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tolvane {
namespace {

TEST(WindowNamesParseWindowNumber, ReadsOneOrTwoDigitsOrOneLetter) {
  struct Case {
    std::string_view text;
    int number;
  };
  const Case cases[] = {
      {"0", 0},    {"9", 9},   {"07", 7},  {"00", 0},  {"49", 49}, {"50", -1}, {"99", -1},
      {"123", -1}, {"", -1},   {"a", 65},  {"A", 65},  {"c", 67},  {"Z", 90},  {"z", 90},
      {"ab", -1},  {"0a", -1}, {"a0", -1}, {"*", -1},  {"-", -1},  {"@", -1},  {"[", -1},
      {"`", -1},   {"{", -1},  {" 5", -1}, {"-1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_window_number(c.text), c.number) << c.text;
}

TEST(WindowNamesOptionTable, NumbersTheOptionsInTableOrder) {
  ASSERT_EQ(kWindowOptionNames.size(), 49u);
  struct Case {
    int number;
    std::string_view name;
  };
  const Case cases[] = {
      {0, "Active_Standard_Window_ID"},
      {1, "Left"},
      {3, "Right"},
      {5, "Top"},
      {8, "Offset_From_Bottom"},
      {17, "Chain_Read"},
      {26, "Bar_Track"},
      {27, "Float_Left_Position"},
      {34, "Float_Bottom_String"},
      {35, "Status"},
      {38, "Trigger_On"},
      {45, "Search_For_String"},
      {48, "Third_Command"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kWindowOptionNames[c.number], c.name) << c.number;
    if (c.number > 0) {
      EXPECT_EQ(lookup_window_option(c.name), c.number) << c.name;
    }
  }
  for (std::size_t i = 0; i < kWindowOptionNames.size(); ++i)
    for (std::size_t j = i + 1; j < kWindowOptionNames.size(); ++j)
      EXPECT_NE(kWindowOptionNames[i], kWindowOptionNames[j]) << i << " and " << j;
}

TEST(WindowNamesOptionTable, LookupIgnoresCaseMatchesWholeNamesAndSkipsPositionZero) {
  EXPECT_EQ(lookup_window_option("offset_from_left"), 2);
  EXPECT_EQ(lookup_window_option("THIRD_COMMAND"), 48);
  EXPECT_EQ(lookup_window_option("Active_Standard_Window_ID"), -1);
  EXPECT_EQ(lookup_window_option("Lef"), -1);
  EXPECT_EQ(lookup_window_option("Left_"), -1);
  EXPECT_EQ(lookup_window_option("Sizes"), -1);
  EXPECT_EQ(lookup_window_option(""), -1);
}

TEST(WindowNamesTakeApart, ResolvesEverySelectorForm) {
  using E = WindowNameError;
  struct Case {
    std::string_view rest;  // the text after "Window#"
    E error;
    int first, end;
    bool user, hyperactive;
    int option;
    std::string_view option_text;
  };
  const Case cases[] = {
      {"5_left", E::kNone, 5, 6, true, false, 1, "left"},
      {"5_Left", E::kNone, 5, 6, true, false, 1, "Left"},
      {"05_Left", E::kNone, 5, 6, true, false, 1, "Left"},
      {"0_Left", E::kNone, 0, 1, true, false, 1, "Left"},
      {"49_Left", E::kNone, 49, 50, true, false, 1, "Left"},
      {"*s_Left", E::kNone, 0, 50, true, false, 1, "Left"},
      {"*S_Left", E::kNone, 0, 50, true, false, 1, "Left"},
      {"*h_Left", E::kNone, 65, 91, false, true, 1, "Left"},
      {"*H_Left", E::kNone, 65, 91, false, true, 1, "Left"},
      {"3-7_Left", E::kNone, 3, 8, true, false, 1, "Left"},
      {"0-49_Left", E::kNone, 0, 50, true, false, 1, "Left"},
      {"a-c_Left", E::kNone, 65, 68, false, true, 1, "Left"},
      {"A-z_Left", E::kNone, 65, 91, false, true, 1, "Left"},
      {"C_Left", E::kNone, 67, 68, false, true, 1, "Left"},
      {"c_trigger_on", E::kNone, 67, 68, false, true, 38, "trigger_on"},
      {"7-3_Left", E::kNone, 7, 4, true, false, 1, "Left"},
      {"2_Offset_From_Left", E::kNone, 2, 3, true, false, 2, "Offset_From_Left"},
      {"50_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"123_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"3-x9_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"-3_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"3-_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"*_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"*s1_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"3-B_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"B-3_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"0123456789_Left", E::kOutOfRange, 0, 0, false, false, -1, "Left"},
      {"50_Sizes", E::kOutOfRange, 0, 0, false, false, -1, "Sizes"},
      {"3", E::kNoUnderscore, 0, 0, false, false, -1, ""},
      {"", E::kNoUnderscore, 0, 0, false, false, -1, ""},
      {"3_", E::kNotAWindowOption, 3, 4, true, false, -1, ""},
      {"3_Sizes", E::kNotAWindowOption, 3, 4, true, false, -1, "Sizes"},
      {"3_Active_Standard_Window_ID", E::kNotAWindowOption, 3, 4, true, false, -1,
       "Active_Standard_Window_ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rest));
    const WindowName name = take_apart_window_name(c.rest);
    EXPECT_EQ(name.error, c.error);
    EXPECT_EQ(name.option, c.option);
    EXPECT_EQ(name.option_text, c.option_text);
    if (c.error == E::kNone || c.error == E::kNotAWindowOption) {
      EXPECT_TRUE(name.range.valid);
      EXPECT_EQ(name.range.first, c.first);
      EXPECT_EQ(name.range.end, c.end);
      EXPECT_EQ(name.range.user, c.user);
      EXPECT_EQ(name.range.hyperactive, c.hyperactive);
    } else {
      EXPECT_FALSE(name.range.valid);
    }
  }
}

}  // namespace
}  // namespace tolvane
