#include "values/option_group.h"

namespace tolvane {

void check_rule_option(const OptionGroup& group, LineCheck& check, const OptionTarget& target,
                       std::string_view value, CheckedValue& checked) {
  checked = CheckedValue{};
  if (target.index < 0 || static_cast<std::size_t>(target.index) >= group.rules.size()) return;
  const OptionRule& rule = group.rules[static_cast<std::size_t>(target.index)];
  check_rule_value(rule, value, check.search_mode, check.store, checked);
  if (!checked.valid) report_rule_error(check, rule);
}

LineResult apply_rule_option(const OptionGroup& group, ApplyState& state,
                             const OptionTarget& target, const CheckedValue& checked) {
  apply_rule_value(state, group.rules[static_cast<std::size_t>(target.index)], group.block,
                   checked);
  return {};
}

StoredBytes rule_option_bytes(const OptionGroup& group, const OptionTarget& target,
                              const CheckedValue&) {
  const OptionRule& rule = group.rules[static_cast<std::size_t>(target.index)];
  return {group.block + rule.field, field_size(rule)};
}

std::size_t rule_option_field(const OptionGroup& group, const OptionTarget& target,
                              const CheckedValue& checked,
                              std::span<FieldValue, kMostComparedFields> fields) {
  fields[0] =
      field_value(group.rules[static_cast<std::size_t>(target.index)], group.block, checked);
  return 1;
}

}  // namespace tolvane
