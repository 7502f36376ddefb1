// Random jobs for comparing two builds: a text file of settings lines of every group, valid and
// broken, the set files the job starts from (copies of a new set file with bytes changed, some
// cut short or of another format, some missing, some compiled from the text itself), and the
// command line of the console program and of the job harness that run the same job.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/difftest/vocabulary.h"

namespace difftest {

struct JobFile {
  std::string name;
  std::string bytes;
};

struct GeneratedJob {
  int mode = 2;                // the run mode: 2 derived, 3 named, 4 search
  std::vector<JobFile> files;  // what the job's directory holds before it runs
  std::vector<std::string> console_arguments;
  std::vector<std::string> harness_arguments;
  // When not empty: the old build's console program runs these once, before the four runs, and
  // what it leaves is the directory the job starts from (set files compiled from the job's own
  // text, so that a search finds every item in some of them).
  std::vector<std::string> prepare_arguments;
  // How many lines of each kind the text holds, and how many values were drawn as junk.
  std::map<std::string_view, int> line_kinds;
  std::map<std::string_view, int> set_file_kinds;
  int junk_values = 0;
  bool clean = false;         // every line meant to hold, so that its set files are written
  bool long_text = false;     // many error lines, meant to reach the shell's log cap
  bool take_overs = false;    // mostly hot keys and cursor keys that take each other's keys
  std::size_t set_files = 0;  // the set files named after the text file
};

// The same seed makes the same job. `new_set_file` is what the old build makes of an empty text
// compiled into a missing set file.
GeneratedJob generate_job(const Vocabulary& words, const std::string& new_set_file,
                          std::uint64_t seed);

}  // namespace difftest
