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

// A window range over a long text changes a thousand bytes. Between hot keys, which touch
// only their own table, the patches wait: the text keeps one patch of the bytes it changes.
TEST(StoreRuns, APatchWaitsForALineThatTouchesItsBytes) {
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "Window#*s_Comment_Line = " + std::string(20, static_cast<char>('a' + i)) +
            "\nSpeak_Summary = Control-Shift-s\n";
  text += "Key#15_delay = 5\nKey#15 = Alt-F1 Line Word\nScreen_Rate = 55\n";
  Checked kept(text);
  const CheckedText& checked = kept.checked;
  // Each window line is a run; the delay's patch goes before the cursor key, which touches its
  // table, and everything else into the last run's.
  ASSERT_EQ(checked.stores.runs.size(), 22u);
  for (std::size_t i = 0; i < 20; ++i)
    EXPECT_EQ(checked.stores.runs[i].end_patch, checked.stores.runs[i].first_patch);
  EXPECT_EQ(checked.stores.runs[20].end_patch - checked.stores.runs[20].first_patch, 2u);
  EXPECT_EQ(checked.stores.patches.size(), 2u + 21 * 50 + 2);

  Checked whole(text);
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

// Two groups of a language of their own: "set" stores its number, the value's length, into
// one of two bytes by its evenness, and "copy", whose compile depends on the set file, copies
// the even one into a third byte. A set waiting in a
// patch must be stored before a copy that reads its byte, and may wait past one that does not.
constexpr std::size_t kSetByte = 1000;

void check_number(const OptionGroup&, LineCheck&, const OptionTarget&, std::string_view value,
                  CheckedValue& checked) {
  checked = CheckedValue{};
  checked.valid = true;
  checked.number = static_cast<int>(value.size());
}
LineResult apply_set(const OptionGroup&, ApplyState& job, const OptionTarget&,
                     const CheckedValue& checked) {
  write_byte(job.image, kSetByte + static_cast<std::size_t>(checked.number % 2), checked.number);
  return {};
}
std::size_t set_effects(const OptionGroup&, const OptionTarget&, const CheckedValue& checked,
                        std::span<FieldEffect, kMostFieldEffects> effects) {
  FieldValue& field = effects[0].field;
  field.offset =
      static_cast<std::uint16_t>(kSetByte + static_cast<std::size_t>(checked.number % 2));
  field.storage = Storage::kByte;
  field.number = checked.number;
  return 1;
}
LineResult apply_copy(const OptionGroup&, ApplyState& job, const OptionTarget&,
                      const CheckedValue&) {
  job.image[kSetByte + 2] = job.image[kSetByte];
  return {};
}
// What a copy would say if it told only the byte it writes.
StoredBytes copy_bytes(const OptionGroup&, const OptionTarget&, const CheckedValue&) {
  return {kSetByte + 2, 1};
}
// What a copy touches: the even set's byte, the odd set's and its own.
StoredBytes copy_reads(const OptionGroup&, const OptionTarget&, const CheckedValue&) {
  return {kSetByte, 3};
}

TEST(StoreRuns, APatchIsStoredBeforeALineThatReadsItsBytes) {
  constexpr std::string_view kSet[] = {"set"};
  constexpr std::string_view kCopy[] = {"copy"};
  for (TouchedBytesOf touched : {copy_reads, copy_bytes}) {
    const OptionGroup set = {
        .names = kSet, .check = check_number, .apply = apply_set, .effects = set_effects};
    const OptionGroup copy = {
        .names = kCopy, .check = check_number, .apply = apply_copy, .touched_bytes = touched};
    const OptionGroup* const groups[] = {&set, &copy};
    OptionLanguage language;
    language.groups = groups;
    Checked text("");
    text.job.text_bytes = "set = 22\nset = 333\ncopy = 1\nset = 4444\n";
    check_text(text.job, language, text.checked);
    Checked whole("");
    whole.job.text_bytes = text.job.text_bytes;
    check_text(whole.job, language, whole.checked);
    take_every_line_whole(whole.checked);

    SetImage image{};
    const Applied runs = apply_text(text.checked, image);
    const Applied lines = apply_text(whole.checked, image);
    EXPECT_EQ(read_byte(lines.image, kSetByte + 2), 2);
    EXPECT_EQ(read_byte(lines.image, kSetByte), 4);
    EXPECT_EQ(read_byte(lines.image, kSetByte + 1), 3);
    // Told the truth, the copy sees the set before it; told it reads nothing of the set's, it
    // sees what the set file held.
    if (touched == copy_reads)
      EXPECT_TRUE(runs.image == lines.image);
    else
      EXPECT_EQ(read_byte(runs.image, kSetByte + 2), 0);
  }
}

// A group that says it stores one byte and stores the byte after it too.
LineResult apply_beyond(const OptionGroup&, ApplyState& state, const OptionTarget&,
                        const CheckedValue& checked) {
  write_byte(state.image, kSetByte, checked.number);
  write_byte(state.image, kSetByte + 1, checked.number);
  return {};
}
std::size_t one_byte(const OptionGroup&, const OptionTarget&, const CheckedValue& checked,
                     std::span<FieldEffect, kMostFieldEffects> effects) {
  FieldValue& field = effects[0].field;
  field.offset = static_cast<std::uint16_t>(kSetByte);
  field.storage = Storage::kByte;
  field.number = checked.number;
  return 1;
}
// A group that touches its byte only but writes another.
StoredBytes touches_one(const OptionGroup&, const OptionTarget&, const CheckedValue&) {
  return {kSetByte + 2, 1};
}

// Each line of every group changes only what its group declares; a group that declares less is
// caught at the first byte it keeps quiet about.
TEST(StoreRuns, ALineChangesNoByteBeyondWhatItsGroupDeclares) {
  Checked text(kText);
  std::mt19937 random(5);
  int option_lines = 0;
  for (int round = 0; round < 3; ++round) {
    const SetImage image = random_image(random);
    for (const CheckedLine& line : text.checked.lines) {
      if (!line.option_line) continue;
      ++option_lines;
      EXPECT_EQ(stray_byte_of(line.option, image, false), -1) << "line " << line.line_number;
    }
  }
  EXPECT_GT(option_lines, 60);

  constexpr std::string_view kName[] = {"set"};
  const OptionGroup beyond = {
      .names = kName, .check = check_number, .apply = apply_beyond, .effects = one_byte};
  const OptionGroup elsewhere = {
      .names = kName, .check = check_number, .apply = apply_set, .touched_bytes = touches_one};
  CheckedOption option;
  option.value.valid = true;
  option.value.number = 7;
  const SetImage zeros{};
  option.group = &beyond;
  EXPECT_EQ(stray_byte_of(option, zeros, false), static_cast<long>(kSetByte + 1));
  option.group = &elsewhere;
  EXPECT_EQ(stray_byte_of(option, zeros, false), static_cast<long>(kSetByte + 1));
  // A search stores nothing: the line that stores a byte in a search is caught at that byte.
  option.group = &beyond;
  EXPECT_EQ(stray_byte_of(option, zeros, true), static_cast<long>(kSetByte));
}

}  // namespace
}  // namespace tolvane
