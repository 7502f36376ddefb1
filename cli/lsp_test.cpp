// tolvane --lsp as an editor runs it: a child process spoken to over pipes, on Linux and, as
// tolvane.exe, under wine. The editor's session, bad input of every kind, a text of 50 MB, an
// editor that goes away, and the memory of a thousand changes.
#include <gtest/gtest.h>

#include "base/features.h"

#if TOLVANE_HAVE_JSON

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lsp/framing.h"
#include "testing/lsp_session.h"
#include "testing/test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tolvane {
namespace {

using testing::EditorScript;
using testing::Json;

#ifdef _WIN32
const std::string kUri = "file:///C:/work/app.t00";
#else
const std::string kUri = "file:///work/app.t00";
#endif

// The program, its standard input and output pipes of the test's, its standard error a file.
class ServerProcess {
 public:
  ServerProcess() { start(); }
  ~ServerProcess() {
    close_input();
    close_output();
    if (!ended_) wait(10);
    std::remove(err_path_.c_str());
  }

  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
#ifdef _WIN32
      DWORD wrote = 0;
      if (!WriteFile(input_, bytes.data(),
                     static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20)), &wrote,
                     nullptr))
        return false;
#else
      const ssize_t wrote = ::write(input_, bytes.data(), bytes.size());
      if (wrote <= 0) return false;
#endif
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
  }

  // The next message the program writes: null when its output ends, or after `seconds`.
  std::optional<Json> next(int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const std::size_t end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        const std::size_t length = std::stoul(buffer_.substr(16, end - 16));
        if (!buffer_.starts_with("Content-Length: ")) {
          ADD_FAILURE() << "not a header: " << buffer_.substr(0, 40);
          return std::nullopt;
        }
        if (buffer_.size() >= end + 4 + length) {
          Json message = Json::parse(buffer_.substr(end + 4, length), nullptr, false);
          buffer_.erase(0, end + 4 + length);
          EXPECT_FALSE(message.is_discarded());
          return message;
        }
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      char bytes[1 << 16];
      const std::ptrdiff_t got = read_some(bytes, sizeof bytes, deadline);
      if (got <= 0) return std::nullopt;
      buffer_.append(bytes, static_cast<std::size_t>(got));
    }
  }

  // The answer to the request of the id, the messages before it passed by (diagnostics kept).
  std::optional<Json> answer_to(int id, int seconds = 60) {
    for (;;) {
      std::optional<Json> message = next(seconds);
      if (!message) return message;
      if (message->value("method", "") == "textDocument/publishDiagnostics") {
        diagnostics = (*message)["params"]["diagnostics"];
        continue;
      }
      if (message->contains("id") && (*message)["id"] == id) return message;
    }
  }

  void close_input() {
#ifdef _WIN32
    if (input_ != nullptr) CloseHandle(input_);
    input_ = nullptr;
#else
    if (input_ >= 0) ::close(input_);
    input_ = -1;
#endif
  }
  void close_output() {
#ifdef _WIN32
    if (output_ != nullptr) CloseHandle(output_);
    output_ = nullptr;
#else
    if (output_ >= 0) ::close(output_);
    output_ = -1;
#endif
  }

  // The exit status, or -1 when the program had not ended after `seconds` (it is ended then).
  int wait(int seconds) {
    ended_ = true;
#ifdef _WIN32
    if (WaitForSingleObject(process_, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, INFINITE);
      CloseHandle(process_);
      return -1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    CloseHandle(process_);
    return static_cast<int>(status);
#else
    for (int tenth = 0; tenth < seconds * 10; ++tenth) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      usleep(100000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    return -1;
#endif
  }

  std::string err() const {
    std::string text;
    if (std::FILE* file = std::fopen(err_path_.c_str(), "rb")) {
      char bytes[4096];
      for (std::size_t got; (got = std::fread(bytes, 1, sizeof bytes, file)) > 0;)
        text.append(bytes, got);
      std::fclose(file);
    }
    return text;
  }

#ifndef _WIN32
  // The program's resident memory in kB.
  long resident_kb() const {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
    long kb = -1;
    char line[256];
    while (file != nullptr && std::fgets(line, sizeof line, file))
      if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    if (file != nullptr) std::fclose(file);
    return kb;
  }
#endif

  Json diagnostics;  // the last published

 private:
#ifdef _WIN32
  void start() {
    char module[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string program(module, length);
    program = program.substr(0, program.find_last_of('\\') + 1) + "tolvane.exe";
    char temporary[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(MAX_PATH, temporary);
    GetTempFileNameA(temporary, "lsp", 0, name);
    err_path_ = name;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE child_in = nullptr, child_out = nullptr;
    CreatePipe(&child_in, &input_, &inherited, 1 << 16);
    CreatePipe(&output_, &child_out, &inherited, 1 << 16);
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    HANDLE err = CreateFileA(err_path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = err;
    std::string command_line = "\"" + program + "\" --lsp";
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(child_in);
    CloseHandle(child_out);
    CloseHandle(err);
    ASSERT_TRUE(started);
    CloseHandle(process.hThread);
    process_ = process.hProcess;
  }
  std::ptrdiff_t read_some(char* bytes, std::size_t size,
                           std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      DWORD waiting = 0;
      if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &waiting, nullptr)) return -1;
      if (waiting > 0) break;
      if (std::chrono::steady_clock::now() > deadline) return -1;
      Sleep(5);
    }
    DWORD got = 0;
    if (!ReadFile(output_, bytes, static_cast<DWORD>(size), &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
  }

  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  HANDLE process_ = nullptr;
#else
  void start() {
    char name[] = "/tmp/tolvane-lsp-err-XXXXXX";
    const int err = mkstemp(name);
    err_path_ = name;
    int to_child[2], from_child[2];
    ASSERT_EQ(pipe2(to_child, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      dup2(err, 2);
      execl(TOLVANE_BINARY, TOLVANE_BINARY, "--lsp", static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    ::close(err);
    input_ = to_child[1];
    output_ = from_child[0];
    // A test that writes to a program that has gone gets an error, not SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
  }
  std::ptrdiff_t read_some(char* bytes, std::size_t size,
                           std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd output = {output_, POLLIN, 0};
    if (::poll(&output, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) return -1;
    return ::read(output_, bytes, size);
  }

  int input_ = -1;
  int output_ = -1;
  pid_t pid_ = -1;
#endif
  std::string err_path_;
  std::string buffer_;
  bool ended_ = false;
};

// A session as an editor holds it: the diagnostics of the text arrive, equal to --check's, the
// answers come, and shutdown and exit end the program with status 0; its log is on standard
// error and nothing but protocol is on standard output.
TEST(LanguageServerProcess, ServesASessionOverPipes) {
  ServerProcess server;
  EditorScript script;
  script.initialize();
  const std::string text = "Screen_Rat = 5\r\nScreen_Rate = 500\r\nKey#01 = Left_Arow\r\n";
  script.open(kUri, text);
  const int completion = script.request(
      "textDocument/completion",
      {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 0}, {"character", 8}}}});
  ASSERT_TRUE(server.send(script.bytes));
  const std::optional<Json> answer = server.answer_to(completion);
  ASSERT_TRUE(answer);
  EXPECT_FALSE((*answer)["result"]["items"].empty());
  EXPECT_EQ(testing::reports_of_diagnostics(server.diagnostics), testing::check_reports_of(text));
  EditorScript end;
  end.next_id = 100;
  end.shutdown_and_exit();
  ASSERT_TRUE(server.send(end.bytes));
  EXPECT_TRUE(server.answer_to(100));
  EXPECT_FALSE(server.next(10));  // nothing more: the output ends
  EXPECT_EQ(server.wait(30), 0);
  EXPECT_NE(server.err().find("tolvane --lsp: "), std::string::npos);
}

// Bad input of every kind, one after another, and the program still answers; a request before
// initialize is refused, and exit without shutdown ends it with status 1.
TEST(LanguageServerProcess, GoesOnAfterBadInput) {
  ServerProcess server;
  std::string bytes;
  bytes += testing::framed_json({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "textDocument/hover"}});
  bytes += "Content-Length: 7\r\n\r\n{\"a\":[1";
  bytes += "Content-Length: x\r\n\r\n";
  bytes += "Content-Length: 3\r\n\r\n\xFF\xFE\x00";
  bytes += std::string("\x00\x01\x02 junk \xC3\x28\r\n\r\n", 14);
  EditorScript script;
  script.next_id = 2;
  script.initialize();
  const int unknown = script.request("workspace/unknownThing");
  script.open(kUri, std::string("Screen_Rate = \x01\x02\x7F\0", 18));
  const int symbols =
      script.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
  bytes += script.bytes;
  ASSERT_TRUE(server.send(bytes));
  const std::optional<Json> early = server.answer_to(1);
  ASSERT_TRUE(early);
  EXPECT_EQ((*early)["error"]["code"], -32002);
  const std::optional<Json> initialized = server.answer_to(2);
  ASSERT_TRUE(initialized);
  EXPECT_TRUE((*initialized)["result"].contains("capabilities"));
  const std::optional<Json> not_found = server.answer_to(unknown);
  ASSERT_TRUE(not_found);
  EXPECT_EQ((*not_found)["error"]["code"], -32601);
  EXPECT_TRUE(server.answer_to(symbols));
  ASSERT_TRUE(server.send(testing::framed_json({{"jsonrpc", "2.0"}, {"method", "exit"}})));
  EXPECT_EQ(server.wait(30), 1);
}

// An editor that goes away: its end of the input closed, or of the output. The program ends
// without a crash or a hang, status 1.
TEST(LanguageServerProcess, EndsWhenTheEditorGoesAway) {
  {
    ServerProcess server;
    EditorScript script;
    script.initialize();
    ASSERT_TRUE(server.send(script.bytes.substr(0, script.bytes.size() - 5)));
    server.close_input();
    EXPECT_EQ(server.wait(30), 1);
  }
  {
    ServerProcess server;
    server.close_output();
    EditorScript script;
    script.initialize();
    script.open(kUri, "Screen_Rat = 5\n");
    for (int i = 0; i < 50; ++i)
      script.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
    server.send(script.bytes);
    EXPECT_EQ(server.wait(30), 1);
  }
}

// A text of 50 MB is checked whole and answered; its last line's error is found.
TEST(LanguageServerProcess, ChecksATextOf50Megabytes) {
  ServerProcess server;
  std::string text;
  const std::string line = "Screen_Rate = 50\r\n";
  text.reserve(50u << 20);
  while (text.size() < (50u << 20)) text += line;
  text += "Screen_Rat = 5\r\n";
  EditorScript script;
  script.initialize();
  script.open(kUri, text);
  const int symbols = script.request(
      "textDocument/hover",
      {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 0}, {"character", 1}}}});
  text.clear();
  text.shrink_to_fit();
  ASSERT_TRUE(server.send(script.bytes));
  ASSERT_TRUE(server.answer_to(symbols, 300));
  ASSERT_EQ(server.diagnostics.size(), 1u);
  EXPECT_EQ(server.diagnostics[0]["range"]["start"]["line"], (50u << 20) / line.size() + 1);
  EditorScript end;
  end.next_id = 100;
  end.shutdown_and_exit();
  server.send(end.bytes);
  EXPECT_EQ(server.wait(60), 0);
}

#ifndef _WIN32
// A thousand changes leave the memory where a hundred left it.
// (The address sanitizer holds freed memory back in its quarantine, some 256 MB, so a build
// under it grows by design and skips.)
TEST(LanguageServerProcess, MemoryStaysFlatOverAThousandChanges) {
  if (testing::built_with_address_sanitizer())
    GTEST_SKIP() << "the address sanitizer keeps freed memory in its quarantine";
  ServerProcess server;
  EditorScript script;
  script.initialize();
  std::string text;
  for (int i = 0; i < 2000; ++i) text += i % 50 == 0 ? "Screen_Rat = 5\n" : "Screen_Rate = 50\n";
  script.open(kUri, text);
  ASSERT_TRUE(server.send(script.bytes));
  const auto changes = [&](int count, int& version) {
    EditorScript batch;
    batch.next_id = 1000 + version;
    for (int i = 0; i < count; ++i) {
      ++version;
      batch.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", kUri}, {"version", version}}},
                    {"contentChanges",
                     Json::array({{{"range",
                                    {{"start", {{"line", version % 2000}, {"character", 14}}},
                                     {"end", {{"line", version % 2000}, {"character", 16}}}}},
                                   {"text", std::to_string(version % 90 + 10)}}})}});
      // Each change checked alone, as typing with pauses gives them.
      const int id = batch.request(
          "textDocument/hover",
          {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 0}, {"character", 1}}}});
      ASSERT_TRUE(server.send(batch.bytes));
      batch.bytes.clear();
      ASSERT_TRUE(server.answer_to(id));
    }
  };
  int version = 1;
  changes(100, version);
  const long after_hundred = server.resident_kb();
  changes(1000, version);
  const long after_thousand = server.resident_kb();
  EXPECT_GT(after_hundred, 0);
  EXPECT_LT(after_thousand, after_hundred + 2048)
      << after_hundred << " kB, then " << after_thousand;
}
#endif

}  // namespace
}  // namespace tolvane

#else

TEST(LanguageServerProcess, NeedsJson) {
  GTEST_SKIP() << "this build has no JSON support";
}

#endif
