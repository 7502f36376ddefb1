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

// A choice of words, phrased alike for every list: "A or B" for two, "one of A, B or C" for
// more.
std::string choice(std::span<const std::string_view> words);

// "N characters" for a text field of `width` bytes, its NUL included.
std::string characters(std::size_t width);

// The values a rule takes; empty for a rule without a field.
std::string rule_values(const OptionRule& rule);

// What a new set file holds, as a line would give it.
std::string new_value(const ReadBack& read_back);

// What a new set file, `fresh`, holds in the rule's field at base + its field.
std::string rule_default(const OptionRule& rule, const SetImage& fresh, std::size_t base);

// Where only the field of an option is certain: "Sets the word at PLACE.", the byte, the bits
// of the byte or the text field of its rule's storage, `place` being "file offset 46" or
// "offset 12 of each user window record".
std::string field_sentence(const OptionRule& rule, std::string_view place);

// What the option sets: the rule's sentence, or else its field at `place`.
std::string what_it_sets(const OptionRule& rule, std::string_view place);

// "file offset N".
std::string file_offset(std::size_t offset);

// "  NAME: SETS Values: VALUES; new set file: VALUE\n", SETS one or two sentences.
void option_line(std::string& out, std::string_view name, std::string_view sets,
                 std::string_view values, std::string_view new_file);

// "  About: TEXT\n": what the group sets, before its notation and its options.
void about_line(std::string& out, std::string_view text);

}  // namespace tolvane
