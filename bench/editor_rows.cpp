/*
 * Times how long the language server takes to answer a one-line change with diagnostics, against a
 * timed --check of the same text. The server runs on its own thread and reaches the bench through
 * two in-memory streams: one blocks it until a message is sent, the other counts published
 * diagnostics and wakes the bench. Each row's text is written to disk, opened in the server, held
 * against the expected number of reports, then edited and checked in turn. The best times give the
 * printed ratio.
 */
#include "bench/editor_rows.h"

#include <cstdio>

#include "base/features.h"

#if TOLVANE_HAVE_JSON

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "base/job.h"
#include "bench/check_rows.h"
#include "bench/settings_text.h"
#include "cli/console_log.h"
#include "lsp/server.h"
#include "platform/disk_file_system.h"
#include "readback/text_check.h"

namespace tolvane::bench {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

bool fail(const std::string& what) {
  std::fprintf(stderr, "tolvane_bench: %s\n", what.c_str());
  return false;
}

// The editor's end of the input: messages handed over as the bench sends them.
class EditorInput : public ByteInput {
 public:
  void send(const Json& message) {
    const std::string bytes = framed(message.dump());
    std::lock_guard lock(mutex_);
    waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
    ready_.notify_one();
  }
  std::ptrdiff_t read_some(char* buffer, std::size_t size) override {
    std::unique_lock lock(mutex_);
    // Waits while nothing is queued, so a pause between messages does not look like the end of the
    // input. A read may stop inside a message; the next one goes on from there.
    ready_.wait(lock, [&] { return !waiting_.empty(); });
    const std::size_t take = std::min(size, waiting_.size());
    std::copy_n(waiting_.begin(), take, buffer);
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(take));
    return static_cast<std::ptrdiff_t>(take);
  }
  bool has_waiting() override {
    std::lock_guard lock(mutex_);
    return !waiting_.empty();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<char> waiting_;
};

// The editor's end of the output: tells when diagnostics arrive and how many they are.
class EditorOutput : public ByteOutput {
 public:
  bool write_all(std::string_view bytes) override {
    // An answer or the diagnostics, told apart by the method that opens the message (the keys
    // come in order); only the first diagnostics are read, to count them against --check.
    constexpr std::string_view kPublished = "\"method\":\"textDocument/publishDiagnostics\"";
    const std::size_t body = bytes.find("\r\n\r\n") + 4;
    // With jsonrpc before it, the method ends 59 characters into the body, so 64 are enough and a
    // long body is not searched.
    if (bytes.substr(body, 64).find(kPublished) == std::string_view::npos) return true;
    std::lock_guard lock(mutex_);
    if (published_ == 0) {
      const Json message = Json::parse(bytes.substr(body), nullptr, false);
      last_count_ = message["params"]["diagnostics"].size();
    }
    ++published_;
    arrived_.notify_one();
    return true;
  }
  // Waits for the diagnostics after `published` of them; how many they hold.
  std::size_t wait_after(int published) {
    std::unique_lock lock(mutex_);
    // Compares counts rather than waiting for a bare signal, so diagnostics that came before this
    // call are seen too.
    arrived_.wait(lock, [&] { return published_ > published; });
    return last_count_;
  }
  int published() {
    std::lock_guard lock(mutex_);
    return published_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  int published_ = 0;
  std::size_t last_count_ = 0;
};

class NoLog : public ByteOutput {
 public:
  bool write_all(std::string_view) override { return true; }
};

// How many errors and warnings --check shows for the text.
std::size_t shown_reports(const std::string& text) {
  class Counter : public ShownReportVisitor {
   public:
    void report(const ShownReport&) override { ++count; }
    std::size_t count = 0;
  } counter;
  auto job = std::make_unique<Job>();
  job->text_bytes = text;
  check_shown_reports(*job, counter);
  return counter.count;
}

struct EditorRow {
  const char* name;
  std::string text;
  std::size_t reports;  // what --check finds
  std::vector<double> change_seconds;
  std::vector<double> check_seconds;
};

// The fastest round, the one least disturbed by other load; the vector must hold at least one
// time.
double best(const std::vector<double>& seconds) {
  return *std::min_element(seconds.begin(), seconds.end());
}

// Opening and closing the log stay outside the timed span, while finish() lies inside it. No
// result of run_check is looked at, so a text full of errors still gives a time.
bool time_check(EditorRow& row, const std::string& directory) {
  std::FILE* out = std::fopen((directory + "/check.log").c_str(), "w");
  if (out == nullptr) return fail("cannot open the check's log");
  ConsoleLog console(out);
  DiskFileSystem fs;
  const auto start = Clock::now();
  run_check(fs, {directory + "/app.t00"}, &console);
  const bool written = console.finish();
  row.check_seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  std::fclose(out);
  return written || fail("the check's messages could not be written");
}

// The row: the text opened, then a change of one line's value in turn, each timed until its
// diagnostics arrive, and --check of the text between them.
bool time_row(EditorRow& row, const std::string& directory, int lines, int rounds) {
  {
    // Binary mode keeps the CR LF ends as they are, and the block closes the file before a check
    // reads it.
    std::ofstream file(directory + "/app.t00", std::ios::binary | std::ios::trunc);
    file << row.text;
    if (!file.good()) return fail("cannot write the text");
  }
  EditorInput input;
  EditorOutput output;
  NoLog log;
  // The server holds references to the three objects above, so the thread has to be joined before
  // they go.
  std::thread server([&] { run_language_server(input, output, log); });
  const std::string uri = "file://" + directory + "/app.t00";
  input.send({{"jsonrpc", "2.0"},
              {"id", 1},
              {"method", "initialize"},
              {"params", {{"capabilities", Json::object()}}}});
  input.send({{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params",
               {{"textDocument",
                 {{"uri", uri}, {"languageId", "tolvane"}, {"version", 1}, {"text", row.text}}}}}});
  const std::size_t published = output.wait_after(0);
  // A wrong count skips the rounds but still sends the shutdown and exit below, which the server
  // needs to end.
  bool done = published == row.reports ||
              fail(std::string(row.name) + ": the diagnostics are not what --check gives");
  // The line in the middle changes back and forth: one character of its value put in, then
  // taken out again, so that every change leaves the text that --check reads.
  const int line = lines / 2;
  // Offset of the value: the lambda walks to the start of the middle line, and 3 steps over the
  // separator. In a line "Next_Heading = h" the separator is at 12 and the value at 15.
  const std::size_t value = row.text.find(" = ", [&] {
    std::size_t at = 0;
    for (int i = 0; i < line; ++i) at = row.text.find('\n', at) + 1;
    return at;
  }()) + 3;
  std::size_t line_start = row.text.rfind('\n', value) + 1;
  const int character = static_cast<int>(value - line_start);
  for (int round = 0; done && round < rounds; ++round) {
    // The first pass has an empty range and puts in a 9, so h becomes 9h; the second spans that
    // one character and replaces it with nothing. Versions go on from the 1 of didOpen: 2 and 3 in
    // round 0, 4 and 5 in round 1.
    for (int twice = 0; twice < 2; ++twice) {
      const Json range = {{"start", {{"line", line}, {"character", character}}},
                          {"end", {{"line", line}, {"character", character + twice}}}};
      // Read before sending: taken afterwards, the count could already include the answer, and the
      // wait would not end.
      const int before = output.published();
      const auto start = Clock::now();
      input.send(
          {{"jsonrpc", "2.0"},
           {"method", "textDocument/didChange"},
           {"params",
            {{"textDocument", {{"uri", uri}, {"version", 2 + 2 * round + twice}}},
             {"contentChanges", Json::array({{{"range", range}, {"text", twice ? "" : "9"}}})}}}});
      output.wait_after(before);
      // Only the removal is recorded, as it brings back the text on the disk. The insertion is
      // still waited for, so that its diagnostics are not taken for those of the removal.
      if (twice == 1)
        row.change_seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    done = time_check(row, directory);
  }
  input.send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
  input.send({{"jsonrpc", "2.0"}, {"method", "exit"}});
  server.join();
  return done;
}

}  // namespace

bool run_editor_rows(const std::string& root, int lines, int rounds) {
  std::vector<EditorRow> rows;
  rows.push_back({"edit valid lines", settings_text(lines), 0, {}, {}});
  rows.push_back({"edit unknown names", unknown_names_text(lines), 0, {}, {}});
  for (EditorRow& row : rows) row.reports = shown_reports(row.text);
  for (EditorRow& row : rows) {
    std::string name = row.name;
    std::replace(name.begin(), name.end(), ' ', '-');
    const std::string directory = root + "/" + name;
    std::error_code error;
    // create_directory also gives false when the directory is already there, so the root must
    // exist and hold none from an earlier run.
    if (!std::filesystem::create_directory(directory, error))
      return fail("cannot make " + directory);
    if (!time_row(row, directory, lines, rounds)) return false;
  }
  std::printf("\n%-22s %10s %9s %9s %9s %8s %8s\n", "editor service", "lines", "change s",
              "check s", "ratio", "goal", "met");
  for (const EditorRow& row : rows) {
    // Times of 0.012 s and 0.010 s give 1.20x and meet the goal. A missed goal prints "no", but
    // the function still returns true.
    const double ratio = best(row.change_seconds) / best(row.check_seconds);
    std::printf("%-22s %10d %9.4f %9.4f %8.2fx %8s %8s\n", row.name, lines,
                best(row.change_seconds), best(row.check_seconds), ratio, "<= 1.5x",
                ratio <= 1.5 ? "yes" : "no");
  }
  std::printf(
      "(a one-line change to its diagnostics, against --check of the same text; %d "
      "rounds, best of each)\n",
      rounds);
  return true;
}

}  // namespace tolvane::bench

#else

namespace tolvane::bench {

bool run_editor_rows(const std::string&, int, int) {
  std::printf("\n(no editor service rows: this build has no JSON support)\n");
  return true;
}

}  // namespace tolvane::bench

#endif
