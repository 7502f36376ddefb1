// A disk that remembers every operation a job makes on it and can say what a power loss after
// any one of them could leave behind. It stands in for the POSIX disk (platform/posix) call for
// call: the same files made, written, pushed, renamed and removed, the same directories pushed.
// What may be lost before a push follows the rules of README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace tolvane::crashsim {

// What a name held on the disk: a file of the disk (its number) and its bytes.
struct StoredFile {
  int inode = 0;
  std::string bytes;
};
// Every name of the disk and what it holds, by path.
using DiskState = std::map<std::string, StoredFile>;

enum class OperationKind {
  create,     // a new name for a new, empty file (its directory's entry)
  write,      // bytes written into a file at an offset
  truncate,   // a file emptied
  sync_file,  // a file's data pushed to the disk (fsync, fdatasync)
  rename,     // a name moved over another
  link,       // a second name for a file
  unlink,     // a name removed
  sync_dir,   // a directory's entries pushed to the disk
  said,       // a message of the job went out (the log, or a line on standard error)
};

struct Operation {
  OperationKind kind;
  int inode = 0;
  std::string path;  // the name, or the directory pushed, or what was said
  std::string to;    // a rename's or a link's new name
  std::size_t offset = 0;
  std::string bytes;
};

struct LossRules {
  std::size_t block = 4096;  // the unit in which a write not yet pushed is kept or lost
};

class CrashDisk : public FileSystem {
 public:
  // The disk as a power loss left it, or as it stands before the job: every name on the disk.
  explicit CrashDisk(const DiskState& start, std::string recovery_directory);

  // Defers every push of a temporary file's data until the renames of its group are pushed, as
  // a doctored build would that renames before the data is on the disk.
  bool rename_before_data_push = false;
  // How many set files a job commits together.
  std::size_t group = 64;
  // The directory refuses a new file (EACCES) or a rename (EPERM): the in-place way.
  bool refuse_temporary = false;
  bool refuse_rename = false;

  const std::vector<Operation>& operations() const { return operations_; }
  // Notes what the job said at this point of its operations.
  void say(const std::string& message);
  // What the disk holds now, as the job sees it.
  DiskState now() const;
  // Every state the disk may be in after a power loss right after the first `count`
  // operations, each one given to `visit`; false from `visit` stops. Gives how many were
  // visited.
  std::size_t crash_states(std::size_t count, const LossRules& rules,
                           const std::function<bool(const DiskState&)>& visit) const;

  std::string current_directory() override { return "/"; }
  std::vector<FoundFile> find_files(const std::string& directory,
                                    const std::string& pattern) override;
  std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) override;
  std::unique_ptr<OpenFile> create_temporary(const std::string& directory, std::string& path,
                                             FileFailure& failure) override;
  std::vector<std::string> remove_stale_temporaries(const std::string& directory) override;
  std::string recovery_directory() override { return recovery_; }
  std::unique_ptr<OpenFile> create_private(const std::string& path, std::string& distrust) override;
  std::unique_ptr<OpenFile> open_private(const std::string& path, std::string& distrust) override;
  EntryKind entry_kind(const std::string& path) override;
  std::unique_ptr<FileLock> lock(const std::string& path, Host& host) override;
  std::string resolve_links(const std::string& path) override { return path; }
  bool copy_attributes(const std::string& from, const std::string& to) override;
  bool rename(const std::string& from, const std::string& to, FileFailure& failure) override;
  bool rename_new(const std::string& from, const std::string& to) override;
  bool remove(const std::string& path) override;
  void sync_renames() override;
  std::size_t group_size() override { return group; }

  // For the files this disk opens.
  void record(Operation operation);
  std::string& bytes_of(int inode) { return inodes_[inode]; }
  void push_data(int inode);
  // A doctored build's push of a temporary file's data, made only with the push of the renames.
  void defer_data_push(int inode);
  std::set<std::string> held_temporaries;

 private:
  int make_inode();

  std::map<std::string, int> names_;
  std::map<int, std::string> inodes_;
  std::map<int, std::string> start_bytes_;  // what each file held on the disk at the start
  std::map<std::string, int> start_names_;
  std::vector<Operation> operations_;
  std::vector<std::string> renamed_directories_;
  std::vector<int> deferred_pushes_;
  std::string recovery_;
  int next_inode_ = 1;
  TemporaryNames temporary_names_;
};

}  // namespace tolvane::crashsim
