// The console program's commands beside the job: --dump, --diff, --check and --options.
#pragma once

#include "base/file_system.h"
#include "driver/command_line.h"
#include "readback/command_output.h"

namespace tolvane {

// Runs the command the console command line asks for (dump, diff, check or options).
CommandOutput run_console_command(FileSystem& fs, const ConsoleCommandLine& console);

}  // namespace tolvane
