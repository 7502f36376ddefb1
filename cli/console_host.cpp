#include "cli/console_host.h"

#include <csignal>

namespace tolvane {

namespace {
volatile std::sig_atomic_t closing_signal_number = 0;

extern "C" void note_closing_signal(int signal_number) {
  closing_signal_number = signal_number;
}
}  // namespace

ConsoleHost::ConsoleHost() {
  std::signal(SIGINT, note_closing_signal);
  std::signal(SIGTERM, note_closing_signal);
}

bool ConsoleHost::closing() {
  return closing_signal_number != 0;
}

int ConsoleHost::closing_signal() const {
  return closing_signal_number;
}

}  // namespace tolvane
