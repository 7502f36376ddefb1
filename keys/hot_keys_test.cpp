#include "keys/hot_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/log.h"
#include "driver/option_language.h"
#include "driver/text_lines.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

namespace field = layout::hot_key;

// Flags in the order Control, Alt, Shift, Insert, Numpad, Windows, Application.
using Flags = std::array<int, field::kFlagWords>;
constexpr Flags kNone = {0, 0, 0, 0, 0, 0, 0};
constexpr Flags kControl = {1, 0, 0, 0, 0, 0, 0};
constexpr Flags kAlt = {0, 1, 0, 0, 0, 0, 0};
constexpr Flags kControlShift = {1, 0, 1, 0, 0, 0, 0};

std::size_t record(int action) {
  return layout::hot_key_record(static_cast<std::size_t>(action));
}

void put_combination(SetImage& image, int action, const Flags& flags, int key) {
  for (std::size_t flag = 0; flag < field::kFlagWords; ++flag) {
    write_word(image, record(action) + field::kFlags[flag], flags[flag]);
  }
  write_word(image, record(action) + field::kKey, key);
}

// A hot key table holding nothing but the records' own action indexes.
Job job_with_empty_table(bool search_mode) {
  Job job = testing::line_job(search_mode, 7);
  job.image.fill(0);
  for (int action = 0; action < kHotKeyActions; ++action) {
    write_word(job.image, record(action) + field::kAction, action);
  }
  return job;
}

std::string log_of(const Job& job) {
  return log_console_text(job.log);
}

// The first name of each run of the list, and the names around the runs of numbered actions.
TEST(HotKeyActionNames, StandWhereTheirIndexesSay) {
  struct Case {
    int index;
    const char* name;
  };
  const Case cases[] = {
      {0, "Prior_Character"},
      {10, "Sentence"},
      {18, "Caret_Right"},
      {19, "Window_0"},
      {28, "Window_9"},
      {38, "Window_19"},
      {39, "Read_Any_Window"},
      {42, "Caret_ASCII/Attribute"},
      {46, "Speak_Summary"},
      {50, "Set_Bar_Color"},
      {60, "Single_Click_Middle_Mouse_Button"},
      {68, "Drag_And_drop"},
      {70, "Mouse_Vertical_Lock"},
      {71, "Orvanex/Mouse_Toggle"},
      {80, "Mouse_Prior_Character"},
      {90, "Mouse_Current_Sentence"},
      {100, "Mouse_Next_Clip"},
      {110, "Sync_Orvanex_And_Mouse"},
      {120, "Mouse_Next_Control"},
      {128, "Read_Title/Status_of_Current_App"},
      {130, "Read_Menu_Bar"},
      {140, "Line_Filter_Status_Rotor"},
      {150, "Read_User_Window_Coordinates"},
      {160, "Auto_Label_Graphics"},
      {170, "Read_Progress_Or_Scrollbar"},
      {171, "Read_Focus_Title"},
      {172, "Next_Link"},
      {180, "Next_Different_Line"},
      {182, "NextVisitted_Link"},
      {190, "Next_Heading"},
      {200, "Next_Table"},
      {210, "Beginning_Of_Row"},
      {219, "Refresh_Toggle"},
      {220, "Office_01"},
      {229, "Office_10"},
      {269, "Office_50"},
      {270, "Any_Hot_Key"},
  };
  for (const Case& c : cases) EXPECT_EQ(kHotKeyActionNames[c.index], c.name) << c.index;
  EXPECT_EQ(kHotKeyActionNames[kAnyHotKey], "Any_Hot_Key");
  EXPECT_EQ(kHotKeyActionNames[kFirstPageNavigationAction], "Next_Link");
  EXPECT_EQ(kHotKeyActionNames[kLastPageNavigationAction], "Refresh_Toggle");

  std::set<std::string> seen;
  for (std::string_view name : kHotKeyActionNames) {
    EXPECT_TRUE(seen.insert(lower_cased(name)).second) << "twice: " << name;
    EXPECT_EQ(name.find('#'), std::string_view::npos) << name;
  }
}

// Compiling writes the seven flags and the key of the action's own record and nothing else; the
// action word stays whatever it held.
TEST(HotKeyCompile, WritesOnlyTheFlagsAndTheKeyOfItsOwnRecord) {
  Job job = testing::line_job(false, 7);
  job.image.fill(0xAA);
  SetImage expected = job.image;
  put_combination(expected, 46, {1, 1, 1, 1, 1, 1, 1}, 274);
  std::string value = "Control-Alt-Shift-Insert-Numpad-Windows-Application-F1";
  testing::apply_line(job, kHotKeyGroup, 46, value);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job), "");
  EXPECT_EQ(job.file.warning_count, 0);

  // The last record too: nothing past the table changes.
  value = "x";
  put_combination(expected, 269, kNone, 'x');
  testing::apply_line(job, kHotKeyGroup, 269, value);
  EXPECT_EQ(job.image, expected);
}

// The duplicate check stays within the group of the action: 172 to 219, or all the others.
TEST(HotKeyCompile, TakesTheCombinationOnlyFromHoldersOfTheSameGroup) {
  struct Case {
    int action;
    std::vector<int> losers;
    std::string warnings;
  };
  const std::string w = "Warning: /t/app.t00 7: ";
  const Case cases[] = {
      {172, {219}, w + "hot_key_220 Refresh_Toggle is being replaced by hot_key_173 Next_Link.\n"},
      {219, {172}, w + "hot_key_173 Next_Link is being replaced by hot_key_220 Refresh_Toggle.\n"},
      {171,
       {220},
       w + "hot_key_221 Office_01 is being replaced by hot_key_172 Read_Focus_Title.\n"},
      {0,
       {171, 220},
       w + "hot_key_172 Read_Focus_Title is being replaced by hot_key_1 Prior_Character.\n" + w +
           "hot_key_221 Office_01 is being replaced by hot_key_1 Prior_Character.\n"},
      {200,
       {172, 219},
       w + "hot_key_173 Next_Link is being replaced by hot_key_201 Next_Table.\n" + w +
           "hot_key_220 Refresh_Toggle is being replaced by hot_key_201 " + "Next_Table.\n"},
  };
  const int holders[] = {171, 172, 219, 220};
  for (const Case& c : cases) {
    Job job = job_with_empty_table(false);
    for (int holder : holders) put_combination(job.image, holder, kAlt, 'x');
    SetImage expected = job.image;
    for (int loser : c.losers) put_combination(expected, loser, kNone, 0);
    put_combination(expected, c.action, kAlt, 'x');

    std::string value = "Alt-x";
    testing::apply_line(job, kHotKeyGroup, c.action, value);
    EXPECT_EQ(job.image, expected) << c.action;
    EXPECT_EQ(log_of(job), c.warnings) << c.action;
    EXPECT_EQ(job.file.warning_count, static_cast<int>(c.losers.size())) << c.action;
    EXPECT_EQ(job.file.error_count, 0) << c.action;
  }
}

// Equal means every flag and the key: a holder with one flag more or less keeps its combination.
TEST(HotKeyCompile, OnlyAnEqualCombinationIsTakenAway) {
  Job job = job_with_empty_table(false);
  put_combination(job.image, 3, kControlShift, 'x');
  put_combination(job.image, 4, {1, 0, 1, 0, 0, 0, 1}, 'x');
  put_combination(job.image, 5, kControl, 'x');
  put_combination(job.image, 6, kControlShift, 'y');
  put_combination(job.image, 7, kControlShift, 'x');  // its own record: no warning
  SetImage expected = job.image;
  put_combination(expected, 3, kNone, 0);
  std::string value = "Shift-Control-X";
  testing::apply_line(job, kHotKeyGroup, 7, value);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job),
            "Warning: /t/app.t00 7: hot_key_4 Prior_Word is being replaced by hot_key_8 Line.\n");
}

// A value that does not parse changes nothing and counts one error, in both modes.
// Within one set file each line takes the combination from whoever holds it after the lines
// before it: a holder that lost it is passed over, one that got it since is found, and a record
// whose stored capital letter an earlier line folded matches its small letter.
TEST(HotKeyCompile, EachLineFindsTheHoldersThatTheLinesBeforeItLeft) {
  Job job = job_with_empty_table(false);
  put_combination(job.image, 9, kAlt, 'Y');  // Prior_Sentence, a capital
  job.text_bytes =
      "Prior_Word = Alt-x\r\nWord = Alt-x\r\nNext_Word = Alt-x\r\nWord = Alt-y\r\n"
      "Prior_Word = Alt-y\r\nPrior_Character = Alt-x\r\n";
  process_lines(job, orvanex_language());
  EXPECT_EQ(log_of(job),
            "Warning: /t/app.t00 2: hot_key_4 Prior_Word is being replaced by hot_key_5 Word.\n"
            "Warning: /t/app.t00 3: hot_key_5 Word is being replaced by hot_key_6 Next_Word.\n"
            "Warning: /t/app.t00 4: hot_key_10 Prior_Sentence is being replaced by hot_key_5 "
            "Word.\n"
            "Warning: /t/app.t00 5: hot_key_5 Word is being replaced by hot_key_4 Prior_Word.\n"
            "Warning: /t/app.t00 6: hot_key_6 Next_Word is being replaced by hot_key_1 "
            "Prior_Character.\n");
  SetImage expected = job_with_empty_table(false).image;
  put_combination(expected, 0, kAlt, 'x');
  put_combination(expected, 3, kAlt, 'y');
  EXPECT_EQ(job.image, expected);
}

TEST(HotKeyHandler, AValueThatDoesNotParseChangesNothing) {
  for (bool search_mode : {false, true}) {
    for (int action : {7, kAnyHotKey}) {
      if (action == kAnyHotKey && !search_mode) continue;
      Job job = job_with_empty_table(search_mode);
      const SetImage before = job.image;
      std::string value = "Control-F25";
      const LineResult result = testing::apply_line(job, kHotKeyGroup, action, value);
      EXPECT_EQ(job.image, before);
      EXPECT_EQ(log_of(job), "Error: /t/app.t00 7: Control-F25 is not a legal hot key.\n\n");
      EXPECT_EQ(job.file.error_count, 1);
      EXPECT_EQ(job.file.match_count, 0);
      EXPECT_FALSE(result.listed);
    }
  }
}

// Any_Hot_Key names no record: compiling it would write into the cursor key table.
TEST(HotKeyCompile, AnyHotKeyIsALineErrorBeforeItsValueIsRead) {
  for (const char* text : {"Insert-a", "Hyper-x", "Undefined"}) {
    Job job = testing::line_job(false, 7);
    job.image.fill(0xAB);
    const SetImage before = job.image;
    std::string value = text;
    testing::apply_line(job, kHotKeyGroup, kAnyHotKey, value);
    EXPECT_EQ(job.image, before) << text;
    EXPECT_EQ(log_of(job), "Error: /t/app.t00 7: Any_Hot_Key can only be used in a search.\n\n")
        << text;
    EXPECT_EQ(job.file.error_count, 1) << text;
  }
}

TEST(HotKeyHandler, AnIndexPastTheActionListDoesNothing) {
  for (int action : {-1, kAnyHotKey + 1}) {
    for (bool search_mode : {false, true}) {
      Job job = job_with_empty_table(search_mode);
      const SetImage before = job.image;
      std::string value = "Hyper-x";
      testing::apply_line(job, kHotKeyGroup, action, value);
      EXPECT_EQ(job.image, before);
      EXPECT_EQ(log_of(job), "");
    }
  }
}

// A search compares the action's one record as it stands, and never changes the image.
TEST(HotKeySearch, ComparesTheOwnRecordWordForWordWithoutFolding) {
  struct Case {
    Flags flags;
    int stored_key;
    const char* value;
    int matches;
  };
  const Case cases[] = {
      {kControlShift, 'r', "Control-Shift-r", 1}, {kControlShift, 'r', "shift-control-R", 1},
      {kControlShift, 'R', "Control-Shift-r", 0},  // no folding for one record
      {kControlShift, 'r', "Control-r", 0},       {kControlShift, 'r', "Control-Shift-Insert-r", 0},
      {kControl, 0, "Control-Undefined", 1},      {kNone, 0, "Undefined", 1},
      {kNone, 0, "Control-Undefined", 0},
  };
  for (const Case& c : cases) {
    Job job = job_with_empty_table(true);
    put_combination(job.image, 41, c.flags, c.stored_key);
    const SetImage before = job.image;
    std::string value = c.value;
    const LineResult result = testing::apply_line(job, kHotKeyGroup, 41, value);
    EXPECT_EQ(job.file.match_count, c.matches) << c.value;
    EXPECT_EQ(job.image, before) << c.value;
    EXPECT_FALSE(result.listed) << c.value;
    EXPECT_EQ(log_of(job), "") << c.value;
  }
}

// Any_Hot_Key lists each holder itself, under the action's own name and the value as written,
// and folds every stored letter it reaches.
TEST(HotKeySearch, AnyHotKeyListsEveryHolderAndFoldsStoredLetters) {
  Job job = job_with_empty_table(true);
  job.target_path = "/t/app.000";
  put_combination(job.image, 0, kNone, 'a');
  put_combination(job.image, 3, kAlt, 'R');
  put_combination(job.image, 4, kAlt, 'r');
  put_combination(job.image, 200, kAlt, 'R');
  put_combination(job.image, 269, kAlt, 'r');
  SetImage expected = job.image;
  put_combination(expected, 3, kAlt, 'r');
  put_combination(expected, 200, kAlt, 'r');

  std::string value = "ALT-R";
  CheckedValue checked;
  const LineResult result = testing::apply_line(job, kHotKeyGroup, kAnyHotKey, value, &checked);
  EXPECT_TRUE(result.listed);
  EXPECT_EQ(job.file.match_count, 4);
  EXPECT_EQ(job.image, expected);
  EXPECT_EQ(log_of(job),
            "/t/app.000 contains the following options:\n"
            "Prior_Word = ALT-R\n"
            "Word = ALT-R\n"
            "Next_Table = ALT-R\n"
            "Office_50 = ALT-R\n");
  EXPECT_EQ(checked.shown, "ALT-R");
}

TEST(HotKeySearch, AnyHotKeyWithoutAHolderListsNothingButStillTakesTheListing) {
  Job job = job_with_empty_table(true);
  job.target_path = "/t/app.000";
  job.file.match_count = 3;  // earlier lines matched
  std::string value = "Control-Alt-Delete";
  const LineResult result = testing::apply_line(job, kHotKeyGroup, kAnyHotKey, value);
  EXPECT_TRUE(result.listed);
  EXPECT_EQ(job.file.match_count, 3);
  EXPECT_EQ(log_of(job), "");
}

}  // namespace
}  // namespace tolvane
