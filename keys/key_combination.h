// The notation of key combinations: modifier words and a key name joined by hyphens, as a hot
// key assignment writes its value (Prior_Word = Control-Numpad-Left_Arrow) and a cursor key
// definition its first word (Key#03 = Control-Left_Arrow Word). A combination is only ever read
// from text into numbers; messages and listings quote the text as it was written.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/job.h"
#include "base/set_image.h"

namespace tolvane {

// The two forms of the notation. The cursor key form knows only the first three modifiers, takes
// everything from a hyphen at the start of the key part on as the key, reads an empty key part
// as no key, and accepts "Undefined" only as the whole text.
enum class KeyForm { hot_key, cursor_key };

inline constexpr std::size_t kModifierCount = 7;

// Position is the modifier flag's place in a combination, and in a hot key record.
extern const std::array<std::string_view, kModifierCount> kModifierWords;

// Key codes: 0 is no key, single characters stand for their own code (letters in lower case,
// bytes of 128 or more as negative codes), named keys are 256 plus their place in the list.
inline constexpr int kNoKey = 0;
inline constexpr int kFirstNamedKey = 256;

// Position is the key code less 256.
extern const std::array<std::string_view, 50> kKeyNames;

struct KeyCombination {
  // Position as in kModifierWords; 1 for a modifier written, else 0.
  std::array<int, kModifierCount> flags{};
  int key = kNoKey;
  std::string_view text;  // the combination as written, for messages and listings
};

// Reads one key combination in the given form. On a fault reports its line error (the text as
// written in the message) and gives nothing.
std::optional<KeyCombination> parse_key_combination(Job& job, std::string_view text, KeyForm form);

// Letter folding of a stored key code, done by every scan over a whole key table: an upper-case
// letter A-Z is turned into its lower-case letter in the set image itself. Gives the code as it
// stands afterwards.
int fold_stored_key_code(SetImage& image, std::size_t offset);

}  // namespace tolvane
