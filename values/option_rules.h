// The value rules that the option groups share. One record per option names it, says how its
// value is checked, where its field lies inside its block or record, and what a new set file
// holds there. Checking a value text gives the value to store or the error to report; applying
// it stores or compares at a base offset (a block, or one record of a range) plus the field's
// offset, so that one table serves a block and every record of a range alike. Each rule can
// also read a stored field back into the value text that stores it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/apply_state.h"
#include "base/line_errors.h"
#include "base/text_store.h"
#include "values/checked_value.h"
#include "values/rule_messages.h"
#include "values/value_parsers.h"

namespace tolvane {

enum class RuleKind : std::uint8_t {
  kOffOn,            // "Off" 0, "On" 1
  kOffDictionaryOn,  // "Off" 0, "Dictionary" 1, "On" 2
  kNumber,           // minimum to maximum, at most max_length characters
  kLetter,       // one letter A-Z, a lower-case one raised (and listed raised), stored as its code
  kKeywordList,  // position in the keyword list
  kLowerCaseString,  // fewer than width characters, stored in lower case with its NUL
  kFlag,             // "On" sets the mask bits of the byte, "Off" clears them
  kTrueFalse,        // "True" or "On" 1, "False" or "Off" 0
  // "None" -1, or minimum to maximum of at most max_length characters; a first byte 0xFF reads
  // as -1 too. Unless the rule keeps the value text as written, a search lists either as "-1",
  // as the number parser reads a leading 0xFF.
  kNoneOrNumber,
  kText,     // any text, cut to the field width less its NUL, stored as written
  kString,   // fewer than width characters, stored as written and compared byte for byte
  kNoField,  // the option has no field in this kind of record: nothing is checked or stored
};

// How the checked value sits in the set image.
enum class Storage : std::uint8_t {
  kWord,  // a signed 16-bit little-endian word
  kByte,
  kBit,        // the mask bits of a byte
  kText,       // a NUL-terminated text in a field of max_length bytes
  kExactText,  // the same, compared with its case and its NUL
  kNone,       // no field
};

struct OptionRule {
  std::string_view name;  // as messages spell it
  RuleKind kind;
  std::size_t field;  // offset of the field inside its block or record
  int default_value;  // what a new set file holds: the number, position, letter code or flag
  int minimum = 0;
  int maximum = 0;
  std::size_t max_length = 0;  // number: most characters; string, text: field width with the NUL
  KeywordList keywords = {};
  const KeywordListForm* list_form = nullptr;
  // Replaces the rule's usual message when set; a flag is reported only when it has one. Its
  // shape is the one of the rule's kind (numbers: the option name, the minimum and the maximum;
  // strings: the width alone; the others: the option name).
  RuleMessage message = {};
  std::uint8_t mask = 0;  // flag: the bits of the byte at field
  Storage storage = Storage::kWord;
  std::string_view default_text = {};  // string, text: what a new set file holds
  // None or number: the value text stays as written, so that every record of a range reads the
  // same text and a search listing shows it as written.
  bool keeps_value_text = false;
  // A line of the option with nothing after its "=" gives it an empty value (a dictionary file
  // name may be set to nothing); for every other option such a line is skipped.
  bool takes_empty_value = false;
};

// The usual messages of the rules.
// The words a value of the rule may be, for a check that suggests the nearest when the value is
// none of them and an editor that offers them; empty for a rule that takes no words.
KeywordList rule_words(const OptionRule& rule);

inline constexpr NameMessage kOffOnMessage = "Value for %s should be On or Off.\n\n";
inline constexpr NameMessage kOffDictionaryOnMessage =
    "Value for %s should be On,Dictionary, or Off.\n\n";
inline constexpr RangeMessage kRangeMessage = "Value for %s must be between %d and %d.\n\n";
inline constexpr NameMessage kLetterMessage = "Value for %s must be between A and Z.\n\n";
// The key and mouse letters end their message after one line break.
inline constexpr NameMessage kLetterLineMessage = "Value for %s must be between A and Z.\n";
inline constexpr RangeMessage kNoneOrRangeMessage =
    "Value for %s must be None or between %d and %d.\n\n";
inline constexpr WidthMessage kStringLengthMessage = "String must be less than %d characters.\n";
inline constexpr NameMessage kTrueFalseMessage = "Value for %s must be either True or False.\n\n";

constexpr OptionRule off_on_rule(std::string_view name, std::size_t field, int default_value) {
  return {name, RuleKind::kOffOn, field, default_value};
}
constexpr OptionRule off_dictionary_on_rule(std::string_view name, std::size_t field,
                                            int default_value) {
  return {name, RuleKind::kOffDictionaryOn, field, default_value};
}
constexpr OptionRule number_rule(std::string_view name, std::size_t field, int default_value,
                                 int minimum, int maximum, std::size_t max_length) {
  return {name, RuleKind::kNumber, field, default_value, minimum, maximum, max_length};
}
// The same number stored as one byte.
constexpr OptionRule byte_number_rule(std::string_view name, std::size_t field, int default_value,
                                      int minimum, int maximum, std::size_t max_length) {
  OptionRule rule = number_rule(name, field, default_value, minimum, maximum, max_length);
  rule.storage = Storage::kByte;
  return rule;
}
constexpr OptionRule true_false_rule(std::string_view name, std::size_t field, int default_value) {
  return {name, RuleKind::kTrueFalse, field, default_value};
}
// A text of fewer than `width` characters in a field of `width` bytes.
constexpr OptionRule string_rule(std::string_view name, std::size_t field, std::size_t width,
                                 std::string_view default_text = {}) {
  OptionRule rule{name, RuleKind::kString, field, 0, 0, 0, width};
  rule.message = kStringLengthMessage;
  rule.storage = Storage::kExactText;
  rule.default_text = default_text;
  return rule;
}
constexpr OptionRule no_field_rule(std::string_view name) {
  OptionRule rule{name, RuleKind::kNoField, 0, 0};
  rule.storage = Storage::kNone;
  return rule;
}
constexpr OptionRule letter_rule(std::string_view name, std::size_t field, int default_value,
                                 NameMessage message = kLetterMessage) {
  OptionRule rule{name, RuleKind::kLetter, field, default_value};
  rule.message = message;
  return rule;
}
constexpr OptionRule keyword_list_rule(std::string_view name, std::size_t field, int default_value,
                                       KeywordList keywords,
                                       const KeywordListForm& form = kMustBeList) {
  return {name, RuleKind::kKeywordList, field, default_value, 0, 0, 0, keywords, &form};
}
constexpr OptionRule lower_case_string_rule(std::string_view name, std::size_t field,
                                            std::size_t width, std::string_view default_text = {},
                                            WidthMessage too_long_message = kStringLengthMessage) {
  OptionRule rule{name, RuleKind::kLowerCaseString, field, 0, 0, 0, width};
  rule.message = too_long_message;
  rule.storage = Storage::kText;
  rule.default_text = default_text;
  return rule;
}
// A list whose error is one fixed message of the option's own, taking the option name.
constexpr OptionRule fixed_message_list_rule(std::string_view name, std::size_t field,
                                             int default_value, KeywordList keywords,
                                             NameMessage message) {
  OptionRule rule{name, RuleKind::kKeywordList, field, default_value, 0, 0, 0, keywords};
  rule.message = message;
  return rule;
}
// "None" stands for -1, and so does a value text that begins with the byte 0xFF; a search
// listing shows either as "-1".
constexpr OptionRule none_or_number_rule(std::string_view name, std::size_t field,
                                         int default_value, int minimum, int maximum,
                                         std::size_t max_length,
                                         RangeMessage message = kNoneOrRangeMessage) {
  OptionRule rule{name,      RuleKind::kNoneOrNumber, field, default_value, minimum, maximum,
                  max_length};
  rule.message = message;
  return rule;
}
// The same, leaving the value text as written: "None" and a first 0xFF read as -1 and are
// listed as written.
constexpr OptionRule none_or_number_as_written_rule(std::string_view name, std::size_t field,
                                                    int default_value, int minimum, int maximum,
                                                    std::size_t max_length,
                                                    RangeMessage message = kNoneOrRangeMessage) {
  OptionRule rule =
      none_or_number_rule(name, field, default_value, minimum, maximum, max_length, message);
  rule.keeps_value_text = true;
  return rule;
}
// Any text in a field of `width` bytes: compiling stores at most width - 1 characters as written
// and a NUL, the field's later bytes kept; searching compares the whole text ignoring case. An
// empty value stores an empty text.
constexpr OptionRule text_rule(std::string_view name, std::size_t field, std::size_t width,
                               std::string_view default_text = {}) {
  OptionRule rule{name, RuleKind::kText, field, 0, 0, 0, width};
  rule.storage = Storage::kText;
  rule.default_text = default_text;
  rule.takes_empty_value = true;
  return rule;
}
// A flag value that is neither word changes nothing, silently; with a message of its own, that
// message is written.
constexpr OptionRule flag_rule(std::string_view name, std::size_t field, std::uint8_t mask,
                               int default_value) {
  OptionRule rule{name, RuleKind::kFlag, field, default_value};
  rule.mask = mask;
  rule.storage = Storage::kBit;
  return rule;
}
constexpr OptionRule flag_rule(std::string_view name, std::size_t field, std::uint8_t mask,
                               int default_value, NameMessage message) {
  OptionRule rule = flag_rule(name, field, mask, default_value);
  rule.message = message;
  return rule;
}

// Checks the value by the rule; nothing is written or counted. Texts it makes (a lower-cased
// copy) are kept in `store`. String lengths are tested only when compiling: a searched value is
// compared whatever its length. A rule without a field never gives a valid value.
void check_rule_value(const OptionRule& rule, std::string_view value, bool search_mode,
                      TextStore& store, CheckedValue& checked);

// Writes the rule's error for an invalid value and counts it; a flag without a message of its
// own and a rule without a field are silent.
void report_rule_error(LineCheck& check, const OptionRule& rule);

// Stores (compile mode) or compares (search mode) a valid value at base + the rule's field.
void apply_rule_value(ApplyState& state, const OptionRule& rule, std::size_t base,
                      const CheckedValue& checked);
// A valid value with the field it is compared with, in a few bytes, as a long search compares
// it for every set file.
struct FieldValue {
  const char* text = nullptr;  // a text field's value
  std::int32_t number = 0;     // a word's or byte's value; 1 for a flag that is On
  std::uint16_t offset = 0;    // in the set image
  std::uint16_t width = 0;     // a text field's bytes, NUL included
  std::uint16_t text_size = 0;
  Storage storage = Storage::kNone;
  std::uint8_t mask = 0;  // a flag's bits
  // A word, a byte or a flag of one bit, compared as the two bytes at the offset, a little-endian
  // word: it holds the value when its masked bits equal `expected`. 0: compared by its storage.
  std::uint16_t word_mask = 0;
  std::uint16_t expected = 0;
};
static_assert(kSetFileSize <= 0xFFFF, "a field offset is 16 bits");

// The valid value with base + the rule's field.
FieldValue field_value(const OptionRule& rule, std::size_t base, const CheckedValue& checked);
// A word of the image with the number it is compared with.
FieldValue word_value(std::size_t offset, int number);
// A text field of `width` bytes with the text stored into it, compared ignoring case.
FieldValue text_value(std::size_t offset, std::size_t width, std::string_view text);

// Stores the value into its field, as a compile does.
void store_field(SetImage& image, const FieldValue& field);
// The compare-or-store rule. Compiling writes the value into the field; searching compares it
// with the field and counts one match when the field holds it, never changing the set image.
void store_or_compare(ApplyState& state, const FieldValue& field);

// Whether the field holds the value, as a search compares it, by its storage.
bool field_holds_by_storage(const SetImage& image, const FieldValue& field);
// The same, a word, a byte or a flag taken as a masked word, without a branch on its storage.
inline bool field_holds(const SetImage& image, const FieldValue& field) {
  if (field.word_mask != 0) {
    const unsigned word = image[field.offset] | (unsigned{image[field.offset + 1u]} << 8);
    return (word & field.word_mask) == field.expected;
  }
  return field_holds_by_storage(image, field);
}

// Whether a line keeps the text as its value: the line reader cuts a line at CR and at LF and
// trims the blanks at both ends of its value, so a text with a line end, a NUL or a blank at
// either end does not come through.
bool is_line_value(std::string_view text);

// The value text that, checked by the rule and stored at base + its field, gives the bytes the
// field holds now; false when no text does (a number out of range, a position without a
// keyword, a text without its NUL, a rule without a field). What lies behind a text's NUL is
// not part of the field's value: storing a text leaves it as it was.
bool read_back_rule(const OptionRule& rule, const SetImage& image, std::size_t base,
                    std::string& text);

// The bytes a rule's field takes: 2 for a word, 1 for a byte or flag, its width for a text, 0
// without a field.
std::size_t field_size(const OptionRule& rule);

// Writes every rule's default into a block or record laid out from offset 0 of `bytes`; a rule
// without a field writes nothing.
void write_rule_defaults(std::span<std::uint8_t> bytes, std::span<const OptionRule> rules);

// The names of a rule table, in its order.
template <std::size_t N>
constexpr std::array<std::string_view, N> rule_names(const std::array<OptionRule, N>& rules) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = rules[i].name;
  return names;
}

}  // namespace tolvane
