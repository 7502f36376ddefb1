// Cursor key lines through whole jobs on real files: compiled into new and existing set files,
// and searched for.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "keys/cursor_keys.h"
#include "setfile/defaults.h"
#include "testing/app_job.h"
#include "testing/cursor_key_records.h"
#include "testing/expected_log.h"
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
using testing::write_set_file;
namespace expect = testing::expect;

namespace field = layout::cursor_key;

using Flags = testing::CursorFlags;
using Command = testing::CursorCommand;
// The first slot is Control and the second is Alt. All three at zero together with key code 0
// stand for a record without a combination.
constexpr Flags kNone = {0, 0, 0};
constexpr Flags kControl = {1, 0, 0};
constexpr Flags kAlt = {0, 1, 0};

// Key codes run on without gaps from F2 (275) to F6 (279), and all of those below lie in the range
// from 256 that AFullTable fills.
constexpr int kLeftArrow = 266;
constexpr int kDelete = 261;
constexpr int kF2 = 275;
constexpr int kF5 = 278;
constexpr int kF6 = 279;

// Command numbers.
constexpr int kWord = 7;
// A command number is a position in kCursorKeyCommands, so inserting a word into the middle of
// that table shifts every number after it.
constexpr int kLine = 10;
constexpr int kFieldName = 19;
constexpr int kFieldNameAndData = 20;
constexpr int kSpeakWindow = 22;
constexpr int kLoadSet = 26;
constexpr int kExecuteHotKey = 28;
constexpr int kWordEnhanced = 29;

using testing::cursor_record;

using CursorKeyJobTest = testing::AppJobTest;

// Each line compiled on its own into a new set file.
TEST_F(CursorKeyJobTest, DefinitionsCompiledIntoANewSetFile) {
  struct Definition {
    // Counted from 0, one less than the number in the line's name: Key#15 is record 14.
    int record;
    Flags flags;
    int key;
    // The braces give the command number, then the window, the hot key action index and the set
    // name. Trailing ones are left out where the command does not use them, and {} is a command
    // that is not written.
    Command first;
    Command second;
  };
  struct Case {
    const char* line;
    Definition defined;
  };
  // The rows probe how a command word is found. Field_Name also begins Field_Name_And_Data, but
  // the exact word wins, giving 20 and not 19; likewise Word_Enhanced is 29 and not Word. Without
  // an exact word a beginning is enough: Line_x is plain Line, and Speak_Windowx_5 still passes
  // window 5. A window letter is stored as a capital, c as 'C', and a set name is cut to 15
  // characters.
  const Case cases[] = {
      // Record 2 (Key#03) already holds this.
      {"Key#03 = Control-Left_Arrow Word", {2, kControl, kLeftArrow, {kWord}, {}}},
      {"Key#15 = F5 Speak_Window_c Line", {14, kNone, kF5, {kSpeakWindow, 'C'}, {kLine}}},
      {"Key#15 = F5 Execute_Hot_Key_read_to_end", {14, kNone, kF5, {kExecuteHotKey, 0, 41}, {}}},
      {"Key#15 = F5 Load_Set_averyveryverylongname",
       {14, kNone, kF5, {kLoadSet, 0, 0, "averyveryverylo"}, {}}},
      {"Key#15 = F5 Field_Name_And_Data Word_Enhanced",
       {14, kNone, kF5, {kFieldNameAndData}, {kWordEnhanced}}},
      {"Key#15 = F5 Line_x Field_Name", {14, kNone, kF5, {kLine}, {kFieldName}}},
      {"key#16 = Alt-F6 Mouse_to_Window_12 Speak_Windowx_5",
       {15, kAlt, kF6, {24, 12}, {kSpeakWindow, 5}}},
      {"Key#05 = Undefined", {4, kNone, 0, {}, {}}},
      // Record 6 (Key#07) has Delete: its key words stay.
      {"Cursor_Key = Delete Word", {6, kNone, kDelete, {kWord}, {}}},
      // No record has F2: record 14 (Key#15) is the first without a key.
      {"Cursor_Key = F2 Line", {14, kNone, kF2, {kLine}, {}}},
  };
  for (const Case& c : cases) {
    JobRun run = compile_new(std::string(c.line) + "\r\n");
    // The number given to compiled is not the number of lines: one line gives 1 with a new set
    // file, but five lines give 0 with an existing one. Streaming the line names the failing row.
    EXPECT_EQ(run.log, expect::creating(set_file()) + compiled(1)) << c.line;
    // The whole image is compared, so a stray write to another record or to the delay fails the
    // row too.
    SetImage expected = default_image();
    const Definition& d = c.defined;
    testing::put_cursor_definition(expected, d.record, d.flags, d.key, d.first, d.second);
    EXPECT_EQ(read_set_file(set_file()), expected) << c.line;
  }
}

// Two records never keep the same combination after a compile: the later definition takes it, with
// a warning. The warning carries line number 2 because the comment line is counted as well.
TEST_F(CursorKeyJobTest, ACombinationTakenFromAnotherRecord) {
  JobRun run = compile_new("; Key#03 loses its key\r\nKey#20 = Control-Left_Arrow Word\r\n");
  EXPECT_EQ(run.log, expect::creating(set_file()) +
                         warning(2, "key#03 is being replaced by Control-Left_Arrow at key#20\n") +
                         compiled(2));
  SetImage expected = default_image();
  testing::put_cursor_key(expected, 2, kNone, 0);  // its command, Word, stays
  testing::put_cursor_definition(expected, 19, kControl, kLeftArrow, {kWord});
  EXPECT_EQ(read_set_file(set_file()), expected);
}

// A definition keeps the delay of its record; the delay lines set it and nothing else.
TEST_F(CursorKeyJobTest, DelaysAreKeptAndSetOnTheirOwn) {
  SetImage image = default_image();
  // 33 is neither of the delays written below (0 and 99), so a record that loses its delay, or
  // gets one meant for another record, shows up.
  for (int index = 0; index < 6; ++index)
    write_word(image, cursor_record(index) + field::kDelay, 33);
  // Gives record 4 a set name in its second command, so that redefining the record has old bytes
  // to leave behind.
  testing::put_cursor_command(image, 4, 1, {kLoadSet, 0, 0, "notepad"});
  // Key#03 already has Control-Left_Arrow, and naming a combination in its own record is no
  // replacement, hence no warning. KEY#2_DELAY shows that letter case and a leading zero do not
  // matter: it is record 1.
  JobRun run = compile_into(image,
                            "Key#05 = Undefined\r\n"
                            "Cursor_Key = Down_Arrow Word\r\n"
                            "Key#01_delay = 0\r\n"
                            "KEY#2_DELAY = 99\r\n"
                            "Key#03 = Control-Left_Arrow Line\r\n");
  EXPECT_EQ(run.log, compiled(0));
  // Starts from the prepared image, not from a default one, because the delays of 33 and the tail
  // of the old set name have to survive.
  SetImage expected = image;
  testing::put_cursor_definition(expected, 4, kNone, 0, {},
                                 {});  // the empty set name leaves "otepad" behind
  // Down_Arrow is already in record 5, so the Cursor_Key line redefines that record and takes no
  // free one.
  testing::put_cursor_command(expected, 5, 0, {kWord});
  write_word(expected, cursor_record(0) + field::kDelay, 0);
  write_word(expected, cursor_record(1) + field::kDelay, 99);
  testing::put_cursor_command(expected, 2, 0, {kLine});
  EXPECT_EQ(read_set_file(set_file()), expected);
}

// Every failing line is reported in its own words; the set file is not written.
TEST_F(CursorKeyJobTest, LinesThatFail) {
  const SetImage image = default_image();
  // Activate_Window takes only a user window, so a letter fails although Speak_Window accepts it.
  // A command after Undefined is refused. Two spaces after Up_Arrow make the first command empty,
  // since each space separates. Paragrap fails because a command word must begin the text, not the
  // other way round.
  JobRun run = compile_into(image,
                            "Key#15 = Insert-Home Word\r\n"
                            "Key#15 = F5 Activate_Window_c\r\n"
                            "Key#15 = F5 Speak_Window\r\n"
                            "Key#15 = F5 Execute_Hot_Key_Any_Hot_Key\r\n"
                            "Key#05 = Undefined Word\r\n"
                            "Key#05 = Up_Arrow  Line\r\n"
                            "Cursor_Key = F2 Line Paragrap\r\n"
                            "Cursor_Key = Undefined Line\r\n"
                            "Key#05_delay = 100\r\n"
                            "Key#47_delay = 5\r\n"
                            "Key#05_speed = 5\r\n"
                            "Key#47 = F2 Line\r\n"
                            "Key#-3 = F2 Line\r\n");
  // The number in "Cursor key command %d" is the record index, not a command: 14 for Key#15, 4 for
  // Key#05 and -1 for a Cursor_Key line. A failing line does not stop the job, so all 13 are
  // reported.
  EXPECT_EQ(run.log, error(1, "Insert-Home is not a valid cursor keys.\n\n") +
                         error(2, "Value for Activate_Window must be between 0 and 49.\n") +
                         error(3, "Cursor key command 14 is invalid.\n") +
                         error(4, "Value for Execute_Hot_Key must be a valid hot key.\n") +
                         error(5, "Cursor key command 4 is invalid.\n") +
                         error(6, "Cursor key command 4 is invalid.\n") +
                         error(7, "Cursor key command -1 is invalid.\n") +
                         error(8, "Cursor key command -1 is invalid.\n") +
                         error(9, "key#05_delay must be between 0 and 99.\n") +
                         error(10, "key#47_delay is not a legal cursoring key.\n") +
                         error(11, "Key#05speed is not a legal cursoring key option.\n") +
                         error(12, "key#47 is not a legal cursoring key.\n") +
                         error(13, "key#-3 is not a legal cursoring key.\n") + not_compiled(13));
  EXPECT_EQ(read_set_file(set_file()), image);
}

// With every record holding a key, a combination none of them has cannot be added; one that a
// record has still can be redefined.
TEST_F(CursorKeyJobTest, AFullTable) {
  SetImage image = default_image();
  // Records 0 to 13 have keys by default; this fills the other 32 with codes 256 to 287. F2 (275)
  // is among them, but only with Alt, so plain F2 is still a combination that no record has.
  for (int index = 14; index < kCursorKeys; ++index) {
    testing::put_cursor_definition(image, index, kAlt, 256 + (index - 14),
                                   {kLine});  // Alt-Caps_Lock onwards
  }
  JobRun refused = compile_into(image, "Cursor_Key = F2 Line\r\n");
  EXPECT_EQ(refused.log,
            error(1, "F2 cannot be added: all 46 cursor keys are in use.\n") + not_compiled(1));
  EXPECT_EQ(read_set_file(set_file()), image);

  JobRun redefined = compile_into(image, "Cursor_Key = Alt-Insert Word\r\n");
  EXPECT_EQ(redefined.log, compiled(0));
  SetImage expected = image;
  // Alt-Insert is in record 18, whose code is 256 + (18 - 14) = 260.
  testing::put_cursor_command(expected, 18, 0, {kWord});
  EXPECT_EQ(read_set_file(set_file()), expected);
}

// Against a new set file. The Cursor_Key listing goes straight into the log without the set
// file's heading; a Key#NN line is listed by the line loop, with the heading when it is the
// first match of the set file.
TEST_F(CursorKeyJobTest, SearchingANewSetFile) {
  const SetImage image = default_image();
  // The third line has the right combination but the wrong command, so it is not found and the set
  // file does not contain all lines.
  JobRun cursor_key_first = search(image,
                                   "Cursor_Key = Shift-Left_Arrow\r\n"
                                   "Key#09 = Shift-Left_Arrow Marked_Text\r\n"
                                   "Key#09 = Shift-Left_Arrow Line\r\n");
  EXPECT_EQ(cursor_key_first.log,
            "Key#09 = Shift-Left_Arrow\n"
            "key#09 = Shift-Left_Arrow Marked_Text\n" +
                expect::not_all(set_file()) + expect::searched_summary(1, 1));
  // Matches are counted by listed record, so a single Cursor_Key line can add many; here each of
  // the two found lines lists one.
  EXPECT_EQ(cursor_key_first.job->file.match_count, 2);
  EXPECT_EQ(cursor_key_first.job->file.found_line_count, 2);

  // Here a Key#NN line matches first, so the heading appears, once. The last line shows that
  // letter case is ignored, that a written-out undefined equals a missing second command, and that
  // the listing repeats the value as typed.
  JobRun key_first = search(image,
                            "Key#09 = Shift-Left_Arrow Marked_Text\r\n"
                            "Cursor_Key = Shift-Left_Arrow\r\n"
                            "Key#05_delay = 0\r\n"
                            "key#03 = control-left_arrow word undefined\r\n");
  EXPECT_EQ(key_first.log, expect::listing_heading(set_file()) +
                               "key#09 = Shift-Left_Arrow Marked_Text\n"
                               "Key#09 = Shift-Left_Arrow\n"
                               "key#05_delay = 0\n"
                               "key#03 = control-left_arrow word undefined\n" +
                               expect::contains_all(set_file()) + expect::searched_summary(1, 1));
  EXPECT_EQ(key_first.job->file.match_count, 4);

  // Each line misses for a different reason: a differing command, a combination no record has, and
  // a delay of 1 where the record has 0.
  JobRun none = search(image,
                       "Key#09 = Shift-Left_Arrow Line\r\n"
                       "Cursor_Key = F2 Line\r\n"
                       "Key#05_delay = 1\r\n");
  EXPECT_EQ(none.log, std::string(expect::kNoMatches) + expect::not_all(set_file()) +
                          expect::searched_summary(1, 1));
  EXPECT_EQ(read_set_file(set_file()), image);
}

// Cursor_Key = Undefined lists the 32 records without a key, and the set file is searched as
// it was: a stored upper-case letter is folded only in memory.
TEST_F(CursorKeyJobTest, SearchingForNoKeyAndForAStoredCapital) {
  SetImage image = default_image();
  testing::put_cursor_definition(image, 45, kNone, 'Q', {kWord});
  const std::string stored = std::string(image.begin(), image.end());
  // The order matters. The first line misses because the record holds 'Q'; the Cursor_Key line
  // folds it to q in memory, and only then does the same Key#46 line match.
  JobRun run = search(image,
                      "Key#46 = q Word\r\n"
                      "Cursor_Key = q\r\n"
                      "Key#46 = q Word\r\n"
                      "Cursor_Key = Undefined\r\n");
  std::string listing = "Key#46 = q\nkey#46 = q Word\n";
  // Numbers 15 to 45 are 31 records, because record 45 (Key#46) was given a key above.
  for (int number = 15; number <= 45; ++number) {
    listing += "Key#" + std::to_string(number) + " = Undefined\n";
  }
  EXPECT_EQ(run.log, listing + expect::not_all(set_file()) + expect::searched_summary(1, 1));
  EXPECT_EQ(run.job->file.match_count, 1 + 1 + 31);
  // Compares the raw bytes of the file, so a folded letter written back would be noticed.
  EXPECT_EQ(read_file(set_file()), stored);
}

}  // namespace
}  // namespace tolvane
