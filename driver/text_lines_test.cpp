#include "driver/text_lines.h"

#include <gtest/gtest.h>

#include "driver/option_language.h"
#include "testing/memory_file_system.h"

namespace tolvane {
namespace {

// A text with NUL bytes in it, whole.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

class LineLoopTest : public ::testing::Test {
 protected:
  // Runs the line loop over a text as the job driver does for one set file.
  std::string run(const std::string& text, bool search = false) {
    job = Job();
    job.text_path = "/t/app.t00";
    job.search_mode = search;
    job.text_bytes = text;
    process_lines(job, orvanex_language());
    return log_console_text(job.log);
  }
  static std::string not_an_option(int line, const std::string& name) {
    return "Error /t/app.t00 " + std::to_string(line) + ".\n'" + name +
           "' is not a legal Orvanex option.\n\n";
  }
  Job job;
};

TEST_F(LineLoopTest, EveryLineEndGivesTheSameLinesAndLineNumbers) {
  const std::vector<std::string> lines = {
      "One = 1",
      "; a comment",
      "",
      "TWO=2",
      "   ",
      "three",
      "Screen_Rate =",
      "Spare_Dictionary_File =  ",
      "  Four  =  a b  ",
      "  ; not a comment",
      "=5",
  };
  const std::string expected =
      not_an_option(1, "one") + not_an_option(4, "two") +
      "Error:     is not a orvanex option.\n"  // a line of blanks is no empty line
      "Error: three is not a orvanex option.\n" +
      not_an_option(8, "spare_dictionary_file") + not_an_option(9, "four") +
      "Error:   ; not a comment is not a orvanex option.\n";
  for (const std::string line_end : {"\r\n", "\n", "\r"}) {
    for (bool last_line_ended : {true, false}) {
      std::string text;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || last_line_ended) text += line_end;
      }
      SCOPED_TRACE(::testing::PrintToString(text));
      EXPECT_EQ(run(text), expected);
      EXPECT_EQ(job.file.option_line_count, 4);
      EXPECT_EQ(job.file.error_count, 7);
      EXPECT_EQ(job.file.line_number, 12);
    }
  }
}

TEST_F(LineLoopTest, TheLastLineCountsWithoutALineEnd) {
  EXPECT_EQ(run("a=1\r\nb=2"), not_an_option(1, "a") + not_an_option(2, "b"));
  EXPECT_EQ(run("x"), "Error: x is not a orvanex option.\n");
  EXPECT_EQ(run(""), "");
  EXPECT_EQ(job.file.option_line_count, 0);
}

// Only the first 99 characters of a line are read; a line that holds more than blanks beyond
// them is warned about first, and then goes on as its first 99 characters.
TEST_F(LineLoopTest, OnlyTheFirstNinetyNineCharactersOfALineAreReadAndTheRestIsWarnedAbout) {
  const std::string warning =
      "Warning: /t/app.t00 1: Line is longer than 99 characters; the rest of it is ignored.\n";
  // The "=" at 120 lies beyond what is read.
  std::string long_line = std::string(119, 'x') + "=1" + std::string(29, 'y');  // 150
  EXPECT_EQ(run(long_line + "\n"),
            warning + "Error: " + std::string(99, 'x') + " is not a orvanex option.\n");
  EXPECT_EQ(job.file.warning_count, 1);
  EXPECT_EQ(job.file.error_count, 1);
  // The "=" is the 99th character: nothing follows it, so the line is skipped after the warning.
  EXPECT_EQ(run(std::string(98, 'n') + "=1\n"), warning);
  EXPECT_EQ(run("n=" + std::string(120, 'v')), warning + not_an_option(1, "n"));
  // What is cut would have been the value: the rest of "100" is lost, and said to be.
  EXPECT_EQ(run("Screen_Rate = " + std::string(83, ' ') + "100\n"), warning);
  EXPECT_EQ(job.file.option_line_count, 1);

  // Blanks beyond the 99th character cut nothing, and a long comment says nothing.
  EXPECT_EQ(run("n=1" + std::string(96, ' ') + " \t \r\n"), not_an_option(1, "n"));
  EXPECT_EQ(job.file.warning_count, 0);
  EXPECT_EQ(run(";" + std::string(200, 'c') + "\n"), "");
  EXPECT_EQ(run(std::string(99, ' ') + "x\n"),
            warning + "Error: " + std::string(99, ' ') + " is not a orvanex option.\n");
}

TEST_F(LineLoopTest, ANulByteEndsTheReadingOfTheText) {
  EXPECT_EQ(run(bytes("a=1\nb\0=2\nc=3\n")),
            not_an_option(1, "a") + "Error: /t/app.t00 is not a text file.\n");
  EXPECT_EQ(job.file.error_count, 2);
  EXPECT_EQ(run(bytes("\0\x01\x02 binary\r\nd=1")), "Error: /t/app.t00 is not a text file.\n");
  EXPECT_EQ(job.file.error_count, 1);
  EXPECT_EQ(job.file.option_line_count, 0);
}

// Loading the text stops at its first NUL byte: what follows is never read (here, a read past it
// would fail), and the line loop ends the text there. A text larger than a job can hold is
// refused before anything is read.
TEST(LoadTextFile, ReadingStopsAtTheFirstNulByteAndTooLargeATextIsRefusedAtOnce) {
  testing::MemoryFileSystem fs;
  const std::string path = testing::native_path("/work/app.t00");
  const std::string head = bytes("Screen_Rate = 50\n\0");
  fs.write(path, head + std::string(3 << 20, 'x'));
  fs.failing_read_path = path;
  fs.failing_read_after = 2 << 20;
  Job job;
  std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
  ASSERT_TRUE(load_text_file(job, *file, head.size() + (3 << 20)));
  EXPECT_EQ(job.text_bytes, head);

  // The size the file search gave is what counts: nothing is read.
  fs.write(path, "Screen_Rate = 1\n");
  fs.failing_read_path.clear();
  file = fs.open(path, OpenMode::read);
  EXPECT_FALSE(load_text_file(job, *file, kTextSizeLimit + 1));
  EXPECT_EQ(job.text_bytes, "");
}

TEST_F(LineLoopTest, LineNumbersDoNotWrapAfterSixteenBits) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += ";\n";
  EXPECT_EQ(run(text + "late = 1\n"), not_an_option(40001, "late"));
}

TEST_F(LineLoopTest, ASearchWithNoMatchSaysSo) {
  EXPECT_EQ(run("", true), "No matches found.\n");
  EXPECT_EQ(run("odd = 1\n", true), not_an_option(1, "odd") + "No matches found.\n");
  EXPECT_EQ(job.file.found_line_count, 0);
  EXPECT_EQ(run(bytes("\0"), true), "Error: /t/app.t00 is not a text file.\nNo matches found.\n");
}

// A search takes plain options, window options and cursor key delays straight to their fields,
// field by field, and a console's log gets the listing lines of matches that follow one another
// in one write. The log, to a console or kept as the shell's text with its cap, and the counts
// are those of every line taken through its group.
class RecordingSink : public LogSink {
 public:
  void write(std::string_view message) override {
    text.append(message);
    ++writes;
  }
  std::string text;
  int writes = 0;
};

struct Searched {
  std::string log;
  int matches, found, option_lines, errors;
  int writes;  // to a console
};

Searched search(const CheckedText& checked, const SetImage& image, bool console) {
  Job job;
  job.search_mode = true;
  job.text_path = "/t/app.t00";
  job.target_path = "/t/app.000";
  job.image = image;
  RecordingSink sink;
  if (console) job.log.sink = &sink;
  apply_checked_text(job, checked);
  return {console ? sink.text : log_console_text(job.log),
          job.file.match_count,
          job.file.found_line_count,
          job.file.option_line_count,
          job.file.error_count,
          sink.writes};
}

// The texts of a search: the lines the steps take straight, and those same steps taken through
// every line's group.
struct SearchTexts {
  Job job;  // holds the text the checked lines lie in
  CheckedText steps;
  CheckedText whole_lines;
  SetImage holding_all;  // a new set file with the text compiled into it
  int straight = 0;
};

void check_search_texts(const std::string& text, SearchTexts& texts) {
  Job& job = texts.job;
  job.text_path = "/t/app.t00";
  job.text_bytes = text;
  CheckedText compiled;
  check_text(job, orvanex_language(), compiled);
  job.image = new_set_image();
  apply_checked_text(job, compiled);
  texts.holding_all = job.image;

  job.search_mode = true;
  check_text(job, orvanex_language(), texts.steps);
  check_text(job, orvanex_language(), texts.whole_lines);
  texts.straight = 0;
  for (const SearchStep& step : texts.steps.search_steps)
    texts.straight += step.listing != nullptr ? 1 : 0;
  take_every_line_whole(texts.whole_lines);
}

TEST(SearchSteps, LinesTakenStraightToTheirFieldsListAndCountAsThroughTheirGroups) {
  const std::string lines =
      "Screen_Rate = 55\nBold = On\nLine_Filter_Characters = AB\nSpeak_Summary = Control-Shift-s\n"
      "Window#3_Top = 20\nWindow#3-7_Chain_Read = None\nKey#15_delay = 5\n"
      "Exception_Dictionary_File = browser.dic\nScreen_Rate = 56\nnonsense\n"
      "Window#C_Search_For_String = save as\nCursor_Key = Delete Word\nRead_Bar = Insert-r\n";
  // Each text fills the shell's log, and the lines before it move where the log is cut.
  for (int before = 0; before < 30; ++before) {
    std::string text;
    for (int i = 0; i < before; ++i) text += "Bold = On\n";
    for (int i = 0; i < 600; ++i) text += lines;
    SearchTexts texts;
    check_search_texts(text, texts);
    // Eight lines of one field and a range of five windows in each round.
    EXPECT_EQ(texts.straight, before + 600 * 13);

    SetImage some = texts.holding_all;
    some[layout::kScreenBlock + layout::screen::kRate] ^= 1;
    for (const SetImage& image : {texts.holding_all, new_set_image(), some}) {
      for (bool console : {true, false}) {
        SCOPED_TRACE(::testing::Message() << before << (console ? " console" : " shell"));
        const Searched a = search(texts.steps, image, console);
        const Searched b = search(texts.whole_lines, image, console);
        EXPECT_EQ(a.log, b.log);
        EXPECT_EQ(a.matches, b.matches);
        EXPECT_EQ(a.found, b.found);
        EXPECT_EQ(a.option_lines, b.option_lines);
        EXPECT_EQ(a.errors, b.errors);
      }
    }
    // The shell's log was cut, and every option line but the first Screen_Rate, which the
    // later one overrode, is found.
    EXPECT_LT(search(texts.steps, texts.holding_all, false).log.size(), Log::kCapacity);
    EXPECT_GT(search(texts.steps, texts.holding_all, true).log.size(), Log::kCapacity);
    EXPECT_LT(search(texts.steps, texts.holding_all, true).writes,
              search(texts.whole_lines, texts.holding_all, true).writes);
    EXPECT_EQ(search(texts.steps, texts.holding_all, true).found, before + 600 * 11);
  }
}

}  // namespace
}  // namespace tolvane
