// What applying a checked line to one set file needs, apart from the job that runs it: the set
// file's image and counts, the mode, the log, the names its messages quote, and the indexes of
// the set file's hot keys and cursor keys. A job makes one for each set file it applies its text
// to; a compile in memory makes one of its own around a scratch image, with no job at all.
#pragma once

#include <string>
#include <utility>

#include "base/log.h"
#include "base/set_image.h"

namespace tolvane {

class LineReports;
struct HotKeyIndex;     // the hot key records by key code, kept by the hot key group
struct CursorKeyIndex;  // the cursor key records by key code, kept by the cursor key groups

// Counters of the set file being processed, from its start to its report.
struct SetFileCounts {
  int error_count = 0;
  int warning_count = 0;
  int match_count = 0;
  int option_line_count = 0;
  int found_line_count = 0;  // search mode: option lines whose items the set file holds
  int line_number = 1;
};

struct ApplyState {
  SetImage& image;
  Log& log;
  SetFileCounts& counts;
  bool search_mode = false;
  const std::string& text_path;    // quoted by every line error
  const std::string& target_path;  // the set file, as a search's listing names it
  // The set file's hot key records by key code, started afresh for each set file and built by
  // the first lookup that needs it; null: each lookup reads the table afresh.
  HotKeyIndex* hot_keys = nullptr;
  // The same for the cursor key records.
  CursorKeyIndex* cursor_keys = nullptr;
  // Told where each line error and warning that a set file's bytes give begins, when set.
  LineReports* reports = nullptr;
  // The match count before the line being applied, so that a search lists a line once.
  int saved_match_count = 0;
};

// A state of its own around a scratch image whose messages are dropped, for lines compiled in
// memory: the image starts as zeros, to be filled by the caller, and there is no key index until
// the caller gives one.
struct ScratchApply {
  explicit ScratchApply(bool search_mode = false, std::string text_path = {})
      : text_path(std::move(text_path)) {
    log.sink = &discarded;
    state.search_mode = search_mode;
  }
  ScratchApply(const ScratchApply&) = delete;
  ScratchApply& operator=(const ScratchApply&) = delete;

  SetImage image{};
  DiscardedMessages discarded;
  Log log;
  SetFileCounts counts;
  const std::string text_path;
  const std::string target_path;
  ApplyState state{image, log, counts, false, text_path, target_path};
};

}  // namespace tolvane
