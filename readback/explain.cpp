#include "readback/explain.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "driver/option_language.h"
#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "keys/key_combination.h"
#include "readback/text_check.h"
#include "values/read_back.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

std::string joined(std::span<const std::string_view> words, std::string_view last_joint) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? last_joint : ", ";
    out += words[i];
  }
  return out;
}

std::string characters(std::size_t width) {
  return std::to_string(width - 1) + (width == 2 ? " character" : " characters");
}

// The values a rule takes.
std::string rule_values(const OptionRule& rule) {
  const std::string range = std::to_string(rule.minimum) + " to " + std::to_string(rule.maximum);
  switch (rule.kind) {
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
      return "Off or On";
    case RuleKind::kOffDictionaryOn:
      return "Off, Dictionary or On";
    case RuleKind::kNumber:
      return "a number from " + range;
    case RuleKind::kLetter:
      return "a letter from A to Z";
    case RuleKind::kKeywordList:
      return "one of " + joined(rule.keywords, " or ");
    case RuleKind::kLowerCaseString:
      return "a text of at most " + characters(rule.max_length) + ", stored in lower case";
    case RuleKind::kTrueFalse:
      return "True or False (On or Off)";
    case RuleKind::kNoneOrNumber:
      return "None or a number from " + range;
    case RuleKind::kText:
      return "any text, of which the first " + characters(rule.max_length) + " are kept";
    case RuleKind::kString:
      return "a text of at most " + characters(rule.max_length);
    case RuleKind::kNoField:
      return {};
  }
  return {};
}

// What a new set file holds, as a line would give it.
std::string new_value(const ReadBack& read_back) {
  if (read_back.values.empty()) {
    if (!read_back.unexpressed.empty() && read_back.unexpressed.front().value == "\"\"")
      return "an empty text, which no line gives";
    return "nothing a line gives";
  }
  if (read_back.values.back().empty()) return "an empty text";
  return read_back.values.back();
}

std::string rule_default(const OptionRule& rule, std::size_t base) {
  ReadBack read_back;
  read_back_rule_lines(rule, new_set_image(), new_set_image(), base, read_back);
  return new_value(read_back);
}

void option_line(std::string& out, std::string_view name, const std::string& values,
                 const std::string& new_file) {
  out += "  ";
  out += name;
  out += ": " + values + "; new set file: " + new_file + "\n";
}

void explain_rule_group(std::string& out, const OptionGroup& group) {
  for (std::size_t i = 0; i < group.rules.size(); ++i) {
    const OptionRule& rule = group.rules[i];
    if (rule.kind == RuleKind::kNoField) continue;
    option_line(out, group.names[i], rule_values(rule), rule_default(rule, group.block));
  }
}

std::string key_notation(std::size_t modifiers) {
  return "modifiers (" + joined(std::span(kModifierWords).first(modifiers), " and ") +
         ") joined to a key by hyphens; the key a character, one of " +
         joined(std::span(kKeyNames), ", ") + ", Backspace, Tab, Enter, Escape or Space";
}

void explain_hot_keys(std::string& out, const OptionGroup& group) {
  out += "  Notation: " + key_notation(kModifierCount) +
         "; Undefined for no key. Compiling takes the combination from any other action of the "
         "same group (Next_Link to Refresh_Toggle, or all the others) that holds it\n";
  for (int action = 0; action < kHotKeyActions; ++action) {
    std::string held;
    read_back_hot_key(new_set_image(), action, held);
    option_line(out, group.names[static_cast<std::size_t>(action)], "a key combination", held);
  }
  out += "  ";
  out += group.names[kAnyHotKey];
  out +=
      ": a key combination, in a search only: lists every action that holds it; new set file: "
      "no record\n";
}

std::string cursor_commands() {
  std::string out;
  for (std::size_t number = 0; number < kCursorKeyCommands.size(); ++number) {
    if (number > 0) out += number + 1 == kCursorKeyCommands.size() ? " or " : ", ";
    const CursorKeyCommandWord& command = kCursorKeyCommands[number];
    out += command.word;
    switch (command.argument) {
      case CommandArgument::none:
        break;
      case CommandArgument::window:
        out += "_W (a user window 0 to 49 or a hyperactive window A to Z)";
        break;
      case CommandArgument::user_window:
        out += "_W (a user window 0 to 49)";
        break;
      case CommandArgument::set_name:
        out += "_NAME (a set name of at most 15 characters)";
        break;
      case CommandArgument::hot_key:
        out += "_ACTION (a hot key action)";
        break;
    }
  }
  return out;
}

std::string key_name(int record) {
  char name[16];
  std::snprintf(name, sizeof name, "Key#%02d", record + 1);
  return name;
}

void explain_cursor_keys(std::string& out, const OptionGroup& group) {
  out += "  Notation: Key#NN = KEY [COMMAND [COMMAND]], NN from 01 to 46; KEY in " +
         key_notation(3) + ", Undefined for no key; each COMMAND one of " + cursor_commands() +
         "; a command left out is Undefined\n";
  out += "  ";
  out += group.names[0];
  out +=
      ": the value of a Key#NN line, for every record that has its combination or else the "
      "first free one; new set file: no record\n";
  for (int record = 0; record < kCursorKeys; ++record) {
    ReadBack read_back;
    read_back_cursor_key(new_set_image(), new_set_image(), record, read_back);
    const std::string name = key_name(record);
    option_line(out, name, "a key combination and two commands", new_value(read_back));
  }
  for (int record = 0; record < kCursorKeys; ++record) {
    ReadBack read_back;
    read_back_cursor_key_delay(new_set_image(), record, read_back);
    std::string name = key_name(record);
    name.append("_delay");
    option_line(out, name, "a number from 0 to 99", new_value(read_back));
  }
}

std::string window_default(bool user, int option) {
  ReadBack read_back;
  read_back_window_option(new_set_image(), new_set_image(), user, user ? 0 : 'A', option,
                          read_back);
  return new_value(read_back);
}

constexpr std::string_view kCommandNotation =
    "a command word, then after a blank its argument: a user window 0 to 49 or a hyperactive "
    "window A to Z for Speak_Window, a user window for Activate_Window and "
    "Route_Mouse_To_Window, a text of at most 32 characters for Speak_String, of at most 14 for "
    "Load_Disk_Set, a hot key action a hyperactive window may execute for Execute_Hot_Key";

void explain_windows(std::string& out) {
  out +=
      "  Notation: Window#W_OPTION = VALUE, W a user window 0 to 49, a hyperactive window A to "
      "Z, a range of one kind (3-7, A-C), *s every user window or *h every hyperactive "
      "window; an option of the other kind of window changes nothing\n";
  for (int option = 1; option < static_cast<int>(kWindowOptionCount); ++option) {
    const OptionRule& user = window_option_rule(true, option);
    const OptionRule& hyperactive = window_option_rule(false, option);
    std::string values;
    const bool command = hyperactive.kind == RuleKind::kKeywordList &&
                         hyperactive.keywords.data() ==
                             kHyperactiveWindowRules[kWindowOptionCount - 1].keywords.data();
    const std::string hyperactive_values =
        command ? rule_values(hyperactive) + ", " + std::string(kCommandNotation)
                : rule_values(hyperactive);
    if (user.kind != RuleKind::kNoField && hyperactive.kind != RuleKind::kNoField &&
        rule_values(user) == hyperactive_values &&
        window_default(true, option) == window_default(false, option)) {
      option_line(out, "Window#W_" + std::string(kWindowOptionNames[option]),
                  "user and hyperactive windows: " + hyperactive_values,
                  window_default(true, option));
      continue;
    }
    std::string text;
    std::string defaults;
    if (user.kind != RuleKind::kNoField) {
      text = "user windows: " + rule_values(user);
      defaults = window_default(true, option);
    }
    if (hyperactive.kind != RuleKind::kNoField) {
      if (!text.empty()) {
        text += "; ";
        defaults += " (user windows), ";
      }
      text += "hyperactive windows: " + hyperactive_values;
      defaults += window_default(false, option);
      if (user.kind != RuleKind::kNoField) defaults += " (hyperactive windows)";
    }
    option_line(out, "Window#W_" + std::string(kWindowOptionNames[option]), text, defaults);
  }
}

void explain_group(std::string& out, const OptionGroup& group) {
  out += option_group_title(&group);
  out += "\n";
  if (!group.rules.empty())
    explain_rule_group(out, group);
  else if (&group == &kHotKeyGroup)
    explain_hot_keys(out, group);
  else if (&group == &kCursorKeyLineGroup)
    explain_cursor_keys(out, group);
}

constexpr std::string_view kWindowsTitle = "Windows (user and hyperactive)";

// The whole text, cut into its groups: each group's lines, its title first.
std::vector<std::string> explained_groups() {
  std::vector<std::string> groups;
  for (const OptionGroup* group : orvanex_language().groups) {
    groups.emplace_back();
    explain_group(groups.back(), *group);
  }
  groups.emplace_back(std::string(kWindowsTitle) + "\n");
  explain_windows(groups.back());
  return groups;
}

// The words a group answers to: its title with "_" or " ", and its first word.
bool names_group(std::string_view title, std::string_view topic) {
  std::string underscored(title);
  for (char& c : underscored)
    if (c == ' ') c = '_';
  const std::string_view first_word = title.substr(0, title.find(' '));
  return equal_ignoring_case(title, topic) || equal_ignoring_case(underscored, topic) ||
         equal_ignoring_case(first_word, topic);
}

// The option's line: the text between "  " and ":" names it; a window option also by its name
// after "Window#W_" or "Window#_", the cursor keys by "Key#".
bool names_option(std::string_view line, std::string_view topic) {
  if (!line.starts_with("  ")) return false;
  const std::string_view name = line.substr(2, line.find(": ") - 2);
  if (equal_ignoring_case(name, topic)) return true;
  if (name.starts_with("Window#W_")) {
    const std::string_view option = name.substr(9);
    return equal_ignoring_case(option, topic) ||
           (topic.size() > 8 && equal_ignoring_case(topic.substr(0, 8), "Window#_") &&
            equal_ignoring_case(option, topic.substr(8)));
  }
  return equal_ignoring_case(topic, "Key#") && name.starts_with("Key#") &&
         !name.ends_with("_delay");
}

}  // namespace

std::string explain_language() {
  std::string out;
  for (const std::string& group : explained_groups()) out += group;
  return out;
}

CommandOutput run_options(const std::string& topic) {
  CommandOutput output;
  const std::vector<std::string> groups = explained_groups();
  if (topic.empty()) {
    for (const std::string& group : groups) output.out += group;
    return output;
  }
  for (const std::string& group : groups) {
    const std::string_view title = std::string_view(group).substr(0, group.find('\n'));
    const bool windows = title == kWindowsTitle && (names_group(kUserWindowsTitle, topic) ||
                                                    names_group(kHyperactiveWindowsTitle, topic));
    if (windows || names_group(title, topic)) {
      output.out += group;
      return output;
    }
  }
  for (const std::string& group : groups) {
    const std::string_view title = std::string_view(group).substr(0, group.find('\n'));
    std::string lines;
    std::size_t start = title.size() + 1;
    while (start < group.size()) {
      const std::size_t end = group.find('\n', start);
      const std::string_view line = std::string_view(group).substr(start, end - start);
      if (names_option(line, topic)) lines += std::string(line) + "\n";
      start = end + 1;
    }
    if (!lines.empty()) output.out += std::string(title) + "\n" + lines;
  }
  if (!output.out.empty()) return output;
  output.err = "tolvane: " + topic + " is no group or option of the settings language\n";
  const std::vector<std::string_view> nearest = nearest_option_names(orvanex_language(), topic);
  if (!nearest.empty()) {
    output.err += "did you mean ";
    for (std::size_t i = 0; i < nearest.size(); ++i) {
      if (i > 0) output.err += i + 1 == nearest.size() ? " or " : ", ";
      output.err.push_back('\'');
      output.err.append(nearest[i]);
      output.err.push_back('\'');
    }
    output.err += "?\n";
  }
  output.status = 2;
  return output;
}

}  // namespace tolvane
