#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "base/job.h"

namespace tolvane {
namespace {

TEST(CommandLineTest, ReadsInputOutputAndSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode run_mode;
    std::string output;
    bool automatic;
  };
  const Case cases[] = {
      {{"app"}, RunMode::derived, "", false},
      {{"app", "out.000"}, RunMode::named, "out.000", false},
      {{"app", "out.0*", "/s"}, RunMode::search, "out.0*", false},
      {{"app", "out", "/a"}, RunMode::named, "out", true},
      {{"app", "out", "/a", "/s"}, RunMode::search, "out", true},
      {{"app", "out", "/a/sy"}, RunMode::search, "out", true},     // found as plain substrings
      {{"app", "/s"}, RunMode::named, "/s", false},                // the second word is the output
      {{"app", "out", "/S", "/A"}, RunMode::named, "out", false},  // upper case is no switch
      {{"app", ""}, RunMode::derived, "", false},                  // an empty output is none
      {{"app", "", "/s"}, RunMode::search, "", false},
      {{"app", "out", "/", "/x"}, RunMode::named, "out", false},  // joined: "/ /x"
  };
  for (const Case& c : cases) {
    CommandLine line = read_command_line(c.arguments);
    EXPECT_EQ(line.usage_error, "");
    EXPECT_EQ(line.input_name, "app");
    EXPECT_EQ(static_cast<int>(line.run_mode), static_cast<int>(c.run_mode)) << c.arguments.size();
    EXPECT_EQ(line.output_name, c.output);
    EXPECT_EQ(line.automatic_update, c.automatic);
  }
}

// A shell expands an unquoted pattern into the names it matches; compiling the first of them
// alone and taking the others as switches would go unnoticed.
TEST(CommandLineTest, AWordAfterTheOutputThatIsNoSwitchIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"APP.T00", "APP.000", "APP.001", "APP.002"},
       "tolvane: APP.001 is not a switch; quote a pattern to name several set files: 'APP.0*'"},
      {{"app", "sets/app.000", "/s", "app.001"},
       "tolvane: app.001 is not a switch; quote a pattern to name several set files: "
       "'sets/app.0*'"},
      {{"app", "out", "x/a"},
       "tolvane: x/a is not a switch; quote a pattern to name several set files: 'out.0*'"},
      {{"app", "my.dir/out", "s"},
       "tolvane: s is not a switch; quote a pattern to name several set files: 'my.dir/out.0*'"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_command_line(c.arguments).usage_error, c.error);
  // An empty word is no word at all.
  EXPECT_EQ(read_command_line({"app", "out", "", "/s"}).usage_error, "");
}

TEST(CommandLineTest, ExitStatusFollowsTheJobsOutcome) {
  struct Case {
    bool search;
    int found, compiled, containing_all, status;
  };
  const Case cases[] = {
      {false, 0, 0, 0, 2},  // ended before any set file
      {false, 2, 2, 0, 0}, {false, 2, 1, 0, 1}, {false, 1, 0, 0, 1},
      {true, 0, 0, 0, 2},  {true, 3, 3, 0, 1},  {true, 3, 1, 1, 0},
  };
  for (const Case& c : cases) {
    Job job;
    job.search_mode = c.search;
    job.totals.files_found = c.found;
    job.totals.compiled_files = c.compiled;
    job.totals.files_containing_all = c.containing_all;
    EXPECT_EQ(job_exit_status(job), c.status);
  }
}

}  // namespace
}  // namespace tolvane
