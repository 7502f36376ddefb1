// The console program's host: no window system; SIGINT, SIGTERM, SIGHUP and every other signal
// that would end the program stand for closing the main window, so that an interrupted job stops
// before its next set file (or while it waits for another job's hold). SIGPIPE and SIGXFSZ are
// ignored: the write they would stop fails and is reported instead. On Windows, Ctrl+C and
// Ctrl+Break in the console stop the job as SIGINT does. Notices go to standard error.
#pragma once

#include "base/host.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tolvane {

class ConsoleHost : public Host {
 public:
  // Installs the signal handlers (and the console's Ctrl keys on Windows); no signal has asked
  // to close yet.
  ConsoleHost();
  bool closing() override;
  void show_busy_cursor() override {}
  void pump_message() override {}
  void notice(const std::string& line) override;
  // The signal that asked the program to close, or 0.
  int closing_signal() const;
};

#ifdef _WIN32
// The console's control handler: Ctrl+C and Ctrl+Break ask the job to stop, as SIGINT, and are
// handled; every other event is left to the next handler and the system.
BOOL WINAPI handle_console_control(DWORD event);
#endif

}  // namespace tolvane
