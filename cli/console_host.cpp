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
#ifdef SIGHUP
  // A closed terminal stops the job as an interrupt does.
  std::signal(SIGHUP, note_closing_signal);
#endif
#ifdef SIGPIPE
  // A write to a reader that went away, or past the file size limit, fails and is reported as
  // any failed write is, instead of ending the program in the middle of a set file.
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool ConsoleHost::closing() {
  return closing_signal_number != 0;
}

int ConsoleHost::closing_signal() const {
  return closing_signal_number;
}

}  // namespace tolvane
