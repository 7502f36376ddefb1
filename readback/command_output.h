// What one of the console program's commands beside the job prints and how it ends.
#pragma once

#include <string>

namespace tolvane {

struct CommandOutput {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = 0;
  bool stopped = false;  // the host asked to close: the command ended early, its output unsaid
};

}  // namespace tolvane
