// A settings text as an editor holds it: its bytes (UTF-8, as the protocol carries them) and
// where each line begins, so that a place given as a line and a character (counted in UTF-16
// code units, or in bytes where the editor agreed to that) is found in the bytes and back. Lines
// end as a check reads them: at CR LF, CR or LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// How the editor counts the characters of a line.
enum class PositionUnits : std::uint8_t { utf16, utf8 };

// A place in a text: the line from 0 and the character in the line from 0.
struct TextPosition {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
};

class EditedText {
 public:
  EditedText() { find_lines(); }
  explicit EditedText(std::string text) : text_(std::move(text)) { find_lines(); }

  const std::string& text() const { return text_; }
  std::size_t line_count() const { return starts_.size(); }
  // The line's bytes without its line end; empty past the last line.
  std::string_view line(std::size_t number) const;
  // Where the line begins in the bytes; the text's end past the last line.
  std::size_t line_start(std::size_t number) const;

  // The byte of the position: a character past its line's end is the line's end, a line past the
  // last is the text's end, and a place inside a character (the second half of a pair of UTF-16
  // code units) is that character's start.
  std::size_t offset_of(TextPosition position, PositionUnits units) const;
  // The position of a byte of a line given by its number and its byte in the line.
  TextPosition position_of(std::size_t line_number, std::size_t byte, PositionUnits units) const;

  // Replaces the whole text.
  void replace(std::string text);
  // Replaces the bytes from `start` to `end` (an end before the start is the start).
  void replace(std::size_t start, std::size_t end, std::string_view with);

 private:
  void find_lines();

  std::string text_;
  std::vector<std::size_t> starts_;
};

// The UTF-16 code units of the UTF-8 bytes (a byte that begins no character counts as one).
std::size_t utf16_length(std::string_view bytes);

}  // namespace tolvane
