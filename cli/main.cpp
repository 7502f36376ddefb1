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
#include <fcntl.h>
#include <io.h>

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
  "  128 + the signal's number  a signal (SIGINT, SIGTERM, SIGHUP...) stopped it\n"
#endif
// Every line fits 79 columns, what an 80-cell terminal or braille display shows whole.
constexpr const char* kUsage =
    "usage: tolvane [OPTION...] INPUT [OUTPUT [SWITCH...]]\n"
    "Compiles the settings text file INPUT into Orvanex set files, or searches them.\n"
    "arguments:\n"
    "  INPUT   the settings text file; \".t00\" when it has no extension\n"
    "  OUTPUT  a set file or pattern (* any run, ? a character) to compile or search\n"
    "  quoting  " TOLVANE_QUOTING
    "\n"
    "  no OUTPUT  every INPUT.0*; INPUT.000 is made from the defaults when missing\n"
    "switches, the words after OUTPUT, in either case:\n"
    "  /s  search the set files for every setting instead of compiling\n"
    "  /a  tell the running reader to load the compiled set files (Windows only)\n"
    "options, anywhere on the line; -- ends them:\n"
    "  -s, --search  search as /s does\n"
    "  -q, --quiet   silent on success: no line for a clean set file, no summary\n"
    "  -h, --help    print this text\n"
    "  --version     print the version and the licence\n"
    "commands that compile nothing, each instead of a job:\n"
    "  --dump SETFILE [TEXTFILE]  SETFILE's settings that differ from a new set file\n"
    "  --all         with --dump: every option\n"
    "  --diff A B    how set files differ, or a text's lines that a set file lacks\n"
    "  --check INPUT  each error and warning as FILE:LINE:COLUMN:, notes, a count\n"
    "  --check -     the same for the text on standard input\n"
    "  --stdin-name NAME  with --check -: the name the messages give that text\n"
    "  --werror      with --check: a warning fails the check too\n"
    "  --options [GROUP|OPTION]  the settings language: options, values, defaults\n"
    "  --json        with --dump SETFILE, --diff, --check, --options: JSON output\n"
    "examples:\n"
    "  tolvane notepad  compiles notepad.t00 into notepad.000, or every notepad.0*\n"
    "  tolvane notepad " TOLVANE_QUOTE "sets/*.0*" TOLVANE_QUOTE
    "  compiles notepad.t00 into each set file in sets/\n"
    "  tolvane notepad notepad.003 /s  searches notepad.003 for every setting\n"
    "  tolvane -s notepad  searches every notepad.0* for every setting\n"
    "  tolvane --dump notepad.000 my.t00  writes notepad.000's settings into my.t00\n"
    "  tolvane --check notepad  points at each mistake in notepad.t00\n"
    "  tolvane --options Screen_Rate  explains one option\n"
    "exit status:\n"
    "  0  success\n"
    "  1  a set file was not compiled, or no set file searched holds every setting\n"
    "  2  nothing to work on, a usage error, or a log that could not be written\n" TOLVANE_STOPPED;

// Where each package puts the licence: beside the programs on Windows, among the documents of
// an installation elsewhere.
#ifdef _WIN32
constexpr const char* kLicenceLine =
    "Licensed under the MIT licence; see LICENSE.txt in the folder of tolvane.exe.\n";
#else
constexpr const char* kLicenceLine =
    "Licensed under the MIT licence; see share/doc/tolvane/copyright where the\n"
    "program is installed (/usr/share/doc/tolvane/copyright from its Debian package).\n";
#endif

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

// Standard input as a text file, read as it comes, byte for byte: on Windows too its line ends
// reach the line loop as they are.
class StandardInput : public tolvane::OpenFile {
 public:
  StandardInput() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  }
  std::ptrdiff_t read(void* buffer, std::size_t size) override {
    const std::size_t got = std::fread(buffer, 1, size, stdin);
    return got < size && std::ferror(stdin) ? -1 : static_cast<std::ptrdiff_t>(got);
  }
  std::size_t write(const void*, std::size_t) override {
    return 0;
  }
  bool rewind() override {
    return false;
  }
  bool sync() override {
    return false;
  }
  bool close() override {
    return true;
  }
  std::string identity() override {
    return {};
  }
};

// --dump, --diff, --check and --options: what the command gives, on standard output and error.
// The messages of --check go to standard error as they come. A command that a signal stopped
// prints nothing more and ends as a stopped job does.
int run_console_command(tolvane::ConsoleHost& host, const tolvane::ConsoleCommandLine& console) {
  tolvane::DiskFileSystem fs;
  tolvane::ConsoleLog err(stderr);
  StandardInput standard_input;
  tolvane::ConsoleStreams streams;
  if (console.request == tolvane::ConsoleRequest::check) streams.err = &err;
  streams.standard_input = &standard_input;
  const tolvane::CommandOutput output = tolvane::run_console_command(fs, host, console, streams);
  err.finish();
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
