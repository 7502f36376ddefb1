#include "values/explanation.h"

namespace tolvane {

std::string joined(std::span<const std::string_view> words, std::string_view last_joint) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? last_joint : ", ";
    out += words[i];
  }
  return out;
}

std::string characters(std::size_t width) {
  return std::to_string(width - 1) + (width == 2 ? " character" : " characters");
}

std::string rule_values(const OptionRule& rule) {
  const std::string range = std::to_string(rule.minimum) + " to " + std::to_string(rule.maximum);
  switch (rule.kind) {
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
      return "Off or On";
    case RuleKind::kOffDictionaryOn:
      return "Off, Dictionary or On";
    case RuleKind::kNumber:
      return "a number from " + range;
    case RuleKind::kLetter:
      return "a letter from A to Z";
    case RuleKind::kKeywordList:
      return "one of " + joined(rule.keywords, " or ");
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
  read_back_rule_lines(rule, fresh, fresh, base, read_back);
  return new_value(read_back);
}

void option_line(std::string& out, std::string_view name, std::string_view values,
                 std::string_view new_file) {
  out += "  ";
  out += name;
  out += ": ";
  out += values;
  out += "; new set file: ";
  out += new_file;
  out += "\n";
}

}  // namespace tolvane
