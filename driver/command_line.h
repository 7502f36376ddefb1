// How a command line is read, by the console program and the windowed shell alike: the input
// name, the output name (even when it looks like a switch), and the words after them as the
// switch text, in which "/a" and "/s" are found as lower-case substrings. And what a finished
// job's outcome means as an exit status.
#pragma once

#include <string>
#include <vector>

#include "base/job.h"

namespace tolvane {

struct CommandLine {
  RunMode run_mode = RunMode::derived;
  std::string input_name;
  std::string output_name;
  bool automatic_update = false;  // "/a"
  // Not empty when the words make no job: what to tell the user instead.
  std::string usage_error;
};

// Reads the words after the program name; at least one is expected. A word after the output
// name that does not begin with "/" is no switch: it is what a shell makes of an unquoted
// pattern, and the line is refused rather than compiling the first name alone.
CommandLine read_command_line(const std::vector<std::string>& words);

// The exit status of a finished job: 2 when it ended before any set file was taken up; in
// compile mode 0 when every set file found was compiled; in search mode 0 when at least one set
// file was searched without errors and holds every item; 1 otherwise.
int job_exit_status(const Job& job);

}  // namespace tolvane
