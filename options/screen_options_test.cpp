/*
 * Tests the screen option table on jobs held in memory. A typical test looks up an option's index
 * by name, passes one value to testing::apply_line with kScreenGroup, and compares the whole
 * image, the counts and the log with what the case expects. One table of accepted values serves
 * both compiling and searching, and one table of rejected values runs in both modes. The value is
 * copied into a local string first, since checking may change the text, as it does for the tone
 * letter.
 */
#include "options/screen_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

namespace screen = layout::screen;

// The file offset of a field of the screen block.
constexpr std::size_t at(std::size_t field) {
  return layout::kScreenBlock + field;
}

// The 7 is the line number seen in the expected error texts.
Job make_job(bool search_mode) {
  Job job = testing::line_job(search_mode, 7);
  job.image.fill(0xAA);  // so that a stored 0 shows
  return job;
}

// The option index of a name spelled exactly as the table spells it, or -1.
int screen_index(std::string_view name) {
  // The comparison is exact, case included; a misspelt name gives -1, which ASSERT_GE in the table
  // tests stops before a job is built.
  for (std::size_t i = 0; i < kScreenOptionNames.size(); ++i)
    if (kScreenOptionNames[i] == name) return static_cast<int>(i);
  return -1;
}

// One value that must pass, with the place and the number it must give. Both modes use it:
// compiling has to store the number, searching has to match it.
struct Accepted {
  std::string_view name;
  std::size_t offset;  // file offset of the option's word
  std::string value;
  // Position for a word, code for a letter, plain value for digits: 007 gives 7 and a gives 65.
  int stored;
};

// At least one accepted value for every word option, with the field it must land in.
const Accepted kAccepted[] = {
    {"Screen_Voice", at(screen::kVoice), "on", 1},
    {"Screen_Voice", at(screen::kVoice), "OFF", 0},
    {"Screen_Rate", at(screen::kRate), "100", 100},
    {"Screen_Rate", at(screen::kRate), "1", 1},
    {"Screen_Rate", at(screen::kRate), "007", 7},
    {"Screen_Pitch", at(screen::kPitch), "9", 9},
    {"Screen_Pitch", at(screen::kPitch), "0", 0},
    {"Screen_Tone", at(screen::kTone), "i", 73},
    {"Screen_Tone", at(screen::kTone), "Z", 90},
    {"Screen_Tone", at(screen::kTone), "a", 65},
    {"Screen_Volume", at(screen::kVolume), "5", 5},
    {"Screen_Textual", at(screen::kTextual), "dictionary", 1},
    {"Screen_Textual", at(screen::kTextual), "ON", 2},
    {"Screen_Math", at(screen::kMath), "Dictionary", 1},
    {"Screen_Miscellaneous", at(screen::kMiscellaneous), "on", 2},
    {"Screen_Space", at(screen::kSpace), "off", 0},
    {"Screen_Control", at(screen::kControl), "ascii", 2},
    {"Screen_Control", at(screen::kControl), "say_control", 3},
    {"Screen_Enhanced", at(screen::kEnhanced), "Describe", 3},
    {"Screen_Enhanced", at(screen::kEnhanced), "dictionary_only", 1},
    {"Screen_Numbers", at(screen::kNumbers), "On", 1},
    {"Capitalization_Alert", at(screen::kCapitalizationAlert), "pitch", 2},
    {"Capitalization_Alert", at(screen::kCapitalizationAlert), "Say_Caps", 1},
    {"Format_Alert", at(screen::kFormatAlert), "on", 1},
    {"Format_Alert_Offset", at(screen::kFormatAlertOffset), "9999", 9999},
    {"Format_Alert_Offset", at(screen::kFormatAlertOffset), "0", 0},
    {"Spell_Alpha_Numeric", at(screen::kSpellAlphaNumeric), "On", 1},
    {"Split_Mixed_Case", at(screen::kSplitMixedCase), "on_with_acronyms", 2},
    {"Line_Filter_Status", at(screen::kLineFilterStatus), "Read_To_End", 2},
    {"Line_Filter_Position", at(screen::kLineFilterPosition), "4", 4},
    {"Repeat_Filter", at(screen::kRepeatFilter), "ignore", 2},
    {"Repeat_Filter", at(screen::kRepeatFilter), "Say_Repeats", 1},
    {"Repeat_Value", at(screen::kRepeatValue), "1", 1},
    {"Repeat_Value", at(screen::kRepeatValue), "9999", 9999},
    {"Blank_Lines", at(screen::kBlankLines), "read_to_end_off", 2},
    {"Signal_Caret_Position", at(screen::kSignalCaretPosition), "on", 1},
    {"Attribute_Changes", at(screen::kAttributeChanges), "ON", 1},
    {"Read_Paragraph_Style", at(screen::kReadParagraphStyle), "auto", 1},
    {"Read_Paragraph_Style", at(screen::kReadParagraphStyle), "On", 2},
};

// Expects no change outside one word, so an option bound to another's field fails here even if the
// number is right.
TEST(ScreenOptionsCompile, StoresEachAcceptedValueInItsOwnWordOnly) {
  for (const Accepted& c : kAccepted) {
    const int index = screen_index(c.name);
    ASSERT_GE(index, 0) << c.name;
    Job job = make_job(false);
    // Copied from the filled image, so that each byte outside the option's word must still hold
    // 0xAA.
    SetImage expected = job.image;
    write_word(expected, c.offset, c.stored);
    std::string value = c.value;
    testing::apply_line(job, kScreenGroup, index, value);
    EXPECT_EQ(job.image, expected) << c.name << " = " << c.value;
    EXPECT_EQ(job.file.error_count, 0) << c.name << " = " << c.value;
    EXPECT_EQ(job.file.match_count, 0) << c.name << " = " << c.value;
    EXPECT_TRUE(job.log.text.empty()) << c.name << " = " << c.value;
  }
}

TEST(ScreenOptionsSearch, CountsOneMatchForAnEqualWordAndNoneOtherwise) {
  for (const Accepted& c : kAccepted) {
    const int index = screen_index(c.name);
    ASSERT_GE(index, 0) << c.name;
    // For Screen_Rate = 100 the image holds 100, then 101: the first must count one match, the
    // second none. Neither is an error, because the value itself is valid.
    for (int held : {c.stored, c.stored + 1}) {
      Job job = make_job(true);
      write_word(job.image, c.offset, held);
      const SetImage before = job.image;
      std::string value = c.value;
      testing::apply_line(job, kScreenGroup, index, value);
      EXPECT_EQ(job.file.match_count, held == c.stored ? 1 : 0) << c.name << " = " << c.value;
      EXPECT_EQ(job.image, before) << c.name << " = " << c.value;
      EXPECT_EQ(job.file.error_count, 0) << c.name << " = " << c.value;
      EXPECT_TRUE(job.log.text.empty()) << c.name << " = " << c.value;
    }
  }
}

// The log held in the job ends lines with a carriage return and a line feed, so the texts here do
// too.
struct Rejected {
  std::string_view name;
  std::string value;
  std::string log;
};

const Rejected kRejected[] = {
    {"Screen_Voice", "Yes",
     "Error: /t/app.t00 7: Value for Screen_Voice should be On or Off.\r\n\r\n"},
    {"Screen_Rate", "0",
     "Error: /t/app.t00 7: Value for Screen_Rate must be between 1 and 100.\r\n\r\n"},
    {"Screen_Rate", "101",
     "Error: /t/app.t00 7: Value for Screen_Rate must be between 1 and 100.\r\n\r\n"},
    {"Screen_Rate", "1000",
     "Error: /t/app.t00 7: Value for Screen_Rate must be between 1 and 100.\r\n\r\n"},
    {"Screen_Rate", "",
     "Error: /t/app.t00 7: Value for Screen_Rate must be between 1 and 100.\r\n\r\n"},
    {"Screen_Pitch", "10",
     "Error: /t/app.t00 7: Value for Screen_Pitch must be between 0 and 9.\r\n\r\n"},
    {"Screen_Tone", "Ab",
     "Error: /t/app.t00 7: Value for Screen_Tone must be between A and Z.\r\n\r\n"},
    {"Screen_Tone", "1",
     "Error: /t/app.t00 7: Value for Screen_Tone must be between A and Z.\r\n\r\n"},
    {"Screen_Tone", "",
     "Error: /t/app.t00 7: Value for Screen_Tone must be between A and Z.\r\n\r\n"},
    {"Screen_Volume", "-1",
     "Error: /t/app.t00 7: Value for Screen_Volume must be between 0 and 9.\r\n\r\n"},
    {"Screen_Textual", "Dictionary_Only",
     "Error: /t/app.t00 7: Value for Screen_Textual should be On,Dictionary, or Off.\r\n\r\n"},
    {"Screen_Math", "Yes",
     "Error: /t/app.t00 7: Value for Screen_Math should be On,Dictionary, or Off.\r\n\r\n"},
    {"Screen_Miscellaneous", "dict",
     "Error: /t/app.t00 7: Value for Screen_Miscellaneous should be On,Dictionary, or "
     "Off.\r\n\r\n"},
    {"Screen_Space", "1",
     "Error: /t/app.t00 7: Value for Screen_Space should be On,Dictionary, or Off.\r\n\r\n"},
    {"Screen_Control", "On",
     "Error: /t/app.t00 7: Value for Screen_Control must be Off, Dictionary_Only, ASCII,  or "
     "Say_Control.\r\n\r\n"},
    {"Screen_Enhanced", "Say_Control",
     "Error: /t/app.t00 7: Value for Screen_Enhanced must be Off, Dictionary_Only, ASCII,  or "
     "Describe.\r\n\r\n"},
    {"Screen_Numbers", "1",
     "Error: /t/app.t00 7: Value for Screen_Numbers should be On or Off.\r\n\r\n"},
    {"Capitalization_Alert", "Beep",
     "Error in line 7: Value for Capitalization_Alert must be Off,Say_Caps, or Pitch.\r\n\r\n"},
    {"Format_Alert", "True",
     "Error: /t/app.t00 7: Value for Format_Alert should be On or Off.\r\n\r\n"},
    {"Format_Alert_Offset", "10000",
     "Error: /t/app.t00 7: Value for Format_Alert_Offset must be between 0 and 9999.\r\n\r\n"},
    {"Spell_Alpha_Numeric", "On_",
     "Error: /t/app.t00 7: Value for Spell_Alpha_Numeric should be On or Off.\r\n\r\n"},
    {"Split_Mixed_Case", "Acronyms",
     "Error in line 7: Value for Split_Mixed_Case must be Off,On, or On_With_Acronyms.\r\n\r\n"},
    {"Line_Filter_Status", "Read To End",
     "Error in line 7: Value for Line_Filter_Status must be Off,On, or Read_To_End.\r\n\r\n"},
    {"Line_Filter_Position", "5",
     "Error: /t/app.t00 7: Value for Line_Filter_Position must be between 0 and 4.\r\n\r\n"},
    {"Repeat_Filter", "Say",
     "Error: /t/app.t00 7: Value for Repeat_Filter must be Off, Say_Repeats,  or "
     "Ignore.\r\n\r\n"},
    {"Repeat_Value", "0",
     "Error: /t/app.t00 7: Value for Repeat_Value must be between 1 and 9999.\r\n\r\n"},
    {"Blank_Lines", "Say_Blanks",
     "Error: /t/app.t00 7: Value for Blank_Lines must be Off, Say_Blank,  or "
     "Read_To_End_Off.\r\n\r\n"},
    {"Signal_Caret_Position", "",
     "Error: /t/app.t00 7: Value for Signal_Caret_Position should be On or Off.\r\n\r\n"},
    {"Attribute_Changes", "Of",
     "Error: /t/app.t00 7: Value for Attribute_Changes should be On or Off.\r\n\r\n"},
    {"Read_Paragraph_Style", "Automatic",
     "Error: /t/app.t00 7: Value for Read_Paragraph_Style must be Off, Auto,  or On.\r\n\r\n"},
};

// A bad value gives the same single error whether compiling or searching, so the mode isn't part
// of the table.
TEST(ScreenOptionsErrors, ReportedAlikeInBothModesAndChangeNothing) {
  for (bool search_mode : {false, true}) {
    for (const Rejected& c : kRejected) {
      const int index = screen_index(c.name);
      ASSERT_GE(index, 0) << c.name;
      Job job = make_job(search_mode);
      const SetImage before = job.image;
      std::string value = c.value;
      testing::apply_line(job, kScreenGroup, index, value);
      EXPECT_EQ(job.log.text, c.log) << c.name << " = " << c.value << " search " << search_mode;
      EXPECT_EQ(job.file.error_count, 1) << c.name << " = " << c.value;
      EXPECT_EQ(job.file.match_count, 0) << c.name << " = " << c.value;
      EXPECT_EQ(job.image, before) << c.name << " = " << c.value;
    }
  }
}

TEST(ScreenOptionsTone, ListsALowerCaseLetterRaised) {
  for (bool search_mode : {false, true}) {
    Job job = make_job(search_mode);
    // 73 is the code of I: searching then has one match, and compiling stores the number that is
    // already there.
    write_word(job.image, at(screen::kTone), 73);
    std::string value = "i";
    CheckedValue checked;
    testing::apply_line(job, kScreenGroup, screen_index("Screen_Tone"), value, &checked);
    EXPECT_EQ(checked.shown, "I");
    EXPECT_EQ(read_word(job.image, at(screen::kTone)), 73);
    EXPECT_EQ(job.file.match_count, search_mode ? 1 : 0);

    // A letter with more after it is rejected, raised or not.
    std::string longer = "ab";
    // Uses the same job again; a valid first line adds no error, so the total of 1 comes from this
    // one.
    testing::apply_line(job, kScreenGroup, screen_index("Screen_Tone"), longer);
    EXPECT_EQ(job.file.error_count, 1);
  }
}

TEST(ScreenOptionsLineFilterCharacters, CompileStoresLowerCaseTextAndItsNulOnly) {
  struct Case {
    std::string value;
    std::string field;  // the six bytes of the field after the line
  };
  // The length 6 is passed because the texts hold NULs, at which the constructor from a plain
  // literal would stop. Ab takes three bytes, a, b and NUL, and leaves three at 0xAA; an empty
  // value changes the first byte only. Digits and signs pass through unchanged, as in a-z9.
  const Case cases[] = {
      {"ABCDE", std::string("abcde\0", 6)},
      {"Ab", std::string("ab\0\xAA\xAA\xAA", 6)},
      {"", std::string("\0\xAA\xAA\xAA\xAA\xAA", 6)},
      {"a-Z9", std::string("a-z9\0\xAA", 6)},
  };
  for (const Case& c : cases) {
    Job job = make_job(false);
    SetImage expected = job.image;
    for (std::size_t i = 0; i < 6; ++i)
      expected[at(screen::kLineFilterCharacters) + i] = static_cast<std::uint8_t>(c.field[i]);
    std::string value = c.value;
    testing::apply_line(job, kScreenGroup, screen_index("Line_Filter_Characters"), value);
    EXPECT_EQ(job.image, expected) << c.value;
    EXPECT_EQ(job.file.error_count, 0) << c.value;
    EXPECT_TRUE(job.log.text.empty()) << c.value;
  }
}

// Six characters are the first length that fails: the field is six bytes wide and the NUL needs
// one.
TEST(ScreenOptionsLineFilterCharacters, CompileRejectsSixOrMoreCharacters) {
  Job job = make_job(false);
  // An earlier text is put in first, to show that the rejected value neither replaces nor shortens
  // it.
  write_text(job.image, at(screen::kLineFilterCharacters), screen::kLineFilterCharactersWidth,
             "xyz");
  const SetImage before = job.image;
  std::string value = "abcdef";
  testing::apply_line(job, kScreenGroup, screen_index("Line_Filter_Characters"), value);
  EXPECT_EQ(job.log.text, "Error: /t/app.t00 7: String must be less than 6 characters.\r\n");
  EXPECT_EQ(job.file.error_count, 1);
  EXPECT_EQ(job.image, before);
}

TEST(ScreenOptionsLineFilterCharacters, SearchComparesIgnoringCaseWithoutLengthTest) {
  struct Case {
    std::string held;
    std::string value;
    int matches;
  };
  // The comparison covers the whole text: xyz matches XYZ, but neither the longer xyzw nor the
  // shorter xy, and an empty text matches an empty field. The eight characters of abcdefgh begin
  // with the held abcde and still don't match, and their length is no error.
  const Case cases[] = {
      {"xyz", "XYZ", 1}, {"xyz", "xyzw", 0},       {"xyz", "xy", 0},
      {"", "", 1},       {"abcde", "abcdefgh", 0},
  };
  for (const Case& c : cases) {
    Job job = make_job(true);
    write_text(job.image, at(screen::kLineFilterCharacters), screen::kLineFilterCharactersWidth,
               c.held);
    const SetImage before = job.image;
    std::string value = c.value;
    CheckedValue checked;
    testing::apply_line(job, kScreenGroup, screen_index("Line_Filter_Characters"), value, &checked);
    EXPECT_EQ(job.file.match_count, c.matches) << c.held << " / " << c.value;
    EXPECT_EQ(job.file.error_count, 0) << c.held << " / " << c.value;
    EXPECT_TRUE(job.log.text.empty()) << c.held << " / " << c.value;
    EXPECT_EQ(job.image, before) << c.held << " / " << c.value;
    EXPECT_EQ(checked.shown, c.value);  // the listing shows the text as written
  }
}

// Reads the defaults through the options themselves: a search for a default value has to match a
// new image.
TEST(ScreenOptionsSearch, NewSetFileHoldsTheDefaultValues) {
  struct Case {
    std::string_view name;
    std::string value;
  };
  const Case cases[] = {
      {"Screen_Voice", "on"},
      {"Screen_Rate", "30"},
      {"Screen_Pitch", "3"},
      {"Screen_Tone", "i"},
      {"Screen_Volume", "9"},
      {"Screen_Textual", "Off"},
      {"Screen_Control", "Off"},
      {"Screen_Numbers", "On"},
      {"Format_Alert_Offset", "10"},
      {"Line_Filter_Position", "0"},
      {"Line_Filter_Characters", ""},
      {"Repeat_Value", "3"},
      {"Read_Paragraph_Style", "Auto"},
  };
  Job job = make_job(true);
  // Replaces the fill from make_job; with 0xAA in place the searches would not match.
  job.image = new_set_image();
  for (const Case& c : cases) {
    std::string value = c.value;
    // The job is shared by all cases and its count grows, so each case is judged by the step of
    // one.
    const int before = job.file.match_count;
    testing::apply_line(job, kScreenGroup, screen_index(c.name), value);
    EXPECT_EQ(job.file.match_count, before + 1) << c.name << " = " << c.value;
  }
  // One more than the default rate of 30. It must not match, which shows that the searches above
  // don't accept just any value; the total stays at the 13 cases.
  std::string other = "31";
  testing::apply_line(job, kScreenGroup, screen_index("Screen_Rate"), other);
  EXPECT_EQ(job.file.match_count, 13);
  EXPECT_EQ(job.file.error_count, 0);
}

// The two indexes just outside the table, -1 and 26, must be ignored without a message. On is
// valid for many options, so a wrongly chosen rule could store it and change the image.
TEST(ScreenOptionsIndex, OutsideTheTableChangesNothing) {
  for (int index : {-1, static_cast<int>(kScreenRules.size())}) {
    Job job = make_job(false);
    const SetImage before = job.image;
    std::string value = "On";
    testing::apply_line(job, kScreenGroup, index, value);
    EXPECT_EQ(job.image, before);
    EXPECT_EQ(job.file.error_count, 0);
    EXPECT_TRUE(job.log.text.empty());
  }
}

}  // namespace
}  // namespace tolvane
