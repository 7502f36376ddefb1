// The value rules that the plain option groups share: one record per option says how its value
// is checked and which field of the set image it goes to, and apply_option_rule checks the value
// and stores or compares it, or reports why it is not valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/job.h"
#include "language/value_parsers.h"

namespace tolvane {

enum class RuleKind {
  kOffOn,            // "Off" 0, "On" 1
  kOffDictionaryOn,  // "Off" 0, "Dictionary" 1, "On" 2
  kNumber,           // minimum to maximum, at most max_length characters
  kLetter,       // one letter A-Z, a lower-case one raised in the value text, stored as its code
  kKeywordList,  // position in the keyword list
  kLowerCaseString,  // fewer than width characters, stored in lower case with its NUL
  kFlag,             // "On" sets the mask bits of the byte, "Off" clears them
};

struct OptionRule {
  std::string_view name;  // as messages spell it
  RuleKind kind;
  std::size_t offset;  // the field in the set image
  int minimum = 0;
  int maximum = 0;
  std::size_t max_length = 0;  // number: most characters; string: field width with the NUL
  KeywordList keywords = {};
  const KeywordListForm* list_form = nullptr;
  // Replaces the rule's usual message when set; a flag is reported only when it has one. Takes
  // the option name (numbers: then the minimum and the maximum; strings: the width alone).
  const char* message = nullptr;
  std::uint8_t mask = 0;  // flag: the bits of the byte at offset
};

// The usual messages of the rules.
inline constexpr const char* kOffOnMessage = "Value for %s should be On or Off.\n\n";
inline constexpr const char* kOffDictionaryOnMessage =
    "Value for %s should be On,Dictionary, or Off.\n\n";
inline constexpr const char* kRangeMessage = "Value for %s must be between %d and %d.\n\n";
inline constexpr const char* kLetterMessage = "Value for %s must be between A and Z.\n\n";
// Takes the field width.
inline constexpr const char* kStringLengthMessage = "String must be less than %d characters.\n";

constexpr OptionRule off_on_rule(std::string_view name, std::size_t offset) {
  return {name, RuleKind::kOffOn, offset};
}
constexpr OptionRule off_dictionary_on_rule(std::string_view name, std::size_t offset) {
  return {name, RuleKind::kOffDictionaryOn, offset};
}
constexpr OptionRule number_rule(std::string_view name, std::size_t offset, int minimum,
                                 int maximum, std::size_t max_length) {
  return {name, RuleKind::kNumber, offset, minimum, maximum, max_length};
}
constexpr OptionRule letter_rule(std::string_view name, std::size_t offset,
                                 const char* message = kLetterMessage) {
  return {name, RuleKind::kLetter, offset, 0, 0, 0, {}, nullptr, message};
}
constexpr OptionRule keyword_list_rule(std::string_view name, std::size_t offset,
                                       KeywordList keywords,
                                       const KeywordListForm& form = kMustBeList) {
  return {name, RuleKind::kKeywordList, offset, 0, 0, 0, keywords, &form};
}
constexpr OptionRule lower_case_string_rule(std::string_view name, std::size_t offset,
                                            std::size_t width,
                                            const char* too_long_message = kStringLengthMessage) {
  return {name, RuleKind::kLowerCaseString, offset, 0, 0, width, {}, nullptr, too_long_message};
}
// A flag value that is neither word writes `message` when one is given, else changes nothing.
constexpr OptionRule flag_rule(std::string_view name, std::size_t offset, std::uint8_t mask,
                               const char* message = nullptr) {
  return {name, RuleKind::kFlag, offset, 0, 0, 0, {}, nullptr, message, mask};
}

// Checks the value by the rule; a valid value is stored (compile mode) or compared (search
// mode), an invalid one is reported as a line error and changes nothing. The letter rule raises
// a lower-case first letter in `value` itself, and parse_number may rewrite a leading 0xFF.
void apply_option_rule(Job& job, const OptionRule& rule, std::string& value);

}  // namespace tolvane
