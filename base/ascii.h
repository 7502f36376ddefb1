// The character rules of the settings language: ASCII letters fold between cases and nothing
// else does; six characters are blanks; numbers are read by one reader.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

inline constexpr bool is_upper_letter(char c) {
  return c >= 'A' && c <= 'Z';
}
inline constexpr bool is_lower_letter(char c) {
  return c >= 'a' && c <= 'z';
}
inline constexpr bool is_letter(char c) {
  return is_upper_letter(c) || is_lower_letter(c);
}
inline constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A-Z become a-z and a-z become A-Z; every other byte stays as it is.
inline constexpr char to_lower_ascii(char c) {
  return is_upper_letter(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
inline constexpr char to_upper_ascii(char c) {
  return is_lower_letter(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// Turns the letters A-Z of the text into a-z in place.
void lower_case_in_place(std::string& text);
std::string lower_cased(std::string_view text);

// Two texts are equal when they have the same length and each pair of bytes is equal after the
// ASCII letters A-Z are turned into a-z. Nothing else is folded.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Blanks: HT, LF, VT, FF, CR and space. No byte of 128 or more is a blank.
inline constexpr bool is_blank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text without its leading and trailing blanks; a text of blanks only comes back
// unchanged.
std::string_view trim_blanks(std::string_view text);

// The standard string-to-integer reading: blanks skipped, an optional sign, then digits up to
// the first other character. No digits read as 0; a number beyond int stops growing there.
int read_leading_number(std::string_view text);

}  // namespace tolvane
