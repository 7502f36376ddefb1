// A job killed at any file operation: every set file is as it was or fully compiled, once the
// next job has put back what a recovery file holds and removed what the killed job left.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "setfile/defaults.h"
#include "setfile/recovery.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::NoticeHost;
using testing::read_file;
using testing::TempDir;
using testing::TestFileSystem;
using testing::write_file;

// What ends the job at the chosen operation, as a kill would: it unwinds past everything.
struct Killed {};

// Counts every operation on the file system and on the files it opens; the chosen one is never
// done, and nothing is done after it: the files the job had open are only let go of, as the
// system does for a program that was killed.
class KillingFileSystem : public FileSystem {
 public:
  KillingFileSystem(FileSystem& inner, int kill_at) : inner_(inner), left_(kill_at) {}

  bool killed() const { return dead_; }

  // Counts one operation; throws at the chosen one. False once the job is dead.
  bool step() {
    if (dead_) return false;
    if (--left_ == 0) {
      dead_ = true;
      throw Killed{};
    }
    return true;
  }

  std::string current_directory() override {
    step();
    return inner_.current_directory();
  }
  std::vector<FoundFile> find_files(const std::string& directory,
                                    const std::string& pattern) override {
    step();
    return inner_.find_files(directory, pattern);
  }
  std::unique_ptr<OpenFile> open(const std::string& path, OpenMode mode) override {
    step();
    return wrap(inner_.open(path, mode));
  }
  std::unique_ptr<OpenFile> create_temporary(const std::string& directory, std::string& path,
                                             FileFailure& failure) override {
    step();
    return wrap(inner_.create_temporary(directory, path, failure));
  }
  std::vector<std::string> remove_stale_temporaries(const std::string& directory) override {
    step();
    return inner_.remove_stale_temporaries(directory);
  }
  std::string recovery_directory() override { return inner_.recovery_directory(); }
  std::unique_ptr<OpenFile> create_private(const std::string& path,
                                           std::string& distrust) override {
    step();
    return wrap(inner_.create_private(path, distrust));
  }
  std::unique_ptr<OpenFile> open_private(const std::string& path, std::string& distrust) override {
    step();
    return wrap(inner_.open_private(path, distrust));
  }
  EntryKind entry_kind(const std::string& path) override {
    step();
    return inner_.entry_kind(path);
  }
  std::unique_ptr<FileLock> lock(const std::string& path, Host& host) override {
    step();
    return inner_.lock(path, host);
  }
  std::unique_ptr<FileLock> lock_shared(const std::string& path, Host& host) override {
    step();
    return inner_.lock_shared(path, host);
  }
  std::string resolve_links(const std::string& path) override { return inner_.resolve_links(path); }
  bool copy_attributes(const std::string& from, const std::string& to) override {
    return step() && inner_.copy_attributes(from, to);
  }
  bool rename(const std::string& from, const std::string& to, FileFailure& failure) override {
    return step() && inner_.rename(from, to, failure);
  }
  bool rename_new(const std::string& from, const std::string& to) override {
    return step() && inner_.rename_new(from, to);
  }
  bool remove(const std::string& path) override { return step() && inner_.remove(path); }
  void sync_renames() override {
    if (step()) inner_.sync_renames();
  }
  std::size_t group_size() override { return inner_.group_size(); }

 private:
  class KillingFile : public OpenFile {
   public:
    KillingFile(KillingFileSystem& fs, std::unique_ptr<OpenFile> inner)
        : fs_(fs), inner_(std::move(inner)) {}
    std::ptrdiff_t read(void* buffer, std::size_t size) override {
      return fs_.step() ? inner_->read(buffer, size) : -1;
    }
    std::size_t write(const void* data, std::size_t size) override {
      return fs_.step() ? inner_->write(data, size) : 0;
    }
    bool rewind() override { return fs_.step() && inner_->rewind(); }
    bool sync() override { return fs_.step() && inner_->sync(); }
    bool sync_data() override { return fs_.step() && inner_->sync_data(); }
    bool close() override { return fs_.step() && inner_->close(); }
    std::string identity() override { return inner_->identity(); }

   private:
    KillingFileSystem& fs_;
    std::unique_ptr<OpenFile> inner_;
  };

  std::unique_ptr<OpenFile> wrap(std::unique_ptr<OpenFile> file) {
    if (!file) return file;
    return std::make_unique<KillingFile>(*this, std::move(file));
  }

  FileSystem& inner_;
  int left_;
  bool dead_ = false;
};

std::string set_file_bytes(int rate) {
  SetImage image;
  image = new_set_image();
  write_word(image, layout::kScreenBlock + layout::screen::kRate, rate);
  return std::string(image.begin(), image.end());
}

std::vector<std::string> temporary_files(const std::string& directory) {
  std::vector<std::string> left;
  for (const std::string& name : testing::directory_listing(directory))
    if (name.rfind(".tolvane-", 0) == 0) left.push_back(name);
  return left;
}

// The sweep over both ways of writing a set file: replaced through a temporary file, and written
// over in place where the directory takes no new file; for a compile of a text file over two set
// files, and for a job over lines that no file holds, as --set runs, over one.
TEST(RunJobKillTest, AJobKilledAtAnyFileOperationLeavesEverySetFileOldOrNew) {
  const std::string old_bytes = set_file_bytes(77), new_bytes = set_file_bytes(50);
  for (int sweep = 0; sweep < 4; ++sweep) {
    const bool in_place = sweep % 2 == 1;
    const bool over_lines = sweep >= 2;
    SCOPED_TRACE(in_place ? "written over in place" : "replaced through a temporary file");
    SCOPED_TRACE(over_lines ? "a job over lines" : "a compile of a text file");
    TempDir dir, state;
    const std::vector<std::string> set_files =
        over_lines ? std::vector<std::string>{dir.file("app.000")}
                   : std::vector<std::string>{dir.file("app.000"), dir.file("app.001")};
    write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
    TestFileSystem disk;
    disk.recovery = state.path();
    disk.refuse_temporary = in_place;
    int points = 0, recovered = 0, left_behind = 0;
    for (int kill_at = 1;; ++kill_at) {
      SCOPED_TRACE(kill_at);
      for (const std::string& path : set_files) write_file(path, old_bytes);
      KillingFileSystem killing(disk, kill_at);
      Job job;
      NoticeHost host;
      bool finished = true;
      try {
        if (over_lines)
          run_job_over_text(job, killing, host, "--set", "Screen_Rate = 50\n", dir.file("app.000"));
        else
          run_job(job, killing, host, RunMode::derived, dir.file("app.t00"), "");
      } catch (const Killed&) {
        finished = false;
      }
      if (finished) {
        for (const std::string& path : set_files) EXPECT_EQ(read_file(path), new_bytes) << path;
        break;
      }
      ++points;
      // Right after the kill each set file is old or new, or its recovery file holds it.
      for (const std::string& path : set_files) {
        const std::string bytes = read_file(path);
        if (bytes == old_bytes || bytes == new_bytes) continue;
        std::unique_ptr<OpenFile> file = disk.open(path, OpenMode::read);
        ASSERT_TRUE(file);
        const std::string recovery = recovery_file_path(disk, *file);
        ASSERT_TRUE(testing::file_exists(recovery)) << path << " is torn, with nothing to recover";
        // The path, a NUL, the old bytes and the new ones.
        const std::string kept = read_file(recovery);
        const std::size_t old_start = kept.find('\0') + 1;
        ASSERT_EQ(kept.size(), old_start + 2 * kSetFileSize);
        EXPECT_EQ(kept.substr(old_start, kSetFileSize), old_bytes);
        EXPECT_EQ(kept.substr(old_start + kSetFileSize), new_bytes);
      }
      if (!testing::directory_listing(state.path()).empty()) ++recovered;
      if (!temporary_files(dir.path()).empty()) ++left_behind;

      // The next job puts back what it finds and removes what was left; a search changes
      // nothing else.
      Job next;
      NoticeHost next_host;
      run_job(next, disk, next_host, RunMode::search, dir.file("app.t00"), dir.file("app.0*"));
      for (const std::string& path : set_files) {
        const std::string bytes = read_file(path);
        EXPECT_TRUE(bytes == old_bytes || bytes == new_bytes) << path;
      }
      EXPECT_EQ(testing::directory_listing(state.path()), std::vector<std::string>{});
      EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>{});
      if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(points, over_lines ? 10 : 20);
    // The sweep reached the points that matter: a recovery file left behind in place, a
    // temporary file left behind otherwise.
    if (in_place)
      EXPECT_GT(recovered, 0);
    else
      EXPECT_GT(left_behind, 0);
  }
}

}  // namespace
}  // namespace tolvane
