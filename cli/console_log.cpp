#include "cli/console_log.h"

#include <cerrno>

namespace tolvane {

void ConsoleLog::write(std::string_view message) {
  if (error_ != 0) return;
  errno = 0;
  if (std::fwrite(message.data(), 1, message.size(), out_) != message.size() ||
      std::fflush(out_) != 0)
    error_ = errno != 0 ? errno : EIO;
}

bool ConsoleLog::finish() {
  if (error_ == 0 && std::fflush(out_) != 0) error_ = errno != 0 ? errno : EIO;
  return error_ == 0;
}

}  // namespace tolvane
