// The console program's host: no window system; SIGINT, SIGTERM and SIGHUP stand for closing
// the main window, so that an interrupted job stops before its next set file. SIGPIPE and
// SIGXFSZ are ignored: the write they would stop fails and is reported instead.
#pragma once

#include "base/host.h"

namespace tolvane {

class ConsoleHost : public Host {
 public:
  // Installs the handlers for SIGINT and SIGTERM.
  ConsoleHost();
  bool closing() override;
  void show_busy_cursor() override {}
  void pump_message() override {}
  // The signal that asked the program to close, or 0.
  int closing_signal() const;
};

}  // namespace tolvane
