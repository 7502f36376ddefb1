// What the key tables of a new set file are written with: the keys they use, by name, and the
// modifiers as bits, one per flag word of a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "keys/key_combination.h"

namespace tolvane::key_defaults {

inline constexpr int kTab = key_code("Tab");
inline constexpr int kBackspace = key_code("Backspace");
inline constexpr int kDelete = key_code("Delete");
inline constexpr int kHome = key_code("Home");
inline constexpr int kEnd = key_code("End");
inline constexpr int kPageUp = key_code("Page_Up");
inline constexpr int kPageDown = key_code("Page_Down");
inline constexpr int kLeftArrow = key_code("Left_Arrow");
inline constexpr int kRightArrow = key_code("Right_Arrow");
inline constexpr int kUpArrow = key_code("Up_Arrow");
inline constexpr int kDownArrow = key_code("Down_Arrow");
inline constexpr int kCenter = key_code("Center");
inline constexpr int kF1 = key_code("F1");
inline constexpr int kF3 = key_code("F3");
inline constexpr int kF4 = key_code("F4");
inline constexpr int kF5 = key_code("F5");
inline constexpr int kF6 = key_code("F6");
inline constexpr int kF7 = key_code("F7");
inline constexpr int kF8 = key_code("F8");

// Modifier flags, one bit per flag word in the order the records hold them (kModifierWords).
enum ModifierFlag : unsigned {
  kControl = 1u << 0,
  kAlt = 1u << 1,
  kShift = 1u << 2,
  kInsert = 1u << 3,
  kNumpad = 1u << 4,
  kWindows = 1u << 5,
  kApplication = 1u << 6,
};

// The flag word of a modifier: 1 when its bit is among the flags.
constexpr int modifier_flag(unsigned flags, std::size_t modifier) {
  return (flags & (1u << modifier)) != 0 ? 1 : 0;
}

// A little-endian word of a table laid out as in the set file.
inline void put_table_word(std::span<std::uint8_t> table, std::size_t offset, int value) {
  table[offset] = static_cast<std::uint8_t>(value & 0xFF);
  table[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace tolvane::key_defaults
