// Runs one job in this process as the windowed shell does: a log kept as text (CR LF line ends,
// whole messages up to the shell's cap) instead of one written to a console. Prints the log's
// bytes as they are, then one line with what run_job returned and the job's exit status, so
// that two builds can be compared on exactly what the shell would show.
//
//   tolvane_job_harness MODE INPUT [OUTPUT]
//
// MODE is the run mode's number: 2 (set files named after the text file), 3 (compile into the
// named set file or pattern), 4 (search). It uses only the job's outer interface, so that the
// same file builds against any version of the core.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/host.h"
#include "base/job.h"
#include "driver/command_line.h"
#include "driver/run_job.h"
#include "platform/disk_file_system.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("usage: tolvane_job_harness MODE INPUT [OUTPUT]\n", stderr);
    return 2;
  }
  const std::string mode = argv[1];
  if (mode != "2" && mode != "3" && mode != "4") {
    std::fputs("tolvane_job_harness: MODE is 2, 3 or 4\n", stderr);
    return 2;
  }
  const auto run_mode = static_cast<tolvane::RunMode>(std::atoi(argv[1]));
  const std::string input = argv[2];
  const std::string output = argc == 4 ? argv[3] : "";

  tolvane::DiskFileSystem fs;
  tolvane::QuietHost host;
  auto job = std::make_unique<tolvane::Job>();
  const int compiled = tolvane::run_job(*job, fs, host, run_mode, input, output);

  const std::string& text = job->log.text;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::printf("\nrun_job returned %d, exit status %d\n", compiled, tolvane::job_exit_status(*job));
  return std::fflush(stdout) == 0 ? 0 : 2;
}
