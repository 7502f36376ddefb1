// The contract of an option group, and its row: everything the language knows of a group, in
// one record. A line is checked once per job: checking reads the value text, writes the
// messages that depend on the text alone, and gives a CheckedValue. The value is then applied
// to each set file of the job: stored into the image in a compile, compared with it in a search.
// Applying writes only what depends on the set file's bytes. The same row gives what a new set
// file holds in the group's blocks, the lines that give a set image's values back, the
// explanation of the group and the words its values take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/apply_state.h"
#include "base/line_errors.h"
#include "values/block_defaults.h"
#include "values/checked_value.h"
#include "values/option_rules.h"
#include "values/read_back.h"
#include "values/window_numbers.h"

namespace tolvane {

// What the name of a line chose inside its group.
struct OptionTarget {
  int index = 0;          // the option index; a cursor key's record
  WindowRange range;      // a Window# line: the windows it applies to
  std::string_view text;  // a Key# line: the name after "#"
};

// What applying a line tells the line loop.
struct LineResult {
  // Search mode: the matches the line needs to count as found (a window range needs one for
  // every window).
  int matches_needed = 1;
  bool listed = false;  // the group listed the line's matches itself
};

struct OptionGroup;
class GroupReader;

using CheckOption = void (*)(const OptionGroup& group, LineCheck& check, const OptionTarget& target,
                             std::string_view value, CheckedValue& checked);
// Called only for a valid value.
using ApplyOption = LineResult (*)(const OptionGroup& group, ApplyState& state,
                                   const OptionTarget& target, const CheckedValue& checked);

// What a line does to one field of a set file, the same for every set file: a compile stores
// the value into the field, a search compares the field with it. A word, a byte or the bits of
// a flag, or a text with its NUL.
struct FieldEffect {
  FieldValue field;
  // The effect and the one after it count as one match together: the field and the next must
  // both hold their values (a window command's kind and its argument).
  bool joins_next = false;
};
// The most effects of a line: a command's kind and argument for each window of a range.
inline constexpr std::size_t kMostFieldEffects = 128;
// The effects of a valid line, in the order a search counts and lists its matches: a plain
// option's field, or the fields of each window of a range in window order. Gives how many.
using FieldEffectsOf = std::size_t (*)(const OptionGroup& group, const OptionTarget& target,
                                       const CheckedValue& checked,
                                       std::span<FieldEffect, kMostFieldEffects> effects);

// Bytes of the set image.
struct StoredBytes {
  std::size_t offset = 0;
  std::size_t size = 0;
};
// For a group whose compile depends on the set file: the bytes a line may read or write.
using TouchedBytesOf = StoredBytes (*)(const OptionGroup& group, const OptionTarget& target,
                                       const CheckedValue& checked);

// Reads the group's options of the image the reader holds, giving each option's lines.
using ReadGroupBack = void (*)(const OptionGroup& group, GroupReader& reader);
// Appends the group's explanation: a line for each option (its name, the values it takes, what
// a new set file holds, as `fresh` holds it), with what it sets, and the notation its values
// share.
using ExplainGroup = void (*)(const OptionGroup& group, const SetImage& fresh, std::string& out);

// The name of a valid line as the language spells it, and the options whose values a set file
// holds for it.
using NameLine = void (*)(const OptionGroup& group, const OptionTarget& target,
                          const CheckedValue& checked, LineNames& names);

// How the dispatcher reaches a group's lines.
enum class NameForm : std::uint8_t {
  plain,             // by the names of its table
  cursor_key,        // Key#NN
  cursor_key_delay,  // Key#NN_delay
  window,            // Window#RANGE_OPTION
};

// The kinds of word a value takes, as an editor offers them.
enum class WordKind : std::uint8_t {
  keyword,   // a word of an option's keyword list
  key,       // a key name of the key notation
  modifier,  // a modifier of the key notation
  command,   // a cursor key command or a window command
  action,    // a hot key action
  selector,  // a window selector: *s, *h
};
struct WordList {
  WordKind kind;
  std::span<const std::string_view> words;
};

struct OptionGroup {
  // What a dump's comment line, the explanation and the lookups call the group; empty for a
  // name form whose lines the row before it reads back and explains with its own.
  std::string_view title = {};
  // What the group sets, in one or two plain sentences: the explanation's "About" entry.
  std::string_view sets = {};
  NameForm form = NameForm::plain;
  // Position is the option index; empty for a group reached by a name form (Key#, Window#).
  std::span<const std::string_view> names = {};
  CheckOption check = nullptr;
  ApplyOption apply = nullptr;
  // A group of plain options: one rule per option, in option order, and the file offset of the
  // block their fields lie in.
  std::span<const OptionRule> rules = {};
  std::size_t block = 0;
  // What a new set file holds in the blocks and records the group owns.
  std::span<const BlockDefaults> blocks = {};
  std::span<const RecordDefaults> records = {};
  // Null: the group has no lines of its own to read back (those of its name are read with
  // another row).
  ReadGroupBack read_back = nullptr;
  // The titles of the groups its reading begins, where they are not its title alone (the
  // windows read back as user windows and hyperactive windows).
  std::span<const std::string_view> reading_titles = {};
  ExplainGroup explain = nullptr;
  // Null: a line is named by its option's name, and the set file holds that option for it.
  NameLine name_line = nullptr;
  // The words its values take beyond its rules' keywords.
  std::span<const WordList> words = {};
  // Null: what a line does depends on the set file's bytes, or writes messages, and every line
  // is applied to each set file through `apply`.
  FieldEffectsOf effects = nullptr;
  // A group without effects: the bytes its lines may read or write in a compile; null: any
  // byte. The effects of other lines that lie elsewhere do not wait for it.
  TouchedBytesOf touched_bytes = nullptr;
};

// Stores the effects into the image in a compile; in a search counts one match for each run of
// effects that count as one whose fields all hold their values.
void apply_effects(ApplyState& state, std::span<const FieldEffect> effects);

// A group of plain options: each option's value is checked by its rule and applied at the
// rule's field of the block.
void check_rule_option(const OptionGroup& group, LineCheck& check, const OptionTarget& target,
                       std::string_view value, CheckedValue& checked);
LineResult apply_rule_option(const OptionGroup& group, ApplyState& state,
                             const OptionTarget& target, const CheckedValue& checked);
// The option's field.
std::size_t rule_option_effects(const OptionGroup& group, const OptionTarget& target,
                                const CheckedValue& checked,
                                std::span<FieldEffect, kMostFieldEffects> effects);
// Every option with its field, under the group's title.
void read_back_rule_group(const OptionGroup& group, GroupReader& reader);
void explain_rule_group(const OptionGroup& group, const SetImage& fresh, std::string& out);

// The row of a group of plain options over one block of the file.
constexpr OptionGroup rule_group(std::string_view title, std::string_view sets,
                                 std::span<const std::string_view> names,
                                 std::span<const OptionRule> rules, std::size_t block,
                                 std::span<const BlockDefaults> blocks) {
  return {
      .title = title,
      .sets = sets,
      .names = names,
      .check = check_rule_option,
      .apply = apply_rule_option,
      .rules = rules,
      .block = block,
      .blocks = blocks,
      .read_back = read_back_rule_group,
      .explain = explain_rule_group,
      .effects = rule_option_effects,
  };
}

}  // namespace tolvane
