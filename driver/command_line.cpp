#include "driver/command_line.h"

namespace tolvane {

// The pattern that names every set file like `name`: its extension cut after its first
// character and a "*" put there (APP.000 gives APP.0*); a name without one takes ".0*".
static std::string pattern_like(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t separator = name.find_last_of("/\\");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return name + ".0*";
  return name.substr(0, dot + 2) + "*";
}

CommandLine read_command_line(const std::vector<std::string>& words) {
  CommandLine line;
  if (words.empty()) return line;
  line.input_name = words[0];
  if (words.size() >= 2) {
    line.output_name = words[1];
    if (!line.output_name.empty() || words.size() > 2) line.run_mode = RunMode::named;
  }
  std::string switches;
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (!words[i].empty() && words[i][0] != '/') {
      line.usage_error = "tolvane: " + words[i] +
                         " is not a switch; quote a pattern to name several set files: '" +
                         pattern_like(line.output_name) + "'";
      return line;
    }
    if (i > 2) switches += ' ';
    switches += words[i];
  }
  if (switches.find("/a") != std::string::npos) line.automatic_update = true;
  if (switches.find("/s") != std::string::npos) line.run_mode = RunMode::search;
  return line;
}

int job_exit_status(const Job& job) {
  if (job.totals.files_found == 0) return 2;
  if (job.search_mode) return job.totals.files_containing_all > 0 ? 0 : 1;
  return job.totals.compiled_files == job.totals.files_found ? 0 : 1;
}

}  // namespace tolvane
