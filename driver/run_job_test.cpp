#include "driver/run_job.h"

#include <gtest/gtest.h>

#include "driver/command_line.h"
#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "setfile/recovery.h"
#include "testing/expected_log.h"
#include "testing/memory_file_system.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::JobRun;
using testing::MemoryFileSystem;
using testing::run_test_job;
namespace expect = testing::expect;

class RunJobTest : public ::testing::Test {
 protected:
  SetImage default_image() {
    SetImage image;
    image = new_set_image();
    return image;
  }
  // A valid set file whose Screen_Rate word says which file it is.
  void make_set_file(const std::string& name, int mark = 30) {
    SetImage image = default_image();
    write_word(image, layout::kScreenBlock + layout::screen::kRate, mark);
    fs.write(p(name), std::string(image.begin(), image.end()));
  }
  SetImage read_set_file(const std::string& path) {
    const std::string bytes = fs.read(path);
    SetImage image{};
    EXPECT_EQ(bytes.size(), image.size()) << path;
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
  }
  std::vector<std::string> listing() { return fs.listing(kSets); }
  static std::string p(const std::string& name) { return kSets + name; }

  static inline const std::string kSets = testing::native_path("/sets/");
  static inline const std::string kText = kSets + "app.t00";
  MemoryFileSystem fs;
};

TEST_F(RunJobTest, DerivedSetFileIsCreatedFromDefaultsWhenMissing) {
  fs.write(p("app.t00"), "; nothing but a comment\r\n");
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, expect::creating(p("app.000")) + expect::compiled(kText, p("app.000"), 1) +
                         expect::compiled_summary(1, 1));
  EXPECT_EQ(run.result, 0);  // a created file is not counted as compiled by the job's result
  EXPECT_EQ(fs.read(p("app.000")), testing::default_set_file_bytes());
  EXPECT_EQ(listing(), (std::vector<std::string>{"app.000", "app.t00"}));
}

TEST_F(RunJobTest, DerivedJobCompilesEverySetFileWithExtensionZeroStar) {
  fs.write(p("app.t00"), "");
  make_set_file("app.000");
  make_set_file("APP.001");
  make_set_file("app.100");        // not ".0*"
  make_set_file("other.000");      // another name
  make_set_file(".app.002");       // hidden
  fs.add_directory(p("app.003"));  // no regular file
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, expect::compiled(kText, p("app.000")) + expect::compiled(kText, p("APP.001")) +
                         expect::compiled_summary(2, 2));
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
  // Names without a directory are looked up here.
  fs.working_directory = testing::native_path("/sets");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    fs.write(p(c.text_file), "");
    JobRun run = run_test_job(fs, RunMode::derived, c.input);
    EXPECT_EQ(run.log, expect::creating(p(c.expected_set_file)) +
                           expect::compiled(p(c.text_file), p(c.expected_set_file), 1) +
                           expect::compiled_summary(1, 1));
    EXPECT_TRUE(fs.exists(p(c.expected_set_file)));
    fs.remove(p(c.text_file));
    fs.remove(p(c.expected_set_file));
  }
}

TEST_F(RunJobTest, NamedOutputTakesTheMissingPiecesFromTheTextFile) {
  fs.write(p("app.t00"), "");
  // No file name and no extension: "app.0*", which never causes a creation.
  JobRun run = run_test_job(fs, RunMode::named, p("app.t00"), kSets);
  EXPECT_EQ(run.log, expect::does_not_exist(p("app.0*")));

  make_set_file("app.000");
  make_set_file("app.007");
  run = run_test_job(fs, RunMode::named, p("app.t00"), kSets);
  EXPECT_EQ(run.log, expect::compiled(kText, p("app.000")) + expect::compiled(kText, p("app.007")) +
                         expect::compiled_summary(2, 2));

  // A pattern of its own.
  make_set_file("word.003");
  run = run_test_job(fs, RunMode::named, p("app.t00"), p("*.003"));
  EXPECT_EQ(run.log, expect::compiled(kText, p("word.003")) + expect::compiled_summary(1, 1));
}

TEST_F(RunJobTest, NamedMissingSetFileIsCreatedButNeverInASearch) {
  fs.write(p("app.t00"), "");
  JobRun search = run_test_job(fs, RunMode::search, p("app.t00"), p("new.000"));
  EXPECT_EQ(search.log, expect::does_not_exist(p("new.000")));
  EXPECT_FALSE(fs.exists(p("new.000")));

  JobRun compile = run_test_job(fs, RunMode::named, p("app.t00"), p("new.000"));
  EXPECT_EQ(compile.log, expect::creating(p("new.000")) + expect::compiled(kText, p("new.000"), 1) +
                             expect::compiled_summary(1, 1));
  EXPECT_EQ(fs.read(p("new.000")), testing::default_set_file_bytes());
}

TEST_F(RunJobTest, TextFileFailuresEndTheJobBeforeAnySetFile) {
  fs.working_directory = testing::native_path("/sets");
  JobRun run = run_test_job(fs, RunMode::derived, "a*.t00");
  EXPECT_EQ(run.log, "Error: Input file name must be specified.\n");
  run = run_test_job(fs, RunMode::derived, "missing");
  EXPECT_EQ(run.log, expect::not_found(p("missing.t00")));
  EXPECT_EQ(run.job->totals.files_found, 0);

  fs.write(p("app.t00"), "Screen_Rate = 5\n");
  fs.failing_read_path = p("app.t00");
  run = run_test_job(fs, RunMode::derived, "app");
  EXPECT_EQ(run.log, expect::not_fully_read(kText));
  EXPECT_FALSE(fs.exists(p("app.000")));

  fs.failing_read_path.clear();
  fs.refuse_open_path = p("app.t00");
  run = run_test_job(fs, RunMode::derived, "app");
  EXPECT_EQ(run.log, expect::cannot_open(kText));
}

TEST_F(RunJobTest, RefusedSetFilesAreReportedInOrderAndSkipped) {
  fs.write(p("app.t00"), "");
  std::string good = testing::default_set_file_bytes();
  fs.write(p("app.001"), good.substr(0, 20));  // short header
  std::string lower = good;
  lower.replace(0, 16, "orvanex set file");
  fs.write(p("app.002"), lower);
  std::string v35 = good;
  v35[22] = 35;
  fs.write(p("app.003"), v35);
  std::string v16777252 = good;
  v16777252[25] = 1;
  fs.write(p("app.004"), v16777252);
  fs.write(p("app.005"), good + "x");  // 20856 bytes
  fs.write(p("app.006"), good);
  fs.failing_read_path = p("app.007");
  fs.failing_read_after = 1000;  // the blocks cannot be read whole
  fs.write(p("app.007"), good);
  std::string listing_before[] = {fs.read(p("app.001")), fs.read(p("app.002"))};

  JobRun run = run_test_job(fs, RunMode::named, p("app.t00"), p("app.0*"));
  std::string expected;
  for (const char* name : {"app.001", "app.002", "app.003", "app.004", "app.005"})
    expected += expect::wrong_format(p(name));
  expected += expect::compiled(kText, p("app.006"));
  expected += expect::not_fully_read(p("app.007"));
  expected += expect::compiled_summary(1, 7);
  EXPECT_EQ(run.log, expected);
  EXPECT_EQ(fs.read(p("app.001")), listing_before[0]);
  EXPECT_EQ(fs.read(p("app.002")), listing_before[1]);
  EXPECT_EQ(fs.read(p("app.007")), good);
}

TEST_F(RunJobTest, CompilingKeepsHeaderBytesSeventeenToTwentyOne) {
  fs.write(p("app.t00"), "");
  SetImage image = default_image();
  for (std::size_t i = 17; i <= 21; ++i) image[i] = static_cast<std::uint8_t>(0xA0 + i);
  fs.write(p("app.000"), std::string(image.begin(), image.end()));
  run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(read_set_file(p("app.000")), image);
}

TEST_F(RunJobTest, AnErrorLineLeavesNoCreatedFileBehind) {
  fs.write(p("app.t00"), "No_Such_Option = 1\r\n");
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log,
            expect::creating(p("app.000")) + expect::not_legal(kText, 1, "no_such_option") +
                expect::not_compiled(kText, p("app.000"), 1, 1) + expect::compiled_summary(0, 1));
  EXPECT_EQ(listing(), std::vector<std::string>{"app.t00"});
}

TEST_F(RunJobTest, AnErrorLineLeavesAnExistingSetFileAsItWas) {
  fs.write(p("app.t00"), "a\r\nb\r\n");
  make_set_file("app.000", 77);
  std::string before = fs.read(p("app.000"));
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, "Error: a is not a orvanex option.\nError: b is not a orvanex option.\n" +
                         expect::not_compiled(kText, p("app.000"), 2) +
                         expect::compiled_summary(0, 1));
  EXPECT_EQ(fs.read(p("app.000")), before);
  EXPECT_EQ(run.result, 0);
}

TEST_F(RunJobTest, SearchWithAnErrorLineDoesNotContainTheItems) {
  fs.write(p("app.t00"), "bogus = 1\n");
  make_set_file("app.000");
  JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_EQ(run.log, expect::not_legal(kText, 1, "bogus") + expect::kNoMatches +
                         expect::not_all(p("app.000")) + expect::searched_summary(0, 1));
  EXPECT_EQ(run.job->totals.files_containing_all, 0);
}

TEST_F(RunJobTest, ASecondJobOnTheSameRecordStartsAfresh) {
  fs.write(p("app.t00"), "");
  make_set_file("app.000");
  Job job;
  QuietHost host;
  run_job(job, fs, host, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_TRUE(job.search_mode);
  EXPECT_EQ(run_job(job, fs, host, RunMode::derived, p("app.t00"), ""), 1);
  EXPECT_FALSE(job.search_mode);
  EXPECT_EQ(log_console_text(job.log),
            expect::compiled(kText, p("app.000")) + expect::compiled_summary(1, 1));
}

TEST_F(RunJobTest, AnUnknownRunModeDoesNothing) {
  fs.write(p("app.t00"), "");
  for (int mode : {0, 1, 5, -2}) {
    JobRun run = run_test_job(fs, static_cast<RunMode>(mode), p("app.t00"), p("app.000"));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.log, "");
  }
  EXPECT_FALSE(fs.exists(p("app.000")));
}

// Writing a set file goes through a temporary file: a failure at any step leaves the old file
// byte for byte and no temporary file behind. Only a directory that refuses the new file sends
// the write in place; a failure of the moment (no file handle left) does not.
TEST_F(RunJobTest, AFailedWriteLeavesTheOldSetFileIntact) {
  struct Case {
    const char* what;
    std::ptrdiff_t temporary_write_limit;
    bool fail_rename;
    bool fail_temporary;
  };
  const Case cases[] = {{"disk full midway", 5000, false, false},
                        {"disk full at once", 0, false, false},
                        {"rename fails", -1, true, false},
                        {"no file handle left", -1, false, true}};
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  make_set_file("app.000", 77);
  const std::string before = fs.read(p("app.000"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs.temporary_write_limit = c.temporary_write_limit;
    fs.fail_rename = c.fail_rename;
    fs.fail_temporary = c.fail_temporary;
    JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
    EXPECT_EQ(run.log, expect::not_closed_properly(p("app.000")) +
                           expect::not_compiled(kText, p("app.000"), 1) +
                           expect::compiled_summary(0, 1));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(fs.read(p("app.000")), before);
    EXPECT_EQ(listing(), (std::vector<std::string>{"app.000", "app.t00"}));
    EXPECT_EQ(fs.listing(fs.recovery), std::vector<std::string>{});
  }
}

// A directory that refuses a new file, or the rename over a set file that another user owns in a
// sticky directory, sends the write in place; the recovery file is gone once the new bytes are
// on the disk.
TEST_F(RunJobTest, ARefusedDirectoryIsWrittenInPlaceWithARecoveryFile) {
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  for (bool refuse_rename : {false, true}) {
    SCOPED_TRACE(refuse_rename ? "rename refused" : "new file refused");
    make_set_file("app.000", 77);
    fs.refuse_temporary = !refuse_rename;
    fs.refuse_rename = refuse_rename;
    JobRun run = run_test_job(fs, RunMode::derived, kText);
    EXPECT_EQ(run.log, expect::compiled(kText, p("app.000")) + expect::compiled_summary(1, 1));
    EXPECT_EQ(run.notices, "");
    EXPECT_EQ(read_word(read_set_file(p("app.000")), layout::kScreenBlock + layout::screen::kRate),
              50);
    EXPECT_EQ(listing(), (std::vector<std::string>{"app.000", "app.t00"}));
    EXPECT_EQ(fs.listing(fs.recovery), std::vector<std::string>{});
  }
  // Where no recovery file can be written, the set file is written over without one, and the
  // user hears of it.
  make_set_file("app.000", 77);
  fs.refuse_private = true;
  JobRun run = run_test_job(fs, RunMode::derived, kText);
  EXPECT_EQ(run.log, expect::compiled(kText, p("app.000")) + expect::compiled_summary(1, 1));
  EXPECT_EQ(run.notices, "tolvane: no recovery file can be written for " + p("app.000") +
                             "; it is written over in place without one\n");
  EXPECT_EQ(read_word(read_set_file(p("app.000")), layout::kScreenBlock + layout::screen::kRate),
            50);
}

// A job that ended while it wrote a set file over in place left the old bytes and the new ones
// in a recovery file. The next job that opens the set file, compiling or searching, looks at what
// it holds: a torn mix of both gets the old bytes back, with a word; the new bytes or the old ones
// whole leave nothing to do; anything else (a copy over it since, another user's job, a file of
// another size) was written since and stays as it is, with a word. The recovery file goes in
// each case, and so does one whose old bytes are no set file. One of another path (a file that
// had the same number before) is left alone.
TEST_F(RunJobTest, TheNextJobPutsBackOnlyATornMixOfWhatTheRecoveryFileHolds) {
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  // Old and new differ at the start and near the end of the file.
  make_set_file("app.000", 77);
  std::string old_bytes = fs.read(p("app.000"));
  old_bytes[layout::kDictionaryNames] = 'o';
  make_set_file("app.000", 50);
  std::string new_bytes = fs.read(p("app.000"));
  new_bytes[layout::kDictionaryNames] = 'n';
  make_set_file("app.000", 60);
  const std::string later = fs.read(p("app.000"));
  auto recovery_of = [&](const std::string& path) {
    std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
    return fs.recovery + "set-file-" + file->identity();
  };
  // The new bytes up to a point, then the old ones, as a write cut short leaves them.
  const std::string torn = new_bytes.substr(0, 9000) + old_bytes.substr(9000);
  const std::string put_back = "tolvane: a job that ended while it wrote " + p("app.000") +
                               " left its old contents in a recovery file; they were put back\n";
  const std::string written_since =
      "tolvane: " + p("app.000") +
      " was written since a job that ended while it wrote it left a recovery file; it is left "
      "as it is, and the recovery file was removed\n";
  const std::string zeros(kSetFileSize, '\0');
  const std::string big = later + std::string(1000000, 'x');
  struct Case {
    const char* what;
    std::string file, journal_old, after, notices;
  };
  const Case cases[] = {
      {"a torn mix", torn, old_bytes, old_bytes, put_back},
      {"the new bytes whole", new_bytes, old_bytes, new_bytes, ""},
      {"the old bytes whole", old_bytes, old_bytes, old_bytes, ""},
      {"written since", later, old_bytes, later, written_since},
      {"a longer file", big, old_bytes, big, written_since},
      {"old bytes that are no set file", torn, zeros, torn,
       "tolvane: the recovery file RECOVERY of " + p("app.000") +
           " holds no set file; it was removed and " + p("app.000") + " is left as it is\n"},
  };
  for (const Case& c : cases) {
    for (RunMode mode : {RunMode::derived, RunMode::search}) {
      SCOPED_TRACE(std::string(c.what) + (mode == RunMode::search ? ", searching" : ""));
      fs.write(p("app.000"), c.file);
      const std::string recovery = recovery_of(p("app.000"));
      fs.write(recovery, p("app.000") + '\0' + c.journal_old + new_bytes);
      std::string notices = c.notices;
      if (notices.find("RECOVERY") != std::string::npos)
        notices.replace(notices.find("RECOVERY"), 8, recovery);
      // A search that may write the file mends it; the search itself writes nothing.
      JobRun run = run_test_job(fs, mode, kText, mode == RunMode::search ? p("app.000") : "");
      EXPECT_EQ(run.notices, notices);
      EXPECT_EQ(fs.listing(fs.recovery), std::vector<std::string>{});
      if (mode == RunMode::search) {
        EXPECT_EQ(fs.read(p("app.000")), c.after);
      }
    }
  }
  fs.write(p("app.000"), old_bytes);
  const std::string other = recovery_of(p("app.000"));
  fs.write(other, p("other.000") + '\0' + old_bytes + new_bytes);
  JobRun run = run_test_job(fs, RunMode::derived, kText);
  EXPECT_EQ(run.notices, "");
  EXPECT_EQ(run.log, expect::compiled(kText, p("app.000")) + expect::compiled_summary(1, 1));
  EXPECT_TRUE(fs.exists(other));
}

// A search that may not write a torn set file never reads it as valid: the file is said to be
// torn, it cannot be opened, and the job ends with exit status 2. The recovery file stays for a
// job that may write it. A recovery file that is not to be trusted is not used at all.
TEST_F(RunJobTest, ATornSetFileThatTheSearchMayNotWriteIsNeverRead) {
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  make_set_file("app.000", 77);
  std::string old_bytes = fs.read(p("app.000"));
  old_bytes[layout::kDictionaryNames] = 'o';
  make_set_file("app.000", 50);
  const std::string new_bytes = fs.read(p("app.000"));
  const std::string torn = new_bytes.substr(0, 100) + old_bytes.substr(100);
  fs.write(p("app.000"), torn);
  std::string recovery;
  {
    std::unique_ptr<OpenFile> file = fs.open(p("app.000"), OpenMode::read);
    recovery = fs.recovery + "set-file-" + file->identity();
  }
  fs.write(recovery, p("app.000") + '\0' + old_bytes + new_bytes);
  fs.read_only_path = p("app.000");
  JobRun run = run_test_job(fs, RunMode::search, kText, p("app.000"));
  EXPECT_EQ(run.notices, torn_set_file_notice(p("app.000")));
  EXPECT_EQ(run.log, expect::cannot_open(p("app.000")) + expect::searched_summary(0, 1));
  EXPECT_EQ(job_exit_status(*run.job), 2);
  EXPECT_EQ(fs.read(p("app.000")), torn);
  EXPECT_TRUE(fs.exists(recovery));
  EXPECT_EQ(fs.locks_held, 0);

  fs.read_only_path.clear();
  fs.distrust_private = "the recovery directory " + fs.recovery + " is another user's";
  run = run_test_job(fs, RunMode::search, kText, p("app.000"));
  EXPECT_EQ(run.notices, "tolvane: " + fs.distrust_private + "; it is not used\n");
  EXPECT_EQ(fs.read(p("app.000")), torn);
  EXPECT_TRUE(fs.exists(recovery));
}

// Memory that cannot be had in the file search ends the job with message 4 for the pattern in
// hand, exit status 2, and every set file as it was.
TEST_F(RunJobTest, MemoryThatRunsOutInTheFileSearchEndsTheJob) {
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  make_set_file("app.000", 77);
  const std::string before = fs.read(p("app.000"));
  for (const char* pattern : {"app.000", "app.0*"}) {
    SCOPED_TRACE(pattern);
    fs.out_of_memory_pattern = pattern;
    JobRun run = run_test_job(fs, RunMode::derived, kText);
    EXPECT_EQ(run.log, expect::not_fully_read(kSets + pattern));
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.job->totals.out_of_memory);
    EXPECT_EQ(job_exit_status(*run.job), 2);
    EXPECT_EQ(fs.read(p("app.000")), before);
  }
  fs.out_of_memory_pattern = "app.t00";
  JobRun run = run_test_job(fs, RunMode::derived, kText);
  EXPECT_EQ(run.log, expect::not_fully_read(kText));
  EXPECT_EQ(job_exit_status(*run.job), 2);
}

// The temporary files that a killed job left beside the set files go when a job looks there,
// each with a word to the user; those that a living job holds, and other hidden files, stay.
TEST_F(RunJobTest, TemporaryFilesLeftBehindAreRemoved) {
  fs.write(p("app.t00"), "");
  make_set_file("app.000");
  for (const char* name : {".tolvane-abcdefghij", ".tolvane-0123456789", ".tolvane-notes"})
    fs.write(p(name), "left");
  fs.held_temporaries.insert(p(".tolvane-0123456789"));
  for (RunMode mode : {RunMode::derived, RunMode::search}) {
    JobRun run = run_test_job(fs, mode, kText, mode == RunMode::search ? p("app.0*") : "");
    EXPECT_EQ(run.notices,
              mode == RunMode::derived ? removed_temporary_notice(p(".tolvane-abcdefghij")) : "");
    EXPECT_EQ(listing(), (std::vector<std::string>{".tolvane-0123456789", ".tolvane-notes",
                                                   "app.000", "app.t00"}));
  }
}

// While a set file is held, what the log says of it waits: a reader of the log that does not
// keep up never keeps another job waiting for the set file.
TEST_F(RunJobTest, NothingIsWrittenToTheLogWhileASetFileIsHeld) {
  struct HoldsWhenWritten : LogSink {
    void write(std::string_view message) override {
      text += message;
      if (fs->locks_held != 0) ++written_while_held;
    }
    MemoryFileSystem* fs;
    std::string text;
    int written_while_held = 0;
  } sink;
  sink.fs = &fs;
  fs.write(p("app.t00"), "Screen_Rate = 0\nScreen_Rate = 50\n");
  make_set_file("app.000");
  make_set_file("app.001");
  Job job;
  job.log.sink = &sink;
  QuietHost host;
  run_job(job, fs, host, RunMode::derived, kText, "");
  const std::string error =
      expect::line_error(kText, 1, "Value for Screen_Rate must be between 1 and 100.\n\n");
  EXPECT_EQ(sink.text, error + expect::not_compiled(kText, p("app.000"), 1) + error +
                           expect::not_compiled(kText, p("app.001"), 1) +
                           expect::compiled_summary(0, 2));
  EXPECT_EQ(sink.written_while_held, 0);
}

// Where the directory takes no new file, the set file is written over in place; a write that
// fails halfway puts the old bytes back.
TEST_F(RunJobTest, AFailedWriteInPlacePutsTheOldBytesBack) {
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  make_set_file("app.000", 77);
  const std::string before = fs.read(p("app.000"));
  fs.refuse_temporary = true;
  for (std::ptrdiff_t limit : {0, 30, 5000, 20854}) {
    SCOPED_TRACE(limit);
    fs.in_place_write_limit = limit;
    JobRun run = run_test_job(fs, RunMode::derived, kText);
    EXPECT_EQ(run.log, expect::not_closed_properly(p("app.000")) +
                           expect::not_compiled(kText, p("app.000"), 1) +
                           expect::compiled_summary(0, 1));
    EXPECT_TRUE(fs.read(p("app.000")) == before);
  }
  fs.in_place_write_limit = -1;
  JobRun run = run_test_job(fs, RunMode::derived, kText);
  EXPECT_EQ(run.log, expect::compiled(kText, p("app.000")) + expect::compiled_summary(1, 1));
  EXPECT_EQ(read_word(read_set_file(p("app.000")), layout::kScreenBlock + layout::screen::kRate),
            50);
  EXPECT_EQ(listing(), (std::vector<std::string>{"app.000", "app.t00"}));
}

// Another job may make the set file while this one compiles a new one: it is never replaced.
TEST_F(RunJobTest, ACreatedSetFileNeverReplacesOneMadeMeanwhile) {
  struct MakesTheFileFirst : MemoryFileSystem {
    bool rename_new(const std::string& from, const std::string& to) override {
      write(to, "made by another job");
      return MemoryFileSystem::rename_new(from, to);
    }
  } racing;
  racing.write(kText, "");
  JobRun run = run_test_job(racing, RunMode::derived, kText);
  EXPECT_EQ(run.log, expect::creating(p("app.000")) + expect::not_closed_properly(p("app.000")) +
                         expect::not_compiled(kText, p("app.000"), 1, 1) +
                         expect::compiled_summary(0, 1));
  EXPECT_EQ(racing.read(p("app.000")), "made by another job");
  EXPECT_EQ(racing.listing(kSets), (std::vector<std::string>{"app.000", "app.t00"}));
}

TEST_F(RunJobTest, AFailedWriteOfACreatedFileLeavesNothingBehind) {
  fs.write(p("app.t00"), "");
  fs.temporary_write_limit = 100;
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, expect::creating(p("app.000")) + expect::not_closed_properly(p("app.000")) +
                         expect::not_compiled(kText, p("app.000"), 1, 1) +
                         expect::compiled_summary(0, 1));
  EXPECT_EQ(listing(), std::vector<std::string>{"app.t00"});
}

TEST_F(RunJobTest, ANamedPatternWithQuestionMarksIsNeverCreated) {
  fs.write(p("app.t00"), "");
  JobRun run = run_test_job(fs, RunMode::named, p("app.t00"), p("app.00?"));
  EXPECT_EQ(run.log, expect::creating(p("app.00?")) + expect::cannot_open(p("app.00?")) +
                         expect::compiled_summary(0, 1));
  EXPECT_EQ(listing(), std::vector<std::string>{"app.t00"});
  make_set_file("app.004");
  run = run_test_job(fs, RunMode::named, p("app.t00"), p("app.00?"));
  EXPECT_EQ(run.result, 1) << run.log;
}

TEST_F(RunJobTest, ASetFileNameTakenByADirectoryCannotBeCreated) {
  fs.write(p("app.t00"), "");
  fs.add_directory(p("app.000"));
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, expect::creating(p("app.000")) + expect::cannot_open(p("app.000")) +
                         expect::compiled_summary(0, 1));
  EXPECT_TRUE(fs.is_directory(p("app.000")));
}

TEST_F(RunJobTest, SetFilesWhoseNamesDifferOnlyInCaseAreTakenInAStableOrder) {
  fs.write(p("app.t00"), "");
  for (const char* name : {"app.001", "APP.001", "App.001"}) make_set_file(name);
  JobRun run = run_test_job(fs, RunMode::named, kText, p("app.0*"));
  EXPECT_EQ(run.log, expect::compiled(kText, p("APP.001")) + expect::compiled(kText, p("App.001")) +
                         expect::compiled(kText, p("app.001")) + expect::compiled_summary(3, 3));
}

TEST_F(RunJobTest, ASetFileThatCannotBeOpenedIsCountedAndSkipped) {
  fs.write(p("app.t00"), "");
  make_set_file("app.000");
  make_set_file("app.001");
  fs.refuse_open_path = p("app.000");
  JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(run.log, expect::cannot_open(p("app.000")) + expect::compiled(kText, p("app.001")) +
                         expect::compiled_summary(1, 2));
}

// The closing flag is looked at after every set file, or, where set files are committed in
// groups, after every group, before and after the window system gets its message.
class ClosingHost : public Host {
 public:
  int close_after_pumps = 0;
  int pumps = 0;
  int busy = 0;
  bool closing() override { return pumps >= close_after_pumps; }
  void show_busy_cursor() override { ++busy; }
  void pump_message() override { ++pumps; }
};

TEST_F(RunJobTest, AClosingHostStopsTheJobBeforeItsNextSetFileOrGroup) {
  struct Case {
    std::size_t group;
    int close_after_pumps;
    int compiled;
  };
  for (const Case& c : {Case{1, 2, 2}, Case{2, 1, 2}, Case{3, 1, 3}}) {
    SCOPED_TRACE(c.group);
    fs = MemoryFileSystem();
    fs.group = c.group;
    fs.write(p("app.t00"), "");
    for (const char* name : {"app.000", "app.001", "app.002", "app.003"}) make_set_file(name);
    ClosingHost host;
    host.close_after_pumps = c.close_after_pumps;
    Job job;
    EXPECT_EQ(run_job(job, fs, host, RunMode::derived, p("app.t00"), ""), c.compiled);
    EXPECT_TRUE(job.totals.stopped);
    EXPECT_EQ(host.pumps, c.close_after_pumps);
    EXPECT_EQ(host.busy, c.close_after_pumps);
    // No summary for a stopped job; its renames are pushed to the disk all the same.
    std::string expected;
    for (int i = 0; i < c.compiled; ++i)
      expected += expect::compiled(kText, p("app.00" + std::to_string(i)));
    EXPECT_EQ(log_console_text(job.log), expected);
    EXPECT_EQ(fs.renames_not_synced, 0);
    EXPECT_EQ(fs.rename_syncs, 1);
  }
}

// A stop that comes while a group is being read ends the job as at the group's start: every set
// file of the group stays as it was, its temporary files go, and nothing of it is said.
TEST_F(RunJobTest, AStopWhileAGroupIsReadKeepsNothingOfTheGroup) {
  struct StopsAtTheSecondTemporary : QuietHost {
    bool closing() override { return fs->temporaries_open >= 2; }
    MemoryFileSystem* fs;
  } host;
  host.fs = &fs;
  fs.group = 3;
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  for (const char* name : {"app.000", "app.001", "app.002"}) make_set_file(name, 77);
  const std::string before = fs.read(p("app.000"));
  Job job;
  EXPECT_EQ(run_job(job, fs, host, RunMode::derived, p("app.t00"), ""), 0);
  EXPECT_TRUE(job.totals.stopped);
  EXPECT_EQ(log_console_text(job.log), "");
  for (const char* name : {"app.000", "app.001", "app.002"}) EXPECT_EQ(fs.read(p(name)), before);
  EXPECT_EQ(listing(), (std::vector<std::string>{"app.000", "app.001", "app.002", "app.t00"}));
  EXPECT_EQ(fs.locks_held, 0);
}

// A group's set files are all held, and their temporary files all open, while their data goes to
// the disk and while they are renamed; the holds are let go before the log says anything of them.
TEST_F(RunJobTest, AGroupIsPushedAndRenamedWhileEveryOneOfItIsHeld) {
  fs.group = 3;
  fs.write(p("app.t00"), "Screen_Rate = 50\n");
  for (int i = 0; i < 7; ++i) make_set_file("app.00" + std::to_string(i), 77);
  JobRun run = run_test_job(fs, RunMode::derived, kText);
  EXPECT_EQ(run.result, 7);
  EXPECT_EQ(fs.most_locks_at_data_sync, 3);
  EXPECT_EQ(fs.most_locks_at_rename, 3);
  EXPECT_EQ(fs.rename_syncs, 3);  // once for each group: 3, 3 and 1 set files
  EXPECT_EQ(fs.locks_held, 0);
  EXPECT_EQ(fs.temporaries_open, 0);
}

// Whatever the size of the groups, the same set files give the same log, piece by piece and push
// by push, the same notices and the same bytes: as it comes, held back in a quiet log, or kept
// as text; with set files that cannot be read, lines with errors and warnings, and writes that
// fail at each step.
TEST_F(RunJobTest, EveryGroupSizeGivesTheSameLogsAndSetFiles) {
  struct Fault {
    const char* what;
    void (*set)(MemoryFileSystem&);
  };
  const Fault faults[] = {
      {"none", [](MemoryFileSystem&) {}},
      {"data not pushed", [](MemoryFileSystem& fs) { fs.fail_data_sync = true; }},
      {"disk full midway", [](MemoryFileSystem& fs) { fs.temporary_write_limit = 5000; }},
      {"rename fails", [](MemoryFileSystem& fs) { fs.fail_rename = true; }},
      {"rename refused", [](MemoryFileSystem& fs) { fs.refuse_rename = true; }},
      {"new file refused", [](MemoryFileSystem& fs) { fs.refuse_temporary = true; }},
      {"no file handle", [](MemoryFileSystem& fs) { fs.fail_temporary = true; }},
  };
  // A line that compiles, then one with an error, then one with a warning; then so many errors
  // that the text log reaches its cap in the middle of a set file of the first group.
  std::string errors;
  for (int i = 0; i < 250; ++i) errors += "Line_Without_Equals\n";
  const std::string texts[] = {"Screen_Rate = 50\n", "Screen_Rate = 50\nLine_Without_Equals\n",
                               "Screen_Rate = 50\nScreen_Pitch = 5" + std::string(100, ' ') + "x\n",
                               errors};
  struct RecordingSink : LogSink {
    void write(std::string_view message) override { events.emplace_back(message); }
    void flush() override { events.emplace_back("<flush>"); }
    std::vector<std::string> events;
  };
  struct Outcome {
    int result = 0;
    std::vector<std::string> log;
    std::string notices;
    std::vector<std::string> files;
    bool capped = false;  // the text log reached its cap
    bool operator==(const Outcome&) const = default;
  };
  auto run = [&](const Fault& fault, const std::string& text, bool quiet, bool sink,
                 std::size_t group) {
    fs = MemoryFileSystem();
    fs.group = group;
    fs.write(p("app.t00"), text);
    const std::string good = testing::default_set_file_bytes();
    for (int i = 0; i < 8; ++i) make_set_file("app.00" + std::to_string(i), 70 + i);
    fs.write(p("app.002"), good.substr(0, 20));  // not a set file
    fs.refuse_open_path = p("app.004");
    fs.failing_read_path = p("app.006");
    fs.failing_read_after = 1000;
    fault.set(fs);
    Job job;
    job.log.quiet = quiet;
    RecordingSink recording;
    if (sink) job.log.sink = &recording;
    testing::NoticeHost host;
    Outcome outcome;
    outcome.result = run_job(job, fs, host, RunMode::derived, kText, "");
    outcome.log = sink ? recording.events : std::vector<std::string>{job.log.text};
    outcome.notices = host.notices;
    outcome.capped = job.log.full;
    for (const std::string& name : listing()) outcome.files.push_back(name + fs.read(p(name)));
    EXPECT_EQ(fs.locks_held, 0);
    EXPECT_EQ(fs.temporaries_open, 0);
    return outcome;
  };
  int compiled = 0, capped = 0;
  for (const Fault& fault : faults) {
    for (const std::string& text : texts) {
      for (bool quiet : {false, true}) {
        for (bool sink : {false, true}) {
          SCOPED_TRACE(std::string(fault.what) + " / " + text + (quiet ? " / quiet" : "") +
                       (sink ? " / sink" : " / text"));
          const Outcome one_by_one = run(fault, text, quiet, sink, 1);
          compiled += one_by_one.result;
          capped += one_by_one.capped;
          for (std::size_t group : {2, 3, 64}) {
            SCOPED_TRACE(group);
            EXPECT_TRUE(run(fault, text, quiet, sink, group) == one_by_one);
          }
        }
      }
    }
  }
  EXPECT_GT(compiled, 0);
  EXPECT_GT(capped, 0);
}

// Texts as editors save them: Notepad begins UTF-8 with a byte order mark, which is no part of
// the first line; a text in UTF-16, either byte order, is no settings text: no line of it is
// read, and no set file of the job is compiled.
TEST_F(RunJobTest, AUtf8ByteOrderMarkIsSkippedAndAUtf16TextRefused) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string refused = "Error: " + kText + " is not a text file.\n";
  const std::string x99(99, 'x');
  struct Case {
    std::string text;
    std::string lines_log;                        // what the lines say before the result
    int errors, option_lines, line_number, rate;  // the line number after the last line
  };
  const Case cases[] = {
      {bom + "Screen_Rate = 50\r\nScreen_Pitch = 7\r\n", "", 0, 2, 3, 50},
      {bom, "", 0, 0, 1, 30},
      // The mark takes none of the first line's 99 characters.
      {bom + x99 + "\r\n", "Error: " + x99 + " is not a orvanex option.\n", 1, 0, 2, 30},
      // Only at the start: a mark further on is a character of its line.
      {"Screen_Rate = 50\r\n" + bom + "Screen_Pitch = 7\r\n",
       expect::not_legal(kText, 2, bom + "screen_pitch"), 1, 2, 3, 30},
      // "S=5" in UTF-16 of both byte orders, one after an empty line, and a mark alone.
      {std::string("\xFF\xFES\0=\0005\0\r\0\n\0", 12), refused, 1, 0, 1, 30},
      {std::string("\xFE\xFF\0S\0=\0005\0\r\0\n", 12), refused, 1, 0, 1, 30},
      {std::string("\xFF\xFE\r\0\n\0S\0=\0005\0", 12), refused, 1, 0, 1, 30},
      {"\xFF\xFE", refused, 1, 0, 1, 30},
      {"\xFE\xFF", refused, 1, 0, 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    fs = MemoryFileSystem();
    fs.write(p("app.t00"), c.text);
    make_set_file("app.000", 30);
    JobRun run = run_test_job(fs, RunMode::derived, p("app.t00"));
    EXPECT_EQ(run.job->file.option_line_count, c.option_lines);
    EXPECT_EQ(run.job->file.line_number, c.line_number);
    if (c.errors == 0)
      EXPECT_EQ(run.log, c.lines_log + expect::compiled(kText, p("app.000")) +
                             expect::compiled_summary(1, 1));
    else
      EXPECT_EQ(run.log, c.lines_log + expect::not_compiled(kText, p("app.000"), c.errors) +
                             expect::compiled_summary(0, 1));
    EXPECT_EQ(read_word(read_set_file(p("app.000")), layout::kScreenBlock + layout::screen::kRate),
              c.rate);
  }
}

// A quiet job says nothing of a set file that compiled, or held every item searched for,
// without a warning, and leaves the summary out when every set file succeeded; everything else
// comes out as usual.
TEST_F(RunJobTest, AQuietJobShowsOnlyWhatDidNotSimplySucceed) {
  std::string v35 = testing::default_set_file_bytes();
  v35[22] = 35;
  const std::string long_line = "Screen_Rate = 50" + std::string(90, ' ') + "; too long\n";
  const std::string long_warning = expect::line_warning(
      kText, 1, "Line is longer than 99 characters; the rest of it is ignored.\n");
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> set_files;  // "app.001!" is refused
    RunMode run_mode;
    std::string output;
    std::string log;
    int result;
  };
  const Case cases[] = {
      {"every set file compiled",
       "Screen_Rate = 50\n",
       {"app.000", "app.001"},
       RunMode::derived,
       "",
       "",
       2},
      {"a refused set file among them",
       "Screen_Rate = 50\n",
       {"app.000", "app.001!", "app.002"},
       RunMode::derived,
       "",
       expect::wrong_format(p("app.001")) + expect::compiled_summary(2, 3),
       2},
      {"a line error",
       "Screen_Rate = 0\n",
       {"app.000"},
       RunMode::derived,
       "",
       expect::line_error(kText, 1, "Value for Screen_Rate must be between 1 and 100.\n\n") +
           expect::not_compiled(kText, p("app.000"), 1) + expect::compiled_summary(0, 1),
       0},
      {"a warning",
       long_line,
       {"app.000", "app.001"},
       RunMode::derived,
       "",
       long_warning + expect::compiled(kText, p("app.000"), 1) + long_warning +
           expect::compiled(kText, p("app.001"), 1),
       2},
      {"a created set file",
       "Screen_Rate = 50\n",
       {},
       RunMode::derived,
       "",
       expect::creating(p("app.000")) + expect::compiled(kText, p("app.000"), 1),
       0},
      {"a search that finds everything",
       "Screen_Rate = 30\n",
       {"app.000", "app.001"},
       RunMode::search,
       p("app.0*"),
       "",
       0},
      {"a search that misses in one",
       "Screen_Rate = 30\nScreen_Pitch = 3\n",
       {"app.000", "app.001"},
       RunMode::search,
       p("app.0*"),
       expect::listing_heading(p("app.001")) + "screen_rate = 30\n" +
           expect::not_all(p("app.001")) + expect::searched_summary(2, 2),
       0},
      {"no text file", "", {}, RunMode::derived, "", expect::not_found(p("none.t00")), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs = MemoryFileSystem();
    fs.write(p("app.t00"), c.text);
    for (const std::string& name : c.set_files) {
      if (name.back() == '!')
        fs.write(p(name.substr(0, name.size() - 1)), v35);
      else
        make_set_file(name);
    }
    // app.001 of the search that misses holds another pitch.
    if (c.output == p("app.0*") && c.text.find("Pitch") != std::string::npos) {
      SetImage image = read_set_file(p("app.001"));
      write_word(image, layout::kScreenBlock + layout::screen::kPitch, 9);
      fs.write(p("app.001"), std::string(image.begin(), image.end()));
    }
    Job job;
    job.log.quiet = true;
    QuietHost host;
    const std::string input = c.text.empty() ? p("none") : p("app.t00");
    EXPECT_EQ(run_job(job, fs, host, c.run_mode, input, c.output), c.result);
    EXPECT_EQ(log_console_text(job.log), c.log);
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Takes down every message and every push of the log as the job makes them.
class RecordingSink : public LogSink {
 public:
  void write(std::string_view message) override { events.emplace_back(message); }
  void flush() override { events.emplace_back("<flush>"); }
  std::vector<std::string> events;
};

// The text is checked once: each set file gets the same messages of the text, piece by piece,
// then its own result; the log is pushed out after each result and before the summary.
TEST_F(RunJobTest, EverySetFileGetsTheTextsMessagesInTheSamePiecesAndThenAPush) {
  fs.write(p("app.t00"), "Screen_Rate = 500\r\nRepeat_Filter = Maybe\r\n");
  make_set_file("app.000");
  make_set_file("app.001");
  RecordingSink sink;
  Job job;
  job.log.sink = &sink;
  QuietHost host;
  run_job(job, fs, host, RunMode::derived, p("app.t00"), {});

  const std::string rate = "Value for Screen_Rate must be between 1 and 100.\n\n";
  std::vector<std::string> one_file = {"Error: " + kText + " 1: ",
                                       rate,
                                       "Error: " + kText + " 2: ",
                                       "Value for Repeat_Filter must be ",
                                       "Off, ",
                                       "Say_Repeats, ",
                                       " or Ignore.\n\n"};
  std::vector<std::string> expected;
  for (const char* set_file : {"app.000", "app.001"}) {
    expected.insert(expected.end(), one_file.begin(), one_file.end());
    expected.push_back(kText + " was not compiled to " + p(set_file) + " due to 2 ");
    expected.push_back("errors and 0 ");
    expected.push_back("warnings.\n");
    expected.push_back("<flush>");
  }
  expected.push_back("<flush>");
  expected.push_back("0 out of 2 file(s) were compiled.\n");
  EXPECT_EQ(sink.events, expected);
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The renames of a group go to the disk once, after its last set file and before its log; a
// search renames nothing.
TEST_F(RunJobTest, TheRenamesOfAGroupArePushedToTheDiskOnce) {
  fs.write(p("app.t00"), "Screen_Rate = 50\r\n");
  make_set_file("app.000");
  make_set_file("app.001");
  make_set_file("app.002");
  run_test_job(fs, RunMode::derived, p("app.t00"));
  EXPECT_EQ(fs.rename_syncs, 1);
  EXPECT_EQ(fs.renames_not_synced, 0);

  run_test_job(fs, RunMode::search, p("app.t00"), p("app.0*"));
  EXPECT_EQ(fs.rename_syncs, 1);

  fs.write(p("new.t00"), "Screen_Rate = 50\r\n");
  run_test_job(fs, RunMode::derived, p("new.t00"));  // a set file made from the defaults
  EXPECT_EQ(fs.rename_syncs, 2);
  EXPECT_EQ(fs.renames_not_synced, 0);
}

}  // namespace
}  // namespace tolvane
