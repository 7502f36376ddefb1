#include "driver/run_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "driver/option_language.h"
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

class RunJobTest : public ::testing::Test {
 protected:
  SetImage default_image() {
    SetImage image;
    build_default_image(image, orvanex_defaults());
    return image;
  }
  // A valid set file whose Screen_Rate word says which file it is.
  void make_set_file(const std::string& name, int mark = 30) {
    SetImage image = default_image();
    write_word(image, layout::kScreenBlock + layout::screen::kRate, mark);
    write_set_file(dir.file(name), image);
  }
  std::string p(const std::string& name) { return dir.file(name); }

  TempDir dir;
  TestFileSystem fs;
};

TEST_F(RunJobTest, DerivedSetFileIsCreatedFromDefaultsWhenMissing) {
  write_file(p("app.t00"), "; nothing but a comment\r\n");
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Warning: File " + p("app.000") +
                         " does not exist.  Creating with default values.\n" + p("app.t00") +
                         " compiled to " + p("app.000") +
                         " with 0 errors and 1 warning.\n"
                         "1 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(run.result, 0);  // a created file is not counted as compiled by the job's result
  EXPECT_EQ(read_file(p("app.000")), testing::default_set_file_bytes());
  EXPECT_EQ(directory_listing(dir.path()), (std::vector<std::string>{"app.000", "app.t00"}));
}

TEST_F(RunJobTest, DerivedJobCompilesEverySetFileWithExtensionZeroStar) {
  write_file(p("app.t00"), "");
  make_set_file("app.000");
  make_set_file("APP.001");
  make_set_file("app.100");                         // not ".0*"
  make_set_file("other.000");                       // another name
  make_set_file(".app.002");                        // hidden
  std::filesystem::create_directory(p("app.003"));  // no regular file
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, p("app.t00") + " compiled to " + p("app.000") +
                         " with 0 errors and 0 warnings.\n" + p("app.t00") + " compiled to " +
                         p("APP.001") +
                         " with 0 errors and 0 warnings.\n"
                         "2 out of 2 file(s) were compiled.\n");
  EXPECT_EQ(run.result, 2);
}

TEST_F(RunJobTest, TextFileNameIsCompletedAndTheSetFileExtensionDerived) {
  struct Case {
    std::string text_file, input, expected_set_file;
  };
  const Case cases[] = {
      {"app.t00", "app", "app.000"},      // no extension: ".t00"
      {"app.T05", "app.T05", "app.005"},  // letters become "0", digits stay
      {"app.txt", "app.txt", "app.000"},
      {"Notes.t00", "NOTES", "Notes.000"},  // the name as the directory gives it
  };
  fs.working_directory = dir.path();  // names without a directory are looked up here
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    write_file(p(c.text_file), "");
    JobRun run = run_test_job(fs, RunMode::derived, c.input);
    EXPECT_NE(run.log.find("Warning: File " + p(c.expected_set_file) + " does not exist."),
              std::string::npos)
        << run.log;
    EXPECT_TRUE(file_exists(p(c.expected_set_file)));
    std::filesystem::remove(p(c.text_file));
    std::filesystem::remove(p(c.expected_set_file));
  }
}

TEST_F(RunJobTest, NamedOutputTakesTheMissingPiecesFromTheTextFile) {
  write_file(p("app.t00"), "");
  // No file name and no extension: "app.0*", which never causes a creation.
  JobRun run = run_test_job(fs, RunMode::named, p("app.t00"), dir.path() + "/");
  EXPECT_EQ(run.log, "Error: The file " + p("app.0*") + " does not exist.\n");

  make_set_file("app.000");
  make_set_file("app.007");
  run = run_test_job(fs, RunMode::named, p("app.t00"), dir.path() + "/");
  EXPECT_NE(run.log.find("2 out of 2 file(s) were compiled.\n"), std::string::npos) << run.log;

  // A pattern of its own.
  make_set_file("word.003");
  run = run_test_job(fs, RunMode::named, p("app.t00"), p("*.003"));
  EXPECT_EQ(run.log, p("app.t00") + " compiled to " + p("word.003") +
                         " with 0 errors and 0 warnings.\n1 out of 1 file(s) were compiled.\n");
}

TEST_F(RunJobTest, NamedMissingSetFileIsCreatedButNeverInASearch) {
  write_file(p("app.t00"), "");
  JobRun search = run_test_job(fs, RunMode::search, p("app.t00"), p("new.000"));
  EXPECT_EQ(search.log, "Error: The file " + p("new.000") + " does not exist.\n");
  EXPECT_FALSE(file_exists(p("new.000")));

  JobRun compile = run_test_job(fs, RunMode::named, p("app.t00"), p("new.000"));
  EXPECT_EQ(compile.log.substr(0, 14), "Warning: File ");
  EXPECT_EQ(read_file(p("new.000")), testing::default_set_file_bytes());
}

TEST_F(RunJobTest, TextFileFailuresEndTheJobBeforeAnySetFile) {
  fs.working_directory = dir.path();
  JobRun run = run_test_job(fs, RunMode::derived, "a*.t00");
  EXPECT_EQ(run.log, "Error: Input file name must be specified.\n");
  run = run_test_job(fs, RunMode::derived, "missing");
  EXPECT_EQ(run.log, "Error: File " + p("missing.t00") + " could not be found.\n");
  EXPECT_EQ(run.job->totals.files_found, 0);

  write_file(p("app.t00"), "Screen_Rate = 5\n");
  fs.failing_read_path = p("app.t00");
  run = run_test_job(fs, RunMode::derived, "app");
  EXPECT_EQ(run.log, "Error: File " + p("app.t00") + " could not be fully read into memory.\n");
  EXPECT_FALSE(file_exists(p("app.000")));

  fs.failing_read_path.clear();
  fs.refuse_open_path = p("app.t00");
  run = run_test_job(fs, RunMode::derived, "app");
  EXPECT_EQ(run.log, "Error: Cannot open file " + p("app.t00") + "\n");
}

TEST_F(RunJobTest, RefusedSetFilesAreReportedInOrderAndSkipped) {
  write_file(p("app.t00"), "");
  std::string good = testing::default_set_file_bytes();
  write_file(p("app.001"), good.substr(0, 20));  // short header
  std::string lower = good;
  lower.replace(0, 16, "orvanex set file");
  write_file(p("app.002"), lower);
  std::string v35 = good;
  v35[22] = 35;
  write_file(p("app.003"), v35);
  std::string v16777252 = good;
  v16777252[25] = 1;
  write_file(p("app.004"), v16777252);
  write_file(p("app.005"), good + "x");  // 20856 bytes
  write_file(p("app.006"), good);
  fs.failing_read_path = p("app.007");
  fs.failing_read_after = 1000;  // the blocks cannot be read whole
  write_file(p("app.007"), good);
  std::string listing_before[] = {read_file(p("app.001")), read_file(p("app.002"))};

  JobRun run = run_test_job(fs, RunMode::named, p("app.t00"), p("app.0*"));
  std::string expected;
  for (const char* name : {"app.001", "app.002", "app.003", "app.004", "app.005"})
    expected += "Error: File " + p(name) + " does not match Orvanex version 4.5 format.\n";
  expected += p("app.t00") + " compiled to " + p("app.006") + " with 0 errors and 0 warnings.\n";
  expected += "Error: File " + p("app.007") + " could not be fully read into memory.\n";
  expected += "1 out of 7 file(s) were compiled.\n";
  EXPECT_EQ(run.log, expected);
  EXPECT_EQ(read_file(p("app.001")), listing_before[0]);
  EXPECT_EQ(read_file(p("app.002")), listing_before[1]);
  EXPECT_EQ(read_file(p("app.007")), good);
}

TEST_F(RunJobTest, CompilingKeepsHeaderBytesSeventeenToTwentyOne) {
  write_file(p("app.t00"), "");
  SetImage image = default_image();
  for (std::size_t i = 17; i <= 21; ++i) image[i] = static_cast<std::uint8_t>(0xA0 + i);
  write_set_file(p("app.000"), image);
  run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(read_set_file(p("app.000")), image);
}

TEST_F(RunJobTest, AnErrorLineLeavesNoCreatedFileBehind) {
  write_file(p("app.t00"), "No_Such_Option = 1\r\n");
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Warning: File " + p("app.000") +
                         " does not exist.  Creating with default values.\n"
                         "Error " +
                         p("app.t00") + " 1.\n'no_such_option' is not a legal Orvanex option.\n\n" +
                         p("app.t00") + " was not compiled to " + p("app.000") +
                         " due to 1 error and 1 warning.\n"
                         "0 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(directory_listing(dir.path()), std::vector<std::string>{"app.t00"});
}

TEST_F(RunJobTest, AnErrorLineLeavesAnExistingSetFileAsItWas) {
  write_file(p("app.t00"), "a\r\nb\r\n");
  make_set_file("app.000", 77);
  std::string before = read_file(p("app.000"));
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Error: a is not a orvanex option.\nError: b is not a orvanex option.\n" +
                         p("app.t00") + " was not compiled to " + p("app.000") +
                         " due to 2 errors and 0 warnings.\n"
                         "0 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(read_file(p("app.000")), before);
  EXPECT_EQ(run.result, 0);
}

TEST_F(RunJobTest, SearchNeverWritesAndReportsEachFile) {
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

TEST_F(RunJobTest, SearchWithAnErrorLineDoesNotContainTheItems) {
  write_file(p("app.t00"), "bogus = 1\n");
  make_set_file("app.000");
  JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_EQ(run.log, "Error " + p("app.t00") +
                         " 1.\n'bogus' is not a legal Orvanex option.\n\n"
                         "No matches found.\n" +
                         p("app.000") +
                         " does not contain all of the items searched for.\n"
                         "0 out of 1 file(s) were searched.\n");
  EXPECT_EQ(run.job->totals.files_containing_all, 0);
}

TEST_F(RunJobTest, ASecondJobOnTheSameRecordStartsAfresh) {
  write_file(p("app.t00"), "");
  make_set_file("app.000");
  Job job;
  QuietHost host;
  run_job(job, fs, host, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_TRUE(job.search_mode);
  EXPECT_EQ(run_job(job, fs, host, RunMode::derived, p("app.t00"), ""), 1);
  EXPECT_FALSE(job.search_mode);
  EXPECT_EQ(log_console_text(job.log), p("app.t00") + " compiled to " + p("app.000") +
                                           " with 0 errors and 0 warnings.\n"
                                           "1 out of 1 file(s) were compiled.\n");
}

TEST_F(RunJobTest, AnUnknownRunModeDoesNothing) {
  write_file(p("app.t00"), "");
  for (int mode : {0, 1, 5, -2}) {
    JobRun run = run_test_job(fs, static_cast<RunMode>(mode), p("app.t00"), p("app.000"));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.log, "");
  }
  EXPECT_FALSE(file_exists(p("app.000")));
}

// Writing a set file goes through a temporary file: a failure at any step leaves the old file
// byte for byte and no temporary file behind.
TEST_F(RunJobTest, AFailedWriteLeavesTheOldSetFileIntact) {
  struct Case {
    const char* what;
    std::ptrdiff_t temporary_write_limit;
    bool refuse_rename;
  };
  const Case cases[] = {{"disk full midway", 5000, false},
                        {"disk full at once", 0, false},
                        {"rename refused", -1, true}};
  write_file(p("app.t00"), "");
  make_set_file("app.000", 77);
  const std::string before = read_file(p("app.000"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs.temporary_write_limit = c.temporary_write_limit;
    fs.refuse_rename = c.refuse_rename;
    JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
    EXPECT_EQ(run.log, "Error: File " + p("app.000") + " was not closed properly.\n" +
                           p("app.t00") + " was not compiled to " + p("app.000") +
                           " due to 1 error and 0 warnings.\n"
                           "0 out of 1 file(s) were compiled.\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(read_file(p("app.000")), before);
    EXPECT_EQ(directory_listing(dir.path()), (std::vector<std::string>{"app.000", "app.t00"}));
  }
}

TEST_F(RunJobTest, AFailedWriteOfACreatedFileLeavesNothingBehind) {
  write_file(p("app.t00"), "");
  fs.temporary_write_limit = 100;
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Warning: File " + p("app.000") +
                         " does not exist.  Creating with default values.\n"
                         "Error: File " +
                         p("app.000") + " was not closed properly.\n" + p("app.t00") +
                         " was not compiled to " + p("app.000") +
                         " due to 1 error and 1 warning.\n"
                         "0 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(directory_listing(dir.path()), std::vector<std::string>{"app.t00"});
}

TEST_F(RunJobTest, ADirectoryThatTakesNoNewFileIsWrittenInPlace) {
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

  // Where even that write fails, the failure is reported.
  fs.in_place_write_limit = 300;
  run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_NE(run.log.find("was not closed properly"), std::string::npos) << run.log;
  EXPECT_EQ(run.result, 0);

  // A set file that cannot be made at all is a file that cannot be opened.
  run = run_test_job(fs, RunMode::named, p("app.t00"), p("new.000"));
  EXPECT_EQ(run.log, "Warning: File " + p("new.000") +
                         " does not exist.  Creating with default values.\n"
                         "Error: Cannot open file " +
                         p("new.000") + "\n0 out of 1 file(s) were compiled.\n");
  EXPECT_FALSE(file_exists(p("new.000")));
}

TEST_F(RunJobTest, ANamedPatternWithQuestionMarksIsNeverCreated) {
  write_file(p("app.t00"), "");
  JobRun run = run_test_job(fs, RunMode::named, p("app.t00"), p("app.00?"));
  EXPECT_EQ(run.log, "Warning: File " + p("app.00?") +
                         " does not exist.  Creating with default values.\n"
                         "Error: Cannot open file " +
                         p("app.00?") + "\n0 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(directory_listing(dir.path()), std::vector<std::string>{"app.t00"});
  make_set_file("app.004");
  run = run_test_job(fs, RunMode::named, p("app.t00"), p("app.00?"));
  EXPECT_EQ(run.result, 1) << run.log;
}

TEST_F(RunJobTest, ASetFileNameTakenByADirectoryCannotBeCreated) {
  write_file(p("app.t00"), "");
  std::filesystem::create_directory(p("app.000"));
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Warning: File " + p("app.000") +
                         " does not exist.  Creating with default values.\n"
                         "Error: Cannot open file " +
                         p("app.000") + "\n0 out of 1 file(s) were compiled.\n");
  EXPECT_TRUE(std::filesystem::is_directory(p("app.000")));
}

TEST_F(RunJobTest, ReplacingASetFileKeepsItsPermissionsAndLinks) {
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

TEST_F(RunJobTest, ReplacingASetFileKeepsItsOwnerWhereTheSystemAllows) {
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

TEST_F(RunJobTest, ASetFileThatCannotBeOpenedIsCountedAndSkipped) {
  write_file(p("app.t00"), "");
  make_set_file("app.000");
  make_set_file("app.001");
  fs.refuse_open_path = p("app.000");
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Error: Cannot open file " + p("app.000") + "\n" + p("app.t00") +
                         " compiled to " + p("app.001") +
                         " with 0 errors and 0 warnings.\n1 out of 2 file(s) were compiled.\n");
}

// The closing flag is looked at after every set file, before and after the window system
// gets its message.
class ClosingHost : public Host {
 public:
  int close_after_pumps = 0;
  int pumps = 0;
  int busy = 0;
  bool closing() override { return pumps >= close_after_pumps; }
  void show_busy_cursor() override { ++busy; }
  void pump_message() override { ++pumps; }
};

TEST_F(RunJobTest, AClosingHostStopsTheJobBeforeItsNextSetFile) {
  write_file(p("app.t00"), "");
  for (const char* name : {"app.000", "app.001", "app.002"}) make_set_file(name);
  ClosingHost host;
  host.close_after_pumps = 2;
  Job job;
  EXPECT_EQ(run_job(job, fs, host, RunMode::derived, p("app.t00"), ""), 2);
  EXPECT_TRUE(job.totals.stopped);
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(host.busy, 2);
  // No summary for a stopped job.
  EXPECT_EQ(log_console_text(job.log),
            p("app.t00") + " compiled to " + p("app.000") + " with 0 errors and 0 warnings.\n" +
                p("app.t00") + " compiled to " + p("app.001") + " with 0 errors and 0 warnings.\n");
}

}  // namespace
}  // namespace tolvane
