/*
 * Times a check of a settings text against a compile of the same text into one set file, and
 * prints the ratio of their best times. Each row has a directory of its own holding the text, the
 * set file and both logs. One run of each goes first and is dropped, then every round times a
 * check and a compile of each row in turn. A run that cannot write its log, or whose result does
 * not fit the row's text, ends the whole measurement with false.
 */
#include "bench/check_rows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "base/job.h"
#include "bench/settings_text.h"
#include "cli/console_log.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "platform/disk_file_system.h"
#include "readback/text_check.h"

namespace tolvane::bench {
namespace {

bool fail(const std::string& what) {
  std::fprintf(stderr, "tolvane_bench: %s\n", what.c_str());
  return false;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct CheckRow {
  const char* name;
  std::string text;
  bool clean;  // the text has no error: the compile writes its set file
  std::string directory;
  // One entry for each run, cleared after the untimed ones, so at the table both lists hold one
  // time per round.
  std::vector<double> check_seconds;
  std::vector<double> compile_seconds;
};

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good() || fail("cannot write " + path);
}

// The compile of the row's text into its one set file, its log into a file beside it; the
// first run creates the set file from the defaults.
bool time_compile(CheckRow& row) {
  std::FILE* out = std::fopen((row.directory + "/compile.log").c_str(), "w");
  if (out == nullptr) return fail("cannot open the compile's log");
  auto job = std::make_unique<Job>();
  ConsoleLog console(out);
  job->log.sink = &console;
  DiskFileSystem fs;
  QuietHost host;
  // The clock starts once the log is open and the job is made, and stops after the console's log
  // is finished, so writing the log counts as part of the compile.
  const auto start = std::chrono::steady_clock::now();
  const int compiled = run_job(*job, fs, host, RunMode::named, row.directory + "/app.t00",
                               row.directory + "/app.000");
  const bool written = console.finish();
  row.compile_seconds.push_back(seconds_since(start));
  std::fclose(out);
  if (!written) return fail(std::string(row.name) + ": the compile's log could not be written");
  // The count tells whether the run did the work its time stands for: a text with errors must
  // leave the one set file uncompiled, giving 0.
  if (compiled != (row.clean ? 1 : 0))
    return fail(std::string(row.name) + ": the compile compiled " + std::to_string(compiled));
  return true;
}

// The check of the row's text, its messages into a file beside it as they come.
bool time_check(CheckRow& row) {
  std::FILE* out = std::fopen((row.directory + "/check.log").c_str(), "w");
  if (out == nullptr) return fail("cannot open the check's log");
  ConsoleLog console(out);
  DiskFileSystem fs;
  const auto start = std::chrono::steady_clock::now();
  const CommandOutput output = run_check(fs, {row.directory + "/app.t00"}, &console);
  const bool written = console.finish();
  row.check_seconds.push_back(seconds_since(start));
  std::fclose(out);
  if (!written) return fail(std::string(row.name) + ": the check's messages could not be written");
  // The status runs opposite to the compile's count: 0 for the text without errors, 1 for the one
  // with them.
  if (output.status != (row.clean ? 0 : 1))
    return fail(std::string(row.name) + ": the check ended with " + std::to_string(output.status));
  return true;
}

// Needs at least one time, since the smallest of an empty list cannot be read.
double best(const std::vector<double>& seconds) {
  return *std::min_element(seconds.begin(), seconds.end());
}

}  // namespace

// Goes through the language's names again and again, changing one character of each, a place
// further on with every pass. Both sizes are divisors, so there must be names and none may be
// empty.
std::string unknown_names_text(int lines) {
  std::vector<std::string_view> names;
  for (const OptionGroup* group : orvanex_language().groups)
    names.insert(names.end(), group->names.begin(), group->names.end());
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string name(names[static_cast<std::size_t>(i) % names.size()]);
    const std::size_t place = static_cast<std::size_t>(i) / names.size() % name.size();
    // An x becomes y because putting x there again would leave the name as it was.
    name[place] = name[place] == 'x' ? 'y' : 'x';
    text += name + " = 1\r\n";
  }
  return text;
}

// `root` must exist already, and `rounds` must be at least 1 for there to be a best time.
bool run_check_rows(const std::string& root, int lines, int rounds) {
  std::vector<CheckRow> rows;
  rows.push_back({"check valid lines", settings_text(lines), true, {}, {}, {}});
  rows.push_back({"check unknown names", unknown_names_text(lines), false, {}, {}, {}});
  for (CheckRow& row : rows) {
    std::string name = row.name;
    std::replace(name.begin(), name.end(), ' ', '-');
    row.directory = root + "/" + name;
    std::error_code error;
    // Also false when the directory is already there, so `root` has to be fresh and the rows'
    // names distinct.
    if (!std::filesystem::create_directory(row.directory, error))
      return fail("cannot make " + row.directory);
    if (!write_file(row.directory + "/app.t00", row.text)) return false;
    // A set file of the defaults, then both runs untimed, shown to do what they stand for.
    const SetImage& fresh = new_set_image();
    if (!write_file(row.directory + "/app.000",
                    std::string(reinterpret_cast<const char*>(fresh.data()), fresh.size())))
      return false;
    if (!time_compile(row) || !time_check(row)) return false;
    // The first compile met a set file of the defaults, while later ones meet what an earlier
    // compile left, so its time is not comparable.
    row.compile_seconds.clear();
    row.check_seconds.clear();
  }
  for (int round = 0; round < rounds; ++round)
    for (CheckRow& row : rows)
      if (!time_check(row) || !time_compile(row)) return false;

  std::printf("\n%-22s %10s %9s %11s %9s %8s %8s\n", "check", "lines", "check s", "compile s",
              "ratio", "goal", "met");
  for (const CheckRow& row : rows) {
    // A check of 0.03 s against a compile of 0.02 s shows 1.50x and meets the goal. A missed goal
    // shows only in the table: the result stays true.
    const double ratio = best(row.check_seconds) / best(row.compile_seconds);
    std::printf("%-22s %10d %9.4f %11.4f %8.2fx %8s %8s\n", row.name, lines,
                best(row.check_seconds), best(row.compile_seconds), ratio, "<= 2x",
                ratio <= 2.0 ? "yes" : "no");
  }
  std::printf("(the compile: the same text into one set file; %d rounds, best of each)\n", rounds);
  return true;
}

}  // namespace tolvane::bench
