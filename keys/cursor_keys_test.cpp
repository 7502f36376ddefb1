/*
 * Checks how one settings line for a cursor key is read and what it then does to a set file held
 * in memory. The tests follow a line's own path: the value is split into a key and two commands, a
 * command word becomes a number, its argument is read, and the result is compiled into a record or
 * compared with one when searching. Whole-line tests build a Job, copy its image, edit the copy
 * with the testing helpers, apply the line, then compare the entire image and the log text.
 * Comparing whole images means a write to a neighbouring record fails too. Record indexes count
 * from 0, while the log counts keys from 1.
 */
#include "keys/cursor_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/log.h"
#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "testing/checked_lines.h"
#include "testing/cursor_key_records.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

namespace field = layout::cursor_key;

using Flags = testing::CursorFlags;
using Command = testing::CursorCommand;
// The three places stand for Control, Alt and Shift, in that order; {1, 1, 1} is what
// Control-Alt-Shift-F5 gives further down.
constexpr Flags kNone = {0, 0, 0};
constexpr Flags kControl = {1, 0, 0};
constexpr Flags kAlt = {0, 1, 0};
constexpr Flags kShift = {0, 0, 1};

// Function keys have codes above 255, so they cannot be mistaken for letter keys, which are stored
// as their character codes.
constexpr int kF2 = 275;
constexpr int kF5 = 278;

// Command numbers.
constexpr int kWord = 7;
constexpr int kLine = 10;
constexpr int kMarkedText = 16;
constexpr int kSpeakWindow = 22;
constexpr int kLoadSet = 26;
constexpr int kExecuteHotKey = 28;

// These prefixes must agree with the path and the line number 7 that the tests pass to line_job;
// the log is compared as whole text, so any difference there fails nearly every message test.
const std::string kError = "Error: /t/app.t00 7: ";
const std::string kWarning = "Warning: /t/app.t00 7: ";

using testing::cursor_record;

// A job at line 7 of /t/app.t00 on a new set file.
Job job_on_new_set_file(bool search_mode) {
  Job job = testing::line_job(search_mode, 7);
  // The tests count on what a new image holds: records 0 to 13 have keys and records 14 to 45 have
  // none, which is why 14 is so often the first free one.
  job.image = new_set_image();
  return job;
}

std::string log_of(const Job& job) {
  return log_console_text(job.log);
}

// ---------------------------------------------------------------------------------------------
// Splitting the value.

TEST(CursorKeyValue, SplitsAtSpacesOnly) {
  // All three long texts have 60 characters, 11 more than are kept; Load_Set_ gives 9 of them and
  // the s letters 51.
  const std::string long_key(60, 'k');
  const std::string long_first(60, 'f');
  const std::string long_second = "Load_Set_" + std::string(51, 's');
  struct Case {
    std::string value;
    std::string key;
    std::string first;
    std::string second;
  };
  // A text that is missing altogether becomes Undefined, but one that is present and empty, as
  // between two spaces, stays empty; the handler later refuses an empty command and accepts
  // Undefined. In the last case "a " and 97 letters fill the 99 characters that are read, so the
  // space is the 100th, no second command is seen, and the first is then cut to 49.
  const Case cases[] = {
      {"Left_Arrow", "Left_Arrow", "Undefined", "Undefined"},
      {"F5 Line", "F5", "Line", "Undefined"},
      {"F5 Speak_Window_c Line", "F5", "Speak_Window_c", "Line"},
      // The second command is all the rest, blanks inside kept, blanks around it cut.
      {"F5 Line Load_Set_my set ", "F5", "Line", "Load_Set_my set"},
      {"F5 Line  \tWord\t", "F5", "Line", "Word"},
      // Two spaces in a row leave the first command empty.
      {"Up_Arrow  Line", "Up_Arrow", "", "Line"},
      // A tab separates nothing.
      {"F5\tLine", "F5\tLine", "Undefined", "Undefined"},
      {"F5 Line\tWord", "F5", "Line\tWord", "Undefined"},
      // Each text is cut to 49 characters.
      {long_key + " Line", long_key.substr(0, 49), "Line", "Undefined"},
      {"F5 " + long_first + " Line", "F5", long_first.substr(0, 49), "Line"},
      {"F5 Line " + long_second, "F5", "Line", long_second.substr(0, 49)},
      // The value is read to its 99th character only: the space after it separates nothing.
      {"a " + std::string(97, 'b') + " Line", "a", std::string(49, 'b'), "Undefined"},
  };
  for (const Case& c : cases) {
    const CursorKeyValue texts = split_cursor_key_value(c.value);
    EXPECT_EQ(texts.key, c.key) << c.value;
    EXPECT_EQ(texts.first_command, c.first) << c.value;
    EXPECT_EQ(texts.second_command, c.second) << c.value;
  }
}

// ---------------------------------------------------------------------------------------------
// Command words.

TEST(CursorKeyCommands, EveryWordWrittenWholeFindsItsOwnNumber) {
  // The place in the table is the expected number, so this loop catches a word hidden by a shorter
  // one before it, as Word (7) could hide Word_Enhanced (29). It does not pin the order of the
  // table; the literal numbers in the next test do that for the words they name.
  for (std::size_t number = 0; number < kCursorKeyCommands.size(); ++number) {
    const std::string_view word = kCursorKeyCommands[number].word;
    EXPECT_EQ(find_cursor_key_command(word), static_cast<int>(number)) << word;
    // Lower case must give the same number, since the words are matched without regard to case.
    EXPECT_EQ(find_cursor_key_command(lower_cased(word)), static_cast<int>(number)) << word;
  }
}

// The search has two passes. The first wants the whole text to equal a word; only if none does,
// the second takes the first word in table order that the text begins with. With one pass,
// Word_Enhanced would stop at Word. A text that is merely the start of a word, such as Lin, finds
// nothing and gives -1.
TEST(CursorKeyCommands, AWholeWordComesBeforeTheFirstWordThatBeginsTheText) {
  struct Case {
    const char* text;
    int number;
  };
  // Field_Name_And_Datum shows both passes: it differs from Field_Name_And_Data in its second last
  // letter, so no whole word fits, and Field_Name (19) is the first that begins it.
  const Case cases[] = {
      {"Field_Name_And_Data", 20},  // not Field_Name (19), which begins it
      {"Word_Enhanced", 29},        // not Word (7)
      {"WORD_ENHANCED", 29},
      {"Field_Name", 19},
      {"Word", 7},
      {"Line_x", 10},
      {"Linex", 10},
      {"Next_Linex", 11},
      {"Word_Enhancedx", 7},  // no whole word: Word is the first that begins it
      {"Field_Name_And_Datum", 19},
      {"undefinedword", 0},
      {"Speak_Window_5", kSpeakWindow},
      {"mouse_TO_window_3", 24},
      {"Title/Status/x", 21},
      {"Prior_Character_Beforehand", 1},
      {"Prior_Character", -1},  // begins two words but is neither
      {"Lin", -1},
      {"Previous", -1},
      {"", -1},
      {" Line", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(find_cursor_key_command(c.text), c.number) << c.text;
}

// ---------------------------------------------------------------------------------------------
// Arguments of the commands.

TEST(CursorKeyCommandArguments, AreReadIntoTheArgumentBlock) {
  // Fields that a command does not use are expected to be 0 or empty, so a value left in the wrong
  // field is noticed.
  struct Case {
    const char* text;
    int number;
    int window;
    int hot_key;
    const char* set_name;
  };
  // A window letter is folded to upper case and kept as its character code, so c gives 67, which
  // cannot clash with the numbers 0 to 49. Hot key 0 is a real one, Prior_Character, and equals
  // the value of a command that has no hot key; only the command number tells them apart. A set
  // name is cut to 15 characters and may be empty, as long as the underscore is there.
  const Case cases[] = {
      {"Speak_Window_5", kSpeakWindow, 5, 0, ""},
      {"Speak_Window_05", kSpeakWindow, 5, 0, ""},
      {"Speak_Window_49", kSpeakWindow, 49, 0, ""},
      {"Speak_Window_c", kSpeakWindow, 'C', 0, ""},
      {"SPEAK_WINDOW_Z", kSpeakWindow, 'Z', 0, ""},
      // The argument follows the first underscore at or after the end of the word.
      {"Speak_Windowx_5", kSpeakWindow, 5, 0, ""},
      {"Activate_Window_12", 23, 12, 0, ""},
      {"Activate_Window_0", 23, 0, 0, ""},
      {"Mouse_to_Window_49", 24, 49, 0, ""},
      {"Load_Set_notepad", kLoadSet, 0, 0, "notepad"},
      {"Load_Set_averyveryverylongname", kLoadSet, 0, 0, "averyveryverylo"},
      {"Load_Set_my set", kLoadSet, 0, 0, "my set"},
      {"Load_Set_", kLoadSet, 0, 0, ""},
      {"Load_Settings_x", kLoadSet, 0, 0, "x"},
      {"Execute_Hot_Key_read_to_end", kExecuteHotKey, 0, 41, ""},
      {"Execute_Hot_Key_Prior_Character", kExecuteHotKey, 0, 0, ""},
      {"Execute_Hot_Key_OFFICE_50", kExecuteHotKey, 0, 269, ""},
      {"Execute_Hot_Key_Caret_ASCII/Attribute", kExecuteHotKey, 0, 42, ""},
      // Commands without an argument take none, whatever follows their word.
      {"Line_5", kLine, 0, 0, ""},
      {"Mouse_Top_Left_7", 25, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Each case gets its own job, because the log and the error count would otherwise carry over
    // from the case before.
    Job job = testing::line_job(false, 7);
    // The 6 only serves as the number quoted in the message for an invalid command, as the next
    // test shows.
    const std::optional<CursorKeyCommand> command =
        parse_cursor_key_command(testing::CheckOfJob(job), 6, c.text);
    // ASSERT ends the test here, since the lines below read through the optional and must not do
    // so when it is empty.
    ASSERT_TRUE(command.has_value()) << c.text << ": " << log_of(job);
    EXPECT_EQ(command->number, c.number) << c.text;
    EXPECT_EQ(command->window, c.window) << c.text;
    EXPECT_EQ(command->hot_key, c.hot_key) << c.text;
    EXPECT_EQ(command->set_name, c.set_name) << c.text;
    EXPECT_EQ(log_of(job), "") << c.text;
  }
}

// Two kinds of refusal are told apart. An unknown word, or a missing underscore after a word that
// needs an argument, gives the general message with the command number; an argument that is
// present but bad gives the message that names the command and its range.
TEST(CursorKeyCommandArguments, RefusesWithTheMessageOfTheCommand) {
  const std::string invalid = kError + "Cursor key command 6 is invalid.\n";
  const std::string speak =
      kError + "Value for Speak_Window must be between 0 and 49 or between a and z.\n";
  const std::string activate = kError + "Value for Activate_Window must be between 0 and 49.\n";
  const std::string mouse = kError + "Value for Mouse_to_Window must be between 0 and 49.\n";
  const std::string hot_key = kError + "Value for Execute_Hot_Key must be a valid hot key.\n";
  struct Case {
    const char* text;
    // A reference to one of the strings above, which have to be declared before the table and live
    // as long as it does.
    const std::string& message;
  };
  // In Speak_Window__7 the argument starts after the first underscore, so it is _7 and no number.
  // The blank in "Speak_Window_5 " also makes the argument bad, because blanks are cut when the
  // value is split and not here.
  const Case cases[] = {
      {"Lin", invalid},
      {"", invalid},
      // A command that takes an argument needs an underscore after its word.
      {"Speak_Window", invalid},
      {"speak_window5", invalid},
      {"Activate_Window", invalid},
      {"Mouse_to_Window", invalid},
      {"Load_Set", invalid},
      {"Load_Setnotepad", invalid},
      {"Execute_Hot_Key", invalid},
      {"Speak_Window_50", speak},
      {"Speak_Window_", speak},
      {"Speak_Window_ab", speak},
      {"Speak_Window_-1", speak},
      {"Speak_Window_5 ", speak},
      {"Speak_Window__7", speak},
      {"Activate_Window_c", activate},
      {"Activate_Window_C", activate},
      {"Activate_Window_50", activate},
      {"Activate_Window_", activate},
      {"ACTIVATE_WINDOW_123", activate},
      {"Mouse_to_Window_x", mouse},
      {"Mouse_To_Window_", mouse},
      {"Execute_Hot_Key_Any_Hot_Key", hot_key},
      {"Execute_Hot_Key_", hot_key},
      {"Execute_Hot_Key_Read_To", hot_key},
  };
  for (const Case& c : cases) {
    Job job = testing::line_job(false, 7);
    EXPECT_FALSE(parse_cursor_key_command(testing::CheckOfJob(job), 6, c.text).has_value())
        << c.text;
    EXPECT_EQ(log_of(job), c.message) << c.text;
    // One fault must count as one error, so a refusal may not be reported a second time on the way
    // out.
    EXPECT_EQ(job.file.error_count, 1) << c.text;
  }
}

// ---------------------------------------------------------------------------------------------
// Key#NN lines when compiling.

TEST(CursorKeyCompile, DefinesTheWholeRecordButItsDelay) {
  Job job = testing::line_job(false, 7);
  // With every byte set to 0xAA beforehand, a byte that the line does not write stays visible. No
  // stored key code is an upper-case letter then, so the folding scan changes nothing either.
  job.image.fill(0xAA);
  SetImage expected = job.image;
  // Index 14 is Key#15. The helper leaves the delay alone as well, so the copy keeps 0xAA there.
  testing::put_cursor_definition(expected, 14, {1, 1, 1}, kF5, {kSpeakWindow, 'C'},
                                 {kLoadSet, 0, 0, "notepad"});
  std::string value = "Control-Alt-Shift-F5 Speak_Window_C Load_Set_notepad";
  CheckedValue checked;

  testing::apply_line(job, kCursorKeyGroup, 14, value, &checked);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job), "");
  // The window letter is read from the value, not changed in it.
  EXPECT_EQ(checked.shown, "Control-Alt-Shift-F5 Speak_Window_C Load_Set_notepad");
  // The bytes behind each set name's NUL were left as they were.
  EXPECT_EQ(read_byte(job.image, cursor_record(14) + field::kSecondSetName + 8), 0xAA);
  // The first command has no set name, so only its NUL at offset 0 was written and offset 1 is the
  // first byte left alone. For the second, notepad takes 7 bytes and the NUL one more, which makes
  // it offset 8.
  EXPECT_EQ(read_byte(job.image, cursor_record(14) + field::kFirstSetName + 1), 0xAA);
  // Both bytes of the delay are 0xAA; the word is read as signed, hence the cast to a negative
  // 16-bit number.
  EXPECT_EQ(read_word(job.image, cursor_record(14) + field::kDelay),
            static_cast<std::int16_t>(0xAAAA));
}

// Every other record that has the combination loses its key words, each with a warning, in
// record order; its commands and delay stay. Every record's stored letter is folded first.
TEST(CursorKeyCompile, TakesTheCombinationFromEveryOtherRecord) {
  Job job = job_on_new_set_file(false);
  testing::put_cursor_definition(job.image, 30, kAlt, 'X', {kWord});
  testing::put_cursor_definition(job.image, 40, kAlt, 'x', {kLine});
  // Control-Y is another combination, so this record keeps its key and gets no warning, yet its
  // letter must come out folded.
  testing::put_cursor_definition(job.image, 41, kControl, 'Y', {kLine});
  testing::put_cursor_definition(job.image, 4, kAlt, 'x',
                                 {kMarkedText});  // its own record: no warning
  // A delay other than the default shows that taking the key away leaves this word as it was.
  write_word(job.image, cursor_record(30) + field::kDelay, 7);
  SetImage expected = job.image;
  // Only the three flags and the key code are cleared, so the Word and Line commands of records 30
  // and 40 remain in the expected image.
  testing::put_cursor_key(expected, 30, kNone, 0);
  testing::put_cursor_key(expected, 40, kNone, 0);
  testing::put_cursor_key(expected, 41, kControl, 'y');
  testing::put_cursor_definition(expected, 4, kAlt, 'x', {kLine});

  std::string value = "Alt-X Line";
  testing::apply_line(job, kCursorKeyGroup, 4, value);
  EXPECT_EQ(job.image, expected);
  // The warnings quote the key as it was typed, Alt-X, though x is what gets stored. Key numbers
  // are index plus 1: records 30 and 40 appear as key#31 and key#41, and record 4 as key#05.
  EXPECT_EQ(log_of(job), kWarning + "key#31 is being replaced by Alt-X at key#05\n" + kWarning +
                             "key#41 is being replaced by Alt-X at key#05\n");
  EXPECT_EQ(job.file.warning_count, 2);
  EXPECT_EQ(job.file.error_count, 0);
}

// No key takes nothing away: the 32 records without a key keep theirs, though the combination
// is equal. The scan still folds every stored letter.
TEST(CursorKeyCompile, UndefinedClearsTheRecordAndTakesNothingAway) {
  Job job = job_on_new_set_file(false);
  // The second command gets a window, a hot key and a set name all at once, so that clearing shows
  // in each of its fields.
  testing::put_cursor_command(job.image, 4, 1, {kLoadSet, 3, 41, "notepad"});
  write_word(job.image, cursor_record(4) + field::kDelay, 12);
  testing::put_cursor_definition(job.image, 20, kNone, 'Q', {kWord});
  SetImage expected = job.image;
  testing::put_cursor_definition(expected, 4, kNone, 0, {}, {});
  testing::put_cursor_key(expected, 20, kNone, 'q');

  std::string value = "undefined UNDEFINED";
  testing::apply_line(job, kCursorKeyGroup, 4, value);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(read_word(job.image, cursor_record(4) + field::kDelay), 12);
  // Writing an empty name puts a NUL over the n of notepad and nothing more, so the other letters
  // can still be read from offset 1.
  EXPECT_EQ(read_text(job.image, cursor_record(4) + field::kSecondSetName + 1, 15), "otepad");
  EXPECT_EQ(log_of(job), "");
}

// ---------------------------------------------------------------------------------------------
// Cursor_Key lines when compiling.

TEST(CursorKeyCompile, CursorKeyDefinesEveryRecordThatHasTheCombination) {
  Job job = job_on_new_set_file(false);
  testing::put_cursor_definition(job.image, 33, kNone, 'D',
                                 {kMarkedText});  // folded to d, then equal
  testing::put_cursor_definition(job.image, 38, kNone, 'd', {kMarkedText});
  write_word(job.image, cursor_record(38) + field::kDelay, 9);
  SetImage expected = job.image;
  // Unlike a Key#NN line, a Cursor_Key line rewrites each holder in place: both records end with
  // the same key and commands, no key is taken away, and no warning is written. Hot key 41 is
  // Read_To_End.
  testing::put_cursor_definition(expected, 33, kNone, 'd', {kWord}, {kExecuteHotKey, 0, 41});
  testing::put_cursor_definition(expected, 38, kNone, 'd', {kWord}, {kExecuteHotKey, 0, 41});

  std::string value = "d Word Execute_Hot_Key_Read_To_End";
  testing::apply_line(job, kCursorKeyGroup, kCursorKeyLine, value);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(read_word(job.image, cursor_record(38) + field::kDelay), 9);
  EXPECT_EQ(log_of(job), "");
}

// When no record holds the combination, the line goes into the first record whose key code is 0.
// Only the key code decides this, so the Shift flag in record 14 does not keep it from being used,
// and the flag is overwritten with the rest. "Control-" is a combination too, with one flag and
// key code 0.
TEST(CursorKeyCompile, CursorKeyTakesTheFirstRecordWithoutAKeyCode) {
  struct Case {
    const char* value;
    Flags flags;
    int key;
    Command first;
  };
  const Case cases[] = {
      {"F2 Line", kNone, kF2, {kLine}},
      {"Control- Word", kControl, 0, {kWord}},
  };
  for (const Case& c : cases) {
    Job job = job_on_new_set_file(false);
    // Record 14 (Key#15) holds modifier flags and no key code: it counts as free.
    testing::put_cursor_key(job.image, 14, kShift, 0);
    // The record is taken over with its old delay, because neither kind of key line writes that
    // word.
    write_word(job.image, cursor_record(14) + field::kDelay, 5);
    SetImage expected = job.image;
    testing::put_cursor_definition(expected, 14, c.flags, c.key, c.first);
    std::string value = c.value;
    testing::apply_line(job, kCursorKeyGroup, kCursorKeyLine, value);
    EXPECT_EQ(job.image, expected) << c.value;
    EXPECT_EQ(read_word(job.image, cursor_record(14) + field::kDelay), 5) << c.value;
    EXPECT_EQ(log_of(job), "") << c.value;
  }
}

// Undefined is compared like any other combination: it reaches every record whose key words
// are all 0.
TEST(CursorKeyCompile, CursorKeyUndefinedReachesEveryRecordWithoutKeyWords) {
  Job job = job_on_new_set_file(false);
  for (int index = 14; index < kCursorKeys; ++index) {
    // Records 14 to 45 have no key in a new set file; giving each a command makes it visible which
    // ones the line clears.
    testing::put_cursor_command(job.image, index, 0, {kSpeakWindow, 3});
  }
  testing::put_cursor_key(job.image, 20, kControl, 0);  // has a flag: not this combination
  SetImage expected = job.image;
  for (int index = 14; index < kCursorKeys; ++index) {
    // Record 20 has the Control flag, so its four key words are not all 0 and its Speak_Window
    // command must survive.
    if (index != 20) testing::put_cursor_command(expected, index, 0, {});
  }
  std::string value = "Undefined";
  testing::apply_line(job, kCursorKeyGroup, kCursorKeyLine, value);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job), "");
}

// With no holder and no free record the line is refused, but the scan for holders has already
// folded the stored letters by then. The image therefore differs from the one before the line in
// record 20, from B to b, even though an error is reported.
TEST(CursorKeyCompile, CursorKeyWithEveryRecordInUseIsALineError) {
  Job job = job_on_new_set_file(false);
  // Counting letters modulo 26 repeats some of them, as index 14 and 40 both give o. That does no
  // harm: the records only need a key code other than 0 and a combination other than F2.
  for (int index = 14; index < kCursorKeys; ++index)
    testing::put_cursor_definition(job.image, index, kAlt, 'a' + index % 26, {kLine});
  testing::put_cursor_key(job.image, 20, kAlt,
                          'B');  // a stored upper-case letter, folded by the scan
  SetImage expected = job.image;
  testing::put_cursor_key(expected, 20, kAlt, 'b');

  std::string value = "F2 Line";
  testing::apply_line(job, kCursorKeyGroup, kCursorKeyLine, value);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job), kError + "F2 cannot be added: all 46 cursor keys are in use.\n");
  EXPECT_EQ(job.file.error_count, 1);
}

// ---------------------------------------------------------------------------------------------
// Lines that fail, in both modes.

TEST(CursorKeyHandler, ALineThatFailsChangesNothing) {
  struct Case {
    int record;
    const char* value;
    std::string message;
  };
  // The checks run in a fixed order: key number, key text, first command, second command. A
  // command message quotes the record index as it was passed, so Key#15 says 14 and a Cursor_Key
  // line says -1, while the key number message adds 1, so index 46 reads key#47. An Undefined key
  // allows no command but Undefined. In the last case eleven times Alt- makes 44 characters and
  // Left_ fills up the 49.
  const Case cases[] = {
      {14, "Insert-Home Word", "Insert-Home is not a valid cursor keys.\n\n"},
      {14, "Left Word", "Left is not a valid cursor key .\n\n"},
      {kCursorKeyLine, "Control-Undefined", "Control-Undefined is not a valid cursor key .\n\n"},
      {4, "Undefined Word", "Cursor key command 4 is invalid.\n"},
      {4, "Undefined Undefined Line", "Cursor key command 4 is invalid.\n"},
      {kCursorKeyLine, "Undefined Word", "Cursor key command -1 is invalid.\n"},
      {4, "Up_Arrow  Line", "Cursor key command 4 is invalid.\n"},
      {14, "F5 Speak_Window", "Cursor key command 14 is invalid.\n"},
      {14, "F5 Line Speak_Window", "Cursor key command 14 is invalid.\n"},
      {kCursorKeyLine, "F5 Lin", "Cursor key command -1 is invalid.\n"},
      // The first fault ends the line: the second command is never looked at.
      {14, "F5 Activate_Window_c Lin", "Value for Activate_Window must be between 0 and 49.\n"},
      {14, "F5 Line Execute_Hot_Key_Any_Hot_Key",
       "Value for Execute_Hot_Key must be a valid hot key.\n"},
      // A key number outside 01 to 46 is refused before its value is read.
      {46, "Hyper-x Lin", "key#47 is not a legal cursoring key.\n"},
      {99, "F2 Line", "key#100 is not a legal cursoring key.\n"},
      {-2, "F2 Line", "key#-1 is not a legal cursoring key.\n"},
      {-100, "F2 Line", "key#-99 is not a legal cursoring key.\n"},
      // A key text is read and quoted as its first 49 characters.
      {14, "Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Left_Arrow Line",
       "Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Alt-Left_ is not a valid cursor key .\n\n"},
  };
  // A faulty line has to fail the same way when searching, where it must also not count as a
  // match.
  for (bool search_mode : {false, true}) {
    for (const Case& c : cases) {
      Job job = job_on_new_set_file(search_mode);
      const SetImage before = job.image;
      std::string value = c.value;
      testing::apply_line(job, kCursorKeyGroup, c.record, value);
      EXPECT_EQ(log_of(job), kError + c.message) << c.value;
      EXPECT_EQ(job.file.error_count, 1) << c.value;
      EXPECT_EQ(job.file.match_count, 0) << c.value;
      EXPECT_EQ(job.image, before) << c.value;
    }
  }
}

// Indexes 0 and 45 are Key#01 and Key#46, the last legal ones on either side; the table above
// covers 46 and the negative indexes beyond them.
TEST(CursorKeyHandler, KeyNumbersAtTheEndsOfTheTableNameRecords) {
  Job job = job_on_new_set_file(false);
  SetImage expected = job.image;
  testing::put_cursor_definition(expected, 0, kNone, 'a', {kWord});
  testing::put_cursor_definition(expected, 45, kNone, 'b', {kLine});
  std::string first = "a Word";
  testing::apply_line(job, kCursorKeyGroup, 0, first);
  std::string last = "b Line";
  testing::apply_line(job, kCursorKeyGroup, 45, last);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job), "");
}

// Cut to 49 characters, this key text ends in the modifier words before its key, and a single
// letter: Control-Alt-Shift with the key s.
TEST(CursorKeyHandler, AKeyTextIsReadAsItsFirst49Characters) {
  Job job = job_on_new_set_file(false);
  SetImage expected = job.image;
  testing::put_cursor_definition(expected, 14, {1, 1, 1}, 's', {kLine});
  // Two rounds of Control-Alt-Shift- take 36 characters and Control-Alt- another 12, so the 49th
  // is the S of the third Shift. It is read as a letter key and folded to s; the Shift flag comes
  // from the earlier rounds, and F1 is never reached.
  std::string value = "Control-Alt-Shift-Control-Alt-Shift-Control-Alt-Shift-F1 Line";
  testing::apply_line(job, kCursorKeyGroup, 14, value);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job), "");
}

// ---------------------------------------------------------------------------------------------
// Searching.

// Key#NN compares the flags, the key code and the two command numbers of its record as they
// stand; arguments and delay are not compared.
TEST(CursorKeySearch, KeyNumberComparesSixWordsOfItsRecord) {
  struct Case {
    int record;
    const char* value;
    int matches;
  };
  // Records 2, 8 and 30 are used as a new set file holds them, while 20 and 21 are filled in
  // below. A missing second command is compared as Undefined, so Marked_Text alone matches record
  // 8 and Marked_Text Line does not.
  const Case cases[] = {
      {8, "Shift-Left_Arrow Marked_Text", 1},
      {8, "shift-left_arrow marked_text undefined", 1},
      {8, "Shift-Left_Arrow Line", 0},
      {8, "Shift-Left_Arrow Marked_Text Line", 0},
      {8, "Left_Arrow Marked_Text", 0},
      {2, "Control-Left_Arrow Word", 1},
      {20, "F5 Speak_Window_9 Load_Set_other", 1},  // stored: window 3, set name notepad
      {21, "X Word", 0},                            // stored: X, not folded here
      {21, "Shift-x Word", 0},
      {30, "Undefined", 1},
  };
  for (const Case& c : cases) {
    Job job = job_on_new_set_file(true);
    testing::put_cursor_definition(job.image, 20, kNone, kF5, {kSpeakWindow, 3},
                                   {kLoadSet, 0, 0, "notepad"});
    write_word(job.image, cursor_record(20) + field::kDelay, 40);
    testing::put_cursor_definition(job.image, 21, kNone, 'X', {kWord});
    const SetImage before = job.image;
    std::string value = c.value;
    const LineResult result = testing::apply_line(job, kCursorKeyGroup, c.record, value);
    EXPECT_EQ(job.file.match_count, c.matches) << c.value;
    // A match is only counted here; the handler writes no line of its own and reports that through
    // listed.
    EXPECT_FALSE(result.listed) << c.value;
    EXPECT_EQ(job.image, before) << c.value;
    EXPECT_EQ(log_of(job), "") << c.value;
  }
}

// Cursor_Key lists every record that has the combination under its key number, with no
// heading; stored letters are folded in the set image on the way.
TEST(CursorKeySearch, CursorKeyListsEveryHolder) {
  Job job = job_on_new_set_file(true);
  job.target_path = "/t/app.000";
  testing::put_cursor_definition(job.image, 14, kShift, 'L', {kWord});
  testing::put_cursor_definition(job.image, 30, kShift, 'l', {kLine});
  testing::put_cursor_definition(job.image, 31, kControl, 'M', {kLine});
  SetImage expected = job.image;
  testing::put_cursor_key(expected, 14, kShift, 'l');
  testing::put_cursor_key(expected, 31, kControl, 'm');

  // Neither holder has Marked_Text as its command, and both are still found: a Cursor_Key search
  // compares the key combination alone.
  std::string value = "Shift-l Marked_Text";
  const LineResult result = testing::apply_line(job, kCursorKeyGroup, kCursorKeyLine, value);
  // Record 31 holds Control-m, so it is folded but not listed. Both matches are counted and listed
  // is true, since the handler has written the lines itself.
  EXPECT_EQ(log_of(job), "Key#15 = Shift-l\nKey#31 = Shift-l\n");
  EXPECT_EQ(job.file.match_count, 2);
  EXPECT_TRUE(result.listed);
  EXPECT_EQ(job.image, expected);
}

// When searching, a combination that nobody holds is neither an error nor a reason to take a free
// record, as it would be when compiling.
TEST(CursorKeySearch, CursorKeyWithoutAHolderListsNothing) {
  Job job = job_on_new_set_file(true);
  std::string value = "Alt-F2 Line";
  const LineResult result = testing::apply_line(job, kCursorKeyGroup, kCursorKeyLine, value);
  EXPECT_EQ(log_of(job), "");
  EXPECT_EQ(job.file.match_count, 0);
  EXPECT_FALSE(result.listed);
}

// ---------------------------------------------------------------------------------------------
// Delay lines.

TEST(CursorKeyDelay, StoresOrComparesTheDelayOfItsRecord) {
  struct Case {
    const char* text;
    const char* value;
    int index;
    int delay;
  };
  // The number may have one digit or two and is 1-based, so 46_delay is record 45. The option only
  // has to begin with delay, in either case, which is why delays and delay_x are accepted.
  const Case cases[] = {
      {"05_delay", "0", 4, 0},   {"05_delay", "99", 4, 99},  {"5_delay", "07", 4, 7},
      {"01_DELAY", "1", 0, 1},   {"46_delay", "12", 45, 12}, {"05_delays", "3", 4, 3},
      {"05_delay_x", "3", 4, 3},
  };
  for (const Case& c : cases) {
    Job job = job_on_new_set_file(false);
    // No case stores 55, so even a delay of 0 has to be written for the images to agree.
    write_word(job.image, cursor_record(c.index) + field::kDelay, 55);
    SetImage expected = job.image;
    write_word(expected, cursor_record(c.index) + field::kDelay, c.delay);
    std::string value = c.value;
    testing::apply_delay_line(job, c.text, value);
    EXPECT_EQ(job.image, expected) << c.text;
    EXPECT_EQ(log_of(job), "") << c.text;

    Job search = job_on_new_set_file(true);
    write_word(search.image, cursor_record(c.index) + field::kDelay, c.delay);
    value = c.value;
    testing::apply_delay_line(search, c.text, value);
    EXPECT_EQ(search.file.match_count, 1) << c.text;
    // One more than the value searched for must not match, so the count stays at the 1 from the
    // call before. The value is set again ahead of each call, so no call depends on what the last
    // one left in it.
    write_word(search.image, cursor_record(c.index) + field::kDelay, c.delay + 1);
    value = c.value;
    testing::apply_delay_line(search, c.text, value);
    EXPECT_EQ(search.file.match_count, 1) << c.text;
  }
}

// Three checks run in turn, option, number, then value, and the first to fail writes the only
// message.
TEST(CursorKeyDelay, RefusesWithItsThreeMessages) {
  struct Case {
    std::string text;
    std::string value;
    std::string message;
  };
  // Each message quotes the text in its own way. The option message drops the underscore, so
  // 05_speed becomes Key#05speed; the number message keeps the number as typed, as in 005_delay;
  // the value message prints the parsed number with two digits, so 5_delay is quoted as
  // key#05_delay.
  const Case cases[] = {
      {"05_speed", "5", "Key#05speed is not a legal cursoring key option.\n"},
      {"05_dela", "5", "Key#05dela is not a legal cursoring key option.\n"},
      {"x_", "5", "Key#x is not a legal cursoring key option.\n"},
      // The option is looked at before the number.
      {"99_speed", "100", "Key#99speed is not a legal cursoring key option.\n"},
      {"47_delay", "5", "key#47_delay is not a legal cursoring key.\n"},
      {"00_delay", "5", "key#00_delay is not a legal cursoring key.\n"},
      {"_delay", "5", "key#_delay is not a legal cursoring key.\n"},
      {"005_delay", "5", "key#005_delay is not a legal cursoring key.\n"},
      {"-1_delay", "5", "key#-1_delay is not a legal cursoring key.\n"},
      {"a very long number text_delay", "5",
       "key#a very long number text_delay is not a legal cursoring key.\n"},
      // A 0xFF byte is read as -1 and quoted as the number parser leaves it.
      {"\xFF_delay", "5", "key#-1_delay is not a legal cursoring key.\n"},
      // The number is looked at before the value.
      {"47_delay", "100", "key#47_delay is not a legal cursoring key.\n"},
      {"05_delay", "100", "key#05_delay must be between 0 and 99.\n"},
      {"5_delay", "100", "key#05_delay must be between 0 and 99.\n"},
      {"05_delay", "-1", "key#05_delay must be between 0 and 99.\n"},
      {"05_delay", "", "key#05_delay must be between 0 and 99.\n"},
      {"05_delay", "5 ", "key#05_delay must be between 0 and 99.\n"},
  };
  // Both modes must refuse alike, leaving the image as it was and the match count at 0.
  for (bool search_mode : {false, true}) {
    for (const Case& c : cases) {
      Job job = job_on_new_set_file(search_mode);
      const SetImage before = job.image;
      std::string value = c.value;
      testing::apply_delay_line(job, c.text, value);
      EXPECT_EQ(log_of(job), kError + c.message) << c.text;
      EXPECT_EQ(job.file.error_count, 1) << c.text;
      EXPECT_EQ(job.file.match_count, 0) << c.text;
      EXPECT_EQ(job.image, before) << c.text;
    }
  }
}

}  // namespace
}  // namespace tolvane
