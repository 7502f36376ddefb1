#include "cli/console_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tolvane {
namespace {

// What can be read from the descriptor now, without waiting.
std::string available(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string got;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// What the file holds now.
std::string contents(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  std::string got;
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) got.append(buffer, n);
  std::fclose(in);
  return got;
}

// Into a file (or a pipe) the log holds its messages back until it is pushed, or until it holds
// a large piece; nothing is lost in between.
TEST(ConsoleLogTest, AFileGetsTheLogInLargePiecesWhenPushed) {
  char path[] = "/tmp/tolvane-console-log-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::FILE* out = fdopen(fd, "w");
  ASSERT_NE(out, nullptr);
  ConsoleLog log(out);
  log.write("first\n");
  log.write("second\n");
  EXPECT_EQ(contents(path), "");
  log.flush();
  EXPECT_EQ(contents(path), "first\nsecond\n");

  const std::string line(99, 'x');
  std::string written = "first\nsecond\n";
  std::size_t held = 0;
  while (held + line.size() < ConsoleLog::kPieceSize) {
    log.write(line);
    held += line.size();
    written += line;
  }
  EXPECT_EQ(contents(path).size(), std::string("first\nsecond\n").size());  // still held
  log.write(line);
  written += line;
  EXPECT_EQ(contents(path), written);  // a full piece goes out by itself
  log.write("last\n");
  EXPECT_TRUE(log.finish());
  EXPECT_EQ(contents(path), written + "last\n");
  std::fclose(out);
  unlink(path);
}

// A terminal gets each message as it is written.
TEST(ConsoleLogTest, ATerminalGetsEveryMessageAtOnce) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  std::FILE* out = fdopen(terminal, "w");
  ConsoleLog log(out);
  log.write("compiling");
  usleep(20000);
  EXPECT_EQ(available(master), "compiling");
  EXPECT_TRUE(log.finish());
  std::fclose(out);
  close(master);
}

}  // namespace
}  // namespace tolvane
