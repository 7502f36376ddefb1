#include "values/value_parsers.h"

#include "base/log.h"

namespace tolvane {

// The byte that stands for -1 at the start of a number text.
static constexpr char kMinusOneByte = static_cast<char>(0xFF);

static bool is_number_character(char c) {
  return (c >= '0' && c <= '9') || c == kMinusOneByte;
}

// Digits and 0xFF bytes only, 1 to max_length of them.
static bool is_number_text(std::string_view text, std::size_t max_length) {
  if (text.empty() || text.size() > max_length) return false;
  for (char c : text)
    if (!is_number_character(c)) return false;
  return true;
}

int read_number(std::string_view text, int minimum, int maximum, std::size_t max_length) {
  const int failure = minimum - 1;
  if (!is_number_text(text, max_length)) return failure;
  // A first 0xFF makes the whole text -1; otherwise digits up to the first other character, so
  // a 0xFF after the first place ends the number.
  const int number = text.front() == kMinusOneByte ? -1 : read_leading_number(text);
  if (number < minimum || number > maximum) return failure;
  return number;
}

std::string_view number_text_as_read(std::string_view text, std::size_t max_length) {
  if (is_number_text(text, max_length) && text.front() == kMinusOneByte) return "-1";
  return text;
}

int parse_number(std::string& text, int minimum, int maximum, std::size_t max_length) {
  const int number = read_number(text, minimum, maximum, max_length);
  text = number_text_as_read(text, max_length);
  return number;
}

int lookup_keyword(KeywordList list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (equal_ignoring_case(list[i], text)) return static_cast<int>(i);
  return -1;
}

// Position is the stored number.
static constexpr std::string_view kOffOnWords[] = {"Off", "On"};
// Position is the stored number.
static constexpr std::string_view kOffDictionaryOnWords[] = {"Off", "Dictionary", "On"};

int lookup_off_on(std::string_view text) {
  return lookup_keyword(kOffOnWords, text);
}

int lookup_off_dictionary_on(std::string_view text) {
  return lookup_keyword(kOffDictionaryOnWords, text);
}

// The words that store 1 and those that store 0; the words for 1 are tried first.
static constexpr std::string_view kTrueWords[] = {"True", "On"};
static constexpr std::string_view kFalseWords[] = {"False", "Off"};

int lookup_true_false(std::string_view text) {
  if (lookup_keyword(kTrueWords, text) >= 0) return 1;
  if (lookup_keyword(kFalseWords, text) >= 0) return 0;
  return -1;
}

// The pieces are messages of the form's own, each taking one word or the option name, and each
// written as one append.
static void write_piece(LineCheck& check, std::string& out, NameMessage piece,
                        std::string_view word) {
  log_write(check.log, format_rule_message(out, piece, word));
}

void report_keyword_list_error(LineCheck& check, std::string_view option_name, KeywordList list,
                               const KeywordListForm& form) {
  if (form.line_only_prefix)
    write_line_only_error_prefix(check);
  else
    write_error_prefix(check);
  std::string out;
  write_piece(check, out, form.opening, option_name);
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    write_piece(check, out, form.separator, list[i]);
  if (!list.empty()) write_piece(check, out, form.closing, list.back());
  ++check.errors;
}

}  // namespace tolvane
