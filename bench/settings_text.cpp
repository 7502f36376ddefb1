#include "bench/settings_text.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "driver/option_language.h"
#include "values/read_back.h"

namespace tolvane::bench {
namespace {

// Lines of the groups reached by name forms and of hot keys, whose text is the same in every
// round.
constexpr const char* kFixedLines[] = {
    "Speak_Summary = Control-Shift-s",
    "Read_To_End = Control-Shift-r",
    // Takes the key of Continue_Mouse_Search in a set file of the defaults.
    "Mouse_Search = Insert-f",
    "Next_Heading = h",
    "Cursor_Key = Delete Word",
    "Window#3-7_Chain_Read = None",
    "Window#a-c_Interrupt = Yes",
};

// Every option of every row with rules, one in every few, with the value a new set file holds
// as its line gives it, under one comment: the same in every round.
std::vector<std::string> rule_lines() {
  constexpr std::size_t kEvery = 3;
  std::vector<std::string> lines = {"; options"};
  for (const OptionGroup* row : orvanex_language().groups) {
    if (row->rules.empty()) continue;
    for (std::size_t i = 0; i < row->rules.size(); i += kEvery) {
      ReadBack held;
      read_back_rule_lines(row->rules[i], new_set_image(), new_set_image(), row->block, held);
      if (held.values.size() != 1 || held.values.back().empty()) continue;
      lines.push_back(std::string(row->names[i]) + " = " + held.values.back());
    }
  }
  return lines;
}

// The cursor keys a round defines: Key#15 to Key#46 in turn, each with a function key of its
// own, so that none takes another's key.
constexpr int kFirstCursorKey = 15;
constexpr int kCursorKeys = 32;
constexpr const char* kCursorModifiers[] = {"Control-Shift-", "Alt-", "Control-Alt-"};
constexpr int kFunctionKeys = 12;

constexpr int kUserWindows = 50;
constexpr int kHyperactiveWindows = 26;
// Every this many rounds the text sets an option of all user and all hyperactive windows, and
// one hot key takes another's key.
constexpr int kOccasionalEvery = 16;

void add_line(std::string& text, int& left, const char* line) {
  if (left == 0) return;
  text += line;
  text += "\r\n";
  --left;
}

void add_round(std::string& text, int& left, int round, bool take_overs) {
  const bool occasional = round % kOccasionalEvery == 0;
  if (take_overs) {
    // Two hot keys and two cursor keys that take one key from each other, in every round:
    // four warnings for every set file.
    add_line(text, left, "Read_Bar = Control-Shift-q");
    add_line(text, left, "Key#13 = Control-Alt-F12 Line Word");
  }
  // Read_Bar takes Control-Shift-q from Silence, which takes it back at the end of the round:
  // two take-overs, each with its warning.
  if (occasional) add_line(text, left, "Read_Bar = Control-Shift-q");
  static const std::vector<std::string> kRuleLines = rule_lines();
  for (const std::string& line : kRuleLines) add_line(text, left, line.c_str());
  for (const char* line : kFixedLines) add_line(text, left, line);

  char line[100];
  const int key = round % kCursorKeys;
  std::snprintf(line, sizeof line, "Key#%02d = %sF%d Line Word", kFirstCursorKey + key,
                kCursorModifiers[key / kFunctionKeys], key % kFunctionKeys + 1);
  add_line(text, left, line);
  std::snprintf(line, sizeof line, "Key#%02d_delay = 5", kFirstCursorKey + key);
  add_line(text, left, line);

  const int user = round % kUserWindows;
  static const char* const kUserLines[] = {"Top = 20",       "Bottom = 24",
                                           "Left = 0",       "Right = 79",
                                           "Status = Speak", "Comment_Line = Status bar"};
  for (const char* option : kUserLines) {
    std::snprintf(line, sizeof line, "Window#%d_%s", user, option);
    add_line(text, left, line);
  }

  // A hyperactive window speaks the user window of its own place in the alphabet, so that a
  // later round gives it the same command again.
  const int hyperactive = round % kHyperactiveWindows;
  const char letter = static_cast<char>('A' + hyperactive);
  std::snprintf(line, sizeof line, "Window#%c_Trigger_On = Contains_Caret", letter);
  add_line(text, left, line);
  std::snprintf(line, sizeof line, "Window#%c_First_Command = Speak_Window %d", letter,
                hyperactive);
  add_line(text, left, line);
  std::snprintf(line, sizeof line, "Window#%c_Search_For_String = save as", letter);
  add_line(text, left, line);

  if (take_overs) {
    add_line(text, left, "Silence = Control-Shift-q");
    add_line(text, left, "Key#14 = Control-Alt-F12 Line Word");
  }
  if (occasional) {
    add_line(text, left, "Window#*s_Bar_Track = Auto");
    add_line(text, left, "Window#*h_Status = Hyperactive");
    add_line(text, left, "Silence = Control-Shift-q");
  }
}

}  // namespace

std::string settings_text(int lines) {
  std::string text;
  int left = lines;
  for (int round = 0; left > 0; ++round) add_round(text, left, round, false);
  return text;
}

std::string take_over_text(int lines) {
  std::string text;
  int left = lines;
  for (int round = 0; left > 0; ++round) add_round(text, left, round, true);
  return text;
}

}  // namespace tolvane::bench
