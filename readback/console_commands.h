// The console program's commands beside the job: --dump, --diff, --check and --options.
#pragma once

#include "base/file_system.h"
#include "base/host.h"
#include "base/log.h"
#include "driver/command_line.h"
#include "readback/command_output.h"

namespace tolvane {

// What the console gives a command beside the file system: where its messages go as they come
// (null: into the output's `err`), and standard input, which "-" names.
struct ConsoleStreams {
  LogSink* err = nullptr;
  OpenFile* standard_input = nullptr;
};

// Runs the command the console command line asks for (dump, diff, check or options). The host
// hears of waits for another job's hold and of set files settled, and is asked whether to go on;
// a command it stops says so in `stopped`, with nothing more to print.
CommandOutput run_console_command(FileSystem& fs, Host& host, const ConsoleCommandLine& console,
                                  const ConsoleStreams& streams = {});

}  // namespace tolvane
