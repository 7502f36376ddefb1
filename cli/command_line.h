// How the console program reads its command line: the input name, the output name (even when it
// looks like a switch), and the rest joined with spaces as the switch text, in which "/a" and
// "/s" are found as lower-case substrings.
#pragma once

#include <string>
#include <vector>

namespace tolvane {

struct CommandLine {
  int run_mode = 2;
  std::string input_name;
  std::string output_name;
  bool automatic_update = false;  // "/a"
};

// Reads the arguments after the program name; at least one is expected.
CommandLine read_command_line(const std::vector<std::string>& arguments);

// The exit status of a finished job: 2 when it ended before any set file was taken up; in
// compile mode 0 when every set file found was compiled; in search mode 0 when at least one set
// file was searched without errors and holds every item; 1 otherwise.
struct Job;
int job_exit_status(const Job& job);

}  // namespace tolvane
