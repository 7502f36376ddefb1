// Key options through whole jobs on real files: compiled into a new set file, then searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::key;

// One option written three ways: as a source line, as the number expected in the image, and as the
// line a search prints. The first test builds its input, its expected image and its expected
// listing from the same rows, so the three stay in step.
struct Setting {
  const char* line;
  std::size_t field;  // the word it sets inside the key block
  // For a word list this is the word's position, so Say_Control is 3; for Key_Tone it is the code
  // of the raised letter, so z gives 90.
  int stored;
  // The name is in lower case but the value stays as typed: 030 is stored as 30 and listed as 030.
  // Key_Tone differs, as its z is listed as Z.
  const char* listed;  // the search listing line
};

// Every key option with a value other than its default.
const Setting kSettings[] = {
    {"Key_Voice = Off", field::kVoice, 0, "key_voice = Off"},
    {"Key_Rate = 030", field::kRate, 30, "key_rate = 030"},
    {"Key_Pitch = 9", field::kPitch, 9, "key_pitch = 9"},
    {"Key_Tone = z", field::kTone, 90, "key_tone = Z"},
    {"Key_Volume = 4", field::kVolume, 4, "key_volume = 4"},
    {"Key_Textual = Off", field::kTextual, 0, "key_textual = Off"},
    {"Key_Math = dictionary", field::kMath, 1, "key_math = dictionary"},
    {"Key_Miscellaneous = Off", field::kMiscellaneous, 0, "key_miscellaneous = Off"},
    {"Key_Space = Dictionary", field::kSpace, 1, "key_space = Dictionary"},
    {"Key_Control = Say_Control", field::kControl, 3, "key_control = Say_Control"},
    {"Key_Enhanced = ascii", field::kEnhanced, 2, "key_enhanced = ascii"},
    {"Function_Keys = On", field::kFunctionKeys, 1, "function_keys = On"},
    {"Toggle_Keys = Off", field::kToggleKeys, 0, "toggle_keys = Off"},
    {"Cursor_Movement = On", field::kCursorMovement, 1, "cursor_movement = On"},
    {"Key_Enhancements = on", field::kKeyEnhancements, 1, "key_enhancements = on"},
    {"Escape_Key = On", field::kEscapeKey, 1, "escape_key = On"},
    {"Enter_Key = ON", field::kEnterKey, 1, "enter_key = ON"},
    {"Enable_Both_Inserts_As_Modifier = On", field::kEnableBothInsertsAsModifier, 1,
     "enable_both_inserts_as_modifier = On"},
    {"Capitals = say_cap", field::kCapitals, 1, "capitals = say_cap"},
    {"Interruptability = off", field::kInterruptability, 4, "interruptability = off"},
    {"Word_Mode = ON_WITH_NUMBERS", field::kWordMode, 2, "word_mode = ON_WITH_NUMBERS"},
};

using KeyOptionsJobTest = testing::GroupJobTest;

// Compares the whole image, not just the words set, so a write to a wrong place fails too. A row
// holding a default value would prove nothing here, as the image would look the same whether or
// not its line was applied.
TEST_F(KeyOptionsJobTest, EveryOptionCompilesIntoANewSetFileAndIsFoundAgain) {
  std::string text;
  std::vector<std::string> listed;
  SetImage expected = default_image();
  for (const Setting& s : kSettings) {
    text += std::string(s.line) + "\r\n";
    listed.push_back(s.listed);
    // The row's offset counts from the start of the key block, so the block's own offset is added.
    write_word(expected, layout::kKeyBlock + s.field, s.stored);
  }
  EXPECT_EQ(compile_into_new_set_file(text), expected);
  expect_search_finds_all(text, listed);
}

TEST_F(KeyOptionsJobTest, TheDefaultsOfANewSetFileAreFound) {
  const std::string text =
      "Key_Textual = On\nKey_Tone = i\nToggle_Keys = On\nCapitals = Pitch\n"
      "Interruptability = All_Keys\n";
  // No compile comes first in this test, so it writes the set file itself.
  testing::write_file(p("app.000"), testing::default_set_file_bytes());
  const std::vector<std::string> listed = {"key_textual = On", "key_tone = I", "toggle_keys = On",
                                           "capitals = Pitch", "interruptability = All_Keys"};
  expect_search_finds_all(text, listed);
}

TEST_F(KeyOptionsJobTest, ErrorsAreReportedAlikeWhenCompilingAndSearching) {
  // The numbers are line positions in the text passed below, so the two must keep the same order.
  // The Key_Tone message ends in one line break where the others end in two.
  const LineError errors[] = {
      {1, "Value for Capitals must be Undefined, Say_Cap, or Pitch.\n\n"},
      {2,
       "Value for Interruptability must be All_Keys, Cursor_Keys_Off, Cursor_Keys_Only, "
       "Control_Or_Alt,  or Off,\n\n"},
      {3, "Value for Key_Tone must be between A and Z.\n"},
      {4, "Value for Key_Rate must be between 1 and 100.\n\n"},
      {5, "Value for Key_Voice should be On or Off.\n\n"},
      {6, "Value for Key_Textual should be On,Dictionary, or Off.\n\n"},
      {7, "Value for Key_Control must be Off, Dictionary_Only, ASCII,  or Say_Control.\n\n"},
      {8, "Value for Key_Enhanced must be Off, Dictionary_Only, ASCII,  or Describe.\n\n"},
      {9, "Value for Word_Mode must be Off, On,  or On_with_Numbers.\n\n"},
  };
  // All nine lines are refused and each has its own entry, so an early error must not keep later
  // lines from being checked. Some of these values are good elsewhere: On suits Word_Mode but not
  // Key_Control.
  expect_errors_in_both_modes(
      "Capitals = Off\nInterruptability = None\nKey_Tone = Zz\nKey_Rate = 1000\n"
      "Key_Voice = Yes\nKey_Textual = Dictionary_Only\nKey_Control = On\n"
      "Key_Enhanced = Describes\nWord_Mode = Numbers\n",
      errors);
}

}  // namespace
}  // namespace tolvane
