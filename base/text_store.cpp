#include "base/text_store.h"

#include <cstring>

namespace tolvane {

char* TextStore::reserve(std::size_t size) {
  if (blocks_.empty() || used_ + size > kBlockSize) {
    // A text longer than a block gets a block of its own, which then counts as full.
    // Left uninitialised: every byte handed out is written by its caller first.
    blocks_.push_back(std::unique_ptr<char[]>(new char[size > kBlockSize ? size : kBlockSize]));
    used_ = 0;
  }
  char* room = blocks_.back().get() + used_;
  used_ = size > kBlockSize ? kBlockSize : used_ + size;
  return room;
}

std::string_view TextStore::keep(std::string_view text) {
  if (text.empty()) return {};
  char* room = reserve(text.size());
  std::memcpy(room, text.data(), text.size());
  return {room, text.size()};
}

void TextStore::reuse() {
  if (blocks_.empty()) return;
  blocks_.resize(1);
  used_ = 0;
}

void TextStore::clear() {
  blocks_.clear();
  used_ = kBlockSize;
}

}  // namespace tolvane
