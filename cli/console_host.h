// The console program's host: no window system; SIGINT, SIGTERM and SIGHUP stand for closing
// the main window, so that an interrupted job stops before its next set file. SIGPIPE and
// SIGXFSZ are ignored: the write they would stop fails and is reported instead. On Windows,
// Ctrl+C and Ctrl+Break in the console stop the job as SIGINT does.
#pragma once

#include "base/host.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tolvane {

class ConsoleHost : public Host {
 public:
  // Installs the handlers for SIGINT and SIGTERM (and the console's Ctrl keys on Windows); no
  // signal has asked to close yet.
  ConsoleHost();
  bool closing() override;
  void show_busy_cursor() override {}
  void pump_message() override {}
  // The signal that asked the program to close, or 0.
  int closing_signal() const;
};

#ifdef _WIN32
// The console's control handler: Ctrl+C and Ctrl+Break ask the job to stop, as SIGINT, and are
// handled; every other event is left to the next handler and the system.
BOOL WINAPI handle_console_control(DWORD event);
#endif

}  // namespace tolvane
