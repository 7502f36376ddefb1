#include "readback/explain.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "driver/option_language.h"
#include "language/window_names.h"
#include "readback/suggestions.h"

namespace tolvane {
namespace {

// The widest line a terminal or braille display of 80 cells shows without wrapping it.
constexpr std::size_t kLineWidth = 79;
// A line that does not fit goes on under its entry, indented further.
constexpr std::string_view kHangingIndent = "    ";

// One entry of a group's explanation: "  NAME: text", an option, what the group sets
// ("About") or the notation its values share ("Notation").
struct Entry {
  std::string_view name;
  std::string_view line;
  bool notation = false;
  bool about = false;
  bool option() const { return !notation && !about; }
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
    group.entries.push_back({name, line, name == "Notation", name == "About"});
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
  if (!entry.option()) return false;
  if (equal_ignoring_case(entry.name, entry_name)) return true;
  if (entry.name.starts_with("Window#W_") && equal_ignoring_case(entry.name.substr(9), topic))
    return true;
  return equal_ignoring_case(topic, "Key#") && entry.name.starts_with("Key#") &&
         !entry.name.ends_with("_delay");
}

// Whether the entry's name holds the topic, letter case aside.
bool entry_holds(const Entry& entry, std::string_view topic) {
  if (!entry.option() || topic.size() > entry.name.size()) return false;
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

// Whether the row's values take the word (a key name, a modifier, a command), letter case
// aside, as "Left_Arrow" is a key of the hot key and cursor key notation.
bool row_takes_word(const OptionGroup& row, std::string_view topic) {
  for (const WordList& list : row.words) {
    if (list.kind == WordKind::action) continue;  // the actions are the hot keys' own options
    for (std::string_view word : list.words)
      if (equal_ignoring_case(word, topic)) return true;
  }
  return false;
}

// Each group whose values take the word, its title and its notation.
void groups_taking_word(std::vector<ExplainedGroupRecord>& out,
                        const std::vector<ExplainedGroup>& groups, std::string_view topic) {
  for (const ExplainedGroup& group : groups)
    if (row_takes_word(*group.row, topic))
      add_group(out, group, [](const Entry& entry) { return entry.notation; });
}

// Whether the option's values take the word: a keyword of its list, whole, letter case aside,
// as "Say_Caps" is a value of Capitalization_Alert.
bool values_take_word(const Entry& entry, std::string_view topic) {
  if (!entry.option() || topic.empty()) return false;
  std::string_view values = entry.line;
  const std::size_t start = values.find(" Values: ");
  if (start == std::string_view::npos) return false;
  values.remove_prefix(start + 9);
  // What a new set file holds is no value the option takes.
  values = values.substr(0, values.rfind("; new set file: "));
  const auto is_joint = [](char c) { return c == ' ' || c == ',' || c == ';' || c == '('; };
  for (std::size_t at = 0; at + topic.size() <= values.size(); ++at) {
    if (at > 0 && !is_joint(values[at - 1])) continue;
    const std::size_t end = at + topic.size();
    if (end < values.size() && !is_joint(values[end]) && values[end] != ')') continue;
    if (equal_ignoring_case(values.substr(at, topic.size()), topic)) return true;
  }
  return false;
}

// The keywords of every rule of the rows, their records' rules among them, each once.
const WordIndex& keyword_index() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> out;
    const auto add_rules = [&](std::span<const OptionRule> rules) {
      for (const OptionRule& rule : rules) {
        for (std::string_view word : rule.keywords) {
          bool known = false;
          for (std::string_view seen : out) known = known || equal_ignoring_case(seen, word);
          if (!known) out.push_back(word);
        }
      }
    };
    for (const OptionGroup* row : orvanex_language().rows) {
      add_rules(row->rules);
      for (const RecordDefaults& record : row->records) add_rules(record.rules);
    }
    return out;
  }();
  static const WordIndex index(words);
  return index;
}

// The words of the groups' titles, as a lookup may give them.
const WordIndex& group_word_index() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> out;
    const auto add_words = [&](std::string_view title) {
      while (!title.empty()) {
        const std::size_t blank = title.find(' ');
        std::string_view word = title.substr(0, blank);
        if (word.starts_with("(")) word.remove_prefix(1);
        if (word.ends_with(")")) word.remove_suffix(1);
        bool known = false;
        for (std::string_view seen : out) known = known || equal_ignoring_case(seen, word);
        if (!known && !word.empty()) out.push_back(word);
        if (blank == std::string_view::npos) break;
        title.remove_prefix(blank + 1);
      }
    };
    for (const OptionGroup* row : orvanex_language().rows) {
      if (row->explain == nullptr) continue;
      add_words(row->title);
      for (std::string_view title : row->reading_titles) add_words(title);
    }
    return out;
  }();
  static const WordIndex index(words);
  return index;
}

// The letters put in, left out or changed that make one word the other, letter case aside.
std::size_t letters_apart(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = to_lower_ascii(a[i - 1]) == to_lower_ascii(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A word a lookup may have meant, what kind of word it is, and how it is written.
struct Meant {
  std::string word;
  std::string_view kind;  // empty for an option
  std::size_t apart = 0;
};

void add_meant(std::vector<Meant>& meant, const Suggestions& found, std::string_view topic,
               std::string_view kind, std::string_view prefix = {}) {
  for (std::size_t i = 0; i < found.count; ++i) {
    std::string word = std::string(prefix) + std::string(found.words[i]);
    bool known = false;
    for (const Meant& m : meant) known = known || equal_ignoring_case(m.word, word);
    if (!known) meant.push_back({word, kind, letters_apart(found.words[i], topic)});
  }
}

// The words nearest to the topic, of every kind a lookup takes: option names (the hot key
// actions among them), window options (alone or after Window#W_), group words, the values of
// keyword lists, key names and modifiers, and cursor key commands. At most three, the nearest
// first, those equally near in that order of kinds.
std::vector<Meant> meant_words(std::string_view topic) {
  std::vector<Meant> meant;
  add_meant(meant, nearest_words(MeantWord::option_name, topic), topic, {});
  // A window option after its selector: Window#3_Lefft.
  if (topic.size() > 7 && equal_ignoring_case(topic.substr(0, 7), "Window#")) {
    const std::string_view rest = topic.substr(7);
    const WindowName name = take_apart_window_name(orvanex_language().window_options, rest);
    if (!name.option_text.empty()) {
      const std::size_t selector = rest.size() - name.option_text.size();
      add_meant(meant, nearest_words(MeantWord::window_option, name.option_text), name.option_text,
                "a window option", topic.substr(0, 7 + selector));
    }
  }
  add_meant(meant, nearest_words(MeantWord::window_option, topic), topic, "a window option");
  add_meant(meant, group_word_index().nearest(topic), topic, "a word of a group's title");
  add_meant(meant, keyword_index().nearest(topic), topic, "a value");
  add_meant(meant, nearest_words(MeantWord::key_name, topic), topic, "a key");
  add_meant(meant, nearest_words(MeantWord::modifier, topic), topic, "a modifier");
  add_meant(meant, nearest_words(MeantWord::cursor_key_command, topic), topic,
            "a cursor key command");
  std::stable_sort(meant.begin(), meant.end(),
                   [](const Meant& a, const Meant& b) { return a.apart < b.apart; });
  if (meant.size() > 3) meant.resize(3);
  return meant;
}

// "did you mean 'A', 'B' (a window option) or 'C'?\n", wrapped, or nothing when no word is
// near.
std::string did_you_mean(std::string_view topic) {
  const std::vector<Meant> meant = meant_words(topic);
  if (meant.empty()) return {};
  std::string line = "did you mean ";
  for (std::size_t i = 0; i < meant.size(); ++i) {
    if (i > 0) line += i + 1 == meant.size() ? " or " : ", ";
    line += "'" + meant[i].word + "'";
    if (!meant[i].kind.empty()) line += " (" + std::string(meant[i].kind) + ")";
  }
  std::string out;
  write_wrapped(out, line + "?");
  return out;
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
  // An option by any form a text writes it in; an option's name before a title written with
  // "_" for its blanks (Hot_Keys and Cursor_Keys are global settings, Hot keys and Cursor keys
  // groups).
  const std::string entry_name = entry_name_of(topic);
  entries_that_pass(groups, explained,
                    [&](const Entry& entry) { return names_entry(entry, topic, entry_name); });
  if (!groups.empty()) return output;
  // A group by its title or first word.
  for (const ExplainedGroup& group : explained) {
    if (names_row(*group.row, topic)) {
      add_group(groups, group);
      return output;
    }
  }
  // Every group with a word of its title that begins with the topic.
  for (const ExplainedGroup& group : explained)
    if (group_word_names_row(*group.row, topic)) add_group(groups, group);
  if (!groups.empty()) return output;
  // Every option whose name holds the topic.
  entries_that_pass(groups, explained,
                    [&](const Entry& entry) { return entry_holds(entry, topic); });
  if (!groups.empty()) return output;
  // A value: every option whose keywords hold it.
  entries_that_pass(groups, explained,
                    [&](const Entry& entry) { return values_take_word(entry, topic); });
  if (!groups.empty()) return output;
  // A key, a modifier or a command: the notation of each group whose values take it.
  groups_taking_word(groups, explained, topic);
  if (!groups.empty()) return output;
  write_wrapped(output.err,
                "tolvane: " + topic + " is no group or option of the settings language");
  output.err += did_you_mean(topic);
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
      if (!entry.option()) continue;
      options.push_back(
          {group.row->title, std::string(entry.name), std::string(entry.line.substr(2)), notation});
    }
  }
  return options;
}

std::string option_sentence(std::string_view name) {
  if (name.empty()) return {};
  const std::string entry_name = entry_name_of(name);
  for (const ExplainedGroup& group : explained_groups()) {
    for (const Entry& entry : group.entries) {
      if (!names_entry(entry, name, entry_name)) continue;
      const std::string_view text = entry.line.substr(entry.name.size() + 4);
      return std::string(text.substr(0, text.find(" Values: ")));
    }
  }
  return {};
}

}  // namespace tolvane
