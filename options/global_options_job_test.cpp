// Global settings through whole jobs on real files: compiled into a new set file, then searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::global;

// Offset of the word from the start of the set file: the block's offset plus the field's offset
// inside the block.
constexpr std::size_t kWindowWithBox = layout::kGlobalBlock + field::kIncludeWindowWithBox;

// One option line with what it must leave in the set file and what a search must print for it.
struct Setting {
  // Has no line end; the test adds it when it joins the lines.
  const char* line;
  std::size_t field;  // the word it sets inside the global block
  // For a keyword this is its position in the option's list, so verbosity, the fourth word of
  // Global_Settings, gives 3.
  int stored;
  // The option name is in lower case but the value stays as typed: "Cursor_Keys = OFF" is listed
  // as "cursor_keys = OFF".
  const char* listed;  // the search listing line
};

// Every global setting with a value other than its default.
const Setting kSettings[] = {
    {"Global_Settings = verbosity", field::kGlobalSettings, 3, "global_settings = verbosity"},
    {"Voice = Off", field::kVoice, 0, "voice = Off"},
    {"Hot_Keys = off", field::kHotKeys, 0, "hot_keys = off"},
    {"Cursor_Keys = OFF", field::kCursorKeys, 0, "cursor_keys = OFF"},
    {"Include_Box_In_Light_Bar = On", field::kIncludeBoxInLightBar, 1,
     "include_box_in_light_bar = On"},
    {"Include_Window_With_Box = 49", field::kIncludeWindowWithBox, 49,
     "include_window_with_box = 49"},
    {"Marked_Text = light_bar", field::kMarkedText, 1, "marked_text = light_bar"},
    {"Character_Dictionary = Off", field::kCharacterDictionary, 0, "character_dictionary = Off"},
    {"Key_Label_Dictionary = Off", field::kKeyLabelDictionary, 0, "key_label_dictionary = Off"},
    {"Exception_Dictionary = Off", field::kExceptionDictionary, 0, "exception_dictionary = Off"},
    {"Graphic_Dictionary = Graphic_Only", field::kGraphicDictionary, 3,
     "graphic_dictionary = Graphic_Only"},
    {"Color_Dictionary = exact_only", field::kColorDictionary, 1, "color_dictionary = exact_only"},
    {"Allow_Speak_Windows_In_Edit_Boxes = On", field::kAllowSpeakWindowsInEditBoxes, 1,
     "allow_speak_windows_in_edit_boxes = On"},
    {"Cursor_Delay = 99", field::kCursorDelay, 99, "cursor_delay = 99"},
    {"Trigger_Delay = 3", field::kTriggerDelay, 3, "trigger_delay = 3"},
    {"Space_Threshold = 9", field::kSpaceThreshold, 9, "space_threshold = 9"},
    {"Auto_Speak_Tooltips = On", field::kAutoSpeakTooltips, 2, "auto_speak_tooltips = On"},
    {"MSAA_Application_Mode = On", field::kMSAAApplicationMode, 1, "msaa_application_mode = On"},
};

using GlobalOptionsJobTest = testing::GroupJobTest;

// All settings go through one job and the whole image is compared, so a number written to a wrong
// place fails as surely as a wrong number. Because each value differs from its default, an option
// that stores nothing is noticed too.
TEST_F(GlobalOptionsJobTest, EveryOptionCompilesIntoANewSetFileAndIsFoundAgain) {
  std::string text;
  std::vector<std::string> listed;
  // Starting from the defaults makes every byte outside the words set below part of the check.
  SetImage expected = default_image();
  for (const Setting& s : kSettings) {
    text += std::string(s.line) + "\r\n";
    listed.push_back(s.listed);
    // The expected word comes from the table's own number, not from the option rules, so a mistake
    // in a rule cannot hide itself.
    write_word(expected, layout::kGlobalBlock + s.field, s.stored);
  }
  // Compiling must come first, as the search that follows looks for the same lines in the
  // resulting set file.
  EXPECT_EQ(compile_into_new_set_file(text), expected);
  expect_search_finds_all(text, listed);
}

// None, and a value that begins with the byte 0xFF, are -1; the search listing shows the line
// with -1, the text the value has become.
TEST_F(GlobalOptionsJobTest, IncludeWindowWithBoxTakesNoneOrAWindowNumber) {
  // A value as typed, the number it must leave in the word, and its line in the search listing.
  struct Case {
    std::string value;
    int stored;
    std::string listed;
  };
  // "07" is stored as 7 but listed as 07, since the listing prints the value's text and not the
  // stored number.
  const Case cases[] = {
      {"none", -1, "include_window_with_box = -1"}, {"None", -1, "include_window_with_box = -1"},
      {"\xFF", -1, "include_window_with_box = -1"}, {"0", 0, "include_window_with_box = 0"},
      {"07", 7, "include_window_with_box = 07"},    {"49", 49, "include_window_with_box = 49"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetImage image = default_image();
    // The default is already -1, so without another number here the None cases would pass even if
    // compiling stored nothing.
    write_word(image, kWindowWithBox, 12);
    testing::write_set_file(p("app.000"), image);
    const std::string text = "Include_Window_With_Box = " + c.value + "\r\n";
    testing::write_file(p("app.t00"), text);
    // Only the options file is given; the log below shows that app.000 is the set file compiled
    // into.
    const testing::JobRun compile = run_test_job(fs, RunMode::derived, p("app.t00"));
    EXPECT_EQ(compile.log, p("app.t00") + " compiled to " + p("app.000") +
                               " with 0 errors and 0 warnings.\n"
                               "1 out of 1 file(s) were compiled.\n");
    // Until now the image held the file's starting content; from here it is the expected result,
    // differing in this one word.
    write_word(image, kWindowWithBox, c.stored);
    EXPECT_EQ(testing::read_set_file(p("app.000")), image);
    // Searches with the very text just compiled, so the 0xFF byte has to be understood in this
    // mode as well.
    expect_search_finds_all(text, std::vector<std::string>{c.listed});
  }
}

// Three of the four lines agree with the defaults. Trigger_Delay is 2 in a new set file, so the
// line asking for 3 is left out of the listing.
TEST_F(GlobalOptionsJobTest, ASearchOfANewSetFileListsTheDefaultsItHolds) {
  testing::write_file(p("app.000"), testing::default_set_file_bytes());
  testing::write_file(p("app.t00"),
                      "Hot_Keys = On\nColor_Dictionary = Exact_Or_Closest\nTrigger_Delay = 3\n"
                      "Include_Window_With_Box = none\n");
  const testing::JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  // The listing follows the order of the options file, and the closing remark about missing items
  // appears although some were found.
  EXPECT_EQ(run.log, p("app.000") +
                         " contains the following options:\n"
                         "hot_keys = On\ncolor_dictionary = Exact_Or_Closest\n"
                         "include_window_with_box = -1\n" +
                         p("app.000") +
                         " does not contain all of the items searched for.\n"
                         "1 out of 1 file(s) were searched.\n");
  // A single line without a match is enough to keep the file out of this count.
  EXPECT_EQ(run.job->totals.files_containing_all, 0);
}

TEST_F(GlobalOptionsJobTest, ErrorsAreReportedAlikeWhenCompilingAndSearching) {
  // Shared by three lines that fail for different reasons: 50 is above the range, -1 is not a way
  // to write None, and 007 has three characters where the rule allows two.
  const std::string window_box =
      "Value for Include_Window_With_Box must be None or between 0 and 49.\n\n";
  // Each entry is a line number, counted from 1 in the text below, and its message. The two blanks
  // before "or" in the longer lists belong to the expected text.
  const LineError errors[] = {
      {1, window_box},
      {2, window_box},
      {3, window_box},
      {4, "Value for Space_Threshold must be between 1 and 9.\n\n"},
      {5,
       "Value for Global_Settings should be Voice_and_Verbosity, Off, Voice,  or Verbosity.\n\n"},
      {6, "Value for Marked_Text should be Auto or Light_Bar.\n\n"},
      {7, "Value for Auto_Speak_Tooltips must be Off, Auto,  or On.\n\n"},
      {8, "Value for Cursor_Delay must be between 1 and 99.\n\n"},
      {9, "Value for Trigger_Delay must be between 1 and 99.\n\n"},
      {10,
       "Value for Graphic_Dictionary should be Off, Dictionary_Only, On,  or Graphic_Only.\n\n"},
      {11, "Value for Color_Dictionary should be Off, Exact_Only,  or Exact_Or_Closest.\n\n"},
      {12, "Value for Voice should be On or Off.\n\n"},
  };
  expect_errors_in_both_modes(
      "Include_Window_With_Box = 50\nInclude_Window_With_Box = -1\n"
      "Include_Window_With_Box = 007\nSpace_Threshold = 10\nGlobal_Settings = Loud\n"
      "Marked_Text = Box\nAuto_Speak_Tooltips = Sometimes\nCursor_Delay = 100\n"
      "Trigger_Delay = 0\nGraphic_Dictionary = Graphic\nColor_Dictionary = Closest\n"
      "Voice = Yes\n",
      errors);
}

}  // namespace
}  // namespace tolvane
