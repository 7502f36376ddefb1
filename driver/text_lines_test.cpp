#include "driver/text_lines.h"

#include <gtest/gtest.h>

#include "driver/option_language.h"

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
      SCOPED_TRACE(testing::PrintToString(text));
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

}  // namespace
}  // namespace tolvane
