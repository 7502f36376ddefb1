// The file system as the compiler sees it: a file search by wildcard pattern, whole-file streams,
// holds on a set file, and the few operations that replace a set file without ever leaving it
// half written. The disk's is DiskFileSystem, one for each platform (platform/); the tests use a
// file system in memory whose operations can be made to fail (testing/), or wrap the disk's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/host.h"

namespace tolvane {

// One directory entry found by the file search: its own name (no directory) and its size.
struct FoundFile {
  std::string name;
  std::uint64_t size = 0;
};

enum class OpenMode {
  read,        // "rb"
  read_write,  // "r+b": the file must exist and be writable; nothing is truncated
};

class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Reads up to `size` bytes; returns how many were read (fewer at the end of the file), or -1
  // when the read failed.
  virtual std::ptrdiff_t read(void* buffer, std::size_t size) = 0;
  // Writes up to `size` bytes; returns how many were written.
  virtual std::size_t write(const void* data, std::size_t size) = 0;
  // Moves the file position back to the start of the file.
  virtual bool rewind() = 0;
  // Pushes what was written down to the disk.
  virtual bool sync() = 0;
  // Pushes the data written down to the disk, with what is needed to read it back (its size),
  // but not the times of the file: enough for a file that gets its name afterwards.
  virtual bool sync_data() { return sync(); }
  // Starts writing what was written out to the disk without waiting for it, so that a later
  // sync_data waits for less, and the disk takes the files of a group while the next ones are
  // compiled. Promises nothing: only sync_data does.
  virtual void start_sync_data() {}
  // Closes the file; false when what was written could not be kept.
  virtual bool close() = 0;
  // What the file is on its disk (its device and its number there), the same through every name
  // it has; empty when the system does not say. A recovery file is named after it.
  virtual std::string identity() = 0;
};

// Why a new file or a new name was not made: the directory refuses it (no permission, a disk that
// takes no writes, a sticky directory whose file another user owns), or something else failed
// (no file handles left, a full disk, an error of the disk).
enum class FileFailure { none, refused, failed };

// What a name stands for, symbolic links followed.
enum class EntryKind {
  none,          // nothing, or a link that points at nothing
  regular_file,  // a file that a set file or a text file can be
  directory,
  other,  // a device, FIFO or socket, or a loop of links: never read, made or replaced
};

// An exclusive hold on one set file, from reading it to replacing it; released when destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The current working directory, without a trailing separator (except for the root).
  virtual std::string current_directory() = 0;

  // The regular files in `directory` (symbolic links followed) that `pattern` finds
  // (search_finds), leaving out names that begin with "." and files that the system marks
  // hidden or system, in search order; a pattern without a wildcard finds one file at most
  // (keep_named_file). An empty directory means the current one; a drive alone ("D:"), that
  // drive's current directory.
  virtual std::vector<FoundFile> find_files(const std::string& directory,
                                            const std::string& pattern) = 0;

  // Opens a regular file; null for anything else, and when it cannot be opened.
  virtual std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) = 0;

  // Creates a new, empty file for writing under a fresh name in `directory`, exclusively and
  // hidden from the file search, and holds it for as long as it is open, so that no other job
  // takes it for one left behind; its path is put into `path`. Null, with the reason in
  // `failure`, when it cannot be made.
  virtual std::unique_ptr<OpenFile> create_temporary(const std::string& directory,
                                                     std::string& path, FileFailure& failure) = 0;

  // Removes the temporary files in `directory` that no living job holds (left by a job that was
  // killed) and returns their paths.
  virtual std::vector<std::string> remove_stale_temporaries(const std::string& directory) = 0;

  // The directory of this user's recovery files, with its closing separator, whether it exists
  // yet or not; empty when there is none.
  virtual std::string recovery_directory() = 0;

  // Creates a recovery file for writing that only the user may read, or empties the one there,
  // making the directories above it that are missing, for the user alone. Its directory is taken
  // only when it is a directory of the user's own (not reached through a link) that no one else
  // may write, and a file there only when it is a regular file of the user's own with mode 0600
  // and one link; no link is followed and nothing is waited for. Null when it cannot be made;
  // when something there is not to be trusted, `distrust` says what and why.
  virtual std::unique_ptr<OpenFile> create_private(const std::string& path,
                                                   std::string& distrust) = 0;

  // Opens a recovery file for reading, trusted as create_private trusts one: null when there is
  // none, and null with `distrust` saying why when it or its directory is not to be trusted.
  virtual std::unique_ptr<OpenFile> open_private(const std::string& path,
                                                 std::string& distrust) = 0;

  virtual EntryKind entry_kind(const std::string& path) = 0;

  // Takes the exclusive hold on the file that `path` names, and makes sure that the name still
  // names the file held (the job before may have renamed a new file there). When another job
  // holds it, says so to the host once and waits, until the hold is granted or the host is
  // closing. Null when the file cannot be held or the wait was stopped (host.closing()).
  virtual std::unique_ptr<FileLock> lock(const std::string& path, Host& host) = 0;

  // Takes a shared hold on the file that `path` names, as a reader does: readers hold it
  // together, and none of them while a job holds it to write it. Waits as `lock` does. Where the
  // system has no shared holds, it is the exclusive one.
  virtual std::unique_ptr<FileLock> lock_shared(const std::string& path, Host& host) {
    return lock(path, host);
  }

  // The path of the file that `path` finally names, symbolic links followed; `path` itself when
  // it is no link.
  virtual std::string resolve_links(const std::string& path) = 0;

  // Gives `to` the permission bits of `from`, and its owner where the system allows.
  virtual bool copy_attributes(const std::string& from, const std::string& to) = 0;

  // Renames `from` over `to` in one step; when it cannot, says why in `failure`.
  virtual bool rename(const std::string& from, const std::string& to, FileFailure& failure) = 0;

  // Renames `from` to `to` only while nothing has that name: a set file that another job made
  // in the meantime is never replaced.
  virtual bool rename_new(const std::string& from, const std::string& to) = 0;

  virtual bool remove(const std::string& path) = 0;

  // Pushes to the disk the directories that renames went into since the last push, so that the
  // renames outlast a stop of the machine. A job pushes once for each group of set files it
  // commits, rather than once for every set file: a rename is whole either way, and until the
  // push a stop of the machine can only leave a set file as it was.
  virtual void sync_renames() {}

  // How many set files a job commits together: their temporary files are written, then pushed
  // to the disk one after another, so that the disk takes them in one go, then renamed, and
  // the directory is pushed once. Each set file of a group keeps its hold and its temporary
  // file open until the group is committed. 1: each set file is written and renamed on its
  // own.
  virtual std::size_t group_size() { return 1; }
};

// Whether `name` matches the wildcard `pattern` without regard to the case of ASCII letters:
// "*" matches any run of characters (dots included), "?" exactly one.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Whether the file search with `pattern` finds the entry `name`: the file names and the
// extensions (from the last dot) are matched each on their own, so that "app.0*" finds app.000
// but not app.000.bak.
bool search_finds(std::string_view pattern, std::string_view name);

// A pattern without "*" or "?" names one file: the one of exactly that name when there is one,
// else the first found in search order. `found` is in search order.
void keep_named_file(std::string_view pattern, std::vector<FoundFile>& found);

// The order in which the file search yields what it finds: by the lower-cased names, and names
// that differ only in case by the names as they are, so that every run takes them alike.
bool comes_first_in_search(const std::string& a, const std::string& b);
void sort_in_search_order(std::vector<FoundFile>& found);

// Fresh names for the temporary file of a set file being written: ".tolvane-" and ten random
// letters or digits, so that the file search leaves them out and no two jobs meet.
class TemporaryNames {
 public:
  TemporaryNames();
  std::string next();

 private:
  std::mt19937 random_;
};

// Whether `name` is one that TemporaryNames makes: ".tolvane-" and ten letters or digits.
bool is_temporary_name(std::string_view name);

// The line that says a job waits for another one's hold on a set file.
std::string waiting_notice(const std::string& path);

// The line that says a temporary file left behind was removed.
std::string removed_temporary_notice(const std::string& path);

// Reads until `size` bytes are read or the file ends; -1 when a read failed.
std::ptrdiff_t read_fully(OpenFile& file, void* buffer, std::size_t size);

}  // namespace tolvane
