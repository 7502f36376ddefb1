// The words the random jobs are made of: option names with what each accepts, hot key action
// names, modifier words, key names, cursor key commands and window options. They are read from
// the core's own tables (vocabulary.cpp is the only file that knows them), so that the jobs
// follow the language as it stands.
#pragma once

#include <string_view>
#include <vector>

namespace difftest {

// What an option's value is made of, as far as making values goes.
enum class ValueKind {
  off_on,
  off_dictionary_on,
  number,          // minimum to maximum, at most max_length characters
  letter,          // one letter A-Z
  keywords,        // one word of the keyword list
  text,            // a text in a field of max_length bytes
  flag,            // On or Off, one bit
  true_false,      // True, False, On or Off
  none_or_number,  // None, or minimum to maximum
  command,         // a hyperactive window's command word and its argument
  no_field,        // nothing to set in this kind of record
};

struct OptionWords {
  std::string_view name;
  ValueKind kind = ValueKind::no_field;
  int minimum = 0;
  int maximum = 0;
  std::size_t max_length = 0;
  std::vector<std::string_view> keywords;
  int default_value = 0;  // what a new set file holds: the number, keyword position or letter
  std::string_view default_text;
};

// A plain option group: its title in the counts and its options in table order.
struct OptionGroup {
  std::string_view name;
  std::vector<OptionWords> options;
  bool takes_empty_value = false;  // some option of it takes an empty value
};

// What a cursor key command takes after its word and an underscore.
enum class CommandArgument { none, window, user_window, set_name, hot_key };

struct CursorCommand {
  std::string_view word;
  CommandArgument argument;
};

// One window option (positions 1 to 48 of the window option table) in each kind of window.
struct WindowOption {
  std::string_view name;
  OptionWords user;
  OptionWords hyperactive;
};

struct Vocabulary {
  std::vector<OptionGroup> groups;  // the groups of plain options, in the language's order
  std::vector<std::string_view> hot_key_actions;  // every action, Any_Hot_Key last
  std::vector<std::string_view> modifiers;        // the hot key form's modifier words
  std::vector<std::string_view> key_names;        // key code 256 + position
  std::vector<CursorCommand> cursor_commands;     // position is the stored command number
  std::vector<WindowOption> window_options;
  std::string_view active_window_option;  // the option at position 0 of the window options
};

const Vocabulary& vocabulary();

}  // namespace difftest
