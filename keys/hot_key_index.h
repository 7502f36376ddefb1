// The hot key records of one set file's image by their key code, so that the actions that hold a
// combination are found without reading the whole table. Records with the same key code are
// chained in record order. The index belongs to the set file being processed: it is started
// afresh with the set file's counts, built by the first lookup that needs it and kept up to date
// by every key code written through it.
#pragma once

#include <array>
#include <cstdint>

#include "base/set_image.h"

namespace tolvane {

struct HotKeyIndex {
  static constexpr std::size_t kBuckets = 64;
  static constexpr std::int16_t kNone = -1;

  bool built = false;
  std::array<std::int16_t, kBuckets> first{};               // a chain's first record, or kNone
  std::array<std::int16_t, layout::kHotKeyRecords> next{};  // the next record of its chain
  std::array<std::int16_t, layout::kHotKeyRecords> key{};   // each record's key code
};

}  // namespace tolvane
