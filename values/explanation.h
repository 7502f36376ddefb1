// The pieces the groups explain their options with, so that every group words the values its
// options take, and what a new set file holds, the same way.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/set_image.h"
#include "values/option_rules.h"
#include "values/read_back.h"

namespace tolvane {

// The words one after another, ", " between them and `last_joint` before the last.
std::string joined(std::span<const std::string_view> words, std::string_view last_joint);

// "N characters" for a text field of `width` bytes, its NUL included.
std::string characters(std::size_t width);

// The values a rule takes; empty for a rule without a field.
std::string rule_values(const OptionRule& rule);

// What a new set file holds, as a line would give it.
std::string new_value(const ReadBack& read_back);

// What a new set file, `fresh`, holds in the rule's field at base + its field.
std::string rule_default(const OptionRule& rule, const SetImage& fresh, std::size_t base);

// "  NAME: VALUES; new set file: VALUE\n".
void option_line(std::string& out, std::string_view name, std::string_view values,
                 std::string_view new_file);

}  // namespace tolvane
