// The console program's host on Windows: Ctrl+C and Ctrl+Break in the console stop a job between
// two set files, as SIGINT does elsewhere. The system calls the console's control handler on a
// thread of its own; the tests call it the same way, in the middle of a job on the disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <thread>

#include "cli/console_host.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "setfile/defaults.h"
#include "testing/expected_log.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::TestFileSystem;
using testing::write_file;
namespace expect = testing::expect;

// The console host, with the key pressed once, on the system's own kind of thread, when the job
// waits between its first two set files.
class KeyPressingHost : public Host {
 public:
  KeyPressingHost(ConsoleHost& console, DWORD event) : console_(console), event_(event) {}
  bool closing() override { return console_.closing(); }
  void show_busy_cursor() override { console_.show_busy_cursor(); }
  void pump_message() override {
    console_.pump_message();
    if (pressed_) return;
    pressed_ = true;
    std::thread([this] { handled_ = handle_console_control(event_); }).join();
  }
  bool handled() const { return handled_; }

 private:
  ConsoleHost& console_;
  DWORD event_;
  bool pressed_ = false;
  BOOL handled_ = FALSE;
};

std::string set_file_bytes(int rate) {
  SetImage image;
  image = new_set_image();
  write_word(image, layout::kScreenBlock + layout::screen::kRate, rate);
  return std::string(image.begin(), image.end());
}

TEST(ConsoleHostWin32Test, CtrlCAndCtrlBreakStopTheJobBetweenSetFiles) {
  for (DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    SCOPED_TRACE(event);
    TempDir dir;
    write_file(dir.file("APP.T00"), "Screen_Rate = 50\r\n");
    const char* const names[] = {"APP.000", "APP.001", "APP.002", "APP.003"};
    for (const char* name : names) write_file(dir.file(name), set_file_bytes(77));

    ConsoleHost console;
    EXPECT_FALSE(console.closing());
    KeyPressingHost host(console, event);
    TestFileSystem fs;
    Job job;
    EXPECT_EQ(run_job(job, fs, host, RunMode::derived, dir.file("APP.T00"), ""), 1);

    EXPECT_TRUE(host.handled());
    EXPECT_TRUE(job.totals.stopped);
    // The program's exit status is 128 + this: 130, as for SIGINT.
    EXPECT_EQ(console.closing_signal(), SIGINT);
    // The first set file is compiled, every other one as it was; no summary, no temporary file.
    EXPECT_EQ(log_console_text(job.log),
              expect::compiled(dir.file("APP.T00"), dir.file("APP.000")));
    EXPECT_EQ(read_file(dir.file("APP.000")), set_file_bytes(50));
    for (const char* name : {"APP.001", "APP.002", "APP.003"})
      EXPECT_EQ(read_file(dir.file(name)), set_file_bytes(77)) << name;
    EXPECT_EQ(testing::directory_listing(dir.path()),
              (std::vector<std::string>{"APP.000", "APP.001", "APP.002", "APP.003", "APP.T00"}));
  }
}

// Closing the console, logging off and shutting down are left to the next handler and the
// system: the handler does not take them, and the job is not asked to stop.
TEST(ConsoleHostWin32Test, OtherConsoleEventsAreLeftToTheSystem) {
  ConsoleHost console;
  for (DWORD event :
       {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
    EXPECT_FALSE(handle_console_control(event)) << event;
    EXPECT_FALSE(console.closing()) << event;
  }
  EXPECT_EQ(console.closing_signal(), 0);
}

}  // namespace
}  // namespace tolvane
