#include "windows/window_options.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/line_errors.h"
#include "base/log.h"
#include "keys/hot_keys.h"
#include "values/explanation.h"
#include "values/value_parsers.h"

namespace tolvane {
namespace {

namespace geometry = layout::window_geometry;
namespace user = layout::user_window;
namespace hyperactive = layout::hyperactive_window;

// Each list: position is the stored number.
constexpr std::string_view kBarTrackWords[] = {"Off", "Auto", "On"};
constexpr std::string_view kUserStatusWords[] = {"Neutral", "Silent", "Speak", "Float"};
constexpr std::string_view kHyperactiveStatusWords[] = {"Off", "Hyperactive"};
constexpr std::string_view kInterruptWords[] = {"No", "Yes"};
constexpr std::string_view kTriggerWords[] = {
    "Any_Change",
    "Contains_Attribute",
    "Does_Not_Contain_Attribute",
    "Contains_String",
    "Does_Not_Contain_String",
    "Contains_Caret",
    "Does_Not_Contain_Caret",
    "Contains_Focus",
    "Does_Not_Contain_Focus",
};
// The float positions of an edge. The list goes on past the positions proper with words of other
// options, from "Off" to "Contains_String", and every one of them is accepted.
constexpr std::string_view kPositionWords[] = {
    "Constant",
    "Beginning_Of_Light_Bar",
    "End_Of_Light_Bar",
    "Cursor_Plus_Constant",
    "Cursor_Minus_Constant",
    "Cursor_Plus_Attribute",
    "Cursor_Minus_Attribute",
    "Constant_Plus_Attribute",
    "Constant_Minus_Attribute",
    "Beginning_Of_Focus_Window",
    "End_OF_Focus_Window",
    "Beginning_Of_Focus_Window_Plus_Constant",
    "Beginning_Of_Focus_Window_Minus_Constant",
    "End_Of_Focus_Window_Plus_Constant",
    "End_Of_Focus_Window_Minus_Constant",
    "Off",
    "Hyperactive",
    "No",
    "Yes",
    "Any_Change",
    "Contains_Attribute",
    "Does_Not_Contain_Attribute",
    "Contains_String",
};
// The command words of a hyperactive window, the first word of a command value; position is the
// stored command kind.
constexpr std::string_view kCommandWords[] = {
    "Undefined",     "Speak_Window",    "Speak_String", "Speak_Light_Bar",       "Activate_Window",
    "Load_Disk_Set", "Execute_Hot_Key", "Beep",         "Route_Mouse_To_Window",
};

enum CommandKind : int {
  kUndefined = 0,
  kSpeakWindow = 1,
  kSpeakString = 2,
  kSpeakLightBar = 3,
  kActivateWindow = 4,
  kLoadDiskSet = 5,
  kExecuteHotKey = 6,
  kBeep = 7,
  kRouteMouseToWindow = 8,
};

constexpr int kFalse = 0;
constexpr int kTrue = 1;
constexpr int kBlack = 0;
constexpr int kWhite = 255;
constexpr int kChainNone = -1;
constexpr int kBarTrackAuto = 1;
constexpr int kConstant = 0;
constexpr int kNeutral = 0;
constexpr int kStatusOff = 0;
constexpr int kNo = 0;
constexpr int kAnyChange = 0;
constexpr int kLowestWindow = 0;
constexpr int kHighestWindow = kHighestUserWindow;

constexpr OptionRule coordinate(std::string_view name, std::size_t field) {
  return number_rule(name, field, 0, 0, 9999, 4);
}
constexpr OptionRule colour(std::string_view name, std::size_t field, int default_value) {
  return byte_number_rule(name, field, default_value, 0, 255, 3);
}
constexpr OptionRule position(std::string_view name, std::size_t field) {
  return keyword_list_rule(name, field, kConstant, kPositionWords);
}
constexpr OptionRule float_string(std::string_view name, std::size_t field) {
  return string_rule(name, field, user::kFloatStringWidth);
}
// A chained window is a user window number; "None" chains none.
constexpr OptionRule chain(std::string_view name, std::size_t field) {
  return none_or_number_as_written_rule(
      name, field, kChainNone, kLowestWindow, kHighestWindow, 2,
      "Value for %s must either be None or between %d and %d.\n\n");
}
// Command 1, 2 or 3: its word is looked up among the command words and its kind is stored in
// the command's kind word; each kind's argument goes to a place of its own.
constexpr OptionRule command(std::string_view name, std::size_t number) {
  return keyword_list_rule(name, hyperactive::command_kind(number), kUndefined, kCommandWords);
}

struct WindowOption {
  OptionRule user;
  OptionRule hyperactive;
};

constexpr WindowOption both(const OptionRule& rule) {
  return {rule, rule};
}
constexpr WindowOption user_only(const OptionRule& rule) {
  return {rule, no_field_rule(rule.name)};
}
constexpr WindowOption hyperactive_only(const OptionRule& rule) {
  return {no_field_rule(rule.name), rule};
}

// Position is the option number.
constexpr std::array<WindowOption, kWindowOptionCount> kWindowOptions = {{
    {no_field_rule("Active_Standard_Window_ID"), no_field_rule("Active_Standard_Window_ID")},
    both(explained(coordinate("Left", geometry::kLeft),
                   "Sets the coordinate of the window's left edge.")),
    both(explained(true_false_rule("Offset_From_Left", geometry::kOffsetFromLeft, kTrue),
                   "Sets the offset flag of the window's left edge.")),
    both(explained(coordinate("Right", geometry::kRight),
                   "Sets the coordinate of the window's right edge.")),
    both(explained(true_false_rule("Offset_From_Right", geometry::kOffsetFromRight, kTrue),
                   "Sets the offset flag of the window's right edge.")),
    both(explained(coordinate("Top", geometry::kTop),
                   "Sets the coordinate of the window's top edge.")),
    both(explained(true_false_rule("Offset_From_Top", geometry::kOffsetFromTop, kTrue),
                   "Sets the offset flag of the window's top edge.")),
    both(explained(coordinate("Bottom", geometry::kBottom),
                   "Sets the coordinate of the window's bottom edge.")),
    both(explained(true_false_rule("Offset_From_Bottom", geometry::kOffsetFromBottom, kTrue),
                   "Sets the offset flag of the window's bottom edge.")),
    user_only(explained(colour("Red_Foreground", user::kRedForeground, kBlack),
                        "Sets the red part of the window's foreground colour.")),
    user_only(explained(colour("Green_Foreground", user::kGreenForeground, kBlack),
                        "Sets the green part of the window's foreground colour.")),
    user_only(explained(colour("Blue_Foreground", user::kBlueForeground, kBlack),
                        "Sets the blue part of the window's foreground colour.")),
    user_only(explained(
        true_false_rule("Match_Any_Foreground_Color", user::kMatchAnyForegroundColor, kTrue),
        "Sets whether the window matches any foreground colour.")),
    user_only(explained(colour("Red_Background", user::kRedBackground, kWhite),
                        "Sets the red part of the window's background colour.")),
    user_only(explained(colour("Green_Background", user::kGreenBackground, kWhite),
                        "Sets the green part of the window's background colour.")),
    user_only(explained(colour("Blue_Background", user::kBlueBackground, kWhite),
                        "Sets the blue part of the window's background colour.")),
    user_only(explained(
        true_false_rule("Match_Any_Background_Color", user::kMatchAnyBackgroundColor, kTrue),
        "Sets whether the window matches any background colour.")),
    user_only(explained(chain("Chain_Read", user::kChainRead),
                        "Sets the user window that is chained to the window, or None for none.")),
    user_only(true_false_rule("Speak_And_Spell", user::kSpeakAndSpell, kFalse)),
    user_only(explained(colour("Red_Lightbar_Foreground", user::kRedLightbarForeground, kWhite),
                        "Sets the red part of the light bar's foreground colour.")),
    user_only(explained(colour("Green_Lightbar_Foreground", user::kGreenLightbarForeground, kWhite),
                        "Sets the green part of the light bar's foreground colour.")),
    user_only(explained(colour("Blue_Lightbar_Foreground", user::kBlueLightbarForeground, kWhite),
                        "Sets the blue part of the light bar's foreground colour.")),
    user_only(explained(colour("Red_Lightbar_Background", user::kRedLightbarBackground, kBlack),
                        "Sets the red part of the light bar's background colour.")),
    user_only(explained(colour("Green_Lightbar_Background", user::kGreenLightbarBackground, kBlack),
                        "Sets the green part of the light bar's background colour.")),
    user_only(explained(colour("Blue_Lightbar_Background", user::kBlueLightbarBackground, kBlack),
                        "Sets the blue part of the light bar's background colour.")),
    user_only(explained(
        true_false_rule("Auto_Determine_Light_Bar_Color", user::kAutoDetermineLightBarColor, kTrue),
        "Sets whether the light bar's colour is determined automatically.")),
    user_only(keyword_list_rule("Bar_Track", user::kBarTrack, kBarTrackAuto, kBarTrackWords)),
    user_only(explained(position("Float_Left_Position", geometry::kFloatLeftPosition),
                        "Sets how the window's left edge floats.")),
    user_only(explained(float_string("Float_Left_String", user::kFloatLeftString),
                        "Sets the float string of the window's left edge.")),
    user_only(explained(position("Float_Right_Position", geometry::kFloatRightPosition),
                        "Sets how the window's right edge floats.")),
    user_only(explained(float_string("Float_Right_String", user::kFloatRightString),
                        "Sets the float string of the window's right edge.")),
    user_only(explained(position("Float_Top_Position", geometry::kFloatTopPosition),
                        "Sets how the window's top edge floats.")),
    user_only(explained(float_string("Float_Top_String", user::kFloatTopString),
                        "Sets the float string of the window's top edge.")),
    user_only(explained(position("Float_Bottom_Position", geometry::kFloatBottomPosition),
                        "Sets how the window's bottom edge floats.")),
    user_only(explained(float_string("Float_Bottom_String", user::kFloatBottomString),
                        "Sets the float string of the window's bottom edge.")),
    {explained(keyword_list_rule("Status", user::kStatus, kNeutral, kUserStatusWords),
               "Sets the status of the window."),
     explained(
         keyword_list_rule("Status", hyperactive::kStatus, kStatusOff, kHyperactiveStatusWords),
         "Sets the status of the window.")},
    {explained(string_rule("Comment_Line", user::kCommentLine, user::kCommentLineWidth),
               "Sets the comment line of the window."),
     explained(
         string_rule("Comment_Line", hyperactive::kCommentLine, hyperactive::kCommentLineWidth),
         "Sets the comment line of the window.")},
    hyperactive_only(keyword_list_rule("Interrupt", hyperactive::kInterrupt, kNo, kInterruptWords)),
    hyperactive_only(explained(
        keyword_list_rule("Trigger_On", hyperactive::kTriggerOn, kAnyChange, kTriggerWords),
        "Sets the condition that sets the hyperactive window off.")),
    hyperactive_only(explained(colour("Search_Attribute_Red_Foreground",
                                      hyperactive::kSearchAttributeRedForeground, kWhite),
                               "Sets the red part of the foreground colour that a trigger on a "
                               "text attribute looks for.")),
    hyperactive_only(explained(colour("Search_Attribute_Green_Foreground",
                                      hyperactive::kSearchAttributeGreenForeground, kWhite),
                               "Sets the green part of the foreground colour that a trigger on a "
                               "text attribute looks for.")),
    hyperactive_only(explained(colour("Search_Attribute_Blue_Foreground",
                                      hyperactive::kSearchAttributeBlueForeground, kWhite),
                               "Sets the blue part of the foreground colour that a trigger on a "
                               "text attribute looks for.")),
    hyperactive_only(explained(colour("Search_Attribute_Red_Background",
                                      hyperactive::kSearchAttributeRedBackground, kBlack),
                               "Sets the red part of the background colour that a trigger on a "
                               "text attribute looks for.")),
    hyperactive_only(explained(colour("Search_Attribute_Green_Background",
                                      hyperactive::kSearchAttributeGreenBackground, kBlack),
                               "Sets the green part of the background colour that a trigger on a "
                               "text attribute looks for.")),
    hyperactive_only(explained(colour("Search_Attribute_Blue_Background",
                                      hyperactive::kSearchAttributeBlueBackground, kBlack),
                               "Sets the blue part of the background colour that a trigger on a "
                               "text attribute looks for.")),
    // Stored in lower case; a search compares it ignoring case, whatever its length.
    hyperactive_only(
        explained(lower_case_string_rule("Search_For_String", hyperactive::kSearchForString,
                                         hyperactive::kSearchForStringWidth),
                  "Sets the string that a trigger on a string looks for.")),
    hyperactive_only(explained(command("First_Command", 1),
                               "Sets the first of the three commands that Orvanex carries out for "
                               "the hyperactive window, with its argument.")),
    hyperactive_only(explained(command("Second_Command", 2),
                               "Sets the second of the three commands that Orvanex carries out for "
                               "the hyperactive window, with its argument.")),
    hyperactive_only(explained(command("Third_Command", 3),
                               "Sets the third of the three commands that Orvanex carries out for "
                               "the hyperactive window, with its argument.")),
}};

// The three commands, in the order of their command numbers 1 to 3.
constexpr int kFirstCommandOption = 46;
constexpr int kLastCommandOption = 48;
static_assert(kWindowOptions[kFirstCommandOption].hyperactive.name == "First_Command");
static_assert(kWindowOptions[kLastCommandOption].hyperactive.name == "Third_Command");

constexpr bool names_agree() {
  for (const WindowOption& option : kWindowOptions)
    if (option.user.name != option.hyperactive.name) return false;
  return true;
}
static_assert(names_agree(), "both kinds of window name each option alike");

constexpr std::array<OptionRule, kWindowOptionCount> rules_of_kind(bool user_windows) {
  std::array<OptionRule, kWindowOptionCount> rules{};
  for (std::size_t i = 0; i < kWindowOptionCount; ++i)
    rules[i] = user_windows ? kWindowOptions[i].user : kWindowOptions[i].hyperactive;
  return rules;
}

// ---------------------------------------------------------------------------------------------
// The range loop and the search listing.

// A matched window is listed as "Window#", its number or capital letter, then the line's listing
// tail: "_", the option, " = " and the value.
constexpr std::string_view kWindowPrefix = "Window#";

// The windows of the range that have a record of the range's kind. The dispatcher passes no
// others; a range beyond them is cut to them so that no record outside its block is reached.
struct Windows {
  int first;
  int end;
  int count() const { return end > first ? end - first : 0; }
};

Windows windows_of(const WindowRange& range) {
  if (range.user) return {std::max(range.first, 0), std::min(range.end, kUserWindowCount)};
  return {std::max(range.first, kFirstHyperactiveWindow),
          std::min(range.end, kEndHyperactiveWindow)};
}

// User windows by their number, hyperactive windows by the code of their letter.
std::size_t record_of(const WindowRange& range, int window) {
  if (range.user) return layout::user_window_record(static_cast<std::size_t>(window));
  return layout::hyperactive_window_record(static_cast<std::size_t>(window - 'A'));
}

// How a window is named in a listing line: its number (0 to 49) or letter.
std::size_t window_name_size(const WindowRange& range, int window) {
  return range.user && window >= 10 ? 2 : 1;
}

char* write_window_name(char* out, const WindowRange& range, int window) {
  if (!range.user) {
    *out++ = static_cast<char>(window);
  } else {
    if (window >= 10) *out++ = static_cast<char>('0' + window / 10);
    *out++ = static_cast<char>('0' + window % 10);
  }
  return out;
}

// The listing lines of every window of the range, one after another, written once per job: a
// matched window is listed as "Window#", its number or letter, "_", the option, " = " and the
// value.
std::string_view listing_lines(TextStore& store, const WindowRange& range,
                               std::string_view option_name, std::string_view value) {
  const Windows windows = windows_of(range);
  const std::size_t tail_size = 1 + listing_line_size(option_name, value);
  std::size_t size = 0;
  for (int window = windows.first; window < windows.end; ++window)
    size += kWindowPrefix.size() + window_name_size(range, window) + tail_size;
  if (size == 0) return {};
  char* const room = store.reserve(size);
  char* out = room;
  for (int window = windows.first; window < windows.end; ++window) {
    out = std::copy(kWindowPrefix.begin(), kWindowPrefix.end(), out);
    out = write_window_name(out, range, window);
    *out++ = '_';
    out = const_cast<char*>(listing_line(out, option_name, value).end());
  }
  return {room, size};
}

// Applies to every window of the range in ascending order; in a search each window whose
// record matched is listed under its own name with the value as written, its line taken from
// the listing lines, and the line loop lists nothing more for the line.
template <typename ApplyToRecord>
LineResult for_each_window(ApplyState& state, const WindowRange& range, std::string_view lines,
                           ApplyToRecord apply) {
  const Windows windows = windows_of(range);
  // A search finds the line only when every window of its range matched.
  LineResult result{.matches_needed = windows.count() > 0 ? windows.count() : 1};
  std::size_t line_start = 0;
  for (int window = windows.first; window < windows.end; ++window) {
    const int matches_before = state.counts.match_count;
    apply(record_of(range, window));
    if (!state.search_mode) continue;
    // One window's line is all the lines there are.
    const std::size_t line_end =
        windows.count() == 1 ? lines.size() : lines.find('\n', line_start) + 1;
    if (state.counts.match_count != matches_before) {
      list_match_line(state, lines.substr(line_start, line_end - line_start));
      result.listed = true;
    }
    line_start = line_end;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// The commands of a hyperactive window.

// Actions a hyperactive window may not execute, written by name.
constexpr int kNotExecutable[] = {
    hot_key_action("Read_Any_Window"),
    hot_key_action("Label_field_name"),
    hot_key_action("Any_Line"),
    hot_key_action("Menu"),
    hot_key_action("Drag_And_drop"),
    hot_key_action("Route_Mouse_To_Window"),
    hot_key_action("Mouse_Search"),
    hot_key_action("Continue_Mouse_Search"),
    hot_key_action("Capture_Pointer"),
    hot_key_action("Edit_dictionaries"),
    hot_key_action("Application_Help"),
    hot_key_action("Select_User_Window"),
    hot_key_action("User_Window_Coordinates"),
    hot_key_action("User_Window_Definition"),
    hot_key_action("Select_Hyperactive_Window"),
    hot_key_action("Hyperactive_Window_Coordinates"),
    hot_key_action("Hyperactive_Window_Definition"),
    hot_key_action("Sys_Tray"),
    hot_key_action("Reclass"),
    hot_key_action("Load_Set"),
};

// Position is the action index: whether a hyperactive window may execute the action.
constexpr std::array<bool, kHotKeyActions> executable_actions() {
  std::array<bool, kHotKeyActions> executable{};
  for (bool& action : executable) action = true;
  for (int action : kNotExecutable) executable[static_cast<std::size_t>(action)] = false;
  return executable;
}
constexpr std::array<bool, kHotKeyActions> kExecutable = executable_actions();

}  // namespace

bool hyperactive_window_may_execute(int action) {
  return action >= 0 && action < kHotKeyActions && kExecutable[static_cast<std::size_t>(action)];
}

namespace {

// The index of the action the name stands for when a hyperactive window may execute it, else -1.
// Any_Hot_Key is no action with a record and is never executed.
int lookup_executable_action(std::string_view name) {
  for (std::size_t action = 0; action < kExecutable.size(); ++action) {
    if (equal_ignoring_case(kHotKeyActionNames[action], name))
      return kExecutable[action] ? static_cast<int>(action) : -1;
  }
  return -1;
}

// A command value taken apart and checked once; every window of the range gets the same.
struct CheckedCommand {
  int kind = -1;              // position among the command words; -1: none of them
  std::string_view word;      // the text before the first blank, as written
  std::string_view argument;  // the rest after the blanks that follow the word
  bool valid = false;         // the argument is good for the kind
  int number = 0;             // the argument's window number or letter code, or action index
};

// The value is split at its first blank, one of the six blanks of a line; the blanks after it
// are skipped. The value text itself is left as written for the other windows and the listing.
CheckedCommand check_command(const OptionRule& rule, std::string_view value, bool search_mode) {
  CheckedCommand command;
  std::size_t blank = 0;
  while (blank < value.size() && !is_blank(value[blank])) ++blank;
  std::size_t argument = blank;
  while (argument < value.size() && is_blank(value[argument])) ++argument;
  command.word = value.substr(0, blank);
  command.argument = value.substr(argument);
  command.kind = lookup_keyword(rule.keywords, command.word);

  switch (command.kind) {
    case kUndefined:
    case kSpeakLightBar:
    case kBeep:
      // These take no argument; whatever follows the word is ignored.
      command.valid = true;
      break;
    case kSpeakWindow:
      command.number = parse_window_number(command.argument);
      command.valid = command.number != -1;
      break;
    case kActivateWindow:
    case kRouteMouseToWindow:
      // User windows only: letters are no number.
      command.number = read_number(command.argument, kLowestWindow, kHighestWindow, 2);
      command.valid = command.number >= kLowestWindow;
      break;
    // The lengths of the texts are tested only when compiling; a search compares them as they
    // are.
    case kSpeakString:
      command.valid = search_mode || command.argument.size() < hyperactive::kSpeakStringWidth;
      break;
    case kLoadDiskSet:
      command.valid = search_mode || command.argument.size() < hyperactive::kSetFileWidth;
      break;
    case kExecuteHotKey:
      command.number = lookup_executable_action(command.argument);
      command.valid = command.number >= 0;
      break;
    default:
      break;
  }
  return command;
}

int text_length(std::string_view text) {
  return static_cast<int>(text.size());
}

// What the error of a command blames: the word, or the argument of its kind, with the width
// that the messages of a text argument leave out.
void blame_command(LineCheck& check, const OptionRule& rule, const CheckedCommand& command) {
  blame(check, command.argument);
  switch (command.kind) {
    case kSpeakString:
    case kLoadDiskSet:
      check.fault.note = FaultNote::text_width;
      check.fault.option = kCommandWords[static_cast<std::size_t>(command.kind)];
      check.fault.most =
          static_cast<int>(command.kind == kSpeakString ? hyperactive::kSpeakStringWidth
                                                        : hyperactive::kSetFileWidth) -
          1;
      return;
    case kExecuteHotKey:
      check.fault.words = MeantWord::executable_action;
      return;
    case kSpeakWindow:
    case kActivateWindow:
    case kRouteMouseToWindow:
      return;
    default:
      blame(check, command.word, MeantWord::keyword);
      check.fault.keywords = rule.keywords;
      return;
  }
}

// The error of the command's kind, written once for each window it is reported for.
void report_command_error(LineCheck& check, const CheckedCommand& command) {
  switch (command.kind) {
    case kSpeakWindow:
      report_line_error(check, "Value for Speak_Window must be between %d and %d or A and Z.\n\n",
                        kLowestWindow, kHighestWindow);
      return;
    case kActivateWindow:
    case kRouteMouseToWindow:
      report_line_error(check, "Value for %.*s must be between %d and %d.\n\n",
                        text_length(kCommandWords[static_cast<std::size_t>(command.kind)]),
                        kCommandWords[static_cast<std::size_t>(command.kind)].data(), kLowestWindow,
                        kHighestWindow);
      return;
    case kSpeakString:
      report_line_error(check, "String must be less than %d characters.\n",
                        static_cast<int>(hyperactive::kSpeakStringWidth));
      return;
    case kLoadDiskSet:
      // Without a line end: the next text of the log follows on the same line.
      report_line_error(check, "%.*s is not a proper file name.", text_length(command.argument),
                        command.argument.data());
      return;
    case kExecuteHotKey:
      // A search finds no match for an action a window may not execute, and says nothing.
      if (check.search_mode) return;
      write_error_prefix_without_colon(check);
      log_printf(check.log,
                 "%.*s is not a valid hot key that can be executed by a hyperactive window.\n",
                 text_length(command.argument), command.argument.data());
      ++check.errors;
      return;
    default:
      // A word that is no command word would otherwise leave the command as it was unnoticed.
      report_line_error(check, "%.*s is not a hyperactive window command.\n\n",
                        text_length(command.word), command.word.data());
      return;
  }
}

// The checked command: its kind, its number argument and its text argument.
struct AppliedCommand {
  int kind;
  int number;
  std::string_view argument;
};

// What a command does to one window's record: its kind and its argument, which count as one
// match; the command's other places keep what they hold. A text argument is stored as written
// with its NUL, and a search compares it ignoring case, the stored text read up to its NUL or
// the end of its field. Gives how many effects.
std::size_t command_effects(const OptionRule& rule, std::size_t record, std::size_t number,
                            const AppliedCommand& command, std::span<FieldEffect> effects) {
  effects[0] = {word_value(record + rule.field, command.kind), true};
  FieldValue& argument = effects[1].field;
  switch (command.kind) {
    case kSpeakWindow:
      argument = word_value(record + hyperactive::speak_window_argument(number), command.number);
      break;
    case kSpeakString:
      argument = text_value(record + hyperactive::speak_string_argument(number),
                            hyperactive::kSpeakStringWidth, command.argument);
      break;
    case kActivateWindow:
    case kRouteMouseToWindow:
      argument = word_value(record + hyperactive::window_argument(number), command.number);
      break;
    case kLoadDiskSet:
      argument = text_value(record + hyperactive::set_file_argument(number),
                            hyperactive::kSetFileWidth, command.argument);
      break;
    case kExecuteHotKey:
      argument = word_value(record + hyperactive::hot_key_argument(number), command.number);
      break;
    default:
      // Undefined, Speak_Light_Bar and Beep: the kind alone.
      effects[0].joins_next = false;
      return 1;
  }
  effects[1].joins_next = false;
  return 2;
}

// The rule of the option for the kind of window of the range.
const OptionRule& window_rule(const OptionTarget& target) {
  const WindowOption& entry = kWindowOptions[static_cast<std::size_t>(target.index)];
  return target.range.user ? entry.user : entry.hyperactive;
}

bool is_command_option(int option) {
  return option >= kFirstCommandOption && option <= kLastCommandOption;
}

// The value is checked once; an invalid value is reported once for each window of the range.
void check_window_option(const OptionGroup&, LineCheck& check, const OptionTarget& target,
                         std::string_view value, CheckedValue& checked) {
  checked = CheckedValue{};
  if (target.index < 1 || target.index >= static_cast<int>(kWindowOptionCount)) return;
  const OptionRule& rule = window_rule(target);
  // An option given for the other kind of window changes nothing and says nothing.
  if (rule.kind == RuleKind::kNoField) return;
  const int windows = windows_of(target.range).count();

  if (is_command_option(target.index)) {
    const CheckedCommand command = check_command(rule, value, check.search_mode);
    if (!command.valid) {
      blame_command(check, rule, command);
      for (int window = 0; window < windows; ++window) report_command_error(check, command);
      return;
    }
    checked.valid = true;
    checked.number = command.kind;
    checked.argument = command.number;
    checked.text = command.argument;
    checked.shown = value;
  } else {
    check_rule_value(rule, value, check.search_mode, check.store, checked);
    if (!checked.valid) {
      for (int window = 0; window < windows; ++window) report_rule_error(check, rule);
      return;
    }
  }
  if (check.search_mode)
    checked.listing = listing_lines(check.store, target.range, rule.name, checked.shown);
}

// What the line does to one window's record.
std::size_t window_effects(const OptionTarget& target, const CheckedValue& checked,
                           std::size_t record, std::span<FieldEffect> effects) {
  const OptionRule& rule = window_rule(target);
  if (is_command_option(target.index)) {
    const std::size_t number = static_cast<std::size_t>(target.index - kFirstCommandOption + 1);
    return command_effects(rule, record, number, {checked.number, checked.argument, checked.text},
                           effects);
  }
  effects[0] = {field_value(rule, record, checked)};
  return 1;
}

// A range whose first window is not below its end applies to nothing.
LineResult apply_window_option(const OptionGroup&, ApplyState& state, const OptionTarget& target,
                               const CheckedValue& checked) {
  return for_each_window(state, target.range, checked.listing, [&](std::size_t record) {
    std::array<FieldEffect, 2> effects;
    apply_effects(state,
                  std::span(effects).first(window_effects(target, checked, record, effects)));
  });
}

// The option's field, or a command's kind and argument, in the record of each window of the
// range, in window order, as the range's listing lines are.
std::size_t window_option_effects(const OptionGroup&, const OptionTarget& target,
                                  const CheckedValue& checked,
                                  std::span<FieldEffect, kMostFieldEffects> effects) {
  static_assert(2 * kUserWindowCount <= kMostFieldEffects, "two effects for every window");
  const Windows windows = windows_of(target.range);
  std::size_t count = 0;
  for (int window = windows.first; window < windows.end; ++window)
    count +=
        window_effects(target, checked, record_of(target.range, window), effects.subspan(count));
  return count;
}

// ---------------------------------------------------------------------------------------------
// Reading a command back.

// The argument places of one command, each with the kind of command that writes it.
struct ArgumentPlace {
  int kind;
  std::size_t offset;  // inside the record
  std::size_t width;   // 2 for a word, else the width of a text
};

std::array<ArgumentPlace, 5> argument_places(std::size_t number) {
  return {{
      {kExecuteHotKey, hyperactive::hot_key_argument(number), 2},
      {kSpeakWindow, hyperactive::speak_window_argument(number), 2},
      {kSpeakString, hyperactive::speak_string_argument(number), hyperactive::kSpeakStringWidth},
      {kActivateWindow, hyperactive::window_argument(number), 2},
      {kLoadDiskSet, hyperactive::set_file_argument(number), hyperactive::kSetFileWidth},
  }};
}

bool same_bytes(const SetImage& a, const SetImage& b, std::size_t offset, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (a[offset + i] != b[offset + i]) return false;
  return true;
}

// The argument of a command of the kind as a line writes it, the place's word read from the
// image; false when no text gives the word.
bool word_argument(int kind, int word, std::string& text) {
  switch (kind) {
    case kExecuteHotKey:
      if (word < 0 || word >= kHotKeyActions || !kExecutable[static_cast<std::size_t>(word)])
        return false;
      text.assign(kHotKeyActionNames[static_cast<std::size_t>(word)]);
      return true;
    case kSpeakWindow:
      if (word >= kFirstHyperactiveWindow && word < kEndHyperactiveWindow) {
        text.assign(1, static_cast<char>(word));
        return true;
      }
      [[fallthrough]];
    case kActivateWindow:
    case kRouteMouseToWindow:
      if (word < kLowestWindow || word > kHighestWindow) return false;
      text = std::to_string(word);
      return true;
    default:
      return false;
  }
}

// The values that leave one argument place as `image` holds it: a word in one line, a text in
// as many as its later bytes take.
bool place_values(const SetImage& image, const SetImage& fresh, std::size_t record,
                  const ArgumentPlace& place, int kind, std::vector<std::string>& values) {
  const std::string word(kCommandWords[static_cast<std::size_t>(kind)]);
  if (place.width == 2) {
    std::string argument;
    if (!word_argument(kind, read_word(image, record + place.offset), argument)) return false;
    values.push_back(word + " " + argument);
    return true;
  }
  std::vector<std::string> texts;
  if (!text_field_writes(image, fresh, record + place.offset, place.width, 'x', texts))
    return false;
  for (const std::string& text : texts) values.push_back(text.empty() ? word : word + " " + text);
  return true;
}

std::string stored_command(const SetImage& image, const SetImage& fresh, std::size_t record,
                           std::size_t number) {
  std::string out =
      "kind " + std::to_string(read_word(image, record + hyperactive::command_kind(number)));
  for (const ArgumentPlace& place : argument_places(number)) {
    out += ", ";
    out += kCommandWords[static_cast<std::size_t>(place.kind)];
    out += " ";
    out += place.width == 2 ? std::to_string(read_word(image, record + place.offset))
                            : quoted_text_field(image, fresh, record + place.offset, place.width);
  }
  return out;
}

// Checks and applies each value as a line of the command option to the one window of a copy of
// `fresh`; true when every line is valid and the command's kind and places come out as `image`
// holds them.
bool lines_give_command(const SetImage& image, const SetImage& fresh, int window, int option,
                        const std::vector<std::string>& values) {
  ScratchApply scratch;
  ApplyState& state = scratch.state;
  state.image = fresh;
  TextStore store;
  OptionTarget target;
  target.index = option;
  target.range.valid = true;
  target.range.first = window;
  target.range.end = window + 1;
  target.range.hyperactive = true;
  for (const std::string& value : values) {
    if (!is_line_value(value)) return false;
    LineCheck check{state.log, store, state.text_path, 1, false};
    CheckedValue checked;
    kWindowGroup.check(kWindowGroup, check, target, value, checked);
    if (!checked.valid || check.errors != 0) return false;
    kWindowGroup.apply(kWindowGroup, state, target, checked);
  }
  const std::size_t record =
      layout::hyperactive_window_record(static_cast<std::size_t>(window - 'A'));
  const std::size_t number = static_cast<std::size_t>(option - kFirstCommandOption + 1);
  if (!same_bytes(state.image, image, record + hyperactive::command_kind(number), 2)) return false;
  for (const ArgumentPlace& place : argument_places(number))
    if (!same_bytes(state.image, image, record + place.offset, place.width)) return false;
  return true;
}

void read_back_command(const SetImage& image, const SetImage& fresh, int window, int option,
                       ReadBack& read_back) {
  const std::size_t record =
      layout::hyperactive_window_record(static_cast<std::size_t>(window - 'A'));
  const std::size_t number = static_cast<std::size_t>(option - kFirstCommandOption + 1);
  const int kind = read_word(image, record + hyperactive::command_kind(number));
  std::vector<std::string> values;
  bool written = kind >= 0 && kind < static_cast<int>(std::size(kCommandWords));
  const ArgumentPlace* own = nullptr;
  const std::array<ArgumentPlace, 5> places = argument_places(number);
  for (const ArgumentPlace& place : places) {
    const bool used =
        place.kind == kind || (place.kind == kActivateWindow && kind == kRouteMouseToWindow);
    if (used) {
      own = &place;
      continue;
    }
    if (!written || same_bytes(image, fresh, record + place.offset, place.width)) continue;
    written = place_values(image, fresh, record, place, place.kind, values);
  }
  if (written) {
    if (own != nullptr)
      written = place_values(image, fresh, record, *own, kind, values);
    else
      values.emplace_back(kCommandWords[static_cast<std::size_t>(kind)]);
  }
  if (written) written = lines_give_command(image, fresh, window, option, values);
  if (!written) {
    Unexpressed command{record + hyperactive::command_kind(number), 2,
                        stored_command(image, fresh, record, number)};
    for (const ArgumentPlace& place : places)
      command.also.emplace_back(record + place.offset, place.width);
    read_back.unexpressed.push_back(std::move(command));
    return;
  }
  for (std::string& value : values) read_back.values.push_back(std::move(value));
}

// Position is the option index.
constexpr OptionRule kWindowBlockRules[] = {
    explained(number_rule("Active_Standard_Window_ID", 0, 0, kLowestWindow, kHighestWindow, 2),
              "Sets the number of the active standard window."),
};
static_assert(kWindowBlockRules[0].name == kWindowOptions[0].user.name);

constexpr std::string_view kWindowBlockNames[] = {kWindowBlockRules[0].name};

}  // namespace

constexpr std::array<OptionRule, kWindowOptionCount> kUserWindowRules = rules_of_kind(true);
constexpr std::array<OptionRule, kWindowOptionCount> kHyperactiveWindowRules = rules_of_kind(false);
constexpr std::array<std::string_view, kWindowOptionCount> kWindowOptionNames =
    rule_names(kUserWindowRules);

const OptionRule& window_option_rule(bool user_windows, int option) {
  const WindowOption& entry = kWindowOptions[static_cast<std::size_t>(option)];
  return user_windows ? entry.user : entry.hyperactive;
}

void read_back_window_option(const SetImage& image, const SetImage& fresh, bool user_windows,
                             int window, int option, ReadBack& read_back) {
  if (option < 1 || option >= static_cast<int>(kWindowOptionCount)) return;
  if (!user_windows && is_command_option(option))
    return read_back_command(image, fresh, window, option, read_back);
  const std::size_t record =
      user_windows ? layout::user_window_record(static_cast<std::size_t>(window))
                   : layout::hyperactive_window_record(static_cast<std::size_t>(window - 'A'));
  read_back_rule_lines(window_option_rule(user_windows, option), image, fresh, record, read_back);
}

std::string window_option_name(bool user, int first, int last, int option) {
  const auto window_text = [user](int window) {
    return user ? std::to_string(window) : std::string(1, static_cast<char>(window));
  };
  std::string name = "Window#" + window_text(first);
  if (last != first) name += "-" + window_text(last);
  name += "_";
  name += kWindowOptionNames[static_cast<std::size_t>(option)];
  return name;
}

// The offset flags of the tail hold 1, as those of a new window record do.
constexpr std::array<FixedWord, 4> kWindowTailWords = {{
    {geometry::kOffsetFromLeft, kTrue},
    {geometry::kOffsetFromTop, kTrue},
    {geometry::kOffsetFromRight, kTrue},
    {geometry::kOffsetFromBottom, kTrue},
}};

namespace {

// Whether the bytes that a window option reads hold a new set file's: its own field, or for a
// hyperactive window's command its kind word and every argument place of the command.
bool window_option_unchanged(const GroupReader& reader, bool user, std::size_t window,
                             const OptionRule& rule) {
  const std::size_t record =
      user ? layout::user_window_record(window) : layout::hyperactive_window_record(window);
  for (std::size_t command = 1; !user && command <= hyperactive::kCommands; ++command) {
    if (rule.field != hyperactive::command_kind(command)) continue;
    if (!reader.as_in_new_set_file(record + hyperactive::command_kind(command), 2)) return false;
    for (const ArgumentPlace& place : argument_places(command))
      if (!reader.as_in_new_set_file(record + place.offset, place.width)) return false;
    return true;
  }
  return reader.as_in_new_set_file(record + rule.field, field_size(rule));
}

// One kind of window, option by option, each over every window of the kind.
void read_windows(GroupReader& reader, bool user) {
  const int first = user ? 0 : kFirstHyperactiveWindow;
  const int end = user ? kUserWindowCount : kEndHyperactiveWindow;
  const std::size_t windows = static_cast<std::size_t>(end - first);
  // Each window's record compared once for all its options.
  std::array<bool, kUserWindowCount> unchanged{};
  bool all_unchanged = true;
  for (std::size_t window = 0; window < windows; ++window) {
    unchanged[window] = user ? reader.as_in_new_set_file(layout::user_window_record(window),
                                                         layout::kUserWindowRecordSize)
                             : reader.as_in_new_set_file(layout::hyperactive_window_record(window),
                                                         layout::kHyperactiveWindowRecordSize);
    all_unchanged = all_unchanged && unchanged[window];
  }
  if (reader.sparing() && all_unchanged) return;
  std::size_t slot = 0;
  for (int option = 1; option < static_cast<int>(kWindowOptionCount); ++option) {
    const OptionRule& rule = window_option_rule(user, option);
    if (rule.kind == RuleKind::kNoField) continue;
    for (int window = first; window < end; ++window) {
      const std::size_t index = static_cast<std::size_t>(window - first);
      const bool field_unchanged =
          unchanged[index] ||
          (reader.sparing() && window_option_unchanged(reader, user, index, rule));
      auto name = [&] { return window_option_name(user, window, window, option); };
      auto read = [&](const SetImage& from, ReadBack& lines) {
        read_back_window_option(from, reader.fresh(), user, window, option, lines);
      };
      reader.add(slot + index, name, field_unchanged, read, {option, window, user});
    }
    slot += windows;
  }
}

constexpr std::string_view kWindowReadingTitles[] = {"User windows", "Hyperactive windows"};

void read_back_windows(const OptionGroup&, GroupReader& reader) {
  reader.begin_group(kWindowReadingTitles[0]);
  read_windows(reader, true);
  reader.begin_group(kWindowReadingTitles[1]);
  read_windows(reader, false);
}

std::string window_default(const SetImage& fresh, bool user, int option) {
  ReadBack read_back;
  read_back_window_option(fresh, fresh, user, user ? 0 : 'A', option, read_back);
  return new_value(read_back);
}

// What a command takes, the actions a hyperactive window may not execute named.
std::string command_notation() {
  std::string out =
      "a command word, then after a blank its argument: a user window 0 to 49 or a hyperactive "
      "window A to Z for Speak_Window, a user window for Activate_Window and "
      "Route_Mouse_To_Window, a text of at most 32 characters for Speak_String, of at most 14 "
      "for Load_Disk_Set, a hot key action for Execute_Hot_Key, any but ";
  std::array<std::string_view, std::size(kNotExecutable)> excluded;
  for (std::size_t i = 0; i < excluded.size(); ++i)
    excluded[i] = kHotKeyActionNames[static_cast<std::size_t>(kNotExecutable[i])];
  return out + joined(excluded, " or ");
}

// What the option sets: its sentence, or else the field of each kind of record that has one.
std::string window_option_sets(const OptionRule& user, const OptionRule& hyperactive) {
  if (!user.sets.empty()) return std::string(user.sets);
  if (!hyperactive.sets.empty()) return std::string(hyperactive.sets);
  std::string out;
  if (user.kind != RuleKind::kNoField)
    out = field_sentence(user,
                         "offset " + std::to_string(user.field) + " of each user window record");
  if (hyperactive.kind != RuleKind::kNoField) {
    if (!out.empty()) out += " ";
    out += field_sentence(hyperactive, "offset " + std::to_string(hyperactive.field) +
                                           " of each hyperactive window record");
  }
  return out;
}

void explain_windows(const OptionGroup& group, const SetImage& fresh, std::string& out) {
  about_line(out, group.sets);
  out +=
      "  Notation: Window#W_OPTION = VALUE, W a user window 0 to 49, a hyperactive window A to "
      "Z, a range of one kind (3-7, A-C), *s every user window or *h every hyperactive "
      "window; an option of the other kind of window changes nothing\n";
  for (int option = 1; option < static_cast<int>(kWindowOptionCount); ++option) {
    const OptionRule& user = window_option_rule(true, option);
    const OptionRule& hyperactive = window_option_rule(false, option);
    const std::string hyperactive_values =
        is_command_option(option) ? rule_values(hyperactive) + ", " + command_notation()
                                  : rule_values(hyperactive);
    const std::string name = "Window#W_" + std::string(kWindowOptionNames[option]);
    const std::string sets = window_option_sets(user, hyperactive);
    if (user.kind != RuleKind::kNoField && hyperactive.kind != RuleKind::kNoField &&
        rule_values(user) == hyperactive_values &&
        window_default(fresh, true, option) == window_default(fresh, false, option)) {
      option_line(out, name, sets, "user and hyperactive windows: " + hyperactive_values,
                  window_default(fresh, true, option));
      continue;
    }
    std::string text;
    std::string defaults;
    if (user.kind != RuleKind::kNoField) {
      text = "user windows: " + rule_values(user);
      defaults = window_default(fresh, true, option);
    }
    if (hyperactive.kind != RuleKind::kNoField) {
      if (!text.empty()) {
        text += "; ";
        defaults += " (user windows), ";
      }
      text += "hyperactive windows: " + hyperactive_values;
      defaults += window_default(fresh, false, option);
      if (user.kind != RuleKind::kNoField) defaults += " (hyperactive windows)";
    }
    option_line(out, name, sets, text, defaults);
  }
}

// A range line names its range, and the set file holds each window's option for it.
void name_window_line(const OptionGroup&, const OptionTarget& target, const CheckedValue&,
                      LineNames& names) {
  const WindowRange& range = target.range;
  names.name = window_option_name(range.user, range.first, range.end - 1, target.index);
  for (int window = range.first; window < range.end; ++window)
    names.held.push_back(window_option_name(range.user, window, window, target.index));
}

// The window block of a new set file beyond Active_Standard_Window_ID: its tail, then the
// records of every window.
constexpr BlockDefaults kWindowBlocks[] = {
    {.rules = {},
     .offset = layout::kWindowTail,
     .size = layout::kWindowTailSize,
     .fixed_words = kWindowTailWords},
};
constexpr RecordDefaults kWindowRecords[] = {
    {kUserWindowRules, layout::kUserWindows, layout::kUserWindowRecordSize,
     layout::kUserWindowRecords},
    {kHyperactiveWindowRules, layout::kHyperactiveWindows, layout::kHyperactiveWindowRecordSize,
     layout::kHyperactiveWindowRecords},
};

constexpr std::string_view kSelectorWords[] = {"*s", "*h"};
constexpr WordList kWindowWords[] = {
    {WordKind::selector, kSelectorWords},
    {WordKind::action, kHotKeyActionNames},
};

// The block of Active_Standard_Window_ID, which begins the window block.
constexpr BlockDefaults kWindowIdBlocks[] = {
    {.rules = kWindowBlockRules,
     .offset = layout::kActiveStandardWindowId,
     .size = 2,
     .piece = "window block"},
};

}  // namespace

constexpr OptionGroup kWindowGroup = {
    .title = "Windows (user and hyperactive)",
    .sets =
        "Sets the 50 user windows, 0 to 49, and the 26 hyperactive windows, A to Z: "
        "rectangles of the application's screen given by their four edges. User windows "
        "carry colours, a light bar, floating edges, chaining and a status; hyperactive "
        "windows carry a trigger and up to three commands.",
    .form = NameForm::window,
    .names = kWindowOptionNames,
    .check = check_window_option,
    .apply = apply_window_option,
    .blocks = kWindowBlocks,
    .records = kWindowRecords,
    .read_back = read_back_windows,
    .reading_titles = kWindowReadingTitles,
    .explain = explain_windows,
    .name_line = name_window_line,
    .words = kWindowWords,
    .effects = window_option_effects,
};

constexpr OptionGroup kWindowBlockGroup = rule_group(
    "Active standard window", "Sets the word at file offset 7738, which begins the window block.",
    kWindowBlockNames, kWindowBlockRules, layout::kActiveStandardWindowId, kWindowIdBlocks);

}  // namespace tolvane
