// The operations every option handler shares: case-insensitive equality, the bounded number
// parser, keyword lookups, the line-error forms and the compare-or-store rule that lets one
// handler serve both compiling and searching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/line_errors.h"
#include "base/set_image.h"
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

}  // namespace tolvane
