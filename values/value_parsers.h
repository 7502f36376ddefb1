// The operations every option handler shares: case-insensitive equality, the bounded number
// parser, keyword lookups, the line-error forms and the compare-or-store rule that lets one
// handler serve both compiling and searching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/apply_state.h"
#include "base/ascii.h"
#include "base/line_errors.h"
#include "values/rule_messages.h"

namespace tolvane {

// Reads a decimal number of 1 to `max_length` characters between `minimum` and `maximum`.
// Returns minimum - 1 when the text is no such number. A first byte 0xFF stands for -1 and the
// text is rewritten to "-1".
int parse_number(std::string& text, int minimum, int maximum, std::size_t max_length);
// The same reading, leaving the text as written: a first byte 0xFF reads as -1.
int read_number(std::string_view text, int minimum, int maximum, std::size_t max_length);
// The text as parse_number leaves it: "-1" where it rewrites a leading 0xFF, else the text.
std::string_view number_text_as_read(std::string_view text, std::size_t max_length);

// A value keyword list: the number stored for a word is its position in the list.
using KeywordList = std::span<const std::string_view>;

// The position of the first word of the list equal to the text, or -1.
int lookup_keyword(KeywordList list, std::string_view text);
int lookup_off_on(std::string_view text);             // "Off" 0, "On" 1
int lookup_off_dictionary_on(std::string_view text);  // "Off" 0, "Dictionary" 1, "On" 2
// "True" or "On" 1, "False" or "Off" 0, else -1.
int lookup_true_false(std::string_view text);

// How the error for a value that is no word of the option's list is written.
struct KeywordListForm {
  bool line_only_prefix;  // "Error in line %d: " instead of "Error: %s %d: "
  NameMessage opening;    // takes the option name, e.g. "Value for %s must be "
  NameMessage separator;  // every word but the last, e.g. "%s, "
  NameMessage closing;    // the last word, e.g. " or %s.\n\n"
};

inline constexpr KeywordListForm kMustBeList = {false, "Value for %s must be ", "%s, ",
                                                " or %s.\n\n"};
// The same list opened with "should be", as the global and verbosity options write it.
inline constexpr KeywordListForm kShouldBeList = {false, "Value for %s should be ", "%s, ",
                                                  " or %s.\n\n"};

// Writes the keyword-list error in its pieces and counts one error.
void report_keyword_list_error(LineCheck& check, std::string_view option_name, KeywordList list,
                               const KeywordListForm& form);

// Fields of the set image that a value is stored into or compared with.
struct WordField {
  std::size_t offset;
};
struct ByteField {
  std::size_t offset;
};
struct StringField {
  std::size_t offset;
  std::size_t width;  // bytes of the field, NUL included
};
// A text compared byte for byte, case and terminating NUL included.
struct ExactStringField {
  std::size_t offset;
  std::size_t width;  // bytes of the field, NUL included
};
struct FlagBit {
  std::size_t offset;  // the byte that holds the flag
  std::uint8_t mask;
};

// The compare of a search: whether the field holds the value. Strings compare by
// case-insensitive equality, a searched value not tested for length; an exact string matches
// only when the text and its NUL equal the first bytes of the field, so a text as long as the
// field or longer never matches; a flag is equal for On when the bit is set and for Off when it
// is clear. They run for every line of every set file, and stand here to be inlined.
inline bool field_holds(const SetImage& image, WordField field, int value) {
  return read_word(image, field.offset) == static_cast<std::int16_t>(value);
}

inline bool field_holds(const SetImage& image, ByteField field, int value) {
  return read_byte(image, field.offset) == static_cast<std::uint8_t>(value);
}

inline bool field_holds(const SetImage& image, StringField field, std::string_view value) {
  return equal_ignoring_case(read_text(image, field.offset, field.width), value);
}

inline bool field_holds(const SetImage& image, ExactStringField field, std::string_view value) {
  if (value.size() >= field.width) return false;
  for (std::size_t i = 0; i < value.size(); ++i)
    if (read_byte(image, field.offset + i) != static_cast<std::uint8_t>(value[i])) return false;
  return read_byte(image, field.offset + value.size()) == 0;
}

inline bool field_holds(const SetImage& image, FlagBit field, bool on) {
  return ((read_byte(image, field.offset) & field.mask) != 0) == on;
}

}  // namespace tolvane
