// A set file as the settings window shows and changes it: its options read back group by group
// (each window a node of its own), what a new set file holds beside each, the control a value is
// edited with, the check of a new value by its group, and the option lines that the changes
// make. Everything comes from the language's rows and the read-back, so that the window names,
// checks and writes exactly what a text file compiled into the set file would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/set_image.h"

namespace tolvane {

// One option of the set file.
struct SettingRow {
  std::string name;       // as the language spells it: Screen_Rate, Key#05, Window#3_Left
  std::string value;      // as a dump writes it, or as changed
  std::string new_value;  // what a new set file holds
  // No line gives the value the set file holds: it is shown as stored, and only a change ever
  // writes the option.
  bool cannot_be_expressed = false;
  bool changed = false;
  int window_option = 0;  // a window's option (1 to 48); 0 for any other
  int window = 0;         // 0 to 49, or the letter's code of a hyperactive window
  bool user_window = false;
};

// A node of the tree: a group of options, a kind of window (no rows of its own), or one window.
struct SettingsNode {
  std::string title;
  int parent = -1;  // the node of the kind of window a window's node lies under
  std::vector<SettingRow> rows;
};

struct SettingsModel {
  std::vector<SettingsNode> nodes;  // in the order of a dump
  // The changes as option lines, "NAME = VALUE", in the order they were made.
  std::vector<std::string> lines;
  bool changed() const { return !lines.empty(); }
};

// Every option of the image, in the order of a dump; the windows' options under a node for
// each window.
SettingsModel read_settings(const SetImage& image);

// How a value is edited.
enum class ValueEditor {
  keywords,      // a choice of the words the option takes
  number,        // a number from minimum to maximum
  text,          // a text of at most `width` characters (0: any)
  key_notation,  // a key combination, with a cursor key's commands after it
};
struct ValueForm {
  ValueEditor editor = ValueEditor::text;
  std::vector<std::string> keywords;
  int minimum = 0;
  int maximum = 0;
  std::size_t width = 0;
  std::string label;  // the label of the field, with its access key and the range or width
};
ValueForm value_form(const SettingRow& row);

// The option's explanation as --options gives it, with CR LF line ends for an edit control.
std::string setting_explanation(const SettingRow& row);

// The name of the line that sets the row's option in the windows `selector` names ("3-7",
// "A-C", "*s"), or in its own window when the selector is empty; a row of no window takes its
// own name. Empty when the selector names no window of the row's kind.
std::string setting_line_name(const SettingRow& row, std::string_view selector);

// The first error that the line "NAME = VALUE" gives when compiled into the image, as the log
// words it without its prefix; empty when the line is valid.
std::string check_setting(const SetImage& image, std::string_view name, std::string_view value);

// Checks the value and, when it is valid, records the line and shows the value in every row it
// sets. The error otherwise, and nothing changes.
std::string change_setting(SettingsModel& model, const SetImage& image, const SettingRow& row,
                           std::string_view selector, std::string_view value);

// The changes as the text of a settings file, one line each with CR LF.
std::string settings_text(const SettingsModel& model);

// Where a row of this name lies: its node and row; false when none has the name (letter case
// aside).
bool find_setting(const SettingsModel& model, std::string_view name, int& node, int& row);

}  // namespace tolvane
