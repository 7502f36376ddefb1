// The state of one job: what it runs, on which files, its counters and flags, the set image and
// the log. One record, passed by reference to everything that needs it.
#pragma once

#include <string>

#include "driver/log.h"
#include "setfile/set_image.h"

namespace tolvane {

// Run modes as the shell gives them.
inline constexpr int kRunDerived = 2;  // input alone: set files named after the text file
inline constexpr int kRunNamed = 3;    // compile into a named set file or pattern
inline constexpr int kRunSearch = 4;   // search the named set files

// Drive, directory, file name and extension (with its dot) of one name.
struct NamePieces {
  std::string drive;
  std::string directory;
  std::string name;
  std::string extension;
};

struct Job {
  int run_mode = 0;
  bool search_mode = false;

  NamePieces pieces;  // the last name completed by complete_path
  NamePieces text;
  std::string text_path;  // quoted by every line error
  NamePieces target;
  std::string target_path;  // the target pattern, then the set file being processed

  std::string text_bytes;  // the whole text file, loaded once per job

  // Counters of the whole job.
  int files_found = 0;
  int compiled_files = 0;
  int files_containing_all = 0;  // searched without errors, every line found
  bool stopped = false;          // the host's closing flag ended the job early

  // Counters of the set file being processed.
  int error_count = 0;
  int warning_count = 0;
  int match_count = 0;
  int saved_match_count = 0;
  int option_line_count = 0;
  int found_line_count = 0;  // search mode: option lines whose items the set file holds
  int line_number = 1;
  // Search mode: the matches the current line needs to count as found; a handler whose line
  // covers several records (a window range) sets it to their number.
  int line_matches_needed = 1;
  bool listed = false;  // the handler listed the line's matches itself

  SetImage image{};
  Log log;
};

}  // namespace tolvane
