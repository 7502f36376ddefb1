/*
 * Sends single lines through the dispatcher and checks which handler gets them, with what target,
 * and what the log then holds. Most tests use a small language whose check functions write each
 * call as text into the shared list calls; dispatch clears that list, runs one line and gives back
 * a copy. These handlers leave the checked value as they got it, and never_applied fails the test
 * if it is still applied. The tests of the active standard window use the full option language
 * instead and look at the stored word in the set image.
 */
#include "language/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/set_image.h"
#include "driver/option_language.h"
#include "keys/cursor_keys.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// A language of two small groups and handlers that write down every call they get, so that
// what the dispatcher routes where can be read back.
std::vector<std::string> calls;

// Gives handler, number and value parted by blanks, as in "first 1 On" for option 1 of the first
// group.
std::string describe(std::string_view who, int number, std::string_view value) {
  return std::string(who) + " " + std::to_string(number) + " " + std::string(value);
}
// The two small groups are told apart by their first name.
void group_check(const OptionGroup& group, LineCheck&, const OptionTarget& target,
                 std::string_view value, CheckedValue&) {
  calls.push_back(describe(group.names[0] == "Alpha" ? "first" : "second", target.index, value));
}
// The end of the range is the window after the last one: "window 1 10 5-6 user" is option 1 with
// value 10 for window 5 alone.
void window_check(const OptionGroup&, LineCheck&, const OptionTarget& target,
                  std::string_view value, CheckedValue&) {
  const WindowRange& range = target.range;
  calls.push_back(describe("window", target.index, value) + " " + std::to_string(range.first) +
                  "-" + std::to_string(range.end) + (range.user ? " user" : "") +
                  (range.hyperactive ? " hyperactive" : ""));
}
void key_check(const OptionGroup&, LineCheck&, const OptionTarget& target, std::string_view value,
               CheckedValue&) {
  calls.push_back(describe("key", target.index, value));
}
// A delay is known by its text and not by a record number, so the text is what gets written down.
void delay_check(const OptionGroup&, LineCheck&, const OptionTarget& target, std::string_view value,
                 CheckedValue&) {
  calls.push_back("delay " + std::string(target.text) + " " + std::string(value));
}
// The values are never valid: nothing is applied.
LineResult never_applied(const OptionGroup&, ApplyState&, const OptionTarget&,
                         const CheckedValue&) {
  ADD_FAILURE() << "an invalid value was applied";
  return {};
}

// Each: position is the option index.
constexpr std::string_view kFirstNames[] = {"Alpha", "Beta_Two"};
constexpr std::string_view kSecondNames[] = {"Gamma", "Delta"};
constexpr OptionGroup kFirstGroup = {
    .names = kFirstNames, .check = group_check, .apply = never_applied};
constexpr OptionGroup kSecondGroup = {
    .names = kSecondNames, .check = group_check, .apply = never_applied};
constexpr OptionGroup kWindowRecorder = {.check = window_check, .apply = never_applied};
constexpr OptionGroup kKeyRecorder = {.check = key_check, .apply = never_applied};
constexpr OptionGroup kDelayRecorder = {.check = delay_check, .apply = never_applied};
constexpr const OptionGroup* kGroups[] = {&kFirstGroup, &kSecondGroup};
// Put together by hand with no name index, so plain names are found by walking the tables. Window
// names are looked up in window_options, which is why the window recorder needs no names of its
// own.
const OptionLanguage kLanguage = {.groups = kGroups,
                                  .window_options = kWindowOptionNames,
                                  .window = &kWindowRecorder,
                                  .cursor_key = &kKeyRecorder,
                                  .cursor_key_delay = &kDelayRecorder};
// The same groups with no window or cursor key groups.
const OptionLanguage kWithoutHandlers = {.groups = kGroups, .window_options = kWindowOptionNames};

// Dispatches one line and gives the calls it made.
std::vector<std::string> dispatch(Job& job, std::string_view name, std::string value,
                                  const OptionLanguage& language = kLanguage) {
  // Calls of an earlier line would otherwise be counted for this one.
  calls.clear();
  testing::dispatch_line(job, language, name, value);
  // A copy, so a result kept by a test survives the next dispatch.
  return calls;
}

// The 12 is the line number that line_error and not_legal expect in their messages.
Job make_job(bool search_mode) {
  return testing::line_job(search_mode, 12);
}

std::string line_error(std::string_view message) {
  return "Error: /t/app.t00 12: " + std::string(message);
}

// This message has no colon after "Error" and puts the name on a line of its own, so it cannot be
// built with line_error.
std::string not_legal(std::string_view name) {
  return "Error /t/app.t00 12.\r\n'" + std::string(name) +
         "' is not a legal Orvanex option.\r\n\r\n";
}

// A range ends one past its last window: 3-7 gives 3-8, and *H gives 65-91, the codes of A to Z.
// The end is the second number plus one even when that is smaller, so 7-3 gives 7-4. A number and
// a letter cannot be mixed in one range. Window#50_Sizes has two faults and reports only the
// range, which shows that the selector is judged before the option name.
TEST(DispatcherWindowNames, ReportsEachBadFormAndPassesTheRestWithItsRange) {
  struct Case {
    std::string_view name;
    std::string log;   // empty: the line reaches the window handler
    std::string call;  // what the window handler was given
  };
  const std::string out_of_range = line_error("Window is out of range.\r\n");
  const Case cases[] = {
      {"window#5_left", "", "window 1 10 5-6 user"},
      {"Window#*H_Left", "", "window 1 10 65-91 hyperactive"},
      {"Window#*s_Left", "", "window 1 10 0-50 user"},
      {"Window#05_Left", "", "window 1 10 5-6 user"},
      {"Window#49_Left", "", "window 1 10 49-50 user"},
      {"Window#3-7_Left", "", "window 1 10 3-8 user"},
      {"Window#a-c_Left", "", "window 1 10 65-68 hyperactive"},
      {"Window#C_Left", "", "window 1 10 67-68 hyperactive"},
      {"Window#7-3_Left", "", "window 1 10 7-4 user"},
      {"WINDOW#2_Trigger_On", "", "window 38 10 2-3 user"},
      {"Window#50_Left", out_of_range, ""},
      {"Window#123_Left", out_of_range, ""},
      {"Window#3-x9_Left", out_of_range, ""},
      {"Window#_Left", out_of_range, ""},
      {"Window#-3_Left", out_of_range, ""},
      {"Window#3-B_Left", out_of_range, ""},
      {"Window#B-3_Left", out_of_range, ""},
      {"Window#0123456789_Left", out_of_range, ""},
      {"Window#50_Sizes", out_of_range, ""},
      {"Window#3", line_error("Invalid window option entered\r\n"), ""},
      {"Window#", line_error("Invalid window option entered\r\n"), ""},
      {"Window#3_", line_error(" is not a user window option.\r\n"), ""},
      {"Window#3_Sizes", line_error("Sizes is not a user window option.\r\n"), ""},
      {"Window#a_Sizes", line_error("Sizes is not a user window option.\r\n"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    Job job = make_job(false);
    // Holds for the accepted rows too: the recorder does not mark the value valid, so the image
    // must stay as it was.
    const SetImage before = job.image;
    const std::vector<std::string> made = dispatch(job, c.name, "10");
    // An empty call text stands for no call at all, not for a call with empty text.
    EXPECT_EQ(made, c.call.empty() ? std::vector<std::string>{} : std::vector{c.call});
    EXPECT_EQ(job.log.text, c.log);
    EXPECT_EQ(job.file.error_count, c.log.empty() ? 0 : 1);
    EXPECT_EQ(job.image, before);
  }
}

// The sign must touch its digits: "-3" reads as -3 and gives record -4, while "- 3" reads as 0 and
// gives -1. A single "_" is enough to make the text a delay, and the record then keeps its default
// of -1.
TEST(DispatcherKeyNames, TakesApartRecordsAndDelays) {
  struct Case {
    std::string_view rest;  // the text after "Key#"
    bool delay;
    int record;
  };
  const Case cases[] = {
      {"07", false, 6},       {"1", false, 0},         {"46", false, 45},   {"0", false, -1},
      {"", false, -1},        {"x", false, -1},        {"-3", false, -4},   {"+5", false, 4},
      {" \t5", false, 4},     {"\v\f\r\n8", false, 7}, {"12ab", false, 11}, {"- 3", false, -1},
      {"07_delay", true, -1}, {"_", true, -1},         {"x_y_z", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rest));
    const KeyName key = take_apart_key_name(c.rest);
    EXPECT_EQ(key.delay, c.delay);
    EXPECT_EQ(key.record, c.record);
    EXPECT_EQ(key.delay_text, c.delay ? c.rest : std::string_view());
  }
}

// Twenty digits are more than 64 bits can hold. Only the sign and a rough size are asked for, so
// the exact limit is left open; what must not happen is that taking one off wraps a huge negative
// number round to a positive one.
TEST(DispatcherKeyNames, HugeNumbersDoNotOverflow) {
  EXPECT_GT(take_apart_key_name("99999999999999999999").record, 1000000);
  EXPECT_LT(take_apart_key_name("-99999999999999999999").record, -1000000);
}

// Record numbers that belong to no key, such as -1 for "Key#x", still reach the handler, and the
// dispatcher itself logs nothing about them.
TEST(DispatcherKeyNames, CursorKeyNamesReachTheirHandlers) {
  struct Case {
    std::string_view name;
    std::string call;
  };
  const Case cases[] = {
      {"Key#07", "key 6 v"},
      {"key#07_delay", "delay 07_delay v"},
      {"Key#0", "key -1 v"},
      {"Key#", "key -1 v"},
      {"Key#x", "key -1 v"},
      {"KEY#-3", "key -4 v"},
      {"key#12_speed", "delay 12_speed v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    Job job = make_job(false);
    EXPECT_EQ(dispatch(job, c.name, "v"), std::vector{c.call});
    EXPECT_EQ(job.log.text, "");
    // Without handlers the same names are legal and go no further.
    EXPECT_EQ(dispatch(job, c.name, "v", kWithoutHandlers), std::vector<std::string>{});
    EXPECT_EQ(job.log.text, "");
    EXPECT_EQ(job.file.error_count, 0);
  }
}

// Cursor_Key is a plain name, of a group of its own that the cursor keys give.
TEST(DispatcherKeyNames, CursorKeyIsAPlainNameOfTheCursorKeyLines) {
  for (std::string_view name : {"Cursor_Key", "cursor_KEY"}) {
    // Starts at a value that is no option index, so the 0 expected below must have been written by
    // the lookup.
    int index = -1;
    EXPECT_EQ(find_plain_option(orvanex_language(), name, index), &kCursorKeyLineGroup) << name;
    EXPECT_EQ(index, 0);
  }
}

// Each name comes close to a legal one. "Windows#1_Left" has a prefix one letter too long, "Key"
// and "Window" lack the "#", "Left" is a window option without its window, and "Alpha#1" is looked
// up whole. "alph" and "Alphas" show that neither a shortened nor a lengthened name matches. The
// message repeats the name in the case it was given.
TEST(DispatcherNotLegal, ReportsTheNameAsReceived) {
  for (std::string_view name : {"Windows#1_Left", "Foo#1", "Alphas", "alph", "#5", "Key", "Window",
                                "Cursor_Key#1", "Active_Standard_Window", "Left", "Alpha#1"}) {
    SCOPED_TRACE(std::string(name));
    Job job = make_job(false);
    const SetImage before = job.image;
    EXPECT_EQ(dispatch(job, name, "On"), std::vector<std::string>{});
    EXPECT_EQ(job.log.text, not_legal(name));
    EXPECT_EQ(job.file.error_count, 1);
    EXPECT_EQ(job.image, before);
  }
}

// The number in each call is the name's place in its own table, so it starts again at 0 with
// "gamma".
TEST(DispatcherGroups, SendsTheOptionIndexToTheFirstGroupThatHoldsTheName) {
  struct Case {
    std::string_view name;
    std::string call;
  };
  const Case cases[] = {
      {"alpha", "first 0 On"},
      {"BETA_TWO", "first 1 On"},
      {"gamma", "second 0 On"},
      {"Delta", "second 1 On"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Routing has to be the same whether the job searches or compiles.
    for (bool search : {false, true}) {
      Job job = make_job(search);
      EXPECT_EQ(dispatch(job, c.name, "On"), std::vector{c.call});
      EXPECT_EQ(job.log.text, "");
    }
  }
}

// The index of names finds what a walk through the tables in order finds, the earlier table
// winning where two hold the same name.
TEST(DispatcherGroups, TheNameIndexFindsWhatTheWalkThroughTheTablesFinds) {
  // The tables are static because constexpr pointers and views may refer only to objects of static
  // storage.
  static constexpr std::string_view kFirst[] = {"Alpha", "Echo", "Beta_Two"};
  static constexpr std::string_view kSecond[] = {"Gamma", "echo", "Alphabet"};
  static constexpr OptionGroup kFirstTable = {
      .names = kFirst, .check = group_check, .apply = never_applied};
  static constexpr OptionGroup kSecondTable = {
      .names = kSecond, .check = group_check, .apply = never_applied};
  static constexpr const OptionGroup* kTwoGroups[] = {&kFirstTable, &kSecondTable};
  // Built from the same array that the languages use as their groups, since its entries name a
  // group by position.
  const OptionNameIndex index(kTwoGroups);
  const OptionLanguage walked = {.groups = kTwoGroups, .window_options = kWindowOptionNames};
  OptionLanguage indexed = walked;
  indexed.name_index = &index;
  // The misses end in different ways. "alphabets" has 9 characters and the longest name has 8, so
  // it is turned away by length; "alph" and the empty name land on "alpha" and fail the
  // comparison; "zeta" sorts after every entry.
  for (std::string_view name : {"alpha", "ECHO", "beta_two", "Gamma", "alphabet", "alph",
                                "alphabets", "", "zeta", "Active_Standard_Window_ID"}) {
    SCOPED_TRACE(std::string(name));
    Job by_walk = make_job(false);
    Job by_index = make_job(false);
    const std::vector<std::string> walk_calls = dispatch(by_walk, name, "On", walked);
    EXPECT_EQ(dispatch(by_index, name, "On", indexed), walk_calls);
    EXPECT_EQ(by_index.log.text, by_walk.log.text);
    EXPECT_EQ(by_index.image, by_walk.image);
  }
  Job job = make_job(false);
  // "echo" has index 1 in both tables, so only the word "first" shows that the earlier table won.
  EXPECT_EQ(dispatch(job, "echo", "On", indexed), std::vector<std::string>{"first 1 On"});
}

TEST(DispatcherActiveStandardWindow, StoresAValidWindowNumber) {
  struct Case {
    std::string value;
    int stored;
  };
  const Case cases[] = {{"7", 7}, {"0", 0}, {"49", 49}, {"07", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Job job = make_job(false);
    // The 3 is none of the expected results, so a line that stored nothing would fail in every
    // row.
    write_word(job.image, layout::kActiveStandardWindowId, 3);
    std::string value = c.value;
    testing::dispatch_line(job, orvanex_language(), "active_standard_window_id", value);
    EXPECT_EQ(read_word(job.image, layout::kActiveStandardWindowId), c.stored);
    EXPECT_EQ(job.log.text, "");
    EXPECT_EQ(job.file.error_count, 0);
  }
}

// "049" is refused although "07" is taken by the test before. The message, the single error and
// the untouched image are the same in both modes, and a refused value must not count as a match
// when searching.
TEST(DispatcherActiveStandardWindow, RejectsOtherValuesInBothModes) {
  const std::string message =
      line_error("Value for Active_Standard_Window_ID must be between 0 and 49.\r\n\r\n");
  for (bool search : {false, true}) {
    for (std::string text : {"049", "-1", "50", "", "7a", " 7", "\xFF"}) {
      SCOPED_TRACE(text + (search ? " searching" : " compiling"));
      Job job = make_job(search);
      write_word(job.image, layout::kActiveStandardWindowId, 3);
      const SetImage before = job.image;
      std::string value = text;
      testing::dispatch_line(job, orvanex_language(), "Active_Standard_Window_ID", value);
      EXPECT_EQ(job.log.text, message);
      EXPECT_EQ(job.file.error_count, 1);
      EXPECT_EQ(job.file.match_count, 0);
      EXPECT_EQ(job.image, before);
    }
  }
}

// With the value 7, a stored 7 counts one match and a stored 3 counts none. The second row also
// shows that searching does not write: the 3 must still be there afterwards.
TEST(DispatcherActiveStandardWindow, SearchCountsAnEqualWordAndChangesNothing) {
  struct Case {
    int stored;
    int matches;
  };
  for (const Case& c : {Case{7, 1}, Case{3, 0}}) {
    SCOPED_TRACE(c.stored);
    Job job = make_job(true);
    write_word(job.image, layout::kActiveStandardWindowId, c.stored);
    const SetImage before = job.image;
    std::string value = "7";
    testing::dispatch_line(job, orvanex_language(), "active_standard_window_id", value);
    EXPECT_EQ(job.file.match_count, c.matches);
    EXPECT_EQ(job.file.error_count, 0);
    EXPECT_EQ(job.log.text, "");
    EXPECT_EQ(job.image, before);
  }
}

}  // namespace
}  // namespace tolvane
