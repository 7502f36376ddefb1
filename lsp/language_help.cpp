/*
 * Turns one line of a settings text, and for completion and hover a byte in it, into what an
 * editor shows there. A name is looked up in two ways: one finds its explanation in a table made
 * on first use and kept for the whole run, the other finds the row of the language that holds the
 * rules and words of its value. Completion gathers the candidates first and then narrows them to
 * those that hold the piece already written. Its results are pointers, and those to values last
 * until the same thread asks for values again.
 */
#include "lsp/language_help.h"

#include <algorithm>
#include <map>

#include "base/ascii.h"
#include "driver/option_language.h"
#include "driver/text_lines.h"
#include "keys/cursor_keys.h"
#include "readback/explain.h"
#include "values/option_rules.h"

namespace tolvane {
namespace {

constexpr std::string_view kKeyForm = "key#";
constexpr std::string_view kWindowForm = "window#";
// How the explanation writes a window option's name before the option.
constexpr std::string_view kWindowEntry = "Window#W_";

// One byte in, one byte out, so a place found in the lowered copy is the same place in the
// original; formatted_line counts on that.
std::string lowered(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = to_lower_ascii(c);
  return out;
}

bool begins_with(std::string_view text, std::string_view lowered_start) {
  return text.size() >= lowered_start.size() &&
         equal_ignoring_case(text.substr(0, lowered_start.size()), lowered_start);
}

// The explanation of every option, its completion items and its lookups, made once.
struct LanguageHelp {
  // The maps below hold places in this vector and option_of hands out pointers into it, so it must
  // not change once the constructor is done.
  std::vector<ExplainedOption> options;
  std::vector<HelpItem> names;                 // every option by its name
  std::vector<HelpItem> window_options;        // what follows Window#W_
  std::map<std::string, std::size_t> by_name;  // lowered entry name: its option
  std::map<std::string, std::size_t> by_window_option;

  // A window option gives two items, the full name for the start of a line and the bare one for
  // after the underscore. Both maps are filled with emplace, so of two names alike but for letter
  // case the first is found.
  LanguageHelp() : options(explained_options()) {
    for (std::size_t i = 0; i < options.size(); ++i) {
      const ExplainedOption& option = options[i];
      HelpItem item;
      item.label = option.name;
      item.detail = std::string(option.title);
      item.documentation = documentation(option);
      if (option.name.starts_with(kWindowEntry)) {
        // Copied before insert is set, so the bare item puts in its label alone: Window#W_Abc
        // gives the label Abc here, while the full item puts in Window#0_Abc.
        HelpItem bare = item;
        bare.label = option.name.substr(kWindowEntry.size());
        window_options.push_back(bare);
        by_window_option.emplace(lowered(bare.label), i);
        // A window line needs its windows: the first user window until the user says others.
        item.insert = "Window#0_" + bare.label;
      }
      by_name.emplace(lowered(option.name), i);
      names.push_back(std::move(item));
    }
  }

  static std::string documentation(const ExplainedOption& option) {
    std::string text = option.title.empty() ? std::string() : std::string(option.title) + "\n";
    text += option.entry;
    if (!option.notation.empty()) text += "\n" + option.notation;
    return text;
  }

  // The option a line's name stands for, in any form a text writes it, or null.
  const ExplainedOption* option_of(std::string_view name) const {
    const std::string low = lowered(trim_blanks(name));
    if (auto found = by_name.find(low); found != by_name.end()) return &options[found->second];
    if (low.starts_with(kKeyForm)) {
      const KeyName key = take_apart_key_name(std::string_view(low).substr(kKeyForm.size()));
      // Records count from 0, entries from 1 and in two digits: record 4 looks for key#05 and
      // record 98 for key#99, the last that two digits can hold.
      if (!key.delay && key.record >= 0 && key.record < 99) {
        std::string entry = "key#";
        if (key.record + 1 < 10) entry += '0';
        entry += std::to_string(key.record + 1);
        if (auto found = by_name.find(entry); found != by_name.end())
          return &options[found->second];
      }
      return nullptr;
    }
    if (low.starts_with(kWindowForm)) {
      const WindowName window = take_apart_window_name(
          orvanex_language().window_options, std::string_view(low).substr(kWindowForm.size()));
      const std::string option(window.option_text);
      if (auto found = by_window_option.find(option); found != by_window_option.end())
        return &options[found->second];
    }
    return nullptr;
  }
};

const LanguageHelp& language_help() {
  // Built at the first call, once even when threads arrive together, and kept until the program
  // ends, so pointers into it can be handed out.
  static const LanguageHelp help;
  return help;
}

// The group and option index of a plain name, or null.
const OptionGroup* plain_option(std::string_view name, int& index) {
  return find_plain_option(orvanex_language(), lowered(trim_blanks(name)), index);
}

// The row a line's name reaches, or null.
const OptionGroup* row_of(std::string_view name, int& index) {
  const OptionLanguage& language = orvanex_language();
  // Stays -1 for the key and window forms, which tells value_words that no single rule goes with
  // the name.
  index = -1;
  const std::string_view trimmed = trim_blanks(name);
  if (begins_with(trimmed, kKeyForm))
    return take_apart_key_name(trimmed.substr(kKeyForm.size())).delay ? language.cursor_key_delay
                                                                      : language.cursor_key;
  if (begins_with(trimmed, kWindowForm)) return language.window;
  return plain_option(trimmed, index);
}

std::string_view kind_detail(WordKind kind) {
  switch (kind) {
    case WordKind::keyword:
      return "a value of the option";
    case WordKind::key:
      return "a key";
    case WordKind::modifier:
      return "a modifier, joined to a key by a hyphen";
    case WordKind::command:
      return "a command";
    case WordKind::action:
      return "a hot key action";
    case WordKind::selector:
      return "a window selector";
  }
  return {};
}

// Every word the value of the line's option may hold, with what kind of word it is.
struct ValueWord {
  std::string_view word;
  WordKind kind;
};
std::vector<ValueWord> value_words(std::string_view name, const OptionRule*& rule) {
  std::vector<ValueWord> words;
  int index = -1;
  rule = nullptr;
  const OptionGroup* row = row_of(name, index);
  if (row == nullptr) return words;
  // The index is tested at both ends, since key and window names come with -1. These words go in
  // before the row's lists, and explained_at takes the first match, so a keyword wins over a key
  // or command spelt the same.
  if (index >= 0 && static_cast<std::size_t>(index) < row->rules.size()) {
    rule = &row->rules[static_cast<std::size_t>(index)];
    for (std::string_view word : rule_words(*rule)) words.push_back({word, WordKind::keyword});
  }
  // A window selector belongs to the name (Window#*s_...), not to the value.
  for (const WordList& list : row->words)
    if (list.kind != WordKind::selector)
      for (std::string_view word : list.words) words.push_back({word, list.kind});
  return words;
}

// Where the word that holds byte `at` of the value part begins and ends: words part at blanks,
// hyphens and the equals sign.
bool is_word_end(char c) {
  // Hyphens count because they join modifiers to a key: in Ctrl-Ho the word being written is Ho.
  return is_blank(c) || c == '-' || c == '=';
}

// Whether the word holds the piece, letter case aside.
bool holds(std::string_view word, std::string_view piece) {
  if (piece.size() > word.size()) return false;
  for (std::size_t at = 0; at + piece.size() <= word.size(); ++at)
    if (equal_ignoring_case(word.substr(at, piece.size()), piece)) return true;
  return false;
}

Offered all_offered_at(std::string_view line, std::size_t cursor);

}  // namespace

Offered offered_at(std::string_view line, std::size_t cursor) {
  cursor = std::min(cursor, line.size());
  Offered offered = all_offered_at(line, cursor);
  const std::string_view piece = line.substr(offered.from, cursor - offered.from);
  if (piece.empty()) return offered;
  std::erase_if(offered.items, [&](const HelpItem* item) { return !holds(item->label, piece); });
  // Set even when nothing was removed, because the list now answers for this piece alone.
  offered.every = false;
  return offered;
}

namespace {

Offered all_offered_at(std::string_view line, std::size_t cursor) {
  Offered offered;
  cursor = std::min(cursor, line.size());
  const std::string_view before = line.substr(0, cursor);
  std::size_t start = 0;
  while (start < before.size() && is_blank(before[start])) ++start;
  // Looks at the line and not just at the part before the cursor, so a cursor right in front of
  // the semicolon gets no offers either.
  if (start < line.size() && line[start] == ';') return offered;
  const LanguageHelp& help = language_help();
  // Searched before the cursor: in Abc = 1 a cursor inside Abc still gets names, whatever stands
  // after it.
  const std::size_t equals = before.find('=');
  if (equals == std::string_view::npos) {
    const std::string_view word = before.substr(start);
    if (begins_with(word, kWindowForm)) {
      // In Window#0_Ab the underscore is byte 8, so the replaced part begins at 9 and Window#0_
      // stays. Until there is an underscore, the full names below are offered.
      const std::size_t underscore = word.find('_', kWindowForm.size());
      if (underscore != std::string_view::npos) {
        offered.from = start + underscore + 1;
        for (const HelpItem& item : help.window_options) offered.items.push_back(&item);
        return offered;
      }
    }
    offered.from = start;
    for (const HelpItem& item : help.names) offered.items.push_back(&item);
    return offered;
  }
  // A value: the words of the option, from where the word being written begins.
  std::size_t from = cursor;
  while (from > equals + 1 && !is_word_end(line[from - 1])) --from;
  // The walk back stops right after the equals sign at the latest. For Key#1 = Ctrl-Ho with the
  // cursor at the end this is 13, so the modifier stays.
  offered.from = from;
  // The result points at these items, so they have to outlive the call. The next call for a value
  // on the same thread clears them, which leaves the earlier pointers dangling.
  static thread_local std::vector<HelpItem> values;
  values.clear();
  const std::string_view name = line.substr(0, equals);
  const OptionRule* rule = nullptr;
  const std::vector<ValueWord> words = value_words(name, rule);
  const ExplainedOption* option = help.option_of(name);
  const std::string documentation =
      option != nullptr ? LanguageHelp::documentation(*option) : std::string();
  for (const ValueWord& word : words) {
    HelpItem item;
    item.label = std::string(word.word);
    // The hyphen goes in with the modifier, so that the key can be written right after it.
    if (word.kind == WordKind::modifier) item.insert = item.label + "-";
    item.detail = std::string(kind_detail(word.kind));
    item.documentation = documentation;
    item.kind = word.kind == WordKind::keyword ? HelpKind::keyword : HelpKind::value;
    values.push_back(std::move(item));
  }
  // A number: what a new set file holds, its range in the detail.
  if (rule != nullptr &&
      (rule->kind == RuleKind::kNumber || rule->kind == RuleKind::kNoneOrNumber)) {
    HelpItem item;
    item.label = std::to_string(rule->default_value);
    item.detail = "a number from " + std::to_string(rule->minimum) + " to " +
                  std::to_string(rule->maximum) + "; new set file: " + item.label;
    item.documentation = documentation;
    item.kind = HelpKind::value;
    values.push_back(std::move(item));
  }
  // Pointers are taken now that the list is complete; a push_back after that could move the items.
  for (const HelpItem& item : values) offered.items.push_back(&item);
  return offered;
}

}  // namespace

std::optional<Explained> explained_at(std::string_view line, std::size_t at) {
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  if (at >= line.size() || start >= line.size() || line[start] == ';') return std::nullopt;
  const std::size_t equals = line.find('=');
  // Without an equals sign the minimum turns npos into the line's length, and the whole line is
  // the name.
  const std::string_view name = line.substr(0, std::min(equals, line.size()));
  const ExplainedOption* option = language_help().option_of(name);
  if (option == nullptr) return std::nullopt;
  const std::string documentation = LanguageHelp::documentation(*option);
  if (equals == std::string_view::npos || at < equals) {
    std::size_t end = name.size();
    while (end > start && is_blank(name[end - 1])) --end;
    if (at < start || at >= end) return std::nullopt;
    return Explained{start, end, documentation};
  }
  if (at == equals) return std::nullopt;
  // The search goes both ways from here, so a hyphen or blank right after a word gives that word:
  // in A = Ctrl-X byte 8 is the hyphen, and the word runs from 4 to 8. Further into a gap of
  // blanks both ends meet and nothing is explained.
  std::size_t from = at;
  while (from > equals + 1 && !is_word_end(line[from - 1])) --from;
  std::size_t to = at;
  while (to < line.size() && !is_word_end(line[to])) ++to;
  if (from == to) return std::nullopt;
  const std::string_view word = line.substr(from, to - from);
  const OptionRule* rule = nullptr;
  std::string text;
  for (const ValueWord& known : value_words(name, rule)) {
    if (!equal_ignoring_case(known.word, word)) continue;
    text = std::string(known.word) + ": " + std::string(kind_detail(known.kind));
    break;
  }
  // A word not among the known ones, such as a number, is still explained by its option: 25: the
  // value of Abc.
  if (text.empty()) text = std::string(word) + ": the value of " + option->name;
  return Explained{from, to, text + "\n" + documentation};
}

LineGroup line_group(std::string_view name) {
  LineGroup group;
  int index = -1;
  const OptionGroup* row = row_of(name, index);
  if (row == nullptr) return group;
  // A name form read with the row before it takes that row's title.
  const auto rows = orvanex_language().rows;
  // Rows without a title carry on the last one: with the titles A, none and B, the second row
  // belongs to A. The title is taken before the row is compared, or a row with its own title would
  // get the one before it.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]->title.empty()) group.title = rows[i]->title;
    if (rows[i] == row) break;
  }
  const std::string_view trimmed = trim_blanks(name);
  if (row == orvanex_language().window) {
    // A view into the caller's name, so it lasts as long as that text does. Window#0_Abc gives 0;
    // without an underscore the whole rest is taken.
    const std::string_view rest = trimmed.substr(kWindowForm.size());
    group.windows = rest.substr(0, rest.find('_'));
  }
  return group;
}

std::optional<std::string> formatted_line(std::string_view line) {
  if (line.size() > kLineLimit) return std::nullopt;
  // The cast matters: where char is signed, bytes from 0x80 up would be negative and count as
  // control characters.
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return std::nullopt;
  const std::string_view trimmed = trim_blanks(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = trim_blanks(line.substr(0, equals));
  const std::string_view value = trim_blanks(line.substr(equals + 1));
  if (name.empty()) return std::nullopt;
  const OptionLanguage& language = orvanex_language();
  std::string spelt;
  const std::string low = lowered(name);
  int index = -1;
  if (low.starts_with(kKeyForm)) {
    const KeyName key = take_apart_key_name(std::string_view(low).substr(kKeyForm.size()));
    if (!key.delay && (key.record < 0 || key.record >= kCursorKeys)) return std::nullopt;
    spelt = "Key#" + std::string(name.substr(kKeyForm.size()));
  } else if (low.starts_with(kWindowForm)) {
    const std::string_view rest = std::string_view(low).substr(kWindowForm.size());
    const WindowName window = take_apart_window_name(language.window_options, rest);
    if (window.error != WindowNameError::kNone || window.option < 1) return std::nullopt;
    // The option text is the tail of the name: for window#0_abc the rest has 5 bytes and abc 3, so
    // the selector is the 2 bytes before it, underscore included. It is copied as the user wrote
    // it.
    const std::size_t selector = rest.size() - window.option_text.size();
    spelt = "Window#" + std::string(name.substr(kWindowForm.size(), selector)) +
            std::string(language.window_options[static_cast<std::size_t>(window.option)]);
  } else if (const OptionGroup* group = plain_option(name, index)) {
    spelt = std::string(group->names[static_cast<std::size_t>(index)]);
  } else {
    return std::nullopt;
  }
  std::string out = spelt + (value.empty() ? " =" : " = ") + std::string(value);
  // The added blanks can make the line longer, a=b going from 3 bytes to 5, so the limit is tested
  // again. A line that comes out equal gives none, which spares the editor an edit that changes
  // nothing.
  if (out.size() > kLineLimit || out == line) return std::nullopt;
  return out;
}

}  // namespace tolvane
