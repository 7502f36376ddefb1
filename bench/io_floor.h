// The floor of a job: the input and output that no compile or search of the same files can do
// without, done by plain system calls, so that a job's time can be told as a multiple of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvane::bench {

struct FloorWork {
  std::string text_path;
  std::vector<std::string> set_paths;
  bool compile = false;
  std::size_t log_bytes = 0;  // what the job wrote into its log
};

// Reads the text once; reads each set file whole and, when compiling, writes the same bytes to a
// new file in its directory, pushes it to the disk and renames it over the set file; then writes
// `log_bytes` bytes to `log_fd` in large pieces. False, with the failing call shown on standard
// error, when a system call fails.
bool run_floor(const FloorWork& work, int log_fd);

// The floor of set files committed in groups of `group` (all of them at once when it is 0):
// reads the text once; reads each set file of a group whole and writes the same bytes to a new
// file in its directory; then pushes the data of each new file of the group to the disk
// (fdatasync), renames each one over its set file, and pushes the directory once; then writes the
// log as run_floor does.
bool run_group_floor(const FloorWork& work, int log_fd, std::size_t group);

}  // namespace tolvane::bench
