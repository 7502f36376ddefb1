// The console program's host: no window system; SIGINT, SIGTERM, SIGHUP and every other signal
// that would end the program stand for closing the main window, so that an interrupted job stops
// before its next set file (or while it waits for another job's hold). SIGPIPE and SIGXFSZ are
// ignored: the write they would stop fails and is reported instead. Notices go to standard
// error.
#pragma once

#include "base/host.h"

namespace tolvane {

class ConsoleHost : public Host {
 public:
  // Installs the signal handlers.
  ConsoleHost();
  bool closing() override;
  void show_busy_cursor() override {}
  void pump_message() override {}
  void notice(const std::string& line) override;
  // The signal that asked the program to close, or 0.
  int closing_signal() const;
};

}  // namespace tolvane
