#include "base/log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "base/job.h"

namespace tolvane {
namespace {

// A message put together from pieces reads as the printf forms it stands for: "%d", "%02d" and
// "%.*s", which stops at a NUL.
TEST(LogTest, PiecesReadAsTheirPrintfForms) {
  for (int value :
       {0, 1, 9, 10, 42, 99, 100, 12345, -1, -9, -10, -32768, 32767, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(value);
    char expected[64];
    std::snprintf(expected, sizeof expected, "key#%02d at %d.\n", value, value);
    Log log;
    LogPieces(log).text("key#").two_digits(value).text(" at ").number(value).text(".\n").write();
    EXPECT_EQ(log_console_text(log), expected);
  }
  Log log;
  const std::string_view name("Read_Bar\0hidden", 15);
  LogPieces(log)
      .c_text(name)
      .text("|")
      .c_text("")
      .text("|")
      .c_text(std::string_view("\0x", 2))
      .text("\n")
      .write();
  EXPECT_EQ(log.text, "Read_Bar||\r\n");
}

TEST(LogTest, CatalogueTextsAreExact) {
  struct Case {
    int number;
    const char* expected;
  };
  const Case cases[] = {
      {0, "Error: Input file name must be specified.\r\n"},
      {1, "Error: File P could not be found.\r\n"},
      {2, "Error: Cannot open file P\r\n"},
      {3, "Warning: File P does not exist.  Creating with default values.\r\n"},
      {4, "Error: File P could not be fully read into memory.\r\n"},
      {5, "Error: File P does not match Orvanex version 4.5 format.\r\n"},
      {6, "Error: File P was not closed properly.\r\n"},
      {7, "P compiled to T with 0 errors and 2 warnings.\r\n"},
      {8, "P was not compiled to T due to 0 errors and 2 warnings.\r\n"},
      {9, "P does not contain all of the items searched for.\r\n"},
      {10, "P contains all of the items searched for.\r\n"},
      {11, "0 out of 2 file(s) were compiled.\r\n"},
      {12, "0 out of 2 file(s) were searched.\r\n"},
      {13, "Error: The file P does not exist.\r\n"},
      {14, "Error: P is not a orvanex option.\r\n"},
      {15, "Error: P is not a text file.\r\n"},
      {16, "An unknown error has occurred.\r\n"},
      {-1, "An unknown error has occurred.\r\n"},
  };
  for (const Case& c : cases) {
    Log log;
    log_message(log, c.number, "P", "T", 0, 2);
    EXPECT_EQ(log.text, c.expected) << "message " << c.number;
  }
}

TEST(LogTest, CompiledReportsTakeSingularAndPluralPieces) {
  struct Case {
    int number, errors, warnings;
    const char* expected;
  };
  const Case cases[] = {
      {7, 0, 1, "P compiled to T with 0 errors and 1 warning.\r\n"},
      {7, 0, 0, "P compiled to T with 0 errors and 0 warnings.\r\n"},
      {8, 1, 2, "P was not compiled to T due to 1 error and 2 warnings.\r\n"},
      {8, 2, 1, "P was not compiled to T due to 2 errors and 1 warning.\r\n"},
      {8, 40000, 0, "P was not compiled to T due to 40000 errors and 0 warnings.\r\n"},
  };
  for (const Case& c : cases) {
    Log log;
    log_message(log, c.number, "P", "T", c.errors, c.warnings);
    EXPECT_EQ(log.text, c.expected);
  }
}

TEST(LogTest, EveryLineFeedBecomesCarriageReturnLineFeed) {
  Log log;
  log_printf(log, "a\nb\nc");
  log_printf(log, "\n\n%s", "d");
  EXPECT_EQ(log.text, "a\r\nb\r\nc\r\n\r\nd");
  EXPECT_EQ(log_console_text(log), "a\nb\nc\n\nd");
}

TEST(LogTest, AMessageThatDoesNotFitIsDroppedWholeAndSoIsEveryLaterOne) {
  Log log;
  log.text.assign(44990, 'x');
  log_printf(log, "fifth");
  log_printf(log, "abc");
  EXPECT_EQ(log.text.size(), 44998u);
  log_printf(log, "z");  // 44999 bytes leave the byte for the closing NUL
  EXPECT_EQ(log.text.size(), 44999u);
  log_printf(log, "z");
  EXPECT_EQ(log.text.size(), 44999u);
  EXPECT_EQ(log.text.substr(44990), "fifthabcz");

  // Once a message is dropped, a later and shorter one is dropped too: the three pieces of a
  // set file's result never show as a fragment.
  log.text.assign(44960, 'x');
  log.full = false;
  log_message(log, 8, "/t/app.t00", "/s/app.000", 1, 0);
  EXPECT_EQ(log.text, std::string(44960, 'x'));
  log_printf(log, "z");
  EXPECT_EQ(log.text.size(), 44960u);

  // A new job starts with an empty log and room for 44999 bytes again.
  log_clear(log);
  log_printf(log, "%s", std::string(44999, 'y').c_str());
  EXPECT_EQ(log.text.size(), 44999u);
}

// The console's log: every message goes to the sink as it is written, with LF line ends and no
// cap; nothing is kept.
TEST(LogTest, ASinkTakesEveryMessageWholeAndUncapped) {
  struct Collect : LogSink {
    std::vector<std::string> messages;
    void write(std::string_view message) override { messages.emplace_back(message); }
  } sink;
  Log log;
  log.sink = &sink;
  const std::string long_path(50000, 'p');
  log_message(log, 2, long_path, "", 0, 0);
  log_message(log, 7, "P", "T", 0, 1);
  EXPECT_EQ(sink.messages,
            (std::vector<std::string>{"Error: Cannot open file " + long_path + "\n",
                                      "P compiled to T with 0 ", "errors and 1 ", "warning.\n"}));
  EXPECT_EQ(log.text, "");
}

// A quiet log holds a set file's messages until its result is known: a success drops them, any
// other result lets them out as written. A log that is not quiet holds nothing.
TEST(LogTest, AQuietLogHoldsASetFilesMessagesUntilItsResult) {
  struct Collect : LogSink {
    std::vector<std::string> messages;
    void write(std::string_view message) override { messages.emplace_back(message); }
  } sink;
  Log log;
  log.sink = &sink;
  log_hold(log);
  log_printf(log, "a\n");
  EXPECT_EQ(sink.messages, std::vector<std::string>{"a\n"});

  log.quiet = true;
  log_hold(log);
  log_printf(log, "b\n");
  log_printf(log, "c\n");
  EXPECT_EQ(sink.messages.size(), 1u);
  log_settle(log, true);
  log_printf(log, "d\n");  // between set files: not held
  log_hold(log);
  log_printf(log, "e\n");
  log_printf(log, "f\n");
  log_settle(log, false);
  log_hold(log);
  log_printf(log, "g\n");
  log_hold(log);  // what a set file left held goes out before the next one's
  log_printf(log, "h\n");
  log_settle(log, true);
  EXPECT_EQ(sink.messages, (std::vector<std::string>{"a\n", "d\n", "e\nf\n", "g\n"}));

  // Kept as text, the held messages go in one by one, each whole or not at all, under the cap.
  Log kept;
  kept.quiet = true;
  kept.text.assign(44990, 'x');
  log_hold(kept);
  log_printf(kept, "abc\n");
  log_printf(kept, "defgh\n");
  log_printf(kept, "z");
  EXPECT_EQ(kept.text.size(), 44990u);
  log_settle(kept, false);
  EXPECT_EQ(kept.text.substr(44990), "abc\r\n");
  EXPECT_TRUE(kept.full);
  // A new job starts with nothing held.
  log_hold(kept);
  log_printf(kept, "held");
  log_clear(kept);
  EXPECT_FALSE(kept.holding);
  log_printf(kept, "new");
  EXPECT_EQ(kept.text, "new");
}

TEST(LogTest, LongMessagesAreWrittenWhole) {
  Log log;
  std::string path(1000, 'p');
  log_message(log, 2, path, "", 0, 0);
  EXPECT_EQ(log.text, "Error: Cannot open file " + path + "\r\n");
}

TEST(LogTest, SearchListingHeadsTheFilesFirstMatch) {
  Job job;
  job.search_mode = true;
  job.target_path = "/s/app.000";
  ApplyState state = apply_state(job, nullptr);
  state.saved_match_count = 0;
  job.file.match_count = 1;
  list_match(state, "screen_rate", "30");
  state.saved_match_count = 1;
  job.file.match_count = 2;
  list_match(state, "screen_pitch", "3");
  state.saved_match_count = 2;  // this line matched nothing
  list_match(state, "screen_tone", "A");
  EXPECT_EQ(log_console_text(job.log),
            "/s/app.000 contains the following options:\n"
            "screen_rate = 30\n"
            "screen_pitch = 3\n");

  Job compiling;
  compiling.file.match_count = 1;
  ApplyState compiling_state = apply_state(compiling, nullptr);
  list_match(compiling_state, "screen_rate", "30");
  EXPECT_EQ(compiling.log.text, "");
}

}  // namespace
}  // namespace tolvane
