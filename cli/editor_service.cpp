/*
 * Runs the language server over the process's own standard streams: descriptor 0 feeds it, 1 takes
 * its output and 2 its log. The host's closing flag links the parts: the reader checks it before
 * each read to end the input, and the entry function checks it again once the server returns, to
 * choose the exit status. Without JSON support only a stub that refuses is built.
 */
#include "cli/editor_service.h"

#include "base/features.h"

#if TOLVANE_HAVE_JSON

#include <cerrno>
#include <cstdio>

#include "lsp/server.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace tolvane {
namespace {

// Standard input, byte for byte, read as it comes; a signal that asks the program to close
// ends it.
class StandardInputBytes : public ByteInput {
 public:
  explicit StandardInputBytes(ConsoleHost& host) : host_(host) {
#ifdef _WIN32
    // Text mode would turn CR LF into LF and upset byte counts.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  }
  std::ptrdiff_t read_some(char* buffer, std::size_t size) override {
    for (;;) {
      // The host's POSIX handlers are set without SA_RESTART, so a signal ends a waiting read with
      // EINTR and the loop comes back to this check.
      if (host_.closing()) return -1;
#ifdef _WIN32
      // The cap keeps the count within the int that _read returns.
      const int got = _read(0, buffer, static_cast<unsigned>(size > (1u << 30) ? 1u << 30 : size));
#else
      const ssize_t got = ::read(0, buffer, size);
#endif
      // Zero, the end of input, is passed on as it is.
      if (got >= 0) return got;
      if (errno != EINTR) return -1;
    }
  }
  bool has_waiting() override {
#ifdef _WIN32
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD waiting = 0;
    if (GetFileType(input) != FILE_TYPE_PIPE) return true;
    return PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
#else
    pollfd input = {0, POLLIN, 0};
    // A zero timeout never waits; a hang-up also counts as waiting.
    return ::poll(&input, 1, 0) > 0;
#endif
  }

 private:
  ConsoleHost& host_;
};

// A descriptor's bytes, written whole; false when the reader has gone.
class DescriptorBytes : public ByteOutput {
 public:
  explicit DescriptorBytes(int descriptor) : descriptor_(descriptor) {
#ifdef _WIN32
    _setmode(descriptor, _O_BINARY);
#endif
  }
  bool write_all(std::string_view bytes) override {
    while (!bytes.empty()) {
#ifdef _WIN32
      const int wrote =
          _write(descriptor_, bytes.data(),
                 static_cast<unsigned>(bytes.size() > (1u << 30) ? 1u << 30 : bytes.size()));
#else
      const ssize_t wrote = ::write(descriptor_, bytes.data(), bytes.size());
#endif
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      // A short write goes on with the rest: 4 of 10 bytes taken leaves 6.
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
  }

 private:
  int descriptor_;
};

}  // namespace

int run_editor_service(ConsoleHost& host) {
  StandardInputBytes input(host);
  DescriptorBytes output(1);
  DescriptorBytes log(2);
  const int status = run_language_server(input, output, log);
  // A signal outranks the server's own status: SIGINT, 2, gives 130.
  if (host.closing()) return 128 + host.closing_signal();
  return status;
}

}  // namespace tolvane

#else

#include <cstdio>

namespace tolvane {

int run_editor_service(ConsoleHost&) {
  std::fputs("tolvane: --lsp needs JSON support, which this build has not\n", stderr);
  return 2;
}

}  // namespace tolvane

#endif
