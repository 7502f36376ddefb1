// tolvane --lsp: the editor service on the program's standard input and output, its log on
// standard error.
#pragma once

#include "cli/console_host.h"

namespace tolvane {

// Serves until the editor says exit, the input ends or a signal asks the program to close:
// 0 after the editor's shutdown and exit, 1 otherwise, 128 + the signal's number for a signal.
int run_editor_service(ConsoleHost& host);

}  // namespace tolvane
