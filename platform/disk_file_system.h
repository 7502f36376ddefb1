// The real file system: the disk as the operating system gives it.
#pragma once

#include <string>
#include <vector>

#include "base/file_system.h"

namespace tolvane {

class DiskFileSystem : public FileSystem {
 public:
  // Pushes what is still to be pushed.
  ~DiskFileSystem() override;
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
  std::string resolve_links(const std::string& path) override;
  bool copy_attributes(const std::string& from, const std::string& to) override;
  bool rename(const std::string& from, const std::string& to, FileFailure& failure) override;
  bool rename_new(const std::string& from, const std::string& to) override;
  bool remove(const std::string& path) override;
  void sync_renames() override;
  std::size_t group_size() override;

 private:
  std::vector<std::string> renamed_directories_;  // not yet pushed to the disk
  TemporaryNames temporary_names_;  // seeded once: a fresh seed for every file costs more
};

}  // namespace tolvane
