// The console program as a user runs it: arguments, printed log and exit status.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "testing/console_program.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::Finished;
using testing::Program;
using testing::read_file;
using testing::run_program;
using testing::start_program;
using testing::TempDir;
using testing::wait_for;
using testing::write_file;

std::string default_bytes() {
  return testing::default_set_file_bytes();
}

TEST(ConsoleProgramTest, UsageHelpAndVersion) {
  TempDir dir;
  Finished none = run_program(dir, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err.rfind("usage: tolvane [OPTION...] INPUT [OUTPUT [SWITCH...]]\n", 0), 0u)
      << none.err;
  Finished help = run_program(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, none.err);
  // --help may stand anywhere, and asks for nothing but the usage.
  EXPECT_EQ(run_program(dir, {"app", "out", "-h"}).out, help.out);
  Finished version = run_program(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            "tolvane 4.5\n"
            "Licensed under the MIT licence; see share/doc/tolvane/copyright where the\n"
            "program is installed (/usr/share/doc/tolvane/copyright from its Debian package).\n");
}

// The usage gives one item to a line, so that a screen reader reads each whole and alone: a
// line is a heading or one item, never the continuation of one, never two options, and never
// more than 79 columns.
TEST(ConsoleProgramTest, TheUsageGivesOneItemToALine) {
  TempDir dir;
  const std::string help = run_program(dir, {"--help"}).out;
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    lines.push_back(help.substr(start, end - start));
  }
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(line.empty());
    // What an 80-cell terminal or braille display shows whole.
    EXPECT_LE(line.size(), 79u);
    EXPECT_NE(line.rfind("   ", 0), 0u) << "the continuation of an item";
    int options = 0;
    for (const char* option : {"--search", "--quiet", "--help", "--version"})
      if (line.find(option) != std::string::npos) ++options;
    EXPECT_LE(options, 1);
  }
  auto has_line = [&](const std::string& start) {
    for (const std::string& line : lines)
      if (line.rfind(start, 0) == 0) return true;
    return false;
  };
  for (const char* item :
       {"  INPUT ", "  OUTPUT ", "  /s ", "  /a ", "  -s, --search ", "  -q, --quiet ",
        "  -h, --help ", "  --version ", "  0 ", "  1 ", "  2 ", "  128 + the signal's number "})
    EXPECT_TRUE(has_line(item)) << item;
}

TEST(ConsoleProgramTest, PrintsTheLogWithLineFeedsAndExitsByOutcome) {
  TempDir dir;
  // Nothing to work on.
  Finished missing = run_program(dir, {"app"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "Error: File " + dir.file("app.t00") + " could not be found.\n");

  // A created set file: compiled, so 0.
  write_file(dir.file("app.t00"), "");
  Finished created = run_program(dir, {"app"});
  EXPECT_EQ(created.status, 0) << created.out;
  EXPECT_EQ(created.out.find('\r'), std::string::npos);
  EXPECT_EQ(read_file(dir.file("app.000")), default_bytes());

  // A line error: not compiled, 1.
  write_file(dir.file("bad.t00"), "Nonsense = 3\n");
  Finished bad = run_program(dir, {"bad.t00", "app.000"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("was not compiled to"), std::string::npos) << bad.out;

  // A search that finds every item, and one that does not.
  Finished found = run_program(dir, {"app", "app.000", "/s"});
  EXPECT_EQ(found.status, 0) << found.out;
  EXPECT_NE(found.out.find("contains all of the items"), std::string::npos);
  Finished not_found = run_program(dir, {"bad", "app.000", "/s"});
  EXPECT_EQ(not_found.status, 1) << not_found.out;
  Finished no_target = run_program(dir, {"app", "none.000", "/s"});
  EXPECT_EQ(no_target.status, 2) << no_target.out;
}

TEST(ConsoleProgramTest, ASecondWordThatLooksLikeASwitchIsTheOutputName) {
  TempDir dir;
  write_file(dir.file("app.t00"), "");
  // "/s" is the output name: the set files named "s" in the root directory.
  Finished run = run_program(dir, {"app", "/s"});
  EXPECT_EQ(run.out, "Error: The file /s.0* does not exist.\n");
  EXPECT_EQ(run.status, 2);
}

// There is no reader to tell on Linux: "/a" gives the job, the log, the set file and the exit
// status of the same line without it.
TEST(ConsoleProgramTest, AutomaticUpdateChangesNothing) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 55\n");
  for (const std::vector<std::string>& switches : {std::vector<std::string>{}, {"/s"}}) {
    write_file(dir.file("app.000"), default_bytes());
    std::vector<std::string> arguments{"app", "app.000"};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    Finished without = run_program(dir, arguments);
    const std::string set_file = read_file(dir.file("app.000"));
    write_file(dir.file("app.000"), default_bytes());
    arguments.push_back("/a");
    Finished with = run_program(dir, arguments);
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(with.err, "");
    EXPECT_EQ(with.status, without.status);
    EXPECT_EQ(read_file(dir.file("app.000")), set_file);
  }
}

// An interrupted job, a terminated one or one whose terminal closed stops between two set
// files: each set file is either as it was or fully compiled, and no temporary file is left.
TEST(ConsoleProgramTest, ASignalThatEndsTheJobLeavesEverySetFileOldOrNew) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "Screen_Rate = 50\r\n";
    write_file(dir.file("app.t00"), text);
    SetImage old_image;
    old_image = new_set_image();
    write_word(old_image, layout::kScreenBlock + layout::screen::kRate, 77);
    SetImage new_image = old_image;
    write_word(new_image, layout::kScreenBlock + layout::screen::kRate, 50);
    const std::string old_bytes(old_image.begin(), old_image.end());
    const std::string new_bytes(new_image.begin(), new_image.end());
    constexpr int kFiles = 400;
    auto name = [&](int i) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "app.%03d", i);
      return dir.file(buffer);
    };
    for (int i = 0; i < kFiles; ++i) write_file(name(i), old_bytes);

    Program program = start_program(dir, {"app"});
    // Signal as soon as the first set file has been replaced: the set files are committed in
    // groups, so that is once the first group is on the disk, which a sanitizer build on a busy
    // machine may take long to reach.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (read_file(name(0)) != new_bytes && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(program.pid, signal_number);
    Finished finished = wait_for(program);

    EXPECT_EQ(finished.status, 128 + signal_number)
        << finished.out.substr(finished.out.size() - 200);
    EXPECT_EQ(finished.out.find("file(s) were compiled"), std::string::npos);
    int old_files = 0, new_files = 0;
    for (int i = 0; i < kFiles; ++i) {
      std::string bytes = read_file(name(i));
      if (bytes == old_bytes) ++old_files;
      if (bytes == new_bytes) ++new_files;
    }
    EXPECT_EQ(old_files + new_files, kFiles);
    EXPECT_GT(new_files, 0);
    EXPECT_GT(old_files, 0);
    for (const std::string& entry : testing::directory_listing(dir.path()))
      EXPECT_NE(entry.rfind(".tolvane-", 0), 0u) << entry;
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The commands beside the job, as a user runs them: what they print where, and how they end.
TEST(ConsoleProgramTest, DumpDiffCheckAndOptionsEndAsTheirOutcome) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 61\r\nWindow#2-4_Left = 7\r\n");
  ASSERT_EQ(run_program(dir, {"-q", "app"}).status, 0);
  const Finished dump = run_program(dir, {"--dump", "app.000"});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out,
            "; Screen options\nScreen_Rate = 61\n\n; User windows\nWindow#2-4_Left = 7\n");
  EXPECT_EQ(dump.err, "");
  // The dump compiles into a new set file as the set file it came from.
  const Finished into_file = run_program(dir, {"--dump", "--all", "app.000", "copy.t00"});
  EXPECT_EQ(into_file.status, 0) << into_file.err;
  EXPECT_EQ(into_file.out, "");
  ASSERT_EQ(run_program(dir, {"-q", "copy"}).status, 0);
  EXPECT_EQ(testing::read_file(dir.file("copy.000")), testing::read_file(dir.file("app.000")));
  EXPECT_EQ(run_program(dir, {"--diff", "app.000", "copy.000"}).status, 0);

  write_file(dir.file("odd.000"), testing::read_file(dir.file("app.000")).substr(0, 20000));
  const Finished odd = run_program(dir, {"--dump", "odd.000"});
  EXPECT_EQ(odd.status, 2);
  EXPECT_EQ(odd.err, "Error: File odd.000 does not match Orvanex version 4.5 format.\n");

  write_file(dir.file("want.t00"), "Screen_Rate = 62\r\n");
  const Finished diff = run_program(dir, {"--diff", "want", "app.000"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out, "want.t00:1: Screen_Rate = 62 (set file holds: 61)\n");

  write_file(dir.file("bad.t00"), "Screen_Rat = 62\r\n");
  const Finished check = run_program(dir, {"--check", "bad"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err,
            "bad.t00:1:1: error: 'screen_rat' is not a legal Orvanex option.\n"
            "bad.t00:1:1: note: did you mean 'Screen_Rate'?\n"
            "1 error and 0 warnings.\n");
  EXPECT_EQ(run_program(dir, {"--check", "app"}).status, 0);

  const Finished options = run_program(dir, {"--options", "Screen_Rate"});
  EXPECT_EQ(options.status, 0);
  EXPECT_EQ(options.out,
            "Screen options\n"
            "  Screen_Rate: Sets the rate of the screen voice. Values: a number from 1 to\n"
            "    100; new set file: 30\n");
  EXPECT_EQ(run_program(dir, {"--options", "Screen_Rqte"}).status, 2);
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// One value in and out, one group and a patch, as a user runs them: --set ends as a compile of
// the same lines, --get prints the lines it gives, and the patch from one set file compiles
// into a copy of it as the other.
TEST(ConsoleProgramTest, GetSetAGroupAndAPatchEndAsTheirOutcome) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 61\r\nWindow#2-4_Left = 7\r\n");
  ASSERT_EQ(run_program(dir, {"-q", "app"}).status, 0);
  const std::string before = read_file(dir.file("app.000"));
  write_file(dir.file("base.000"), before);

  const Finished set = run_program(dir, {"--set", "app.000", "Screen_Rate = 70", "Key_Rate = 45"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "--set compiled to " + dir.file("app.000") +
                         " with 0 errors and 0 warnings.\n1 out of 1 file(s) were compiled.\n");
  EXPECT_EQ(run_program(dir, {"-q", "--set", "app.000", "Screen_Rate = 71"}).out, "");
  const Finished refused = run_program(dir, {"--set", "app.000", "Screen_Rate = 700"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out,
            "Error: --set 1: Value for Screen_Rate must be between 1 and 100.\n\n"
            "--set was not compiled to " +
                dir.file("app.000") +
                " due to 1 error and 0 warnings.\n0 out of 1 file(s) were compiled.\n");

  const Finished get = run_program(dir, {"--get", "app.000", "Screen_Rate", "Window#1-3_Left"});
  EXPECT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, "Screen_Rate = 71\nWindow#1_Left = 0\nWindow#2-3_Left = 7\n");
  const Finished misspelt = run_program(dir, {"--get", "app.000", "Key_Rat"});
  EXPECT_EQ(misspelt.status, 2);
  EXPECT_EQ(misspelt.err,
            "tolvane: Key_Rat is no option of the settings language\ndid you mean 'Key_Rate'?\n");

  const Finished group = run_program(dir, {"--dump", "--group", "Keyboard", "app.000"});
  EXPECT_EQ(group.status, 0) << group.err;
  EXPECT_EQ(group.out, "; Keyboard echo options\nKey_Rate = 45\n");

  const Finished patch = run_program(dir, {"--dump", "app.000", "--from", "base.000", "p.t00"});
  EXPECT_EQ(patch.status, 0) << patch.err;
  EXPECT_EQ(read_file(dir.file("p.t00")),
            "; Screen options\nScreen_Rate = 71\n\n; Keyboard echo options\nKey_Rate = 45\n");
  ASSERT_EQ(run_program(dir, {"-q", "p", "base.000"}).status, 0);
  EXPECT_EQ(read_file(dir.file("base.000")), read_file(dir.file("app.000")));
  EXPECT_NE(read_file(dir.file("base.000")), before);

  const Finished usage = run_program(dir, {"--set", "app.0*", "Screen_Rate = 1"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err,
            "tolvane: --set takes one set file, not a pattern: app.0*\n"
            "(tolvane --help shows the usage)\n");
}

}  // namespace
}  // namespace tolvane
