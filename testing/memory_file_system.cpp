/*
 * Keeps a file system in two tables, file bytes by full path and a set of directories, and lets
 * public switches make single operations fail. The bytes of a file sit in a shared string: opening
 * hands that string to a MemoryFile and a rename moves it to another path, so an open handle
 * follows its file. Directories are stored with one closing separator, and a path is brought to
 * that form before it is looked up among them. Temporary files and locks count themselves in and
 * out of the public counters through pointers and references, so the file system must outlive
 * them.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "base/paths.h"

namespace tolvane::testing {

std::string native_path(const std::string& posix_path) {
  if (!kHasDrives) return posix_path;
  // With drives, a relative path gets no "C:", only its separators change: "sets/app.t00" becomes
  // "sets\app.t00", while "/" becomes "C:\".
  std::string path = posix_path[0] == '/' ? "C:" + posix_path : posix_path;
  for (char& c : path)
    if (c == '/') c = kPathSeparator;
  return path;
}

namespace {

// The root directory, where every path of the file system begins.
const std::string& root() {
  static const std::string kRoot = native_path("/");
  return kRoot;
}

// A directory's path with exactly one closing separator.
std::string as_directory(const std::string& path) {
  std::string directory = path;
  while (directory.size() > 1 && is_path_separator(directory.back())) directory.pop_back();
  // The root must not gain a second separator. On POSIX "/" passes the loop uncut and is returned
  // as it is; on Windows "C:\" is cut to "C:" and made whole again. Elsewhere "/work" and
  // "/work//" both become "/work/".
  return directory + kPathSeparator == root() || directory == root() ? root()
                                                                     : directory + kPathSeparator;
}

// An open file over the bytes of one file: reads and writes at its own position, writes
// stopping after a limit, reads failing after one.
class MemoryFile : public OpenFile {
 public:
  // A write limit `once` fails one write only: the next rewind lifts it.
  MemoryFile(std::shared_ptr<std::string> bytes, std::ptrdiff_t write_limit,
             std::ptrdiff_t read_limit, bool once = false)
      : bytes_(std::move(bytes)), write_left_(write_limit), read_left_(read_limit), once_(once) {}
  // A temporary file that stays held while it is open.
  MemoryFile(std::shared_ptr<std::string> bytes, std::ptrdiff_t write_limit, MemoryFileSystem& fs,
             std::string path)
      : MemoryFile(std::move(bytes), write_limit, -1) {
    fs_ = &fs;
    // held_ doubles as the mark that close() has not run yet; fs_ stays set afterwards.
    held_ = &fs.held_temporaries;
    held_path_ = std::move(path);
    held_->insert(held_path_);
    ++fs_->temporaries_open;
  }
  ~MemoryFile() override { close(); }

  std::ptrdiff_t read(void* buffer, std::size_t size) override {
    // The limit counts bytes over the life of the handle, and a rewind does not restore it. With a
    // limit of 10 and a buffer of 8, reads of a longer file give 8, 2 and then -1. A negative
    // limit means none.
    if (read_left_ == 0) return -1;
    if (read_left_ > 0) size = std::min(size, static_cast<std::size_t>(read_left_));
    const std::size_t got =
        position_ < bytes_->size() ? std::min(size, bytes_->size() - position_) : 0;
    std::copy_n(bytes_->data() + position_, got, static_cast<char*>(buffer));
    position_ += got;
    if (read_left_ > 0) read_left_ -= static_cast<std::ptrdiff_t>(got);
    return static_cast<std::ptrdiff_t>(got);
  }
  std::size_t write(const void* data, std::size_t size) override {
    // What fits is stored and its size returned: with 10 bytes left, a write of 16 puts 10 and
    // later ones put 0. A write that fits exactly does not set cut_.
    if (write_left_ >= 0 && size > static_cast<std::size_t>(write_left_)) {
      size = static_cast<std::size_t>(write_left_);
      cut_ = true;
    }
    // The string only grows here, so writing over the start of a longer file keeps its tail.
    if (bytes_->size() < position_ + size) bytes_->resize(position_ + size);
    std::copy_n(static_cast<const char*>(data), size, bytes_->data() + position_);
    position_ += size;
    if (write_left_ >= 0) write_left_ -= static_cast<std::ptrdiff_t>(size);
    return size;
  }
  bool rewind() override {
    // The limit is lifted only after a write was cut, so a rewind ahead of the first write leaves
    // the fault in place.
    if (once_ && cut_) write_left_ = -1;
    position_ = 0;
    return true;
  }
  bool sync() override { return fs_ == nullptr || !fs_->fail_data_sync; }
  bool sync_data() override {
    if (fs_ == nullptr) return true;
    // The peak is recorded before the result is decided, so a sync that fails counts as well.
    fs_->most_locks_at_data_sync = std::max(fs_->most_locks_at_data_sync, fs_->locks_held);
    return !fs_->fail_data_sync;
  }
  bool close() override {
    // The destructor calls close() again, so held_ is cleared by the first call; otherwise
    // temporaries_open would drop twice. The name leaves the set as it was given at creation, even
    // if the file was renamed meanwhile.
    if (held_ != nullptr) {
      held_->erase(held_path_);
      --fs_->temporaries_open;
    }
    held_ = nullptr;
    return true;
  }
  // The bytes are the file: they go with it when it is renamed.
  std::string identity() override {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(bytes_.get()));
    return text;
  }

 private:
  std::shared_ptr<std::string> bytes_;
  MemoryFileSystem* fs_ = nullptr;  // a temporary file's
  std::set<std::string>* held_ = nullptr;
  std::string held_path_;
  std::size_t position_ = 0;
  std::ptrdiff_t write_left_;
  std::ptrdiff_t read_left_;
  bool once_;
  bool cut_ = false;  // a write was cut short
};

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  add_directory(root());
  // Default member values are set before this body runs, so working_directory is ready here. A
  // test that changes it later has to add the new directory itself if it must exist.
  add_directory(working_directory);
}

void MemoryFileSystem::add_directory(const std::string& path) {
  std::string directory = as_directory(path);
  // Walks up to the root so that no directory lacks its parents: "/a/b" puts in "/a/b/", "/a/" and
  // "/". The closing separator is cut off before directory_of is asked for the parent.
  while (!directory.empty()) {
    directories_.insert(directory);
    if (directory == root()) break;
    directory = directory_of(directory.substr(0, directory.size() - 1));
  }
}

void MemoryFileSystem::write(const std::string& path, const std::string& bytes) {
  add_directory(directory_of(path));
  // A new string replaces the old one instead of being written into it, so a handle opened earlier
  // keeps the former bytes.
  files_[path] = std::make_shared<std::string>(bytes);
}

std::string MemoryFileSystem::read(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) throw std::runtime_error("no file " + path);
  return *it->second;
}

bool MemoryFileSystem::exists(const std::string& path) const {
  return files_.count(path) != 0 || directories_.count(as_directory(path)) != 0;
}

std::vector<std::string> MemoryFileSystem::listing(const std::string& directory) const {
  const std::string parent = as_directory(directory);
  std::vector<std::string> names;
  for (const auto& [path, bytes] : files_)
    if (directory_of(path) == parent) names.push_back(path.substr(parent.size()));
  // Direct children only, as for files. The name also loses its closing separator: "/sets/" under
  // "/" gives substr(1, 4), which is "sets".
  for (const std::string& path : directories_)
    if (path != parent && path != root() && directory_of(path.substr(0, path.size() - 1)) == parent)
      names.push_back(path.substr(parent.size(), path.size() - parent.size() - 1));
  std::sort(names.begin(), names.end());
  return names;
}

std::string MemoryFileSystem::current_directory() {
  return working_directory;
}

std::vector<FoundFile> MemoryFileSystem::find_files(const std::string& directory,
                                                    const std::string& pattern) {
  // An unset switch must not match an empty pattern, hence the first test.
  if (!out_of_memory_pattern.empty() && pattern == out_of_memory_pattern) throw std::bad_alloc();
  // No directory, or a drive alone, stands for the working directory.
  const bool current = directory.empty() || drive_length(directory) == directory.size();
  const std::string parent = as_directory(current ? working_directory : directory);
  std::vector<FoundFile> found;
  for (const auto& [path, bytes] : files_) {
    if (directory_of(path) != parent) continue;
    const std::string name = path.substr(parent.size());
    // Names that begin with a dot are passed over, which also hides the files that
    // create_temporary makes.
    if (name.empty() || name[0] == '.' || !search_finds(pattern, name)) continue;
    found.push_back({name, bytes->size()});
  }
  sort_in_search_order(found);
  keep_named_file(pattern, found);
  return found;
}

std::unique_ptr<OpenFile> MemoryFileSystem::open(const std::string& path, OpenMode mode) {
  auto it = files_.find(path);
  if (it == files_.end() || path == refuse_open_path) return nullptr;
  if (mode == OpenMode::read_write && path == read_only_path) return nullptr;
  const std::ptrdiff_t read_limit = path == failing_read_path ? failing_read_after : -1;
  // A write limit of 0 makes a file opened for reading take no bytes: write() returns 0.
  if (mode == OpenMode::read) return std::make_unique<MemoryFile>(it->second, 0, read_limit);
  return std::make_unique<MemoryFile>(it->second, in_place_write_limit, read_limit, true);
}

std::unique_ptr<OpenFile> MemoryFileSystem::create_temporary(const std::string& directory,
                                                             std::string& path,
                                                             FileFailure& failure) {
  path.clear();
  // The cause is set before the test so that one return serves every failure. A missing directory
  // counts as failed, and refused wins when both switches are on.
  failure = refuse_temporary ? FileFailure::refused : FileFailure::failed;
  if (refuse_temporary || fail_temporary || directories_.count(as_directory(directory)) == 0)
    return nullptr;
  failure = FileFailure::none;
  char name[32];
  // The counter never goes back, so a name is not used twice in one file system; the first is
  // ".tolvane-0000000001".
  std::snprintf(name, sizeof name, ".tolvane-%010d", ++temporaries_made_);
  path = as_directory(directory) + name;
  auto bytes = std::make_shared<std::string>();
  // Table and handle share the string, so what is written can be read by path at once, before the
  // file is closed.
  files_[path] = bytes;
  return std::make_unique<MemoryFile>(bytes, temporary_write_limit, *this, path);
}

std::vector<std::string> MemoryFileSystem::remove_stale_temporaries(const std::string& directory) {
  std::vector<std::string> removed;
  const std::string parent = as_directory(directory.empty() ? working_directory : directory);
  for (const std::string& name : listing(parent)) {
    const std::string path = parent + name;
    // The erase comes last and its count decides: a directory with such a name is not in files_,
    // so it is not reported. The loop runs over the copy that listing() made, which erasing does
    // not disturb.
    if (is_temporary_name(name) && held_temporaries.count(path) == 0 && files_.erase(path) != 0)
      removed.push_back(path);
  }
  return removed;
}

std::string MemoryFileSystem::recovery_directory() {
  return recovery;
}

std::unique_ptr<OpenFile> MemoryFileSystem::create_private(const std::string& path,
                                                           std::string& distrust) {
  // A plain refusal leaves distrust as it was; only a distrusted path fills in the reason, so the
  // caller can tell the two apart.
  if (refuse_private) return nullptr;
  if (!distrust_private.empty() &&
      (distrust_private_path.empty() || distrust_private_path == path)) {
    distrust = distrust_private;
    return nullptr;
  }
  add_directory(directory_of(path));
  auto bytes = std::make_shared<std::string>();
  // A file already at this path is replaced by an empty one.
  files_[path] = bytes;
  return std::make_unique<MemoryFile>(bytes, -1, -1);
}

std::unique_ptr<OpenFile> MemoryFileSystem::open_private(const std::string& path,
                                                         std::string& distrust) {
  auto it = files_.find(path);
  // Absence is tested before distrust, so a missing file gives null without a reason even when the
  // switch is set.
  if (it == files_.end()) return nullptr;
  if (!distrust_private.empty() &&
      (distrust_private_path.empty() || distrust_private_path == path)) {
    distrust = distrust_private;
    return nullptr;
  }
  return std::make_unique<MemoryFile>(it->second, 0, -1);
}

bool MemoryFileSystem::is_directory(const std::string& path) const {
  return directories_.count(as_directory(path)) != 0;
}

EntryKind MemoryFileSystem::entry_kind(const std::string& path) {
  if (files_.count(path) != 0) return EntryKind::regular_file;
  return is_directory(path) ? EntryKind::directory : EntryKind::none;
}

namespace {

// Counts a hold for as long as it lives and shuts nobody out: two locks on one path both succeed.
// A shared hold adds to both counters, so after one lock() and two lock_shared() locks_held is 3
// and shared_locks_held is 2.
class MemoryFileLock : public FileLock {
 public:
  explicit MemoryFileLock(int& held, int* shared = nullptr) : held_(held), shared_(shared) {
    ++held_;
    if (shared_ != nullptr) ++*shared_;
  }
  ~MemoryFileLock() override {
    --held_;
    if (shared_ != nullptr) --*shared_;
  }

 private:
  int& held_;
  int* shared_;
};

}  // namespace

std::unique_ptr<FileLock> MemoryFileSystem::lock(const std::string& path, Host&) {
  if (files_.count(path) == 0 || path == refuse_open_path) return nullptr;
  return std::make_unique<MemoryFileLock>(locks_held);
}

std::unique_ptr<FileLock> MemoryFileSystem::lock_shared(const std::string& path, Host&) {
  if (files_.count(path) == 0 || path == refuse_open_path) return nullptr;
  return std::make_unique<MemoryFileLock>(locks_held, &shared_locks_held);
}

std::string MemoryFileSystem::resolve_links(const std::string& path) {
  return path;
}

bool MemoryFileSystem::copy_attributes(const std::string& from, const std::string& to) {
  // No attributes are kept, so the result tells only whether both files exist.
  return files_.count(from) != 0 && files_.count(to) != 0;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to,
                              FileFailure& failure) {
  auto it = files_.find(from);
  // Everything is checked before the tables change, so a failed rename leaves both paths as they
  // were. A missing source or a directory at the target counts as failed, not refused.
  failure = refuse_rename ? FileFailure::refused : FileFailure::failed;
  if (refuse_rename || fail_rename || it == files_.end() || is_directory(to)) return false;
  failure = FileFailure::none;
  most_locks_at_rename = std::max(most_locks_at_rename, locks_held);
  // The target path takes over the string itself, not a copy: a handle on the source is now on the
  // target, and one on a replaced file keeps the old bytes.
  files_[to] = it->second;
  files_.erase(from);
  ++renames_not_synced;
  return true;
}

void MemoryFileSystem::sync_renames() {
  // A push with nothing waiting is not counted: three renames followed by two calls add 1 to
  // rename_syncs.
  if (renames_not_synced == 0) return;
  renames_not_synced = 0;
  ++rename_syncs;
}

bool MemoryFileSystem::rename_new(const std::string& from, const std::string& to) {
  FileFailure failure;
  // exists() also sees directories, so neither kind of entry is replaced. The cause of a failure
  // is dropped.
  return !exists(to) && rename(from, to, failure);
}

bool MemoryFileSystem::remove(const std::string& path) {
  // Directories are not removed and give false. An open handle keeps the bytes of a removed file
  // alive.
  return files_.erase(path) != 0;
}

}  // namespace tolvane::testing
