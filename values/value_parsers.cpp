#include "values/value_parsers.h"

#include "base/log.h"

namespace tolvane {

// The byte that stands for -1 at the start of a number text.
static constexpr char kMinusOneByte = static_cast<char>(0xFF);

static bool is_number_character(char c) {
  return (c >= '0' && c <= '9') || c == kMinusOneByte;
}

int parse_number(std::string& text, int minimum, int maximum, std::size_t max_length) {
  const int failure = minimum - 1;
  if (text.empty() || text.size() > max_length) return failure;
  for (char c : text)
    if (!is_number_character(c)) return failure;
  if (text.front() == kMinusOneByte) text = "-1";
  // Digits up to the first other character: a 0xFF after the first place ends the number.
  const int number = read_leading_number(text);
  if (number < minimum || number > maximum) return failure;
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

// The pieces are formats of the form's own, each taking one word or the option name.
static void write_piece(Job& job, const char* piece, std::string_view word) {
  const std::string text(word);
  log_printf(job.log, piece, text.c_str());
}

void report_keyword_list_error(Job& job, std::string_view option_name, KeywordList list,
                               const KeywordListForm& form) {
  if (form.line_only_prefix)
    write_line_only_error_prefix(job);
  else
    write_error_prefix(job);
  write_piece(job, form.opening, option_name);
  for (std::size_t i = 0; i + 1 < list.size(); ++i) write_piece(job, form.separator, list[i]);
  if (!list.empty()) write_piece(job, form.closing, list.back());
  ++job.file.error_count;
}

void store_or_compare(Job& job, WordField field, int value) {
  if (!job.search_mode) {
    write_word(job.image, field.offset, value);
    return;
  }
  if (read_word(job.image, field.offset) == static_cast<std::int16_t>(value))
    ++job.file.match_count;
}

void store_or_compare(Job& job, ByteField field, int value) {
  if (!job.search_mode) {
    write_byte(job.image, field.offset, value);
    return;
  }
  if (read_byte(job.image, field.offset) == static_cast<std::uint8_t>(value))
    ++job.file.match_count;
}

void store_or_compare(Job& job, StringField field, std::string_view value) {
  if (!job.search_mode) {
    write_text(job.image, field.offset, field.width, value);
    return;
  }
  if (equal_ignoring_case(read_text(job.image, field.offset, field.width), value))
    ++job.file.match_count;
}

void store_or_compare(Job& job, FlagBit field, bool on) {
  const std::uint8_t byte = read_byte(job.image, field.offset);
  if (!job.search_mode) {
    write_byte(job.image, field.offset, on ? (byte | field.mask) : (byte & ~field.mask));
    return;
  }
  if (((byte & field.mask) != 0) == on) ++job.file.match_count;
}

}  // namespace tolvane
