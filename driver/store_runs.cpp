#include "driver/store_runs.h"

#include "base/log.h"

namespace tolvane {

StoreRunBuilder::StoreRunBuilder(StoreRuns& runs) : runs_(runs) {
  runs_.runs.clear();
  runs_.patches.clear();
  zeros_.state.image.fill(0);
  ones_.state.image.fill(0xFF);
}

void StoreRunBuilder::add_line(std::uint32_t line, std::uint32_t first_message,
                               std::uint32_t end_message, int errors, int warnings,
                               bool option_line, const CheckedOption& option) {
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
  if (option.group == nullptr) return;
  const StoredBytes bytes = option.group->stored_bytes(*option.group, option.target, option.value);
  if (bytes.size == 0) return;
  apply_option(zeros_.state, option);
  apply_option(ones_.state, option);
  for (std::size_t offset = bytes.offset; offset < bytes.offset + bytes.size; ++offset) {
    if (is_waiting_[offset] ||
        (zeros_.state.image[offset] == 0 && ones_.state.image[offset] == 0xFF))
      continue;
    is_waiting_[offset] = true;
    waiting_.push_back(static_cast<std::uint16_t>(offset));
  }
}

// The waiting bytes that lie among those touched go into the run's patch.
void StoreRunBuilder::take_waiting(StoredBytes touched) {
  std::size_t kept = 0;
  for (const std::uint16_t offset : waiting_) {
    if (offset < touched.offset || offset >= touched.offset + touched.size) {
      waiting_[kept++] = offset;
      continue;
    }
    std::uint8_t& zero = zeros_.state.image[offset];
    std::uint8_t& one = ones_.state.image[offset];
    runs_.patches.push_back({offset, static_cast<std::uint8_t>(one & ~zero), zero});
    zero = 0;
    one = 0xFF;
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
