// Screen options through whole jobs on real files: compiled into a set file, then searched for.
#include <gtest/gtest.h>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "setfile/defaults.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::JobRun;
using testing::read_file;
using testing::read_set_file;
using testing::run_test_job;
using testing::TempDir;
using testing::TestFileSystem;
using testing::write_file;

namespace screen = layout::screen;

// The file offset of a field of the screen block.
constexpr std::size_t at(std::size_t field) {
  return layout::kScreenBlock + field;
}

// One line of option text with its two expected results, the number in the set file and the line
// of the search listing. The stored number differs from the default, so a line that had no effect
// would show up in the image comparison.
struct Setting {
  const char* line;
  std::size_t offset;  // the word it sets
  // For a word this is its position in the option's list, for a letter its code: k is raised to K
  // and stored as 75.
  int stored;
  // The name appears in lower case but the value as written, so 0007 is stored as 7 and still
  // listed as 0007; the raised tone letter is the exception.
  const char* listed;  // the search listing line
};

// Every screen option with a value other than its default.
const Setting kSettings[] = {
    {"Screen_Voice = off", at(screen::kVoice), 0, "screen_voice = off"},
    {"Screen_Rate = 100", at(screen::kRate), 100, "screen_rate = 100"},
    {"Screen_Pitch = 9", at(screen::kPitch), 9, "screen_pitch = 9"},
    {"Screen_Tone = k", at(screen::kTone), 75, "screen_tone = K"},
    {"Screen_Volume = 0", at(screen::kVolume), 0, "screen_volume = 0"},
    {"Screen_Textual = dictionary", at(screen::kTextual), 1, "screen_textual = dictionary"},
    {"Screen_Math = On", at(screen::kMath), 2, "screen_math = On"},
    {"Screen_Miscellaneous = Dictionary", at(screen::kMiscellaneous), 1,
     "screen_miscellaneous = Dictionary"},
    {"Screen_Space = ON", at(screen::kSpace), 2, "screen_space = ON"},
    {"Screen_Control = ascii", at(screen::kControl), 2, "screen_control = ascii"},
    {"Screen_Enhanced = Describe", at(screen::kEnhanced), 3, "screen_enhanced = Describe"},
    {"Screen_Numbers = Off", at(screen::kNumbers), 0, "screen_numbers = Off"},
    {"Capitalization_Alert = Say_Caps", at(screen::kCapitalizationAlert), 1,
     "capitalization_alert = Say_Caps"},
    {"Format_Alert = On", at(screen::kFormatAlert), 1, "format_alert = On"},
    {"Format_Alert_Offset = 9999", at(screen::kFormatAlertOffset), 9999,
     "format_alert_offset = 9999"},
    {"Spell_Alpha_Numeric = On", at(screen::kSpellAlphaNumeric), 1, "spell_alpha_numeric = On"},
    {"Split_Mixed_Case = On_With_Acronyms", at(screen::kSplitMixedCase), 2,
     "split_mixed_case = On_With_Acronyms"},
    {"Line_Filter_Status = Read_To_End", at(screen::kLineFilterStatus), 2,
     "line_filter_status = Read_To_End"},
    {"Line_Filter_Position = 4", at(screen::kLineFilterPosition), 4, "line_filter_position = 4"},
    {"Repeat_Filter = Ignore", at(screen::kRepeatFilter), 2, "repeat_filter = Ignore"},
    {"Repeat_Value = 0007", at(screen::kRepeatValue), 7, "repeat_value = 0007"},
    {"Blank_Lines = Read_To_End_Off", at(screen::kBlankLines), 2, "blank_lines = Read_To_End_Off"},
    {"Signal_Caret_Position = on", at(screen::kSignalCaretPosition), 1,
     "signal_caret_position = on"},
    {"Attribute_Changes = On", at(screen::kAttributeChanges), 1, "attribute_changes = On"},
    {"Read_Paragraph_Style = On", at(screen::kReadParagraphStyle), 2, "read_paragraph_style = On"},
};

class ScreenOptionsJobTest : public ::testing::Test {
 protected:
  std::string p(const std::string& name) { return dir.file(name); }
  TempDir dir;
  TestFileSystem fs;
};

// Goes both ways over the same option text: compiling must give exactly the expected image, and
// searching that file must then find each line.
TEST_F(ScreenOptionsJobTest, EveryOptionCompilesIntoASetFileAndIsFoundAgain) {
  std::string text = "; every screen option\r\n";
  for (const Setting& s : kSettings) text += std::string(s.line) + "\r\n";
  // Blanks stand before the name, around the equals sign and after the value to show that they are
  // dropped. The value is stored as abc but listed below as ABC.
  text += "   line_filter_characters   =   ABC  \r\n";
  write_file(p("app.t00"), text);

  // No app.000 exists yet, so the job derives that name from app.t00, creates the file from
  // defaults and counts one warning.
  JobRun compile = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(compile.log, "Warning: File " + p("app.000") +
                             " does not exist.  Creating with default values.\n" + p("app.t00") +
                             " compiled to " + p("app.000") +
                             " with 0 errors and 1 warning.\n1 out of 1 file(s) were compiled.\n");
  SetImage image = read_set_file(p("app.000"));
  SetImage expected;
  // The expected image starts from the defaults and gets each value by a direct write, without the
  // option rules. Comparing whole images also catches a value that lands in a neighbouring field.
  expected = new_set_image();
  for (const Setting& s : kSettings) write_word(expected, s.offset, s.stored);
  write_text(expected, at(screen::kLineFilterCharacters), screen::kLineFilterCharactersWidth,
             "abc");
  EXPECT_EQ(image, expected);

  // The listing follows the order of the option text, with the filter characters last because
  // their line was added last.
  JobRun search = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  std::string listing = p("app.000") + " contains the following options:\n";
  for (const Setting& s : kSettings) listing += std::string(s.listed) + "\n";
  listing += "line_filter_characters = ABC\n";
  EXPECT_EQ(search.log, listing + p("app.000") +
                            " contains all of the items searched for.\n"
                            "1 out of 1 file(s) were searched.\n");
  EXPECT_EQ(search.job->totals.files_containing_all, 1);
  EXPECT_EQ(read_set_file(p("app.000")), expected);
}

// Mixes a line that differs from the defaults, lines that equal them and a line in error; the two
// that match are listed, yet neither file contains all items.
TEST_F(ScreenOptionsJobTest, ASearchListsOnlyTheLinesThatMatch) {
  write_file(p("app.000"), testing::default_set_file_bytes());
  write_file(p("other.000"), testing::default_set_file_bytes());
  write_file(p("app.t00"),
             "Screen_Rate = 55\n"      // default 30: no match
             "Screen_Pitch = 3\n"      // default: match
             "Screen_Tone = i\n"       // default 73: match, listed as written after the check
             "Screen_Volume = 10\n");  // an error: never a match
  JobRun search = run_test_job(fs, RunMode::search, p("app.t00"), p("*.000"));
  std::string per_file_error =
      "Error: " + p("app.t00") + " 4: Value for Screen_Volume must be between 0 and 9.\n\n";
  auto report = [&](const std::string& set_file) {
    return set_file + " contains the following options:\n" + "screen_pitch = 3\nscreen_tone = I\n" +
           per_file_error + set_file + " does not contain all of the items searched for.\n";
  };
  // The error keeps both files out of the searched count, although both were read and reported on.
  EXPECT_EQ(search.log,
            report(p("app.000")) + report(p("other.000")) + "0 out of 2 file(s) were searched.\n");
  EXPECT_EQ(search.job->totals.files_containing_all, 0);
}

// Both values are valid but differ from the defaults, 30 and an empty text. Without an error the
// file counts as searched, even with no match.
TEST_F(ScreenOptionsJobTest, ASearchWithoutMatchesSaysSo) {
  write_file(p("app.000"), testing::default_set_file_bytes());
  write_file(p("app.t00"), "Screen_Rate = 55\nLine_Filter_Characters = xyz\n");
  JobRun search = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_EQ(search.log, "No matches found.\n" + p("app.000") +
                            " does not contain all of the items searched for.\n"
                            "1 out of 1 file(s) were searched.\n");
}

// Each rule's errors, with their exact messages, in both modes; a failing line changes nothing.
TEST_F(ScreenOptionsJobTest, ErrorsAreReportedAlikeWhenCompilingAndSearching) {
  const std::string t = p("app.t00");
  // Nine lines fail when compiling and the tenth is valid; in the search its 40 doesn't match the
  // default 30, so no match is expected at all.
  write_file(t,
             "Screen_Rate = 0\n"
             "Screen_Pitch = 10\n"
             "Screen_Tone = Ab\n"
             "Screen_Voice = Yes\n"
             "Screen_Textual = Dictionary_Only\n"
             "Screen_Control = On\n"
             "Capitalization_Alert = Beep\n"
             "Repeat_Filter = Twice\n"
             "Line_Filter_Characters = abcdef\n"
             "Screen_Rate = 40\n");
  const std::string errors =
      "Error: " + t + " 1: Value for Screen_Rate must be between 1 and 100.\n\n" + "Error: " + t +
      " 2: Value for Screen_Pitch must be between 0 and 9.\n\n" + "Error: " + t +
      " 3: Value for Screen_Tone must be between A and Z.\n\n" + "Error: " + t +
      " 4: Value for Screen_Voice should be On or Off.\n\n" + "Error: " + t +
      " 5: Value for Screen_Textual should be On,Dictionary, or Off.\n\n" + "Error: " + t +
      " 6: Value for Screen_Control must be Off, Dictionary_Only, ASCII,  or Say_Control.\n\n"
      "Error in line 7: Value for Capitalization_Alert must be Off,Say_Caps, or Pitch.\n\n"
      "Error: " +
      t + " 8: Value for Repeat_Filter must be Off, Say_Repeats,  or Ignore.\n\n";
  // Kept apart because it is expected from compiling only.
  const std::string string_error = "Error: " + t + " 9: String must be less than 6 characters.\n";

  // The target exists beforehand, so no warning about creating it is counted.
  write_file(p("app.000"), testing::default_set_file_bytes());
  JobRun compile = run_test_job(fs, RunMode::derived, t);
  EXPECT_EQ(compile.log, errors + string_error + t + " was not compiled to " + p("app.000") +
                             " due to 9 errors and 0 warnings.\n"
                             "0 out of 1 file(s) were compiled.\n");
  // The file keeps its bytes, so the valid Screen_Rate = 40 was not written either.
  EXPECT_EQ(read_file(p("app.000")), testing::default_set_file_bytes());

  // Searching tests no string length: the too long string simply does not match.
  JobRun search = run_test_job(fs, RunMode::search, t, p("app.000"));
  EXPECT_EQ(search.log, errors + "No matches found.\n" + p("app.000") +
                            " does not contain all of the items searched for.\n"
                            "0 out of 1 file(s) were searched.\n");
}

}  // namespace
}  // namespace tolvane
