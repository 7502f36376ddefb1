/*
 * Converts between an editor's line and character positions and byte offsets in the text. Both
 * directions rest on starts_, the byte at which each line begins, which find_lines rebuilds from
 * scratch after every change to text_. Offsets and line views taken before a replace therefore no
 * longer hold after it.
 */
#include "lsp/document.h"

#include <algorithm>

namespace tolvane {
namespace {

// The bytes of the UTF-8 character that begins with `lead`; 1 for a byte that begins none.
std::size_t character_bytes(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::size_t utf16_length(std::string_view bytes) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t size = character_bytes(static_cast<unsigned char>(bytes[i]));
    // Four-byte characters lie beyond the first plane and take two UTF-16 units. A character cut
    // short at the end still counts in full; i then passes the size and the loop stops.
    units += size == 4 ? 2 : 1;
    i += size;
  }
  return units;
}

void EditedText::find_lines() {
  starts_.clear();
  // There is at least one line, even in an empty text. A text that ends with a line end gets a
  // last, empty line.
  starts_.push_back(0);
  const std::size_t size = text_.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text_[i];
    if (c != '\r' && c != '\n') continue;
    // Steps over the LF so that CR LF ends one line, not two: "a\r\nb" gives starts 0 and 3.
    if (c == '\r' && i + 1 < size && text_[i + 1] == '\n') ++i;
    starts_.push_back(i + 1);
  }
}

std::size_t EditedText::line_start(std::size_t number) const {
  return number < starts_.size() ? starts_[number] : text_.size();
}

std::string_view EditedText::line(std::size_t number) const {
  if (number >= starts_.size()) return {};
  const std::size_t start = starts_[number];
  if (number + 1 == starts_.size()) return std::string_view(text_).substr(start);
  // Its line end: CR LF, CR or LF.
  std::size_t end = starts_[number + 1] - 1;
  if (text_[end] == '\n' && end > start && text_[end - 1] == '\r') --end;
  return std::string_view(text_).substr(start, end - start);
}

std::size_t EditedText::offset_of(TextPosition position, PositionUnits units) const {
  if (position.line >= starts_.size()) return text_.size();
  const std::string_view bytes = line(position.line);
  const std::size_t start = starts_[position.line];
  if (units == PositionUnits::utf8) {
    std::size_t at = std::min<std::size_t>(position.character, bytes.size());
    // Not inside a character.
    while (at > 0 && at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80)
      --at;
    return start + at;
  }
  std::size_t units_seen = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t size = character_bytes(static_cast<unsigned char>(bytes[i]));
    const std::size_t width = size == 4 ? 2 : 1;
    // Stops before a character that would pass the position. With a one-unit character and then a
    // pair, position 2 stops after the first, as 1 + 2 is more than 2.
    if (units_seen + width > position.character) break;
    units_seen += width;
    i += size;
  }
  // A character cut short at the line's end can carry i past it.
  return start + std::min(i, bytes.size());
}

TextPosition EditedText::position_of(std::size_t line_number, std::size_t byte,
                                     PositionUnits units) const {
  const std::string_view bytes = line(line_number);
  byte = std::min(byte, bytes.size());
  // A byte inside a character counts that whole character in UTF-16, since its lead byte is in the
  // piece measured.
  const auto character = units == PositionUnits::utf8 ? byte : utf16_length(bytes.substr(0, byte));
  return {static_cast<std::uint32_t>(line_number), static_cast<std::uint32_t>(character)};
}

void EditedText::replace(std::string text) {
  text_ = std::move(text);
  find_lines();
}

void EditedText::replace(std::size_t start, std::size_t end, std::string_view with) {
  // Start is limited first because clamp needs its lower bound no greater than its upper. A start
  // of 100 and an end of 5 in a shorter text thus append.
  start = std::min(start, text_.size());
  end = std::clamp(end, start, text_.size());
  text_.replace(start, end - start, with);
  find_lines();
}

}  // namespace tolvane
