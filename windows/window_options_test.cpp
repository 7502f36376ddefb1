/*
 * Runs window option lines through testing::apply_window_line and compares what comes out: the
 * record image, the log text, and the error and match counts. One table gives the value rule and
 * the record field of an option for user and for hyperactive windows, and two functions turn a
 * rule into values that must be accepted or refused, so the general tests loop over options,
 * window kinds and values together. In compile mode an accepted value must change exactly the
 * expected bytes; in search mode the image stays as it was and matching windows are listed. The
 * three command options store a kind plus an argument in a place that depends on the command, so
 * they have tables and tests of their own. Expected images start as a copy of the job's image,
 * which makes a stray write anywhere in it show up.
 */
#include "windows/window_options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/log.h"
#include "keys/hot_keys.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

namespace geometry = layout::window_geometry;
namespace user = layout::user_window;
namespace hyper = layout::hyperactive_window;

// A job for one line: false compiles the value into the image, true looks for it there. The 7 is
// the line number that line_error expects in the messages, and target_path is the name that the
// listing header of a search prints.
Job make_job(bool search_mode) {
  Job job = testing::line_job(search_mode, 7);
  job.target_path = "/t/app.000";
  // The searches rely on this fill too. A window that was not given a value reads 170 as a byte
  // and 0xAAAA as a word, which none of the accepted values stores, so it cannot match by
  // accident.
  job.image.fill(0xAA);  // so that a stored 0 shows
  return job;
}

std::string log_of(const Job& job) {
  return log_console_text(job.log);
}

// Builds the common form of an error, with a colon after the line number. The errors about hot
// keys have no colon there, so kCommandErrors spells those out in full.
std::string line_error(const std::string& message) {
  return "Error: /t/app.t00 7: " + message;
}

// The option number of a name spelled exactly as the table spells it, or -1.
int option_number(std::string_view name) {
  for (std::size_t i = 0; i < kWindowOptionNames.size(); ++i)
    if (kWindowOptionNames[i] == name) return static_cast<int>(i);
  // The tests pass this result straight on as the option number without testing for -1.
  // NumbersTheOptionsInTableOrder is what shows that the names in kOptions are really in the
  // table.
  return -1;
}

// The end is exclusive: user_windows(3, 5) covers windows 3 and 4, and user_windows(5, 5) covers
// none.
WindowRange user_windows(int first, int end) {
  return {true, first, end, true, false};
}
// Takes the last letter inclusively and adds 1, because WindowRange keeps an exclusive end. The
// bounds are character codes, so 'A' to 'C' becomes 65 to 68 and covers three windows.
WindowRange hyperactive_windows(char first, char last) {
  return {true, first, last + 1, false, true};
}

// The value rules, as the window options' descriptions give them.
enum class Rule {
  kNone,  // no field in this kind of window
  // Of the rules with a single stored value, the colours take a byte, the float string, comment
  // line and search string take a text field, and the others take a word.
  kCoordinate,
  kTrueFalse,
  kColour,
  kChain,
  kBarTrack,
  kPosition,
  kFloatString,
  kUserStatus,
  kHyperactiveStatus,
  kCommentLine,
  kInterrupt,
  kTrigger,
  kSearchString,
  // Has no entries in accepted_values or rejected_values, so the general loops pass over the three
  // command options without trying anything.
  kCommand,
};

// The fields are offsets from the start of a window's record. Where a rule is kNone the field is a
// filler 0 that is not used, since kNone yields no values to try.
struct OptionCase {
  std::string_view name;
  Rule user_rule;
  std::size_t user_field;
  Rule hyperactive_rule;
  std::size_t hyperactive_field;
};

// Every window option with its rule and field in each kind of record, in option order.
const OptionCase kOptions[] = {
    {"Left", Rule::kCoordinate, geometry::kLeft, Rule::kCoordinate, geometry::kLeft},
    {"Offset_From_Left", Rule::kTrueFalse, geometry::kOffsetFromLeft, Rule::kTrueFalse,
     geometry::kOffsetFromLeft},
    {"Right", Rule::kCoordinate, geometry::kRight, Rule::kCoordinate, geometry::kRight},
    {"Offset_From_Right", Rule::kTrueFalse, geometry::kOffsetFromRight, Rule::kTrueFalse,
     geometry::kOffsetFromRight},
    {"Top", Rule::kCoordinate, geometry::kTop, Rule::kCoordinate, geometry::kTop},
    {"Offset_From_Top", Rule::kTrueFalse, geometry::kOffsetFromTop, Rule::kTrueFalse,
     geometry::kOffsetFromTop},
    {"Bottom", Rule::kCoordinate, geometry::kBottom, Rule::kCoordinate, geometry::kBottom},
    {"Offset_From_Bottom", Rule::kTrueFalse, geometry::kOffsetFromBottom, Rule::kTrueFalse,
     geometry::kOffsetFromBottom},
    {"Red_Foreground", Rule::kColour, user::kRedForeground, Rule::kNone, 0},
    {"Green_Foreground", Rule::kColour, user::kGreenForeground, Rule::kNone, 0},
    {"Blue_Foreground", Rule::kColour, user::kBlueForeground, Rule::kNone, 0},
    {"Match_Any_Foreground_Color", Rule::kTrueFalse, user::kMatchAnyForegroundColor, Rule::kNone,
     0},
    {"Red_Background", Rule::kColour, user::kRedBackground, Rule::kNone, 0},
    {"Green_Background", Rule::kColour, user::kGreenBackground, Rule::kNone, 0},
    {"Blue_Background", Rule::kColour, user::kBlueBackground, Rule::kNone, 0},
    {"Match_Any_Background_Color", Rule::kTrueFalse, user::kMatchAnyBackgroundColor, Rule::kNone,
     0},
    {"Chain_Read", Rule::kChain, user::kChainRead, Rule::kNone, 0},
    {"Speak_And_Spell", Rule::kTrueFalse, user::kSpeakAndSpell, Rule::kNone, 0},
    {"Red_Lightbar_Foreground", Rule::kColour, user::kRedLightbarForeground, Rule::kNone, 0},
    {"Green_Lightbar_Foreground", Rule::kColour, user::kGreenLightbarForeground, Rule::kNone, 0},
    {"Blue_Lightbar_Foreground", Rule::kColour, user::kBlueLightbarForeground, Rule::kNone, 0},
    {"Red_Lightbar_Background", Rule::kColour, user::kRedLightbarBackground, Rule::kNone, 0},
    {"Green_Lightbar_Background", Rule::kColour, user::kGreenLightbarBackground, Rule::kNone, 0},
    {"Blue_Lightbar_Background", Rule::kColour, user::kBlueLightbarBackground, Rule::kNone, 0},
    {"Auto_Determine_Light_Bar_Color", Rule::kTrueFalse, user::kAutoDetermineLightBarColor,
     Rule::kNone, 0},
    {"Bar_Track", Rule::kBarTrack, user::kBarTrack, Rule::kNone, 0},
    {"Float_Left_Position", Rule::kPosition, geometry::kFloatLeftPosition, Rule::kNone, 0},
    {"Float_Left_String", Rule::kFloatString, user::kFloatLeftString, Rule::kNone, 0},
    {"Float_Right_Position", Rule::kPosition, geometry::kFloatRightPosition, Rule::kNone, 0},
    {"Float_Right_String", Rule::kFloatString, user::kFloatRightString, Rule::kNone, 0},
    {"Float_Top_Position", Rule::kPosition, geometry::kFloatTopPosition, Rule::kNone, 0},
    {"Float_Top_String", Rule::kFloatString, user::kFloatTopString, Rule::kNone, 0},
    {"Float_Bottom_Position", Rule::kPosition, geometry::kFloatBottomPosition, Rule::kNone, 0},
    {"Float_Bottom_String", Rule::kFloatString, user::kFloatBottomString, Rule::kNone, 0},
    {"Status", Rule::kUserStatus, user::kStatus, Rule::kHyperactiveStatus, hyper::kStatus},
    {"Comment_Line", Rule::kCommentLine, user::kCommentLine, Rule::kCommentLine,
     hyper::kCommentLine},
    {"Interrupt", Rule::kNone, 0, Rule::kInterrupt, hyper::kInterrupt},
    {"Trigger_On", Rule::kNone, 0, Rule::kTrigger, hyper::kTriggerOn},
    {"Search_Attribute_Red_Foreground", Rule::kNone, 0, Rule::kColour,
     hyper::kSearchAttributeRedForeground},
    {"Search_Attribute_Green_Foreground", Rule::kNone, 0, Rule::kColour,
     hyper::kSearchAttributeGreenForeground},
    {"Search_Attribute_Blue_Foreground", Rule::kNone, 0, Rule::kColour,
     hyper::kSearchAttributeBlueForeground},
    {"Search_Attribute_Red_Background", Rule::kNone, 0, Rule::kColour,
     hyper::kSearchAttributeRedBackground},
    {"Search_Attribute_Green_Background", Rule::kNone, 0, Rule::kColour,
     hyper::kSearchAttributeGreenBackground},
    {"Search_Attribute_Blue_Background", Rule::kNone, 0, Rule::kColour,
     hyper::kSearchAttributeBlueBackground},
    {"Search_For_String", Rule::kNone, 0, Rule::kSearchString, hyper::kSearchForString},
    {"First_Command", Rule::kNone, 0, Rule::kCommand, hyper::command_kind(1)},
    {"Second_Command", Rule::kNone, 0, Rule::kCommand, hyper::command_kind(2)},
    {"Third_Command", Rule::kNone, 0, Rule::kCommand, hyper::command_kind(3)},
};

TEST(WindowOptionTable, NumbersTheOptionsInTableOrder) {
  // The 49 names are Active_Standard_Window_ID at 0 followed by the 48 options of kOptions, so
  // kOptions[i] has option number i + 1: Left is 1 and First_Command is 46. Both sizes are
  // asserted first because the loop below indexes one table by the other's length.
  ASSERT_EQ(kWindowOptionNames.size(), 49u);
  EXPECT_EQ(kWindowOptionNames[0], "Active_Standard_Window_ID");
  ASSERT_EQ(std::size(kOptions), 48u);
  for (std::size_t i = 0; i < std::size(kOptions); ++i)
    EXPECT_EQ(kWindowOptionNames[i + 1], kOptions[i].name) << i + 1;
  // option_number returns the first name that fits, so with a duplicate name the later option
  // could not be reached and the tests would try the wrong one.
  for (std::size_t i = 0; i < kWindowOptionNames.size(); ++i)
    for (std::size_t j = i + 1; j < kWindowOptionNames.size(); ++j)
      EXPECT_NE(kWindowOptionNames[i], kWindowOptionNames[j]) << i << " and " << j;
}

// How an accepted value sits in the record.
enum class Width { kWord, kByte, kText };

// One value as a line writes it, and what the record must hold for it. number counts for words and
// bytes; text and text_width count for text fields, where the width is that of the whole field and
// not of the text.
struct Accepted {
  std::string value;
  Width width;
  int number;             // word or byte
  std::string_view text;  // text: what compiling stores
  std::size_t text_width = 0;
};

// Returns a reference to a static list, so callers can loop over the result directly and the lists
// are built once. A rule without a list of its own gets the empty one.
const std::vector<Accepted>& accepted_values(Rule rule) {
  // Leading zeros do not make a number octal: 0120 stores 120, not 80. The values 0 and 9999 are
  // the two ends of the range.
  static const std::vector<Accepted> kCoordinate = {{"0", Width::kWord, 0, {}},
                                                    {"9999", Width::kWord, 9999, {}},
                                                    {"0120", Width::kWord, 120, {}}};
  // On and Off are accepted as other spellings of True and False, in any case. Yes and 1 are not,
  // and stand in rejected_values.
  static const std::vector<Accepted> kTrueFalse = {{"True", Width::kWord, 1, {}},
                                                   {"on", Width::kWord, 1, {}},
                                                   {"FALSE", Width::kWord, 0, {}},
                                                   {"Off", Width::kWord, 0, {}}};
  // 007 is accepted and stores 7, while rejected_values has 0255: a fourth character is refused
  // even though the number itself would fit.
  static const std::vector<Accepted> kColour = {
      {"255", Width::kByte, 255, {}}, {"0", Width::kByte, 0, {}}, {"007", Width::kByte, 7, {}}};
  // None is stored as -1, which keeps it apart from window 0. A single 0xFF byte is a second
  // spelling of None. For the coordinate rule that same byte is an error.
  static const std::vector<Accepted> kChain = {
      {"None", Width::kWord, -1, {}}, {"nONE", Width::kWord, -1, {}},
      {"\xFF", Width::kWord, -1, {}}, {"0", Width::kWord, 0, {}},
      {"49", Width::kWord, 49, {}},   {"07", Width::kWord, 7, {}}};
  static const std::vector<Accepted> kBarTrack = {
      {"off", Width::kWord, 0, {}}, {"AUTO", Width::kWord, 1, {}}, {"On", Width::kWord, 2, {}}};
  // The number is the name's position in the list that the error message in rejected_values
  // prints, counted from 0. Constant is 0, Cursor_Minus_Attribute is 6, Off is 15 and
  // Contains_String, the last, is 22. Inserting a name in the middle would shift the numbers after
  // it.
  static const std::vector<Accepted> kPosition = {
      {"Constant", Width::kWord, 0, {}},
      {"cursor_minus_attribute", Width::kWord, 6, {}},
      {"end_of_focus_window", Width::kWord, 10, {}},
      {"End_Of_Focus_Window_Minus_Constant", Width::kWord, 14, {}},
      {"Off", Width::kWord, 15, {}},
      {"yes", Width::kWord, 18, {}},
      {"Contains_String", Width::kWord, 22, {}}};
  static const std::vector<Accepted> kUserStatus = {{"Neutral", Width::kWord, 0, {}},
                                                    {"silent", Width::kWord, 1, {}},
                                                    {"Speak", Width::kWord, 2, {}},
                                                    {"FLOAT", Width::kWord, 3, {}}};
  // The option name Status is shared, but its words and numbers depend on the kind of window:
  // Hyperactive stores 1 here and is an error for a user window, and Float is the reverse, storing
  // 3 there.
  static const std::vector<Accepted> kHyperactiveStatus = {{"off", Width::kWord, 0, {}},
                                                           {"Hyperactive", Width::kWord, 1, {}}};
  static const std::vector<Accepted> kFloatString = {
      {"0123456789", Width::kText, 0, "0123456789", user::kFloatStringWidth},
      {"Tab Here", Width::kText, 0, "Tab Here", user::kFloatStringWidth}};
  // The first text is 25 characters, the longest that a field 26 wide accepts. The 26-character
  // text in rejected_values is the first one too long.
  static const std::vector<Accepted> kCommentLine = {
      {"Main Window Of The App 25", Width::kText, 0, "Main Window Of The App 25", 26},
      {"x", Width::kText, 0, "x", 26}};
  static const std::vector<Accepted> kInterrupt = {{"No", Width::kWord, 0, {}},
                                                   {"yes", Width::kWord, 1, {}}};
  // Numbered by position in the message for Trigger_On, from Any_Change at 0 to
  // Does_Not_Contain_Focus at 8.
  static const std::vector<Accepted> kTrigger = {{"any_change", Width::kWord, 0, {}},
                                                 {"Contains_Attribute", Width::kWord, 1, {}},
                                                 {"Does_Not_Contain_String", Width::kWord, 4, {}},
                                                 {"Contains_Caret", Width::kWord, 5, {}},
                                                 {"DOES_NOT_CONTAIN_FOCUS", Width::kWord, 8, {}}};
  // Accepted::text is a view, so the lower-case text it points at needs storage that lives as long
  // as the list below. A temporary string would leave the view dangling.
  static const std::string kLongestSearchString(32, 'q');
  // Search strings are stored in lower case: Save As becomes save as in the record, while the
  // listing must still show Save As. 32 characters is the longest accepted length.
  static const std::vector<Accepted> kSearchString = {
      {"Save As", Width::kText, 0, "save as", hyper::kSearchForStringWidth},
      {std::string(32, 'Q'), Width::kText, 0, kLongestSearchString, hyper::kSearchForStringWidth}};
  static const std::vector<Accepted> kNothing;
  switch (rule) {
    case Rule::kCoordinate:
      return kCoordinate;
    case Rule::kTrueFalse:
      return kTrueFalse;
    case Rule::kColour:
      return kColour;
    case Rule::kChain:
      return kChain;
    case Rule::kBarTrack:
      return kBarTrack;
    case Rule::kPosition:
      return kPosition;
    case Rule::kUserStatus:
      return kUserStatus;
    case Rule::kHyperactiveStatus:
      return kHyperactiveStatus;
    case Rule::kFloatString:
      return kFloatString;
    case Rule::kCommentLine:
      return kCommentLine;
    case Rule::kInterrupt:
      return kInterrupt;
    case Rule::kTrigger:
      return kTrigger;
    case Rule::kSearchString:
      return kSearchString;
    default:
      return kNothing;  // the commands have tests of their own
  }
}

// Writes a value the way a record should hold it. The compile test uses it to build the expected
// image, and the search test uses it to plant the value that must be found.
void put(SetImage& image, std::size_t offset, const Accepted& a) {
  switch (a.width) {
    case Width::kWord:
      write_word(image, offset, a.number);
      return;
    case Width::kByte:
      write_byte(image, offset, a.number);
      return;
    case Width::kText:
      write_text(image, offset, a.text_width, a.text);
      return;
  }
}

// Two windows of each kind, for every option that has a field in that kind.
struct KindCase {
  const char* kind;
  WindowRange range;
  std::size_t first_record;
  std::size_t second_record;
  // Ends in an underscore so that the option name can be appended: Window#3_ and Left give
  // Window#3_Left.
  std::string first_listed;  // the listing name of the first window, without the option
};

// Both ranges start past the first window, so a record counted from the start of the range instead
// of from window 0 or A would give a wrong image. Records of hyperactive windows count from A as
// 0, which makes B and C records 1 and 2.
std::vector<KindCase> kinds() {
  return {
      {"user", user_windows(3, 5), layout::user_window_record(3), layout::user_window_record(4),
       "Window#3_"},
      {"hyperactive", hyperactive_windows('B', 'C'), layout::hyperactive_window_record(1),
       layout::hyperactive_window_record(2), "Window#B_"},
  };
}

TEST(WindowOptionsCompile, StoresEveryAcceptedValueInEachWindowOfTheRange) {
  int tried = 0;
  for (const OptionCase& option : kOptions) {
    for (const KindCase& kind : kinds()) {
      const bool is_user = kind.range.user;
      const Rule rule = is_user ? option.user_rule : option.hyperactive_rule;
      const std::size_t field = is_user ? option.user_field : option.hyperactive_field;
      for (const Accepted& a : accepted_values(rule)) {
        Job job = make_job(false);
        // The whole image is compared afterwards, not just the field, so a write of the wrong
        // width or into a neighbouring record fails as well.
        SetImage expected = job.image;
        put(expected, kind.first_record + field, a);
        put(expected, kind.second_record + field, a);
        std::string value = a.value;
        CheckedValue checked;
        testing::apply_window_line(job, option_number(option.name), kind.range, value, &checked);
        const std::string what =
            std::string(kind.kind) + " " + std::string(option.name) + " = " + a.value;
        EXPECT_EQ(job.image, expected) << what;
        EXPECT_EQ(job.file.error_count, 0) << what;
        EXPECT_EQ(job.file.match_count, 0) << what;
        EXPECT_EQ(log_of(job), "") << what;
        // Holds even where the stored form differs from the text, as with 0120 stored as 120 or
        // Save As stored in lower case.
        EXPECT_EQ(checked.shown, a.value) << what << ": the value is listed as written";
        ++tried;
      }
    }
  }
  // Guards against loops that pass because they tried nothing, for example when a rule falls
  // through to the empty list. The tables give 190 trials as they stand, 131 for user windows and
  // 59 for hyperactive ones.
  EXPECT_GT(tried, 100);
}

// A search compares each window of the range: the first holds the value, the second another
// one. The one match is listed under the window's own name with the value as written.
TEST(WindowOptionsSearch, CountsAndListsEachWindowThatHoldsTheValue) {
  for (const OptionCase& option : kOptions) {
    for (const KindCase& kind : kinds()) {
      const bool is_user = kind.range.user;
      const Rule rule = is_user ? option.user_rule : option.hyperactive_rule;
      const std::size_t field = is_user ? option.user_field : option.hyperactive_field;
      for (const Accepted& a : accepted_values(rule)) {
        Job job = make_job(true);
        // Only the first window of the range gets the value. The second keeps the 0xAA fill and so
        // must neither match nor be listed.
        put(job.image, kind.first_record + field, a);
        const SetImage before = job.image;
        std::string value = a.value;
        const LineResult result =
            testing::apply_window_line(job, option_number(option.name), kind.range, value);
        const std::string what =
            std::string(kind.kind) + " " + std::string(option.name) + " = " + a.value;
        EXPECT_EQ(job.file.match_count, 1) << what;
        // The header names the target file and appears once, before the first match. Error lines
        // name the .t00 file instead.
        EXPECT_EQ(log_of(job), "/t/app.000 contains the following options:\n" + kind.first_listed +
                                   std::string(option.name) + " = " + a.value + "\n")
            << what;
        EXPECT_TRUE(result.listed) << what;
        // Two windows are in the range, so two matches are needed although one was found. The line
        // as a whole therefore does not count as found, even though its one match was counted and
        // listed.
        EXPECT_EQ(result.matches_needed, 2) << what;
        EXPECT_EQ(job.image, before) << what;
        EXPECT_EQ(job.file.error_count, 0) << what;
      }
    }
  }
}

// message leaves out the file and line prefix, which line_error puts in front.
struct Rejected {
  std::string value;
  std::string message;
  bool compile_only = false;  // a length that only compiling tests
};

// The name is needed because several options share a rule and the message quotes the option. Rules
// that belong to one option, such as the one for Bar_Track, have the name written into the text.
std::vector<Rejected> rejected_values(Rule rule, std::string_view name) {
  const std::string n(name);
  switch (rule) {
    case Rule::kCoordinate: {
      const std::string m = "Value for " + n + " must be between 0 and 9999.\n\n";
      // Covers one past the upper end, a sign, trailing letters, an empty value, and the two
      // spellings of None that Chain_Read would take.
      return {{"10000", m}, {"-1", m}, {"12a", m}, {"", m}, {"None", m}, {"\xFF", m}};
    }
    case Rule::kColour: {
      const std::string m = "Value for " + n + " must be between 0 and 255.\n\n";
      return {{"256", m}, {"0255", m}, {"-1", m}, {"red", m}};
    }
    case Rule::kTrueFalse: {
      const std::string m = "Value for " + n + " must be either True or False.\n\n";
      return {{"Yes", m}, {"1", m}, {"", m}};
    }
    case Rule::kChain: {
      const std::string m = "Value for " + n + " must either be None or between 0 and 49.\n\n";
      // None is stored as -1, yet -1 cannot be written as a number. 007 is refused for its third
      // character, while 07 in accepted_values stores 7.
      return {{"-1", m}, {"50", m}, {"007", m}, {"Nothing", m}, {"", m}};
    }
    case Rule::kBarTrack:
      // Messages are compared character by character, so the two spaces before the last choice and
      // the number of line ends are part of what is expected.
      return {{"Always", "Value for Bar_Track must be Off, Auto,  or On.\n\n"}};
    case Rule::kPosition:
      return {{"Float",
               "Value for " + n +
                   " must be Constant, Beginning_Of_Light_Bar, End_Of_Light_Bar, "
                   "Cursor_Plus_Constant, Cursor_Minus_Constant, Cursor_Plus_Attribute, "
                   "Cursor_Minus_Attribute, Constant_Plus_Attribute, Constant_Minus_Attribute, "
                   "Beginning_Of_Focus_Window, End_OF_Focus_Window, "
                   "Beginning_Of_Focus_Window_Plus_Constant, "
                   "Beginning_Of_Focus_Window_Minus_Constant, End_Of_Focus_Window_Plus_Constant, "
                   "End_Of_Focus_Window_Minus_Constant, Off, Hyperactive, No, Yes, Any_Change, "
                   "Contains_Attribute, Does_Not_Contain_Attribute,  or Contains_String.\n\n"}};
    case Rule::kUserStatus:
      return {{"Hyperactive", "Value for Status must be Neutral, Silent, Speak,  or Float.\n\n"}};
    case Rule::kHyperactiveStatus:
      return {{"Float", "Value for Status must be Off,  or Hyperactive.\n\n"}};
    case Rule::kInterrupt:
      return {{"Maybe", "Value for Interrupt must be No,  or Yes.\n\n"}};
    case Rule::kTrigger:
      return {{"Contains_Mouse",
               "Value for Trigger_On must be Any_Change, Contains_Attribute, "
               "Does_Not_Contain_Attribute, Contains_String, Does_Not_Contain_String, "
               "Contains_Caret, Does_Not_Contain_Caret, Contains_Focus,  or "
               "Does_Not_Contain_Focus.\n\n"}};
    case Rule::kFloatString:
      // 11 characters, one more than the longest accepted text. Length is tested when compiling; a
      // search takes such a text without an error and finds no match for it.
      return {{"01234567890", "String must be less than 11 characters.\n", true}};
    case Rule::kCommentLine:
      return {{std::string(26, 'c'), "String must be less than 26 characters.\n", true}};
    case Rule::kSearchString:
      return {{std::string(33, 's'), "String must be less than 33 characters.\n", true}};
    default:
      return {};
  }
}

// Three windows of each kind: every error is written, and counted, once per window.
TEST(WindowOptionsErrors, EachWindowOfTheRangeReportsTheErrorInBothModes) {
  // User windows 2, 3 and 4, and hyperactive windows X, Y and Z. Both ranges hold three windows,
  // so the same tripled error and the same count of 3 fit either.
  const WindowRange ranges[] = {user_windows(2, 5), hyperactive_windows('X', 'Z')};
  for (const OptionCase& option : kOptions) {
    for (const WindowRange& range : ranges) {
      const Rule rule = range.user ? option.user_rule : option.hyperactive_rule;
      for (const Rejected& r : rejected_values(rule, option.name)) {
        for (bool search_mode : {false, true}) {
          Job job = make_job(search_mode);
          const SetImage before = job.image;
          std::string value = r.value;
          testing::apply_window_line(job, option_number(option.name), range, value);
          const std::string what = std::string(option.name) + " = " + r.value +
                                   (range.user ? " user" : " hyperactive") +
                                   (search_mode ? " search" : " compile");
          // An error is missing in one case alone: a search with a value that only compiling
          // refuses. The log is then empty and the error count 0.
          const bool reported = !search_mode || !r.compile_only;
          const std::string error = line_error(r.message);
          EXPECT_EQ(log_of(job), reported ? error + error + error : "") << what;
          EXPECT_EQ(job.file.error_count, reported ? 3 : 0) << what;
          EXPECT_EQ(job.file.match_count, 0) << what;
          // A refused value leaves the whole image alone, so no window may be partly written
          // before its error is found.
          EXPECT_EQ(job.image, before) << what;
        }
      }
    }
  }
}

// An option for the other kind of window, the commands of a user window among them, changes
// nothing and says nothing, whatever its value.
TEST(WindowOptionsOtherKind, DoNothingAndSayNothing) {
  for (const OptionCase& option : kOptions) {
    for (const WindowRange& range : {user_windows(0, 50), hyperactive_windows('A', 'Z')}) {
      // Leaves just the pairs where the option has no field in this kind of window, such as
      // Chain_Read for hyperactive windows or Interrupt for user windows.
      if ((range.user ? option.user_rule : option.hyperactive_rule) != Rule::kNone) continue;
      for (bool search_mode : {false, true}) {
        // Some of these values would be accepted under the other kind's rule, such as Beep for a
        // command or Yes for Interrupt, and others would be errors there. Applying the wrong rule
        // would therefore show as a changed image or as a logged error.
        for (std::string value : {"0", "Beep", "Yes", "None", "10", "junk junk"}) {
          Job job = make_job(search_mode);
          const SetImage before = job.image;
          const LineResult result =
              testing::apply_window_line(job, option_number(option.name), range, value);
          const std::string what = std::string(option.name) + " = " + value;
          EXPECT_EQ(job.image, before) << what;
          EXPECT_EQ(log_of(job), "") << what;
          EXPECT_EQ(job.file.error_count + job.file.match_count, 0) << what;
          EXPECT_FALSE(result.listed) << what;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The range loop.

TEST(WindowOptionsRange, EveryWindowOfTheRangeAndNoOther) {
  struct Case {
    WindowRange range;
    std::vector<std::size_t> records;
  };
  std::vector<std::size_t> all_user, all_hyperactive;
  for (std::size_t n = 0; n < 50; ++n) all_user.push_back(layout::user_window_record(n));
  for (std::size_t k = 0; k < 26; ++k)
    all_hyperactive.push_back(layout::hyperactive_window_record(k));
  // Covers both full ranges, the last window of each kind alone, and two ranges without windows:
  // one whose end lies before its start and one whose end equals it. Those two must write nothing
  // and log nothing.
  const Case cases[] = {
      {user_windows(0, 50), all_user},
      {hyperactive_windows('A', 'Z'), all_hyperactive},
      {user_windows(49, 50), {layout::user_window_record(49)}},
      {hyperactive_windows('Z', 'Z'), {layout::hyperactive_window_record(25)}},
      {user_windows(7, 4), {}},
      {user_windows(5, 5), {}},
  };
  for (const Case& c : cases) {
    Job job = make_job(false);
    SetImage expected = job.image;
    // Left serves both kinds here because it takes a coordinate at the same offset in either
    // record.
    for (std::size_t record : c.records) write_word(expected, record + geometry::kLeft, 77);
    std::string value = "77";
    testing::apply_window_line(job, option_number("Left"), c.range, value);
    EXPECT_EQ(job.image, expected) << c.range.first << "-" << c.range.end;
    EXPECT_EQ(log_of(job), "");
  }
}

// The line is found only when every window of its range matched; a range without windows is
// never found.
TEST(WindowOptionsRange, ALineNeedsAMatchFromEveryWindow) {
  struct Case {
    WindowRange range;
    int needed;
  };
  // The number needed is the number of windows: 50 for 0 to 49, 26 for A to Z, 3 for A to C. The
  // range from 7 to 4 has none but still needs 1, a number its zero matches cannot reach; a need
  // of 0 would be met without any match.
  const Case cases[] = {
      {user_windows(0, 50), 50}, {hyperactive_windows('A', 'Z'), 26}, {user_windows(3, 4), 1},
      {user_windows(7, 4), 1},   {hyperactive_windows('A', 'C'), 3},
  };
  for (const Case& c : cases) {
    for (bool search_mode : {false, true}) {
      Job job = make_job(search_mode);
      std::string value = "1";
      const LineResult result =
          testing::apply_window_line(job, option_number("Left"), c.range, value);
      EXPECT_EQ(result.matches_needed, c.needed) << c.range.first << "-" << c.range.end;
    }
  }
}

// Checking one window never changes the text that the next one checks or the listing shows.
TEST(WindowOptionsRange, EveryWindowSeesTheValueAsWritten) {
  struct Case {
    std::string option;
    WindowRange range;
    std::string value;
    std::string listed;
  };
  // These values have a stored form that differs from their text: None and the 0xFF byte become
  // -1, Speak_Window B is split into a kind and a letter, and Save As is stored in lower case.
  // None of that may leak into the value that the next window sees.
  const Case cases[] = {
      {"Chain_Read", user_windows(0, 3), "None",
       "Window#0_Chain_Read = None\nWindow#1_Chain_Read = None\nWindow#2_Chain_Read = None\n"},
      {"Chain_Read", user_windows(8, 10), "\xFF",
       "Window#8_Chain_Read = \xFF\nWindow#9_Chain_Read = \xFF\n"},
      {"First_Command", hyperactive_windows('A', 'B'), "Speak_Window B",
       "Window#A_First_Command = Speak_Window B\nWindow#B_First_Command = Speak_Window B\n"},
      {"Search_For_String", hyperactive_windows('Y', 'Z'), "Save As",
       "Window#Y_Search_For_String = Save As\nWindow#Z_Search_For_String = Save As\n"},
  };
  for (const Case& c : cases) {
    // Compile into a blank record, then search the compiled image with the same text.
    Job compile = make_job(false);
    // The same string goes through the compile and then the search, so a change made to it while
    // compiling would also show in the listing below.
    std::string value = c.value;
    testing::apply_window_line(compile, option_number(c.option), c.range, value);
    EXPECT_EQ(compile.file.error_count, 0) << c.option;

    Job search = make_job(true);
    search.image = compile.image;
    testing::apply_window_line(search, option_number(c.option), c.range, value);
    EXPECT_EQ(log_of(search), "/t/app.000 contains the following options:\n" + c.listed)
        << c.option;
  }
}

// ---------------------------------------------------------------------------------------------
// The commands of a hyperactive window.

constexpr std::size_t kCommandOptions[] = {46, 47, 48};

// What one command value must leave in the record: the kind word and, depending on place, an
// argument in number or in text.
struct CommandStore {
  std::string value;
  int kind;
  // The argument fields are separate places in the record. Activate_Window and
  // Route_Mouse_To_Window both use kWindow and differ in kind alone, while Speak_Window has a
  // field of its own.
  enum class Place { kNone, kHotKey, kSpeakWindow, kSpeakString, kWindow, kSetFile } place;
  int number;
  // A view into text that must live as long as the table, which is why the 32 letters w below are
  // written out as a literal instead of being built.
  std::string_view text;
};
using Place = CommandStore::Place;

// Beep and Undefined ignore what follows them. Speak_Window stores a number from 0 to 49 as it is
// and a letter as its upper-case character code, so b gives 66 and cannot be confused with a
// numbered window. Several blanks, a tab or a vertical tab may stand before the argument.
// Execute_Hot_Key stores the action's index in kHotKeyActionNames, 172 for next_link.
const CommandStore kCommandStores[] = {
    {"Undefined", 0, Place::kNone, 0, {}},
    {"undefined and more", 0, Place::kNone, 0, {}},
    {"Speak_Light_Bar", 3, Place::kNone, 0, {}},
    {"Beep", 7, Place::kNone, 0, {}},
    {"BEEP twice", 7, Place::kNone, 0, {}},
    {"Speak_Window 5", 1, Place::kSpeakWindow, 5, {}},
    {"speak_window b", 1, Place::kSpeakWindow, 'B', {}},
    {"Speak_Window 07", 1, Place::kSpeakWindow, 7, {}},
    {"Speak_Window   Z", 1, Place::kSpeakWindow, 'Z', {}},
    {"Speak_Window\t\v 49", 1, Place::kSpeakWindow, 49, {}},
    {"Speak_String Good morning", 2, Place::kSpeakString, 0, "Good morning"},
    {"Speak_String " + std::string(32, 'w'), 2, Place::kSpeakString, 0,
     "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},
    {"Speak_String", 2, Place::kSpeakString, 0, ""},
    {"Activate_Window 49", 4, Place::kWindow, 49, {}},
    {"activate_window 0", 4, Place::kWindow, 0, {}},
    {"Route_Mouse_To_Window 12", 8, Place::kWindow, 12, {}},
    {"Load_Disk_Set Notepad.001", 5, Place::kSetFile, 0, "Notepad.001"},
    {"Load_Disk_Set abcdefghij.123", 5, Place::kSetFile, 0, "abcdefghij.123"},
    {"Execute_Hot_Key next_link", 6, Place::kHotKey, 172, {}},
    {"Execute_Hot_Key PRIOR_CHARACTER", 6, Place::kHotKey, 0, {}},
    {"Execute_Hot_Key Office_50", 6, Place::kHotKey, 269, {}},
};

// Writes the kind and at most one argument field; command runs from 1 to 3. For a command without
// an argument the other fields keep their contents, which is how the compile test notices if they
// are cleared.
void put_command(SetImage& image, std::size_t record, std::size_t command, const CommandStore& c) {
  write_word(image, record + hyper::command_kind(command), c.kind);
  switch (c.place) {
    case Place::kNone:
      return;
    case Place::kHotKey:
      write_word(image, record + hyper::hot_key_argument(command), c.number);
      return;
    case Place::kSpeakWindow:
      write_word(image, record + hyper::speak_window_argument(command), c.number);
      return;
    case Place::kSpeakString:
      write_text(image, record + hyper::speak_string_argument(command), hyper::kSpeakStringWidth,
                 c.text);
      return;
    case Place::kWindow:
      write_word(image, record + hyper::window_argument(command), c.number);
      return;
    case Place::kSetFile:
      write_text(image, record + hyper::set_file_argument(command), hyper::kSetFileWidth, c.text);
      return;
  }
}

// Each command writes its kind and its own argument place; every other place of the record,
// those of the same command included, keeps what it held.
TEST(WindowCommandsCompile, WriteTheKindAndTheirOwnArgumentOnly) {
  for (std::size_t option : kCommandOptions) {
    // Options 46, 47 and 48 are the first, second and third command, and the layout functions
    // count commands from 1.
    const std::size_t command = option - 45;
    for (const CommandStore& c : kCommandStores) {
      Job job = make_job(false);
      SetImage expected = job.image;
      put_command(expected, layout::hyperactive_window_record(0), command, c);
      put_command(expected, layout::hyperactive_window_record(1), command, c);
      std::string value = c.value;
      CheckedValue checked;
      testing::apply_window_line(job, static_cast<int>(option), hyperactive_windows('A', 'B'),
                                 value, &checked);
      // The other argument fields still hold the 0xAA fill in the expected image, so clearing them
      // along with a new command would fail here.
      EXPECT_EQ(job.image, expected) << command << ": " << c.value;
      EXPECT_EQ(log_of(job), "") << c.value;
      EXPECT_EQ(checked.shown, c.value);
    }
  }
}

// A search counts one match for each window whose command holds the kind and the argument.
TEST(WindowCommandsSearch, MatchTheKindTogetherWithTheArgument) {
  for (const CommandStore& c : kCommandStores) {
    Job job = make_job(true);
    put_command(job.image, layout::hyperactive_window_record(2), 2, c);
    put_command(job.image, layout::hyperactive_window_record(3), 2, c);
    // Window E holds the argument under another kind.
    put_command(job.image, layout::hyperactive_window_record(4), 2, c);
    // Window E needs a kind that differs from the one searched for. That is 7, except for Beep,
    // whose own kind is 7, where 3 is used. For commands without an argument the kind is all there
    // is to tell the windows apart.
    write_word(job.image, layout::hyperactive_window_record(4) + hyper::command_kind(2),
               c.kind == 7 ? 3 : 7);
    const SetImage before = job.image;
    std::string value = c.value;
    testing::apply_window_line(job, 47, hyperactive_windows('C', 'E'), value);
    // Windows C and D match and E does not, although the range takes in all three.
    EXPECT_EQ(job.file.match_count, 2) << c.value;
    EXPECT_EQ(log_of(job),
              "/t/app.000 contains the following options:\nWindow#C_Second_Command = " + c.value +
                  "\nWindow#D_Second_Command = " + c.value + "\n")
        << c.value;
    EXPECT_EQ(job.image, before);
  }
}

// Searching compares the text arguments ignoring case and tests no length; a stored text
// without a NUL in its field is read as its whole width, never past it.
TEST(WindowCommandsSearch, TextArgumentsCompareIgnoringCase) {
  const std::size_t record = layout::hyperactive_window_record(0);
  struct Case {
    std::string stored;  // written over the field's whole width when as long as it
    int kind;
    std::size_t field, width;
    std::string value;
    bool matches;
  };
  // Fills the 33-byte field to its end without a NUL. Compiling refuses a text this long, so the
  // image has to be written by hand.
  const std::string full_string(33, 'm');
  // The whole text must agree: Good does not find Good morning. 33 letters m find the full field
  // and 34 do not, which shows that the stored text ends at the field's width. Reading on would
  // take in bytes of other fields and lose the match that is expected for 33.
  const Case cases[] = {
      {"Good morning", 2, hyper::speak_string_argument(1), 33, "Speak_String GOOD MORNING", true},
      {"Good morning", 2, hyper::speak_string_argument(1), 33, "Speak_String Good", false},
      {full_string, 2, hyper::speak_string_argument(1), 33, "Speak_String " + full_string, true},
      {full_string, 2, hyper::speak_string_argument(1), 33, "Speak_String " + full_string + "m",
       false},
      {"notepad.001", 5, hyper::set_file_argument(1), 15, "Load_Disk_Set NOTEPAD.001", true},
      {"notepad.001", 5, hyper::set_file_argument(1), 15, "Load_Disk_Set notepad.002", false},
      {"abcdefghijklmno", 5, hyper::set_file_argument(1), 15, "Load_Disk_Set ABCDEFGHIJKLMNO",
       true},
  };
  for (const Case& c : cases) {
    Job job = make_job(true);
    write_word(job.image, record + hyper::command_kind(1), c.kind);
    // Puts zeros after a text shorter than the field. One that is as long as the field gets none
    // and so ends without a NUL.
    for (std::size_t i = 0; i < c.width; ++i)
      job.image[record + c.field + i] = i < c.stored.size() ? c.stored[i] : 0;
    std::string value = c.value;
    testing::apply_window_line(job, 46, hyperactive_windows('A', 'A'), value);
    EXPECT_EQ(job.file.match_count, c.matches ? 1 : 0) << c.value;
    // A text longer than compiling accepts, such as the 34 letters, is simply a value that does
    // not match in a search, not an error.
    EXPECT_EQ(job.file.error_count, 0) << c.value;
  }
}

struct CommandError {
  std::string value;
  // Holds the complete log text, prefix included, because the hot key errors do not have the form
  // that line_error builds.
  std::string log;  // for one window
  bool compile_only = false;
};

// The command is the text up to the first blank, so Speak Window 3 is reported as Speak and
// Speak_Window3 as a whole. Range errors print the command in its table spelling even when the
// line has activate_window, while unknown commands and hot keys are quoted as written.
// Load_Disk_Set takes 14 characters, and abcdefghij.1234 has 15. Its error has no line end, so the
// errors of the three windows run together on one line.
const CommandError kCommandErrors[] = {
    {"Speak_Window 50",
     line_error("Value for Speak_Window must be between 0 and 49 or A and Z.\n\n")},
    {"Speak_Window 5x",
     line_error("Value for Speak_Window must be between 0 and 49 or A and Z.\n\n")},
    {"Speak_Window", line_error("Value for Speak_Window must be between 0 and 49 or A and Z.\n\n")},
    {"Speak_Window *",
     line_error("Value for Speak_Window must be between 0 and 49 or A and Z.\n\n")},
    {"Activate_Window D", line_error("Value for Activate_Window must be between 0 and 49.\n\n")},
    {"Activate_Window 50", line_error("Value for Activate_Window must be between 0 and 49.\n\n")},
    {"activate_window 007", line_error("Value for Activate_Window must be between 0 and 49.\n\n")},
    {"Activate_Window", line_error("Value for Activate_Window must be between 0 and 49.\n\n")},
    {"Route_Mouse_To_Window 1a",
     line_error("Value for Route_Mouse_To_Window must be between 0 and 49.\n\n")},
    {"Speak_String " + std::string(33, 'w'),
     line_error("String must be less than 33 characters.\n"), true},
    {"Load_Disk_Set abcdefghij.1234", line_error("abcdefghij.1234 is not a proper file name."),
     true},
    {"Execute_Hot_Key Menu",
     "Error: /t/app.t00 7 Menu is not a valid hot key that can be executed by a hyperactive "
     "window.\n",
     true},
    {"Execute_Hot_Key Any_Hot_Key",
     "Error: /t/app.t00 7 Any_Hot_Key is not a valid hot key that can be executed by a "
     "hyperactive window.\n",
     true},
    {"Execute_Hot_Key Next_Links",
     "Error: /t/app.t00 7 Next_Links is not a valid hot key that can be executed by a "
     "hyperactive window.\n",
     true},
    {"Execute_Hot_Key",
     "Error: /t/app.t00 7  is not a valid hot key that can be executed by a hyperactive "
     "window.\n",
     true},
    {"Speek_Window 3", line_error("Speek_Window is not a hyperactive window command.\n\n")},
    {"Speak_Window3", line_error("Speak_Window3 is not a hyperactive window command.\n\n")},
    {"Speak Window 3", line_error("Speak is not a hyperactive window command.\n\n")},
};

// Every window of the range reports the error and keeps its command as it was; the errors a
// search does not test leave it silent, matching nothing.
TEST(WindowCommandsErrors, AreReportedOncePerWindowInTheirModes) {
  for (const CommandError& e : kCommandErrors) {
    for (bool search_mode : {false, true}) {
      Job job = make_job(search_mode);
      const SetImage before = job.image;
      std::string value = e.value;
      testing::apply_window_line(job, 48, hyperactive_windows('A', 'C'), value);
      const bool reported = !search_mode || !e.compile_only;
      // Windows A, B and C report the same text, one after another. For the errors marked
      // compile_only a search logs nothing at all.
      EXPECT_EQ(log_of(job), reported ? e.log + e.log + e.log : "")
          << e.value << (search_mode ? " search" : " compile");
      EXPECT_EQ(job.file.error_count, reported ? 3 : 0) << e.value;
      EXPECT_EQ(job.file.match_count, 0) << e.value;
      EXPECT_EQ(job.image, before) << e.value;
    }
  }
}

// The actions a hyperactive window may not execute, by name; every other action of the list
// is stored by its index.
TEST(WindowCommandsExecuteHotKey, RefusesExactlyTheExcludedActions) {
  // Spelled exactly as in kHotKeyActionNames, since the lookup below uses the name before it is
  // put in lower case. Route_Mouse_To_Window is refused as a hot key although it is a command in
  // its own right, with kind 8.
  const std::set<std::string_view> excluded = {
      "Read_Any_Window",
      "Label_field_name",
      "Any_Line",
      "Menu",
      "Drag_And_drop",
      "Route_Mouse_To_Window",
      "Mouse_Search",
      "Continue_Mouse_Search",
      "Capture_Pointer",
      "Edit_dictionaries",
      "Application_Help",
      "Select_User_Window",
      "User_Window_Coordinates",
      "User_Window_Definition",
      "Select_Hyperactive_Window",
      "Hyperactive_Window_Coordinates",
      "Hyperactive_Window_Definition",
      "Sys_Tray",
      "Reclass",
      "Load_Set",
      "Any_Hot_Key",
  };
  const std::size_t record = layout::hyperactive_window_record(0);
  int refused = 0;
  for (std::size_t action = 0; action < kHotKeyActionNames.size(); ++action) {
    const std::string name(kHotKeyActionNames[action]);
    Job job = make_job(false);
    const SetImage before = job.image;
    // The line gives the name in lower case, so the loop also checks that action names are found
    // whatever their case.
    std::string value = "Execute_Hot_Key " + lower_cased(name);
    testing::apply_window_line(job, 46, hyperactive_windows('A', 'A'), value);
    if (excluded.count(name) != 0) {
      ++refused;
      EXPECT_EQ(job.file.error_count, 1) << name;
      EXPECT_EQ(job.image, before) << name;
    } else {
      EXPECT_EQ(job.file.error_count, 0) << name;
      EXPECT_EQ(read_word(job.image, record + hyper::command_kind(1)), 6) << name;
      // The position in the list is what the record stores, so moving an action in
      // kHotKeyActionNames would change what existing records mean.
      EXPECT_EQ(read_word(job.image, record + hyper::hot_key_argument(1)), static_cast<int>(action))
          << name;
    }
  }
  // A misspelt name in the excluded set fits no action and would go unnoticed in the loop. It
  // leaves this count short of the size of the set.
  EXPECT_EQ(refused, static_cast<int>(excluded.size()));

  // A search never matches an excluded action, even one whose index the command holds.
  Job search = make_job(true);
  // Gives the window exactly what a match would need, kind 6 and the index of Menu, so that the
  // silence checked below comes from the exclusion and not from a difference in the record.
  write_word(search.image, record + hyper::command_kind(1), 6);
  write_word(search.image, record + hyper::hot_key_argument(1), 55);  // Menu
  std::string value = "Execute_Hot_Key Menu";
  testing::apply_window_line(search, 46, hyperactive_windows('A', 'A'), value);
  EXPECT_EQ(search.file.match_count + search.file.error_count, 0);
  EXPECT_EQ(log_of(search), "");
}

}  // namespace
}  // namespace tolvane
