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
      {{"app", "out", "/a/s"}, RunMode::search, "out", true},  // switches joined in one word
      {{"app", "out", "/s/a/s"}, RunMode::search, "out", true},
      {{"app", "out", "", "/a", ""}, RunMode::named, "out", true},  // an empty word is none
      {{"app", "/s"}, RunMode::named, "/s", false},                 // the second word is the output
      {{"app", ""}, RunMode::derived, "", false},                   // an empty output is none
      {{"app", "", "/s"}, RunMode::search, "", false},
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
      // Upper case, other letters, a path and a lone "/" are no switches either.
      {{"app", "out", "/S"}, "tolvane: /S is not a switch; the switches are /a and /s"},
      {{"app", "out", "/a", "/A"}, "tolvane: /A is not a switch; the switches are /a and /s"},
      {{"app", "out", "/srv/x"}, "tolvane: /srv/x is not a switch; the switches are /a and /s"},
      {{"app", "out", "/"}, "tolvane: / is not a switch; the switches are /a and /s"},
      {{"app", "out", "/as"}, "tolvane: /as is not a switch; the switches are /a and /s"},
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

// The windowed shell's one text of a command line: words at spaces, then read as above.
TEST(CommandLineTest, TheShellsCommandLineIsSplitAtSpaces) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
    RunMode run_mode;
    bool automatic;
  };
  const Case cases[] = {
      {"APP", {"APP"}, RunMode::derived, false},
      {"APP ", {"APP", ""}, RunMode::derived, false},  // no second word
      {"APP OUT", {"APP", "OUT"}, RunMode::named, false},
      {"APP   OUT", {"APP", "OUT"}, RunMode::named, false},
      {"APP OUT ", {"APP", "OUT", ""}, RunMode::named, false},  // an empty switch text
      {"APP OUT /s", {"APP", "OUT", "/s"}, RunMode::search, false},
      {"APP OUT /a  /s  ", {"APP", "OUT", "/a", "/s", ""}, RunMode::search, true},
      {"APP /s", {"APP", "/s"}, RunMode::named, false},  // the second word is the output
      {" APP", {"", "APP"}, RunMode::named, false},      // the input name is what precedes a space
      {"APP\tOUT", {"APP\tOUT"}, RunMode::derived, false},  // only spaces part words
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_command_line(c.text), c.words) << c.text;
    const CommandLine line = read_command_line(split_command_line(c.text));
    EXPECT_EQ(line.usage_error, "") << c.text;
    EXPECT_EQ(static_cast<int>(line.run_mode), static_cast<int>(c.run_mode)) << c.text;
    EXPECT_EQ(line.automatic_update, c.automatic) << c.text;
  }
  EXPECT_EQ(read_command_line(split_command_line("APP OUT /A")).usage_error,
            "tolvane: /A is not a switch; the switches are /a and /s");
}

TEST(CommandLineTest, TheConsoleTakesItsOwnOptionsFirst) {
  struct Case {
    std::vector<std::string> arguments;
    ConsoleRequest request;
    RunMode run_mode;
    std::string input, output, error;
  };
  const Case cases[] = {
      {{"--help"}, ConsoleRequest::help, RunMode::derived, "", "", ""},
      {{"-h"}, ConsoleRequest::help, RunMode::derived, "", "", ""},
      {{"--version"}, ConsoleRequest::version, RunMode::derived, "", "", ""},
      {{"-s", "app"}, ConsoleRequest::job, RunMode::search, "app", "", ""},
      {{"--search", "app", "x.0*"}, ConsoleRequest::job, RunMode::search, "app", "x.0*", ""},
      {{"app"}, ConsoleRequest::job, RunMode::derived, "app", "", ""},
      {{"app", "--help"}, ConsoleRequest::job, RunMode::named, "app", "--help", ""},
      {{}, ConsoleRequest::usage_error, RunMode::derived, "", "", "tolvane: no text file named"},
      {{"-s"},
       ConsoleRequest::usage_error,
       RunMode::derived,
       "",
       "",
       "tolvane: -s takes INPUT and at most one OUTPUT"},
      {{"-s", "a", "b", "/a"},
       ConsoleRequest::usage_error,
       RunMode::derived,
       "",
       "",
       "tolvane: -s takes INPUT and at most one OUTPUT"},
      {{"app", "out", "x"},
       ConsoleRequest::usage_error,
       RunMode::named,
       "app",
       "out",
       "tolvane: x is not a switch; quote a pattern to name several set files: 'out.0*'"},
  };
  for (const Case& c : cases) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    EXPECT_EQ(console.request, c.request) << c.arguments.size();
    EXPECT_EQ(console.line.usage_error, c.error);
    if (c.request == ConsoleRequest::job || !c.input.empty()) {
      EXPECT_EQ(static_cast<int>(console.line.run_mode), static_cast<int>(c.run_mode));
      EXPECT_EQ(console.line.input_name, c.input);
      EXPECT_EQ(console.line.output_name, c.output);
    }
  }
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
