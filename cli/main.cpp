// The console program: tolvane INPUT [OUTPUT [SWITCH...]]. Runs one job and prints its log.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/version.h"
#include "cli/console_host.h"
#include "driver/command_line.h"
#include "driver/run_job.h"
#include "platform/disk_file_system.h"

namespace {

constexpr const char* kUsage =
    "usage: tolvane INPUT [OUTPUT [SWITCH...]]\n"
    "  INPUT   the settings text file (\".t00\" when it has no extension)\n"
    "  OUTPUT  the set file or wildcard pattern to compile into; without it, the set files\n"
    "          named after the text file (extensions .0*), created from defaults if missing\n"
    "  /s      search the OUTPUT set files for every setting instead of compiling\n"
    "  /a      update the reader automatically after the job (windowed shell only)\n"
    "exit status: 0 success, 1 a set file was not compiled (or, searching, no set file\n"
    "holds every setting), 2 nothing to work on or a usage error\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::printf("tolvane %s\n", tolvane::kVersion);
    return 0;
  }

  const tolvane::CommandLine line = tolvane::read_command_line(arguments);
  if (!line.usage_error.empty()) {
    std::fprintf(stderr, "%s\n", line.usage_error.c_str());
    return 2;
  }
  tolvane::ConsoleHost host;
  tolvane::DiskFileSystem fs;
  auto job = std::make_unique<tolvane::Job>();
  tolvane::run_job(*job, fs, host, line.run_mode, line.input_name, line.output_name);

  std::string text = tolvane::log_console_text(job->log);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (job->totals.stopped) return 128 + host.closing_signal();
  return tolvane::job_exit_status(*job);
}
