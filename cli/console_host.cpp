#include "cli/console_host.h"

#include <atomic>
#include <csignal>

namespace tolvane {

namespace {
// Set by a signal handler, or on Windows by the console's control handler on a thread of its own:
// a lock-free atomic serves both.
std::atomic<int> closing_signal_number{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void note_closing_signal(int signal_number) {
  closing_signal_number = signal_number;
}
}  // namespace

#ifdef _WIN32
BOOL WINAPI handle_console_control(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The system calls this on a thread of its own; the job sees the flag between set files.
  closing_signal_number = SIGINT;
  return TRUE;
}
#endif

ConsoleHost::ConsoleHost() {
  closing_signal_number = 0;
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
#ifdef _WIN32
  // Without it, Ctrl+Break would end the program in the middle of a set file.
  SetConsoleCtrlHandler(handle_console_control, TRUE);
#endif
}

bool ConsoleHost::closing() {
  return closing_signal_number != 0;
}

int ConsoleHost::closing_signal() const {
  return closing_signal_number;
}

}  // namespace tolvane
