#include "platform/disk_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace tolvane {

namespace {

class DiskFile : public OpenFile {
 public:
  explicit DiskFile(int fd) : fd_(fd) {}
  ~DiskFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::ptrdiff_t read(void* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0 || errno != EINTR) return got;
    }
  }

  std::size_t write(const void* data, std::size_t size) override {
    std::size_t total = 0;
    const char* in = static_cast<const char*>(data);
    while (total < size) {
      ssize_t put = ::write(fd_, in + total, size - total);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      total += static_cast<std::size_t>(put);
    }
    return total;
  }

  bool rewind() override { return ::lseek(fd_, 0, SEEK_SET) == 0; }
  bool sync() override { return ::fsync(fd_) == 0; }
  bool close() override {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

std::string DiskFileSystem::current_directory() {
  std::error_code error;
  std::string cwd = std::filesystem::current_path(error).string();
  return error ? std::string(".") : cwd;
}

std::vector<FoundFile> DiskFileSystem::find_files(const std::string& directory,
                                                  const std::string& pattern) {
  std::vector<FoundFile> found;
  std::error_code error;
  std::filesystem::directory_iterator it(directory.empty() ? "." : directory, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || !search_finds(pattern, name)) continue;
    std::error_code entry_error;
    if (!std::filesystem::is_regular_file(it->status(entry_error)) || entry_error) continue;
    std::uintmax_t size = std::filesystem::file_size(it->path(), entry_error);
    if (entry_error) continue;
    found.push_back({name, size});
  }
  sort_in_search_order(found);
  keep_named_file(pattern, found);
  return found;
}

// Opens without waiting (a FIFO would block an open for reading until a writer comes), then
// keeps only a regular file, and waits on it as usual from then on.
static int open_regular(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<OpenFile> DiskFileSystem::open(const std::string& path, OpenMode mode) {
  const int fd = open_regular(path, mode == OpenMode::read ? O_RDONLY : O_RDWR);
  if (fd < 0) return nullptr;
  return std::make_unique<DiskFile>(fd);
}

std::unique_ptr<OpenFile> DiskFileSystem::create_temporary(const std::string& directory,
                                                           std::string& path) {
  TemporaryNames names;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = directory + names.next();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::make_unique<DiskFile>(fd);
    if (errno != EEXIST && errno != EINTR) break;
  }
  path.clear();
  return nullptr;
}

EntryKind DiskFileSystem::entry_kind(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    // A loop of links names something that can never be made; a missing file or a link that
    // points at nothing names nothing yet.
    return errno == ELOOP ? EntryKind::other : EntryKind::none;
  }
  if (S_ISREG(info.st_mode)) return EntryKind::regular_file;
  if (S_ISDIR(info.st_mode)) return EntryKind::directory;
  return EntryKind::other;
}

namespace {

class DiskFileLock : public FileLock {
 public:
  explicit DiskFileLock(int fd) : fd_(fd) {}
  ~DiskFileLock() override { ::close(fd_); }

 private:
  int fd_;
};

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::unique_ptr<FileLock> DiskFileSystem::lock(const std::string& path) {
  // A job that held the file may have renamed a new one over the name while this one waited:
  // then the file held is no longer the set file, and the new one is taken instead.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = open_regular(path, O_RDONLY);
    if (fd < 0) return nullptr;
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) {
      ::close(fd);
      return nullptr;
    }
    // Where the file system keeps no locks, the file is taken without one.
    struct stat held, named;
    if (locked != 0 ||
        (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && same_file(held, named)))
      return std::make_unique<DiskFileLock>(fd);
    ::close(fd);
  }
  return nullptr;
}

std::string DiskFileSystem::resolve_links(const std::string& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)) || error)
      break;
    std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) break;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.string();
}

bool DiskFileSystem::copy_attributes(const std::string& from, const std::string& to) {
  struct stat info;
  if (::stat(from.c_str(), &info) != 0) return false;
  // The owner can be kept only where the system allows it; the permission bits always.
  if (::chown(to.c_str(), info.st_uid, info.st_gid) != 0) {
    if (::chown(to.c_str(), static_cast<uid_t>(-1), info.st_gid) != 0) {
      // Neither owner nor group could be given: the file stays the writer's own.
    }
  }
  return ::chmod(to.c_str(), info.st_mode & 07777) == 0;
}

// A new name is kept only once the directory that holds it is on the disk too.
static void sync_directory_of(const std::string& path) {
  std::string directory = std::filesystem::path(path).parent_path().string();
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool DiskFileSystem::rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  sync_directory_of(to);
  return true;
}

bool DiskFileSystem::rename_new(const std::string& from, const std::string& to) {
  // A hard link is made only where nothing has the name; the temporary name then goes.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    // A file system without hard links: the name is checked just before the rename instead.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT) return false;
    return rename(from, to);
  }
  ::unlink(from.c_str());
  sync_directory_of(to);
  return true;
}

bool DiskFileSystem::remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

}  // namespace tolvane
