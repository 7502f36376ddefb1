// Hot key assignments through whole jobs on real files: compiled into new and existing set
// files, and searched for.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "keys/hot_keys.h"
#include "setfile/defaults.h"
#include "testing/app_job.h"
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

namespace field = layout::hot_key;

// Flags in the order Control, Alt, Shift, Insert, Numpad, Windows, Application.
using Flags = std::array<int, field::kFlagWords>;
constexpr Flags kNone = {0, 0, 0, 0, 0, 0, 0};
constexpr Flags kControl = {1, 0, 0, 0, 0, 0, 0};
constexpr Flags kAlt = {0, 1, 0, 0, 0, 0, 0};
constexpr Flags kControlShift = {1, 0, 1, 0, 0, 0, 0};
constexpr Flags kInsert = {0, 0, 0, 1, 0, 0, 0};

constexpr int kReadToEnd = 41;
constexpr int kSpeakSummary = 46;
constexpr int kSpeakAllToggle = 124;
constexpr int kNextLink = 172;
constexpr int kAutoLoadKey = 217;
constexpr int kLine = 7;

void put_combination(SetImage& image, int action, const Flags& flags, int key) {
  const std::size_t record = layout::hot_key_record(static_cast<std::size_t>(action));
  for (std::size_t flag = 0; flag < field::kFlagWords; ++flag) {
    write_word(image, record + field::kFlags[flag], flags[flag]);
  }
  write_word(image, record + field::kKey, key);
}

using HotKeyJobTest = testing::AppJobTest;

TEST_F(HotKeyJobTest, TakingAMainGroupCombinationClearsItsHolderWithAWarning) {
  JobRun run = compile_new("speak_SUMMARY = Control-Shift-r\r\n");
  EXPECT_EQ(run.log, creating() + warning(1) +
                         "hot_key_42 Read_To_End is being replaced by hot_key_47 Speak_Summary.\n" +
                         compiled(2));
  SetImage expected = default_image();
  put_combination(expected, kReadToEnd, kNone, 0);
  put_combination(expected, kSpeakSummary, kControlShift, 'r');
  EXPECT_EQ(read_set_file(p("app.000")), expected);
}

TEST_F(HotKeyJobTest, AHolderInTheOtherGroupKeepsTheCombination) {
  JobRun run = compile_new("Speak_All_Toggle = Insert-a\r\n");
  EXPECT_EQ(run.log, creating() + compiled(1));
  EXPECT_EQ(read_set_file(p("app.000")), default_image());

  JobRun next_link = compile_into(default_image(), "NEXT_LINK = Insert-A\r\n");
  EXPECT_EQ(next_link.log,
            warning(1) + "hot_key_218 Auto_Load_Key is being replaced by hot_key_173 Next_Link.\n" +
                compiled(1));
  SetImage expected = default_image();
  put_combination(expected, kAutoLoadKey, kNone, 0);
  put_combination(expected, kNextLink, kInsert, 'a');  // Speak_All_Toggle keeps Insert-a
  EXPECT_EQ(read_set_file(p("app.000")), expected);
}

// A set file written elsewhere may hold one combination twice in a group: both lose it, each
// with its own warning, in record order.
TEST_F(HotKeyJobTest, EveryHolderOfTheGroupLosesTheCombination) {
  SetImage image = default_image();
  put_combination(image, 3, kAlt, 'x');
  put_combination(image, 5, kAlt, 'x');
  put_combination(image, 200, kAlt, 'x');  // page navigation group
  JobRun run = compile_into(image, "; Alt-x\r\nWord = Alt-x\r\n");
  EXPECT_EQ(run.log, warning(2) + "hot_key_4 Prior_Word is being replaced by hot_key_5 Word.\n" +
                         warning(2) + "hot_key_6 Next_Word is being replaced by hot_key_5 Word.\n" +
                         compiled(2));
  SetImage expected = image;
  put_combination(expected, 3, kNone, 0);
  put_combination(expected, 5, kNone, 0);
  put_combination(expected, 4, kAlt, 'x');
  EXPECT_EQ(read_set_file(p("app.000")), expected);
}

// No key takes nothing from anyone: no record is compared, and no stored letter is folded.
TEST_F(HotKeyJobTest, UndefinedStoresWithoutADuplicateCheck) {
  struct Case {
    const char* line;
    Flags flags;
  };
  const Case cases[] = {{"Line = Undefined\r\n", kNone},
                        {"line = Control-Undefined\r\n", kControl}};
  for (const Case& c : cases) {
    SetImage image = default_image();
    put_combination(image, 0, kControl, 0);  // already Control without a key
    put_combination(image, 100, kAlt, 'R');
    JobRun run = compile_into(image, c.line);
    EXPECT_EQ(run.log, compiled(0)) << c.line;
    SetImage expected = image;
    put_combination(expected, kLine, c.flags, 0);
    EXPECT_EQ(read_set_file(p("app.000")), expected) << c.line;
  }
}

// A stored upper-case R is folded to r by every record a compile-mode duplicate check reaches,
// in either group, and then equals the r just read.
TEST_F(HotKeyJobTest, TheDuplicateCheckFoldsStoredLetters) {
  SetImage image = default_image();
  put_combination(image, kReadToEnd, kControlShift, 'R');
  put_combination(image, 100, kAlt, 'R');
  put_combination(image, 190, kNone, 'H');
  JobRun run = compile_into(image, "Speak_Summary = Control-Shift-r\r\n");
  EXPECT_EQ(run.log, warning(1) +
                         "hot_key_42 Read_To_End is being replaced by hot_key_47 Speak_Summary.\n" +
                         compiled(1));
  SetImage expected = image;
  put_combination(expected, kReadToEnd, kNone, 0);
  put_combination(expected, kSpeakSummary, kControlShift, 'r');
  put_combination(expected, 100, kAlt, 'r');
  put_combination(expected, 190, kNone, 'h');
  EXPECT_EQ(read_set_file(p("app.000")), expected);
}

// The single-record compare takes the stored R as it stands; Any_Hot_Key folds it in the set
// image, so a later compare in the same set file matches. The set file itself stays as it was.
TEST_F(HotKeyJobTest, ASearchFoldsOnlyWhenItScansTheTable) {
  SetImage image = default_image();
  put_combination(image, kReadToEnd, kControlShift, 'R');
  const std::string stored = std::string(image.begin(), image.end());
  JobRun run = search(image,
                      "Read_To_End = Control-Shift-r\r\n"
                      "Any_Hot_Key = Control-Shift-r\r\n"
                      "Read_To_End = Control-Shift-r\r\n");
  EXPECT_EQ(run.log, heading() + "Read_To_End = Control-Shift-r\n" +
                         "read_to_end = Control-Shift-r\n" + not_all(1));
  EXPECT_EQ(run.job->file.match_count, 2);
  EXPECT_EQ(read_file(p("app.000")), stored);
}

// Against a new set file: one match for an action's own record, two listing lines for a
// combination held in both groups, and every action without a combination for Undefined.
TEST_F(HotKeyJobTest, SearchingTheDefaultTable) {
  // The actions that have no combination in a new set file, as ranges.
  const std::pair<int, int> kWithoutKey[] = {
      {0, 0},     {2, 3},     {5, 6},     {8, 9},     {11, 12},   {14, 18},   {29, 40},
      {48, 51},   {54, 54},   {57, 57},   {60, 60},   {62, 64},   {66, 66},   {69, 70},
      {95, 97},   {111, 112}, {117, 121}, {125, 126}, {130, 130}, {137, 143}, {149, 151},
      {157, 157}, {162, 162}, {167, 167}, {171, 171}, {220, 269},
  };
  std::string undefined_listing;
  int without_key = 0;
  for (const auto& [first, last] : kWithoutKey) {
    for (int action = first; action <= last; ++action) {
      undefined_listing += std::string(kHotKeyActionNames[action]) + " = undefined\n";
      ++without_key;
    }
  }

  JobRun run = search(default_image(),
                      "CHARACTER = Control-Numpad-Left_Arrow\r\n"
                      "any_hot_key = Insert-a\r\n"
                      "Any_Hot_Key = undefined\r\n");
  EXPECT_EQ(run.log, heading() + "character = Control-Numpad-Left_Arrow\n" +
                         "Speak_All_Toggle = Insert-a\n" + "Auto_Load_Key = Insert-a\n" +
                         undefined_listing + contains_all());
  EXPECT_EQ(run.job->file.match_count, 1 + 2 + without_key);
  EXPECT_EQ(run.job->file.found_line_count, 3);
}

TEST_F(HotKeyJobTest, ASearchMissesADifferentCombinationAndReportsABadOne) {
  JobRun run = search(default_image(),
                      "Character = Control-Left_Arrow\r\n"
                      "Any_Hot_Key = Control-Alt-Delete\r\n"
                      "Line = Control-Hyper-x\r\n");
  EXPECT_EQ(run.log, error(3) + "Control-Hyper-x is not a valid hot key.\n\n" +
                         "No matches found.\n" + not_all(0));
}

// Any_Hot_Key names no record to store into; the line is an error whatever its value, and the
// set file is not written.
TEST_F(HotKeyJobTest, AnyHotKeyCannotBeCompiled) {
  const SetImage image = default_image();
  JobRun run = compile_into(image,
                            "Any_Hot_Key = Insert-a\r\n"
                            "ANY_HOT_KEY = Hyper-x\r\n");
  EXPECT_EQ(run.log, error(1) + "Any_Hot_Key can only be used in a search.\n\n" + error(2) +
                         "Any_Hot_Key can only be used in a search.\n\n" + p("app.t00") +
                         " was not compiled to " + p("app.000") +
                         " due to 2 errors and 0 warnings.\n"
                         "0 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(read_set_file(p("app.000")), image);
}

}  // namespace
}  // namespace tolvane
