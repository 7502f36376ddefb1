// Reading a set image back into option lines: what the lines of one option must be so that
// compiling them into a new set file leaves that option's bytes as the image holds them, and the
// values that no line can give, shown as they are stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/set_image.h"
#include "values/option_rules.h"

namespace tolvane {

// Bytes of the image that no line of the option can give.
struct Unexpressed {
  std::size_t offset = 0;  // the file offset of the field
  std::size_t size = 0;    // how many bytes from there it covers
  std::string value;       // the stored value, as a number or as quoted bytes
};

// The lines of one option, read back. Storing a text leaves the bytes after its NUL as they were,
// so a text field whose later bytes differ from a new set file's takes more than one line: the
// longer texts first, each leaving a piece of those bytes, the field's own text last. A command
// of a hyperactive window likewise takes a line for each of its argument places that it does not
// use itself.
struct ReadBack {
  std::vector<std::string> values;  // the values of the lines in order; the last is the option's
  std::vector<Unexpressed> unexpressed;
  // Where a line is one of another option (a cursor key that takes a combination away), its
  // name, at the line's position; empty, or an empty name: the option's own.
  std::vector<std::string> names;
};

// The bytes as a "cannot be expressed" line shows them: in double quotes, every byte outside the
// printable ASCII characters, a quote and a backslash written as \xNN.
std::string quoted_bytes(const SetImage& image, std::size_t offset, std::size_t size);

// The texts that, stored one after the other into the field of `width` bytes at `offset` of
// `fresh`, leave it as `image` holds it: the text up to the field's NUL last, each earlier one
// longer than the next and ending where a NUL of the field's later bytes lies, its own earlier
// bytes filled with `filler` where a NUL lies. False when there are none: the field has no NUL,
// or its later bytes differ from `fresh` beyond its last NUL.
bool text_field_writes(const SetImage& image, const SetImage& fresh, std::size_t offset,
                       std::size_t width, char filler, std::vector<std::string>& texts);

// The lines that give the rule's field at base + its field when compiled into `fresh`; what no
// line gives goes into `unexpressed`. A rule without a field gives nothing.
void read_back_rule_lines(const OptionRule& rule, const SetImage& image, const SetImage& fresh,
                          std::size_t base, ReadBack& read_back);

// The value text that the rule checks as valid and stores as the very text: no blank at either
// end, no line end, no upper-case letter where the text is stored in lower case, short enough
// for the field, and not empty unless the option takes an empty value.
bool rule_stores_text_as_written(const OptionRule& rule, std::string_view text);

}  // namespace tolvane
