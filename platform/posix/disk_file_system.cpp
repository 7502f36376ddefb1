#include "platform/disk_file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tolvane {

namespace {

class DiskFile : public OpenFile {
 public:
  explicit DiskFile(int fd = -1) : fd_(fd) {}
  // Takes the file made or opened after this was: memory that runs out leaves no file open.
  void adopt(int fd) { fd_ = fd; }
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
  bool sync_data() override { return ::fdatasync(fd_) == 0; }
  void start_sync_data() override {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  }
  bool close() override {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }
  std::string identity() override {
    struct stat info;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    return text;
  }

 private:
  int fd_;
};

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still names the file open as `fd`.
bool names_open_file(const std::string& path, int fd) {
  struct stat open_file, named;
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         same_file(open_file, named);
}

// A directory that will not take a new file or name, as against a failure of the moment.
FileFailure failure_of(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? FileFailure::refused
                                                             : FileFailure::failed;
}

}  // namespace

std::string DiskFileSystem::current_directory() {
  // Memory that runs out here comes out as std::bad_alloc, as anywhere in a job: the standard
  // library's directory services end the program instead on some paths.
  std::string cwd(256, '\0');
  for (;;) {
    if (::getcwd(cwd.data(), cwd.size()) != nullptr) {
      cwd.resize(std::char_traits<char>::length(cwd.c_str()));
      return cwd;
    }
    if (errno != ERANGE) return ".";
    cwd.resize(cwd.size() * 2);
  }
}

std::vector<FoundFile> DiskFileSystem::find_files(const std::string& directory,
                                                  const std::string& pattern) {
  std::vector<FoundFile> found;
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return found;
  // The listing is closed however the search ends, memory that runs out included.
  struct Closer {
    DIR* listing;
    ~Closer() { ::closedir(listing); }
  } closer{listing};
  while (const struct dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name[0] == '.' || !search_finds(pattern, name)) continue;
    // Links followed: a link to a set file is that set file.
    struct stat info;
    if (::fstatat(::dirfd(listing), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
      continue;
    found.push_back({std::string(name), static_cast<std::uint64_t>(info.st_size)});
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
  auto file = std::make_unique<DiskFile>();
  const int fd = open_regular(path, mode == OpenMode::read ? O_RDONLY : O_RDWR);
  if (fd < 0) return nullptr;
  file->adopt(fd);
  return file;
}

std::unique_ptr<OpenFile> DiskFileSystem::create_temporary(const std::string& directory,
                                                           std::string& path,
                                                           FileFailure& failure) {
  failure = FileFailure::failed;
  // Made before the file: memory that runs out leaves no file behind.
  auto file = std::make_unique<DiskFile>();
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = directory + temporary_names_.next();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      failure = failure_of(errno);
      break;
    }
    // The lock tells other jobs that a living job writes this file. Another job that looks for
    // files left behind may have taken the name away before the lock was granted: then a fresh
    // name is tried.
    if ((::flock(fd, LOCK_EX | LOCK_NB) == 0 && names_open_file(path, fd)) ||
        // A file system that keeps no locks: the file is made without one.
        errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
      failure = FileFailure::none;
      file->adopt(fd);
      return file;
    }
    ::close(fd);
  }
  path.clear();
  return nullptr;
}

std::vector<std::string> DiskFileSystem::remove_stale_temporaries(const std::string& directory) {
  std::vector<std::string> removed;
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return removed;
  while (const struct dirent* entry = ::readdir(listing)) {
    if (!is_temporary_name(entry->d_name)) continue;
    const std::string path = directory + entry->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    // A living job holds its temporary file locked until it is renamed or removed. The name is
    // checked once the lock is granted: the file may have become a set file meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        names_open_file(path, fd) && ::unlink(path.c_str()) == 0)
      removed.push_back(path);
    ::close(fd);
  }
  ::closedir(listing);
  return removed;
}

// Makes a directory and those above it that are missing, for the user alone.
static bool make_private_directories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string piece = path.substr(0, slash);
    if (!piece.empty() && ::mkdir(piece.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string DiskFileSystem::recovery_directory() {
  // The user's state directory: $XDG_STATE_HOME when it is an absolute path, else
  // ~/.local/state.
  std::string state;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    state = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    state = std::string(home) + "/.local/state";
  }
  while (state.size() > 1 && state.back() == '/') state.pop_back();
  return state + "/tolvane/";
}

// A new name is kept only once the directory that holds it is on the disk too.
static void sync_directory_of(const std::string& path);

namespace {

// Opens the directory of recovery files when it is the user's own: a directory itself, not a
// link to one, owned by the user and written by no one else. Another user who could put files
// there could have a job write any bytes into the user's set files. The files in it are then
// opened through this descriptor, so that what was checked is what is used. -1 when it is not
// there, or not to be trusted (`distrust` says why).
int open_private_directory(const std::string& directory, std::string& distrust) {
  int fd;
  do {
    fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  struct stat info;
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
      (info.st_mode & 022) == 0)
    return fd;
  if (fd >= 0 || errno == ELOOP || errno == ENOTDIR)
    distrust = "the recovery directory " + directory +
               " is not a directory of the user's own that only the user may write";
  if (fd >= 0) ::close(fd);
  return -1;
}

std::string untrusted_file(const std::string& path) {
  return "the recovery file " + path +
         " is not a regular file of the user's own with mode 0600 and one link";
}

bool trusted_private_file(int fd, const std::string& path, std::string& distrust) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      (info.st_mode & 07777) == 0600 && info.st_nlink == 1)
    return true;
  distrust = untrusted_file(path);
  return false;
}

// Opens a recovery file in the open directory without following a link and without waiting (a
// FIFO there would wait for a reader or a writer for good), then goes on with it as an ordinary
// file once it is known to be one.
int open_private_file(int directory, const std::string& path, int flags, std::string& distrust) {
  const std::string name = std::filesystem::path(path).filename().string();
  int fd;
  do {
    fd = ::openat(directory, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A symbolic link at the name, or a FIFO that no one reads.
    if (errno == ELOOP || errno == ENXIO) distrust = untrusted_file(path);
    return -1;
  }
  if (!trusted_private_file(fd, path, distrust) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A descriptor closed when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::unique_ptr<OpenFile> DiskFileSystem::create_private(const std::string& path,
                                                         std::string& distrust) {
  const std::string directory = std::filesystem::path(path).parent_path().string();
  if (!make_private_directories(directory)) return nullptr;
  auto file = std::make_unique<DiskFile>();
  const Descriptor held{open_private_directory(directory, distrust)};
  if (held.fd < 0) return nullptr;
  // Made afresh where there is none, for the user alone whatever the umask; one there is emptied
  // only once it is known to be the user's own recovery file, never through a link to another.
  const std::string name = std::filesystem::path(path).filename().string();
  int fd;
  do {
    fd =
        ::openat(held.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    if (::fchmod(fd, 0600) != 0) {
      ::close(fd);
      ::unlinkat(held.fd, name.c_str(), 0);
      return nullptr;
    }
  } else if (errno == EEXIST) {
    fd = open_private_file(held.fd, path, O_WRONLY, distrust);
    if (fd < 0) return nullptr;
    if (::ftruncate(fd, 0) != 0) {
      ::close(fd);
      return nullptr;
    }
  } else {
    return nullptr;
  }
  file->adopt(fd);
  // A new name is kept only once the directory that holds it is on the disk too.
  ::fsync(held.fd);
  return file;
}

std::unique_ptr<OpenFile> DiskFileSystem::open_private(const std::string& path,
                                                       std::string& distrust) {
  const std::string directory = std::filesystem::path(path).parent_path().string();
  auto file = std::make_unique<DiskFile>();
  const Descriptor held{open_private_directory(directory, distrust)};
  if (held.fd < 0) return nullptr;
  const int fd = open_private_file(held.fd, path, O_RDONLY, distrust);
  if (fd < 0) return nullptr;
  file->adopt(fd);
  return file;
}

EntryKind DiskFileSystem::entry_kind(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    // A loop of links names something that can never be made. A link that points at nothing
    // takes the name too: a set file made there would be made wherever the link points.
    if (errno == ELOOP || ::lstat(path.c_str(), &info) == 0) return EntryKind::other;
    return EntryKind::none;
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

// Takes the lock on `fd`, waiting while another holds it: the first try does not wait, and when
// it fails the host hears once that the job waits. The wait looks at the host between short
// sleeps, which a signal cuts short, so that a stopped job does not go on waiting. 0 when the
// lock was granted, otherwise -1 with errno; EINTR when the host is closing.
int wait_for_lock(int fd, int operation, const std::string& path, Host& host, bool& told) {
  long pause_ns = 1000000;
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) return -1;
    if (!told) {
      host.notice(waiting_notice(path));
      told = true;
    }
    host.pump_message();
    if (host.closing()) {
      errno = EINTR;
      return -1;
    }
    const struct timespec pause = {0, pause_ns};
    ::nanosleep(&pause, nullptr);
    if (host.closing()) {
      errno = EINTR;
      return -1;
    }
    pause_ns = std::min(pause_ns * 2, 50000000L);
  }
}

// Takes the hold of `operation` (LOCK_EX or LOCK_SH) on the file that `path` names. A job that
// held the file may have renamed a new one over the name while this one waited: then the file
// held is no longer the set file, and the new one is taken instead.
std::unique_ptr<FileLock> hold_file(const std::string& path, int operation, Host& host) {
  bool told = false;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = open_regular(path, O_RDONLY);
    if (fd < 0) return nullptr;
    const int locked = wait_for_lock(fd, operation, path, host, told);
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

}  // namespace

std::unique_ptr<FileLock> DiskFileSystem::lock(const std::string& path, Host& host) {
  return hold_file(path, LOCK_EX, host);
}

std::unique_ptr<FileLock> DiskFileSystem::lock_shared(const std::string& path, Host& host) {
  return hold_file(path, LOCK_SH, host);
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
  // A new file most often has them already, as the writer's own: nothing to change.
  struct stat made;
  const bool known = ::stat(to.c_str(), &made) == 0;
  // The owner can be kept only where the system allows it; the permission bits always.
  if (!known || made.st_uid != info.st_uid || made.st_gid != info.st_gid) {
    if (::chown(to.c_str(), info.st_uid, info.st_gid) != 0) {
      if (::chown(to.c_str(), static_cast<uid_t>(-1), info.st_gid) != 0) {
        // Neither owner nor group could be given: the file stays the writer's own.
      }
    }
  }
  if (known && (made.st_mode & 07777) == (info.st_mode & 07777)) return true;
  return ::chmod(to.c_str(), info.st_mode & 07777) == 0;
}

static void sync_directory(const std::string& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

static void sync_directory_of(const std::string& path) {
  sync_directory(std::filesystem::path(path).parent_path().string());
}

// The set files of a job lie in one directory: the list stays short.
static void note_renamed_directory(std::vector<std::string>& directories, const std::string& path) {
  std::string directory = std::filesystem::path(path).parent_path().string();
  for (const std::string& noted : directories)
    if (noted == directory) return;
  directories.push_back(std::move(directory));
}

DiskFileSystem::~DiskFileSystem() {
  sync_renames();
}

void DiskFileSystem::sync_renames() {
  for (const std::string& directory : renamed_directories_) sync_directory(directory);
  renamed_directories_.clear();
}

std::size_t DiskFileSystem::group_size() {
  // Each set file of a group holds two files open, its hold and its temporary file; the group
  // takes at most a quarter of the files the process may open, and 64 set files at most, past
  // which a larger group saves nothing more (README).
  constexpr std::size_t kLargestGroup = 64;
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return kLargestGroup;
  return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 8, 1, kLargestGroup);
}

bool DiskFileSystem::rename(const std::string& from, const std::string& to, FileFailure& failure) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    // In a directory with the sticky bit only the owner of a file may replace it.
    failure = errno == EPERM ? FileFailure::refused : FileFailure::failed;
    return false;
  }
  failure = FileFailure::none;
  note_renamed_directory(renamed_directories_, to);
  return true;
}

bool DiskFileSystem::rename_new(const std::string& from, const std::string& to) {
  // A hard link is made only where nothing has the name; the temporary name then goes.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    // A file system without hard links: the name is checked just before the rename instead.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT) return false;
    FileFailure failure;
    return rename(from, to, failure);
  }
  ::unlink(from.c_str());
  note_renamed_directory(renamed_directories_, to);
  return true;
}

bool DiskFileSystem::remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return false;
  // A recovery file that is gone must stay gone, or the next job would put old bytes back.
  sync_directory_of(path);
  return true;
}

}  // namespace tolvane
