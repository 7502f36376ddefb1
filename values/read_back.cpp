#include "values/read_back.h"

#include <cstdio>

#include "base/ascii.h"
#include "base/text_store.h"
#include "values/checked_value.h"

namespace tolvane {
namespace {

std::string stored_value(const OptionRule& rule, const SetImage& image, std::size_t offset) {
  switch (rule.storage) {
    case Storage::kWord:
      return std::to_string(read_word(image, offset));
    case Storage::kByte:
    case Storage::kBit:
      return std::to_string(read_byte(image, offset));
    case Storage::kText:
    case Storage::kExactText:
      return quoted_bytes(image, offset, read_text(image, offset, rule.max_length).size());
    case Storage::kNone:
      return {};
  }
  return {};
}

// What fills an earlier, longer text where the field's later bytes hold a NUL: a lower-case
// letter, which every text rule stores as it is.
constexpr char kFiller = 'x';

}  // namespace

bool GroupReader::as_in_new_set_file(std::size_t offset, std::size_t size) const {
  return std::memcmp(image_.data() + offset, fresh_.data() + offset, size) == 0;
}

std::string quoted_bytes(const SetImage& image, std::size_t offset, std::size_t size) {
  std::string out = "\"";
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = image[offset + i];
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      out.push_back(static_cast<char>(byte));
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out.append(escaped);
    }
  }
  out.push_back('"');
  return out;
}

std::string quoted_text_field(const SetImage& image, const SetImage& fresh, std::size_t offset,
                              std::size_t width) {
  const std::size_t length = read_text(image, offset, width).size();
  std::string out = quoted_bytes(image, offset, length);
  std::size_t last = width;
  for (std::size_t p = width; p-- > length + 1;) {
    if (image[offset + p] != fresh[offset + p]) {
      last = p;
      break;
    }
  }
  if (last < width)
    out += " and after its NUL " + quoted_bytes(image, offset + length + 1, last - length);
  return out;
}

bool text_field_writes(const SetImage& image, const SetImage& fresh, std::size_t offset,
                       std::size_t width, char filler, std::vector<std::string>& texts) {
  texts.clear();
  const std::string_view text = read_text(image, offset, width);
  const std::size_t length = text.size();
  if (length >= width) return false;  // no NUL
  // The last byte behind the NUL that a new set file does not hold already.
  std::size_t last = width;
  for (std::size_t p = width; p-- > length + 1;) {
    if (image[offset + p] != fresh[offset + p]) {
      last = p;
      break;
    }
  }
  if (last < width) {
    // The longest text ends at the first NUL from there on; every NUL between it and the text's
    // own is where a shorter text ends.
    std::size_t end = last;
    while (end < width && image[offset + end] != 0) ++end;
    if (end == width) return false;
    for (std::size_t stop = end; stop > length; --stop) {
      if (image[offset + stop] != 0) continue;
      std::string longer(stop, filler);
      for (std::size_t i = 0; i < stop; ++i)
        if (image[offset + i] != 0) longer[i] = static_cast<char>(image[offset + i]);
      texts.push_back(std::move(longer));
    }
  }
  texts.emplace_back(text);
  return true;
}

bool rule_value_giving_text(const OptionRule& rule, std::string_view text, std::string& value) {
  if (text.empty() && !rule.takes_empty_value) return false;
  if (text.size() >= rule.max_length) return false;
  value.assign(text);
  // A longer value is cut to the field by the rules that cut: one more letter keeps a blank at
  // the text's end from being trimmed off the line.
  if (!text.empty() && is_blank(text.back()) && text.size() + 1 == rule.max_length)
    value.push_back('x');
  if (!is_line_value(value)) return false;
  TextStore store;
  CheckedValue checked;
  check_rule_value(rule, value, false, store, checked);
  return checked.valid && checked.text == text;
}

void read_back_rule_lines(const OptionRule& rule, const SetImage& image, const SetImage& fresh,
                          std::size_t base, ReadBack& read_back) {
  if (rule.kind == RuleKind::kNoField) return;
  const std::size_t offset = base + rule.field;
  if (rule.storage != Storage::kText && rule.storage != Storage::kExactText) {
    std::string text;
    if (read_back_rule(rule, image, base, text))
      read_back.values.push_back(std::move(text));
    else
      read_back.unexpressed.push_back(
          {offset, field_size(rule), stored_value(rule, image, offset)});
    return;
  }
  // A text: its own value first, then the bytes after its NUL.
  std::string text;
  if (!read_back_rule(rule, image, base, text) ||
      !rule_value_giving_text(rule, read_text(image, offset, rule.max_length), text)) {
    const std::size_t shown = read_text(image, offset, rule.max_length).size();
    read_back.unexpressed.push_back(
        {offset, rule.max_length,
         stored_value(rule, image, offset) + (shown == rule.max_length ? " without its NUL" : "")});
    return;
  }
  // A comparison shows a text in quotes, as a comment does, so that an empty text, blanks and
  // " -> " inside one read as what they are.
  read_back.shown = quoted_bytes(image, offset, read_text(image, offset, rule.max_length).size());
  std::vector<std::string> texts;
  bool tail_given = text_field_writes(image, fresh, offset, rule.max_length, kFiller, texts);
  for (std::size_t i = 0; tail_given && i + 1 < texts.size(); ++i) {
    std::string value;
    tail_given = rule_value_giving_text(rule, texts[i], value);
    texts[i] = std::move(value);
  }
  if (!tail_given) {
    const std::size_t after = read_text(image, offset, rule.max_length).size() + 1;
    read_back.unexpressed.push_back(
        {offset + after, rule.max_length - after,
         "after the text's NUL " + quoted_bytes(image, offset + after, rule.max_length - after)});
    read_back.values.push_back(std::move(text));
    return;
  }
  texts.back() = std::move(text);
  for (std::string& value : texts) read_back.values.push_back(std::move(value));
}

}  // namespace tolvane
