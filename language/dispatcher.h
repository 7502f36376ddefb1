// The option dispatcher: decides which option a line's name stands for, and has that option's
// group check the value once per job; the checked option is then applied to each set file.
// Takes apart the names that carry an argument, Key#... and Window#.... It knows no group: the
// groups it routes to are given to it as one OptionLanguage.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/apply_state.h"
#include "base/line_errors.h"
#include "language/window_names.h"
#include "values/option_group.h"

namespace tolvane {

// The names of all groups, lower-cased and sorted once, so that a line's name is found by a
// binary search instead of a walk through every table. Where two tables held the same name the
// earlier table would win, as a search of the tables in order finds it.
class OptionNameIndex {
 public:
  struct Entry {
    std::string lowered;
    std::size_t group;
    std::size_t index;
  };
  explicit OptionNameIndex(std::span<const OptionGroup* const> groups);
  // The entry of the name, compared without regard to case, or null.
  const Entry* find(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
  std::size_t longest_ = 0;
};

// Everything the dispatcher routes to. A group left null takes its lines apart and goes no
// further.
struct OptionLanguage {
  // Every group, one row each, in the order the dispatcher searches the plain names, a set file
  // is read back and the language is explained.
  std::span<const OptionGroup* const> rows = {};
  // The groups of plain names, in the order the dispatcher searches them.
  std::span<const OptionGroup* const> groups = {};
  WindowOptionNames window_options = {};          // position 0: no window option
  const OptionGroup* window = nullptr;            // Window#RANGE_OPTION
  const OptionGroup* cursor_key = nullptr;        // Key#NN
  const OptionGroup* cursor_key_delay = nullptr;  // Key#NN_delay
  // The groups' names indexed; without it the tables are searched in order.
  const OptionNameIndex* name_index = nullptr;
};

// The rows of plain names, in their order.
std::vector<const OptionGroup*> plain_rows(std::span<const OptionGroup* const> rows);
// The language of the rows: the plain groups given (plain_rows of the rows), and for each name
// form the row reached by it; the window options are the names of the window row.
OptionLanguage language_of_rows(std::span<const OptionGroup* const> rows,
                                std::span<const OptionGroup* const> plain,
                                const OptionNameIndex* name_index);

// A line's option, checked: the group to apply it (null: nothing to apply), what its name chose
// and its checked value.
struct CheckedOption {
  const OptionGroup* group = nullptr;
  OptionTarget target;
  CheckedValue value;
};

// name: lower-cased and trimmed by the line loop; value: trimmed. Writes the messages that the
// name and the value give and fills `checked`.
void check_option(LineCheck& check, const OptionLanguage& language, std::string_view name,
                  std::string_view value, CheckedOption& checked);

// Applies a checked option to the job's set image; a line with nothing to apply changes nothing.
LineResult apply_option(ApplyState& state, const CheckedOption& checked);

// The group and option a plain name (no Key# or Window# form) stands for; null when none.
const OptionGroup* find_plain_option(const OptionLanguage& language, std::string_view name,
                                     int& index);

// What a Key# name asks for: one cursor key record, or the delay of the keys the text names.
struct KeyName {
  bool delay = false;
  int record = -1;              // not delay: the number after "#" less one
  std::string_view delay_text;  // delay: everything after "#"
};

// Takes apart the text after "Key#": with a "_" it names a delay, otherwise its leading number
// (blanks skipped, optional sign, digits up to the first other character, none reads as 0)
// less one is the record.
KeyName take_apart_key_name(std::string_view rest);

}  // namespace tolvane
