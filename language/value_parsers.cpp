/*
 * Turns the text of an option's value into a number or a table position, and puts a value into the
 * job's image or compares it with what is there. The parsers report failure through their return
 * value and log nothing; the report functions do the logging and raise a counter in the job. The
 * store_or_compare overloads share one switch, job.search_mode: off writes the field, on leaves
 * the image alone and counts a match.
 */
#include "language/value_parsers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "driver/log.h"

namespace tolvane {

static char fold_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold_ascii_letter(a[i]) != fold_ascii_letter(b[i])) return false;
  return true;
}

// The byte that stands for -1 at the start of a number text.
static constexpr char kMinusOneByte = static_cast<char>(0xFF);

// Signs and blanks are refused because strtol would accept them at the front of the text.
static bool is_number_character(char c) {
  return (c >= '0' && c <= '9') || c == kMinusOneByte;
}

// Failure is one below the minimum, not a fixed -1: with a range of 0 to 50, "51" gives -1, but
// with -1 to 50 it gives -2 and -1 is a real value.
int parse_number(std::string& text, int minimum, int maximum, std::size_t max_length) {
  const int failure = minimum - 1;
  if (text.empty() || text.size() > max_length) return failure;
  for (char c : text)
    if (!is_number_character(c)) return failure;
  // This changes the caller's string: a leading 0xFF, alone or with digits after it, leaves "-1"
  // there. The range check below still applies to it.
  if (text.front() == kMinusOneByte) text = "-1";
  // Digits up to the first other character: a 0xFF after the first place ends the number.
  const long number = std::strtol(text.c_str(), nullptr, 10);
  if (number < minimum || number > maximum) return failure;
  return static_cast<int>(number);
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

// "On" is 2 here but 1 in lookup_off_on, so the two results are not interchangeable.
int lookup_off_dictionary_on(std::string_view text) {
  return lookup_keyword(kOffDictionaryOnWords, text);
}

static void write_line_prefix(Job& job, const char* kind) {
  log_printf(job.log, "%s: %s %d: ", kind, job.text_path.c_str(), job.line_number);
}

void report_line_error(Job& job, const char* format, ...) {
  write_line_prefix(job, "Error");
  va_list args;
  va_start(args, format);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.error_count;
}

void report_line_warning(Job& job, const char* format, ...) {
  write_line_prefix(job, "Warning");
  va_list args;
  va_start(args, format);
  log_vprintf(job.log, format, args);
  va_end(args);
  ++job.warning_count;
}

// The pieces are formats of the form's own, each taking one word or the option name.
static void write_piece(Job& job, const char* piece, std::string_view word) {
  const std::string text(word);
  log_printf(job.log, piece, text.c_str());
}

void report_keyword_list_error(Job& job, std::string_view option_name, KeywordList list,
                               const KeywordListForm& form) {
  if (form.line_only_prefix)
    log_printf(job.log, "Error in line %d: ", job.line_number);
  else
    write_line_prefix(job, "Error");
  write_piece(job, form.opening, option_name);
  // Writing i + 1 keeps an empty list from wrapping size() - 1. Of three words, two go through the
  // separator and the last through the closing piece.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) write_piece(job, form.separator, list[i]);
  if (!list.empty()) write_piece(job, form.closing, list.back());
  ++job.error_count;
}

void store_or_compare(Job& job, WordField field, int value) {
  if (!job.search_mode) {
    write_word(job.image, field.offset, value);
    return;
  }
  // The value is narrowed to 16 bits first, so 65535 is compared as -1.
  if (read_word(job.image, field.offset) == static_cast<std::int16_t>(value)) ++job.match_count;
}

void store_or_compare(Job& job, ByteField field, int value) {
  if (!job.search_mode) {
    write_byte(job.image, field.offset, value);
    return;
  }
  if (read_byte(job.image, field.offset) == static_cast<std::uint8_t>(value)) ++job.match_count;
}

void store_or_compare(Job& job, StringField field, std::string_view value) {
  if (!job.search_mode) {
    write_text(job.image, field.offset, field.width, value);
    return;
  }
  if (equal_ignoring_case(read_text(job.image, field.offset, field.width), value))
    ++job.match_count;
}

void store_or_compare(Job& job, FlagBit field, bool on) {
  // Read in both modes, since a write must keep the other bits: with mask 0x04, byte 0x13 becomes
  // 0x17 for on and stays 0x13 for off.
  const std::uint8_t byte = read_byte(job.image, field.offset);
  if (!job.search_mode) {
    write_byte(job.image, field.offset, on ? (byte | field.mask) : (byte & ~field.mask));
    return;
  }
  if (((byte & field.mask) != 0) == on) ++job.match_count;
}

}  // namespace tolvane
