// The bridge from the language's rows to the words of the random jobs: the groups of plain
// options, the window options and the words of the values all come from the rows, so that a new
// group takes no change here.
#include "tools/difftest/vocabulary.h"

#include <span>

#include "driver/option_language.h"
#include "keys/cursor_keys.h"

namespace difftest {
namespace {

using tolvane::OptionRule;
using tolvane::RuleKind;

OptionWords words_of(const OptionRule& rule) {
  OptionWords words;
  words.name = rule.name;
  words.minimum = rule.minimum;
  words.maximum = rule.maximum;
  words.max_length = rule.max_length;
  words.keywords.assign(rule.keywords.begin(), rule.keywords.end());
  words.default_value = rule.default_value;
  words.default_text = rule.default_text;
  switch (rule.kind) {
    case RuleKind::kOffOn:
      words.kind = ValueKind::off_on;
      break;
    case RuleKind::kOffDictionaryOn:
      words.kind = ValueKind::off_dictionary_on;
      break;
    case RuleKind::kNumber:
      words.kind = ValueKind::number;
      break;
    case RuleKind::kLetter:
      words.kind = ValueKind::letter;
      break;
    case RuleKind::kKeywordList:
      words.kind = rule.name.ends_with("_Command") ? ValueKind::command : ValueKind::keywords;
      break;
    case RuleKind::kLowerCaseString:
    case RuleKind::kText:
    case RuleKind::kString:
      words.kind = ValueKind::text;
      break;
    case RuleKind::kFlag:
      words.kind = ValueKind::flag;
      break;
    case RuleKind::kTrueFalse:
      words.kind = ValueKind::true_false;
      break;
    case RuleKind::kNoneOrNumber:
      words.kind = ValueKind::none_or_number;
      break;
    case RuleKind::kNoField:
      words.kind = ValueKind::no_field;
      break;
  }
  return words;
}

OptionGroup group_of(std::string_view name, std::span<const OptionRule> rules) {
  OptionGroup group{name, {}};
  for (const OptionRule& rule : rules) {
    group.options.push_back(words_of(rule));
    group.takes_empty_value = group.takes_empty_value || rule.takes_empty_value;
  }
  return group;
}

CommandArgument argument_of(tolvane::CommandArgument argument) {
  switch (argument) {
    case tolvane::CommandArgument::none:
      return CommandArgument::none;
    case tolvane::CommandArgument::window:
      return CommandArgument::window;
    case tolvane::CommandArgument::user_window:
      return CommandArgument::user_window;
    case tolvane::CommandArgument::set_name:
      return CommandArgument::set_name;
    case tolvane::CommandArgument::hot_key:
      return CommandArgument::hot_key;
  }
  return CommandArgument::none;
}

// The first list of the kind among the rows' words; with `longest`, the longest of them.
std::span<const std::string_view> words_of_kind(tolvane::WordKind kind, bool longest = false) {
  std::span<const std::string_view> found;
  for (const tolvane::OptionGroup* row : tolvane::orvanex_language().rows)
    for (const tolvane::WordList& list : row->words)
      if (list.kind == kind && (found.empty() || (longest && list.words.size() > found.size())))
        found = list.words;
  return found;
}

Vocabulary read_tables() {
  Vocabulary v;
  const tolvane::OptionLanguage& language = tolvane::orvanex_language();
  // Every group of plain options with rules, by its title.
  for (const tolvane::OptionGroup* row : language.groups)
    if (!row->rules.empty()) v.groups.push_back(group_of(row->title, row->rules));
  const std::span<const std::string_view> actions = words_of_kind(tolvane::WordKind::action);
  v.hot_key_actions.assign(actions.begin(), actions.end());
  const std::span<const std::string_view> modifiers =
      words_of_kind(tolvane::WordKind::modifier, true);
  v.modifiers.assign(modifiers.begin(), modifiers.end());
  const std::span<const std::string_view> keys = words_of_kind(tolvane::WordKind::key);
  v.key_names.assign(keys.begin(), keys.end());
  for (const tolvane::CursorKeyCommandWord& command : tolvane::kCursorKeyCommands) {
    v.cursor_commands.push_back({command.word, argument_of(command.argument)});
  }
  // The window options: the names of the window row, each with its rule in a user window's
  // record and in a hyperactive window's.
  const tolvane::OptionGroup& windows = *language.window;
  v.active_window_option = windows.names[0];
  for (std::size_t i = 1; i < windows.names.size(); ++i) {
    v.window_options.push_back({windows.names[i], words_of(windows.records[0].rules[i]),
                                words_of(windows.records[1].rules[i])});
  }
  return v;
}

}  // namespace

const Vocabulary& vocabulary() {
  static const Vocabulary tables = read_tables();
  return tables;
}

}  // namespace difftest
