// The state of one job: what it runs, on which files, its counters and flags, the set image and
// the log. One record, passed by reference to everything that needs it. Its counters are
// grouped by how long they live: the whole job and the set file being processed; each group is
// reset in one place by assigning it afresh.
#pragma once

#include <string>

#include "base/apply_state.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/set_image.h"

namespace tolvane {

class LineReports;

// Run modes as the shell gives them; their numbers are the ones callers pass.
enum class RunMode : int {
  derived = 2,  // input alone: set files named after the text file
  named = 3,    // compile into a named set file or pattern
  search = 4,   // search the named set files
};

// Counters of the whole job, from its start to its summary.
struct JobTotals {
  int files_found = 0;
  int compiled_files = 0;
  int files_containing_all = 0;  // searched without errors, every line found
  bool stopped = false;          // the host's closing flag ended the job early
  bool out_of_memory = false;    // memory could not be had: the job ended where it was
  bool torn_set_file = false;    // a set file left torn could not be mended and was not read
};

struct Job {
  bool search_mode = false;

  NamePieces text;
  std::string text_path;  // quoted by every line error
  NamePieces target;
  std::string target_path;  // the target pattern, then the set file being processed

  std::string text_bytes;  // the whole text file, loaded once per job

  JobTotals totals;
  SetFileCounts file;

  SetImage image{};
  Log log;
  // Told where each line error and warning that a set file's bytes give begins, when set.
  LineReports* reports = nullptr;
};

// The state that applies lines to the job's set image, counted in the set file's counts.
inline ApplyState apply_state(Job& job, HotKeyIndex* hot_keys,
                              CursorKeyIndex* cursor_keys = nullptr) {
  return {job.image,       job.log,  job.file,    job.search_mode, job.text_path,
          job.target_path, hot_keys, cursor_keys, job.reports};
}

}  // namespace tolvane
