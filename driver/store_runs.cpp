#include "driver/store_runs.h"

#include <memory>

#include "base/log.h"
#include "keys/key_code_index.h"

namespace tolvane {

namespace {

// Each byte that storing the field writes, with what it does to the byte: it becomes
// (byte & keep) | set. A word or a byte is written whole; a flag keeps the other bits of its
// byte; a text writes its characters and its NUL, cut to leave room for the NUL, and leaves the
// bytes after them.
template <typename Visit>
void for_each_stored_byte(const FieldValue& field, Visit visit) {
  switch (field.storage) {
    case Storage::kWord: {
      const auto word = static_cast<std::uint16_t>(field.number);
      visit(field.offset, 0, static_cast<std::uint8_t>(word & 0xFF));
      visit(field.offset + 1u, 0, static_cast<std::uint8_t>(word >> 8));
      return;
    }
    case Storage::kByte:
      visit(field.offset, 0, static_cast<std::uint8_t>(field.number));
      return;
    case Storage::kBit:
      visit(field.offset, static_cast<std::uint8_t>(~field.mask),
            field.number == 1 ? field.mask : std::uint8_t{0});
      return;
    case Storage::kText:
    case Storage::kExactText: {
      if (field.width == 0) return;
      const std::size_t length = field.text_size < field.width ? field.text_size : field.width - 1u;
      for (std::size_t i = 0; i < length; ++i)
        visit(field.offset + i, 0, static_cast<std::uint8_t>(field.text[i]));
      visit(field.offset + length, 0, 0);
      return;
    }
    case Storage::kNone:
      return;
  }
}

}  // namespace

std::size_t effects_of(const CheckedOption& option,
                       std::span<FieldEffect, kMostFieldEffects> effects) {
  if (option.group == nullptr || option.group->effects == nullptr) return 0;
  return option.group->effects(*option.group, option.target, option.value, effects);
}

long stray_byte_of(const CheckedOption& option, const SetImage& image, bool search_mode) {
  if (option.group == nullptr) return -1;
  auto applied = std::make_unique<ScratchApply>(search_mode);
  applied->image = image;
  HotKeyIndex hot_keys;
  CursorKeyIndex cursor_keys;
  applied->state.hot_keys = &hot_keys;
  applied->state.cursor_keys = &cursor_keys;
  apply_option(applied->state, option);
  // What the line may leave: the image with its effects stored in a compile, the image as it
  // was in a search; and, for a group without effects, any change inside the bytes it touches.
  auto allowed_image = std::make_unique<SetImage>(image);
  StoredBytes touched{0, 0};
  if (option.group->effects != nullptr) {
    std::array<FieldEffect, kMostFieldEffects> effects;
    const std::size_t count = effects_of(option, effects);
    if (!search_mode)
      for (std::size_t i = 0; i < count; ++i) store_field(*allowed_image, effects[i].field);
  } else if (option.group->touched_bytes != nullptr) {
    touched = option.group->touched_bytes(*option.group, option.target, option.value);
  } else {
    return -1;  // a group that says nothing may touch any byte
  }
  for (std::size_t offset = 0; offset < kSetFileSize; ++offset) {
    if (applied->image[offset] == (*allowed_image)[offset]) continue;
    if (offset >= touched.offset && offset < touched.offset + touched.size) continue;
    return static_cast<long>(offset);
  }
  return -1;
}

StoreRunBuilder::StoreRunBuilder(StoreRuns& runs) : runs_(runs) {
  runs_.runs.clear();
  runs_.patches.clear();
  keep_.fill(0xFF);
}

void StoreRunBuilder::fold(std::size_t offset, std::uint8_t keep, std::uint8_t set) {
  keep_[offset] &= keep;
  set_[offset] = static_cast<std::uint8_t>((set_[offset] & keep) | set);
  if (is_waiting_[offset] || (keep_[offset] == 0xFF && set_[offset] == 0)) return;
  is_waiting_[offset] = true;
  waiting_.push_back(static_cast<std::uint16_t>(offset));
}

void StoreRunBuilder::add_line(std::uint32_t line, std::uint32_t first_message,
                               std::uint32_t end_message, int errors, int warnings,
                               bool option_line, std::span<const FieldEffect> effects) {
  if (!open_) {
    run_ = StoreRun{};
    run_.first_line = line;
    run_.first_message = first_message;
    open_ = true;
  }
  run_.end_line = line + 1;
  run_.end_message = end_message;
  run_.errors += errors;
  run_.warnings += warnings;
  run_.option_lines += option_line ? 1 : 0;
  for (const FieldEffect& effect : effects)
    for_each_stored_byte(effect.field, [this](std::size_t offset, std::uint8_t keep,
                                              std::uint8_t set) { fold(offset, keep, set); });
}

// The waiting bytes that lie among those touched go into the run's patch.
void StoreRunBuilder::take_waiting(StoredBytes touched) {
  std::size_t kept = 0;
  for (const std::uint16_t offset : waiting_) {
    if (offset < touched.offset || offset >= touched.offset + touched.size) {
      waiting_[kept++] = offset;
      continue;
    }
    runs_.patches.push_back({offset, keep_[offset], set_[offset]});
    keep_[offset] = 0xFF;
    set_[offset] = 0;
    is_waiting_[offset] = false;
  }
  waiting_.resize(kept);
}

void StoreRunBuilder::end_run(std::uint32_t line, StoredBytes touched) {
  const std::uint32_t first_patch = static_cast<std::uint32_t>(runs_.patches.size());
  take_waiting(touched);
  const std::uint32_t end_patch = static_cast<std::uint32_t>(runs_.patches.size());
  if (!open_) {
    if (first_patch == end_patch) return;
    // No lines: the patch alone, before the line.
    run_ = StoreRun{};
    run_.first_line = run_.end_line = line;
  }
  open_ = false;
  run_.first_patch = first_patch;
  run_.end_patch = end_patch;
  runs_.runs.push_back(run_);
}

void StoreRunBuilder::end_text(std::uint32_t end_line) {
  end_run(end_line, {0, kSetFileSize});
}

void apply_store_run(ApplyState& state, const StoreRuns& runs, const StoreRun& run,
                     const std::vector<std::string_view>& messages) {
  for (std::uint32_t i = run.first_message; i < run.end_message; ++i)
    log_write(state.log, messages[i]);
  state.counts.error_count += run.errors;
  state.counts.warning_count += run.warnings;
  state.counts.option_line_count += run.option_lines;
  SetImage& image = state.image;
  for (std::uint32_t i = run.first_patch; i < run.end_patch; ++i) {
    const BytePatch& patch = runs.patches[i];
    image[patch.offset] = static_cast<std::uint8_t>((image[patch.offset] & patch.keep) | patch.set);
  }
}

}  // namespace tolvane
