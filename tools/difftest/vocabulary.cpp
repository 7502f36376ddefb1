// The bridge from the core's tables to the words of the random jobs. When the tables change
// their names or their shape, this is the one file to adapt.
#include "tools/difftest/vocabulary.h"

#include <span>

#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "keys/key_combination.h"
#include "options/dictionary_file_options.h"
#include "options/global_options.h"
#include "options/keyboard_echo_options.h"
#include "options/mouse_options.h"
#include "options/screen_options.h"
#include "options/verbosity_options.h"
#include "windows/window_options.h"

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
  for (const OptionRule& rule : rules) group.options.push_back(words_of(rule));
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

Vocabulary read_tables() {
  Vocabulary v;
  v.groups.push_back(group_of("screen", tolvane::kScreenRules));
  v.groups.push_back(group_of("keyboard echo", tolvane::kKeyRules));
  v.groups.push_back(group_of("mouse", tolvane::kMouseRules));
  v.groups.push_back(group_of("global", tolvane::kGlobalRules));
  v.groups.push_back(group_of("verbosity", tolvane::kVerbosityRules));
  v.groups.push_back(group_of("dictionary file", tolvane::kDictionaryFileRules));
  v.hot_key_actions.assign(tolvane::kHotKeyActionNames.begin(), tolvane::kHotKeyActionNames.end());
  v.modifiers.assign(tolvane::kModifierWords.begin(), tolvane::kModifierWords.end());
  v.key_names.assign(tolvane::kKeyNames.begin(), tolvane::kKeyNames.end());
  for (const tolvane::CursorKeyCommandWord& command : tolvane::kCursorKeyCommands) {
    v.cursor_commands.push_back({command.word, argument_of(command.argument)});
  }
  v.active_window_option = tolvane::kWindowOptionNames[0];
  for (std::size_t i = 1; i < tolvane::kWindowOptionCount; ++i) {
    v.window_options.push_back({tolvane::kWindowOptionNames[i],
                                words_of(tolvane::kUserWindowRules[i]),
                                words_of(tolvane::kHyperactiveWindowRules[i])});
  }
  return v;
}

}  // namespace

const Vocabulary& vocabulary() {
  static const Vocabulary tables = read_tables();
  return tables;
}

}  // namespace difftest
