// What a new set file holds, as the option groups give it: blocks and ranges of records whose
// fields their rules describe, with the defaults the rules hold, and the few words and tables no
// rule describes. The set file layer builds a new image from these lists and knows no group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "values/option_rules.h"

namespace tolvane {

// A word of a block that no option sets, by its offset inside the block, with what a new set
// file holds there.
struct FixedWord {
  std::size_t offset;
  int value;
};

// A block at a file offset: its rules' fields lie inside it, from its offset. A table that no
// rule describes (the key tables) is written by its group's own procedure instead.
struct BlockDefaults {
  std::span<const OptionRule> rules;
  std::size_t offset;
  std::size_t size;
  std::span<const FixedWord> fixed_words = {};
  void (*write_table)(std::span<std::uint8_t> block) = nullptr;
  // The name of the piece of the set file that begins with this block, as a dump names bytes
  // that no option covers; empty for a block inside a piece.
  std::string_view piece = {};
};

// `count` records of `stride` bytes from the file offset `first`, each laid out as the rules say.
struct RecordDefaults {
  std::span<const OptionRule> rules;
  std::size_t first;
  std::size_t stride;
  std::size_t count;
};

// Everything a new set file holds beyond its header.
struct NewSetFile {
  std::span<const BlockDefaults> blocks;
  std::span<const RecordDefaults> records;
};

}  // namespace tolvane
