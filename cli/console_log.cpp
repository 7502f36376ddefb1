#include "cli/console_log.h"

#include <cerrno>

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

void ConsoleLog::note_failed_write() {
  if (errno == EPIPE)
    reader_gone_ = true;
  else
    error_ = errno != 0 ? errno : EIO;
}

}  // namespace tolvane
