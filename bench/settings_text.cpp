#include "bench/settings_text.h"

#include <cstdio>
#include <iterator>

namespace tolvane::bench {
namespace {

// Lines whose text is the same in every round.
constexpr const char* kPlainLines[] = {
    "; screen",
    "Screen_Voice = On",
    "Screen_Rate = 55",
    "Screen_Tone = k",
    "Screen_Control = Say_Control",
    "Capitalization_Alert = Pitch",
    "Line_Filter_Characters = ab",
    "Repeat_Filter = Say_Repeats",
    "Read_Paragraph_Style = Auto",
    "Key_Voice = On",
    "Key_Rate = 60",
    "Key_Textual = Dictionary",
    "Capitals = Pitch",
    "Interruptability = Cursor_Keys_Only",
    "Word_Mode = On_with_Numbers",
    "Speak_Summary = Control-Shift-s",
    "Read_To_End = Control-Shift-r",
    // Takes the key of Continue_Mouse_Search in a set file of the defaults.
    "Mouse_Search = Insert-f",
    "Next_Heading = h",
    "Mouse_Voice = On",
    "Mouse_Pitch = 4",
    "Mouse_Boundary = Focus_Window",
    "Pointer_Up_Delta = 5",
    "Bold = On",
    "Underline = On",
    "Global_Settings = Voice_and_Verbosity",
    "Hot_Keys = On",
    "Include_Window_With_Box = None",
    "Marked_Text = Light_Bar",
    "Color_Dictionary = Exact_Or_Closest",
    "Trigger_Delay = 3",
    "Space_Threshold = 5",
    "Menu_Shortcuts = After_Option",
    "Focus_Field_Name = On",
    "Read_When_Page_is_Loaded = Entire_Page",
    "Identify_Tables = Insert_Beginning_End_Message_Smart",
    "Header_Mode = Column_And_Row",
    "Next_Text_Minimum_Length = 20",
    "Switch_Synthesizer_Language_Automatically = Off",
    "Exception_Dictionary_File = browser.dic",
    "Color_Dictionary_File = colors.clr",
    "Cursor_Key = Delete Word",
    "Active_Standard_Window_ID = 3",
    "Window#3-7_Chain_Read = None",
    "Window#a-c_Interrupt = Yes",
};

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
  for (const char* line : kPlainLines) add_line(text, left, line);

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
