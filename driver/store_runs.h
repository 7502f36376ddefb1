// The stores of a compile taken once per job. Most lines of a text store bytes that depend on
// their value alone: plain options, window options and cursor key delays. A run of such lines,
// between two lines whose stores depend on the set file (hot keys, cursor keys), leaves the same
// bytes in every set file, so the run is applied to two scratch images once, and what it leaves
// is kept as a patch of the bytes it changes. Each set file then gets the patch, not the lines.
#pragma once

#include <cstdint>
#include <vector>

#include "base/job.h"
#include "language/dispatcher.h"

namespace tolvane {

// One byte that a run changes: it becomes (byte & keep) | set. A whole byte written keeps
// nothing; a flag written keeps the byte's other bits.
struct BytePatch {
  std::uint16_t offset;
  std::uint8_t keep;
  std::uint8_t set;
};
static_assert(kSetFileSize <= 0x10000, "a patch offset is 16 bits");

// Consecutive checked lines, [first_line, end_line), taken as one: their messages, one after
// another in the text's messages, what they count, and the patch of their stores.
struct StoreRun {
  std::uint32_t first_line = 0;
  std::uint32_t end_line = 0;
  std::uint32_t first_message = 0;
  std::uint32_t end_message = 0;
  std::uint32_t first_patch = 0;
  std::uint32_t end_patch = 0;
  int errors = 0;
  int warnings = 0;
  int option_lines = 0;
};

struct StoreRuns {
  std::vector<StoreRun> runs;  // in line order
  std::vector<BytePatch> patches;
};

// Whether a compile's stores of the option depend on its value alone: nothing to apply, or a
// valid value of a group that says which bytes it may write.
inline bool stores_alone(const CheckedOption& option) {
  return option.group == nullptr || option.group->stored_bytes != nullptr;
}

// The most bytes a run's patch holds for each line of the run.
inline constexpr std::uint32_t kMostPatchBytesPerLine = 128;

// Takes the lines of a text one by one, in order, and makes their runs.
class StoreRunBuilder {
 public:
  explicit StoreRunBuilder(StoreRuns& runs);

  // A line whose stores depend on its value alone joins the run being made.
  void add_line(std::uint32_t line, std::uint32_t first_message, std::uint32_t end_message,
                int errors, int warnings, bool option_line, const CheckedOption& option);
  // A line whose stores depend on the set file, or the end of the text: the run ends before it.
  void end_run();

 private:
  StoreRuns& runs_;
  StoreRun run_;
  bool open_ = false;
  // The run applied to an image of zeros and to one of 0xFF bytes: a byte the two still hold
  // as 0 and 0xFF is unchanged; otherwise the first gives the bits set, the second those kept
  // beside them. The images are left so again as each run's patch is taken.
  Job zeros_;
  Job ones_;
  std::vector<StoredBytes> written_;
};

// The run for the current set file: its messages written and counted, its patch applied.
void apply_store_run(Job& job, const StoreRuns& runs, const StoreRun& run,
                     const std::vector<std::string_view>& messages);

}  // namespace tolvane
