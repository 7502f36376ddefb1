// The console program under the faults and traps of a real system: names taken by special
// files, two jobs on the same set files, signals, limits on memory and file sizes, a log that
// cannot be written, long logs, and the names and words of the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "testing/console_program.h"
#include "testing/expected_log.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

namespace expect = testing::expect;
using testing::Finished;
using testing::ProgramOptions;
using testing::read_file;
using testing::run_program;
using testing::start_program;
using testing::TempDir;
using testing::write_file;

// A set file of the default values with two words of the screen block changed.
std::string set_file_bytes(int rate, int pitch) {
  SetImage image;
  image = new_set_image();
  write_word(image, layout::kScreenBlock + layout::screen::kRate, rate);
  write_word(image, layout::kScreenBlock + layout::screen::kPitch, pitch);
  return std::string(image.begin(), image.end());
}

int screen_word(const std::string& bytes, std::size_t field) {
  SetImage image{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  return read_word(image, layout::kScreenBlock + field);
}

std::vector<std::string> temporary_files(const TempDir& dir) {
  std::vector<std::string> left;
  for (const std::string& entry : testing::directory_listing(dir.path()))
    if (entry.rfind(".tolvane-", 0) == 0) left.push_back(entry);
  return left;
}

// What a file holds so far; empty while the program has not made it yet.
std::string read_if_there(const std::string& path) {
  return testing::file_exists(path) ? read_file(path) : std::string();
}

// A name that a device, a FIFO, a socket or a loop of links takes, directly or through a link,
// is never created over or replaced: it cannot be made, as a directory cannot.
TEST(ConsoleFaultsTest, ANameTakenByASpecialFileIsNeverCreatedOverOrReplaced) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  ASSERT_EQ(mkfifo(dir.file("fifo.000").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir.file("fifo.000"), dir.file("tofifo.000"));
  std::filesystem::create_symlink(dir.file("loop.000"), dir.file("loop.000"));
  std::filesystem::create_symlink(dir.file("loopb.000"), dir.file("loopa.000"));
  std::filesystem::create_symlink(dir.file("loopa.000"), dir.file("loopb.000"));
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir.file("sock.000");
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  std::vector<std::string> names = {"fifo.000", "tofifo.000", "loop.000", "loopa.000", "sock.000"};
  // A device node can be made only by the superuser: a link to it stands for a link to
  // /dev/null, which a job run as root must never replace.
  if (geteuid() == 0) {
    ASSERT_EQ(mknod(dir.file("node").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    std::filesystem::create_symlink(dir.file("node"), dir.file("app.000"));
    names.push_back("app.000");
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Finished run = run_program(dir, {"app", name});
    EXPECT_EQ(run.out, expect::creating(dir.file(name)) + expect::cannot_open(dir.file(name)) +
                           expect::compiled_summary(0, 1));
    EXPECT_EQ(run.status, 1);
  }
  if (geteuid() == 0) {
    // The set file named after the text file is the link to the device node.
    Finished run = run_program(dir, {"app"});
    EXPECT_EQ(run.out, expect::creating(dir.file("app.000")) +
                           expect::cannot_open(dir.file("app.000")) +
                           expect::compiled_summary(0, 1));
    struct stat info;
    ASSERT_EQ(stat(dir.file("node").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
  struct stat info;
  ASSERT_EQ(stat(dir.file("fifo.000").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(lstat(dir.file("sock.000").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("tofifo.000")));
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// Two jobs compiling different texts into the same set files at once take turns on each set
// file, so neither loses the other's setting.
TEST(ConsoleFaultsTest, TwoJobsOnTheSameSetFilesNeverLoseEachOthersSettings) {
  TempDir dir;
  write_file(dir.file("rate.t00"), "Screen_Rate = 50\n");
  write_file(dir.file("pitch.t00"), "Screen_Pitch = 7\n");
  constexpr int kFiles = 25;
  constexpr int kRounds = 12;
  const std::string fresh = set_file_bytes(30, 3);
  auto name = [&](int i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "s.%03d", i);
    return dir.file(buffer);
  };
  int lost = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kFiles; ++i) write_file(name(i), fresh);
    testing::Program rate = start_program(dir, {"rate", "s.0*"});
    ProgramOptions other;
    other.stdout_path = dir.file(".stdout2");
    testing::Program pitch = start_program(dir, {"pitch", "s.0*"}, other);
    const Finished rate_done = testing::wait_for(rate);
    const Finished pitch_done = testing::wait_for(pitch);
    EXPECT_EQ(rate_done.status, 0) << rate_done.out;
    EXPECT_EQ(pitch_done.status, 0) << pitch_done.out;
    for (int i = 0; i < kFiles; ++i) {
      const std::string bytes = read_file(name(i));
      if (bytes != set_file_bytes(50, 7)) ++lost;
    }
  }
  EXPECT_EQ(lost, 0) << "of " << kFiles * kRounds << " set files";
}

// A job over a text larger than the memory it may have says that the text could not be read.
TEST(ConsoleFaultsTest, ATextLargerThanTheMemoryAllowedIsReportedAsNotRead) {
  if (testing::built_with_address_sanitizer())
    GTEST_SKIP() << "the sanitizer needs the address space";
  TempDir dir;
  const std::string text = dir.file("big.t00");
  write_file(text, "");
  std::filesystem::resize_file(text, std::uintmax_t{2} << 30);  // 2 GB, sparse
  ProgramOptions options;
  options.limits = {{RLIMIT_AS, rlim_t{600} << 20}};
  Finished run = run_program(dir, {"big", "big.000"}, options);
  EXPECT_EQ(run.out, expect::not_fully_read(text));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "");
}

// The text is held once: room of its size is taken at once, not grown step by step to twice
// that.
TEST(ConsoleFaultsTest, ATextIsHeldInMemoryOnce) {
  if (testing::built_with_address_sanitizer())
    GTEST_SKIP() << "the sanitizer needs the address space";
  TempDir dir;
  const std::string text = dir.file("big.t00");
  write_file(text, "Screen_Rate = 50\n");
  std::filesystem::resize_file(text, std::uintmax_t{300} << 20);  // the rest NULs, sparse
  ProgramOptions options;
  options.limits = {{RLIMIT_AS, rlim_t{480} << 20}};
  Finished run = run_program(dir, {"big", "big.000"}, options);
  EXPECT_EQ(run.out, expect::creating(dir.file("big.000")) + "Error: " + text +
                         " is not a text file.\n" +
                         expect::not_compiled(text, dir.file("big.000"), 1, 1) +
                         expect::compiled_summary(0, 1));
  EXPECT_EQ(run.status, 1);
}

// A write past the file size limit fails and is reported; no temporary file is left.
TEST(ConsoleFaultsTest, AFileSizeLimitFailsTheWriteWithoutEndingTheProgram) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  const std::string before = set_file_bytes(30, 3);
  write_file(dir.file("app.000"), before);
  ProgramOptions options;
  options.limits = {{RLIMIT_FSIZE, 10000}};
  Finished run = run_program(dir, {"app"}, options);
  EXPECT_EQ(run.out, expect::not_closed_properly(dir.file("app.000")) +
                         expect::not_compiled(dir.file("app.t00"), dir.file("app.000"), 1) +
                         expect::compiled_summary(0, 1));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read_file(dir.file("app.000")), before);
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// A log that cannot be written is no success.
TEST(ConsoleFaultsTest, ALogThatCannotBeWrittenEndsWithAFailure) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  write_file(dir.file("a.t00"), "Screen_Rate = 50\n");
  write_file(dir.file("s.000"), set_file_bytes(30, 3));
  ProgramOptions options;
  options.stdout_path = "/dev/full";
  Finished run = run_program(dir, {"a", "s.000"}, options);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tolvane: the log could not be written to standard output: No space left on device\n");
  // The job itself was done.
  EXPECT_EQ(screen_word(read_file(dir.file("s.000")), layout::screen::kRate), 50);
}

// A reader of the log that went away (`tolvane app | head -1`) has read all it wanted: the log
// stops quietly, the job goes on, and the exit status is the job's.
TEST(ConsoleFaultsTest, ALogReaderThatWentAwayStopsTheLogButNotTheJob) {
  TempDir dir;
  write_file(dir.file("a.t00"), "Screen_Rate = 50\n");
  for (const char* name : {"s.000", "s.001"}) write_file(dir.file(name), set_file_bytes(30, 3));
  std::string v35 = set_file_bytes(30, 3);
  v35[22] = 35;
  write_file(dir.file("v.000"), v35);
  ProgramOptions options;
  options.stdout_to_closed_pipe = true;
  Finished run = run_program(dir, {"a", "s.0*"}, options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* name : {"s.000", "s.001"})
    EXPECT_EQ(screen_word(read_file(dir.file(name)), layout::screen::kRate), 50) << name;
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
  // A job that fails keeps its status.
  Finished refused = run_program(dir, {"a", "?.000"}, options);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "");
  EXPECT_EQ(screen_word(read_file(dir.file("s.000")), layout::screen::kRate), 50);
}

// The console shows the whole log of a long job, result lines and summary included.
TEST(ConsoleFaultsTest, TheConsoleLogHasNoCap) {
  TempDir dir;
  std::string text;
  std::string errors;
  for (int line = 1; line <= 1500; ++line) {
    text += "Screen_Rate = 0\n";
    errors += expect::line_error(dir.file("app.t00"), line,
                                 "Value for Screen_Rate must be between 1 and 100.\n\n");
  }
  write_file(dir.file("app.t00"), text);
  constexpr int kFiles = 20;
  std::string expected;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "app.%03d", i);
    write_file(dir.file(name), set_file_bytes(30, 3));
    expected += errors + expect::not_compiled(dir.file("app.t00"), dir.file(name), 1500);
  }
  expected += expect::compiled_summary(0, kFiles);
  Finished run = run_program(dir, {"app"});
  EXPECT_EQ(run.out.size(), expected.size());
  EXPECT_TRUE(run.out == expected) << run.out.substr(run.out.size() - 300);
  EXPECT_EQ(run.status, 1);
}

// The file search takes a name's file name and extension apart, and a name without a wildcard
// names one file.
TEST(ConsoleFaultsTest, NamesAndExtensionsAreMatchedApartAndAPlainNameNamesOneFile) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  const std::string fresh = set_file_bytes(30, 3);
  for (const char* name : {"app.000", "app.000.bak", "App.000", "my.app.000"})
    write_file(dir.file(name), fresh);
  write_file(dir.file("my.app.t00"), "Screen_Rate = 60\n");

  Finished run = run_program(dir, {"app"});
  EXPECT_EQ(run.out, expect::compiled(dir.file("app.t00"), dir.file("App.000")) +
                         expect::compiled(dir.file("app.t00"), dir.file("app.000")) +
                         expect::compiled_summary(2, 2));
  EXPECT_EQ(read_file(dir.file("app.000.bak")), fresh);

  run = run_program(dir, {"my.app.t00"});  // the pattern my.app.0*
  EXPECT_EQ(run.out, expect::compiled(dir.file("my.app.t00"), dir.file("my.app.000")) +
                         expect::compiled_summary(1, 1));

  // App.000 and app.000 both exist: each name names its own file.
  write_file(dir.file("App.000"), fresh);
  write_file(dir.file("app.000"), fresh);
  run = run_program(dir, {"app", "App.000"});
  EXPECT_EQ(run.out, expect::compiled(dir.file("app.t00"), dir.file("App.000")) +
                         expect::compiled_summary(1, 1));
  EXPECT_EQ(read_file(dir.file("app.000")), fresh);

  // Without a file of exactly that name, the first that matches without regard to case.
  run = run_program(dir, {"app", "APP.000"});
  EXPECT_EQ(run.out, expect::compiled(dir.file("app.t00"), dir.file("App.000")) +
                         expect::compiled_summary(1, 1));

  // The text file too: App.t00 is read when both it and app.t00 exist.
  write_file(dir.file("App.t00"), "Screen_Rate = 70\n");
  run = run_program(dir, {"App.t00", "x.000"});
  EXPECT_EQ(run.out, expect::creating(dir.file("x.000")) +
                         expect::compiled(dir.file("App.t00"), dir.file("x.000"), 1) +
                         expect::compiled_summary(1, 1));
  EXPECT_EQ(screen_word(read_file(dir.file("x.000")), layout::screen::kRate), 70);
}

// A word that is no switch after the output, or that begins with "-" and is no option,
// refuses the whole line before any job: one line naming the word, then where the usage is.
TEST(ConsoleFaultsTest, AWordThatIsNoSwitchOrOptionRefusesTheLineBeforeAnyJob) {
  TempDir dir;
  write_file(dir.file("APP.T00"), "Screen_Rate = 50\n");
  const std::string fresh = set_file_bytes(30, 3);
  for (const char* name : {"APP.000", "APP.001"}) write_file(dir.file(name), fresh);
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"APP.T00", "APP.000", "APP.001"},
       "tolvane: APP.001 is not a switch; quote a pattern to name several set files: 'APP.0*'\n"},
      {{"APP.T00", "APP.000", "/x"}, "tolvane: /x is not a switch; the switches are /a and /s\n"},
      {{"APP.T00", "APP.000", "/srv/x"},
       "tolvane: /srv/x is not a switch; the switches are /a and /s\n"},
      {{"APP.T00", "--verbose"}, "tolvane: --verbose is not an option\n"},
      {{"-x", "APP.T00"}, "tolvane: -x is not an option\n"},
      {{"APP.T00", "APP.000", "--search=x"},
       "tolvane: --search=x is not an option; --search takes no value\n"},
      {{"-q"}, "tolvane: no text file named\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Finished run = run_program(dir, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.error + "(tolvane --help shows the usage)\n");
    EXPECT_EQ(read_file(dir.file("APP.000")), fresh);
  }
}

// "--" ends the options: a text whose name begins with "-" can be named after it.
TEST(ConsoleFaultsTest, TheWordsAfterTwoDashesAreNames) {
  TempDir dir;
  write_file(dir.file("-app.t00"), "Screen_Rate = 50\n");
  write_file(dir.file("-app.000"), set_file_bytes(30, 3));
  Finished run = run_program(dir, {"-q", "--", "-app"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(screen_word(read_file(dir.file("-app.000")), layout::screen::kRate), 50);
}

// Quiet, the console prints nothing for what simply succeeded, and the rest as usual; the exit
// status is the same.
TEST(ConsoleFaultsTest, AQuietJobPrintsOnlyWhatDidNotSucceed) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  write_file(dir.file("bad.t00"), "Screen_Rate = 0\n");
  for (const char* name : {"app.000", "app.001"}) write_file(dir.file(name), set_file_bytes(30, 3));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-q", "app"}, {"app", "--quiet"}, {"app", "app.0*", "/s", "-q"}}) {
    Finished run = run_program(dir, arguments);
    EXPECT_EQ(run.out, "") << arguments.back();
    EXPECT_EQ(run.status, 0) << arguments.back();
  }
  Finished bad = run_program(dir, {"bad", "app.000", "-q"});
  EXPECT_EQ(bad.out, expect::line_error(dir.file("bad.t00"), 1,
                                        "Value for Screen_Rate must be between 1 and 100.\n\n") +
                         expect::not_compiled(dir.file("bad.t00"), dir.file("app.000"), 1) +
                         expect::compiled_summary(0, 1));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(run_program(dir, {"-q", "none"}).out, expect::not_found(dir.file("none.t00")));
}

// The search option anywhere, and the switch in either case, search alike.
TEST(ConsoleFaultsTest, TheSearchOptionSearchesEverySetFileNamedAfterTheText) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 30\n");
  for (const char* name : {"app.000", "app.001"}) write_file(dir.file(name), set_file_bytes(30, 3));
  std::string expected;
  for (const char* name : {"app.000", "app.001"})
    expected += expect::listing_heading(dir.file(name)) + "screen_rate = 30\n" +
                expect::contains_all(dir.file(name));
  expected += expect::searched_summary(2, 2);
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-s", "app"},
                                                    {"--search", "app"},
                                                    {"app", "-s"},
                                                    {"app", "app.0*", "--search"},
                                                    {"app", "app.0*", "/S"},
                                                    {"app", "app.0*", "/A/S"}}) {
    SCOPED_TRACE(arguments.back());
    Finished run = run_program(dir, arguments);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir.file("app.000")), set_file_bytes(30, 3));
  }
}

// Another process's lock on a set file (flock, as any user who can read it may take) keeps a
// compile waiting: it says so on standard error, and SIGINT ends the wait with every set file as
// it was.
TEST(ConsoleFaultsTest, AWaitForAnotherHoldIsSaidAndEndsOnSIGINT) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  const std::string before = set_file_bytes(30, 3);
  for (const char* name : {"s.000", "s.001"}) write_file(dir.file(name), before);
  const int held = ::open(dir.file("s.000").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  testing::Program program = start_program(dir, {"app", "s.0*"});
  const std::string waiting =
      "tolvane: waiting for another job to finish with " + dir.file("s.000") + "\n";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (read_if_there(program.err_path) != waiting && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(program.pid, SIGINT);
  Finished finished;
  ASSERT_TRUE(testing::wait_for(program, 20, finished)) << "the wait did not end";
  ::close(held);
  EXPECT_EQ(finished.status, 130);
  EXPECT_EQ(finished.err, waiting);
  EXPECT_EQ(finished.out, "");
  for (const char* name : {"s.000", "s.001"}) EXPECT_EQ(read_file(dir.file(name)), before) << name;
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// A job whose log nobody reads holds no set file meanwhile: another job on the same set file
// is not kept waiting.
TEST(ConsoleFaultsTest, AReaderThatStopsReadingTheLogKeepsNoOtherJobWaiting) {
  TempDir dir;
  // Every long line is a warning: far more log than a pipe holds.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "Screen_Rate = 50" + std::string(100, ' ') + "x\n";
  write_file(dir.file("rate.t00"), text);
  write_file(dir.file("pitch.t00"), "Screen_Pitch = 7\n");
  write_file(dir.file("s.000"), set_file_bytes(30, 3));
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);  // the programs keep only the end they are given
  ProgramOptions stalled;
  stalled.stdout_fd = ends[1];
  testing::Program rate = start_program(dir, {"rate", "s.000"}, stalled);
  ::close(ends[1]);
  // Until the first job is done with the set file, or has stopped in the middle of it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (read_file(dir.file("s.000")) != set_file_bytes(50, 3) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ProgramOptions other;
  other.stdout_path = dir.file(".stdout2");
  Finished pitch;
  const bool ended = testing::wait_for(start_program(dir, {"pitch", "s.000"}, other), 10, pitch);
  ::close(ends[0]);
  Finished rate_done = testing::wait_for(rate);
  EXPECT_TRUE(ended) << "the second job was kept waiting";
  EXPECT_EQ(pitch.status, 0) << pitch.out;
  EXPECT_EQ(read_file(dir.file("s.000")), set_file_bytes(50, 7));
}

// Every signal whose default ends the program stops a job as SIGTERM does; so does a signal that
// cuts a wait for another job's hold short.
TEST(ConsoleFaultsTest, EverySignalThatWouldEndTheProgramStopsTheWaitAsSIGTERMDoes) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  const std::string before = set_file_bytes(30, 3);
  write_file(dir.file("s.000"), before);
  const int held = ::open(dir.file("s.000").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                            SIGXCPU, SIGPOLL, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(signal_number);
    std::remove(dir.file(".stderr").c_str());  // the last program's waiting line
    testing::Program program = start_program(dir, {"app", "s.000"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (read_if_there(program.err_path).empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(program.pid, signal_number);
    Finished finished;
    ASSERT_TRUE(testing::wait_for(program, 20, finished));
    EXPECT_EQ(finished.status, 128 + signal_number);
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(read_file(dir.file("s.000")), before);
  }
  ::close(held);
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// A link that points at nothing takes the name: nothing is made where it points, and the job
// says the set file cannot be made. A link to a set file is followed.
TEST(ConsoleFaultsTest, ADanglingLinkIsNeverFollowedToMakeAFile) {
  TempDir dir, elsewhere;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  std::filesystem::create_symlink(elsewhere.file("planted.000"), dir.file("app.000"));
  std::filesystem::create_symlink(elsewhere.file("other.000"), dir.file("named.000"));
  for (const char* name : {"app.000", "named.000"}) {
    SCOPED_TRACE(name);
    Finished run = run_program(dir, {"app", name});
    EXPECT_EQ(run.out, expect::creating(dir.file(name)) + expect::cannot_open(dir.file(name)) +
                           expect::compiled_summary(0, 1));
    EXPECT_EQ(run.status, 1);
  }
  Finished derived = run_program(dir, {"app"});
  EXPECT_EQ(derived.out, expect::creating(dir.file("app.000")) +
                             expect::cannot_open(dir.file("app.000")) +
                             expect::compiled_summary(0, 1));
  EXPECT_EQ(testing::directory_listing(elsewhere.path()), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("app.000")));
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});

  // Once the link points at a set file, the set file is compiled through it.
  write_file(elsewhere.file("planted.000"), set_file_bytes(30, 3));
  Finished linked = run_program(dir, {"app"});
  EXPECT_EQ(linked.status, 0) << linked.out;
  EXPECT_EQ(screen_word(read_file(elsewhere.file("planted.000")), layout::screen::kRate), 50);
}

// The temporary files that killed jobs left beside the set files go with the next job, which
// says so; a living job's stays.
TEST(ConsoleFaultsTest, TemporaryFilesLeftByKilledJobsAreRemovedByTheNext) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  write_file(dir.file("app.000"), set_file_bytes(30, 3));
  write_file(dir.file(".tolvane-abcdefghij"), "left");
  write_file(dir.file(".tolvane-0123456789"), "held");
  const int held = ::open(dir.file(".tolvane-0123456789").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  Finished run = run_program(dir, {"app"});
  ::close(held);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.err, "tolvane: removed " + dir.file(".tolvane-abcdefghij") +
                         ", a temporary file left by a job that did not finish\n");
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{".tolvane-0123456789"});

  // Real kills: whatever each left, the next job takes away.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Screen_Rate = 50\n";
  write_file(dir.file("app.t00"), text);
  std::remove(dir.file(".tolvane-0123456789").c_str());
  for (int i = 0; i < 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "app.%03d", i);
    write_file(dir.file(name), set_file_bytes(30, 3));
  }
  for (int round = 0; round < 10; ++round) {
    testing::Program program = start_program(dir, {"app"});
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
    kill(program.pid, SIGKILL);
    testing::wait_for(program);
  }
  Finished next = run_program(dir, {"app", "app.0*", "/s"});
  EXPECT_NE(next.out.find("out of 40 file(s) were searched."), std::string::npos) << next.out;
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// Memory that runs out in the file search over many set files ends the job with message 4 for
// the pattern in hand and exit status 2, where it used to end the program without a log.
TEST(ConsoleFaultsTest, MemoryThatRunsOutInTheFileSearchIsReported) {
  if (testing::built_with_address_sanitizer())
    GTEST_SKIP() << "the sanitizer needs the address space";
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 30\n");
  write_file(dir.file("app.000"), set_file_bytes(30, 3));
  // The least address space in which the job over one set file runs...
  auto runs_in = [&](rlim_t limit) {
    ProgramOptions options;
    options.limits = {{RLIMIT_AS, limit}};
    return run_program(dir, {"app", "app.000", "/s"}, options).status == 0;
  };
  rlim_t low = 1 << 20, high = rlim_t{256} << 20;
  ASSERT_TRUE(runs_in(high));
  while (high - low > 16384) {
    const rlim_t middle = low + (high - low) / 2;
    (runs_in(middle) ? high : low) = middle;
  }
  // ...is too little for a search over 10,000 set files of long names.
  const std::string long_name(180, 'n');
  for (int i = 0; i < 10000; ++i) write_file(dir.file("app.0" + long_name + std::to_string(i)), "");
  ProgramOptions options;
  options.limits = {{RLIMIT_AS, high + (rlim_t{256} << 10)}};
  Finished run = run_program(dir, {"app", "app.0*"}, options);
  EXPECT_EQ(run.out, expect::not_fully_read(dir.file("app.0*")));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(read_file(dir.file("app.000")), set_file_bytes(30, 3));
}

// The usage and the version report a write that fails, and say nothing to a reader that went
// away.
TEST(ConsoleFaultsTest, HelpAndVersionReportAFailedWriteAndAreQuietOnAClosedPipe) {
  TempDir dir;
  for (const char* request : {"--help", "--version"}) {
    SCOPED_TRACE(request);
    const std::string what = std::string(request) == "--help" ? "usage" : "version";
    ProgramOptions closed;
    closed.stdout_to_closed_pipe = true;
    Finished quiet = run_program(dir, {request}, closed);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    if (access("/dev/full", W_OK) != 0) continue;
    ProgramOptions full;
    full.stdout_path = "/dev/full";
    Finished failed = run_program(dir, {request}, full);
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.err,
              "tolvane: the " + what +
                  " could not be written to standard output: No space left on device\n");
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Waits until the program has said it waits for another job's hold.
void wait_for_waiting_line(const testing::Program& program) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (read_if_there(program.err_path).find("tolvane: waiting for another job") ==
             std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Every reader of a set file, a search, --dump and --diff, holds it while it reads it: a job
// that holds it to write it keeps them waiting, with the waiting line; they read once it is let
// go, and a signal ends their wait as it ends a job's, with nothing printed.
TEST(ConsoleFaultsTest, ReadersWaitForAWritersHoldAndStopOnASignal) {
  TempDir dir;
  write_file(dir.file("app.t00"), "Screen_Rate = 50\n");
  write_file(dir.file("s.000"), set_file_bytes(61, 3));
  write_file(dir.file("s.001"), set_file_bytes(50, 3));
  const std::vector<std::vector<std::string>> readers = {
      {"--dump", "s.000"}, {"--diff", "s.001", "s.000"}, {"-s", "app", "s.000"}};
  const int held = ::open(dir.file("s.000").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  for (const std::vector<std::string>& reader : readers) {
    SCOPED_TRACE(reader[0]);
    for (const bool let_go : {true, false}) {
      ASSERT_EQ(::flock(held, LOCK_EX), 0);
      std::remove(dir.file(".stderr").c_str());
      testing::Program program = start_program(dir, reader);
      wait_for_waiting_line(program);
      if (let_go)
        ::flock(held, LOCK_UN);
      else
        kill(program.pid, SIGINT);
      Finished finished;
      ASSERT_TRUE(testing::wait_for(program, 20, finished)) << "the wait did not end";
      ::flock(held, LOCK_UN);
      // The set file named as the command line names it; a job's completed.
      EXPECT_EQ(finished.err.substr(0, finished.err.find('\n') + 1),
                "tolvane: waiting for another job to finish with " +
                    (reader[0] == "-s" ? dir.file("s.000") : std::string("s.000")) + "\n");
      if (let_go) {
        EXPECT_NE(finished.out, "");
        EXPECT_NE(finished.status, 2);
      } else {
        EXPECT_EQ(finished.status, 130);
        EXPECT_EQ(finished.out, "");
      }
    }
  }
  ::close(held);
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// A write of the log that a reader who does not read keeps waiting ends on SIGINT: the job stops
// after the set file in hand, which is compiled whole.
TEST(ConsoleFaultsTest, ALogWriteThatWaitsForAReaderEndsOnSIGINT) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "Screen_Rate = 50" + std::string(100, ' ') + "x\n";
  write_file(dir.file("rate.t00"), text);
  for (const char* name : {"s.000", "s.001"}) write_file(dir.file(name), set_file_bytes(30, 3));
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  ProgramOptions stalled;
  stalled.stdout_fd = ends[1];
  testing::Program program = start_program(dir, {"rate", "s.0*"}, stalled);
  ::close(ends[1]);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (read_file(dir.file("s.000")) != set_file_bytes(50, 3) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(program.pid, SIGINT);
  Finished finished;
  const bool ended = testing::wait_for(program, 10, finished);
  ::close(ends[0]);
  ASSERT_TRUE(ended) << "the write of the log kept waiting";
  EXPECT_EQ(finished.status, 130);
  EXPECT_EQ(read_file(dir.file("s.000")), set_file_bytes(50, 3));
  const std::string second = read_file(dir.file("s.001"));
  EXPECT_TRUE(second == set_file_bytes(30, 3) || second == set_file_bytes(50, 3));
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// A dump's text file is replaced as a set file is: its mode and owner are kept, and a symbolic
// link keeps naming the file it names, which gets the dump.
TEST(ConsoleFaultsTest, ADumpKeepsTheModeOwnerAndLinkOfTheTextFileItReplaces) {
  TempDir dir;
  write_file(dir.file("s.000"), set_file_bytes(61, 3));
  write_file(dir.file("mine.t00"), "; before\n");
  ASSERT_EQ(chmod(dir.file("mine.t00").c_str(), 0600), 0);
  const bool give_away = geteuid() == 0;
  if (give_away) {
    ASSERT_EQ(chown(dir.file("mine.t00").c_str(), 12345, 12346), 0);
  }
  std::filesystem::create_symlink("mine.t00", dir.file("link.t00"));
  const Finished finished = run_program(dir, {"--dump", "s.000", "link.t00"});
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.err, "");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.t00")));
  EXPECT_EQ(read_file(dir.file("mine.t00")), "; Screen options\nScreen_Rate = 61\n");
  struct stat info;
  ASSERT_EQ(stat(dir.file("mine.t00").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (give_away) {
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 12346u);
  }
  EXPECT_EQ(temporary_files(dir), std::vector<std::string>{});
}

// A "text" far larger than a job can hold (a sparse file of 5 GB) is refused at once, without
// reading it.
TEST(ConsoleFaultsTest, ATextLargerThanAJobCanHoldIsRefusedAtOnce) {
  TempDir dir;
  const int fd = ::open(dir.file("big.t00").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);
  ::close(fd);
  write_file(dir.file("big.000"), set_file_bytes(30, 3));
  const auto start = std::chrono::steady_clock::now();
  const Finished finished = run_program(dir, {"big"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(finished.out, expect::not_fully_read(dir.file("big.t00")));
}

}  // namespace
}  // namespace tolvane
