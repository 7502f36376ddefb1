/*
 * Checks both functions against tables of cases: argument words against the fields read from them,
 * and job counts against the exit status. No job is run; the counts are filled in by hand.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "driver/job.h"

namespace tolvane {
namespace {

TEST(CommandLineTest, ReadsInputOutputAndSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    int run_mode;
    std::string output;
    bool automatic;
  };
  // In {"app", "", "/s"} the third word first makes the mode named despite the empty output, then
  // "/s" turns it into a search.
  const Case cases[] = {
      {{"app"}, kRunDerived, "", false},
      {{"app", "out.000"}, kRunNamed, "out.000", false},
      {{"app", "out.0*", "/s"}, kRunSearch, "out.0*", false},
      {{"app", "out", "/a"}, kRunNamed, "out", true},
      {{"app", "out", "/a", "/s"}, kRunSearch, "out", true},
      {{"app", "out", "x/a/sy"}, kRunSearch, "out", true},    // found as plain substrings
      {{"app", "/s"}, kRunNamed, "/s", false},                // the second word is the output
      {{"app", "out", "/S", "/A"}, kRunNamed, "out", false},  // upper case is no switch
      {{"app", ""}, kRunDerived, "", false},                  // an empty output is none
      {{"app", "", "/s"}, kRunSearch, "", false},
      {{"app", "out", "/", "s"}, kRunNamed, "out", false},  // joined with a space: "/ s"
  };
  for (const Case& c : cases) {
    CommandLine line = read_command_line(c.arguments);
    EXPECT_EQ(line.input_name, "app");
    // The argument count narrows a failure down to a few rows, since several share the same count.
    EXPECT_EQ(line.run_mode, c.run_mode) << c.arguments.size();
    EXPECT_EQ(line.output_name, c.output);
    EXPECT_EQ(line.automatic_update, c.automatic);
  }
}

TEST(CommandLineTest, ExitStatusFollowsTheJobsOutcome) {
  struct Case {
    bool search;
    int found, compiled, containing_all, status;
  };
  // {true, 3, 1, 1, 0} succeeds with compiled below found: once a file was found, a search looks
  // only at containing_all.
  const Case cases[] = {
      {false, 0, 0, 0, 2},  // ended before any set file
      {false, 2, 2, 0, 0}, {false, 2, 1, 0, 1}, {false, 1, 0, 0, 1},
      {true, 0, 0, 0, 2},  {true, 3, 3, 0, 1},  {true, 3, 1, 1, 0},
  };
  for (const Case& c : cases) {
    Job job;
    job.search_mode = c.search;
    job.files_found = c.found;
    job.compiled_files = c.compiled;
    job.files_containing_all = c.containing_all;
    EXPECT_EQ(job_exit_status(job), c.status);
  }
}

}  // namespace
}  // namespace tolvane
