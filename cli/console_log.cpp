#include "cli/console_log.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace tolvane {

ConsoleLog::ConsoleLog(std::FILE* out) : out_(out), each_message_(isatty(fileno(out)) != 0) {
  held_.reserve(kPieceSize);
}

void ConsoleLog::write(std::string_view message) {
  if (error_ != 0) return;
  held_.append(message);
  if (each_message_ || held_.size() >= kPieceSize) flush();
}

void ConsoleLog::flush() {
  if (error_ != 0) return;
  errno = 0;
  if (std::fwrite(held_.data(), 1, held_.size(), out_) != held_.size() || std::fflush(out_) != 0)
    error_ = errno != 0 ? errno : EIO;
  held_.clear();
}

bool ConsoleLog::finish() {
  flush();
  return error_ == 0;
}

}  // namespace tolvane
