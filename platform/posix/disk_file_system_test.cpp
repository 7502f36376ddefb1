#include "platform/disk_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(DiskFileSystemTest, FindsRegularVisibleFilesInOrderOfTheirLowerCaseNames) {
  TempDir dir;
  write_file(dir.file("b.000"), "1");
  write_file(dir.file("A.001"), "22");
  write_file(dir.file("a.000"), "333");
  write_file(dir.file(".c.000"), "");
  std::filesystem::create_directory(dir.file("d.000"));
  std::filesystem::create_symlink(dir.file("b.000"), dir.file("e.000"));
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("f.000"));
  DiskFileSystem fs;
  std::vector<FoundFile> found = fs.find_files(dir.path() + "/", "*.0*");
  std::vector<std::string> names;
  for (const FoundFile& f : found) names.push_back(f.name + ":" + std::to_string(f.size));
  EXPECT_EQ(names, (std::vector<std::string>{"a.000:3", "A.001:2", "b.000:1", "e.000:1"}));
  EXPECT_TRUE(fs.find_files(dir.path() + "/missing/", "*").empty());
}

// Names that differ only in case come out in one order, whatever order the directory keeps
// them in.
TEST(DiskFileSystemTest, NamesThatDifferOnlyInCaseComeOutInAStableOrder) {
  TempDir dir;
  for (const char* name : {"app.001", "APP.001", "b.000", "App.001", "app.000"})
    write_file(dir.file(name), name);
  DiskFileSystem fs;
  std::vector<std::string> names;
  for (const FoundFile& f : fs.find_files(dir.path() + "/", "app.0*")) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"app.000", "APP.001", "App.001", "app.001"}));
}

TEST(DiskFileSystemTest, TemporaryFilesAreFreshAndHidden) {
  TempDir dir;
  DiskFileSystem fs;
  std::string first, second;
  FileFailure failure;
  auto a = fs.create_temporary(dir.path() + "/", first, failure);
  auto b = fs.create_temporary(dir.path() + "/", second, failure);
  ASSERT_TRUE(a && b);
  EXPECT_NE(first, second);
  EXPECT_EQ(std::filesystem::path(first).filename().string()[0], '.');
  EXPECT_TRUE(fs.find_files(dir.path() + "/", "*").empty());
  std::string none;
  EXPECT_EQ(fs.create_temporary(dir.path() + "/missing/", none, failure), nullptr);
}

TEST(DiskFileSystemTest, ResolvesChainsOfLinks) {
  TempDir dir;
  write_file(dir.file("real"), "");
  std::filesystem::create_symlink("real", dir.file("one"));
  std::filesystem::create_symlink(dir.file("one"), dir.file("two"));
  DiskFileSystem fs;
  EXPECT_EQ(fs.resolve_links(dir.file("two")), dir.file("real"));
  EXPECT_EQ(fs.resolve_links(dir.file("real")), dir.file("real"));
}

// A host that closes once told to, and keeps what it is told.
class ClosingHost : public testing::NoticeHost {
 public:
  bool closing() override { return closing_; }
  std::atomic<bool> closing_{false};
};

// A job that waits for another's hold (any process's lock on the file) says so once, gets the
// hold once it is let go, and stops waiting when it is closed.
TEST(DiskFileSystemTest, AWaitForAHoldIsSaidAndEndsWithTheHoldOrWhenTheJobIsClosed) {
  TempDir dir;
  write_file(dir.file("app.000"), "old");
  const int other = ::open(dir.file("app.000").c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  DiskFileSystem fs;
  for (bool let_go : {false, true}) {
    SCOPED_TRACE(let_go ? "let go" : "closed");
    ClosingHost waiting;
    std::thread other_job([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (let_go)
        ::flock(other, LOCK_UN);
      else
        waiting.closing_ = true;
    });
    std::unique_ptr<FileLock> hold = fs.lock(dir.file("app.000"), waiting);
    other_job.join();
    EXPECT_EQ(hold != nullptr, let_go);
    EXPECT_EQ(waiting.notices, waiting_notice(dir.file("app.000")));
  }
  // Not held: no word.
  ClosingHost quiet;
  EXPECT_NE(fs.lock(dir.file("app.000"), quiet), nullptr);
  EXPECT_EQ(quiet.notices, "");
  ::close(other);
}

// A temporary file is held while it is open: no other job removes it as left behind. Once
// closed, it goes; other hidden files, and a link, stay.
TEST(DiskFileSystemTest, OnlyTemporaryFilesThatNoJobHoldsAreRemoved) {
  TempDir dir;
  DiskFileSystem fs;
  std::string held_path;
  FileFailure failure;
  std::unique_ptr<OpenFile> held = fs.create_temporary(dir.path() + "/", held_path, failure);
  ASSERT_NE(held, nullptr);
  write_file(dir.file(".tolvane-abcdefghij"), "left");
  write_file(dir.file(".tolvane-notes"), "mine");
  write_file(dir.file("kept"), "kept");
  std::filesystem::create_symlink(dir.file("kept"), dir.file(".tolvane-0123456789"));
  EXPECT_EQ(fs.remove_stale_temporaries(dir.path() + "/"),
            std::vector<std::string>{dir.file(".tolvane-abcdefghij")});
  EXPECT_TRUE(testing::file_exists(held_path));
  held->close();
  EXPECT_EQ(fs.remove_stale_temporaries(dir.path() + "/"), std::vector<std::string>{held_path});
  EXPECT_EQ(testing::directory_listing(dir.path()),
            (std::vector<std::string>{".tolvane-0123456789", ".tolvane-notes", "kept"}));
}

// Why a new file or name was not made: a directory that refuses it, against a failure of the
// moment.
TEST(DiskFileSystemTest, ARefusingDirectoryIsToldApartFromOtherFailures) {
  TempDir dir;
  DiskFileSystem fs;
  std::string path;
  FileFailure failure = FileFailure::none;
  EXPECT_EQ(fs.create_temporary(dir.file("missing") + "/", path, failure), nullptr);
  EXPECT_EQ(failure, FileFailure::failed);
  // No file handle left: the limit is the lowest free descriptor.
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  const int lowest_free = ::dup(0);
  ASSERT_GE(lowest_free, 0);
  ::close(lowest_free);
  struct rlimit few = {static_cast<rlim_t>(lowest_free), before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  std::unique_ptr<OpenFile> none = fs.create_temporary(dir.path() + "/", path, failure);
  setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(failure, FileFailure::failed);
  EXPECT_EQ(testing::directory_listing(dir.path()), std::vector<std::string>{});
  // A directory the user may not write into (the superuser writes into any).
  if (geteuid() != 0) {
    std::filesystem::create_directory(dir.file("locked"));
    chmod(dir.file("locked").c_str(), 0555);
    EXPECT_EQ(fs.create_temporary(dir.file("locked") + "/", path, failure), nullptr);
    EXPECT_EQ(failure, FileFailure::refused);
    chmod(dir.file("locked").c_str(), 0755);
  }
}

// The recovery files of in-place writes live in the user's state directory: $XDG_STATE_HOME
// when it is an absolute path, else ~/.local/state; made for the user alone when first needed.
TEST(DiskFileSystemTest, RecoveryFilesLiveInTheUsersStateDirectory) {
  TempDir home;
  const char* saved_home = std::getenv("HOME");
  const std::string home_before = saved_home != nullptr ? saved_home : "";
  setenv("HOME", home.path().c_str(), 1);
  DiskFileSystem fs;
  setenv("XDG_STATE_HOME", (home.path() + "/state/").c_str(), 1);
  EXPECT_EQ(fs.recovery_directory(), home.path() + "/state/tolvane/");
  setenv("XDG_STATE_HOME", "relative", 1);
  EXPECT_EQ(fs.recovery_directory(), home.path() + "/.local/state/tolvane/");
  unsetenv("XDG_STATE_HOME");
  const std::string directory = fs.recovery_directory();
  EXPECT_EQ(directory, home.path() + "/.local/state/tolvane/");
  std::string distrust;
  std::unique_ptr<OpenFile> file = fs.create_private(directory + "probe", distrust);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->close());
  struct stat info;
  ASSERT_EQ(stat(directory.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((directory + "probe").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  setenv("HOME", home_before.c_str(), 1);
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// A recovery directory or file that is not the user's own is never used: another user who could
// put a file there could have a job write any bytes into the user's set files. Nothing there is
// followed through a link, and nothing is waited for (a FIFO at a recovery file's name). What is
// refused is named.
TEST(DiskFileSystemTest, RecoveryFilesAreTrustedOnlyWhenTheyAreTheUsersOwn) {
  TempDir home;
  DiskFileSystem fs;
  const std::string state = home.file("tolvane");
  const std::string journal = state + "/set-file-1";
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* distrust;  // the start of what is said
  };
  const std::string dir_word = "the recovery directory " + state;
  const std::string file_word = "the recovery file " + journal;
  const auto make_state = [&](mode_t mode) {
    std::filesystem::create_directory(state);
    chmod(state.c_str(), mode);
  };
  const auto make_journal = [&](mode_t mode) {
    make_state(0700);
    write_file(journal, "journal");
    chmod(journal.c_str(), mode);
  };
  const std::vector<Case> cases = {
      {"a good one", [&] { make_journal(0600); }, ""},
      {"a directory others may write", [&] { make_state(0777); }, "the recovery directory"},
      {"a directory the group may write", [&] { make_state(0770); }, "the recovery directory"},
      {"a link to a directory",
       [&] {
         std::filesystem::create_directory(home.file("elsewhere"));
         chmod(home.file("elsewhere").c_str(), 0700);
         std::filesystem::create_directory_symlink(home.file("elsewhere"), state);
       },
       "the recovery directory"},
      {"a file others may read", [&] { make_journal(0644); }, "the recovery file"},
      {"a file with two links",
       [&] {
         make_journal(0600);
         std::filesystem::create_hard_link(journal, home.file("victim"));
       },
       "the recovery file"},
      {"a link to a file",
       [&] {
         make_state(0700);
         write_file(home.file("victim"), "victim");
         chmod(home.file("victim").c_str(), 0600);
         std::filesystem::create_symlink(home.file("victim"), journal);
       },
       "the recovery file"},
      {"a FIFO",
       [&] {
         make_state(0700);
         mkfifo(journal.c_str(), 0600);
       },
       "the recovery file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(state);
    std::filesystem::remove_all(home.file("elsewhere"));
    std::filesystem::remove(home.file("victim"));
    c.make();
    std::string distrust;
    std::unique_ptr<OpenFile> read = fs.open_private(journal, distrust);
    EXPECT_EQ(read != nullptr, std::string(c.distrust).empty());
    EXPECT_EQ(distrust.substr(0, std::string(c.distrust).size()), c.distrust);
    if (read) read->close();
    distrust.clear();
    std::unique_ptr<OpenFile> made = fs.create_private(journal, distrust);
    EXPECT_EQ(made != nullptr, std::string(c.distrust).empty());
    EXPECT_EQ(distrust.substr(0, std::string(c.distrust).size()), c.distrust);
    if (made) made->close();
    // Nothing a refused recovery file points at was touched.
    if (testing::file_exists(home.file("victim"))) {
      EXPECT_EQ(testing::read_file(home.file("victim")),
                std::string(c.what) == "a link to a file" ? "victim" : "journal");
    }
  }

  // Another user's directory or file, where the test may give one away.
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
  std::filesystem::remove_all(state);
  make_journal(0600);
  ASSERT_EQ(chown(journal.c_str(), 12345, 12345), 0);
  std::string distrust;
  EXPECT_EQ(fs.open_private(journal, distrust), nullptr);
  EXPECT_EQ(distrust, file_word +
                          " is not a regular file of the user's own with mode 0600 and "
                          "one link");
  ASSERT_EQ(chown(state.c_str(), 12345, 12345), 0);
  distrust.clear();
  EXPECT_EQ(fs.create_private(journal, distrust), nullptr);
  EXPECT_EQ(distrust, dir_word +
                          " is not a directory of the user's own that only the user may "
                          "write");
}

}  // namespace
}  // namespace tolvane
