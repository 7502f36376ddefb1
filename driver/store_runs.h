// The stores of a compile taken once per job. Most lines of a text store bytes that depend on
// their value alone: plain options, window options and cursor key delays. They are applied to
// two scratch images once, and what they leave is kept as a patch of the bytes they change;
// each set file gets the patch, not the lines. The other lines, hot keys and cursor keys, are
// applied to each set file; their groups say which bytes they read and write (their own table),
// and a patch waits only for a line that touches its bytes. It floats past all the others, so
// that a text keeps little more than one patch of each byte it changes.
#pragma once

#include <array>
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

// Consecutive checked lines whose stores depend on their values alone, [first_line,
// end_line), taken as one: their messages, one after another in the text's messages, what they
// count, and the patch of the bytes that must be stored before the line after them. A run may
// have no lines: a patch that waited until the line after it.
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

// Takes the lines of a text one by one, in order, and makes their runs.
class StoreRunBuilder {
 public:
  explicit StoreRunBuilder(StoreRuns& runs);

  // A line whose stores depend on its value alone joins the run being made.
  void add_line(std::uint32_t line, std::uint32_t first_message, std::uint32_t end_message,
                int errors, int warnings, bool option_line, const CheckedOption& option);
  // A line whose stores depend on the set file, touching the bytes given: the run ends before
  // it, and its patch holds the waiting bytes that lie there.
  void end_run(std::uint32_t line, StoredBytes touched);
  // The end of the text: every waiting byte is stored.
  void end_text(std::uint32_t end_line);

 private:
  void take_waiting(StoredBytes touched);

  StoreRuns& runs_;
  StoreRun run_;
  bool open_ = false;
  // The lines since the text's start applied to an image of zeros and to one of 0xFF bytes: a
  // byte the two hold as 0 and 0xFF is unchanged, or already in a patch; otherwise the first
  // gives the bits set, the second those kept beside them. A byte goes back to 0 and 0xFF as
  // it is put into a patch.
  ScratchApply zeros_;
  ScratchApply ones_;
  // The bytes changed and not yet in a patch, in the order they were changed.
  std::vector<std::uint16_t> waiting_;
  std::array<bool, kSetFileSize> is_waiting_{};
};

// The run for the current set file: its messages written and counted, its patch applied.
void apply_store_run(ApplyState& state, const StoreRuns& runs, const StoreRun& run,
                     const std::vector<std::string_view>& messages);

}  // namespace tolvane
