// The console program run as a user runs it: in a directory of the test's choosing, with its
// standard output and error caught in files, and with limits on its memory or file sizes.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/test_support.h"

namespace tolvane::testing {

struct ProgramOptions {
  std::string binary;                  // empty: the console program
  std::string stdout_path;             // empty: a file of the directory's own
  bool stdout_to_closed_pipe = false;  // standard output a pipe whose reader has gone
  int stdout_fd = -1;                  // standard output this descriptor of the test's
  std::vector<std::pair<std::string, std::string>> environment;  // set before the program starts
  std::vector<std::pair<int, rlim_t>> limits;  // setrlimit before the program starts
};

struct Program {
  pid_t pid = -1;
  std::string out_path, err_path;
};

struct Finished {
  int status;  // the exit status, or minus the signal that ended the program
  std::string out, err;
};

Program start_program(const TempDir& dir, const std::vector<std::string>& arguments,
                      const ProgramOptions& options = {});
Finished wait_for(const Program& program);
// Waits for the program at most `seconds`; false, with the program killed, when it did not end.
bool wait_for(const Program& program, int seconds, Finished& finished);
Finished run_program(const TempDir& dir, const std::vector<std::string>& arguments,
                     const ProgramOptions& options = {});

}  // namespace tolvane::testing
