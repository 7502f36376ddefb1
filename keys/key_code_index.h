// The records of one key table of a set file's image by their key code, so that the records that
// hold a combination are found without reading the whole table: the hot key table's 270 records,
// the cursor key table's 46. Records with the same key code are chained in record order. An
// index belongs to the set file being processed: it is started afresh with the set file's counts,
// built by the first lookup that needs it and kept up to date by every key code written through
// it. Only the key lines write key codes, so nothing else can put it out of date.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/set_image.h"
#include "keys/key_combination.h"

namespace tolvane {

// A chain for every key code a combination is written as (-128 to 305): the 16-bit word taken
// modulo 512 gives each its own, so that a lookup walks only the records of its key code. Other
// words that a set file holds share a chain with one of these and are told apart by their code.
inline constexpr std::size_t kKeyCodeBuckets = 512;

template <std::size_t Records>
struct KeyCodeIndex {
  static constexpr std::size_t kBuckets = kKeyCodeBuckets;
  static constexpr std::int16_t kNone = -1;
  static_assert(Records < 0x7FFF, "a record index fits a chain link");

  bool built = false;
  std::array<std::int16_t, kBuckets> first{};  // a chain's first record, or kNone
  std::array<std::int16_t, Records> next{};    // the next record of its chain
  std::array<std::int16_t, Records> key{};     // each record's key code
};

struct HotKeyIndex : KeyCodeIndex<layout::kHotKeyRecords> {};
struct CursorKeyIndex : KeyCodeIndex<layout::kCursorKeyRecords> {};

// The records of a key table, in record order, as a lookup hands them over.
template <std::size_t Records>
struct KeyHolders {
  std::array<std::int16_t, Records> records;
  std::size_t count = 0;
};

namespace key_code_index {

inline std::size_t bucket_of(int key) {
  return static_cast<std::uint16_t>(key) % kKeyCodeBuckets;
}

// Puts the record into the chain of its key code, in record order.
template <std::size_t Records>
void chain_record(KeyCodeIndex<Records>& index, int record, int key) {
  index.key[static_cast<std::size_t>(record)] = static_cast<std::int16_t>(key);
  std::int16_t* link = &index.first[bucket_of(key)];
  while (*link != KeyCodeIndex<Records>::kNone && *link < record)
    link = &index.next[static_cast<std::size_t>(*link)];
  index.next[static_cast<std::size_t>(record)] = *link;
  *link = static_cast<std::int16_t>(record);
}

template <std::size_t Records>
void unchain_record(KeyCodeIndex<Records>& index, int record) {
  std::int16_t* link = &index.first[bucket_of(index.key[static_cast<std::size_t>(record)])];
  while (*link != record) link = &index.next[static_cast<std::size_t>(*link)];
  *link = index.next[static_cast<std::size_t>(record)];
}

}  // namespace key_code_index

// The index ready for a lookup. The first lookup of a set file folds every record's stored letter,
// as every scan of the whole table does, and indexes the records; `key_offset` gives a record's
// key code word in the image. The table then holds no capital letter any more: a compile writes
// small letters only.
template <std::size_t Records, typename KeyOffset>
KeyCodeIndex<Records>& built_key_code_index(KeyCodeIndex<Records>& index, SetImage& image,
                                            KeyOffset key_offset) {
  if (index.built) return index;
  index.first.fill(KeyCodeIndex<Records>::kNone);
  for (int record = static_cast<int>(Records) - 1; record >= 0; --record)
    key_code_index::chain_record(index, record, fold_stored_key_code(image, key_offset(record)));
  index.built = true;
  return index;
}

// The records whose key code is `key`, in record order, as they stand now: taken whole before any
// of them is written, since a write moves its record to another chain.
template <std::size_t Records>
void records_with_key(const KeyCodeIndex<Records>& index, int key, KeyHolders<Records>& holders) {
  holders.count = 0;
  for (std::int16_t record = index.first[key_code_index::bucket_of(key)];
       record != KeyCodeIndex<Records>::kNone;
       record = index.next[static_cast<std::size_t>(record)])
    if (index.key[static_cast<std::size_t>(record)] == key)
      holders.records[holders.count++] = record;
}

// The records whose key code is `key`, through the set file's index, or, with none, through an
// index read afresh from the table; `key_offset` as for building it. Only a lookup without an
// index pays for clearing one.
template <typename Index, std::size_t Records, typename KeyOffset>
void find_records_with_key(Index* index, SetImage& image, KeyOffset key_offset, int key,
                           KeyHolders<Records>& holders) {
  if (index != nullptr) {
    records_with_key(built_key_code_index(*index, image, key_offset), key, holders);
    return;
  }
  Index own;
  records_with_key(built_key_code_index(own, image, key_offset), key, holders);
}

// Follows a record's new key code, once the index is built.
template <std::size_t Records>
void rekey_record(KeyCodeIndex<Records>& index, int record, int key) {
  if (!index.built || index.key[static_cast<std::size_t>(record)] == key) return;
  key_code_index::unchain_record(index, record);
  key_code_index::chain_record(index, record, key);
}

}  // namespace tolvane
