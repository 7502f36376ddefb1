// Mouse options through whole jobs on real files: compiled into a new set file, then searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::mouse;

// Place of the flag byte in the whole image, not within the mouse block.
constexpr std::size_t kFlags = layout::kMouseBlock + field::kAttributeFlags;

// Ties a source line to the number it must store and the line a search must print. It fits options
// that own a whole word; the five flags share one byte and are added by hand in the test.
struct Setting {
  const char* line;
  std::size_t field;  // the word it sets inside the mouse block
  // A list word is stored as its position, so focus_window is 2; a tone is stored as its capital
  // letter's code, so b is 66.
  int stored;
  // Keeps the value as typed, so 07 is stored as 7 but listed as 07. The tone is the exception,
  // with b listed as B.
  const char* listed;  // the search listing line
};

// Every word option of the mouse group with a value other than its default.
const Setting kWordSettings[] = {
    {"Mouse_Voice = Off", field::kVoice, 0, "mouse_voice = Off"},
    {"Mouse_Rate = 100", field::kRate, 100, "mouse_rate = 100"},
    {"Mouse_Pitch = 0", field::kPitch, 0, "mouse_pitch = 0"},
    {"Mouse_Tone = b", field::kTone, 66, "mouse_tone = B"},
    {"Mouse_Volume = 1", field::kVolume, 1, "mouse_volume = 1"},
    {"Mouse_Boundary = focus_window", field::kBoundary, 2, "mouse_boundary = focus_window"},
    {"Mouse_Buttons = Off", field::kButtons, 0, "mouse_buttons = Off"},
    {"Pointer_Up_Delta = 99", field::kPointerUpDelta, 99, "pointer_up_delta = 99"},
    {"Pointer_Down_Delta = 0", field::kPointerDownDelta, 0, "pointer_down_delta = 0"},
    {"Pointer_Left_Delta = 07", field::kPointerLeftDelta, 7, "pointer_left_delta = 07"},
    {"Pointer_Right_Delta = 12", field::kPointerRightDelta, 12, "pointer_right_delta = 12"},
    {"Pointer_Identification = full_screen", field::kPointerIdentification, 3,
     "pointer_identification = full_screen"},
    {"Mouse_Interruptability = Off", field::kInterruptability, 3, "mouse_interruptability = Off"},
    {"Track_Mouse_With_Focus = On", field::kTrackMouseWithFocus, 1, "track_mouse_with_focus = On"},
    {"Up_Down_Speak = Word", field::kUpDownSpeak, 1, "up_down_speak = Word"},
};

using MouseOptionsJobTest = testing::GroupJobTest;

// Sets all twenty options in one source text and compares the entire image, so a line that
// disturbs a neighbouring option or block fails as well.
TEST_F(MouseOptionsJobTest, EveryOptionCompilesIntoANewSetFileAndIsFoundAgain) {
  std::string text;
  std::vector<std::string> listed;
  SetImage expected = default_image();
  for (const Setting& s : kWordSettings) {
    text += std::string(s.line) + "\r\n";
    listed.push_back(s.listed);
    write_word(expected, layout::kMouseBlock + s.field, s.stored);
  }
  // The flags go in as mixed-case spellings of On, and the listing expected below keeps each
  // spelling as typed.
  text += "Underline = On\r\nBold = on\r\nHighlight = ON\r\nItalic = On\r\nStrikeout = oN\r\n";
  for (const char* line :
       {"underline = On", "bold = on", "highlight = ON", "italic = On", "strikeout = oN"})
    listed.push_back(line);
  // All five bits together: Italic 0x01, Strikeout 0x02, Underline 0x04, Bold 0x08 and Highlight
  // 0x80 add up to 0x8F.
  write_byte(expected, kFlags, 0x8F);
  EXPECT_EQ(compile_into_new_set_file(text), expected);
  expect_search_finds_all(text, listed);
}

// Lines take effect in order on the same byte: Bold makes it 0x08, Italic 0x09, and Bold = Off
// brings it down to 0x01. Writing the whole byte for each line would lose Italic.
TEST_F(MouseOptionsJobTest, FlagsSetAndClearTheirOwnBitsLineByLine) {
  SetImage expected = default_image();
  write_byte(expected, kFlags, 0x01);
  EXPECT_EQ(compile_into_new_set_file("Bold = On\nItalic = On\nBold = Off\n"), expected);
}

// Underline is the bit 0x04: Off is found in a byte of 0x80 and not in a byte of 0x04.
TEST_F(MouseOptionsJobTest, AFlagOffIsFoundWhereItsBitIsClear) {
  SetImage image = default_image();
  // Highlight's bit is set and Underline's is clear, so a match here shows that Off looks at the
  // option's own bit and not at a byte of zero.
  write_byte(image, kFlags, 0x80);
  testing::write_set_file(p("a.000"), image);
  write_byte(image, kFlags, 0x04);
  testing::write_set_file(p("b.000"), image);
  testing::write_file(p("app.t00"), "Underline = Off\n");
  // The pattern takes in both set files, so one run covers the match and the miss.
  const testing::JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("*.000"));
  // The heading about the options a file contains appears for a.000 only, since b.000 has no match
  // to list. Both files still count as searched.
  EXPECT_EQ(run.log, p("a.000") + " contains the following options:\nunderline = Off\n" +
                         p("a.000") + " contains all of the items searched for.\n" +
                         "No matches found.\n" + p("b.000") +
                         " does not contain all of the items searched for.\n"
                         "2 out of 2 file(s) were searched.\n");
  // Only a.000 counts, as Underline = Off was the single item searched for and b.000 lacks it.
  EXPECT_EQ(run.job->totals.files_containing_all, 1);
}

TEST_F(MouseOptionsJobTest, ErrorsAreReportedAlikeWhenCompilingAndSearching) {
  const LineError errors[] = {
      {1, "Value for Underline should be On or Off.\n\n"},
      {2, "Value for Bold should be On or Off.\n\n"},
      {3, "Value for Mouse_Tone must be between A and Z.\n"},
      {4, "Value for Mouse_Tone must be between A and Z.\n"},
      {5, "Value for Pointer_Up_Delta must be between 0 and 99.\n\n"},
      {6,
       "Value for Mouse_Boundary must be Full_Screen, Active_Window, Focus_Window,  or "
       "User_Window.\n\n"},
      {7,
       "Value for Pointer_Identification must be Off, On, Delayed, Full_Screen,  or "
       "Active_Window.\n\n"},
      {8,
       "Value for Mouse_Interruptability must be Move, Click_Buttons, Move_Or_Click_Buttons,  or "
       "Off.\n\n"},
      {9, "Value for Up_Down_Speak must be Character, Word,  or Line.\n\n"},
      {10, "Value for Mouse_Voice should be On or Off.\n\n"},
      {11, "Value for Mouse_Rate must be between 1 and 100.\n\n"},
  };
  // Parts of list words are refused, such as Screen for Full_Screen and Delay for Delayed. The
  // numbers fall just outside their ranges: 100 is over the limit of 99 and 0 is under the minimum
  // of 1.
  expect_errors_in_both_modes(
      "Underline = Yes\nBold = 1\nMouse_Tone = Ab\nMouse_Tone = 5\nPointer_Up_Delta = 100\n"
      "Mouse_Boundary = Screen\nPointer_Identification = Delay\nMouse_Interruptability = None\n"
      "Up_Down_Speak = Sentence\nMouse_Voice = Yes\nMouse_Rate = 0\n",
      errors);
}

}  // namespace
}  // namespace tolvane
