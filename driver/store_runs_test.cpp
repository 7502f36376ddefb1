#include "driver/store_runs.h"

#include <gtest/gtest.h>

#include <random>

#include "driver/option_language.h"
#include "driver/text_lines.h"

namespace tolvane {
namespace {

// Lines whose stores depend on their values alone, around lines whose stores depend on the set
// file: flags that share a byte, texts of falling length over one field, words, a keyword, a
// dictionary file, windows and window ranges (commands and options), line errors, and hot keys
// and cursor keys in between.
constexpr const char* kText =
    "Bold = On\n"
    "Underline = Off\n"
    "Italic = On\n"
    "Line_Filter_Characters = abcdefgh\n"
    "Line_Filter_Characters = xy\n"
    "Screen_Rate = 55\n"
    "Screen_Rate = 999\n"
    "Read_Paragraph_Style = Auto\n"
    "Exception_Dictionary_File = browser.dic\n"
    "Speak_Summary = Control-Shift-s\n"
    "Bold = Off\n"
    "Window#3-7_Chain_Read = None\n"
    "Window#*s_Bar_Track = Auto\n"
    "Window#C_First_Command = Speak_Window 5\n"
    "Window#C_First_Command = Speak_String save as\n"
    "Window#*h_Status = Hyperactive\n"
    "Mouse_Search = Insert-f\n"
    "Key#15 = Alt-F1 Line Word\n"
    "Key#15_delay = 5\n"
    "Cursor_Key = Delete Word\n"
    "nonsense\n"
    "Active_Standard_Window_ID = 3\n"
    "Window#12_Comment_Line = Status bar\n"
    "Window#12_Comment_Line = On\n";

SetImage random_image(std::mt19937& random) {
  SetImage image = new_set_image();
  // The header and the tables of keys stay those of a new set file, so that hot keys and cursor
  // keys find their records; every other byte is random.
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::size_t i = layout::kMouseBlock; i < kSetFileSize; ++i)
    image[i] = static_cast<std::uint8_t>(byte(random));
  for (std::size_t i = layout::kScreenBlock; i < layout::kHotKeyTable; ++i)
    image[i] = static_cast<std::uint8_t>(byte(random));
  return image;
}

struct Applied {
  std::string log;
  SetImage image;
  SetFileCounts counts;
};

Applied apply_text(const CheckedText& checked, const SetImage& image) {
  Job job;
  job.text_path = "/t/app.t00";
  job.image = image;
  apply_checked_text(job, checked);
  return {log_console_text(job.log), job.image, job.file};
}

// A text checked for a compile; the checked lines lie in the text the job holds.
struct Checked {
  explicit Checked(const std::string& text) {
    job.text_path = "/t/app.t00";
    job.text_bytes = text;
    check_text(job, orvanex_language(), checked);
  }
  Job job;
  CheckedText checked;
};

TEST(StoreRuns, AppliedAsPatchesTheyGiveWhatTheLinesGiveOneByOne) {
  Checked text(kText);
  CheckedText& checked = text.checked;
  ASSERT_FALSE(checked.stores.runs.empty());
  Checked whole(kText);
  CheckedText& line_by_line = whole.checked;
  take_every_line_whole(line_by_line);

  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    const SetImage image = round == 0 ? new_set_image() : random_image(random);
    const Applied runs = apply_text(checked, image);
    const Applied lines = apply_text(line_by_line, image);
    EXPECT_EQ(runs.log, lines.log);
    EXPECT_TRUE(runs.image == lines.image) << "round " << round;
    EXPECT_TRUE(runs.image != image);
    EXPECT_EQ(runs.counts.error_count, lines.counts.error_count);
    EXPECT_EQ(runs.counts.warning_count, lines.counts.warning_count);
    EXPECT_EQ(runs.counts.option_line_count, lines.counts.option_line_count);
    EXPECT_EQ(runs.counts.line_number, lines.counts.line_number);
  }
  EXPECT_NE(apply_text(checked, new_set_image()).log, "");
  EXPECT_EQ(apply_text(checked, new_set_image()).counts.option_line_count, 23);
}

TEST(StoreRuns, ALineWhoseStoresDependOnTheSetFileEndsARun) {
  const Checked text(kText);
  const CheckedText& checked = text.checked;
  // Lines 10, 17, 18 and 20 (hot keys, a cursor key and a cursor key line) stand alone; the
  // delay between the two cursor keys is a run of its own, and the error of line 21 joins the
  // run after them.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
  for (const StoreRun& run : checked.stores.runs) runs.emplace_back(run.first_line, run.end_line);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {0, 9}, {10, 16}, {18, 19}, {20, 24}};
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(checked.stores.runs[3].errors, 1);
  // A search compares every line with the set file: no runs.
  Job job;
  job.search_mode = true;
  job.text_bytes = kText;
  CheckedText searched;
  check_text(job, orvanex_language(), searched);
  EXPECT_TRUE(searched.stores.runs.empty());
}

// A run's patch holds each changed byte once, and a flag keeps the other bits of its byte.
TEST(StoreRuns, APatchHoldsEachByteOnceAndAFlagKeepsTheOtherBits) {
  const Checked text("Bold = On\nUnderline = Off\nBold = Off\nBold = On\n");
  const CheckedText& checked = text.checked;
  ASSERT_EQ(checked.stores.runs.size(), 1u);
  ASSERT_EQ(checked.stores.patches.size(), 1u);
  const BytePatch patch = checked.stores.patches[0];
  EXPECT_EQ(patch.offset, layout::kMouseBlock + layout::mouse::kAttributeFlags);
  const std::uint8_t bold = layout::mouse::kBoldBit;
  const std::uint8_t underline = layout::mouse::kUnderlineBit;
  EXPECT_EQ(patch.set, bold);
  EXPECT_EQ(patch.keep, static_cast<std::uint8_t>(~(bold | underline)));
}

// A window range over a long text changes thousands of bytes: where runs of such lines would
// keep patches of more than a few hundred bytes a line, the lines are applied as they are.
TEST(StoreRuns, ARunThatChangesTooManyBytesForItsLinesIsNotKept) {
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "Window#*s_Comment_Line = " + std::string(20, static_cast<char>('a' + i)) +
            "\nSpeak_Summary = Control-Shift-s\n";
  Checked kept(text + "Screen_Rate = 55\n");
  const CheckedText& checked = kept.checked;
  ASSERT_EQ(checked.stores.runs.size(), 1u);  // the last line's alone
  EXPECT_EQ(checked.stores.runs[0].first_line, 40u);
  EXPECT_LE(checked.stores.patches.size(), kMostPatchBytesPerLine);

  Checked whole(text + "Screen_Rate = 55\n");
  CheckedText& line_by_line = whole.checked;
  take_every_line_whole(line_by_line);
  std::mt19937 random(11);
  for (int round = 0; round < 5; ++round) {
    const SetImage image = random_image(random);
    const Applied runs = apply_text(checked, image);
    const Applied lines = apply_text(line_by_line, image);
    EXPECT_EQ(runs.log, lines.log);
    EXPECT_TRUE(runs.image == lines.image) << "round " << round;
  }
}

}  // namespace
}  // namespace tolvane
