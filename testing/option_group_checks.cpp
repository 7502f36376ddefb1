/*
 * Runs option handlers and whole jobs against tables of cases and compares everything they leave
 * behind: image, counts and log. The expect_ functions for a group build a fresh job for each case
 * with group_job and pass one value through apply_line, so no case sees another's results. The
 * GroupJobTest methods run complete jobs on app.000 instead and compare the full log text and the
 * bytes of the file.
 */
#include "testing/option_group_checks.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "testing/checked_lines.h"

namespace tolvane::testing {

int option_index(const GroupUnderTest& group, std::string_view name) {
  for (std::size_t i = 0; i < group.names.size(); ++i)
    if (group.names[i] == name) return static_cast<int>(i);
  // ADD_FAILURE marks the test as failed without ending it, so a value still has to be returned.
  ADD_FAILURE() << "no option " << name << " in the group's table";
  return -1;
}

Job group_job(bool search_mode) {
  Job job = line_job(search_mode, 7);
  job.image.fill(0xAA);
  return job;
}

void expect_words_stored_and_found(const GroupUnderTest& group,
                                   std::span<const AcceptedWord> cases) {
  for (const AcceptedWord& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    const int index = option_index(group, c.name);
    const std::size_t offset = group.block + c.field;

    Job job = group_job(false);
    SetImage expected = job.image;
    // The expected image differs from the start in this one word, so comparing whole images also
    // catches a write to any other place.
    write_word(expected, offset, c.stored);
    // A copy for each run, so that whatever apply_line does to the string cannot reach the case.
    std::string value = c.value;
    apply_line(job, group.group, index, value);
    EXPECT_EQ(job.image, expected);
    EXPECT_EQ(job.file.error_count, 0);
    EXPECT_EQ(job.file.match_count, 0);
    EXPECT_EQ(log_console_text(job.log), "");

    // The second round holds a neighbouring value to prove that the search really compares: for a
    // stored 5, an image with 5 counts one match and an image with 6 none.
    for (int held : {c.stored, c.stored + 1}) {
      Job search = group_job(true);
      write_word(search.image, offset, held);
      const SetImage before = search.image;
      std::string searched = c.value;
      apply_line(search, group.group, index, searched);
      EXPECT_EQ(search.file.match_count, held == c.stored ? 1 : 0) << "held " << held;
      EXPECT_EQ(search.image, before);
      EXPECT_EQ(search.file.error_count, 0);
      EXPECT_EQ(log_console_text(search.log), "");
    }
  }
}

void expect_rejected_alike_in_both_modes(const GroupUnderTest& group,
                                         std::span<const RejectedValue> cases) {
  for (bool search_mode : {false, true}) {
    for (const RejectedValue& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " = " + c.value + (search_mode ? ", searching" : ""));
      Job job = group_job(search_mode);
      const SetImage before = job.image;
      std::string value = c.value;
      apply_line(job, group.group, option_index(group, c.name), value);
      EXPECT_EQ(log_console_text(job.log), c.log);
      EXPECT_EQ(job.file.error_count, 1);
      EXPECT_EQ(job.file.match_count, 0);
      EXPECT_EQ(job.image, before);
    }
  }
}

SetImage GroupJobTest::compile_into_new_set_file(const std::string& text) {
  const JobRun run = compile_new(text);
  // The whole log is compared, so an unexpected error or notice fails the test too.
  EXPECT_EQ(run.log, creating() + compiled(1));
  return read_set_file(set_file());
}

void GroupJobTest::expect_search_finds_all(const std::string& text,
                                           std::span<const std::string> listed) {
  // The set file must already exist, for example from compile_into_new_set_file, since read_file
  // throws otherwise.
  const std::string before = read_file(set_file());
  const JobRun run = search(text);
  std::string listing = heading();
  for (const std::string& line : listed) listing += line + "\n";
  EXPECT_EQ(run.log, listing + contains_all());
  EXPECT_EQ(run.job->totals.files_containing_all, 1);
  EXPECT_EQ(read_file(set_file()), before);
}

void GroupJobTest::expect_errors_in_both_modes(const std::string& text,
                                               std::span<const LineError> errors) {
  std::string reported;
  // The messages are joined in the order given, so the errors must be listed in the order in which
  // the job reports them.
  for (const LineError& line_error : errors) reported += error(line_error.line, line_error.message);

  const JobRun compile = compile_into(default_image(), text);
  EXPECT_EQ(compile.log, reported + not_compiled(static_cast<int>(errors.size())));
  EXPECT_EQ(read_file(set_file()), default_set_file_bytes());

  // The search runs on the set file that the failed compile left, which the check above has shown
  // to hold the default bytes.
  const JobRun searched = search(text);
  EXPECT_EQ(searched.log, reported + expect::kNoMatches + not_all(0));
  EXPECT_EQ(read_file(set_file()), default_set_file_bytes());
}

}  // namespace tolvane::testing
