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

// Into a pipe the log holds its messages back until it is pushed, or until it holds a large
// piece; nothing is lost in between.
TEST(ConsoleLogTest, APipeGetsTheLogInLargePiecesWhenPushed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  std::FILE* out = fdopen(fds[1], "w");
  ASSERT_NE(out, nullptr);
  ConsoleLog log(out);
  log.write("first\n");
  log.write("second\n");
  EXPECT_EQ(available(fds[0]), "");
  log.flush();
  EXPECT_EQ(available(fds[0]), "first\nsecond\n");

  const std::string line(99, 'x');
  std::string written;
  while (written.size() < (1u << 16)) {
    log.write(line);
    written += line;
  }
  EXPECT_EQ(available(fds[0]), written);  // a full piece goes out by itself
  log.write("last\n");
  EXPECT_TRUE(log.finish());
  EXPECT_EQ(available(fds[0]), "last\n");
  std::fclose(out);
  close(fds[0]);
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
