// The contract of an option group. A line is checked once per job: checking reads the value
// text, writes the messages that depend on the text alone, and gives a CheckedValue. The value
// is then applied to each set file of the job: stored into the image in a compile, compared
// with it in a search. Applying writes only what depends on the set file's bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "base/job.h"
#include "base/line_errors.h"
#include "values/checked_value.h"
#include "values/option_rules.h"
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

using CheckOption = void (*)(const OptionGroup& group, LineCheck& check, const OptionTarget& target,
                             std::string_view value, CheckedValue& checked);
// Called only for a valid value.
using ApplyOption = LineResult (*)(const OptionGroup& group, Job& job, const OptionTarget& target,
                                   const CheckedValue& checked);

// The bytes of the set image that a compile may write for a line of the target.
struct StoredBytes {
  std::size_t offset = 0;
  std::size_t size = 0;
};
// For a group whose compile writes bytes that depend on the value alone, never on the set file,
// and writes no message: the bytes it may write. Such a line's stores are the same for every
// set file, so the line loop can take them once per job.
using StoredBytesOf = StoredBytes (*)(const OptionGroup& group, const OptionTarget& target,
                                      const CheckedValue& checked);
// The most fields a line compares: one for each window of a range.
inline constexpr std::size_t kMostComparedFields = 64;
// For a line that a search compares field by field, each field counting one match and listing
// one line when it holds the value, and the line found when every field holds it, as a plain
// option or a window option is: those fields, with the value, in the order they are listed.
// Gives how many; 0 for any other line.
using ComparedFieldsOf = std::size_t (*)(const OptionGroup& group, const OptionTarget& target,
                                         const CheckedValue& checked,
                                         std::span<FieldValue, kMostComparedFields> fields);

struct OptionGroup {
  // Position is the option index; empty for a group reached by a name form (Key#, Window#).
  std::span<const std::string_view> names;
  CheckOption check = nullptr;
  ApplyOption apply = nullptr;
  // A group of plain options: one rule per option, in option order, and the file offset of the
  // block their fields lie in.
  std::span<const OptionRule> rules = {};
  std::size_t block = 0;
  // Null: what a compile writes depends on the set file's bytes, or the group writes messages.
  StoredBytesOf stored_bytes = nullptr;
  // Null: no line of the group is compared field by field.
  ComparedFieldsOf compared_fields = nullptr;
  // A group whose compile depends on the set file: the bytes its lines may read or write in a
  // compile; null: any byte. The stores of other lines that lie elsewhere do not wait for it.
  StoredBytesOf touched_bytes = nullptr;
};

// A group of plain options: each option's value is checked by its rule and applied at the
// rule's field of the block.
void check_rule_option(const OptionGroup& group, LineCheck& check, const OptionTarget& target,
                       std::string_view value, CheckedValue& checked);
LineResult apply_rule_option(const OptionGroup& group, Job& job, const OptionTarget& target,
                             const CheckedValue& checked);
// The option's field.
StoredBytes rule_option_bytes(const OptionGroup& group, const OptionTarget& target,
                              const CheckedValue& checked);
std::size_t rule_option_field(const OptionGroup& group, const OptionTarget& target,
                              const CheckedValue& checked,
                              std::span<FieldValue, kMostComparedFields> fields);

constexpr OptionGroup rule_group(std::span<const std::string_view> names,
                                 std::span<const OptionRule> rules, std::size_t block) {
  return {names, check_rule_option, apply_rule_option, rules,
          block, rule_option_bytes, rule_option_field};
}

}  // namespace tolvane
