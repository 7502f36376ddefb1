#include "cli/console_host.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#ifndef _WIN32
#include <signal.h>
#endif

namespace tolvane {

namespace {
// Set by a signal handler, or on Windows by the console's control handler on a thread of its own:
// a lock-free atomic serves both.
std::atomic<int> closing_signal_number{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void note_closing_signal(int signal_number) {
  closing_signal_number = signal_number;
}

#ifndef _WIN32
// Every signal whose default is to end the program, but those that stand for a fault of the
// program itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT), which cannot be
// gone on from. SIGPIPE and SIGXFSZ are ignored instead.
constexpr int kClosingSignals[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// A signal that the program was started with ignored (nohup) stays ignored.
void close_on(int signal_number) {
  struct sigaction current;
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = note_closing_signal;
  sigemptyset(&action.sa_mask);
  // A call that waits (a write to a reader that does not read) is cut short, so that the wait
  // ends; the calls that go on after it go on where they were cut. The job looks at the flag
  // between two set files and while it waits for another job's hold.
  action.sa_flags = 0;
  sigaction(signal_number, &action, nullptr);
}
#endif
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
#ifdef _WIN32
  std::signal(SIGINT, note_closing_signal);
  std::signal(SIGTERM, note_closing_signal);
#ifdef SIGBREAK
  std::signal(SIGBREAK, note_closing_signal);
#endif
#else
  for (int signal_number : kClosingSignals) close_on(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    close_on(signal_number);
  // A write to a reader that went away, or past the file size limit, fails and is reported as
  // any failed write is, instead of ending the program in the middle of a set file.
  std::signal(SIGPIPE, SIG_IGN);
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

void ConsoleHost::notice(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace tolvane
