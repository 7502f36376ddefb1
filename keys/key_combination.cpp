#include "keys/key_combination.h"

#include <span>

#include "base/ascii.h"
#include "base/line_errors.h"
#include "values/explanation.h"
#include "values/value_parsers.h"

namespace tolvane {

namespace {

// Five keys are written by name but stored as the code of the character they type.
struct NamedCharacter {
  std::string_view name;
  int code;
};
constexpr NamedCharacter kNamedCharacters[] = {
    {"Backspace", 8}, {"Tab", 9}, {"Enter", 13}, {"Escape", 27}, {"Space", 32},
};

// The code of a named character, or -1.
int lookup_named_character(std::string_view text) {
  for (const NamedCharacter& named : kNamedCharacters) {
    if (equal_ignoring_case(named.name, text)) return named.code;
  }
  return -1;
}

// The code a single character is stored as: upper-case letters as their lower-case letter, a
// byte of 128 or more as a negative number, -128 to -1.
int single_character_code(char c) {
  return static_cast<signed char>(to_lower_ascii(c));
}

int text_length(std::string_view text) {
  return static_cast<int>(text.size());
}

// Before a hyphen a word is a modifier; the part after the last modifier is the key. A lone "-"
// is the hyphen key itself (Control-- is Control with the hyphen key); any other key part that
// begins with a hyphen leaves an empty word before it, which is no modifier.
std::optional<KeyCombination> parse_hot_key_form(LineCheck& check, std::string_view text) {
  KeyCombination combination;
  combination.text = text;
  std::string_view rest = text;
  for (;;) {
    const std::size_t hyphen = rest.find('-');
    if (rest == "-" || hyphen == std::string_view::npos) break;
    const int modifier = lookup_keyword(kModifierWords, rest.substr(0, hyphen));
    if (modifier < 0) {
      blame(check, rest.substr(0, hyphen), MeantWord::modifier);
      report_line_error(check, "%.*s is not a valid hot key.\n\n", text_length(text), text.data());
      return std::nullopt;
    }
    combination.flags[static_cast<std::size_t>(modifier)] = 1;
    rest = rest.substr(hyphen + 1);
  }

  const int named = lookup_named_character(rest);
  if (named >= 0) {
    combination.key = named;
    return combination;
  }
  if (rest.empty()) {
    blame(check, rest);
    report_line_error(check, "%.*s is not a legal hot key action.\n\n", text_length(text),
                      text.data());
    return std::nullopt;
  }
  const int key_name = lookup_keyword(kKeyNames, rest);
  if (key_name >= 0) {
    combination.key = kFirstNamedKey + key_name;
    return combination;
  }
  if (rest.size() == 1) {
    combination.key = single_character_code(rest[0]);
    return combination;
  }
  // No key, with whatever modifiers were written before it.
  if (equal_ignoring_case(rest, "Undefined")) {
    combination.key = kNoKey;
    return combination;
  }
  blame(check, rest, MeantWord::key_name);
  report_line_error(check, "%.*s is not a legal hot key.\n\n", text_length(text), text.data());
  return std::nullopt;
}

// A hyphen at the start of what is left begins the key part, so Control--x has the key part -x
// (which is no key); an empty key part (the text ends in a hyphen) is no key. "Undefined" is
// taken only as the whole text.
std::optional<KeyCombination> parse_cursor_key_form(LineCheck& check, std::string_view text) {
  KeyCombination combination;
  combination.text = text;
  if (equal_ignoring_case(text, "Undefined")) return combination;

  const std::span<const std::string_view> modifiers =
      std::span(kModifierWords).first(kCursorModifierCount);
  std::string_view rest = text;
  for (;;) {
    const std::size_t hyphen = rest.find('-');
    if (hyphen == std::string_view::npos || hyphen == 0) break;
    const int modifier = lookup_keyword(modifiers, rest.substr(0, hyphen));
    if (modifier < 0) {
      blame(check, rest.substr(0, hyphen), MeantWord::cursor_key_modifier);
      report_line_error(check, "%.*s is not a valid cursor keys.\n\n", text_length(text),
                        text.data());
      return std::nullopt;
    }
    combination.flags[static_cast<std::size_t>(modifier)] = 1;
    rest = rest.substr(hyphen + 1);
  }

  const int named = lookup_named_character(rest);
  if (named >= 0) {
    combination.key = named;
    return combination;
  }
  const int key_name = lookup_keyword(kKeyNames, rest);
  if (key_name >= 0) {
    combination.key = kFirstNamedKey + key_name;
    return combination;
  }
  if (rest.size() <= 1) {
    combination.key = rest.empty() ? kNoKey : single_character_code(rest[0]);
    return combination;
  }
  blame(check, rest, MeantWord::key_name);
  report_line_error(check, "%.*s is not a valid cursor key .\n\n", text_length(text), text.data());
  return std::nullopt;
}

}  // namespace

std::optional<KeyCombination> parse_key_combination(LineCheck& check, std::string_view text,
                                                    KeyForm form) {
  return form == KeyForm::hot_key ? parse_hot_key_form(check, text)
                                  : parse_cursor_key_form(check, text);
}

namespace {

// The text of a key code as the notation writes it, or false: a named key by its name, a
// character by itself, but for the controls and blanks, which only a name can give, and the
// capitals, which the notation stores as their small letters.
bool write_key(int key, std::string& text) {
  for (const NamedCharacter& named : kNamedCharacters) {
    if (named.code == key) {
      text.append(named.name);
      return true;
    }
  }
  if (key >= kFirstNamedKey && key < kFirstNamedKey + static_cast<int>(kKeyNames.size())) {
    text.append(kKeyNames[static_cast<std::size_t>(key - kFirstNamedKey)]);
    return true;
  }
  if (key < -128 || key > 127 || (key >= 0 && key < 32) || is_upper_letter(static_cast<char>(key)))
    return false;
  text.push_back(static_cast<char>(key));
  return true;
}

}  // namespace

bool write_key_combination(const KeyCombination& combination, KeyForm form, std::string& text) {
  text.clear();
  const std::size_t modifiers = form == KeyForm::hot_key ? kModifierCount : kCursorModifierCount;
  for (std::size_t i = 0; i < kModifierCount; ++i) {
    const int flag = combination.flags[i];
    if (flag == 0) continue;
    if (flag != 1 || i >= modifiers) return false;
    text.append(kModifierWords[i]);
    text.push_back('-');
  }
  if (combination.key != kNoKey) return write_key(combination.key, text);
  // No key: the hot key form writes it as a key of its own; the cursor key form by an empty key
  // part, or "Undefined" when there is nothing else.
  if (form == KeyForm::hot_key || text.empty()) text.append("Undefined");
  return true;
}

std::string key_notation(std::size_t modifiers) {
  return "modifiers (" + joined(std::span(kModifierWords).first(modifiers), " and ") +
         ") joined to a key by hyphens; the key a character, one of " +
         joined(std::span(kKeyNames), ", ") + ", " + joined(kNamedCharacterNames, " or ");
}

}  // namespace tolvane
