// What checking a line's value gives: everything its group needs to store the value into a set
// image or compare it with one, taken from the text once per job, and what a search listing
// shows for it. Checking never looks at a set file; applying never looks at the text again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvane {

inline constexpr std::size_t kModifierCount = 7;

// A key combination as read from its notation.
struct KeyCombination {
  // Position as the modifier words of the notation; 1 for a modifier written, else 0.
  std::array<int, kModifierCount> flags{};
  int key = 0;            // 0: no key
  std::string_view text;  // the combination as written, for messages and listings
};

// One command of a cursor key as it goes into a record: its number and its argument block.
struct CursorKeyCommand {
  int number = 0;
  int window = 0;
  int hot_key = 0;
  std::string_view set_name;  // at most 15 characters
};

// A key combination with the commands it starts, as a hot key or a cursor key line gives it.
struct KeyDefinition {
  KeyCombination key;
  std::array<CursorKeyCommand, 2> commands{};  // a cursor key's two commands
  // The same as a record of its table holds them, put into words once, when the line is
  // checked, so that storing the line into each set file is a copy and comparing it a
  // comparison: the modifier flags and the key code as little-endian words back to back (a hot
  // key's seven flags and its key, 16 bytes; a cursor key's three and its key, 8 bytes), and a
  // cursor key's two command numbers and each command's window and hot key words.
  std::array<std::uint8_t, 16> key_words{};
  std::array<std::uint8_t, 4> command_numbers{};
  std::array<std::array<std::uint8_t, 4>, 2> argument_words{};
};

struct CheckedValue {
  bool valid = false;  // false: the line's errors are written and nothing is applied
  // The word, byte or flag (1 for On), keyword position or letter code; a hyperactive window
  // command's kind; a cursor key's delay.
  int number = 0;
  int argument = 0;        // a hyperactive window command's window, letter code or action index
  std::string_view text;   // a text to store or compare; a command's text argument
  std::string_view shown;  // the value as a search listing shows it
  // What a search lists for the windows of a range: each window's line, one after another.
  std::string_view listing;
  // Hot keys and cursor keys: kept in the job's text store, so that every other line stays
  // small for the loop that applies the lines to each set file.
  const KeyDefinition* definition = nullptr;
};

}  // namespace tolvane
