/*
 * Runs a program in a child process and collects its exit status and output. The child made by
 * start_program redirects its output, sets its environment and limits, and then becomes the
 * program; both wait_for overloads reap it and read the caught files back. Wait for each program
 * to its end only once, since waitpid gives up its status only once.
 */
#include "testing/console_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::testing {

Program start_program(const TempDir& dir, const std::vector<std::string>& arguments,
                      const ProgramOptions& options) {
  Program program;
  program.out_path = options.stdout_path.empty() ? dir.file(".stdout") : options.stdout_path;
  program.err_path = dir.file(".stderr");
  // execv takes non-const char pointers, so argv points into these copies and into binary; neither
  // may change before the exec.
  std::vector<std::string> copies = arguments;
  std::string binary = options.binary.empty() ? std::string(TOLVANE_BINARY) : options.binary;
  std::vector<char*> argv;
  argv.push_back(binary.data());
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  program.pid = fork();
  if (program.pid == 0) {
    // From here on, relative output paths and a relative binary path are resolved in the test's
    // directory.
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    int out = ::open(program.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(program.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    // The last dup2 onto descriptor 1 wins: the closed pipe over stdout_fd, and that over the
    // file, which is created and truncated all the same.
    if (options.stdout_fd >= 0) dup2(options.stdout_fd, 1);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    if (options.stdout_to_closed_pipe) {
      int ends[2];
      if (pipe(ends) != 0) _exit(127);
      close(ends[0]);
      dup2(ends[1], 1);
    }
    for (const auto& [resource, limit] : options.limits) {
      struct rlimit value = {limit, limit};
      if (setrlimit(resource, &value) != 0) _exit(127);
    }
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  return program;
}

Finished wait_for(const Program& program) {
  int raw = 0;
  waitpid(program.pid, &raw, 0);
  const bool to_file = program.out_path.rfind("/dev/", 0) != 0;
  // An exit with 3 gives 3; an end by SIGKILL (9) gives -9.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw),
          to_file ? read_file(program.out_path) : std::string(), read_file(program.err_path)};
}

bool wait_for(const Program& program, int seconds, Finished& finished) {
  for (int waited = 0; waited < seconds * 100; ++waited) {
    int raw = 0;
    if (waitpid(program.pid, &raw, WNOHANG) == program.pid) {
      const bool to_file = program.out_path.rfind("/dev/", 0) != 0;
      finished = {WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw),
                  to_file ? read_file(program.out_path) : std::string(),
                  read_file(program.err_path)};
      return true;
    }
    usleep(10000);
  }
  // The child is not reaped yet, so the pid is still its own; the blocking wait then collects it.
  kill(program.pid, SIGKILL);
  finished = wait_for(program);
  return false;
}

Finished run_program(const TempDir& dir, const std::vector<std::string>& arguments,
                     const ProgramOptions& options) {
  return wait_for(start_program(dir, arguments, options));
}

}  // namespace tolvane::testing
