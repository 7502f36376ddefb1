/*
 * Carries out the options of a group that is described by a table of rules. A line's value is
 * first checked into a CheckedValue, which is then applied to an image or turned into a field
 * effect; apply_effects stores such effects or, in a search, counts those that hold. Reading back
 * and explaining walk the same table, where a rule and its name share an index and fields lie
 * relative to the group's block.
 */
#include "values/option_group.h"

#include <algorithm>

#include "values/explanation.h"

namespace tolvane {

void apply_effects(ApplyState& state, std::span<const FieldEffect> effects) {
  if (!state.search_mode) {
    for (const FieldEffect& effect : effects) store_field(state.image, effect.field);
    return;
  }
  // Effects linked by joins_next count as one match, and only if all of them hold. With A joined
  // to B and C alone, A and C holding but not B gives one match, for C.
  bool held = true;
  for (const FieldEffect& effect : effects) {
    held = held && field_holds(state.image, effect.field);
    if (effect.joins_next) continue;
    if (held) ++state.counts.match_count;
    held = true;
  }
}

void check_rule_option(const OptionGroup& group, LineCheck& check, const OptionTarget& target,
                       std::string_view value, CheckedValue& checked) {
  // The reset leaves the value invalid, so an index outside the table returns without an error
  // line and with nothing to apply.
  checked = CheckedValue{};
  if (target.index < 0 || static_cast<std::size_t>(target.index) >= group.rules.size()) return;
  const OptionRule& rule = group.rules[static_cast<std::size_t>(target.index)];
  check_rule_value(rule, value, check.search_mode, check.store, checked);
  if (!checked.valid) report_rule_error(check, rule);
}

// The index is not tested again here, so the target must be one that check_rule_option found in
// the table.
LineResult apply_rule_option(const OptionGroup& group, ApplyState& state,
                             const OptionTarget& target, const CheckedValue& checked) {
  apply_rule_value(state, group.rules[static_cast<std::size_t>(target.index)], group.block,
                   checked);
  return {};
}

std::size_t rule_option_effects(const OptionGroup& group, const OptionTarget& target,
                                const CheckedValue& checked,
                                std::span<FieldEffect, kMostFieldEffects> effects) {
  effects[0] = {
      field_value(group.rules[static_cast<std::size_t>(target.index)], group.block, checked)};
  return 1;
}

namespace {

// Whether, in a sparing reading, the group's fields all hold a new set file's bytes.
bool rule_group_unchanged(const OptionGroup& group, const GroupReader& reader) {
  // Tests one stretch from the lowest field to the end of the highest: with the block at 100, two
  // bytes at field 10 and one at 20 give 110 up to 121. A changed byte between fields also makes
  // this false, which only means that the fields are read singly. A group without fields counts as
  // unchanged.
  if (!reader.sparing()) return false;
  std::size_t begin = kSetFileSize;
  std::size_t end = 0;
  for (const OptionRule& rule : group.rules) {
    if (rule.kind == RuleKind::kNoField) continue;
    begin = std::min(begin, group.block + rule.field);
    end = std::max(end, group.block + rule.field + field_size(rule));
  }
  return begin >= end || reader.as_in_new_set_file(begin, end - begin);
}

}  // namespace

void read_back_rule_group(const OptionGroup& group, GroupReader& reader) {
  reader.begin_group(group.title);
  if (rule_group_unchanged(group, reader)) return;
  // Slots number only the rules with a field, so they run without gaps while the index still finds
  // the name.
  std::size_t slot = 0;
  for (std::size_t index = 0; index < group.rules.size(); ++index) {
    const OptionRule& rule = group.rules[index];
    if (rule.kind == RuleKind::kNoField) continue;
    // Both lambdas refer to locals of this pass and must not be called after it.
    auto name = [&] { return std::string(group.names[index]); };
    auto read = [&](const SetImage& from, ReadBack& lines) {
      read_back_rule_lines(rule, from, reader.fresh(), group.block, lines);
    };
    reader.add(slot++, name, reader.as_in_new_set_file(group.block + rule.field, field_size(rule)),
               read);
  }
}

void explain_rule_group(const OptionGroup& group, const SetImage& fresh, std::string& out) {
  about_line(out, group.sets);
  for (std::size_t i = 0; i < group.rules.size(); ++i) {
    const OptionRule& rule = group.rules[i];
    if (rule.kind == RuleKind::kNoField) continue;
    option_line(out, group.names[i], what_it_sets(rule, file_offset(group.block + rule.field)),
                rule_values(rule), rule_default(rule, fresh, group.block));
  }
}

}  // namespace tolvane
