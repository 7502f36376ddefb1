#include "cli/console_log.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tolvane {

void ConsoleLog::write(std::string_view message) {
  if (error_ != 0 || reader_gone_) return;
  errno = 0;
  if (std::fwrite(message.data(), 1, message.size(), out_) != message.size() ||
      std::fflush(out_) != 0)
    note_failed_write();
}

bool ConsoleLog::finish() {
  if (error_ == 0 && !reader_gone_) {
    errno = 0;
    if (std::fflush(out_) != 0) note_failed_write();
  }
  return error_ == 0;
}

// Whether the failed write went to a pipe whose reader closed it. On Windows the runtime names
// only a broken pipe so; a pipe that is being closed says so only in the system's own error.
static bool reader_closed_the_pipe() {
#ifdef _WIN32
  const DWORD error = GetLastError();
  if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) return true;
#endif
  return errno == EPIPE;
}

void ConsoleLog::note_failed_write() {
  if (reader_closed_the_pipe())
    reader_gone_ = true;
  else
    error_ = errno != 0 ? errno : EIO;
}

}  // namespace tolvane
