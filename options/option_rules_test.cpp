/*
 * Runs single rules against a Job held in memory and checks the image, the counts and the exact
 * log text. Each case builds its job with make_job, passes the value in a std::string variable
 * because apply_option_rule takes it by non-const reference, and then reads the job back. The flag
 * tests share one byte offset, but each starts by writing that byte itself.
 */
#include "options/option_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"

namespace tolvane {
namespace {

Job make_job(bool search_mode) {
  return testing::line_job(search_mode, 3);
}

constexpr std::size_t kFlags = 1000;

TEST(OptionRulesFlag, OnSetsAndOffClearsOnlyItsBits) {
  Job job = make_job(false);
  // Setting 0x08 in 0x81 gives 0x89, and clearing 0x80 then gives 0x09; the lowest bit belongs to
  // neither mask and must survive both.
  write_byte(job.image, kFlags, 0x81);
  const OptionRule bold = flag_rule("Bold", kFlags, 0x08);
  const OptionRule highlight = flag_rule("Highlight", kFlags, 0x80);
  std::string on = "on", off = "OFF";
  apply_option_rule(job, bold, on);
  EXPECT_EQ(read_byte(job.image, kFlags), 0x89);
  apply_option_rule(job, highlight, off);
  EXPECT_EQ(read_byte(job.image, kFlags), 0x09);
  EXPECT_EQ(job.error_count, 0);
}

TEST(OptionRulesFlag, SearchMatchesBySetOrClearBit) {
  struct Case {
    std::uint8_t mask;
    std::string value;
    int matches;
  };
  // The byte is 0x80, so bit 0x04 is clear and matches Off, while bit 0x80 is set and matches On.
  const Case cases[] = {{0x04, "Off", 1}, {0x80, "Off", 0}, {0x80, "On", 1}, {0x04, "On", 0}};
  for (const Case& c : cases) {
    Job job = make_job(true);
    write_byte(job.image, kFlags, 0x80);
    std::string value = c.value;
    apply_option_rule(job, flag_rule("Flag", kFlags, c.mask), value);
    EXPECT_EQ(job.match_count, c.matches) << int(c.mask) << " " << c.value;
    EXPECT_EQ(read_byte(job.image, kFlags), 0x80);
  }
}

TEST(OptionRulesFlag, OtherWordsAreReportedOnlyWithAMessage) {
  for (bool search_mode : {false, true}) {
    Job job = make_job(search_mode);
    write_byte(job.image, kFlags, 0x08);
    std::string value = "Yes";
    apply_option_rule(job, flag_rule("Bold", kFlags, 0x08), value);
    EXPECT_EQ(job.error_count, 0);
    EXPECT_EQ(job.match_count, 0);
    EXPECT_TRUE(job.log.text.empty());

    // The same job is used again, so an error count of 1 after this call shows that the first call
    // added none.
    apply_option_rule(job, flag_rule("Bold", kFlags, 0x08, kOffOnMessage), value);
    EXPECT_EQ(job.log.text, "Error: /t/app.t00 3: Value for Bold should be On or Off.\r\n\r\n");
    EXPECT_EQ(job.error_count, 1);
    EXPECT_EQ(job.match_count, 0);
    EXPECT_EQ(read_byte(job.image, kFlags), 0x08);
  }
}

TEST(OptionRulesMessages, AGivenMessageReplacesTheUsualOne) {
  struct Case {
    OptionRule rule;
    std::string value;
    std::string log;
  };
  static constexpr std::string_view kMarked[] = {"Auto", "Light_Bar"};
  // Two rules are spelled out as aggregates because keyword_list_rule and number_rule take no
  // message. The values fail just past a limit where there is one: 50 against a maximum of 49, and
  // 11 characters for a width of 11, which leaves no room for the NUL.
  const Case cases[] = {
      {letter_rule("Key_Tone", 10, "Value for %s must be between A and Z.\n"), "5",
       "Error: /t/app.t00 3: Value for Key_Tone must be between A and Z.\r\n"},
      {{"Marked_Text", RuleKind::kKeywordList, 10, 0, 0, 0, kMarked, nullptr,
        "Value for %s should be Auto or Light_Bar.\n\n"},
       "Box",
       "Error: /t/app.t00 3: Value for Marked_Text should be Auto or Light_Bar.\r\n\r\n"},
      {{"Window_Box",
        RuleKind::kNumber,
        10,
        -1,
        49,
        2,
        {},
        nullptr,
        "Value for %s must be None or between %d and %d.\n\n"},
       "50",
       "Error: /t/app.t00 3: Value for Window_Box must be None or between -1 and 49.\r\n\r\n"},
      {lower_case_string_rule("Title", 10, 11), "abcdefghijk",
       "Error: /t/app.t00 3: String must be less than 11 characters.\r\n"},
      {lower_case_string_rule("Title", 10, 26, "Title is too long.\n"), std::string(26, 'a'),
       "Error: /t/app.t00 3: Title is too long.\r\n"},
  };
  for (const Case& c : cases) {
    Job job = make_job(false);
    const SetImage before = job.image;
    std::string value = c.value;
    apply_option_rule(job, c.rule, value);
    EXPECT_EQ(job.log.text, c.log) << c.rule.name;
    EXPECT_EQ(job.error_count, 1) << c.rule.name;
    EXPECT_EQ(job.image, before) << c.rule.name;
  }
}

}  // namespace
}  // namespace tolvane
