/*
 * Folds, compares, trims and reads text byte by byte with the header's inline character tests, so
 * no locale plays a part. Nothing here keeps state. Trimming returns a view into the caller's
 * bytes, which have to outlive it.
 */
#include "base/ascii.h"

#include <climits>

namespace tolvane {

void lower_case_in_place(std::string& text) {
  for (char& c : text) c = to_lower_ascii(c);
}

std::string lower_cased(std::string_view text) {
  std::string lowered(text);
  lower_case_in_place(lowered);
  return lowered;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Texts compared are most often the same byte for byte.
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_lower_ascii(a[i]) != to_lower_ascii(b[i])) return false;
  return true;
}

std::string_view trim_blanks(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && is_blank(text[first])) ++first;
  // The loop below stops only at a non-blank, so a text of blanks has to leave here.
  if (first == text.size()) return text;
  std::size_t last = text.size();
  while (is_blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

int read_leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long number = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    number = number * 10 + (text[i] - '0');
    // Capping at each digit keeps the next step, at most 2147483647 * 10 + 9, within long long.
    if (number > INT_MAX) number = INT_MAX;
  }
  return static_cast<int>(negative ? -number : number);
}

}  // namespace tolvane
