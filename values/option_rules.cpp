#include "values/option_rules.h"

#include <string>

#include "base/ascii.h"
#include "base/line_errors.h"
#include "base/log.h"

namespace tolvane {
namespace {

RuleMessage message_or(const OptionRule& rule, RuleMessage usual) {
  return rule.message.format != nullptr ? rule.message : usual;
}

void accept(CheckedValue& checked, int number) {
  checked.valid = true;
  checked.number = number;
}

// The capital letters, so that a raised letter has a text to be listed with.
constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// One letter, either case, stored and listed as its capital.
void check_letter(std::string_view value, CheckedValue& checked) {
  if (value.size() != 1) return;
  const char letter = to_upper_ascii(value[0]);
  if (!is_upper_letter(letter)) return;
  accept(checked, letter);
  checked.shown = kCapitals.substr(static_cast<std::size_t>(letter - 'A'), 1);
}

// Compiling tests the length and lower-cases a copy; a searched value is compared as written,
// whatever its length, since the compare ignores case anyway.
void check_lower_case_string(const OptionRule& rule, std::string_view value, bool search_mode,
                             TextStore& store, CheckedValue& checked) {
  constexpr std::size_t kValueLimit = 100;
  if (search_mode) {
    checked.valid = true;
    checked.text = value;
    return;
  }
  if (value.size() >= rule.max_length || value.size() >= kValueLimit) return;
  char* copy = store.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) copy[i] = to_lower_ascii(value[i]);
  checked.valid = true;
  checked.text = std::string_view(copy, value.size());
}

// "None" stands for -1, and so does a number text that begins with the byte 0xFF. Unless the
// rule keeps the value text as written, a search listing shows either as "-1".
constexpr int kNoneNumber = -1;
constexpr std::string_view kNoneListed = "-1";

void check_none_or_number(const OptionRule& rule, std::string_view value, CheckedValue& checked) {
  int number;
  if (equal_ignoring_case(value, "None")) {
    number = kNoneNumber;
    if (!rule.keeps_value_text) checked.shown = kNoneListed;
  } else {
    number = read_number(value, kNoneNumber, rule.maximum, rule.max_length);
    if (!rule.keeps_value_text) checked.shown = number_text_as_read(value, rule.max_length);
  }
  if (number == kNoneNumber || (number >= rule.minimum && number <= rule.maximum))
    accept(checked, number);
}

// Every text is accepted. Compiling keeps what fits the field before its NUL, without a
// message; searching compares the whole text.
void check_text(const OptionRule& rule, std::string_view value, bool search_mode,
                CheckedValue& checked) {
  checked.valid = true;
  checked.text = value;
  if (!search_mode && rule.max_length > 0 && checked.text.size() >= rule.max_length)
    checked.text = checked.text.substr(0, rule.max_length - 1);
}

// Compiling tests the length; the text is stored and compared as written.
void check_string(const OptionRule& rule, std::string_view value, bool search_mode,
                  CheckedValue& checked) {
  if (!search_mode && value.size() >= rule.max_length) return;
  checked.valid = true;
  checked.text = value;
}

int keyword_position(const OptionRule& rule, std::string_view value) {
  switch (rule.kind) {
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
      return lookup_off_on(value);
    case RuleKind::kOffDictionaryOn:
      return lookup_off_dictionary_on(value);
    case RuleKind::kKeywordList:
      return lookup_keyword(rule.keywords, value);
    case RuleKind::kTrueFalse:
      return lookup_true_false(value);
    default:
      return -1;
  }
}

void write_rule_message(LineCheck& check, RuleMessage message, std::string_view name, int first = 0,
                        int second = 0) {
  write_error_prefix(check);
  std::string out;
  log_write(check.log, format_rule_message(out, message, name, first, second));
  ++check.errors;
}

}  // namespace

void check_rule_value(const OptionRule& rule, std::string_view value, bool search_mode,
                      TextStore& store, CheckedValue& checked) {
  checked = CheckedValue{};
  checked.shown = value;
  switch (rule.kind) {
    case RuleKind::kNumber: {
      const int number = read_number(value, rule.minimum, rule.maximum, rule.max_length);
      checked.shown = number_text_as_read(value, rule.max_length);
      if (number >= rule.minimum && number <= rule.maximum) accept(checked, number);
      return;
    }
    case RuleKind::kLetter:
      check_letter(value, checked);
      return;
    case RuleKind::kLowerCaseString:
      check_lower_case_string(rule, value, search_mode, store, checked);
      return;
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
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
    case RuleKind::kOffDictionaryOn:
    case RuleKind::kKeywordList:
    case RuleKind::kTrueFalse: {
      const int position = keyword_position(rule, value);
      if (position >= 0) accept(checked, position);
      return;
    }
  }
}

KeywordList rule_words(const OptionRule& rule) {
  static constexpr std::string_view kOffOn[] = {"Off", "On"};
  static constexpr std::string_view kOffDictionaryOn[] = {"Off", "Dictionary", "On"};
  static constexpr std::string_view kTrueFalse[] = {"True", "False", "On", "Off"};
  static constexpr std::string_view kNone[] = {"None"};
  switch (rule.kind) {
    case RuleKind::kOffOn:
    case RuleKind::kFlag:
      return kOffOn;
    case RuleKind::kOffDictionaryOn:
      return kOffDictionaryOn;
    case RuleKind::kTrueFalse:
      return kTrueFalse;
    case RuleKind::kKeywordList:
      return rule.keywords;
    case RuleKind::kNoneOrNumber:
      return kNone;
    default:
      return {};
  }
}

void report_rule_error(LineCheck& check, const OptionRule& rule) {
  // What the check of a text shows beside the message: the words the value may be, and the
  // width that "String must be less than N characters." gives without the option.
  check.fault.keywords = rule_words(rule);
  if (!check.fault.keywords.empty()) check.fault.words = MeantWord::keyword;
  if (rule.kind == RuleKind::kString || rule.kind == RuleKind::kLowerCaseString) {
    check.fault.note = FaultNote::text_width;
    check.fault.option = rule.name;
    check.fault.most = static_cast<int>(rule.max_length) - 1;
  }
  switch (rule.kind) {
    case RuleKind::kOffOn:
      return write_rule_message(check, message_or(rule, kOffOnMessage), rule.name);
    case RuleKind::kOffDictionaryOn:
      return write_rule_message(check, message_or(rule, kOffDictionaryOnMessage), rule.name);
    case RuleKind::kNumber:
      return write_rule_message(check, message_or(rule, kRangeMessage), rule.name, rule.minimum,
                                rule.maximum);
    case RuleKind::kLetter:
      return write_rule_message(check, message_or(rule, kLetterMessage), rule.name);
    case RuleKind::kKeywordList:
      if (rule.message.format != nullptr) return write_rule_message(check, rule.message, rule.name);
      return report_keyword_list_error(check, rule.name, rule.keywords,
                                       rule.list_form != nullptr ? *rule.list_form : kMustBeList);
    case RuleKind::kLowerCaseString:
    case RuleKind::kString:
      return write_rule_message(check, message_or(rule, kStringLengthMessage), rule.name,
                                static_cast<int>(rule.max_length));
    case RuleKind::kTrueFalse:
      return write_rule_message(check, message_or(rule, kTrueFalseMessage), rule.name);
    case RuleKind::kNoneOrNumber:
      return write_rule_message(check, message_or(rule, kNoneOrRangeMessage), rule.name,
                                rule.minimum, rule.maximum);
    case RuleKind::kFlag:
      if (rule.message.format != nullptr) write_rule_message(check, rule.message, rule.name);
      return;
    case RuleKind::kNoField:
    case RuleKind::kText:  // every text is accepted
      return;
  }
}

namespace {

// A word, a byte, or a flag of one bit, that does not end the image, is compared as a word.
FieldValue with_word_compare(FieldValue field) {
  if (field.offset + 2u > kSetFileSize) return field;
  switch (field.storage) {
    case Storage::kWord:
      field.word_mask = 0xFFFF;
      field.expected = static_cast<std::uint16_t>(field.number);
      break;
    case Storage::kByte:
      field.word_mask = 0x00FF;
      field.expected = static_cast<std::uint8_t>(field.number);
      break;
    case Storage::kBit:
      // On holds when any of the mask bits is set: one bit alone is a compare of that bit.
      if (field.mask == 0 || (field.mask & (field.mask - 1)) != 0) break;
      field.word_mask = field.mask;
      field.expected = field.number == 1 ? field.mask : 0;
      break;
    case Storage::kText:
    case Storage::kExactText:
    case Storage::kNone:
      break;
  }
  return field;
}

}  // namespace

FieldValue field_value(const OptionRule& rule, std::size_t base, const CheckedValue& checked) {
  FieldValue field;
  field.offset = static_cast<std::uint16_t>(base + rule.field);
  field.storage = rule.storage;
  field.mask = rule.mask;
  field.width = static_cast<std::uint16_t>(rule.max_length);
  field.number = checked.number;
  field.text = checked.text.data();
  field.text_size = static_cast<std::uint16_t>(checked.text.size());
  return with_word_compare(field);
}

FieldValue word_value(std::size_t offset, int number) {
  FieldValue field;
  field.offset = static_cast<std::uint16_t>(offset);
  field.storage = Storage::kWord;
  field.number = number;
  return with_word_compare(field);
}

FieldValue text_value(std::size_t offset, std::size_t width, std::string_view text) {
  FieldValue field;
  field.offset = static_cast<std::uint16_t>(offset);
  field.storage = Storage::kText;
  field.width = static_cast<std::uint16_t>(width);
  field.text = text.data();
  field.text_size = static_cast<std::uint16_t>(text.size());
  return field;
}

// Texts compare by case-insensitive equality, a searched value not tested for length; an exact
// text matches only when the text and its NUL equal the first bytes of the field, so a text as
// long as the field or longer never matches; a flag is equal for On when the bit is set and for
// Off when it is clear.
bool field_holds_by_storage(const SetImage& image, const FieldValue& field) {
  const std::string_view text(field.text, field.text_size);
  switch (field.storage) {
    case Storage::kWord:
      return read_word(image, field.offset) == static_cast<std::int16_t>(field.number);
    case Storage::kByte:
      return read_byte(image, field.offset) == static_cast<std::uint8_t>(field.number);
    case Storage::kBit:
      return ((read_byte(image, field.offset) & field.mask) != 0) == (field.number == 1);
    case Storage::kText:
      return equal_ignoring_case(read_text(image, field.offset, field.width), text);
    case Storage::kExactText:
      if (text.size() >= field.width) return false;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (read_byte(image, field.offset + i) != static_cast<std::uint8_t>(text[i])) return false;
      return read_byte(image, field.offset + text.size()) == 0;
    case Storage::kNone:
      return false;
  }
  return false;
}

void store_field(SetImage& image, const FieldValue& field) {
  switch (field.storage) {
    case Storage::kWord:
      write_word(image, field.offset, field.number);
      return;
    case Storage::kByte:
      write_byte(image, field.offset, field.number);
      return;
    case Storage::kBit: {
      const std::uint8_t byte = read_byte(image, field.offset);
      write_byte(image, field.offset,
                 field.number == 1 ? (byte | field.mask) : (byte & ~field.mask));
      return;
    }
    case Storage::kText:
    case Storage::kExactText:
      write_text(image, field.offset, field.width, std::string_view(field.text, field.text_size));
      return;
    case Storage::kNone:
      return;
  }
}

void store_or_compare(ApplyState& state, const FieldValue& field) {
  if (!state.search_mode)
    store_field(state.image, field);
  else if (field_holds(state.image, field))
    ++state.counts.match_count;
}

void apply_rule_value(ApplyState& state, const OptionRule& rule, std::size_t base,
                      const CheckedValue& checked) {
  store_or_compare(state, field_value(rule, base, checked));
}

// ---------------------------------------------------------------------------------------------
// Reading a field back.

namespace {

// The stored number of a word or byte field.
int stored_number(const OptionRule& rule, const SetImage& image, std::size_t offset) {
  return rule.storage == Storage::kByte ? read_byte(image, offset) : read_word(image, offset);
}

// The stored text of a field up to its NUL; false when the field holds no NUL.
bool stored_text(const SetImage& image, std::size_t offset, std::size_t width,
                 std::string_view& text) {
  for (std::size_t i = 0; i < width; ++i) {
    if (read_byte(image, offset + i) == 0) {
      text = std::string_view(reinterpret_cast<const char*>(image.data() + offset), i);
      return true;
    }
  }
  return false;
}

bool read_back_word(std::string_view word, std::string& text) {
  text.assign(word);
  return true;
}

// The keyword at the position, when looking the keyword up finds that position again.
bool read_back_keyword(const OptionRule& rule, int position, std::string& text) {
  static constexpr std::string_view kOffOn[] = {"Off", "On"};
  static constexpr std::string_view kOffDictionaryOn[] = {"Off", "Dictionary", "On"};
  static constexpr std::string_view kTrueFalse[] = {"False", "True"};
  KeywordList words = rule.keywords;
  if (rule.kind == RuleKind::kOffOn || rule.kind == RuleKind::kFlag) words = kOffOn;
  if (rule.kind == RuleKind::kOffDictionaryOn) words = kOffDictionaryOn;
  if (rule.kind == RuleKind::kTrueFalse) words = kTrueFalse;
  if (position < 0 || static_cast<std::size_t>(position) >= words.size()) return false;
  const std::string_view word = words[static_cast<std::size_t>(position)];
  if (keyword_position(rule, word) != position) return false;
  return read_back_word(word, text);
}

bool read_back_number(int number, int minimum, int maximum, std::size_t max_length,
                      std::string& text) {
  if (number < minimum || number > maximum) return false;
  text = std::to_string(number);
  return text.size() <= max_length;
}

}  // namespace

bool is_line_value(std::string_view text) {
  if (!text.empty() && (is_blank(text.front()) || is_blank(text.back()))) return false;
  for (char c : text)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

bool read_back_rule(const OptionRule& rule, const SetImage& image, std::size_t base,
                    std::string& text) {
  const std::size_t offset = base + rule.field;
  switch (rule.kind) {
    case RuleKind::kOffOn:
    case RuleKind::kOffDictionaryOn:
    case RuleKind::kKeywordList:
    case RuleKind::kTrueFalse:
      return read_back_keyword(rule, stored_number(rule, image, offset), text);
    case RuleKind::kFlag:
      return read_back_keyword(rule, (read_byte(image, offset) & rule.mask) != 0 ? 1 : 0, text);
    case RuleKind::kNumber:
      return read_back_number(stored_number(rule, image, offset), rule.minimum, rule.maximum,
                              rule.max_length, text);
    case RuleKind::kNoneOrNumber: {
      const int number = stored_number(rule, image, offset);
      if (number == kNoneNumber) return read_back_word("None", text);
      return read_back_number(number, rule.minimum, rule.maximum, rule.max_length, text);
    }
    case RuleKind::kLetter: {
      const int letter = stored_number(rule, image, offset);
      if (letter < 'A' || letter > 'Z') return false;
      text.assign(1, static_cast<char>(letter));
      return true;
    }
    case RuleKind::kLowerCaseString:
    case RuleKind::kString:
    case RuleKind::kText: {
      std::string_view stored;
      if (!stored_text(image, offset, rule.max_length, stored)) return false;
      // A line with nothing after its "=" is skipped, unless the option takes an empty value.
      if (stored.empty() && !rule.takes_empty_value) return false;
      if (rule.kind == RuleKind::kLowerCaseString) {
        for (char c : stored)
          if (is_upper_letter(c)) return false;
      }
      text.assign(stored);
      // A text that fills the field up to its NUL and ends in a blank is what a longer value
      // leaves once it is cut to the field: one more letter, which the cut drops, keeps the
      // blank from being trimmed off the line.
      if (rule.kind == RuleKind::kText && !stored.empty() && is_blank(stored.back()) &&
          stored.size() + 1 == rule.max_length)
        text.push_back('x');
      return is_line_value(text);
    }
    case RuleKind::kNoField:
      return false;
  }
  return false;
}

std::size_t field_size(const OptionRule& rule) {
  switch (rule.storage) {
    case Storage::kWord:
      return 2;
    case Storage::kByte:
    case Storage::kBit:
      return 1;
    case Storage::kText:
    case Storage::kExactText:
      return rule.max_length;
    case Storage::kNone:
      return 0;
  }
  return 0;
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
