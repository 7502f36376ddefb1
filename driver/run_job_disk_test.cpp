// The job on the real disk, for what only a disk shows: a search that leaves the file's
// inode and times alone, a set file written over in place, permission bits, owners and links
// kept when a set file is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "setfile/defaults.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::directory_listing;
using testing::file_exists;
using testing::JobRun;
using testing::read_file;
using testing::read_set_file;
using testing::run_test_job;
using testing::TempDir;
using testing::TestFileSystem;
using testing::write_file;
using testing::write_set_file;

class RunJobDiskTest : public ::testing::Test {
 protected:
  // A valid set file whose Screen_Rate word says which file it is.
  void make_set_file(const std::string& name, int mark = 30) {
    SetImage image;
    image = new_set_image();
    write_word(image, layout::kScreenBlock + layout::screen::kRate, mark);
    write_set_file(dir.file(name), image);
  }
  std::string p(const std::string& name) { return dir.file(name); }

  // The recovery files of writes in place go into a directory of the test's own.
  void SetUp() override { fs.recovery = state.path(); }

  TempDir dir, state;
  TestFileSystem fs;
};

TEST_F(RunJobDiskTest, SearchNeverWritesAndReportsEachFile) {
  write_file(p("app.t00"), "");
  make_set_file("app.000");
  struct stat before_info;
  stat(p("app.000").c_str(), &before_info);
  std::string before = read_file(p("app.000"));
  JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_EQ(run.log, "No matches found.\n" + p("app.000") +
                         " contains all of the items searched for.\n"
                         "1 out of 1 file(s) were searched.\n");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.job->totals.files_containing_all, 1);
  struct stat after_info;
  stat(p("app.000").c_str(), &after_info);
  EXPECT_EQ(read_file(p("app.000")), before);
  EXPECT_EQ(after_info.st_mtim.tv_sec, before_info.st_mtim.tv_sec);
  EXPECT_EQ(after_info.st_mtim.tv_nsec, before_info.st_mtim.tv_nsec);
  EXPECT_EQ(after_info.st_ino, before_info.st_ino);  // not replaced either
}

TEST_F(RunJobDiskTest, ADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  write_file(p("app.t00"), "Screen_Rate = 50\n");
  make_set_file("app.000", 77);
  struct stat before;
  stat(p("app.000").c_str(), &before);
  fs.refuse_temporary = true;
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.result, 1) << run.log;
  EXPECT_EQ(read_word(read_set_file(p("app.000")), layout::kScreenBlock + layout::screen::kRate),
            50);
  struct stat after;
  stat(p("app.000").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, written over
  EXPECT_EQ(run.notices, "");
  EXPECT_EQ(directory_listing(state.path()), std::vector<std::string>{});  // its recovery file gone

  // Where that write fails halfway, the old bytes are put back and the failure is reported.
  const std::string written = read_file(p("app.000"));
  write_file(p("app.t00"), "Screen_Rate = 60\n");
  fs.in_place_write_limit = 300;
  run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Error: File " + p("app.000") + " was not closed properly.\n" + p("app.t00") +
                         " was not compiled to " + p("app.000") +
                         " due to 1 error and 0 warnings.\n0 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(read_file(p("app.000")), written);
  fs.in_place_write_limit = -1;

  // A set file that cannot be made at all is a file that cannot be opened.
  run = run_test_job(fs, RunMode::named, p("app.t00"), p("new.000"));
  EXPECT_EQ(run.log, "Warning: File " + p("new.000") +
                         " does not exist.  Creating with default values.\n"
                         "Error: Cannot open file " +
                         p("new.000") + "\n0 out of 1 file(s) were compiled.\n");
  EXPECT_FALSE(file_exists(p("new.000")));
}

TEST_F(RunJobDiskTest, ReplacingASetFileKeepsItsPermissionsAndLinks) {
  write_file(p("app.t00"), "");
  std::filesystem::create_directory(p("real"));
  make_set_file("real/app.000", 77);
  chmod(p("real/app.000").c_str(), 0640);
  std::filesystem::create_symlink(p("real/app.000"), p("app.000"));
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.result, 1) << run.log;
  EXPECT_TRUE(std::filesystem::is_symlink(p("app.000")));
  struct stat info;
  ASSERT_EQ(stat(p("real/app.000").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(directory_listing(p("real")), std::vector<std::string>{"app.000"});
}

TEST_F(RunJobDiskTest, ReplacingASetFileKeepsItsOwnerWhereTheSystemAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
  write_file(p("app.t00"), "Screen_Rate = 50\n");
  make_set_file("app.000", 77);
  ASSERT_EQ(chown(p("app.000").c_str(), 4321, 8765), 0);
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.result, 1) << run.log;
  struct stat info;
  ASSERT_EQ(stat(p("app.000").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
  EXPECT_EQ(read_word(read_set_file(p("app.000")), layout::kScreenBlock + layout::screen::kRate),
            50);
}

}  // namespace
}  // namespace tolvane
