// The job on a Windows disk, for what only the disk shows: a search that leaves the file alone,
// a set file written over in place, the permissions of a replaced set file kept, and a created
// set file that the next search finds.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "setfile/defaults.h"
#include "testing/expected_log.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::directory_listing;
using testing::JobRun;
using testing::read_file;
using testing::read_set_file;
using testing::run_test_job;
using testing::TempDir;
using testing::TestFileSystem;
using testing::write_file;
using testing::write_set_file;
namespace expect = testing::expect;

// The file a name stands for and when it was last written.
struct FileState {
  DWORD volume = 0, index_high = 0, index_low = 0;
  FILETIME written{};
};

FileState state_of(const std::string& path) {
  FileState state;
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION info;
  if (handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info))
    state = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
             info.ftLastWriteTime};
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return state;
}

bool same_file(const FileState& a, const FileState& b) {
  return a.volume == b.volume && a.index_high == b.index_high && a.index_low == b.index_low;
}

// The permissions of a file, written as text.
std::string permissions_of(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return "none";
  char* text = nullptr;
  std::string result = "?";
  if (ConvertSecurityDescriptorToStringSecurityDescriptorA(
          descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
    result = text;
    LocalFree(text);
  }
  LocalFree(descriptor);
  return result;
}

class RunJobDiskWin32Test : public ::testing::Test {
 protected:
  void make_set_file(const std::string& name, int mark = 30) {
    SetImage image;
    image = new_set_image();
    write_word(image, layout::kScreenBlock + layout::screen::kRate, mark);
    write_set_file(dir.file(name), image);
  }
  int rate_of(const std::string& name) {
    return read_word(read_set_file(dir.file(name)), layout::kScreenBlock + layout::screen::kRate);
  }
  std::string p(const std::string& name) { return dir.file(name); }

  // The recovery files of writes in place go into a directory of the test's own.
  void SetUp() override { fs.recovery = state.path(); }

  TempDir dir, state;
  TestFileSystem fs;
};

TEST_F(RunJobDiskWin32Test, SearchNeverWritesTheSetFile) {
  write_file(p("app.t00"), "Screen_Rate = 30\r\n");
  make_set_file("app.000");
  const FileState before = state_of(p("app.000"));
  JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_EQ(run.log, expect::listing_heading(p("app.000")) + "screen_rate = 30\n" +
                         expect::contains_all(p("app.000")) + expect::searched_summary(1, 1));
  const FileState after = state_of(p("app.000"));
  EXPECT_TRUE(same_file(before, after));
  EXPECT_EQ(CompareFileTime(&before.written, &after.written), 0);
}

TEST_F(RunJobDiskWin32Test, ACompiledSetFileIsReplacedWholeAndKeepsItsPermissions) {
  write_file(p("app.t00"), "Screen_Rate = 50\r\n");
  make_set_file("app.000", 77);
  // Permissions of the set file's own, not those it would take from its directory.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      "D:P(A;;FA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr));
  BOOL present = FALSE, defaulted = FALSE;
  PACL permissions = nullptr;
  GetSecurityDescriptorDacl(descriptor, &present, &permissions, &defaulted);
  ASSERT_EQ(SetNamedSecurityInfoA(const_cast<char*>(p("app.000").c_str()), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, permissions, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  LocalFree(descriptor);
  const std::string permissions_before = permissions_of(p("app.000"));
  write_file(p("fresh"), "");
  ASSERT_NE(permissions_of(p("fresh")), permissions_before);  // a new file would differ
  std::remove(p("fresh").c_str());
  const FileState before = state_of(p("app.000"));

  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, expect::compiled(p("app.t00"), p("app.000")) + expect::compiled_summary(1, 1));
  EXPECT_EQ(rate_of("app.000"), 50);
  EXPECT_FALSE(same_file(before, state_of(p("app.000"))));  // a new file took its name
  EXPECT_EQ(permissions_of(p("app.000")), permissions_before);
  EXPECT_EQ(directory_listing(dir.path()), (std::vector<std::string>{"app.000", "app.t00"}));
}

TEST_F(RunJobDiskWin32Test, ADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  write_file(p("app.t00"), "Screen_Rate = 50\r\n");
  make_set_file("app.000", 77);
  const FileState before = state_of(p("app.000"));
  fs.refuse_temporary = true;
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.result, 1) << run.log;
  EXPECT_EQ(rate_of("app.000"), 50);
  EXPECT_TRUE(same_file(before, state_of(p("app.000"))));  // the same file, written over
}

// A created set file is an ordinary file under its own name: the next job finds it.
TEST_F(RunJobDiskWin32Test, ACreatedSetFileIsFoundByTheNextJob) {
  write_file(p("app.t00"), "Screen_Rate = 50\r\n");
  JobRun created = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(created.log, expect::creating(p("app.000")) +
                             expect::compiled(p("app.t00"), p("app.000"), 1) +
                             expect::compiled_summary(1, 1));
  EXPECT_EQ(read_file(p("app.000")).size(), kSetFileSize);
  const DWORD attributes = GetFileAttributesA(p("app.000").c_str());
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
  JobRun found = run_test_job(fs, RunMode::search, p("app.t00"), p("app.0*"));
  EXPECT_EQ(found.log, expect::listing_heading(p("app.000")) + "screen_rate = 50\n" +
                           expect::contains_all(p("app.000")) + expect::searched_summary(1, 1));
  EXPECT_EQ(directory_listing(dir.path()), (std::vector<std::string>{"app.000", "app.t00"}));
}

}  // namespace
}  // namespace tolvane
