/*
 * Checks one option's value text by the kind of its rule and turns it into a number, a flag bit or
 * a text for the set image. Control enters at apply_option_rule, which picks one helper by kind;
 * the helper either rejects the value and returns, or hands a typed field and the converted value
 * to store_or_compare. The helpers share no state but the Job, and since each tests the value
 * before that call, a rejected one doesn't reach the image.
 */
#include "options/option_rules.h"

namespace tolvane {

// The option name as a NUL-terminated text for the message formats.
static std::string name_text(const OptionRule& rule) {
  return std::string(rule.name);
}

// A replacement is formatted with the same arguments as the usual message, so its placeholders
// must agree with them in order and type.
static const char* message_or(const OptionRule& rule, const char* usual) {
  return rule.message != nullptr ? rule.message : usual;
}

static void report_named(Job& job, const OptionRule& rule, const char* usual) {
  report_line_error(job, message_or(rule, usual), name_text(rule).c_str());
}

// Takes a lookup already done by the caller: negative means no such word, and any other position
// is itself the number stored.
static void apply_word_lookup(Job& job, const OptionRule& rule, int position, const char* usual) {
  if (position < 0) {
    report_named(job, rule, usual);
    return;
  }
  store_or_compare(job, WordField{rule.offset}, position);
}

static void apply_number(Job& job, const OptionRule& rule, std::string& value) {
  const int number = parse_number(value, rule.minimum, rule.maximum, rule.max_length);
  // The range test is the one check made here, so text that parse_number can't accept must come
  // back outside the range. Both ends are valid: with 1 to 100, 100 passes and 101 is reported.
  if (number < rule.minimum || number > rule.maximum) {
    report_line_error(job, message_or(rule, kRangeMessage), name_text(rule).c_str(), rule.minimum,
                      rule.maximum);
    return;
  }
  store_or_compare(job, WordField{rule.offset}, number);
}

static void apply_letter(Job& job, const OptionRule& rule, std::string& value) {
  // Runs before the size test, so ab is left as Ab in the caller's text although it is then
  // rejected; k becomes 107 - 97 + 65 = 75, the code of K.
  if (!value.empty() && value[0] >= 'a' && value[0] <= 'z') value[0] = value[0] - 'a' + 'A';
  if (value.size() != 1 || value[0] < 'A' || value[0] > 'Z') {
    report_named(job, rule, kLetterMessage);
    return;
  }
  store_or_compare(job, WordField{rule.offset}, value[0]);
}

static void apply_keyword_list(Job& job, const OptionRule& rule, const std::string& value) {
  const int position = lookup_keyword(rule.keywords, value);
  if (position >= 0) {
    store_or_compare(job, WordField{rule.offset}, position);
    return;
  }
  if (rule.message != nullptr)
    report_named(job, rule, rule.message);
  else
    report_keyword_list_error(job, rule.name, rule.keywords,
                              rule.list_form != nullptr ? *rule.list_form : kMustBeList);
}

static std::string lower_case(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  return lowered;
}

// Compiling tests the length; a searched value is compared whatever its length.
static void apply_lower_case_string(Job& job, const OptionRule& rule, const std::string& value) {
  const StringField field{rule.offset, rule.max_length};
  if (job.search_mode) {
    store_or_compare(job, field, value);
    return;
  }
  // The width counts the NUL: a field of 6 takes 5 characters.
  if (value.size() >= rule.max_length) {
    report_line_error(job, message_or(rule, kStringLengthMessage),
                      static_cast<int>(rule.max_length));
    return;
  }
  store_or_compare(job, field, lower_case(value));
}

static void apply_flag(Job& job, const OptionRule& rule, const std::string& value) {
  const int position = lookup_off_on(value);
  if (position < 0) {
    if (rule.message != nullptr) report_named(job, rule, rule.message);
    return;
  }
  store_or_compare(job, FlagBit{rule.offset, rule.mask}, position == 1);
}

void apply_option_rule(Job& job, const OptionRule& rule, std::string& value) {
  switch (rule.kind) {
    case RuleKind::kOffOn:
      apply_word_lookup(job, rule, lookup_off_on(value), kOffOnMessage);
      return;
    case RuleKind::kOffDictionaryOn:
      apply_word_lookup(job, rule, lookup_off_dictionary_on(value), kOffDictionaryOnMessage);
      return;
    case RuleKind::kNumber:
      apply_number(job, rule, value);
      return;
    case RuleKind::kLetter:
      apply_letter(job, rule, value);
      return;
    case RuleKind::kKeywordList:
      apply_keyword_list(job, rule, value);
      return;
    case RuleKind::kLowerCaseString:
      apply_lower_case_string(job, rule, value);
      return;
    case RuleKind::kFlag:
      apply_flag(job, rule, value);
      return;
  }
}

}  // namespace tolvane
