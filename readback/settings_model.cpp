/*
 * Turns a set image into a tree of option rows, and turns edits of those rows into lines of
 * settings text. read_settings builds the model once from the image; value_form and
 * setting_explanation then describe a single row for editing. change_setting is the one way in for
 * an edit: it forms the line's name, has check_setting try the line against the image, and only
 * then appends the line and refreshes the rows it covers. settings_text joins the accepted lines,
 * so the model carries both what is shown and what is to be written.
 */
#include "readback/settings_model.h"

#include <memory>

#include "base/ascii.h"
#include "base/job.h"
#include "base/log.h"
#include "driver/option_language.h"
#include "driver/text_lines.h"
#include "readback/explain.h"
#include "readback/set_file_reading.h"
#include "readback/text_check.h"
#include "values/window_numbers.h"

namespace tolvane {

namespace {

// A user window is titled by its number, any other by the character whose code is in window: 7
// gives "Window 7", 65 gives "Window A".
std::string window_title(bool user, int window) {
  return "Window " + (user ? std::to_string(window) : std::string(1, static_cast<char>(window)));
}

// Returns a view into the caller's text, so that text must outlive the result. Text of blanks
// alone gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowered(std::string_view text) {
  std::string low(text);
  for (char& c : low) c = to_lower_ascii(c);
  return low;
}

// The rule of a row's option, from the row of its group; null for an option that no rule of
// one field checks (a hot key, a cursor key).
const OptionRule* rule_of(const SettingRow& row) {
  const OptionLanguage& language = orvanex_language();
  // A nonzero window_option marks a window's option and serves as the index into the rules; zero
  // marks a plain option, which is looked up by name instead.
  if (row.window_option != 0) {
    const OptionGroup* windows = language.window;
    if (windows == nullptr || windows->records.size() < 2) return nullptr;
    // Record 0 holds the rules for user windows and record 1 those for the other kind, hence the
    // demand above for at least two records.
    const auto& rules = windows->records[row.user_window ? 0 : 1].rules;
    const auto option = static_cast<std::size_t>(row.window_option);
    return option < rules.size() ? &rules[option] : nullptr;
  }
  int index = 0;
  const OptionGroup* group = find_plain_option(language, lowered(row.name), index);
  if (group == nullptr || group->rules.empty() || index < 0 ||
      static_cast<std::size_t>(index) >= group->rules.size())
    return nullptr;
  return &group->rules[static_cast<std::size_t>(index)];
}

// A hot key or a cursor key's record: its value is written in the key notation.
bool takes_key_notation(const SettingRow& row) {
  if (row.window_option != 0) return false;
  const std::string name = lowered(row.name);
  // A name that starts with "key#" takes a key combination unless it also contains "_delay"; such
  // a delay goes on to the ordinary rule lookup.
  if (name.rfind("key#", 0) == 0) return name.find("_delay") == std::string::npos;
  int index = 0;
  const OptionGroup* group = find_plain_option(orvanex_language(), name, index);
  // A group that is found but has no rules marks a key record. A name found in no group is not
  // one, and value_form gives it the plain value label.
  return group != nullptr && group->rules.empty();
}

}  // namespace

SettingsModel read_settings(const SetImage& image) {
  SettingsModel model;
  const std::vector<GroupReading> groups = read_set_image(image);
  // Readings of a new set file are paired with the image's by position, group by group and option
  // by option, so both must come in the same order. Where there is no counterpart, new_value stays
  // empty.
  const std::vector<GroupReading>& fresh = new_set_file_readings();
  int kind_node = -1;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const GroupReading& group = groups[g];
    // The first option decides for the whole group; a group without options counts as plain and
    // still gets its node.
    const bool windows = !group.options.empty() && group.options.front().window_option != 0;
    if (!windows)
      model.nodes.push_back({std::string(group.title), -1, {}});
    else {
      // The parent is kept as an index because push_back may move the nodes and would leave a
      // pointer or reference dangling.
      kind_node = static_cast<int>(model.nodes.size());
      model.nodes.push_back({std::string(group.title), -1, {}});
    }
    for (std::size_t o = 0; o < group.options.size(); ++o) {
      const OptionReading& reading = group.options[o];
      SettingRow row;
      row.name = reading.name;
      row.value = std::string(shown_value(reading));
      if (g < fresh.size() && o < fresh[g].options.size())
        row.new_value = std::string(shown_value(fresh[g].options[o]));
      row.cannot_be_expressed = !reading.held.unexpressed.empty();
      row.window_option = reading.window_option;
      row.window = reading.window;
      row.user_window = reading.user_window;
      if (!windows) {
        // back() is still this group's node, since a plain group adds no further nodes while its
        // options are read.
        model.nodes.back().rows.push_back(std::move(row));
        continue;
      }
      // The options of a kind of window are read option by option over every window: each
      // window's node gathers its own.
      const std::string title = window_title(row.user_window, row.window);
      int node = -1;
      // The search starts after the current kind's node, so a window under an earlier kind is not
      // matched even if its title is the same.
      for (std::size_t n = static_cast<std::size_t>(kind_node) + 1; n < model.nodes.size(); ++n)
        if (model.nodes[n].title == title) node = static_cast<int>(n);
      // The node is made when the window's first option arrives, so windows stand in order of
      // first appearance.
      if (node < 0) {
        node = static_cast<int>(model.nodes.size());
        model.nodes.push_back({title, kind_node, {}});
      }
      model.nodes[static_cast<std::size_t>(node)].rows.push_back(std::move(row));
    }
  }
  return model;
}

// Picks the editor, limits and label from the option's rule. Fields that a case doesn't set keep
// the defaults of ValueForm.
ValueForm value_form(const SettingRow& row) {
  ValueForm form;
  // Key records must be caught first: rule_of gives null for a group without rules, and they would
  // end up with the plain value label.
  if (takes_key_notation(row)) {
    form.editor = ValueEditor::key_notation;
    form.label = "&Key combination:";
    return form;
  }
  const OptionRule* rule = rule_of(row);
  if (rule == nullptr) {
    form.label = "&Value:";
    return form;
  }
  const auto words = [&form](std::initializer_list<const char*> list) {
    form.editor = ValueEditor::keywords;
    for (const char* word : list) form.keywords.emplace_back(word);
  };
  switch (rule->kind) {
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
      words({"Off", "On"});
      break;
    case RuleKind::kOffDictionaryOn:
      words({"Off", "Dictionary", "On"});
      break;
    case RuleKind::kTrueFalse:
      words({"True", "False"});
      break;
    case RuleKind::kKeywordList:
      form.editor = ValueEditor::keywords;
      for (std::string_view word : rule->keywords) form.keywords.emplace_back(word);
      break;
    case RuleKind::kNumber:
      form.editor = ValueEditor::number;
      form.minimum = rule->minimum;
      form.maximum = rule->maximum;
      form.label = "&Value, a number from " + std::to_string(rule->minimum) + " to " +
                   std::to_string(rule->maximum) + ":";
      return form;
    // Shares the number editor and its limits with kNumber; only the label tells that None is
    // accepted too.
    case RuleKind::kNoneOrNumber:
      form.editor = ValueEditor::number;
      form.minimum = rule->minimum;
      form.maximum = rule->maximum;
      form.label = "&Value, None or a number from " + std::to_string(rule->minimum) + " to " +
                   std::to_string(rule->maximum) + ":";
      return form;
    case RuleKind::kLetter:
      form.width = 1;
      form.label = "&Value, a letter from A to Z:";
      return form;
    case RuleKind::kLowerCaseString:
    case RuleKind::kText:
    case RuleKind::kString:
      // The field's width holds the NUL too.
      form.width = rule->max_length > 0 ? rule->max_length - 1 : 0;
      // The width was set one below max_length: a max_length of 9 gives "at most 8 characters".
      form.label = "&Value, at most " + std::to_string(form.width) + " characters:";
      return form;
    case RuleKind::kNoField:
      break;
  }
  // Only the keyword cases and kNoField get here; the others have returned with a label of their
  // own.
  if (form.editor == ValueEditor::keywords)
    form.label = "&Value, one of the list:";
  else
    form.label = "&Value:";
  return form;
}

// Puts a CR before each LF of the explanation, which expects output whose lines end in a bare LF.
std::string setting_explanation(const SettingRow& row) {
  const CommandOutput explained = run_options(row.name);
  std::string text;
  for (char c : explained.out) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Gives the name to write left of the "=". The selector counts only for a window's option, and an
// empty one keeps the row's own window. An empty result means that the selector is invalid or
// names the other kind of window.
std::string setting_line_name(const SettingRow& row, std::string_view selector) {
  if (row.window_option == 0) return row.name;
  if (selector.empty()) return row.name;
  const WindowRange range = parse_window_selector(selector);
  if (!range.valid || range.user != row.user_window) return {};
  // Window#W_OPTION: the option's name follows the first "_".
  const std::size_t option = row.name.find('_');
  // With selector "7", everything from the "_" on is kept and put after "Window#7". A window row's
  // name must contain "_", as substr throws when find gives npos.
  return "Window#" + std::string(selector) + row.name.substr(option);
}

// Runs a text of just this one line through the full text check and returns the first error's
// message, or an empty string if the line is accepted.
std::string check_setting(const SetImage& image, std::string_view name, std::string_view value) {
  // Declared before the job so that it is destroyed after it: the job's log holds a pointer to
  // this sink.
  DiscardedMessages discarded;
  auto job = std::make_unique<Job>();
  job->log.sink = &discarded;
  job->text_path = "settings";
  job->text_bytes = std::string(name) + " = " + std::string(value) + "\r\n";
  job->image = image;
  CheckedText checked;
  check_text(*job, orvanex_language(), checked);
  // Reports of any other kind don't stop the change.
  for (const TextReport& report : text_reports(*job, checked, image))
    if (report.kind == ReportKind::error) return report.message;
  bool option_line = false;
  for (const CheckedLine& line : checked.lines) option_line = option_line || line.option_line;
  // A line the loop skips: nothing after its "=".
  if (!option_line) return "The line gives " + std::string(name) + " no value.";
  return {};
}

// Returns an empty string on success, otherwise the message to show, with the model left as it
// was. row may be one of the model's own rows, since the update loop changes none of the fields it
// compares by.
std::string change_setting(SettingsModel& model, const SetImage& image, const SettingRow& row,
                           std::string_view selector, std::string_view value) {
  // The line loop trims the value of its line: the row shows what the line gives.
  value = trimmed(value);
  selector = trimmed(selector);
  const std::string name = setting_line_name(row, selector);
  if (name.empty())
    return "\"" + std::string(selector) + "\" names no " +
           (row.user_window ? "user window (0 to 49)" : "hyperactive window (A to Z)") + ".";
  // The line is tried against the image alone; lines accepted earlier are not part of the check.
  const std::string error = check_setting(image, name, value);
  if (!error.empty()) return error;
  // A second change of the same option adds a second line after the first; nothing is replaced.
  model.lines.push_back(name + " = " + std::string(value));
  // The rows of every window the line sets show the new value.
  WindowRange range;
  // The range is half open: window 7 without a selector becomes first 7, end 8. For a plain option
  // it stays unused.
  if (row.window_option != 0) {
    range = selector.empty()
                ? WindowRange{true, row.window, row.window + 1, row.user_window, !row.user_window}
                : parse_window_selector(selector);
  }
  for (SettingsNode& node : model.nodes)
    for (SettingRow& shown : node.rows) {
      // Window rows are matched by option number, kind and range, so one line with a selector can
      // update rows under several nodes. Plain rows are matched by name, ignoring case.
      const bool sets = row.window_option == 0
                            ? equal_ignoring_case(shown.name, row.name)
                            : shown.window_option == row.window_option &&
                                  shown.user_window == row.user_window &&
                                  shown.window >= range.first && shown.window < range.end;
      if (!sets) continue;
      shown.value = std::string(value);
      shown.changed = true;
      // The row now shows a value taken from a line that passed the check, so the mark from the
      // image no longer applies.
      shown.cannot_be_expressed = false;
    }
  return {};
}

// Holds just the accepted changes, in the order they were made; without changes the text is empty.
std::string settings_text(const SettingsModel& model) {
  std::string text;
  for (const std::string& line : model.lines) text += line + "\r\n";
  return text;
}

// Finds the first match in node order, ignoring case. On false, node and row keep the caller's
// values.
bool find_setting(const SettingsModel& model, std::string_view name, int& node, int& row) {
  for (std::size_t n = 0; n < model.nodes.size(); ++n)
    for (std::size_t r = 0; r < model.nodes[n].rows.size(); ++r)
      if (equal_ignoring_case(model.nodes[n].rows[r].name, name)) {
        node = static_cast<int>(n);
        row = static_cast<int>(r);
        return true;
      }
  return false;
}

}  // namespace tolvane
