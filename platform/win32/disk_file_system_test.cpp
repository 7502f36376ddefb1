#include "platform/disk_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::vector<std::string> names_and_sizes(const std::vector<FoundFile>& found) {
  std::vector<std::string> names;
  for (const FoundFile& f : found) names.push_back(f.name + ":" + std::to_string(f.size));
  return names;
}

TEST(DiskFileSystemWin32Test, FindsOrdinaryFilesOnlyInOrderOfTheirLowerCaseNames) {
  TempDir dir;
  write_file(dir.file("b.000"), "1");
  write_file(dir.file("A.001"), "22");
  write_file(dir.file("a.000"), "333");
  write_file(dir.file("Application Settings.000"), "4444");  // long names are names too
  write_file(dir.file("a.000.bak"), "");                     // its extension is ".bak"
  write_file(dir.file(".c.000"), "");
  write_file(dir.file("hidden.000"), "");
  SetFileAttributesA(dir.file("hidden.000").c_str(), FILE_ATTRIBUTE_HIDDEN);
  write_file(dir.file("system.000"), "");
  SetFileAttributesA(dir.file("system.000").c_str(), FILE_ATTRIBUTE_SYSTEM);
  std::filesystem::create_directory(dir.file("d.000"));
  DiskFileSystem fs;
  EXPECT_EQ(
      names_and_sizes(fs.find_files(dir.path() + "\\", "*.0*")),
      (std::vector<std::string>{"a.000:3", "A.001:2", "Application Settings.000:4", "b.000:1"}));
  EXPECT_TRUE(fs.find_files(dir.path() + "\\missing\\", "*").empty());
}

TEST(DiskFileSystemWin32Test, ANameWithoutWildcardsFindsItsFileWhateverTheCase) {
  TempDir dir;
  write_file(dir.file("App.T00"), "xy");
  DiskFileSystem fs;
  EXPECT_EQ(names_and_sizes(fs.find_files(dir.path() + "\\", "APP.t00")),
            std::vector<std::string>{"App.T00:2"});
  EXPECT_TRUE(fs.find_files(dir.path() + "\\", "APP.t0").empty());
}

// No directory searches the current directory; a drive alone, that drive's current directory.
TEST(DiskFileSystemWin32Test, SearchesTheCurrentDirectoryOfTheDrive) {
  TempDir dir;
  write_file(dir.file("app.000"), "");
  char before[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
  DiskFileSystem fs;
  EXPECT_EQ(fs.current_directory(), dir.path());
  EXPECT_EQ(fs.find_files("", "app.0*").size(), 1u);
  EXPECT_EQ(fs.find_files(dir.path().substr(0, 2), "app.0*").size(), 1u);
  SetCurrentDirectoryA(dir.path().substr(0, 3).c_str());
  EXPECT_EQ(fs.current_directory(), dir.path().substr(0, 3));  // the root keeps its "\"
  SetCurrentDirectoryA(before);
}

TEST(DiskFileSystemWin32Test, TemporaryFilesAreFreshAndLeftOutOfTheSearch) {
  TempDir dir;
  DiskFileSystem fs;
  std::string first, second;
  FileFailure failure;
  auto a = fs.create_temporary(dir.path() + "\\", first, failure);
  auto b = fs.create_temporary(dir.path() + "\\", second, failure);
  ASSERT_TRUE(a && b);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(dir.path() + "\\.tolvane-", 0), 0u) << first;
  EXPECT_EQ(a->write("abc", 3), 3u);
  EXPECT_TRUE(a->sync());
  EXPECT_TRUE(a->close());
  EXPECT_EQ(read_file(first), "abc");
  EXPECT_TRUE(fs.find_files(dir.path() + "\\", "*").empty());
  std::string none;
  EXPECT_EQ(fs.create_temporary(dir.path() + "\\missing\\", none, failure), nullptr);
  EXPECT_EQ(none, "");
}

TEST(DiskFileSystemWin32Test, OpensOrdinaryFilesOnlyAndReadsAndWritesThem) {
  TempDir dir;
  write_file(dir.file("app.000"), "abcdef");
  std::filesystem::create_directory(dir.file("sub"));
  DiskFileSystem fs;
  EXPECT_EQ(fs.open(dir.file("sub"), OpenMode::read), nullptr);
  EXPECT_EQ(fs.open(dir.file("missing"), OpenMode::read), nullptr);
  EXPECT_EQ(fs.open("NUL", OpenMode::read), nullptr);

  auto file = fs.open(dir.file("app.000"), OpenMode::read_write);
  ASSERT_NE(file, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(file->read(buffer, sizeof buffer), 6);
  EXPECT_EQ(file->read(buffer, sizeof buffer), 0);  // the end of the file
  EXPECT_TRUE(file->rewind());
  EXPECT_EQ(file->write("XY", 2), 2u);
  EXPECT_TRUE(file->close());
  EXPECT_EQ(read_file(dir.file("app.000")), "XYcdef");

  auto reading = fs.open(dir.file("app.000"), OpenMode::read);
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(reading->write("Z", 1), 0u);  // opened for reading only
  reading->close();
  EXPECT_EQ(read_file(dir.file("app.000")), "XYcdef");
}

TEST(DiskFileSystemWin32Test, TellsWhatANameStandsFor) {
  TempDir dir;
  write_file(dir.file("app.000"), "");
  std::filesystem::create_directory(dir.file("sub"));
  DiskFileSystem fs;
  EXPECT_EQ(fs.entry_kind(dir.file("app.000")), EntryKind::regular_file);
  EXPECT_EQ(fs.entry_kind(dir.file("sub")), EntryKind::directory);
  EXPECT_EQ(fs.entry_kind(dir.file("new.000")), EntryKind::none);
  EXPECT_EQ(fs.entry_kind(dir.file("missing\\new.000")), EntryKind::none);
  EXPECT_EQ(fs.entry_kind("NUL"), EntryKind::other);  // a device
  EXPECT_EQ(fs.resolve_links(dir.file("app.000")), dir.file("app.000"));
}

TEST(DiskFileSystemWin32Test, RenameReplacesAndRenameNewNeverDoes) {
  TempDir dir;
  write_file(dir.file("old.000"), "old");
  write_file(dir.file("new.tmp"), "new");
  write_file(dir.file("other.tmp"), "other");
  DiskFileSystem fs;
  EXPECT_FALSE(fs.rename_new(dir.file("other.tmp"), dir.file("old.000")));
  EXPECT_EQ(read_file(dir.file("old.000")), "old");
  EXPECT_EQ(read_file(dir.file("other.tmp")), "other");
  FileFailure failure;
  EXPECT_TRUE(fs.rename(dir.file("new.tmp"), dir.file("old.000"), failure));
  EXPECT_EQ(read_file(dir.file("old.000")), "new");
  EXPECT_TRUE(fs.rename_new(dir.file("other.tmp"), dir.file("made.000")));
  EXPECT_EQ(read_file(dir.file("made.000")), "other");
  EXPECT_TRUE(fs.remove(dir.file("made.000")));
  EXPECT_FALSE(fs.remove(dir.file("made.000")));
  EXPECT_EQ(testing::directory_listing(dir.path()), std::vector<std::string>{"old.000"});
}

// Windows renames nothing over a file that another program holds open: the rename waits a
// little for it to be closed.
TEST(DiskFileSystemWin32Test, RenameWaitsForAReaderOfTheFileItReplaces) {
  TempDir dir;
  write_file(dir.file("app.000"), "old");
  write_file(dir.file("new.tmp"), "new");
  HANDLE reader = CreateFileA(dir.file("app.000").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::thread closer([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CloseHandle(reader);
  });
  DiskFileSystem fs;
  FileFailure failure;
  EXPECT_TRUE(fs.rename(dir.file("new.tmp"), dir.file("app.000"), failure));
  closer.join();
  EXPECT_EQ(read_file(dir.file("app.000")), "new");
}

// The hold on a set file: a second job waits until the first lets go, the set file can be
// replaced while it is held, and a job that waited on a file that was replaced meanwhile
// holds the new file.
TEST(DiskFileSystemWin32Test, AHoldIsExclusiveAndFollowsAReplacedFile) {
  TempDir dir;
  write_file(dir.file("app.000"), "old");
  DiskFileSystem fs;
  QuietHost host;
  EXPECT_EQ(fs.lock(dir.file("missing.000"), host), nullptr);
  EXPECT_EQ(fs.lock(dir.file(""), host), nullptr);  // a directory

  std::unique_ptr<FileLock> first = fs.lock(dir.file("app.000"), host);
  ASSERT_NE(first, nullptr);
  std::atomic<bool> second_held{false}, third_held{false}, release_second{false};
  std::thread second([&] {
    DiskFileSystem other;
    QuietHost other_host;
    std::unique_ptr<FileLock> hold = other.lock(dir.file("app.000"), other_host);
    second_held = hold != nullptr;
    while (!release_second) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(second_held);

  // The first job replaces the set file while it holds it, then lets go.
  write_file(dir.file("new.tmp"), "new");
  FileFailure failure;
  ASSERT_TRUE(fs.rename(dir.file("new.tmp"), dir.file("app.000"), failure));
  first.reset();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!second_held && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(second_held);

  // The second job holds the new file: a third waits for it.
  std::thread third([&] {
    DiskFileSystem other;
    QuietHost other_host;
    third_held = other.lock(dir.file("app.000"), other_host) != nullptr;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(third_held);
  release_second = true;
  second.join();
  third.join();
  EXPECT_TRUE(third_held);
}

// A host that is told to close after a while, and keeps what it is told.
class ClosingHost : public testing::NoticeHost {
 public:
  bool closing() override { return closing_; }
  std::atomic<bool> closing_{false};
};

// A job that waits for another's hold says so once, and stops waiting when it is closed.
TEST(DiskFileSystemWin32Test, AWaitForAHoldIsSaidAndEndsWhenTheJobIsClosed) {
  TempDir dir;
  write_file(dir.file("app.000"), "old");
  // The other job, on a thread of its own: a mutex is held by a thread.
  std::atomic<bool> held{false}, done{false};
  ClosingHost waiting;
  std::thread other_job([&] {
    DiskFileSystem fs;
    QuietHost host;
    std::unique_ptr<FileLock> first = fs.lock(dir.file("app.000"), host);
    held = first != nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    waiting.closing_ = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  DiskFileSystem fs;
  EXPECT_EQ(fs.lock(dir.file("app.000"), waiting), nullptr);
  done = true;
  other_job.join();
  EXPECT_EQ(waiting.notices, waiting_notice(dir.file("app.000")));
}

// A temporary file is held while it is open: no other job removes it as left behind. Once
// closed, it goes; other hidden files stay.
TEST(DiskFileSystemWin32Test, OnlyTemporaryFilesThatNoJobHoldsAreRemoved) {
  TempDir dir;
  DiskFileSystem fs;
  std::string held_path;
  FileFailure failure;
  std::unique_ptr<OpenFile> held = fs.create_temporary(dir.path() + "\\", held_path, failure);
  ASSERT_NE(held, nullptr);
  write_file(dir.file(".tolvane-abcdefghij"), "left");
  write_file(dir.file(".tolvane-notes"), "mine");
  EXPECT_EQ(fs.remove_stale_temporaries(dir.path() + "\\"),
            std::vector<std::string>{dir.file(".tolvane-abcdefghij")});
  EXPECT_TRUE(testing::file_exists(held_path));
  held->close();
  EXPECT_EQ(fs.remove_stale_temporaries(dir.path() + "\\"), std::vector<std::string>{held_path});
  EXPECT_EQ(testing::directory_listing(dir.path()), std::vector<std::string>{".tolvane-notes"});
}

// The recovery files of in-place writes live in the user's local application data.
TEST(DiskFileSystemWin32Test, RecoveryFilesLiveInTheLocalApplicationData) {
  const char* local = std::getenv("LOCALAPPDATA");
  ASSERT_NE(local, nullptr);
  DiskFileSystem fs;
  const std::string directory = fs.recovery_directory();
  EXPECT_EQ(directory, std::string(local) + "\\Tolvane\\");
  std::string distrust;
  std::unique_ptr<OpenFile> file = fs.create_private(directory + "probe", distrust);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->write("x", 1), 1u);
  EXPECT_TRUE(file->close());
  EXPECT_TRUE(fs.remove(directory + "probe"));
}

}  // namespace
}  // namespace tolvane
