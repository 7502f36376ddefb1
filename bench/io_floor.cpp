/*
 * Does the bare reading and writing of a job with plain system calls, as a lower bound for its
 * time. Both entry points read the text and the set files whole and end with a log of the wanted
 * size. One replaces set files one after another, each synced on its own; the other keeps a
 * group's new files open and commits them together. Helpers print the failing call and return
 * false, which ends the run.
 */
#include "bench/io_floor.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tolvane::bench {
namespace {

// The log is written from one buffer of this size, over and over.
constexpr std::size_t kLogPiece = std::size_t{1} << 20;

bool fail(const char* call, const std::string& path) {
  std::fprintf(stderr, "tolvane_bench: floor: %s %s: %s\n", call, path.c_str(),
               std::strerror(errno));
  return false;
}

// write() may take fewer bytes than asked or be interrupted by a signal, so it is called until
// nothing is left. A size of 0 succeeds without a call.
bool write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Reads the whole file into `bytes`, which keeps its storage from one file to the next.
bool read_whole(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("open", path);
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return fail("fstat", path);
  }
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes here means the file ended before the size fstat gave, and counts as a
    // failure.
    if (got <= 0) {
      ::close(fd);
      return fail("read", path);
    }
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return true;
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The same bytes into a hidden new file beside the set file, on the disk, then over it.
bool replace_with(const std::string& path, const std::string& bytes) {
  // Beside the set file, as rename cannot cross file systems. mkstemp overwrites the X's in place,
  // so the string then holds the real name.
  std::string temporary = directory_of(path) + "/.floor-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail("mkstemp", temporary);
  // Synced before the rename, so that the set file's name does not come to stand for data not yet
  // on the disk.
  if (!write_all(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
    // close and unlink may change errno, which fail() prints.
    int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = error;
    return fail("write", temporary);
  }
  if (::close(fd) != 0) return fail("close", temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename", temporary);
  return true;
}

// The same bytes into a hidden new file beside the set file, left open; -1 when it fails.
int write_new_file(const std::string& path, const std::string& bytes, std::string& temporary) {
  temporary = directory_of(path) + "/.floor-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    fail("mkstemp", temporary);
    return -1;
  }
  if (!write_all(fd, bytes.data(), bytes.size())) {
    int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = error;
    fail("write", temporary);
    return -1;
  }
  return fd;
}

// The new files of a group, written and open: each one's data to the disk, then each one over its
// set file, then the directory to the disk once.
bool commit_group(const std::vector<std::string>& paths, std::vector<int>& fds,
                  std::vector<std::string>& temporaries) {
  // After the first failure nothing more is renamed, but each descriptor is still closed and each
  // new file not yet renamed is removed. If the second of three renames fails, the first set file
  // stays replaced and the other two are untouched.
  bool done = true;
  for (std::size_t i = 0; i < fds.size(); ++i)
    if (done && ::fdatasync(fds[i]) != 0) done = fail("fdatasync", temporaries[i]);
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (::close(fds[i]) != 0 && done) done = fail("close", temporaries[i]);
    if (done && ::rename(temporaries[i].c_str(), paths[i].c_str()) != 0)
      done = fail("rename", temporaries[i]);
    if (!done) ::unlink(temporaries[i].c_str());
  }
  if (done && !paths.empty()) {
    // Only this directory is synced, so the paths of a group have to share it.
    const std::string directory = directory_of(paths.front());
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) done = fail("fsync", directory);
    if (fd >= 0) ::close(fd);
  }
  fds.clear();
  temporaries.clear();
  return done;
}

bool write_log(int fd, std::size_t size) {
  static const std::string piece(kLogPiece, 'x');
  while (size > 0) {
    // 2,500,000 bytes go out as two pieces of 1,048,576 and one of 402,848.
    std::size_t now = size < piece.size() ? size : piece.size();
    if (!write_all(fd, piece.data(), now)) return fail("write", "the log");
    size -= now;
  }
  return true;
}

}  // namespace

bool run_floor(const FloorWork& work, int log_fd) {
  std::string text;
  if (!read_whole(work.text_path, text)) return false;
  std::string set_bytes;
  for (const std::string& path : work.set_paths) {
    if (!read_whole(path, set_bytes)) return false;
    if (work.compile && !replace_with(path, set_bytes)) return false;
  }
  return write_log(log_fd, work.log_bytes);
}

bool run_group_floor(const FloorWork& work, int log_fd, std::size_t group) {
  std::string text;
  if (!read_whole(work.text_path, text)) return false;
  // With no set files the group stays 0, but then the loop does not run. Ten paths in groups of 4
  // are taken as 4, 4 and 2.
  if (group == 0) group = work.set_paths.size();
  std::string set_bytes;
  std::vector<std::string> paths, temporaries;
  std::vector<int> fds;
  for (std::size_t next = 0; next < work.set_paths.size(); next += group) {
    paths.assign(work.set_paths.begin() + static_cast<std::ptrdiff_t>(next),
                 work.set_paths.begin() +
                     static_cast<std::ptrdiff_t>(std::min(next + group, work.set_paths.size())));
    for (const std::string& path : paths) {
      if (!read_whole(path, set_bytes)) return false;
      temporaries.emplace_back();
      const int fd = write_new_file(path, set_bytes, temporaries.back());
      if (fd < 0) {
        // write_new_file has left no file of its own; dropping its name keeps the names and
        // descriptors matched by index for the clean-up. Groups committed earlier stay replaced.
        temporaries.pop_back();
        for (std::size_t i = 0; i < fds.size(); ++i) {
          ::close(fds[i]);
          ::unlink(temporaries[i].c_str());
        }
        return false;
      }
      fds.push_back(fd);
    }
    if (!commit_group(paths, fds, temporaries)) return false;
  }
  return write_log(log_fd, work.log_bytes);
}

}  // namespace tolvane::bench
