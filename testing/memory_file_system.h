// A file system held in memory for the tests of the job: files and directories by their full
// path, written as this system writes paths (on Windows on drive C:), and switches that make an
// operation fail as a full disk, a refused rename or a directory that takes no new file would.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace tolvane::testing {

// A path written as on POSIX ("/sets/app.t00") as this system writes it: the same where there
// are no drives, on drive C: with "\" separators on Windows ("C:\sets\app.t00").
std::string native_path(const std::string& posix_path);

class MemoryFileSystem : public FileSystem {
 public:
  // Starts with the root directory "/" and the working directory "/work" (native_path).
  MemoryFileSystem();

  // Fault switches.
  std::ptrdiff_t temporary_write_limit = -1;  // writes into temporary files stop after this many
  bool refuse_temporary = false;              // no directory takes a new file
  bool fail_temporary = false;                // making a new file fails (no file handles left)
  bool refuse_rename = false;                 // no file may be replaced (a sticky directory)
  bool fail_rename = false;                   // renames fail (an error of the disk)
  bool refuse_private = false;                // the recovery directory takes no file
  // The recovery directory, or the recovery file of this path, is not to be trusted (another
  // user's, or one that others may write): what the file system says of it.
  std::string distrust_private;
  std::string distrust_private_path;  // empty: the whole directory
  bool fail_data_sync = false;        // pushing a temporary file's data fails (EIO)
  std::string out_of_memory_pattern;  // the file search for it runs out of memory
  // Writes over an opened file stop after this many bytes, once, as a write error does: after a
  // rewind the file takes writes again.
  std::ptrdiff_t in_place_write_limit = -1;
  std::string refuse_open_path;           // this file cannot be opened or held
  std::string read_only_path;             // this file cannot be opened for writing
  std::string failing_read_path;          // reads of this file fail once...
  std::ptrdiff_t failing_read_after = 0;  // ...this many bytes were read

  std::string working_directory = native_path("/work");
  // The directory of the recovery files; empty: there is none.
  std::string recovery = native_path("/state/tolvane/");
  // Temporary files that a living job holds: the job's own while they are open, and any that a
  // test names for another job.
  std::set<std::string> held_temporaries;

  // How many set files a job commits together, as the disk of this system does.
  std::size_t group = 64;

  int locks_held = 0;         // holds on set files not yet released
  int shared_locks_held = 0;  // of them, the shared holds of readers
  int temporaries_open = 0;   // temporary files made and not yet closed
  // The set files held when a temporary file's data was pushed, and when one was renamed: the
  // most of each.
  int most_locks_at_data_sync = 0;
  int most_locks_at_rename = 0;
  int renames_not_synced = 0;  // renames made since the last push to the disk
  int rename_syncs = 0;        // pushes that had renames to push

  // Setting up and looking at the files. A file's directories are made as needed.
  void add_directory(const std::string& path);
  void write(const std::string& path, const std::string& bytes);
  std::string read(const std::string& path) const;
  bool exists(const std::string& path) const;
  // The names in a directory (with its closing separator), hidden ones included, sorted.
  std::vector<std::string> listing(const std::string& directory) const;

  std::string current_directory() override;
  std::vector<FoundFile> find_files(const std::string& directory,
                                    const std::string& pattern) override;
  std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) override;
  std::unique_ptr<OpenFile> create_temporary(const std::string& directory, std::string& path,
                                             FileFailure& failure) override;
  std::vector<std::string> remove_stale_temporaries(const std::string& directory) override;
  std::string recovery_directory() override;
  std::unique_ptr<OpenFile> create_private(const std::string& path, std::string& distrust) override;
  std::unique_ptr<OpenFile> open_private(const std::string& path, std::string& distrust) override;
  EntryKind entry_kind(const std::string& path) override;
  std::unique_ptr<FileLock> lock(const std::string& path, Host& host) override;
  std::unique_ptr<FileLock> lock_shared(const std::string& path, Host& host) override;
  bool is_directory(const std::string& path) const;
  std::string resolve_links(const std::string& path) override;
  bool copy_attributes(const std::string& from, const std::string& to) override;
  bool rename(const std::string& from, const std::string& to, FileFailure& failure) override;
  bool rename_new(const std::string& from, const std::string& to) override;
  bool remove(const std::string& path) override;
  void sync_renames() override;
  std::size_t group_size() override { return group; }

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::set<std::string> directories_;  // each with its closing separator
  int temporaries_made_ = 0;
};

}  // namespace tolvane::testing
