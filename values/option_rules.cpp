#include "values/option_rules.h"

#include "base/ascii.h"
#include "base/line_errors.h"

namespace tolvane {

static const char* message_or(const OptionRule& rule, const char* usual) {
  return rule.message != nullptr ? rule.message : usual;
}

static void accept(RuleValue& checked, int number) {
  checked.valid = true;
  checked.number = number;
}

static void check_letter(std::string& value, RuleValue& checked) {
  if (!value.empty()) value[0] = to_upper_ascii(value[0]);
  if (value.size() == 1 && is_upper_letter(value[0])) accept(checked, value[0]);
}

// Compiling tests the length and lower-cases a copy; a searched value is compared as written,
// whatever its length, since the compare ignores case anyway.
static void check_lower_case_string(const OptionRule& rule, const std::string& value,
                                    bool search_mode, RuleValue& checked) {
  if (search_mode) {
    checked.valid = true;
    checked.text = value;
    return;
  }
  if (value.size() >= rule.max_length || value.size() >= checked.text_copy.size()) return;
  for (std::size_t i = 0; i < value.size(); ++i) checked.text_copy[i] = to_lower_ascii(value[i]);
  checked.valid = true;
  checked.text = std::string_view(checked.text_copy.data(), value.size());
}

// "None" stands for -1: unless the rule keeps the value text as written, it becomes the byte
// 0xFF, which the number parser turns into "-1" in the value text, so that a search listing
// shows the line with -1. A rule that keeps the text reads "None" and a first 0xFF as -1 without
// rewriting it, so that every record of a range and the search listing see it as written.
static constexpr int kNoneNumber = -1;
static constexpr char kNoneByte = static_cast<char>(0xFF);

static void check_none_or_number(const OptionRule& rule, std::string& value, RuleValue& checked) {
  int number;
  if (rule.keeps_value_text) {
    if (equal_ignoring_case(value, "None")) return accept(checked, kNoneNumber);
    number = read_number(value, kNoneNumber, rule.maximum, rule.max_length);
  } else {
    if (equal_ignoring_case(value, "None")) value.assign(1, kNoneByte);
    number = parse_number(value, kNoneNumber, rule.maximum, rule.max_length);
  }
  if (number == kNoneNumber || (number >= rule.minimum && number <= rule.maximum))
    accept(checked, number);
}

// Every text is accepted. Compiling keeps what fits the field before its NUL, without a
// message; searching compares the whole text.
static void check_text(const OptionRule& rule, const std::string& value, bool search_mode,
                       RuleValue& checked) {
  checked.valid = true;
  checked.text = value;
  if (!search_mode && rule.max_length > 0 && checked.text.size() >= rule.max_length)
    checked.text = checked.text.substr(0, rule.max_length - 1);
}

// Compiling tests the length; the text is stored and compared as written.
static void check_string(const OptionRule& rule, const std::string& value, bool search_mode,
                         RuleValue& checked) {
  if (!search_mode && value.size() >= rule.max_length) return;
  checked.valid = true;
  checked.text = value;
}

void check_rule_value(const OptionRule& rule, std::string& value, bool search_mode,
                      RuleValue& checked) {
  checked.valid = false;
  checked.number = 0;
  checked.text = {};
  int position = -1;
  switch (rule.kind) {
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
      position = lookup_off_on(value);
      break;
    case RuleKind::kOffDictionaryOn:
      position = lookup_off_dictionary_on(value);
      break;
    case RuleKind::kKeywordList:
      position = lookup_keyword(rule.keywords, value);
      break;
    case RuleKind::kNumber: {
      const int number = parse_number(value, rule.minimum, rule.maximum, rule.max_length);
      if (number >= rule.minimum && number <= rule.maximum) accept(checked, number);
      return;
    }
    case RuleKind::kLetter:
      check_letter(value, checked);
      return;
    case RuleKind::kLowerCaseString:
      check_lower_case_string(rule, value, search_mode, checked);
      return;
    case RuleKind::kTrueFalse:
      position = lookup_true_false(value);
      break;
    case RuleKind::kNoneOrNumber:
      check_none_or_number(rule, value, checked);
      return;
    case RuleKind::kText:
      check_text(rule, value, search_mode, checked);
      return;
    case RuleKind::kString:
      check_string(rule, value, search_mode, checked);
      return;
    case RuleKind::kNoField:
      return;
  }
  if (position >= 0) accept(checked, position);
}

void report_rule_error(Job& job, const OptionRule& rule) {
  const std::string name(rule.name);
  switch (rule.kind) {
    case RuleKind::kOffOn:
      report_line_error(job, message_or(rule, kOffOnMessage), name.c_str());
      return;
    case RuleKind::kOffDictionaryOn:
      report_line_error(job, message_or(rule, kOffDictionaryOnMessage), name.c_str());
      return;
    case RuleKind::kNumber:
      report_line_error(job, message_or(rule, kRangeMessage), name.c_str(), rule.minimum,
                        rule.maximum);
      return;
    case RuleKind::kLetter:
      report_line_error(job, message_or(rule, kLetterMessage), name.c_str());
      return;
    case RuleKind::kKeywordList:
      if (rule.message != nullptr)
        report_line_error(job, rule.message, name.c_str());
      else
        report_keyword_list_error(job, rule.name, rule.keywords,
                                  rule.list_form != nullptr ? *rule.list_form : kMustBeList);
      return;
    case RuleKind::kLowerCaseString:
    case RuleKind::kString:
      report_line_error(job, message_or(rule, kStringLengthMessage),
                        static_cast<int>(rule.max_length));
      return;
    case RuleKind::kTrueFalse:
      report_line_error(job, message_or(rule, kTrueFalseMessage), name.c_str());
      return;
    case RuleKind::kNoneOrNumber:
      report_line_error(job, message_or(rule, kNoneOrRangeMessage), name.c_str(), rule.minimum,
                        rule.maximum);
      return;
    case RuleKind::kFlag:
      if (rule.message != nullptr) report_line_error(job, rule.message, name.c_str());
      return;
    case RuleKind::kNoField:
    case RuleKind::kText:  // every text is accepted
      return;
  }
}

void apply_rule_value(Job& job, const OptionRule& rule, std::size_t base,
                      const RuleValue& checked) {
  const std::size_t offset = base + rule.field;
  switch (rule.storage) {
    case Storage::kWord:
      store_or_compare(job, WordField{offset}, checked.number);
      return;
    case Storage::kByte:
      store_or_compare(job, ByteField{offset}, checked.number);
      return;
    case Storage::kBit:
      store_or_compare(job, FlagBit{offset, rule.mask}, checked.number == 1);
      return;
    case Storage::kText:
      store_or_compare(job, StringField{offset, rule.max_length}, checked.text);
      return;
    case Storage::kExactText:
      store_or_compare(job, ExactStringField{offset, rule.max_length}, checked.text);
      return;
    case Storage::kNone:
      return;
  }
}

void apply_option_rule(Job& job, const OptionRule& rule, std::size_t base, std::string& value) {
  RuleValue checked;
  check_rule_value(rule, value, job.search_mode, checked);
  if (checked.valid)
    apply_rule_value(job, rule, base, checked);
  else
    report_rule_error(job, rule);
}

void write_rule_defaults(std::span<std::uint8_t> bytes, std::span<const OptionRule> rules) {
  for (const OptionRule& rule : rules) {
    const int value = rule.default_value;
    switch (rule.storage) {
      case Storage::kWord:
        bytes[rule.field] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[rule.field + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        break;
      case Storage::kByte:
        bytes[rule.field] = static_cast<std::uint8_t>(value & 0xFF);
        break;
      case Storage::kBit:
        if (value != 0)
          bytes[rule.field] |= rule.mask;
        else
          bytes[rule.field] &= static_cast<std::uint8_t>(~rule.mask);
        break;
      case Storage::kNone:
        break;
      case Storage::kText:
      case Storage::kExactText: {
        const std::size_t length = rule.default_text.size() < rule.max_length
                                       ? rule.default_text.size()
                                       : rule.max_length - 1;
        for (std::size_t i = 0; i < length; ++i)
          bytes[rule.field + i] = static_cast<std::uint8_t>(rule.default_text[i]);
        bytes[rule.field + length] = 0;
        break;
      }
    }
  }
}

}  // namespace tolvane
