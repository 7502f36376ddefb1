// The stores of a compile taken once per job. Most lines of a text store bytes that depend on
// their value alone: plain options, window options and cursor key delays. Their groups give
// what they do as field effects, which are folded once, byte by byte, into patches of the bytes
// they change; each set file gets the patches, not the lines. The other lines, hot keys and cursor
// keys, are applied to each set file; their groups say which bytes they read and write (their own
// table), and a patch waits only for a line that touches its bytes. It floats past all the others,
// so that a text keeps little more than one patch of each byte it changes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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
// valid value of a group whose lines give their field effects.
inline bool stores_alone(const CheckedOption& option) {
  return option.group == nullptr || option.group->effects != nullptr;
}

// The field effects of a checked option whose stores depend on its value alone; none for a line
// with nothing to apply.
std::size_t effects_of(const CheckedOption& option,
                       std::span<FieldEffect, kMostFieldEffects> effects);

// Whether applying the option through its group, to a copy of `image` in the mode it was checked
// in, changes the bytes that storing its effects changes in a compile, the same way, and no byte
// beside them, and no byte at all in a search: what the group's effects declare is all the line
// does. A line of a group without effects must change no byte outside those it says it touches.
// Gives the first byte that breaks this, or -1.
long stray_byte_of(const CheckedOption& option, const SetImage& image, bool search_mode);

// Takes the lines of a text one by one, in order, and makes their runs.
class StoreRunBuilder {
 public:
  explicit StoreRunBuilder(StoreRuns& runs);

  // A line whose stores depend on its value alone joins the run being made, with its effects.
  void add_line(std::uint32_t line, std::uint32_t first_message, std::uint32_t end_message,
                int errors, int warnings, bool option_line, std::span<const FieldEffect> effects);
  // A line whose stores depend on the set file, touching the bytes given: the run ends before
  // it, and its patch holds the waiting bytes that lie there.
  void end_run(std::uint32_t line, StoredBytes touched);
  // The end of the text: every waiting byte is stored.
  void end_text(std::uint32_t end_line);

 private:
  void take_waiting(StoredBytes touched);
  void fold(std::size_t offset, std::uint8_t keep, std::uint8_t set);

  StoreRuns& runs_;
  StoreRun run_;
  bool open_ = false;
  // What the lines since the text's start do to each byte that is not yet in a patch: it
  // becomes (byte & keep) | set. A byte goes back to keep 0xFF and set 0 as it is put into a
  // patch.
  std::array<std::uint8_t, kSetFileSize> keep_;
  std::array<std::uint8_t, kSetFileSize> set_{};
  // The bytes changed and not yet in a patch, in the order they were changed.
  std::vector<std::uint16_t> waiting_;
  std::array<bool, kSetFileSize> is_waiting_{};
};

// The run for the current set file: its messages written and counted, its patch applied.
void apply_store_run(ApplyState& state, const StoreRuns& runs, const StoreRun& run,
                     const std::vector<std::string_view>& messages);

}  // namespace tolvane
