// Table-driven checks shared by the tests of the option groups: a group's handler is given one
// line's value at a time, and what it stored, compared, counted and logged is checked.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/job.h"
#include "testing/app_job.h"
#include "testing/test_support.h"
#include "values/option_group.h"

namespace tolvane::testing {

struct GroupUnderTest {
  std::span<const std::string_view> names;  // position is the option index
  const OptionGroup& group;
  std::size_t block;  // file offset of the group's block
};

// The index of a name spelled exactly as the table spells it; an unknown name fails the test.
int option_index(const GroupUnderTest& group, std::string_view name);

// A job at line 7 of /t/app.t00 whose image holds 0xAA everywhere, so that a stored 0 shows.
Job group_job(bool search_mode);

// A value that a word option accepts and the word it stands for.
struct AcceptedWord {
  std::string_view name;
  std::size_t field;  // offset of the option's word inside the block
  std::string value;
  int stored;
};

// Compiling stores each value in its own word and nowhere else, silently; searching counts one
// match against that word and none against another, and changes nothing.
void expect_words_stored_and_found(const GroupUnderTest& group,
                                   std::span<const AcceptedWord> cases);

// A value an option refuses and the log it gives, as a console shows it.
struct RejectedValue {
  std::string_view name;
  std::string value;
  std::string log;
};

// Each value is reported with its exact message and counted once, in both modes, and changes
// nothing; no match is counted.
void expect_rejected_alike_in_both_modes(const GroupUnderTest& group,
                                         std::span<const RejectedValue> cases);

// Whole jobs on real files that check a group's table: every option compiled and found again,
// every error reported alike in both modes.
class GroupJobTest : public AppJobTest {
 protected:
  // Compiles the text into app.000, which does not exist yet, expects no error and returns the
  // new set file's image.
  SetImage compile_into_new_set_file(const std::string& text);

  // Searches app.000 with the text and expects the listing of `listed` ("name = value" each, as
  // the line loop writes them) and that the set file contains all of the items; the set file is
  // left as it was.
  void expect_search_finds_all(const std::string& text, std::span<const std::string> listed);

  struct LineError {
    int line;
    std::string message;  // after the "Error: <text file> <line>: " prefix
  };
  // Over a new app.000, compiling the text reports every error and leaves the set file as it
  // was; searching reports the same errors and finds nothing.
  void expect_errors_in_both_modes(const std::string& text, std::span<const LineError> errors);

  TempDir dir;
  TestFileSystem fs;
};

}  // namespace tolvane::testing
