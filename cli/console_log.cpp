#include "cli/console_log.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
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
  if (error_ != 0 || reader_gone_) return;
  held_.append(message);
  if (each_message_ || held_.size() >= kPieceSize) flush();
}

void ConsoleLog::flush() {
#ifndef _WIN32
  std::size_t written = 0;
  // Written by the system call itself, so that a write that a signal cuts short is seen: a
  // reader that does not read keeps the write waiting, and the signal that asks the program to
  // close ends the wait there. A write cut short otherwise goes on.
  if (error_ == 0 && !reader_gone_ && std::fflush(out_) != 0) note_failed_write();
  const int fd = fileno(out_);
  while (error_ == 0 && !reader_gone_ && written < held_.size()) {
    errno = 0;
    const ssize_t put = ::write(fd, held_.data() + written, held_.size() - written);
    if (put > 0) written += static_cast<std::size_t>(put);
    const bool cut = (put < 0 && errno == EINTR) || (put > 0 && written < held_.size());
    if (cut && host != nullptr && host->closing()) {
      reader_gone_ = true;
    } else if (put <= 0 && !cut) {
      note_failed_write();
    }
  }
#else
  if (error_ == 0 && !reader_gone_) {
    errno = 0;
    if (std::fwrite(held_.data(), 1, held_.size(), out_) != held_.size() || std::fflush(out_) != 0)
      note_failed_write();
  }
#endif
  held_.clear();
}

bool ConsoleLog::finish() {
  flush();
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
