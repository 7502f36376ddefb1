// Small fixtures shared by the tests: a fresh temporary directory and whole-file helpers.
#pragma once

#include <string>
#include <vector>

#include "base/paths.h"

namespace tolvane::testing {

// A new, empty directory that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file in the directory.
  std::string file(const std::string& name) const { return path_ + kPathSeparator + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& contents);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

#ifndef _WIN32
// Whether the shell finds the program (an editor a test drives, say).
bool has_program(const std::string& name);
// Runs a shell command in the directory; its exit status as std::system gives it.
int run_in(const TempDir& dir, const std::string& command);
#endif

}  // namespace tolvane::testing

#include <cstddef>
#include <memory>

#include "base/host.h"
#include "base/job.h"
#include "base/set_image.h"
#include "platform/disk_file_system.h"

namespace tolvane::testing {

// The real disk, with a working directory of the test's choosing and writes that can be made
// to fail.
class TestFileSystem : public DiskFileSystem {
 public:
  std::string working_directory;  // empty: the process's own
  // Writes into temporary files stop after this many bytes (negative: never).
  std::ptrdiff_t temporary_write_limit = -1;
  bool refuse_temporary = false;  // the directory takes no new file
  bool refuse_rename = false;     // no set file may be replaced (a sticky directory)
  // The directory of the recovery files (empty: the user's own); "-": there is none.
  std::string recovery;
  // Writes over a set file opened for reading and writing stop after this many bytes, once, as
  // a write error does: after a rewind the file takes writes again.
  std::ptrdiff_t in_place_write_limit = -1;
  std::string refuse_open_path;  // this file cannot be opened
  // Reads of this file fail once this many bytes were read.
  std::string failing_read_path;
  std::ptrdiff_t failing_read_after = 0;

  std::string current_directory() override;
  std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) override;
  std::unique_ptr<OpenFile> create_temporary(const std::string& directory, std::string& path,
                                             FileFailure& failure) override;
  bool rename(const std::string& from, const std::string& to, FileFailure& failure) override;
  std::string recovery_directory() override;
};

// Whether the build runs under the address sanitizer, which keeps its own allocator and needs
// the address space: the tests that limit either skip under it.
inline bool built_with_address_sanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// A job as the line loop leaves it for one line of the text file /t/app.t00.
Job line_job(bool search_mode, int line_number);

// The bytes of a new set file.
std::string default_set_file_bytes();
void write_set_file(const std::string& path, const SetImage& image);
SetImage read_set_file(const std::string& path);

// A host with no window system that keeps what it is told.
class NoticeHost : public QuietHost {
 public:
  void notice(const std::string& line) override { notices += line; }
  std::string notices;
};

// Runs a job with no window system and returns the log as a console shows it, and the notices.
struct JobRun {
  std::unique_ptr<Job> job = std::make_unique<Job>();
  int result = 0;
  std::string log;
  std::string notices;
};
JobRun run_test_job(FileSystem& fs, RunMode run_mode, const std::string& input,
                    const std::string& output = {});

// Names of the files in a directory, sorted, hidden ones included.
std::vector<std::string> directory_listing(const std::string& directory);

}  // namespace tolvane::testing
