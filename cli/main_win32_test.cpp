// The console program on Windows as a user runs it: arguments, printed log (lines ending in
// CR LF) and exit status, on a drive of its own. The drive is named by TOLVANE_TEST_DRIVE (the
// test runner maps a scratch directory to it); its whole contents belong to the tests.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "setfile/defaults.h"
#include "testing/scratch_drive_test.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::read_file;
using testing::write_file;

// The program beside the test program.
std::string program_path() {
  char buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, length);
  return path.substr(0, path.find_last_of('\\') + 1) + "tolvane.exe";
}

struct Finished {
  DWORD status = 0;
  std::string out, err;
};

// One word of a command line, quoted as the C runtime reads it back.
std::string quoted(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, '\\');
  return text + "\"";
}

// How the program is started: its standard output a file, or a pipe whose reader has gone.
struct StartOptions {
  bool stdout_to_closed_pipe = false;
};

// Starts the program in `directory` with the arguments, its output going to two files there.
HANDLE start_program(const std::string& directory, const std::vector<std::string>& arguments,
                     const std::string& output_prefix, const StartOptions& options = {}) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out = nullptr;
  if (options.stdout_to_closed_pipe) {
    HANDLE reader = nullptr;
    if (!CreatePipe(&reader, &out, &inherited, 0)) return nullptr;
    CloseHandle(reader);
    // Leave an empty file where the output would be.
    CloseHandle(CreateFileA((output_prefix + ".out").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  } else {
    out = CreateFileA((output_prefix + ".out").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  HANDLE err = CreateFileA((output_prefix + ".err").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::string command_line = quoted(program_path());
  for (const std::string& word : arguments) command_line += " " + quoted(word);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(program_path().c_str(), command_line.data(), nullptr, nullptr,
                                      TRUE, 0, nullptr, directory.c_str(), &startup, &process);
  CloseHandle(out);
  CloseHandle(err);
  if (!started) return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

Finished wait_for(HANDLE process, const std::string& output_prefix) {
  Finished finished;
  WaitForSingleObject(process, INFINITE);
  GetExitCodeProcess(process, &finished.status);
  CloseHandle(process);
  finished.out = read_file(output_prefix + ".out");
  finished.err = read_file(output_prefix + ".err");
  return finished;
}

class ConsoleProgramWin32Test : public testing::ScratchDriveTest {
 protected:
  void SetUp() override {
    ScratchDriveTest::SetUp();
    outputs = output_directory.path() + "\\run";
  }

  Finished run(const std::vector<std::string>& arguments, const std::string& directory = {},
               const StartOptions& options = {}) {
    HANDLE process =
        start_program(directory.empty() ? sets("") : directory, arguments, outputs, options);
    EXPECT_NE(process, nullptr) << "the program did not start: " << program_path();
    if (process == nullptr) return {};
    return wait_for(process, outputs);
  }

  std::string default_bytes() { return testing::default_set_file_bytes(); }

  testing::TempDir output_directory;
  std::string outputs;
};

TEST_F(ConsoleProgramWin32Test, UsageHelpAndVersionEndTheirLinesInCrLf) {
  Finished none = run({});
  EXPECT_EQ(none.status, 2u);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err.rfind("usage: tolvane [OPTION...] INPUT [OUTPUT [SWITCH...]]\r\n", 0), 0u)
      << none.err;
  EXPECT_EQ(none.err.find("\n\n"), std::string::npos);
  // Windows quotes with double quotes, and stops a job with Ctrl+C or Ctrl+Break.
  EXPECT_NE(none.err.find("quote a name with spaces: \"My Sets\\APP.0*\"\r\n"), std::string::npos);
  EXPECT_NE(none.err.find("\r\n  130  Ctrl+C or Ctrl+Break stopped the job between two set "
                          "files\r\n"),
            std::string::npos);
  Finished help = run({"--help"});
  EXPECT_EQ(help.status, 0u);
  EXPECT_EQ(help.out, none.err);
  for (std::size_t start = 0, end; start < help.out.size(); start = end + 2) {
    end = help.out.find("\r\n", start);
    EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
  }
  Finished version = run({"--version"});
  EXPECT_EQ(version.status, 0u);
  EXPECT_EQ(version.out,
            "tolvane 4.5\r\n"
            "Licensed under the MIT licence; see LICENSE.txt in the folder of tolvane.exe.\r\n");
}

// The command line as Windows users type it: switches in either case, options anywhere, the
// hint to quote in double quotes, and the quiet of -q.
TEST_F(ConsoleProgramWin32Test, TheCommandLineTakesSwitchesInEitherCaseAndOptionsAnywhere) {
  write_file(sets("APP.T00"), "Screen_Rate = 50\r\n");
  write_file(sets("APP.000"), default_bytes());
  write_file(sets("APP.001"), default_bytes());
  const std::string usage = "(tolvane --help shows the usage)\r\n";
  Finished hint = run({"APP", "APP.000", "APP.001"});
  EXPECT_EQ(hint.err,
            "tolvane: APP.001 is not a switch; quote a pattern to name several set files: "
            "\"APP.0*\"\r\n" +
                usage);
  EXPECT_EQ(hint.status, 2u);
  Finished unknown = run({"APP", "--verbose"});
  EXPECT_EQ(unknown.err, "tolvane: --verbose is not an option\r\n" + usage);
  EXPECT_EQ(unknown.status, 2u);

  Finished quiet = run({"APP", "APP.0*", "-q"});
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.status, 0u);
  EXPECT_EQ(read_word(testing::read_set_file(sets("APP.001")),
                      layout::kScreenBlock + layout::screen::kRate),
            50);
  const std::string found = sets("APP.000") + " contains the following options:\r\n" +
                            "screen_rate = 50\r\n" + sets("APP.000") +
                            " contains all of the items searched for.\r\n" +
                            "1 out of 1 file(s) were searched.\r\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"APP", "APP.000", "/S"},
        {"APP", "APP.000", "/A/S"},
        {"APP", "-s", "APP.000"}}) {
    Finished search = run(arguments);
    EXPECT_EQ(search.out, found) << arguments.back();
    EXPECT_EQ(search.status, 0u) << arguments.back();
  }
}

// A reader of the log that closed the pipe has read all it wanted: the job goes on, and the exit
// status is the job's.
TEST_F(ConsoleProgramWin32Test, ALogReaderThatWentAwayStopsTheLogButNotTheJob) {
  write_file(sets("APP.T00"), "Screen_Rate = 50\r\n");
  write_file(sets("APP.000"), default_bytes());
  std::string v35 = default_bytes();
  v35[22] = 35;
  write_file(sets("APP.001"), v35);
  StartOptions closed;
  closed.stdout_to_closed_pipe = true;
  Finished run_to_pipe = run({"APP", "APP.0*"}, {}, closed);
  EXPECT_EQ(run_to_pipe.err, "");
  EXPECT_EQ(run_to_pipe.status, 1u);  // APP.001 was refused
  EXPECT_EQ(read_word(testing::read_set_file(sets("APP.000")),
                      layout::kScreenBlock + layout::screen::kRate),
            50);
  Finished one = run({"APP", "APP.000"}, {}, closed);
  EXPECT_EQ(one.err, "");
  EXPECT_EQ(one.status, 0u);
}

// A job of run mode 2 on S:\SETS\APP.T00: the missing APP.000 is created from the defaults;
// once it exists, every APP.0* is compiled.
TEST_F(ConsoleProgramWin32Test, DerivedSetFilesAreCreatedThenAllCompiled) {
  write_file(sets("APP.T00"), "; a comment\r\n");
  Finished created = run({sets("APP.T00")});
  EXPECT_EQ(created.out, "Warning: File " + sets("APP.000") +
                             " does not exist.  Creating with default values.\r\n" +
                             sets("APP.T00") + " compiled to " + sets("APP.000") +
                             " with 0 errors and 1 warning.\r\n"
                             "1 out of 1 file(s) were compiled.\r\n");
  EXPECT_EQ(created.status, 0u);
  EXPECT_EQ(read_file(sets("APP.000")), default_bytes());

  write_file(sets("APP.001"), default_bytes());
  write_file(sets("APP.100"), default_bytes());  // not ".0*"
  Finished both = run({sets("APP.T00")});
  EXPECT_EQ(both.out, sets("APP.T00") + " compiled to " + sets("APP.000") +
                          " with 0 errors and 0 warnings.\r\n" + sets("APP.T00") + " compiled to " +
                          sets("APP.001") +
                          " with 0 errors and 0 warnings.\r\n"
                          "2 out of 2 file(s) were compiled.\r\n");
  EXPECT_EQ(both.status, 0u);
}

// The text file named in every way the completion takes, run in S:\SETS: the path the log
// quotes shows the pieces the name had and those it was given.
TEST_F(ConsoleProgramWin32Test, TheTextFileNameIsCompletedWithTheCurrentDriveAndDirectory) {
  write_file(sets("APP.T00"), "");
  write_file(sets("APP.000"), default_bytes());
  const std::string drive = root.substr(0, 2);
  struct Case {
    std::string input, text_path, set_path;
  };
  const Case cases[] = {
      {"APP", sets("APP.T00"), sets("APP.000")},                  // drive and directory
      {"app.t00", sets("APP.T00"), sets("APP.000")},              // the name as found
      {"\\SETS\\APP", sets("APP.T00"), sets("APP.000")},          // the current drive
      {drive + "APP.T00", drive + "APP.T00", drive + "APP.000"},  // as written
      {drive + "/sets/app", drive + "\\sets\\APP.T00", drive + "\\sets\\APP.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Finished finished = run({c.input});
    EXPECT_EQ(finished.out, c.text_path + " compiled to " + c.set_path +
                                " with 0 errors and 0 warnings.\r\n"
                                "1 out of 1 file(s) were compiled.\r\n");
    EXPECT_EQ(finished.status, 0u);
  }
  Finished missing = run({"NONE"});
  EXPECT_EQ(missing.out, "Error: File " + sets("NONE.t00") + " could not be found.\r\n");
  EXPECT_EQ(missing.status, 2u);
}

TEST_F(ConsoleProgramWin32Test, NamedOutputsPatternsAndSearches) {
  write_file(sets("APP.T00"), "");
  // An output with no file name and no extension: "APP.0*", which never creates a file.
  Finished none = run({"APP", sets("")});
  EXPECT_EQ(none.out, "Error: The file " + sets("APP.0*") + " does not exist.\r\n");
  EXPECT_EQ(none.status, 2u);
  // A search of a missing set file creates nothing.
  Finished search = run({"APP", "NEW.000", "/s"});
  EXPECT_EQ(search.out, "Error: The file " + sets("NEW.000") + " does not exist.\r\n");
  EXPECT_FALSE(testing::file_exists(sets("NEW.000")));
  // The second word is the output name even when it looks like a switch: set files named
  // "s" in the root directory of the current drive.
  Finished slash_s = run({"APP", "/s"});
  EXPECT_EQ(slash_s.out, "Error: The file " + root + "s.0* does not exist.\r\n");

  // A pattern reaches the program as written: the runtime expands no wildcards.
  write_file(sets("APP.000"), default_bytes());
  write_file(sets("Word Settings.000"), default_bytes());
  Finished all = run({"APP", "*.0*", "/s"});
  EXPECT_EQ(all.out, "No matches found.\r\n" + sets("APP.000") +
                         " contains all of the items searched for.\r\n"
                         "No matches found.\r\n" +
                         sets("Word Settings.000") +
                         " contains all of the items searched for.\r\n"
                         "2 out of 2 file(s) were searched.\r\n");
  EXPECT_EQ(all.status, 0u);
}

TEST_F(ConsoleProgramWin32Test, RefusedSetFilesAndLineErrors) {
  write_file(sets("APP.T00"), "Screen_Rate = 50\r\n");
  std::string v35 = default_bytes();
  v35[22] = 35;
  write_file(sets("APP.001"), v35);
  write_file(sets("APP.002"), default_bytes() + "x");  // 20856 bytes
  write_file(sets("APP.003"), default_bytes());
  Finished refused = run({"APP", "APP.0*"});
  EXPECT_EQ(refused.out, "Error: File " + sets("APP.001") +
                             " does not match Orvanex version 4.5 format.\r\n"
                             "Error: File " +
                             sets("APP.002") + " does not match Orvanex version 4.5 format.\r\n" +
                             sets("APP.T00") + " compiled to " + sets("APP.003") +
                             " with 0 errors and 0 warnings.\r\n"
                             "1 out of 3 file(s) were compiled.\r\n");
  EXPECT_EQ(refused.status, 1u);
  EXPECT_EQ(read_file(sets("APP.001")), v35);

  // A line error in a new set file leaves no file behind.
  write_file(sets("BAD.T00"), "Screen_Rate = 50\r\nNonsense = 3\r\n");
  Finished bad = run({"BAD"});
  EXPECT_EQ(bad.out, "Warning: File " + sets("BAD.000") +
                         " does not exist.  Creating with default values.\r\n"
                         "Error " +
                         sets("BAD.T00") +
                         " 2.\r\n'nonsense' is not a legal Orvanex option.\r\n\r\n" +
                         sets("BAD.T00") + " was not compiled to " + sets("BAD.000") +
                         " due to 1 error and 1 warning.\r\n"
                         "0 out of 1 file(s) were compiled.\r\n");
  EXPECT_EQ(bad.status, 1u);
  EXPECT_FALSE(testing::file_exists(sets("BAD.000")));
}

// Two programs compiling the same set files at once take turns on each set file: neither
// loses the other's setting.
TEST_F(ConsoleProgramWin32Test, JobsOnTheSameSetFilesKeepEachOthersSettings) {
  std::string rate, pitch;
  for (int i = 0; i < 3000; ++i) {
    rate += "Screen_Rate = 50\r\n";
    pitch += "Screen_Pitch = 9\r\n";
  }
  write_file(sets("RATE.T00"), rate);
  write_file(sets("PITCH.T00"), pitch);
  constexpr int kFiles = 40;
  auto name = [&](int i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "APP.%03d", i);
    return sets(buffer);
  };
  for (int i = 0; i < kFiles; ++i) write_file(name(i), default_bytes());
  const std::string second_outputs = output_directory.path() + "\\second";
  HANDLE first = start_program(sets(""), {"RATE", "APP.0*"}, outputs);
  HANDLE second = start_program(sets(""), {"PITCH", "APP.0*"}, second_outputs);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  Finished a = wait_for(first, outputs);
  Finished b = wait_for(second, second_outputs);
  EXPECT_EQ(a.status, 0u) << a.out;
  EXPECT_EQ(b.status, 0u) << b.out;
  for (int i = 0; i < kFiles; ++i) {
    SCOPED_TRACE(name(i));
    const SetImage image = testing::read_set_file(name(i));
    EXPECT_EQ(read_word(image, layout::kScreenBlock + layout::screen::kRate), 50);
    EXPECT_EQ(read_word(image, layout::kScreenBlock + layout::screen::kPitch), 9);
  }
  for (const std::string& entry : testing::directory_listing(sets("")))
    EXPECT_NE(entry.rfind(".tolvane-", 0), 0u) << entry;
}

}  // namespace
}  // namespace tolvane
