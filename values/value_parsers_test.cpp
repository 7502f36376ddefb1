/*
 * Exercises the shared value operations, from comparing, parsing and looking up words to reporting
 * errors and storing or comparing fields. The pure functions run over tables of inputs and
 * expected results. The others act on a Job: make_job sets its mode, apply_state or
 * testing::line_check ties the job to the call, and the test then reads the job's log, counters or
 * image. The field builders and patterned_image supply the store and compare tests near the end.
 */
#include "values/value_parsers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "testing/checked_lines.h"
#include "testing/test_support.h"
#include "values/option_rules.h"

namespace tolvane {
namespace {

// The 7 is the line number that the expected log texts show, as in "Error: /t/app.t00 7: ". With
// true, store_or_compare compares and counts matches; with false it writes into the image.
Job make_job(bool search_mode) {
  return testing::line_job(search_mode, 7);
}

TEST(ValueParsersEqualIgnoringCase, FoldsOnlyAsciiLettersOverWholeTexts) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"Screen_Voice", "sCREEN_vOICE", true},
      {"", "", true},
      {"Off", "Of", false},    // no abbreviation
      {"Off", "Off ", false},  // no trimming
      {"[", "{", false},       // differ by the case bit but are no letters
      {"@", "`", false},
      {"\xC9", "\xE9", false},  // no folding beyond A-Z
      {"Z", "z", true},
  };
  for (const Case& c : cases) {
    // Both orders are tried, so that a comparison folding the letters of one side alone would be
    // noticed.
    EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(equal_ignoring_case(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

TEST(ValueParsersParseNumber, AcceptsOnlyDigitsWithinLengthAndRange) {
  struct Case {
    std::string text;
    int minimum, maximum;
    std::size_t max_length;
    int result;
  };
  // A refused text gives minimum - 1, so the expected failure moves with the range: 0 for 1..100,
  // -1 for 0..9 and -2 for -1..49. Leading zeros count towards the length: "007" just fits in 3
  // characters, while "1000" is refused for its length before its value matters. For "0" in 1..100
  // the failure value happens to equal the number written.
  const Case cases[] = {
      {"30", 1, 100, 3, 30},
      {"100", 1, 100, 3, 100},
      {"007", 1, 100, 3, 7},
      {"0", 1, 100, 3, 0},
      {"101", 1, 100, 3, 0},
      {"1000", 1, 100, 3, 0},
      {"", 1, 100, 3, 0},
      {"+5", 1, 100, 3, 0},
      {"-1", 1, 100, 3, 0},
      {"5a", 1, 100, 3, 0},
      {"1.5", 1, 100, 3, 0},
      {" 5", 1, 100, 3, 0},
      {"49", -1, 49, 2, 49},
      {"50", -1, 49, 2, -2},
      {"9", 0, 9, 1, 9},
      {"10", 0, 9, 1, -1},
      {"9999", 0, 9999, 4, 9999},
      {"5\xFF", 0, 9, 2, 5},  // a 0xFF after the first place ends the number
  };
  for (const Case& c : cases) {
    // parse_number may rewrite its argument, so it gets a copy and the row keeps the original to
    // compare with.
    std::string text = c.text;
    EXPECT_EQ(parse_number(text, c.minimum, c.maximum, c.max_length), c.result)
        << "\"" << c.text << "\" " << c.minimum << ".." << c.maximum;
    EXPECT_EQ(text, c.text) << "only a leading 0xFF rewrites the text";
  }
}

TEST(ValueParsersParseNumber, LeadingFfByteStandsForMinusOneAndRewritesTheText) {
  std::string text = "\xFF";
  // The range starts at -1, so this -1 is the number read; a failure would give -2.
  EXPECT_EQ(parse_number(text, -1, 49, 2), -1);
  EXPECT_EQ(text, "-1");

  // The text is rewritten before the range is tested.
  std::string below = "\xFF";
  // With a minimum of 0 the same -1 is the failure value, 0 - 1. The caller cannot tell from the
  // text that the number was refused, since it becomes "-1" either way.
  EXPECT_EQ(parse_number(below, 0, 9, 1), -1);
  EXPECT_EQ(below, "-1");

  // The literal is in two pieces because a hex escape takes in every hex digit that follows:
  // written as one, the 3 would become part of the escape instead of a second character.
  std::string with_digit =
      "\xFF"
      "3";
  // A leading 0xFF decides the whole text, so the 3 is dropped from both the number and the
  // rewritten text.
  EXPECT_EQ(parse_number(with_digit, -1, 49, 2), -1);
  EXPECT_EQ(with_digit, "-1");
}

// The same reading as parse_number, with the text left as it was written.
TEST(ValueParsersReadNumber, ReadsLikeParseNumberWithoutRewritingTheText) {
  struct Case {
    std::string text;
    int minimum, maximum;
    std::size_t max_length;
    int result;
  };
  // A written "-1" is refused with -2, because the minus sign is no number character; so a text
  // that parse_number has rewritten to "-1" would not read as -1 a second time. The byte 0xFF
  // gives -1 in both ranges, as the number read in -1..49 and as the failure value in 0..49.
  const Case cases[] = {
      {"49", -1, 49, 2, 49},
      {"07", 0, 49, 2, 7},
      {"50", -1, 49, 2, -2},
      {"-1", -1, 49, 2, -2},
      {"", 0, 49, 2, -1},
      {"123", 0, 49, 2, -1},
      {"\xFF", -1, 49, 2, -1},
      {"\xFF", 0, 49, 2, -1},
      {"\xFF"
       "3",
       -1, 49, 2, -1},
      {"5\xFF", 0, 9, 2, 5},
      {"D", 0, 49, 2, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_number(c.text, c.minimum, c.maximum, c.max_length), c.result)
        << "\"" << c.text << "\" " << c.minimum << ".." << c.maximum;
    // The same row goes through parse_number on a copy, which ties the two functions to one
    // result.
    std::string rewritten = c.text;
    EXPECT_EQ(parse_number(rewritten, c.minimum, c.maximum, c.max_length), c.result) << c.text;
  }
}

TEST(ValueParsersLookup, TrueFalseTakesTrueOnFalseAndOff) {
  struct Case {
    std::string_view text;
    int result;
  };
  // The digits are refused although 1 and 0 are the results: the option takes words, not the
  // stored numbers.
  const Case cases[] = {
      {"True", 1}, {"on", 1},  {"TRUE", 1}, {"false", 0}, {"OFF", 0}, {"Off", 0},
      {"Yes", -1}, {"No", -1}, {"1", -1},   {"0", -1},    {"", -1},   {"True ", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(lookup_true_false(c.text), c.result) << c.text;
}

TEST(ValueParsersLookup, OffOnAndOffDictionaryOnWords) {
  struct Case {
    std::string_view text;
    int off_on, off_dictionary_on;
  };
  // The result is the word's position in its own list, so "On" is 1 in the first list but 2 in the
  // second, where "Dictionary" stands between. Swapping one lookup for the other would store a
  // different number for the same word.
  const Case cases[] = {
      {"on", 1, 2},    {"ON", 1, 2},          {"oFF", 0, 0},
      {"Yes", -1, -1}, {"True", -1, -1},      {"1", -1, -1},
      {"On_", -1, -1}, {"dictionary", -1, 1}, {"Dictionary_Only", -1, -1},
      {"", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup_off_on(c.text), c.off_on) << c.text;
    EXPECT_EQ(lookup_off_dictionary_on(c.text), c.off_dictionary_on) << c.text;
  }
}

TEST(ValueParsersLookup, KeywordGivesTheFirstEqualPosition) {
  // "Off" and "OFF" are equal when case is ignored, so the list holds a duplicate on purpose:
  // looking up "off" must give 1, not 3.
  constexpr std::array<std::string_view, 4> words = {"Move", "Off", "Click", "OFF"};
  EXPECT_EQ(lookup_keyword(words, "click"), 2);
  EXPECT_EQ(lookup_keyword(words, "off"), 1);
  EXPECT_EQ(lookup_keyword(words, "Mov"), -1);
  EXPECT_EQ(lookup_keyword({}, "Move"), -1);
}

TEST(ValueParsersReport, LineErrorAndWarningWritePrefixAndMessageAndCount) {
  Job job = make_job(false);
  ApplyState state = apply_state(job, nullptr);
  report_line_error(state)
      .text("Value for ")
      .text("Screen_Rate")
      .text(" must be between ")
      .number(1)
      .text(" and ")
      .number(100)
      .text(".\n\n")
      .write();
  // The message was given with "\n", and the log holds "\r\n" for each.
  EXPECT_EQ(job.log.text,
            "Error: /t/app.t00 7: Value for Screen_Rate must be between 1 and 100.\r\n\r\n");
  EXPECT_EQ(job.file.error_count, 1);
  EXPECT_EQ(job.file.warning_count, 0);

  // The line number changes after the state was made, and the next report shows 12: the state
  // follows the job instead of keeping the number it started with.
  job.file.line_number = 12;
  // The length 15 is given because a view made from the bare literal would end at its NUL. c_text
  // itself stops there, so the log shows "Thing" without " not read".
  report_line_warning(state)
      .c_text(std::string_view("Thing\0 not read", 15))
      .text(" is odd.\n")
      .write();
  // The log is appended to, so the earlier error still stands before the warning.
  EXPECT_EQ(job.log.text,
            "Error: /t/app.t00 7: Value for Screen_Rate must be between 1 and 100.\r\n\r\n"
            "Warning: /t/app.t00 12: Thing is odd.\r\n");
  EXPECT_EQ(job.file.error_count, 1);
  EXPECT_EQ(job.file.warning_count, 1);
}

TEST(ValueParsersReport, PrefixAndMessageAreSeparateAppends) {
  // With room for the prefix but not for the message, the log keeps the prefix alone.
  Job job = make_job(false);
  ApplyState state = apply_state(job, nullptr);
  const std::string prefix = "Error: /t/app.t00 7: ";
  // This leaves room for the prefix and 5 more bytes. The message needs more than 5, and it is
  // dropped whole rather than cut, so the log ends 5 bytes short of its capacity.
  job.log.text.assign(Log::kCapacity - prefix.size() - 5, 'x');
  report_line_error(state).text("a message longer than the room left").write();
  EXPECT_EQ(job.log.text.substr(job.log.text.size() - prefix.size()), prefix);
  EXPECT_EQ(job.log.text.size(), Log::kCapacity - 5);
  // The error counts even though its message found no room.
  EXPECT_EQ(job.file.error_count, 1);
}

TEST(ValueParsersReport, KeywordListErrorForms) {
  constexpr std::array<std::string_view, 3> repeats = {"Off", "Say_Repeats", "Ignore"};
  constexpr std::array<std::string_view, 1> single = {"Auto"};
  // These two forms differ from the shared ones in prefix, separator or closing, so the expected
  // texts show that each piece comes from the form passed in.
  constexpr KeywordListForm line_only = {true, "Value for %s must be ", "%s,", " or %s.\n\n"};
  constexpr KeywordListForm should_be = {false, "Value for %s should be ", "%s, ", " or %s,\n\n"};
  struct Case {
    std::string_view name;
    KeywordList list;
    const KeywordListForm* form;
    std::string log;
  };
  // The pieces are joined as they stand. The separator "%s, " ends with a blank and the closing "
  // or %s" begins with one, hence two blanks before "or"; line_only has no blank after its comma
  // and gives one. A list of one word has no separator piece, so the opening runs straight into
  // the closing.
  const Case cases[] = {
      {"Repeat_Filter", repeats, &kMustBeList,
       "Error: /t/app.t00 7: Value for Repeat_Filter must be Off, Say_Repeats,  or "
       "Ignore.\r\n\r\n"},
      {"Capitalization_Alert", repeats, &line_only,
       "Error in line 7: Value for Capitalization_Alert must be Off,Say_Repeats, or "
       "Ignore.\r\n\r\n"},
      {"Global_Settings", repeats, &should_be,
       "Error: /t/app.t00 7: Value for Global_Settings should be Off, Say_Repeats,  or "
       "Ignore,\r\n\r\n"},
      {"One", single, &kMustBeList, "Error: /t/app.t00 7: Value for One must be  or Auto.\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // A new job for each row keeps the log and the error count from carrying over.
    Job job = make_job(false);
    TextStore store;
    LineCheck check = testing::line_check(job, store);
    report_keyword_list_error(check, c.name, c.list, *c.form);
    EXPECT_EQ(job.log.text, c.log) << c.name;
    EXPECT_EQ(check.errors, 1) << c.name;
  }
}

TEST(ValueParsersReport, KeywordListErrorIsAppendedWordByWord) {
  // Each piece is an append of its own: a full log keeps the pieces that still fit.
  constexpr std::array<std::string_view, 3> repeats = {"Off", "Say_Repeats", "Ignore"};
  Job job = make_job(false);
  const std::string fits = "Error: /t/app.t00 7: Value for Repeat_Filter must be Off, ";
  // Room is left for the text up to "Off, " and 3 bytes more. Neither "Say_Repeats, " nor the
  // closing piece fits in 3 bytes, so the log must end right after "Off, ".
  job.log.text.assign(Log::kCapacity - fits.size() - 3, 'x');
  TextStore store;
  LineCheck check = testing::line_check(job, store);
  report_keyword_list_error(check, "Repeat_Filter", repeats, kMustBeList);
  EXPECT_EQ(job.log.text.substr(Log::kCapacity - fits.size() - 3), fits);
  EXPECT_EQ(check.errors, 1);
}

// The fields of the other storages, as a rule's field value gives them.
FieldValue byte_field(std::size_t offset, int value) {
  FieldValue field;
  field.offset = static_cast<std::uint16_t>(offset);
  field.storage = Storage::kByte;
  field.number = value;
  return field;
}
// The mask picks the bit within the byte at the offset; the number says whether that bit is set or
// clear.
FieldValue flag_field(std::size_t offset, std::uint8_t mask, bool on) {
  FieldValue field;
  field.offset = static_cast<std::uint16_t>(offset);
  field.storage = Storage::kBit;
  field.mask = mask;
  field.number = on ? 1 : 0;
  return field;
}
// Built by text_value and then switched to the exact storage, so both kinds of text field get
// their offset, width and text in the same way.
FieldValue exact_text_field(std::size_t offset, std::size_t width, std::string_view text) {
  FieldValue field = text_value(offset, width, text);
  field.storage = Storage::kExactText;
  return field;
}

// Each byte is 7 more than the one before, modulo 256, so neighbours differ and a misplaced write
// shows. Bytes 403 to 405 come out as 8, 15 and 22: none is zero, so a text's NUL, or a wrongly
// cleared byte after it, is visible.
SetImage patterned_image() {
  SetImage image;
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return image;
}

TEST(ValueParsersStoreOrCompare, CompileWritesEachFieldKindAndCountsNothing) {
  Job job = make_job(false);
  ApplyState state = apply_state(job, nullptr);
  job.image = patterned_image();
  SetImage expected = job.image;

  // A word takes two bytes, the low one first: -1 gives FF FF, and 0x1234 below gives 34 12.
  store_or_compare(state, word_value(100, -1));
  expected[100] = 0xFF;
  expected[101] = 0xFF;
  store_or_compare(state, word_value(200, 0x1234));
  expected[200] = 0x34;
  expected[201] = 0x12;
  store_or_compare(state, byte_field(300, 0x5A));
  expected[300] = 0x5A;
  store_or_compare(state, text_value(400, 6, "abc"));
  expected[400] = 'a';
  expected[401] = 'b';
  expected[402] = 'c';
  expected[403] = 0;  // bytes 404 and 405 keep what they held
  // The starting bytes are set by hand so that other bits are on: setting 0x04 in 0x81 must give
  // 0x85, and clearing 0x80 in 0xFF must give 0x7F.
  job.image[500] = 0x81;
  expected[500] = 0x81 | 0x04;
  store_or_compare(state, flag_field(500, 0x04, true));
  job.image[501] = 0xFF;
  expected[501] = 0x7F;
  store_or_compare(state, flag_field(501, 0x80, false));

  // Comparing the whole image also catches a write outside the fields named above.
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(job.file.match_count, 0);
  EXPECT_EQ(job.file.error_count, 0);
}

TEST(ValueParsersStoreOrCompare, SearchCountsEqualFieldsAndNeverWrites) {
  Job job = make_job(true);
  ApplyState state = apply_state(job, nullptr);
  job.image = patterned_image();
  write_word(job.image, 100, -1);
  write_word(job.image, 200, 73);
  write_byte(job.image, 300, 0x5A);
  write_text(job.image, 400, 6, "xyz");
  write_byte(job.image, 500, 0x80);
  // Taken after the fields are prepared, so that any write during a search shows as a difference.
  const SetImage before = job.image;

  struct Case {
    const char* what;
    void (*compare)(ApplyState&);
    bool matches;
  };
  // A word is compared as the 16 bits stored, so 0xFFFF matches a stored -1. A plain text matches
  // whatever its case but must have the same length. A flag looks at its own bit alone: with 0x80
  // stored, flag 0x04 matches as off.
  const Case cases[] = {
      {"word -1", [](ApplyState& j) { store_or_compare(j, word_value(100, -1)); }, true},
      {"word 0xFFFF as 16 bits",
       [](ApplyState& j) { store_or_compare(j, word_value(100, 0xFFFF)); }, true},
      {"word 73", [](ApplyState& j) { store_or_compare(j, word_value(200, 73)); }, true},
      {"word 74", [](ApplyState& j) { store_or_compare(j, word_value(200, 74)); }, false},
      {"byte equal", [](ApplyState& j) { store_or_compare(j, byte_field(300, 0x5A)); }, true},
      {"byte unequal", [](ApplyState& j) { store_or_compare(j, byte_field(300, 0x5B)); }, false},
      {"string other case", [](ApplyState& j) { store_or_compare(j, text_value(400, 6, "XYZ")); },
       true},
      {"string longer", [](ApplyState& j) { store_or_compare(j, text_value(400, 6, "xyzw")); },
       false},
      {"string shorter", [](ApplyState& j) { store_or_compare(j, text_value(400, 6, "xy")); },
       false},
      {"flag on, bit set", [](ApplyState& j) { store_or_compare(j, flag_field(500, 0x80, true)); },
       true},
      {"flag off, bit set",
       [](ApplyState& j) { store_or_compare(j, flag_field(500, 0x80, false)); }, false},
      {"flag off, bit clear",
       [](ApplyState& j) { store_or_compare(j, flag_field(500, 0x04, false)); }, true},
      {"flag on, bit clear",
       [](ApplyState& j) { store_or_compare(j, flag_field(500, 0x04, true)); }, false},
  };
  for (const Case& c : cases) {
    // The rows share one job, and without this reset the matches of earlier rows would add up.
    job.file.match_count = 0;
    c.compare(state);
    EXPECT_EQ(job.file.match_count, c.matches ? 1 : 0) << c.what;
    EXPECT_EQ(job.image, before) << c.what;
  }
  EXPECT_EQ(job.file.error_count, 0);
  EXPECT_TRUE(job.log.text.empty());
}

TEST(ValueParsersStoreOrCompare, AnExactStringIsStoredAsWritten) {
  Job job = make_job(false);
  ApplyState state = apply_state(job, nullptr);
  job.image = patterned_image();
  SetImage expected = job.image;
  store_or_compare(state, exact_text_field(400, 6, "AbC"));
  expected[400] = 'A';
  expected[401] = 'b';
  expected[402] = 'C';
  expected[403] = 0;  // bytes 404 and 405 keep what they held
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(job.file.match_count, 0);
}

// The compare takes the value's NUL along: only the same bytes, case included, followed by a NUL
// inside the field match.
TEST(ValueParsersStoreOrCompare, AnExactStringMatchesOnlyTheSameBytesAndItsNul) {
  struct Case {
    std::string_view stored;  // the field's 6 bytes
    std::string_view value;
    bool matches;
  };
  // The value and its NUL must equal the field's bytes. "Ab" fails because the field has C where
  // the NUL should be. The value with a NUL of its own needs a second NUL after it, but the field
  // has z there. The lengths are spelled out so that the views keep the bytes after a NUL.
  const Case cases[] = {
      {std::string_view("AbC\0zz", 6), "AbC", true},
      {std::string_view("AbC\0zz", 6), "abc", false},
      {std::string_view("AbC\0zz", 6), "Ab", false},
      {std::string_view("AbC\0zz", 6), std::string_view("AbC\0", 4), false},
      {std::string_view("AbC\0zz", 6), "AbCz", false},
      {std::string_view("\0\0\0\0\0\0", 6), "", true},
      {std::string_view("abcde\0", 6), "abcde", true},
      // No NUL inside the field: a value of its whole width would need a seventh byte.
      {std::string_view("abcdef", 6), "abcdef", false},
      {std::string_view("abcdef", 6), "abcdefg", false},
  };
  for (const Case& c : cases) {
    Job job = make_job(true);
    ApplyState state = apply_state(job, nullptr);
    job.image = patterned_image();
    for (std::size_t i = 0; i < c.stored.size(); ++i) job.image[400 + i] = c.stored[i];
    // The pattern would put 29 here. With a zero instead, a compare that ran past the field's 6
    // bytes would accept "abcdef", and its row would fail.
    job.image[406] = 0;  // a NUL just past the field is not the field's
    const SetImage before = job.image;
    store_or_compare(state, exact_text_field(400, 6, c.value));
    EXPECT_EQ(job.file.match_count, c.matches ? 1 : 0) << c.value;
    EXPECT_EQ(job.image, before) << c.value;
  }
}

}  // namespace
}  // namespace tolvane
