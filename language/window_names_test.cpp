/*
 * Checks the option lookup on its own, then the whole taking-apart of a name, both against the
 * real kWindowOptionNames table. The second test is a table of inputs with their expected results,
 * run through one loop that compares the range fields only where a valid range is expected. The
 * option numbers are written out, so reordering the option table breaks these tests.
 */
#include "language/window_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "windows/window_options.h"

namespace tolvane {
namespace {

// The closing loop also proves that the names from position 1 up differ from one another when case
// is ignored: the lookup returns the first match, so a repeated name would come back with the
// earlier position.
TEST(WindowNamesOptionTable, LookupIgnoresCaseMatchesWholeNamesAndSkipsPositionZero) {
  EXPECT_EQ(lookup_window_option(kWindowOptionNames, "offset_from_left"), 2);
  EXPECT_EQ(lookup_window_option(kWindowOptionNames, "THIRD_COMMAND"), 48);
  EXPECT_EQ(lookup_window_option(kWindowOptionNames, "Active_Standard_Window_ID"), -1);
  // A shorter and a longer text than "Left" both fail, which rules out matching by prefix in
  // either direction.
  EXPECT_EQ(lookup_window_option(kWindowOptionNames, "Lef"), -1);
  EXPECT_EQ(lookup_window_option(kWindowOptionNames, "Left_"), -1);
  EXPECT_EQ(lookup_window_option(kWindowOptionNames, "Sizes"), -1);
  EXPECT_EQ(lookup_window_option(kWindowOptionNames, ""), -1);
  // Every window option is found at its own position.
  for (std::size_t k = 1; k < kWindowOptionNames.size(); ++k)
    EXPECT_EQ(lookup_window_option(kWindowOptionNames, kWindowOptionNames[k]), static_cast<int>(k));
}

TEST(WindowNamesTakeApart, ResolvesEverySelectorForm) {
  using E = WindowNameError;
  // The range is half open: "5" is first 5 and end 6, and "3-7" ends at 8. Letters are held as the
  // codes of their capitals, so "a-c" runs from 65 to 68.
  struct Case {
    std::string_view rest;  // the text after "Window#"
    E error;
    int first, end;
    bool user, hyperactive;
    int option;
    std::string_view option_text;
  };
  // The rows go from accepted selectors to each kind of error. "7-3" pins that a reversed range is
  // still valid, with first 7 and end 4, so code that walks a range must cope with an end below
  // its start. "50_Sizes" is wrong twice and pins which error wins.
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
    // Names the input in a failure message, as the rows share the same expectations below.
    SCOPED_TRACE(std::string(c.rest));
    const WindowName name = take_apart_window_name(kWindowOptionNames, c.rest);
    EXPECT_EQ(name.error, c.error);
    EXPECT_EQ(name.option, c.option);
    EXPECT_EQ(name.option_text, c.option_text);
    // An unknown option is found after the selector was read, so its range is checked in full too.
    if (c.error == E::kNone || c.error == E::kNotAWindowOption) {
      EXPECT_TRUE(name.range.valid);
      EXPECT_EQ(name.range.first, c.first);
      EXPECT_EQ(name.range.end, c.end);
      EXPECT_EQ(name.range.user, c.user);
      EXPECT_EQ(name.range.hyperactive, c.hyperactive);
    } else {
      // The zeros and false values in these rows are fillers and are not compared. Without an
      // underscore no selector is parsed, so this also pins that a default WindowRange is not
      // valid.
      EXPECT_FALSE(name.range.valid);
    }
  }
}

}  // namespace
}  // namespace tolvane
