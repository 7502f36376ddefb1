/*
 * Turns the argument words into a CommandLine, and a finished job's counts into an exit status.
 */
#include "cli/command_line.h"

#include "driver/job.h"

namespace tolvane {

CommandLine read_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (arguments.empty()) return line;
  line.input_name = arguments[0];
  if (arguments.size() >= 2) {
    line.output_name = arguments[1];
    // An empty output with nothing after it keeps the default mode; a third word, even an unknown
    // one, makes it named.
    if (!line.output_name.empty() || arguments.size() > 2) line.run_mode = kRunNamed;
  }
  std::string switches;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (i > 2) switches += ' ';
    switches += arguments[i];
  }
  if (switches.find("/a") != std::string::npos) line.automatic_update = true;
  // Comes last so that a search overrides the named mode set above.
  if (switches.find("/s") != std::string::npos) line.run_mode = kRunSearch;
  return line;
}

int job_exit_status(const Job& job) {
  if (job.files_found == 0) return 2;
  if (job.search_mode) return job.files_containing_all > 0 ? 0 : 1;
  return job.compiled_files == job.files_found ? 0 : 1;
}

}  // namespace tolvane
