#include "keys/cursor_keys.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "base/ascii.h"
#include "base/line_errors.h"
#include "base/log.h"
#include "keys/hot_keys.h"
#include "keys/key_code_index.h"
#include "keys/key_combination.h"
#include "keys/key_table_defaults.h"
#include "values/explanation.h"
#include "values/value_parsers.h"
#include "values/window_numbers.h"

namespace tolvane {

// Position is the stored command number.
constexpr std::array<CursorKeyCommandWord, 30> kCursorKeyCommands = {{
    {"Undefined", CommandArgument::none},               // 0
    {"Prior_Character_Before", CommandArgument::none},  // 1
    {"Prior_Character_After", CommandArgument::none},   // 2
    {"Character_Before", CommandArgument::none},        // 3
    {"Character_After", CommandArgument::none},         // 4
    {"Next_Character", CommandArgument::none},          // 5
    {"Previous_Word", CommandArgument::none},           // 6
    {"Word", CommandArgument::none},                    // 7
    {"Next_Word", CommandArgument::none},               // 8
    {"Prior_Line", CommandArgument::none},              // 9
    {"Line", CommandArgument::none},                    // 10
    {"Next_Line", CommandArgument::none},               // 11
    {"Sentence", CommandArgument::none},                // 12
    {"Paragraph", CommandArgument::none},               // 13
    {"To_End_Of_Line", CommandArgument::none},          // 14
    {"Lightbar", CommandArgument::none},                // 15
    {"Marked_Text", CommandArgument::none},             // 16
    {"Caret_Position", CommandArgument::none},          // 17
    {"Field_Data", CommandArgument::none},              // 18
    {"Field_Name", CommandArgument::none},              // 19
    {"Field_Name_And_Data", CommandArgument::none},     // 20
    {"Title/Status", CommandArgument::none},            // 21
    {"Speak_Window", CommandArgument::window},          // 22
    {"Activate_Window", CommandArgument::user_window},  // 23
    {"Mouse_to_Window", CommandArgument::user_window},  // 24
    {"Mouse_Top_Left", CommandArgument::none},          // 25
    {"Load_Set", CommandArgument::set_name},            // 26
    {"Ignore_Speak_Windows", CommandArgument::none},    // 27
    {"Execute_Hot_Key", CommandArgument::hot_key},      // 28
    {"Word_Enhanced", CommandArgument::none},           // 29
}};

namespace {

namespace field = layout::cursor_key;

// The value is read this far; each of its three texts is cut to this length.
constexpr std::size_t kValueLimit = 99;
constexpr std::size_t kTextLimit = 49;
constexpr std::size_t kSetNameLength = field::kSetNameWidth - 1;
// The number of a Key#NN_delay name has at most two digits.
constexpr std::size_t kKeyNumberLength = 2;
constexpr int kLowestDelay = 0;
constexpr int kHighestDelay = 99;

constexpr std::string_view kUndefined = "Undefined";

int text_length(std::string_view text) {
  return static_cast<int>(text.size());
}

std::size_t record_of(int index) {
  return layout::cursor_key_record(static_cast<std::size_t>(index));
}

bool begins_with_ignoring_case(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && equal_ignoring_case(text.substr(0, word.size()), word);
}

void report_invalid_command(LineCheck& check, int record) {
  report_line_error(check, "Cursor key command %d is invalid.\n", record);
}

// A key combination with its two commands, checked whole before anything is stored.
using CursorKeyDefinition = KeyDefinition;

// The three flags and the key code equal, word for word. The record's key code is read as it
// stands: a scan folds it before it asks.
bool record_has_combination(const SetImage& image, int index, const KeyCombination& key) {
  const std::size_t record = record_of(index);
  for (std::size_t flag = 0; flag < field::kFlagWords; ++flag) {
    if (read_word(image, record + field::kFlags[flag]) != key.flags[flag]) return false;
  }
  return read_word(image, record + field::kKey) == key.key;
}

// A checked line's words, as a record holds them: the three flags and the key code back to back
// at offsets 44 to 51, the two command numbers at 0 to 3, and each command's window and hot key
// words at the start of its argument block.
constexpr std::size_t kKeyWordBytes = 2 * (field::kFlagWords + 1);
static_assert(field::kKey == field::kControl + 2 * field::kFlagWords);
static_assert(field::kSecondCommand == field::kFirstCommand + 2);
static_assert(field::kFirstHotKey == field::kFirstWindow + 2 &&
              field::kSecondHotKey == field::kSecondWindow + 2);
constexpr std::array<std::uint8_t, kKeyWordBytes> kNoKeyWords{};

bool record_has_key_words(const SetImage& image, int index, const CursorKeyDefinition& definition) {
  return std::memcmp(image.data() + record_of(index) + field::kControl, definition.key_words.data(),
                     kKeyWordBytes) == 0;
}

// ---------------------------------------------------------------------------------------------
// The records by key code.

using Holders = KeyHolders<layout::kCursorKeyRecords>;

// The records whose key code is `key`, in record order, as they stand now. Every record has its
// stored letter folded first, as every scan of the whole table does. A state without an index of
// its own reads the table afresh at each lookup.
void find_holders(ApplyState& state, int key, Holders& holders) {
  find_records_with_key(
      state.cursor_keys, state.image, [](int record) { return record_of(record) + field::kKey; },
      key, holders);
}

// The three flags and the key code, offsets 44 to 51, copied as they were put into words. The
// index follows the record's new key code.
void write_key_words(ApplyState& state, int index, const std::uint8_t* key_words, int key) {
  std::memcpy(state.image.data() + record_of(index) + field::kControl, key_words, kKeyWordBytes);
  if (state.cursor_keys != nullptr) rekey_record(*state.cursor_keys, index, key);
}

// Both command numbers and both argument blocks. An argument a command does not take is 0, or
// an empty set name: a NUL in the field's first byte, the bytes behind it as they were.
void write_commands(SetImage& image, int index, const CursorKeyDefinition& definition) {
  const std::size_t record = record_of(index);
  std::memcpy(image.data() + record + field::kFirstCommand, definition.command_numbers.data(),
              definition.command_numbers.size());
  for (std::size_t slot = 0; slot < definition.commands.size(); ++slot) {
    const field::CommandFields& fields = field::kCommands[slot];
    std::memcpy(image.data() + record + fields.window, definition.argument_words[slot].data(),
                definition.argument_words[slot].size());
    write_text(image, record + fields.set_name, field::kSetNameWidth,
               definition.commands[slot].set_name);
  }
}

// The words of a checked cursor key line, put together once for every set file to copy.
void encode_definition(CursorKeyDefinition& definition) {
  encode_key_words(definition.key, field::kFlagWords, definition.key_words.data());
  for (std::size_t slot = 0; slot < definition.commands.size(); ++slot) {
    const CursorKeyCommand& command = definition.commands[slot];
    encode_word(command.number, definition.command_numbers.data() + 2 * slot);
    encode_word(command.window, definition.argument_words[slot].data());
    encode_word(command.hot_key, definition.argument_words[slot].data() + 2);
  }
}

// Key#NN when compiling. Every record has its stored letter folded first; any other record that
// has the combination loses its key words, with a warning each in record order, and keeps its
// commands and delay. No key takes nothing from anyone. The record's own delay is never written.
void define_record(ApplyState& state, int record, const CursorKeyDefinition& definition) {
  const KeyCombination& key = definition.key;
  Holders holders;
  find_holders(state, key.key, holders);
  for (std::size_t i = 0; i < holders.count && key.key != kNoKey; ++i) {
    const int holder = holders.records[i];
    if (holder == record || !record_has_key_words(state.image, holder, definition)) continue;
    write_key_words(state, holder, kNoKeyWords.data(), kNoKey);
    report_line_warning(state)
        .text("key#")
        .two_digits(holder + 1)
        .text(" is being replaced by ")
        .c_text(key.text)
        .text(" at key#")
        .two_digits(record + 1)
        .text("\n")
        .write();
  }
  write_key_words(state, record, definition.key_words.data(), key.key);
  write_commands(state.image, record, definition);
}

// Cursor_Key when compiling: the commands go into every record that has the combination, whose
// key words and delay stay. No key (0) is compared like any other, so Undefined reaches every
// record without a key. When no record has it, the first record whose key code is 0 takes the
// combination too, even one that holds modifier flags.
void define_by_combination(ApplyState& state, const CursorKeyDefinition& definition) {
  const KeyCombination& key = definition.key;
  Holders holders;
  find_holders(state, key.key, holders);
  bool defined = false;
  for (std::size_t i = 0; i < holders.count; ++i) {
    const int holder = holders.records[i];
    if (!record_has_key_words(state.image, holder, definition)) continue;
    write_commands(state.image, holder, definition);
    defined = true;
  }
  if (defined) return;
  Holders free;
  find_holders(state, kNoKey, free);
  if (free.count > 0) {
    write_key_words(state, free.records[0], definition.key_words.data(), key.key);
    write_commands(state.image, free.records[0], definition);
    return;
  }
  // Every record has a key of its own: there is nowhere to put this one.
  report_line_error(state)
      .c_text(key.text)
      .text(" cannot be added: all 46 cursor keys are in use.\n")
      .write();
}

// Key#NN when searching: the three flags, the key code and the two command numbers of the one
// record, as they stand (no letter folding); the arguments and the delay are not compared.
bool record_holds(const SetImage& image, int record, const CursorKeyDefinition& definition) {
  return record_has_key_words(image, record, definition) &&
         std::memcmp(image.data() + record_of(record) + field::kFirstCommand,
                     definition.command_numbers.data(), definition.command_numbers.size()) == 0;
}

// "Key#NN = combination\n": the key number in two digits, the combination as written, up to a
// NUL as a printed text would stop.
void log_holder_line(ApplyState& state, int holder, const KeyCombination& key) {
  static_assert(kCursorKeys < 100, "a key number has two digits");
  const int number = holder + 1;
  std::string& line = state.log.listing;
  line.assign("Key#");
  line.push_back(static_cast<char>('0' + number / 10));
  line.push_back(static_cast<char>('0' + number % 10));
  line.append(" = ");
  line.append(key.text.substr(0, key.text.find('\0')));
  line.push_back('\n');
  log_write(state.log, line);
}

// Cursor_Key when searching: every record that has the combination counts one match and is
// written straight into the log under its key number, with no heading for the set file; the
// commands are not compared, and the line loop lists nothing more.
void list_holders(ApplyState& state, const CursorKeyDefinition& definition) {
  const KeyCombination& key = definition.key;
  Holders holders;
  find_holders(state, key.key, holders);
  for (std::size_t i = 0; i < holders.count; ++i) {
    const int holder = holders.records[i];
    if (!record_has_key_words(state.image, holder, definition)) continue;
    ++state.counts.match_count;
    log_holder_line(state, holder, key);
  }
}

}  // namespace

CursorKeyValue split_cursor_key_value(std::string_view value) {
  value = value.substr(0, kValueLimit);
  CursorKeyValue texts{value, kUndefined, kUndefined};
  const std::size_t first_space = value.find(' ');
  if (first_space != std::string_view::npos) {
    texts.key = value.substr(0, first_space);
    const std::string_view rest = value.substr(first_space + 1);
    const std::size_t second_space = rest.find(' ');
    if (second_space == std::string_view::npos) {
      texts.first_command = rest;
    } else {
      texts.first_command = rest.substr(0, second_space);
      texts.second_command = trim_blanks(rest.substr(second_space + 1));
    }
  }
  texts.key = texts.key.substr(0, kTextLimit);
  texts.first_command = texts.first_command.substr(0, kTextLimit);
  texts.second_command = texts.second_command.substr(0, kTextLimit);
  return texts;
}

int find_cursor_key_command(std::string_view text) {
  for (std::size_t number = 0; number < kCursorKeyCommands.size(); ++number) {
    if (equal_ignoring_case(kCursorKeyCommands[number].word, text)) return static_cast<int>(number);
  }
  for (std::size_t number = 0; number < kCursorKeyCommands.size(); ++number) {
    if (begins_with_ignoring_case(text, kCursorKeyCommands[number].word)) {
      return static_cast<int>(number);
    }
  }
  return -1;
}

std::optional<CursorKeyCommand> parse_cursor_key_command(LineCheck& check, int record,
                                                         std::string_view text) {
  const int number = find_cursor_key_command(text);
  if (number < 0) {
    blame(check, text, MeantWord::cursor_key_command);
    report_invalid_command(check, record);
    return std::nullopt;
  }
  const CursorKeyCommandWord& command = kCursorKeyCommands[static_cast<std::size_t>(number)];
  CursorKeyCommand parsed;
  parsed.number = number;
  if (command.argument == CommandArgument::none) return parsed;

  // The argument follows the first underscore at or after the end of the word that matched: the
  // underscores inside the word do not count, and what stands between the word and the
  // underscore is passed over (Speak_Windowx_5 names window 5).
  const std::size_t underscore = text.find('_', command.word.size());
  if (underscore == std::string_view::npos) {
    blame(check, text);
    check.fault.note = FaultNote::command_argument;
    check.fault.option = command.word;
    check.fault.most = static_cast<int>(command.argument);
    report_invalid_command(check, record);
    return std::nullopt;
  }
  const std::string_view argument = text.substr(underscore + 1);
  const int word_length = text_length(command.word);
  const char* const word = command.word.data();
  blame(check, argument);
  switch (command.argument) {
    case CommandArgument::none:
      return parsed;
    case CommandArgument::window:
      parsed.window = parse_window_number(argument);
      if (parsed.window < 0) {
        report_line_error(check, "Value for %.*s must be between 0 and %d or between a and z.\n",
                          word_length, word, kHighestUserWindow);
        return std::nullopt;
      }
      return parsed;
    case CommandArgument::user_window:
      parsed.window = parse_window_number(argument);
      if (parsed.window < 0 || is_letter(argument.front())) {
        report_line_error(check, "Value for %.*s must be between 0 and %d.\n", word_length, word,
                          kHighestUserWindow);
        return std::nullopt;
      }
      return parsed;
    case CommandArgument::set_name:
      parsed.set_name = argument.substr(0, kSetNameLength);
      return parsed;
    case CommandArgument::hot_key:
      // Any_Hot_Key names no action to execute.
      parsed.hot_key =
          lookup_keyword(std::span(kHotKeyActionNames).first(kHotKeyActions), argument);
      if (parsed.hot_key < 0) {
        check.fault.words = MeantWord::hot_key_action;
        report_line_error(check, "Value for %.*s must be a valid hot key.\n", word_length, word);
        return std::nullopt;
      }
      return parsed;
  }
  return std::nullopt;
}

namespace {

// `number`: what the name gives after "#", as the line writes it.
void check_definition(LineCheck& check, int record, std::string_view number, std::string_view value,
                      CheckedValue& checked) {
  checked = CheckedValue{};
  // Only the key numbers 01 to 46 name a record; any other would reach outside the cursor key
  // table. The number is quoted as read.
  if (record != kCursorKeyLine && (record < 0 || record >= kCursorKeys)) {
    blame(check, number);
    check.fault.note = FaultNote::cursor_key_number;
    report_line_error(check, "key#%02lld is not a legal cursoring key.\n",
                      static_cast<long long>(record) + 1);
    return;
  }

  const CursorKeyValue texts = split_cursor_key_value(value);
  const std::optional<KeyCombination> key =
      parse_key_combination(check, texts.key, KeyForm::cursor_key);
  if (!key) return;
  // No key takes no command either.
  if (equal_ignoring_case(texts.key, kUndefined) &&
      !(equal_ignoring_case(texts.first_command, kUndefined) &&
        equal_ignoring_case(texts.second_command, kUndefined))) {
    blame(check, equal_ignoring_case(texts.first_command, kUndefined) ? texts.second_command
                                                                      : texts.first_command);
    report_invalid_command(check, record);
    return;
  }
  const std::optional<CursorKeyCommand> first =
      parse_cursor_key_command(check, record, texts.first_command);
  if (!first) return;
  const std::optional<CursorKeyCommand> second =
      parse_cursor_key_command(check, record, texts.second_command);
  if (!second) return;
  checked.valid = true;
  CursorKeyDefinition definition{*key, {*first, *second}};
  encode_definition(definition);
  checked.definition = check.store.keep_record(definition);
  checked.shown = value;
}

void check_cursor_key(const OptionGroup&, LineCheck& check, const OptionTarget& target,
                      std::string_view value, CheckedValue& checked) {
  check_definition(check, target.index, target.text, value, checked);
}

void check_cursor_key_line(const OptionGroup&, LineCheck& check, const OptionTarget&,
                           std::string_view value, CheckedValue& checked) {
  check_definition(check, kCursorKeyLine, {}, value, checked);
}

LineResult apply_definition(ApplyState& state, int record, const CheckedValue& checked) {
  const CursorKeyDefinition& definition = *checked.definition;
  if (state.search_mode) {
    if (record == kCursorKeyLine) {
      const int matches_before = state.counts.match_count;
      list_holders(state, definition);
      return {.listed = state.counts.match_count != matches_before};
    }
    if (record_holds(state.image, record, definition)) ++state.counts.match_count;
    return {};
  }
  if (record == kCursorKeyLine)
    define_by_combination(state, definition);
  else
    define_record(state, record, definition);
  return {};
}

LineResult apply_cursor_key(const OptionGroup&, ApplyState& state, const OptionTarget& target,
                            const CheckedValue& checked) {
  return apply_definition(state, target.index, checked);
}

LineResult apply_cursor_key_line(const OptionGroup&, ApplyState& state, const OptionTarget&,
                                 const CheckedValue& checked) {
  return apply_definition(state, kCursorKeyLine, checked);
}

// The three messages of a delay line are written with their prefix in one piece.
void check_cursor_key_delay(const OptionGroup&, LineCheck& check, const OptionTarget& target,
                            std::string_view value, CheckedValue& checked) {
  checked = CheckedValue{};
  const std::string_view text = target.text;
  const std::size_t underscore = text.find('_');
  const std::string_view number_text = text.substr(0, underscore);
  const std::string_view option_text =
      underscore == std::string_view::npos ? std::string_view() : text.substr(underscore + 1);

  // Only the first five characters of the option are compared: Key#05_delays is a delay too.
  if (!begins_with_ignoring_case(option_text, "delay")) {
    blame(check, option_text);
    report_line_error_in_one_piece(check, "Key#%.*s%.*s is not a legal cursoring key option.\n",
                                   text_length(number_text), number_text.data(),
                                   text_length(option_text), option_text.data());
    return;
  }

  // The number is quoted as it stands once read, a leading 0xFF then being "-1". A text longer
  // than two characters fails on its length alone and stays as written, so its first three
  // characters read the same.
  const std::string_view number = number_text.substr(0, kKeyNumberLength + 1);
  const int key_number = read_number(number, 1, kCursorKeys, kKeyNumberLength);
  if (key_number < 1) {
    blame(check, number_text);
    check.fault.note = FaultNote::cursor_key_number;
    const std::string_view quoted = number_text.size() > kKeyNumberLength
                                        ? number_text
                                        : number_text_as_read(number, kKeyNumberLength);
    report_line_error_in_one_piece(check, "key#%.*s_delay is not a legal cursoring key.\n",
                                   text_length(quoted), quoted.data());
    return;
  }

  const int delay = read_number(value, kLowestDelay, kHighestDelay, 2);
  if (delay < kLowestDelay) {
    report_line_error_in_one_piece(check, "key#%02d_delay must be between 0 and 99.\n", key_number);
    return;
  }
  checked.valid = true;
  checked.number = delay;
  checked.argument = key_number - 1;
  checked.shown = number_text_as_read(value, 2);
}

LineResult apply_cursor_key_delay(const OptionGroup&, ApplyState& state, const OptionTarget&,
                                  const CheckedValue& checked) {
  store_or_compare(state, word_value(record_of(checked.argument) + field::kDelay, checked.number));
  return {};
}

// A cursor key line reads and writes the cursor key table alone.
StoredBytes cursor_key_table_bytes(const OptionGroup&, const OptionTarget&, const CheckedValue&) {
  return {layout::kCursorKeyTable, layout::kCursorKeyTableSize};
}

// The delay is one word of the key's record, for a search as for a compile.
std::size_t cursor_key_delay_effects(const OptionGroup&, const OptionTarget&,
                                     const CheckedValue& checked,
                                     std::span<FieldEffect, kMostFieldEffects> effects) {
  effects[0] = {word_value(record_of(checked.argument) + field::kDelay, checked.number)};
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The cursor key table of a new set file.

using namespace key_defaults;

// The command number of a command written by its word; a word that is no command stops the
// build.
consteval int command(std::string_view word) {
  for (std::size_t number = 0; number < kCursorKeyCommands.size(); ++number)
    if (kCursorKeyCommands[number].word == word) return static_cast<int>(number);
  throw "no cursor key command has this word";
}

// The cursor key records hold the first three modifier flags, in the same order.
struct CursorKeyDefault {
  unsigned flags;  // Control, Alt and Shift only
  int key;
  int first_command;
};

// Position is the record index, the key number minus 1; later records are all zero.
constexpr CursorKeyDefault kDefaultCursorKeys[] = {
    {0, kLeftArrow, command("Character_After")},               // 01
    {0, kRightArrow, command("Character_After")},              // 02
    {kControl, kLeftArrow, command("Word")},                   // 03
    {kControl, kRightArrow, command("Word")},                  // 04
    {0, kUpArrow, command("Line")},                            // 05
    {0, kDownArrow, command("Line")},                          // 06
    {0, kDelete, command("Character_After")},                  // 07
    {0, kBackspace, command("Prior_Character_Before")},        // 08
    {kShift, kLeftArrow, command("Marked_Text")},              // 09
    {kShift, kRightArrow, command("Marked_Text")},             // 10
    {kControl | kShift, kLeftArrow, command("Marked_Text")},   // 11
    {kControl | kShift, kRightArrow, command("Marked_Text")},  // 12
    {kShift, kUpArrow, command("Marked_Text")},                // 13
    {kShift, kDownArrow, command("Marked_Text")},              // 14
};
static_assert(std::size(kDefaultCursorKeys) <= kCursorKeys);

constexpr std::string_view kCursorKeyName[] = {"Cursor_Key"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading a record back.

namespace {

// The command of one slot as its word and argument write it; false when no word gives the
// stored number with these arguments. The set name is left to the lines that follow.
bool write_command(const SetImage& image, std::size_t record, std::size_t slot,
                   std::string_view set_name, std::string& text) {
  const field::CommandFields& fields = field::kCommands[slot];
  const int number = read_word(image, record + fields.command);
  const int window = read_word(image, record + fields.window);
  const int hot_key = read_word(image, record + fields.hot_key);
  if (number < 0 || number >= static_cast<int>(kCursorKeyCommands.size())) return false;
  const CursorKeyCommandWord& command = kCursorKeyCommands[static_cast<std::size_t>(number)];
  text.assign(command.word);
  const bool takes_window = command.argument == CommandArgument::window ||
                            command.argument == CommandArgument::user_window;
  if (!takes_window && window != 0) return false;
  if (command.argument != CommandArgument::hot_key && hot_key != 0) return false;
  if (command.argument != CommandArgument::set_name && !set_name.empty()) return false;
  switch (command.argument) {
    case CommandArgument::none:
      return true;
    case CommandArgument::window:
      if (window >= kFirstHyperactiveWindow && window < kEndHyperactiveWindow) {
        text.push_back('_');
        text.push_back(static_cast<char>(window));
        return true;
      }
      [[fallthrough]];
    case CommandArgument::user_window:
      if (window < 0 || window > kHighestUserWindow) return false;
      text.push_back('_');
      text.append(std::to_string(window));
      return true;
    case CommandArgument::set_name:
      text.push_back('_');
      text.append(set_name);
      return true;
    case CommandArgument::hot_key:
      if (hot_key < 0 || hot_key >= kHotKeyActions) return false;
      text.push_back('_');
      text.append(kHotKeyActionNames[static_cast<std::size_t>(hot_key)]);
      return true;
  }
  return false;
}

// The record's words and texts as a "cannot be expressed" line shows them.
std::string stored_record(const SetImage& image, const SetImage& fresh, std::size_t record) {
  std::string out = "flags";
  for (std::size_t flag = 0; flag < field::kFlagWords; ++flag) {
    out.push_back(flag == 0 ? ' ' : ',');
    out.append(std::to_string(read_word(image, record + field::kFlags[flag])));
  }
  out.append(" key ");
  out.append(std::to_string(read_word(image, record + field::kKey)));
  out.append(" commands");
  for (const field::CommandFields& fields : field::kCommands) {
    out.append(" ");
    out.append(std::to_string(read_word(image, record + fields.command)));
    out.append(" (");
    out.append(std::to_string(read_word(image, record + fields.window)));
    out.append(", ");
    out.append(std::to_string(read_word(image, record + fields.hot_key)));
    out.append(", ");
    out.append(quoted_text_field(image, fresh, record + fields.set_name, field::kSetNameWidth));
    out.append(")");
  }
  return out;
}

// One Key#NN line: the record and the value.
struct RecordLine {
  int record;
  std::string value;
};

bool same_record(const SetImage& a, const SetImage& b, int record) {
  const std::size_t start = record_of(record);
  for (std::size_t i = 0; i < field::kDelay; ++i)
    if (a[start + i] != b[start + i]) return false;
  return true;
}

// Checks and applies each line to a copy of `fresh`; true when every line is valid and the bytes
// of the records named but their delays come out as `image` holds them.
bool lines_give_records(const SetImage& image, const SetImage& fresh,
                        const std::vector<RecordLine>& lines, std::initializer_list<int> records) {
  ScratchApply scratch;
  ApplyState& state = scratch.state;
  state.image = fresh;
  TextStore store;
  for (const RecordLine& line : lines) {
    const std::string& value = line.value;
    OptionTarget target;
    target.index = line.record;
    // The line's name and " = " come first within the characters the line loop reads.
    if (value.size() + std::string_view("Key#01 = ").size() > kValueLimit) return false;
    if (!is_line_value(value)) return false;
    LineCheck check{state.log, store, state.text_path, 1, false};
    CheckedValue checked;
    kCursorKeyGroup.check(kCursorKeyGroup, check, target, value, checked);
    if (!checked.valid || check.errors != 0) return false;
    kCursorKeyGroup.apply(kCursorKeyGroup, state, target, checked);
  }
  for (int record : records)
    if (!same_record(state.image, image, record)) return false;
  return true;
}

KeyCombination stored_combination(const SetImage& image, int record) {
  const std::size_t start = record_of(record);
  KeyCombination key;
  for (std::size_t flag = 0; flag < field::kFlagWords; ++flag)
    key.flags[flag] = read_word(image, start + field::kFlags[flag]);
  key.key = read_word(image, start + field::kKey);
  return key;
}

// A record without a key or flags.
bool has_no_key(const SetImage& image, int record) {
  const KeyCombination key = stored_combination(image, record);
  for (int flag : key.flags)
    if (flag != 0) return false;
  return key.key == kNoKey;
}

// The word of a Load_Set_ command with its set name. A name that fills the field and ends in a
// blank is what a longer name leaves once it is cut: one more letter keeps the blank on the line.
std::string load_set_word(const std::string& set_name) {
  std::string word = "Load_Set_" + set_name;
  if (set_name.size() == kSetNameLength && is_blank(set_name.back())) word.push_back('x');
  return word;
}

// The lines of the record's own Key#NN with the given key text: the longer set names first, a
// slot's own command once its set names are all written. `shortened` leaves out the commands at
// the end of a line that say nothing, since a command left out is Undefined.
bool record_lines(const SetImage& image, const SetImage& fresh, int record,
                  const std::string& key_text, bool shortened, std::vector<RecordLine>& lines) {
  const std::size_t start = record_of(record);
  std::array<std::vector<std::string>, 2> set_names;
  std::array<std::string, 2> commands;
  bool written = true;
  for (std::size_t slot = 0; written && slot < 2; ++slot) {
    const std::size_t set_name = start + field::kCommands[slot].set_name;
    written =
        text_field_writes(image, fresh, set_name, field::kSetNameWidth, 'x', set_names[slot]) &&
        write_command(image, start, slot, set_names[slot].back(), commands[slot]);
    if (written && kCursorKeyCommands[static_cast<std::size_t>(
                                          read_word(image, start + field::kCommands[slot].command))]
                           .argument == CommandArgument::set_name)
      commands[slot] = load_set_word(set_names[slot].back());
  }
  if (!written) return false;
  const std::size_t count = std::max(set_names[0].size(), set_names[1].size());
  for (std::size_t line = 0; line < count; ++line) {
    std::array<std::string, 2> words;
    for (std::size_t slot = 0; slot < 2; ++slot)
      words[slot] =
          line + 1 < set_names[slot].size() ? load_set_word(set_names[slot][line]) : commands[slot];
    std::string value = key_text;
    const bool second_says_something = !shortened || words[1] != kUndefined;
    if (second_says_something || words[0] != kUndefined) value += " " + words[0];
    if (second_says_something) value += " " + words[1];
    lines.push_back({record, std::move(value)});
  }
  return true;
}

std::string key_number(int record) {
  char name[16];
  std::snprintf(name, sizeof name, "Key#%02d", record + 1);
  return name;
}

// The record's own lines, under its own combination: false when they do not give its bytes.
bool lines_of_own_combination(const SetImage& image, const SetImage& fresh, int record,
                              std::vector<RecordLine>& lines) {
  std::string key_text;
  if (!write_key_combination(stored_combination(image, record), KeyForm::cursor_key, key_text))
    return false;
  for (bool shortened : {true, false}) {
    lines.clear();
    if (record_lines(image, fresh, record, key_text, shortened, lines) &&
        lines_give_records(image, fresh, lines, {record}))
      return true;
  }
  lines.clear();
  return false;
}

// The record's bytes but its combination and delay as those of the other image.
bool same_but_combination(const SetImage& a, const SetImage& b, int record) {
  const std::size_t start = record_of(record);
  for (std::size_t i = 0; i < field::kDelay; ++i) {
    bool combination = i >= field::kKey && i < field::kKey + 2;
    for (std::size_t flag : field::kFlags) combination = combination || (i >= flag && i < flag + 2);
    if (!combination && a[start + i] != b[start + i]) return false;
  }
  return true;
}

// A combination that no record of either image holds, for a record to lend its commands.
bool unheld_combination(const SetImage& image, const SetImage& fresh, std::string& text) {
  for (std::size_t name = kKeyNames.size(); name-- > 0;) {
    KeyCombination combination;
    combination.flags = {1, 1, 1, 0, 0, 0, 0};
    combination.key = kFirstNamedKey + static_cast<int>(name);
    bool held = false;
    for (int holder = 0; holder < kCursorKeys; ++holder)
      held = held || record_has_combination(image, holder, combination) ||
             record_has_combination(fresh, holder, combination);
    if (!held) return write_key_combination(combination, KeyForm::cursor_key, text);
  }
  return false;
}

// The lines of a record without a key but with commands, which no line gives alone: another
// record takes the combination away and leaves the commands. Where a new set file's record has
// a combination that another record of the image holds, that record's own line does it, and the
// record needs no line. Else the record is given its commands under a combination that a later
// record's own line takes: that record's, or one that no record holds, taken by a record whose
// own lines follow (within these lines where the dump writes none of them later).
bool lines_of_taken_combination(const SetImage& image, const SetImage& fresh, int record,
                                std::vector<RecordLine>& lines) {
  lines.clear();
  if (!has_no_key(image, record)) return false;
  // Whether a record's own lines give it, and whether the dump writes them after this record's:
  // a record that differs from a new set file is written in its place.
  std::array<std::vector<RecordLine>, kCursorKeys> own;
  std::array<signed char, kCursorKeys> has_own{};
  const auto own_lines = [&](int other) -> const std::vector<RecordLine>* {
    const std::size_t index = static_cast<std::size_t>(other);
    if (has_own[index] == 0)
      has_own[index] = lines_of_own_combination(image, fresh, other, own[index]) ? 1 : -1;
    return has_own[index] > 0 ? &own[index] : nullptr;
  };
  const auto given_by = [&](const std::vector<RecordLine>& first,
                            const std::vector<RecordLine>& then, int other) {
    std::vector<RecordLine> all = first;
    all.insert(all.end(), then.begin(), then.end());
    return lines_give_records(image, fresh, all, {record, other});
  };

  if (!has_no_key(fresh, record) && same_but_combination(image, fresh, record)) {
    const KeyCombination taken = stored_combination(fresh, record);
    for (int other = 0; other < kCursorKeys; ++other) {
      if (other == record || !record_has_combination(image, other, taken)) continue;
      const std::vector<RecordLine>* other_lines = own_lines(other);
      if (other_lines != nullptr && given_by({}, *other_lines, other)) return true;
    }
  }
  for (bool shortened : {true, false}) {
    for (int later = record + 1; later < kCursorKeys; ++later) {
      if (has_no_key(image, later) || same_record(image, fresh, later)) continue;
      const std::vector<RecordLine>* later_lines = own_lines(later);
      std::string key_text;
      lines.clear();
      if (later_lines != nullptr &&
          write_key_combination(stored_combination(image, later), KeyForm::cursor_key, key_text) &&
          record_lines(image, fresh, record, key_text, shortened, lines) &&
          given_by(lines, *later_lines, later))
        return true;
    }
  }
  std::string made_up;
  if (!unheld_combination(image, fresh, made_up)) return false;
  // A later record that the dump writes anyway, else any record, whose lines follow here.
  std::vector<int> takers;
  for (int later = record + 1; later < kCursorKeys; ++later)
    if (!same_record(image, fresh, later)) takers.push_back(later);
  const std::size_t written_later = takers.size();
  for (int other = kCursorKeys - 1; other >= 0; --other)
    if (other != record && (other < record || same_record(image, fresh, other)))
      takers.push_back(other);
  for (bool shortened : {true, false}) {
    for (std::size_t i = 0; i < takers.size(); ++i) {
      const int taker = takers[i];
      const std::vector<RecordLine>* taker_lines = own_lines(taker);
      lines.clear();
      if (taker_lines == nullptr || !record_lines(image, fresh, record, made_up, shortened, lines))
        continue;
      lines.push_back({taker, made_up});
      if (!given_by(lines, *taker_lines, taker)) continue;
      if (i >= written_later) lines.insert(lines.end(), taker_lines->begin(), taker_lines->end());
      return true;
    }
  }
  lines.clear();
  return false;
}

// A record without a key as a comparison shows it: Undefined and its commands.
std::string shown_without_key(const SetImage& image, const SetImage& fresh, int record) {
  std::vector<RecordLine> lines;
  if (!record_lines(image, fresh, record, std::string(kUndefined), true, lines)) return {};
  return lines.back().value;
}

}  // namespace

void read_back_cursor_key(const SetImage& image, const SetImage& fresh, int record,
                          ReadBack& read_back) {
  const std::size_t start = record_of(record);
  std::vector<RecordLine> lines;
  const bool own = lines_of_own_combination(image, fresh, record, lines);
  if (!own && !lines_of_taken_combination(image, fresh, record, lines)) {
    read_back.unexpressed.push_back({start, field::kDelay, stored_record(image, fresh, start)});
    return;
  }
  if (!own) read_back.shown = shown_without_key(image, fresh, record);
  for (RecordLine& line : lines) {
    read_back.names.push_back(line.record == record ? std::string() : key_number(line.record));
    read_back.values.push_back(std::move(line.value));
  }
}

void read_back_cursor_key_delay(const SetImage& image, int record, ReadBack& read_back) {
  const std::size_t offset = record_of(record) + field::kDelay;
  const int delay = read_word(image, offset);
  if (delay < kLowestDelay || delay > kHighestDelay)
    read_back.unexpressed.push_back({offset, 2, std::to_string(delay)});
  else
    read_back.values.push_back(std::to_string(delay));
}

void write_default_cursor_key_table(std::span<std::uint8_t> table) {
  for (std::size_t index = 0; index < std::size(kDefaultCursorKeys); ++index) {
    const CursorKeyDefault& entry = kDefaultCursorKeys[index];
    const std::size_t record = index * layout::kCursorKeyRecordSize;
    put_table_word(table, record + field::kFirstCommand, entry.first_command);
    for (std::size_t flag = 0; flag < field::kFlagWords; ++flag)
      put_table_word(table, record + field::kFlags[flag], modifier_flag(entry.flags, flag));
    put_table_word(table, record + field::kKey, entry.key);
  }
}

// ---------------------------------------------------------------------------------------------
// The group's rows.

std::string cursor_key_name(int record) {
  std::string name = "Key#00";
  name[4] = static_cast<char>('0' + (record + 1) / 10 % 10);
  name[5] = static_cast<char>('0' + (record + 1) % 10);
  return name;
}

namespace {

// A cursor key read back as its own lines alone, every one under its own name: none names a
// neighbour that takes its combination away, and nothing is left unexpressed.
bool reads_from_its_own_lines(const OptionReading& reading) {
  if (!reading.held.unexpressed.empty() || !reading.as_new.empty()) return false;
  for (const std::string& name : reading.held.names)
    if (!name.empty()) return false;
  return true;
}

// Every record as its Key#NN lines, then every delay.
void read_back_cursor_keys(const OptionGroup& group, GroupReader& reader) {
  reader.begin_group(group.title);
  const bool table_unchanged =
      reader.as_in_new_set_file(layout::kCursorKeyTable, layout::kCursorKeyTableSize);
  if (reader.sparing() && table_unchanged) return;
  for (int record = 0; record < kCursorKeys; ++record) {
    // A record whose own lines give it reads from its own bytes alone; one that lends its
    // commands to a neighbour depends on the other records too: which combinations they hold.
    const std::size_t slot = static_cast<std::size_t>(record);
    const OptionReading* as_new = reader.new_set_file_option(slot);
    const bool unchanged =
        table_unchanged ||
        (reader.sparing() &&
         reader.as_in_new_set_file(record_of(record), layout::kCursorKeyRecordSize) &&
         as_new != nullptr && reads_from_its_own_lines(*as_new));
    auto name = [&] { return cursor_key_name(record); };
    auto read = [&](const SetImage& from, ReadBack& lines) {
      read_back_cursor_key(from, reader.fresh(), record, lines);
    };
    reader.add(slot, name, unchanged, read);
  }
  for (int record = 0; record < kCursorKeys; ++record) {
    auto name = [&] { return cursor_key_name(record) + "_delay"; };
    auto read = [&](const SetImage& from, ReadBack& lines) {
      read_back_cursor_key_delay(from, record, lines);
    };
    reader.add(static_cast<std::size_t>(kCursorKeys + record), name,
               reader.as_in_new_set_file(record_of(record), layout::kCursorKeyRecordSize), read);
  }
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

void explain_cursor_keys(const OptionGroup& group, const SetImage& fresh, std::string& out) {
  about_line(out, group.sets);
  out += "  Notation: Key#NN = KEY [COMMAND [COMMAND]], NN from 01 to 46; KEY in " +
         key_notation(kCursorModifierCount) + ", Undefined for no key; each COMMAND one of " +
         cursor_commands() + "; a command left out is Undefined\n";
  option_line(out, group.names[0],
              "Sets the commands of every record that holds the combination, or, where none "
              "does, the combination and commands of the first record without a key.",
              "the value of a Key#NN line", "no record");
  for (int record = 0; record < kCursorKeys; ++record) {
    ReadBack read_back;
    read_back_cursor_key(fresh, fresh, record, read_back);
    option_line(out, cursor_key_name(record),
                "Sets the key combination of the cursor key and up to two commands that name "
                "what Orvanex speaks or does for that key.",
                "a key combination and two commands", new_value(read_back));
  }
  for (int record = 0; record < kCursorKeys; ++record) {
    ReadBack read_back;
    read_back_cursor_key_delay(fresh, record, read_back);
    option_line(out, cursor_key_name(record) + "_delay", "Sets the delay of the cursor key.",
                "a number from 0 to 99", new_value(read_back));
  }
}

// A Cursor_Key line compares with every record: a set file that none holds says so.
void name_cursor_key_line(const OptionGroup& group, const OptionTarget&, const CheckedValue&,
                          LineNames& names) {
  names.name = std::string(group.names[0]);
  names.nothing_held = "no key with this combination";
}

void name_key_line(const OptionGroup&, const OptionTarget& target, const CheckedValue&,
                   LineNames& names) {
  names.name = cursor_key_name(target.index);
  names.held.push_back(names.name);
}

void name_delay_line(const OptionGroup&, const OptionTarget&, const CheckedValue& checked,
                     LineNames& names) {
  names.name = cursor_key_name(checked.argument) + "_delay";
  names.held.push_back(names.name);
}

// The table of a new set file: the default keys with their first commands.
constexpr BlockDefaults kCursorKeyBlocks[] = {
    {.rules = {},
     .offset = layout::kCursorKeyTable,
     .size = layout::kCursorKeyTableSize,
     .write_table = write_default_cursor_key_table,
     .piece = "cursor key table"},
};

// The words of the command lists, in the order of the stored numbers.
constexpr std::array<std::string_view, kCursorKeyCommands.size()> command_words() {
  std::array<std::string_view, kCursorKeyCommands.size()> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = kCursorKeyCommands[i].word;
  return words;
}
constexpr std::array<std::string_view, kCursorKeyCommands.size()> kCommandWords = command_words();

constexpr WordList kCursorKeyWords[] = {
    {WordKind::modifier, std::span(kModifierWords).first(kCursorModifierCount)},
    {WordKind::key, kKeyNames},
    {WordKind::key, kNamedCharacterNames},
    {WordKind::command, kCommandWords},
};

}  // namespace

constexpr OptionGroup kCursorKeyLineGroup = {
    .title = "Cursor keys",
    .sets =
        "Sets the 46 cursor key records: each binds a key combination to up to two "
        "commands that name what Orvanex speaks or does for that key, and to a delay.",
    .names = kCursorKeyName,
    .check = check_cursor_key_line,
    .apply = apply_cursor_key_line,
    .blocks = kCursorKeyBlocks,
    .read_back = read_back_cursor_keys,
    .explain = explain_cursor_keys,
    .name_line = name_cursor_key_line,
    .words = kCursorKeyWords,
    .touched_bytes = cursor_key_table_bytes,
};
constexpr OptionGroup kCursorKeyGroup = {
    .form = NameForm::cursor_key,
    .check = check_cursor_key,
    .apply = apply_cursor_key,
    .name_line = name_key_line,
    .words = kCursorKeyWords,
    .touched_bytes = cursor_key_table_bytes,
};
constexpr OptionGroup kCursorKeyDelayGroup = {
    .form = NameForm::cursor_key_delay,
    .check = check_cursor_key_delay,
    .apply = apply_cursor_key_delay,
    .name_line = name_delay_line,
    .effects = cursor_key_delay_effects,
};

}  // namespace tolvane
