// Texts that live as long as a job: kept in large blocks, so that a text once kept never moves
// and keeping one costs no allocation of its own. The line loop keeps here what checking a line
// makes that the text file does not hold as it stands: lower-cased names and values, and the
// messages and listing lines written once and shown for every set file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tolvane {

class TextStore {
 public:
  // A stable copy of the text.
  std::string_view keep(std::string_view text);
  // Room for `size` bytes that the caller fills; stays where it is.
  char* reserve(std::size_t size);
  // A stable copy of a plain record.
  template <typename Record>
  const Record* keep_record(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    char* room = reserve(sizeof(Record) + alignof(Record) - 1);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(room) % alignof(Record);
    if (misalignment != 0) room += alignof(Record) - misalignment;
    return new (room) Record(record);
  }
  // Lets go of every text kept.
  void clear();
  // Forgets every text kept, but keeps the room of the first block for the texts to come, so
  // that a store filled and forgotten again and again takes no more memory.
  void reuse();

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlockSize;  // in the last block
};

}  // namespace tolvane
