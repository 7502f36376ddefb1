// The console program: tolvane INPUT [OUTPUT [SWITCH...]]. Runs one job and prints its log as
// the job goes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/version.h"
#include "cli/console_host.h"
#include "cli/console_log.h"
#include "driver/command_line.h"
#include "driver/run_job.h"
#include "platform/disk_file_system.h"
#include "readback/console_commands.h"
#ifdef _WIN32
#include "platform/win32/reader_notification.h"
#endif

namespace {

// One item to a line, so that a screen reader reads each whole and alone. The quotes are those
// of the system's own command line.
#ifdef _WIN32
#define TOLVANE_QUOTE "\""
#define TOLVANE_QUOTING "quote a name with spaces: \"My Sets\\APP.0*\""
#define TOLVANE_STOPPED "  130  Ctrl+C or Ctrl+Break stopped the job between two set files\n"
#else
#define TOLVANE_QUOTE "'"
#define TOLVANE_QUOTING "quote a pattern: 'APP.0*'"
#define TOLVANE_STOPPED \
  "  128 + the signal's number  a signal (SIGINT, SIGTERM, SIGHUP...) stopped the job\n"
#endif
constexpr const char* kUsage =
    "usage: tolvane [OPTION...] INPUT [OUTPUT [SWITCH...]]\n"
    "Compiles the settings text file INPUT into Orvanex set files, or searches set files for its "
    "settings.\n"
    "arguments:\n"
    "  INPUT   the settings text file; \".t00\" when it has no extension\n"
    "  OUTPUT  the set file or wildcard pattern to compile into or search; " TOLVANE_QUOTING
    "\n"
    "  no OUTPUT  the set files named after INPUT (INPUT.0*); INPUT.000 is made from the "
    "defaults when missing\n"
    "switches, the words after OUTPUT, in either case:\n"
    "  /s  search the set files for every setting instead of compiling\n"
    "  /a  after a job that compiled set files, tell the running reader to load them (Windows "
    "only)\n"
    "options, anywhere on the line; -- ends them:\n"
    "  -s, --search  search as /s does\n"
    "  -q, --quiet   nothing for a set file that succeeds without a warning, no summary when all "
    "succeed\n"
    "  -h, --help    print this text\n"
    "  --version     print the version and the licence\n"
    "commands that compile nothing, each instead of a job:\n"
    "  --dump SETFILE [TEXTFILE]  write the option lines that give SETFILE's values, those that "
    "differ from a new set file, into TEXTFILE or to standard output\n"
    "  --all         with --dump: every option\n"
    "  --diff A B    the options in which two set files differ, or the lines of a text file that "
    "a set file does not hold; exit status 0 same, 1 different, 2 trouble\n"
    "  --check INPUT  every line error and warning of INPUT as FILE:LINE: error: message\n"
    "  --werror      with --check: a warning fails the check too\n"
    "  --options [GROUP|OPTION]  the options of the settings language, their values and what a "
    "new set file holds\n"
    "examples:\n"
    "  tolvane notepad  compiles notepad.t00 into notepad.000, or into every notepad.0*\n"
    "  tolvane notepad " TOLVANE_QUOTE "sets/*.0*" TOLVANE_QUOTE
    "  compiles notepad.t00 into every set file in sets/\n"
    "  tolvane notepad notepad.003 /s  searches notepad.003 for every setting of notepad.t00\n"
    "  tolvane -s notepad  searches every notepad.0* for every setting\n"
    "  tolvane --dump notepad.000 mine.t00  writes notepad.000's settings into mine.t00\n"
    "  tolvane --options Screen_Rate  explains one option\n"
    "exit status:\n"
    "  0  success\n"
    "  1  a set file was not compiled, or, searching, no set file holds every setting\n"
    "  2  nothing to work on, a usage error, or a log that could not be written\n" TOLVANE_STOPPED;

constexpr const char* kLicenceLine =
    "Licensed under the MIT licence; see the LICENSE file that comes with the program.\n";

// Prints the usage or the version on standard output. A write that fails is said on standard
// error, with exit status 2, as for the log of a job; a reader that went away (a closed pipe)
// wanted no more of it, and the program ends quietly.
int print_text(const std::string& text, const char* what) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  const int error = errno != 0 ? errno : EIO;
  if (error == EPIPE) return 0;
  std::fprintf(stderr, "tolvane: the %s could not be written to standard output: %s\n", what,
               std::strerror(error));
  return 2;
}

// --dump, --diff, --check and --options: what the command gives, on standard output and error.
// A command that a signal stopped prints nothing more and ends as a stopped job does.
int run_console_command(tolvane::ConsoleHost& host, const tolvane::ConsoleCommandLine& console) {
  tolvane::DiskFileSystem fs;
  const tolvane::CommandOutput output = tolvane::run_console_command(fs, host, console);
  if (output.stopped) return 128 + host.closing_signal();
  const int written = print_text(output.out, "output");
  std::fputs(output.err.c_str(), stderr);
  return written != 0 ? written : output.status;
}

int run_program(tolvane::ConsoleHost& host, int argc, char** argv) {
  const tolvane::ConsoleCommandLine console =
      tolvane::read_console_command_line(std::vector<std::string>(argv + 1, argv + argc));
  switch (console.request) {
    case tolvane::ConsoleRequest::help:
      return print_text(kUsage, "usage");
    case tolvane::ConsoleRequest::version:
      return print_text(std::string("tolvane ") + tolvane::kVersion + "\n" + kLicenceLine,
                        "version");
    case tolvane::ConsoleRequest::usage_error:
      if (argc < 2)
        std::fputs(kUsage, stderr);
      else
        std::fprintf(stderr, "%s\n(tolvane --help shows the usage)\n",
                     console.line.usage_error.c_str());
      return 2;
    case tolvane::ConsoleRequest::dump:
    case tolvane::ConsoleRequest::diff:
    case tolvane::ConsoleRequest::check:
    case tolvane::ConsoleRequest::options:
      return run_console_command(host, console);
    case tolvane::ConsoleRequest::job:
      break;
  }

  const tolvane::CommandLine& line = console.line;
  tolvane::DiskFileSystem fs;
  tolvane::ConsoleLog console_log(stdout);
  console_log.host = &host;
  auto job = std::make_unique<tolvane::Job>();
  job->log.sink = &console_log;
  job->log.quiet = console.quiet;
  const int compiled =
      tolvane::run_job(*job, fs, host, line.run_mode, line.input_name, line.output_name);
#ifdef _WIN32
  // "/a": after a job that compiled at least one set file, the running reader is told to load
  // the new settings, without asking: a console has no window to ask in. Elsewhere there is no
  // reader to tell, and "/a" changes nothing.
  if (line.automatic_update && compiled > 0) {
    if (HWND reader = tolvane::find_reader_window()) tolvane::tell_reader_to_update(reader);
  }
#else
  (void)compiled;
#endif

  if (!console_log.finish()) {
    std::fprintf(stderr, "tolvane: the log could not be written to standard output: %s\n",
                 std::strerror(console_log.error()));
    return 2;
  }
  if (job->totals.stopped) return 128 + host.closing_signal();
  return tolvane::job_exit_status(*job);
}

}  // namespace

int main(int argc, char** argv) {
  // The signals are taken first: a closed pipe fails the write of the usage too.
  tolvane::ConsoleHost host;
  // Memory that cannot be had where no job is under way (the words of the command line, the
  // job's own record, a command beside the job) ends the program with a word, never an abort;
  // a job under way says so itself, with message 4. Every file is as it was or fully written: a
  // temporary file goes as the program unwinds.
  try {
    return run_program(host, argc, argv);
  } catch (const std::bad_alloc&) {
  }
  std::fflush(stdout);
  std::fputs("tolvane: out of memory\n", stderr);
  return 2;
}
