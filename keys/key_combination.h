// The notation of key combinations: modifier words and a key name joined by hyphens, as a hot
// key assignment writes its value (Prior_Word = Control-Numpad-Left_Arrow) and a cursor key
// definition its first word (Key#03 = Control-Left_Arrow Word). Messages and listings quote a
// combination as it was written; a stored one can be written out again in the notation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/line_errors.h"
#include "base/set_image.h"
#include "values/checked_value.h"

namespace tolvane {

// The two forms of the notation. The cursor key form knows only the first three modifiers, takes
// everything from a hyphen at the start of the key part on as the key, reads an empty key part
// as no key, and accepts "Undefined" only as the whole text.
enum class KeyForm { hot_key, cursor_key };

// Position is the modifier flag's place in a combination, and in a hot key record.
inline constexpr std::array<std::string_view, kModifierCount> kModifierWords = {
    "Control", "Alt", "Shift", "Insert", "Numpad", "Windows", "Application"};

// The cursor key form knows the first three modifiers alone: Control, Alt and Shift.
inline constexpr std::size_t kCursorModifierCount = 3;

// Key codes: 0 is no key, single characters stand for their own code (letters in lower case,
// bytes of 128 or more as negative codes), named keys are 256 plus their place in the list.
inline constexpr int kNoKey = 0;
inline constexpr int kFirstNamedKey = 256;

// Position is the key code less 256.
inline constexpr std::array<std::string_view, 50> kKeyNames = {
    "Caps_Lock", "Shift",       "Control",      "Alt",         "Insert",     "Delete",
    "Home",      "End",         "Page_Up",      "Page_Down",   "Left_Arrow", "Right_Arrow",
    "Up_Arrow",  "Down_Arrow",  "Print_Screen", "Scroll_Lock", "Pause",      "Num_Lock",
    "F1",        "F2",          "F3",           "F4",          "F5",         "F6",
    "F7",        "F8",          "F9",           "F10",         "F11",        "F12",
    "F13",       "F14",         "F15",          "F16",         "F17",        "F18",
    "F19",       "F20",         "F21",          "F22",         "F23",        "F24",
    "Command",   "Center",      "Help",         "Select",      "Print",      "Seperator",
    "Windows",   "Application",
};

// Five keys are written by name but stored as the code of the character they type.
struct NamedCharacter {
  std::string_view name;
  int code;
};
inline constexpr NamedCharacter kNamedCharacters[] = {
    {"Backspace", 8}, {"Tab", 9}, {"Enter", 13}, {"Escape", 27}, {"Space", 32},
};

// The names of the five keys above, as the notation takes them.
inline constexpr std::array<std::string_view, 5> kNamedCharacterNames = {
    "Backspace", "Tab", "Enter", "Escape", "Space"};

// The notation explained: the first `modifiers` modifier words, the key names and the named
// characters.
std::string key_notation(std::size_t modifiers);

// The code of a key written by its name, as the tables of a new set file write their keys; a
// name that is no key stops the build.
consteval int key_code(std::string_view name) {
  for (const NamedCharacter& named : kNamedCharacters)
    if (named.name == name) return named.code;
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return kFirstNamedKey + static_cast<int>(i);
  throw "no key has this name";
}

// Reads one key combination in the given form. On a fault reports its line error (the text as
// written in the message) and gives nothing.
std::optional<KeyCombination> parse_key_combination(LineCheck& check, std::string_view text,
                                                    KeyForm form);

// The notation of a stored combination in the given form, as a text file would write it; false
// when no text of that form reads as these flags and this key.
bool write_key_combination(const KeyCombination& combination, KeyForm form, std::string& text);

// Letter folding of a stored key code, done by every scan over a whole key table: an upper-case
// letter A-Z is turned into its lower-case letter in the set image itself. Gives the code as it
// stands afterwards.
// A word as a record holds it, little-endian, into `out`.
inline void encode_word(int value, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(value & 0xFF);
  out[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The first `flag_words` modifier flags and the key code of a combination as a record holds
// them, words back to back from `out`. Every flag is 0 or 1 and every key code fits a word, so
// that the bytes are equal exactly where the words are.
inline void encode_key_words(const KeyCombination& combination, std::size_t flag_words,
                             std::uint8_t* out) {
  for (std::size_t flag = 0; flag < flag_words; ++flag)
    encode_word(combination.flags[flag], out + 2 * flag);
  encode_word(combination.key, out + 2 * flag_words);
}

inline int fold_stored_key_code(SetImage& image, std::size_t offset) {
  int code = read_word(image, offset);
  if (code >= 'A' && code <= 'Z') {
    code += 'a' - 'A';
    write_word(image, offset, code);
  }
  return code;
}

}  // namespace tolvane
