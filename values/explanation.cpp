/*
 * Words the explanation of an option: the field it sets, the values it takes and what a new set
 * file holds there. rule_values builds its lists and text limits from choice, joined and
 * characters, while rule_default reads the field back from a fresh image and lets new_value phrase
 * the result. These pieces return their text and share no state; option_line and about_line append
 * whole lines to the caller's string.
 */
#include "values/explanation.h"

namespace tolvane {

std::string joined(std::span<const std::string_view> words, std::string_view last_joint) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The last joint replaces the comma: with " or ", Off, Dictionary and On become "Off,
    // Dictionary or On". A single word gets no joint.
    if (i > 0) out += i + 1 == words.size() ? last_joint : ", ";
    out += words[i];
  }
  return out;
}

std::string choice(std::span<const std::string_view> words) {
  if (words.size() == 2) return joined(words, " or ");
  return "one of " + joined(words, " or ");
}

std::string characters(std::size_t width) {
  // The NUL takes one byte of the width, so 16 gives "15 characters" and 2 gives "1 character".
  return std::to_string(width - 1) + (width == 2 ? " character" : " characters");
}

std::string rule_values(const OptionRule& rule) {
  const std::string range = std::to_string(rule.minimum) + " to " + std::to_string(rule.maximum);
  switch (rule.kind) {
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
      return "Off or On";
    case RuleKind::kOffDictionaryOn: {
      constexpr std::string_view kWords[] = {"Off", "Dictionary", "On"};
      return choice(kWords);
    }
    case RuleKind::kNumber:
      return "a number from " + range;
    case RuleKind::kLetter:
      return "a letter from A to Z";
    case RuleKind::kKeywordList:
      return choice(rule.keywords);
    case RuleKind::kLowerCaseString:
      return "a text of at most " + characters(rule.max_length) + ", stored in lower case";
    case RuleKind::kTrueFalse:
      return "True or False (On or Off)";
    case RuleKind::kNoneOrNumber:
      return "None or a number from " + range;
    case RuleKind::kText:
      return "any text, of which the first " + characters(rule.max_length) + " are kept";
    case RuleKind::kString:
      return "a text of at most " + characters(rule.max_length);
    case RuleKind::kNoField:
      return {};
  }
  return {};
}

// Of several values read back, the last is shown. An empty string among them is a text that a line
// can give, unlike the unexpressed pair of quotes, so the two are worded differently.
std::string new_value(const ReadBack& read_back) {
  if (read_back.values.empty()) {
    if (!read_back.unexpressed.empty() && read_back.unexpressed.front().value == "\"\"")
      return "an empty text, which no line gives";
    return "nothing a line gives";
  }
  if (read_back.values.back().empty()) return "an empty text";
  return read_back.values.back();
}

std::string rule_default(const OptionRule& rule, const SetImage& fresh, std::size_t base) {
  ReadBack read_back;
  // The fresh image serves both as the image to read and as the new set file beside it.
  read_back_rule_lines(rule, fresh, fresh, base, read_back);
  return new_value(read_back);
}

std::string field_sentence(const OptionRule& rule, std::string_view place) {
  std::string field;
  switch (rule.storage) {
    case Storage::kWord:
      field = "the word";
      break;
    case Storage::kByte:
      field = "the byte";
      break;
    case Storage::kBit: {
      constexpr char kHex[] = "0123456789ABCDEF";
      // Clearing the lowest set bit leaves 0 if it was the only one: 0x20 & 0x1F is 0, so "the bit
      // 0x20", but 0x30 & 0x2F is 0x20, so "the bits 0x30". The two hex digits need a mask of at
      // most 0xFF.
      const bool one_bit = (rule.mask & (rule.mask - 1)) == 0;
      field = std::string(one_bit ? "the bit 0x" : "the bits 0x") + kHex[rule.mask >> 4] +
              kHex[rule.mask & 0xF] + " of the byte";
      break;
    }
    case Storage::kText:
    case Storage::kExactText:
      field = "the text field of " + std::to_string(rule.max_length) + " bytes";
      break;
    case Storage::kNone:
      return "Sets nothing.";
  }
  return "Sets " + field + " at " + std::string(place) + ".";
}

std::string what_it_sets(const OptionRule& rule, std::string_view place) {
  if (!rule.sets.empty()) return std::string(rule.sets);
  return field_sentence(rule, place);
}

std::string file_offset(std::size_t offset) {
  return "file offset " + std::to_string(offset);
}

void option_line(std::string& out, std::string_view name, std::string_view sets,
                 std::string_view values, std::string_view new_file) {
  out += "  ";
  out += name;
  out += ": ";
  out += sets;
  out += " Values: ";
  out += values;
  out += "; new set file: ";
  out += new_file;
  out += "\n";
}

void about_line(std::string& out, std::string_view text) {
  out += "  About: ";
  out += text;
  out += "\n";
}

}  // namespace tolvane
