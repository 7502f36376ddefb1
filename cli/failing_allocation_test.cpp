// Every command of the console program with an allocator that fails one allocation, at every
// allocation the command makes: none ends in an abort. A command that the failure reached ends
// with exit status 2 and says so ("tolvane: out of memory", or message 4 for what a job had in
// hand), and every set file and output file is as it was or as the command without the failure
// leaves it, with no temporary file left.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "testing/console_program.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::Finished;
using testing::ProgramOptions;
using testing::read_file;
using testing::run_program;
using testing::TempDir;
using testing::write_file;

std::string set_file_bytes(int rate) {
  SetImage image;
  image = new_set_image();
  write_word(image, layout::kScreenBlock + layout::screen::kRate, rate);
  return std::string(image.begin(), image.end());
}

// The files a command may touch, and what they hold before it runs.
const std::vector<std::pair<std::string, std::string>>& fixture_files() {
  static const std::vector<std::pair<std::string, std::string>> files = {
      {"app.t00", "Screen_Rate = 50\nWindow#2_Left = 10\n"},
      {"bad.t00", "Screen_Rat = 50\nScreen_Rate = 500\n"},
      {"new.t00", "Screen_Rate = 60\n"},
      {"app.000", set_file_bytes(77)},
      {"app.001", set_file_bytes(50)},
      {"out.t00", "; an older dump\n"},
  };
  return files;
}

void set_up(const TempDir& dir) {
  std::filesystem::remove(dir.file("new.000"));
  for (const auto& [name, bytes] : fixture_files()) write_file(dir.file(name), bytes);
}

// The text with the directory's path taken out, so that runs in other directories compare.
std::string without_directory(std::string text, const TempDir& dir) {
  for (std::size_t at = text.find(dir.path()); at != std::string::npos;
       at = text.find(dir.path(), at))
    text.replace(at, dir.path().size(), "DIR");
  return text;
}

// What the command leaves in the directory, the marks of the test left out.
std::vector<std::pair<std::string, std::string>> directory_contents(const TempDir& dir) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const std::string& name : testing::directory_listing(dir.path()))
    if (name != ".stdout" && name != ".stderr" && name != ".failed")
      contents.emplace_back(name, read_file(dir.file(name)));
  return contents;
}

TEST(FailingAllocationTest, EveryCommandEndsAnAllocationFailureWithAWordAndExitStatusTwo) {
  if (testing::built_with_address_sanitizer())
    GTEST_SKIP() << "the sanitizer keeps its own allocator";
  const std::vector<std::vector<std::string>> commands = {
      {"app"},
      {"new"},
      {"-s", "app"},
      {"--dump", "--all", "app.001", "out.t00"},
      {"--diff", "app.000", "app.001"},
      {"--diff", "app.t00", "app.000"},
      {"--check", "bad.t00"},
      {"--check", "bad.t00", "--json"},
      {"--options", "screen"},
      {"--get", "app.000", "Screen_Rate", "Window#2_Left"},
      {"--set", "app.000", "Screen_Rate = 40", "Window#2_Left = 10"},
      {"--set", "new.000", "Screen_Rate = 40"},
      {"--help"},
      {"--version"},
  };
  // The allocations are tried several at a time, each in a directory of its own.
  constexpr int kAtOnce = 12;
  std::vector<std::unique_ptr<TempDir>> dirs;
  for (int k = 0; k < kAtOnce; ++k) dirs.push_back(std::make_unique<TempDir>());
  TempDir state;
  for (const std::vector<std::string>& command : commands) {
    std::string line;
    for (const std::string& word : command) line += " " + word;
    SCOPED_TRACE(line);
    ProgramOptions options;
    options.binary = TOLVANE_FAILING_ALLOCATION_BINARY;
    options.environment = {{"XDG_STATE_HOME", state.path()}};
    set_up(*dirs[0]);
    const Finished clean = run_program(*dirs[0], command, options);
    const auto after_clean = directory_contents(*dirs[0]);
    int allocations = -1;
    for (int first = 1; allocations < 0; first += kAtOnce) {
      std::vector<testing::Program> programs;
      for (int k = 0; k < kAtOnce; ++k) {
        const TempDir& dir = *dirs[static_cast<std::size_t>(k)];
        set_up(dir);
        std::filesystem::remove(dir.file(".failed"));
        ProgramOptions failing = options;
        failing.environment.push_back({"TOLVANE_FAIL_MARK", dir.file(".failed")});
        failing.environment.push_back({"TOLVANE_FAIL_ALLOCATION", std::to_string(first + k)});
        programs.push_back(testing::start_program(dir, command, failing));
      }
      for (int k = 0; k < kAtOnce; ++k) {
        const TempDir& dir = *dirs[static_cast<std::size_t>(k)];
        SCOPED_TRACE(first + k);
        const Finished run = testing::wait_for(programs[static_cast<std::size_t>(k)]);
        const bool failed = testing::file_exists(dir.file(".failed"));
        ASSERT_GE(run.status, 0) << "ended by signal " << -run.status << "\n" << run.err;
        // Every file as it was or as the command leaves it, and nothing else left.
        const auto after = directory_contents(dir);
        EXPECT_LE(after.size(), after_clean.size());
        for (const auto& [name, bytes] : after) {
          bool known = false;
          for (const auto& [old_name, old_bytes] : fixture_files())
            known = known || (name == old_name && bytes == old_bytes);
          for (const auto& [new_name, new_bytes] : after_clean)
            known = known || (name == new_name && bytes == new_bytes);
          EXPECT_TRUE(known) << name << " is neither as it was nor as the command leaves it";
        }
        if (!failed) {
          // The command made fewer allocations than this: it ran as without the failure.
          EXPECT_EQ(run.status, clean.status);
          EXPECT_EQ(without_directory(run.out, dir), without_directory(clean.out, *dirs[0]));
          if (allocations < 0) allocations = first + k - 1;
          continue;
        }
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_TRUE(run.err.find("tolvane: out of memory\n") != std::string::npos ||
                    (run.out + run.err).find("could not be fully read into memory") !=
                        std::string::npos)
            << run.out << run.err;
      }
      if (::testing::Test::HasFailure()) return;
    }
    std::printf("tolvane%s: %d allocations, each failed once\n", line.c_str(), allocations);
    std::fflush(stdout);
    EXPECT_GT(allocations, 0);
  }
}

}  // namespace
}  // namespace tolvane
