/*
 * Tests option rules, which turn the text of an option line into bytes of a set image or, in
 * search mode, into matches against it. Many tests send one line through testing::apply_rule_line
 * and then look at the image, the error and match counts and the log of a Job. Others call
 * check_rule_value themselves and inspect the CheckedValue before it is applied or reported. The
 * last tests skip the option text: they write rule defaults into a small byte array, or compare a
 * field's value with stored bytes in two ways.
 */
#include "values/option_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

Job make_job(bool search_mode) {
  // The 3 comes back in the expected messages as the number after the file name, "/t/app.t00 3:",
  // so changing it breaks the log texts below.
  return testing::line_job(search_mode, 3);
}

// Base passed with the flag rules. Their field is 0, so this is also the offset of the flag byte
// itself.
constexpr std::size_t kFlags = 1000;

TEST(OptionRulesFlag, OnSetsAndOffClearsOnlyItsBits) {
  Job job = make_job(false);
  // 0x81 sets bit 7 and bit 0. Turning 0x08 on gives 0x89 and turning 0x80 off gives 0x09; bit 0
  // belongs to neither rule and has to survive both steps.
  write_byte(job.image, kFlags, 0x81);
  const OptionRule bold = flag_rule("Bold", 0, 0x08, 0);
  const OptionRule highlight = flag_rule("Highlight", 0, 0x80, 0);
  // The mixed spellings are deliberate: the words are accepted in lower and upper case alike.
  std::string on = "on", off = "OFF";
  testing::apply_rule_line(job, bold, kFlags, on);
  EXPECT_EQ(read_byte(job.image, kFlags), 0x89);
  testing::apply_rule_line(job, highlight, kFlags, off);
  EXPECT_EQ(read_byte(job.image, kFlags), 0x09);
  EXPECT_EQ(job.file.error_count, 0);
}

TEST(OptionRulesFlag, SearchMatchesBySetOrClearBit) {
  struct Case {
    std::uint8_t mask;
    std::string value;
    int matches;
  };
  // The stored byte is 0x80, so mask 0x04 reads as off and mask 0x80 as on. Both words are tried
  // with both masks, which gives two matches and two misses.
  const Case cases[] = {{0x04, "Off", 1}, {0x80, "Off", 0}, {0x80, "On", 1}, {0x04, "On", 0}};
  for (const Case& c : cases) {
    Job job = make_job(true);
    write_byte(job.image, kFlags, 0x80);
    std::string value = c.value;
    testing::apply_rule_line(job, flag_rule("Flag", 0, c.mask, 0), kFlags, value);
    // The cast prints the mask as a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(job.file.match_count, c.matches) << int(c.mask) << " " << c.value;
    EXPECT_EQ(read_byte(job.image, kFlags), 0x80);
  }
}

TEST(OptionRulesFlag, OtherWordsAreReportedOnlyWithAMessage) {
  // Both modes must agree here: a word that is neither on nor off is an error of the line itself,
  // not merely a search that finds nothing.
  for (bool search_mode : {false, true}) {
    Job job = make_job(search_mode);
    write_byte(job.image, kFlags, 0x08);
    std::string value = "Yes";
    testing::apply_rule_line(job, flag_rule("Bold", 0, 0x08, 0), kFlags, value);
    EXPECT_EQ(job.file.error_count, 0);
    EXPECT_EQ(job.file.match_count, 0);
    EXPECT_TRUE(job.log.text.empty());

    // The same job is used again. Its counts and log were still empty after the first call, so the
    // single error below comes from the rule that carries a message.
    testing::apply_rule_line(job, flag_rule("Bold", 0, 0x08, 0, kOffOnMessage), kFlags, value);
    EXPECT_EQ(job.log.text, "Error: /t/app.t00 3: Value for Bold should be On or Off.\r\n\r\n");
    EXPECT_EQ(job.file.error_count, 1);
    EXPECT_EQ(job.file.match_count, 0);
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
  // Each value misses its rule by a little where it can: 50 is one above 49, and 11 letters fill a
  // width of 11 that must also hold the NUL. In a given message %s takes the rule's name and the
  // two %d its lower and upper bound. The first Title case has no message of its own and shows the
  // usual text beside the replaced one. The log holds \r\n where the messages are written with \n.
  const Case cases[] = {
      {letter_rule("Key_Tone", 10, 73, "Value for %s must be between A and Z.\n"), "5",
       "Error: /t/app.t00 3: Value for Key_Tone must be between A and Z.\r\n"},
      {{"Marked_Text", RuleKind::kKeywordList, 10, 0, 0, 0, 0, kMarked, nullptr,
        "Value for %s should be Auto or Light_Bar.\n\n"},
       "Box",
       "Error: /t/app.t00 3: Value for Marked_Text should be Auto or Light_Bar.\r\n\r\n"},
      {{"Window_Box",
        RuleKind::kNumber,
        10,
        0,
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
      {lower_case_string_rule("Title", 10, 26, "", "Title is too long.\n"), std::string(26, 'a'),
       "Error: /t/app.t00 3: Title is too long.\r\n"},
  };
  for (const Case& c : cases) {
    Job job = make_job(false);
    // The whole image is copied, so a rejected value that wrote anywhere, not just in the rule's
    // field, would be noticed.
    const SetImage before = job.image;
    std::string value = c.value;
    testing::apply_rule_line(job, c.rule, 0, value);
    EXPECT_EQ(job.log.text, c.log) << c.rule.name;
    EXPECT_EQ(job.file.error_count, 1) << c.rule.name;
    EXPECT_EQ(job.image, before) << c.rule.name;
  }
}

// One rule serves every record of a range: checked once, applied at each record's base, and
// reported once for each record that it fails for.
TEST(OptionRulesOffsets, OneCheckedValueIsAppliedAtEveryBase) {
  constexpr std::size_t kRecords[] = {2000, 2122, 2244};
  const OptionRule rate = number_rule("Rate", 4, 30, 1, 100, 3);
  for (bool search_mode : {false, true}) {
    Job job = make_job(search_mode);
    ApplyState state = apply_state(job, nullptr);
    // Only the middle record holds 55, at 2122 + 4 = 2126. A search over the three bases must
    // therefore count exactly one match, while compiling writes 55 at 2004, 2126 and 2248.
    write_word(job.image, kRecords[1] + 4, 55);
    std::string value = "55";
    TextStore store;
    CheckedValue checked;
    check_rule_value(rate, value, search_mode, store, checked);
    ASSERT_TRUE(checked.valid);
    for (std::size_t base : kRecords) apply_rule_value(state, rate, base, checked);
    if (search_mode) {
      EXPECT_EQ(job.file.match_count, 1);
      // The first record still holds 0, which shows that the search compared without storing.
      EXPECT_EQ(read_word(job.image, kRecords[0] + 4), 0);
    } else {
      for (std::size_t base : kRecords) EXPECT_EQ(read_word(job.image, base + 4), 55) << base;
    }

    // 101 still has the three digits the rule allows, so it is the upper bound of 100 that rejects
    // it.
    std::string bad = "101";
    check_rule_value(rate, bad, search_mode, store, checked);
    EXPECT_FALSE(checked.valid);
    LineCheck check = testing::line_check(job, store);
    // Checking reports nothing by itself; the caller reports once per record, and the errors add
    // up in the LineCheck.
    for (std::size_t i = 0; i < std::size(kRecords); ++i) report_rule_error(check, rate);
    EXPECT_EQ(check.errors, 3);
  }
}

// "None" is -1 whatever the bounds of the numbers, and so is a leading 0xFF; a search lists
// either as "-1". A written -1 is no number, and the message names the bounds.
TEST(OptionRulesNoneOrNumber, NoneAndALeadingFFStandForMinusOne) {
  // The default of -1 lies outside the bounds 1 to 9, so None has to be accepted apart from the
  // range test.
  const OptionRule rule = none_or_number_rule("Box", 0, -1, 1, 9, 1);
  struct Case {
    std::string value;
    bool valid;
    int number;
    std::string after;
  };
  // 0 and 10 sit just outside the bounds, and None1 shows that None must be the whole value. A
  // rejected value is still shown as it was written.
  const Case cases[] = {
      {"None", true, -1, "-1"}, {"nONE", true, -1, "-1"}, {"\xFF", true, -1, "-1"},
      {"1", true, 1, "1"},      {"9", true, 9, "9"},      {"0", false, 0, "0"},
      {"-1", false, 0, "-1"},   {"10", false, 0, "10"},   {"None1", false, 0, "None1"},
  };
  for (bool search_mode : {false, true}) {
    for (const Case& c : cases) {
      std::string value = c.value;
      TextStore store;
      CheckedValue checked;
      check_rule_value(rule, value, search_mode, store, checked);
      EXPECT_EQ(checked.valid, c.valid) << c.value;
      // The table gives 0 for rejected values only as a filler, so the number is compared for
      // accepted ones alone.
      if (c.valid) {
        EXPECT_EQ(checked.number, c.number) << c.value;
      }
      EXPECT_EQ(checked.shown, c.after) << c.value;
    }
  }
  Job job = make_job(false);
  TextStore store;
  LineCheck check = testing::line_check(job, store);
  report_rule_error(check, rule);
  // The console form of the log ends its lines with \n, unlike the \r\n seen in job.log.text in
  // the other tests.
  EXPECT_EQ(log_console_text(job.log),
            "Error: /t/app.t00 3: Value for Box must be None or between 1 and 9.\n\n");
}

// Any text is accepted: compiling keeps what fits before the field's NUL, searching the whole.
TEST(OptionRulesText, CompilingCutsToTheFieldSearchingComparesTheWhole) {
  // The width of 6 includes the NUL, which leaves five characters: compiling turns "Abcdefgh" into
  // "Abcde". The capital letter is kept.
  const OptionRule rule = text_rule("Name", 0, 6, "ab");
  for (bool search_mode : {false, true}) {
    std::string value = "Abcdefgh";
    TextStore store;
    CheckedValue checked;
    check_rule_value(rule, value, search_mode, store, checked);
    EXPECT_TRUE(checked.valid);
    EXPECT_EQ(checked.text, search_mode ? "Abcdefgh" : "Abcde");
    EXPECT_EQ(checked.shown, "Abcdefgh");
  }
  Job job = make_job(false);
  // A non-zero fill tells written bytes from untouched ones. "xy" and its NUL take 100 to 102, so
  // 103 is the first byte that must keep 0x41.
  job.image.fill(0x41);
  std::string value = "xy";
  testing::apply_rule_line(job, rule, 100, value);
  EXPECT_EQ(read_text(job.image, 100, 6), "xy");
  EXPECT_EQ(read_byte(job.image, 103), 0x41);  // the field's tail is kept
  EXPECT_EQ(job.file.error_count, 0);
}

// One row of the table below. For string rules the number is not looked at even when the value is
// valid; the checked text is compared instead.
struct Checked {
  OptionRule rule;
  std::string value;
  bool search_mode;
  bool valid;
  int number;  // when valid
};

// The rules that window records use: each accepted value gives its number, and is listed as
// written.
TEST(OptionRulesCheck, TrueFalseNoneOrNumberAndStringRules) {
  // Despite its name the rule takes On and Off as well as True and False, in any case of letters
  // tried below.
  const OptionRule flag = true_false_rule("Offset", 2, 1);
  // Unlike none_or_number_rule, which shows None as "-1", this rule keeps the written spelling in
  // checked.shown. The last argument limits the digits: "07" gives 7, but "007" is refused
  // although its number is in range.
  const OptionRule chain = none_or_number_as_written_rule("Chain", 8, -1, 0, 49, 2);
  const OptionRule text = string_rule("Label", 24, 11);
  const Checked cases[] = {
      {flag, "True", false, true, 1},
      {flag, "on", true, true, 1},
      {flag, "FALSE", false, true, 0},
      {flag, "Off", false, true, 0},
      {flag, "Yes", false, false, 0},
      {chain, "None", false, true, -1},
      {chain, "nONE", true, true, -1},
      {chain, "\xFF", false, true, -1},
      {chain, "0", false, true, 0},
      {chain, "49", false, true, 49},
      {chain, "07", false, true, 7},
      {chain, "-1", false, false, 0},
      {chain, "50", false, false, 0},
      {chain, "007", false, false, 0},
      {chain, "None5", false, false, 0},
      {chain, "", false, false, 0},
      {text, "0123456789", false, true, 0},
      {text, "01234567890", false, false, 0},
      {text, "01234567890", true, true, 0},  // a search tests no length
      {no_field_rule("Nothing"), "1", false, false, 0},
  };
  for (const Checked& c : cases) {
    std::string value = c.value;
    TextStore store;
    CheckedValue checked;
    check_rule_value(c.rule, value, c.search_mode, store, checked);
    EXPECT_EQ(checked.valid, c.valid) << c.rule.name << " = " << c.value;
    if (c.valid && c.rule.kind == RuleKind::kString) {
      EXPECT_EQ(checked.text, c.value);
    } else if (c.valid) {
      EXPECT_EQ(checked.number, c.number) << c.rule.name << " = " << c.value;
    }
    EXPECT_EQ(checked.shown, c.value) << c.rule.name << " = " << c.value;
  }
}

TEST(OptionRulesMessages, TheWindowRulesHaveTheirUsualMessages) {
  struct Case {
    OptionRule rule;
    std::string value;
    std::string log;
  };
  // A written -1 is refused by Box even though -1 is what None stands for. The Chain case replaces
  // the usual message and still has the bounds 0 and 49 filled in, and 256 is the first number a
  // byte cannot hold.
  const Case cases[] = {
      {true_false_rule("Offset_From_Top", 8, 1), "Yes",
       "Error: /t/app.t00 3: Value for Offset_From_Top must be either True or False.\r\n\r\n"},
      {none_or_number_rule("Box", 8, -1, 0, 49, 2), "-1",
       "Error: /t/app.t00 3: Value for Box must be None or between 0 and 49.\r\n\r\n"},
      {none_or_number_rule("Chain", 8, -1, 0, 49, 2, "Value for %s must either be %d or %d.\n"),
       "50", "Error: /t/app.t00 3: Value for Chain must either be 0 or 49.\r\n"},
      {string_rule("Label", 24, 26), std::string(26, 'a'),
       "Error: /t/app.t00 3: String must be less than 26 characters.\r\n"},
      {byte_number_rule("Red", 98, 0, 0, 255, 3), "256",
       "Error: /t/app.t00 3: Value for Red must be between 0 and 255.\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Job job = make_job(false);
    const SetImage before = job.image;
    std::string value = c.value;
    testing::apply_rule_line(job, c.rule, 0, value);
    EXPECT_EQ(job.log.text, c.log) << c.rule.name;
    EXPECT_EQ(job.file.error_count, 1) << c.rule.name;
    EXPECT_EQ(job.image, before) << c.rule.name;
  }
}

// A rule without a field stores nothing, compares nothing and says nothing, in either mode.
TEST(OptionRulesNoField, NeverTouchesTheImageOrTheCounts) {
  for (bool search_mode : {false, true}) {
    Job job = make_job(search_mode);
    const SetImage before = job.image;
    std::string value = "0";
    // The check itself calls such a value invalid, as the table of OptionRulesCheck shows, yet
    // applying the line must not turn that into an error.
    testing::apply_rule_line(job, no_field_rule("Nothing"), 100, value);
    EXPECT_EQ(job.image, before);
    // One sum covers both modes: neither an error nor a match may be counted.
    EXPECT_EQ(job.file.error_count + job.file.match_count, 0);
    EXPECT_TRUE(job.log.text.empty());
  }
}

TEST(OptionRulesApply, ByteNumbersAndExactStringsUseTheirOwnFields) {
  const OptionRule red = byte_number_rule("Red", 1, 0, 0, 255, 3);
  const OptionRule label = string_rule("Label", 4, 6);
  Job job = make_job(false);
  // The fill exposes writes that are too wide. Storing 200 as a word would clear the byte at 1002,
  // and padding the label to its width of 6 would change the bytes from 1007 on.
  job.image.fill(0xAA);
  std::string red_value = "200", label_value = "Ab";
  testing::apply_rule_line(job, red, 1000, red_value);
  testing::apply_rule_line(job, label, 1000, label_value);
  SetImage expected;
  expected.fill(0xAA);
  expected[1001] = 200;  // the byte after it keeps what it held
  expected[1004] = 'A';
  expected[1005] = 'b';
  expected[1006] = 0;
  EXPECT_EQ(job.image, expected);

  Job search = make_job(true);
  search.image = expected;
  // The numbers go to the red rule and the words to the label. All four searches share one job, so
  // the count after the loop is their total.
  for (std::string value : {"200", "Ab", "ab", "201"}) {
    testing::apply_rule_line(search, value == "200" || value == "201" ? red : label, 1000, value);
  }
  EXPECT_EQ(search.file.match_count, 2);  // 200 and Ab; the other case is no match for a label
  EXPECT_EQ(search.image, expected);
}

TEST(OptionRulesDefaults, EachRuleWritesItsDefaultIntoItsOwnField) {
  static constexpr std::string_view kWords[] = {"Off", "Auto", "On"};
  // The defaults land as follows: numbers, the letter and the keyword's index 1 ("Auto") as words
  // with the low byte first, and -1 as 0xFF 0xFF. The text takes 8 to 10 with its NUL and leaves
  // 11 to 13 alone. The two flags share byte 14: 0xA2 with 0x08 set is 0xAA, and with 0x02 cleared
  // 0xA8.
  const OptionRule rules[] = {
      number_rule("Rate", 0, 30, 1, 100, 3),
      letter_rule("Tone", 2, 'I'),
      keyword_list_rule("Style", 4, 1, kWords),
      number_rule("Box", 6, -1, -1, 49, 2),
      lower_case_string_rule("Chars", 8, 6, "ab"),
      flag_rule("Bold", 14, 0x08, 1),
      flag_rule("Italic", 14, 0x02, 0),
  };
  std::array<std::uint8_t, 16> bytes;
  // 0xA2 has bit 0x02 set and bit 0x08 clear, so both flag defaults must really change the byte.
  bytes.fill(0xA2);
  write_rule_defaults(bytes, rules);
  const std::array<std::uint8_t, 16> expected = {30,  0,   'I', 0,    1,    0,    0xFF, 0xFF,
                                                 'a', 'b', 0,   0xA2, 0xA2, 0xA2, 0xA8, 0xA2};
  EXPECT_EQ(bytes, expected);
}

TEST(OptionRulesDefaults, WindowRuleDefaultsAndNoneForARuleWithoutAField) {
  // Offset fills a word, Red only byte 2, so byte 3 keeps the fill. Label is 4 wide, but "ab" and
  // its NUL end at byte 8 and byte 9 is kept. The rule without a field adds nothing.
  const OptionRule rules[] = {
      true_false_rule("Offset", 0, 1),
      byte_number_rule("Red", 2, 255, 0, 255, 3),
      none_or_number_rule("Chain", 4, -1, 0, 49, 2),
      string_rule("Label", 6, 4, "ab"),
      no_field_rule("Nothing"),
  };
  std::array<std::uint8_t, 12> bytes;
  bytes.fill(0xA2);
  write_rule_defaults(bytes, rules);
  const std::array<std::uint8_t, 12> expected = {1,   0,   0xFF, 0xA2, 0xFF, 0xFF,
                                                 'a', 'b', 0,    0xA2, 0xA2, 0xA2};
  EXPECT_EQ(bytes, expected);
}

// A word, a byte or a one-bit flag is compared as a masked word; a flag of several bits, a
// field at the image's last byte and a text by their storage. Both ways agree on every value
// a field can hold.
TEST(OptionRulesFieldValue, AMaskedWordCompareHoldsWhereTheCompareByStorageDoes) {
  struct Case {
    OptionRule rule;
    std::size_t base;
    bool as_word;
  };
  // The last two cases mark the edge: a word at kSetFileSize - 2 still fits the image, while one
  // at kSetFileSize - 1 would reach past its end, so that byte needs the compare by storage.
  const Case cases[] = {
      {number_rule("Rate", 4, 0, 0, 100, 3), 1000, true},
      {byte_number_rule("Delta", 3, 0, 0, 99, 2), 1000, true},
      {flag_rule("Bold", 0, 0x08, 0), 1000, true},
      {flag_rule("Two_Bits", 0, 0x30, 0), 1000, false},
      {byte_number_rule("Last", 0, 0, 0, 99, 2), kSetFileSize - 1, false},
      {number_rule("Next_To_Last", 0, 0, 0, 100, 3), kSetFileSize - 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule.name);
    for (int value : {0, 1, 2, 0x7F, 0xFF, 0x100, 0x1234, 0xFFFF, -1}) {
      CheckedValue checked;
      // The value is filled in by hand instead of through check_rule_value, so that numbers
      // outside a rule's bounds, such as 0x1234 for a byte, reach both compares too.
      checked.valid = true;
      checked.number = value;
      const FieldValue field = field_value(c.rule, c.base, checked);
      // A word_mask of zero is how a FieldValue says that it cannot be compared as a masked word.
      EXPECT_EQ(field.word_mask != 0, c.as_word);
      const std::size_t offset = c.base + c.rule.field;
      SetImage image{};
      // 0x10 sets only one of the two bits of the 0x30 flag and 0x30 sets both, so a half-set flag
      // is covered as well.
      for (int stored : {0, 1, 2, 0x08, 0x10, 0x30, 0x7F, 0xFF, 0x100, 0x1234, 0xFFFF}) {
        image[offset] = static_cast<std::uint8_t>(stored);
        // The high byte follows the low one, 0x1234 being stored as 0x34 0x12. The test on the
        // offset keeps the case at the image's last byte from writing beyond the array.
        if (offset + 1 < kSetFileSize) image[offset + 1] = static_cast<std::uint8_t>(stored >> 8);
        EXPECT_EQ(field_holds(image, field), field_holds_by_storage(image, field))
            << value << " in " << stored;
      }
    }
  }
  // A byte's neighbour does not take part in its compare.
  CheckedValue seven;
  seven.valid = true;
  seven.number = 7;
  // With 0x07 at 100 and 0xEE at 101 the word there is 0xEE07. The byte rule must see just the 7,
  // while word_value compares both bytes and so matches 0xEE07 but not 7.
  const FieldValue byte = field_value(byte_number_rule("Delta", 0, 0, 0, 99, 2), 100, seven);
  SetImage image{};
  image[100] = 7;
  image[101] = 0xEE;
  EXPECT_TRUE(field_holds(image, byte));
  EXPECT_TRUE(field_holds(image, word_value(100, 0xEE07)));
  EXPECT_FALSE(field_holds(image, word_value(100, 7)));
}

}  // namespace
}  // namespace tolvane
