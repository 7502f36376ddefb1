#include "readback/explain.h"

#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "driver/option_language.h"
#include "language/window_names.h"
#include "readback/text_check.h"

namespace tolvane {
namespace {

// The widest line a terminal or braille display of 80 cells shows without wrapping it.
constexpr std::size_t kLineWidth = 79;
// A line that does not fit goes on under its entry, indented further.
constexpr std::string_view kHangingIndent = "    ";

// One entry of a group's explanation: "  NAME: text", an option or the notation its values
// share.
struct Entry {
  std::string_view name;
  std::string_view line;
  bool notation = false;
};

// One row's explanation, its title first, cut into its entries.
struct ExplainedGroup {
  const OptionGroup* row = nullptr;
  std::string text;
  std::vector<Entry> entries;
};

void cut_into_entries(ExplainedGroup& group) {
  const std::string_view text = group.text;
  std::size_t start = text.find('\n') + 1;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    const std::string_view name = line.substr(2, line.find(": ") - 2);
    group.entries.push_back({name, line, name == "Notation"});
    start = end + 1;
  }
}

// The whole text, cut into its groups: each row's lines, its title first.
std::vector<ExplainedGroup> explained_groups() {
  std::vector<ExplainedGroup> groups;
  for (const OptionGroup* row : orvanex_language().rows) {
    if (row->explain == nullptr) continue;
    ExplainedGroup& group = groups.emplace_back();
    group.row = row;
    group.text.append(row->title).push_back('\n');
    row->explain(*row, new_set_image(), group.text);
  }
  for (ExplainedGroup& group : groups) cut_into_entries(group);
  return groups;
}

// The line as it is written out: cut at blanks to fit the width, each further piece under the
// entry with a hanging indent. A word longer than the width stands whole.
void write_wrapped(std::string& out, std::string_view line) {
  std::size_t indent = 0;
  while (line.size() + indent > kLineWidth) {
    const std::size_t room = kLineWidth - indent;
    std::size_t cut = line.rfind(' ', room);
    if (cut == std::string_view::npos || cut <= kHangingIndent.size()) cut = line.find(' ', room);
    if (cut == std::string_view::npos) break;
    out.append(line.substr(0, cut)).push_back('\n');
    line.remove_prefix(cut + 1);
    out.append(kHangingIndent);
    indent = kHangingIndent.size();
  }
  out.append(line).push_back('\n');
}

// The words a title answers to: itself with "_" or " ", and its first word.
bool names_title(std::string_view title, std::string_view topic) {
  std::string underscored(title);
  for (char& c : underscored)
    if (c == ' ') c = '_';
  const std::string_view first_word = title.substr(0, title.find(' '));
  return equal_ignoring_case(title, topic) || equal_ignoring_case(underscored, topic) ||
         equal_ignoring_case(first_word, topic);
}

// Whether the topic names the row: by its title or a title its reading begins.
bool names_row(const OptionGroup& row, std::string_view topic) {
  if (names_title(row.title, topic)) return true;
  for (std::string_view title : row.reading_titles)
    if (names_title(title, topic)) return true;
  return false;
}

// Whether some word of the title begins with the topic, as "key" begins "Hot keys" and
// "Keyboard echo options", and "hyper" the hyperactive windows.
bool title_word_begins_with(std::string_view title, std::string_view topic) {
  constexpr std::size_t kShortestGroupWord = 3;
  if (topic.size() < kShortestGroupWord) return false;
  while (!title.empty()) {
    const std::size_t blank = title.find(' ');
    std::string_view word = title.substr(0, blank);
    if (!word.empty() && word.front() == '(') word.remove_prefix(1);
    if (word.size() >= topic.size() && equal_ignoring_case(word.substr(0, topic.size()), topic))
      return true;
    if (blank == std::string_view::npos) break;
    title.remove_prefix(blank + 1);
  }
  return false;
}

bool group_word_names_row(const OptionGroup& row, std::string_view topic) {
  if (title_word_begins_with(row.title, topic)) return true;
  for (std::string_view title : row.reading_titles)
    if (title_word_begins_with(title, topic)) return true;
  return false;
}

// The name of the explanation's entry that an option name of a text stands for: a window option
// by any selector (Window#3_Left, Window#A-C_Trigger_On, Window#_Left) as "Window#W_Left".
std::string entry_name_of(std::string_view topic) {
  const OptionLanguage& language = orvanex_language();
  if (topic.size() > 7 && equal_ignoring_case(topic.substr(0, 7), "Window#")) {
    std::string_view rest = topic.substr(7);
    if (rest.starts_with("_")) rest = rest.substr(1);
    int option = lookup_window_option(language.window_options, rest);
    if (option < 1) {
      const WindowName name = take_apart_window_name(language.window_options, rest);
      option = name.option;
      if (option < 1) option = lookup_window_option(language.window_options, name.option_text);
    }
    if (option >= 1)
      return "Window#W_" + std::string(language.window_options[static_cast<std::size_t>(option)]);
  }
  return std::string(topic);
}

// Whether the entry is the option the topic names: by its name, a window option also by its
// name alone, the cursor keys all by "Key#".
bool names_entry(const Entry& entry, std::string_view topic, std::string_view entry_name) {
  if (entry.notation) return false;
  if (equal_ignoring_case(entry.name, entry_name)) return true;
  if (entry.name.starts_with("Window#W_") && equal_ignoring_case(entry.name.substr(9), topic))
    return true;
  return equal_ignoring_case(topic, "Key#") && entry.name.starts_with("Key#") &&
         !entry.name.ends_with("_delay");
}

// Whether the entry's name holds the topic, letter case aside.
bool entry_holds(const Entry& entry, std::string_view topic) {
  if (entry.notation || topic.size() > entry.name.size()) return false;
  for (std::size_t at = 0; at + topic.size() <= entry.name.size(); ++at)
    if (equal_ignoring_case(entry.name.substr(at, topic.size()), topic)) return true;
  return false;
}

// The group as the answer gives it: its title, then the entries that pass.
template <typename Passes>
void add_group(std::vector<ExplainedGroupRecord>& out, const ExplainedGroup& group, Passes passes) {
  ExplainedGroupRecord& record = out.emplace_back();
  record.title = group.row->title;
  record.row = group.row;
  for (const Entry& entry : group.entries)
    if (passes(entry))
      record.entries.push_back(
          {std::string(entry.name), std::string(entry.line.substr(2)), entry.notation});
}

void add_group(std::vector<ExplainedGroupRecord>& out, const ExplainedGroup& group) {
  add_group(out, group, [](const Entry&) { return true; });
}

// Each group with an entry that passes, under its title, with its notation first.
template <typename Passes>
void entries_that_pass(std::vector<ExplainedGroupRecord>& out,
                       const std::vector<ExplainedGroup>& groups, Passes passes) {
  for (const ExplainedGroup& group : groups) {
    bool any = false;
    for (const Entry& entry : group.entries) any = any || passes(entry);
    if (!any) continue;
    add_group(out, group, [&](const Entry& entry) { return entry.notation; });
    add_group(out, group, passes);
    // One group: the notation's record and the passing entries' become one.
    ExplainedGroupRecord passing = std::move(out.back());
    out.pop_back();
    for (ExplainedEntryRecord& entry : passing.entries)
      out.back().entries.push_back(std::move(entry));
  }
}

// "did you mean 'A', 'B' or 'C'?\n", or nothing when no option name is near.
std::string did_you_mean(std::string_view topic) {
  const std::vector<std::string_view> nearest = nearest_option_names(orvanex_language(), topic);
  if (nearest.empty()) return {};
  std::string out = "did you mean ";
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) out += i + 1 == nearest.size() ? " or " : ", ";
    out.push_back('\'');
    out.append(nearest[i]);
    out.push_back('\'');
  }
  return out + "?\n";
}

}  // namespace

CommandOutput run_options(const std::string& topic) {
  std::vector<ExplainedGroupRecord> groups;
  CommandOutput output = run_options(topic, groups);
  for (const ExplainedGroupRecord& group : groups) {
    write_wrapped(output.out, group.title);
    for (const ExplainedEntryRecord& entry : group.entries)
      write_wrapped(output.out, "  " + entry.line);
  }
  return output;
}

CommandOutput run_options(const std::string& topic, std::vector<ExplainedGroupRecord>& groups) {
  CommandOutput output;
  groups.clear();
  const std::vector<ExplainedGroup> explained = explained_groups();
  if (topic.empty()) {
    for (const ExplainedGroup& group : explained) add_group(groups, group);
    return output;
  }
  // A group by its title or first word.
  for (const ExplainedGroup& group : explained) {
    if (names_row(*group.row, topic)) {
      add_group(groups, group);
      return output;
    }
  }
  // An option by any form a text writes it in.
  const std::string entry_name = entry_name_of(topic);
  entries_that_pass(groups, explained,
                    [&](const Entry& entry) { return names_entry(entry, topic, entry_name); });
  if (!groups.empty()) return output;
  // Every group with a word of its title that begins with the topic.
  for (const ExplainedGroup& group : explained)
    if (group_word_names_row(*group.row, topic)) add_group(groups, group);
  if (!groups.empty()) return output;
  // Every option whose name holds the topic.
  entries_that_pass(groups, explained,
                    [&](const Entry& entry) { return entry_holds(entry, topic); });
  if (!groups.empty()) return output;
  output.err = "tolvane: " + topic + " is no group or option of the settings language\n" +
               did_you_mean(topic);
  output.status = 2;
  return output;
}

std::vector<ExplainedOption> explained_options() {
  std::vector<ExplainedOption> options;
  for (const ExplainedGroup& group : explained_groups()) {
    std::string notation;
    for (const Entry& entry : group.entries)
      if (entry.notation) notation = std::string(entry.line.substr(2));
    for (const Entry& entry : group.entries) {
      if (entry.notation) continue;
      options.push_back(
          {group.row->title, std::string(entry.name), std::string(entry.line.substr(2)), notation});
    }
  }
  return options;
}

}  // namespace tolvane
