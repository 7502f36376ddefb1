// Times compile and search jobs on the disk against their floor, the input and output that no
// job on the same files can do without (bench/io_floor.h), and shows each job's time as a
// multiple of it, the growth of compiles with twice the lines and set files, and the peak
// memory of each job in a process of its own; then --check against a compile of the same text,
// and the editor service's change to diagnostics against --check (--editor: those rows alone).
//   tolvane_bench [--quick] [--editor] [--rounds N] [--budget SECONDS] [--dir DIRECTORY]
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "base/job.h"
#include "base/log.h"
#include "bench/check_rows.h"
#include "bench/editor_rows.h"
#include "bench/io_floor.h"
#include "bench/settings_text.h"
#include "cli/console_log.h"
#include "driver/run_job.h"
#include "platform/disk_file_system.h"

extern char** environ;

namespace tolvane::bench {
namespace {

struct Options {
  bool quick = false;
  bool editor_only = false;  // --editor: the editor service's rows alone
  int rounds = 9;
  double budget_seconds = 20;  // a job stops taking more rounds once its runs took this long
  std::string directory = std::filesystem::temp_directory_path().string();
};

// At most how many times its floor a job may take; 0: no goal.
struct Goal {
  double floor = 0;
  double group_floor = 0;
};

// One job of the table: its text and set files live in a directory of their own.
struct Bench {
  Bench(const char* name, int lines, int set_files, bool search, Goal goal = {},
        bool null_log = false, bool take_overs = false)
      : name(name),
        lines(lines),
        set_files(set_files),
        search(search),
        goal(goal),
        null_log(null_log),
        take_overs(take_overs) {}

  const char* name;
  int lines;
  int set_files;
  bool search;
  Goal goal;        // job time over floor time, as the table shows it
  bool null_log;    // the log goes to /dev/null rather than into a file beside the set files
  bool take_overs;  // the text heavy in messages: hot keys and cursor keys take others' keys
  const Bench* doubles = nullptr;  // a growth row: the row it has twice the lines and set files of
  int turns = 1;                   // the turns of job and floors in each round after the first

  std::string directory;
  std::string text_path;
  std::string pattern;
  std::vector<std::string> set_paths;
  std::string log_path;
  std::size_t log_bytes = 0;
  std::vector<double> job_seconds;
  std::vector<double> floor_seconds;
  std::vector<double> group_floor_seconds;  // a compile's
  long peak_kilobytes = 0;
};

// The group floor of one compile in groups of each of these sizes (0: all its set files at
// once), which shows where a larger group stops saving time.
constexpr std::size_t kGroupSizes[] = {1, 4, 16, 32, 64, 0};

double best(const std::vector<double>& seconds) {
  return *std::min_element(seconds.begin(), seconds.end());
}

bool fail(const std::string& what) {
  std::fprintf(stderr, "tolvane_bench: %s\n", what.c_str());
  return false;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good() || fail("cannot write " + path);
}

bool read_file(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() || fail("cannot read " + path);
}

// Takes in what a job writes into its log, without writing it anywhere: its size, its line
// ends, any error, and its last message, the summary.
class LogCheck : public LogSink {
 public:
  void write(std::string_view message) override {
    bytes += message.size();
    lines += static_cast<std::size_t>(std::count(message.begin(), message.end(), '\n'));
    if (message.starts_with("Error")) ++errors;
    last.assign(message);
  }
  std::size_t bytes = 0;
  std::size_t lines = 0;
  int errors = 0;
  std::string last;
};

// Runs the bench's job once with `sink` as its log; returns the number of set files compiled.
int run_once(const Bench& bench, LogSink& sink) {
  auto job = std::make_unique<Job>();
  job->log.sink = &sink;
  DiskFileSystem fs;
  QuietHost host;
  return run_job(*job, fs, host, bench.search ? RunMode::search : RunMode::named, bench.text_path,
                 bench.pattern);
}

// A set file of the default values, made the way a user makes one: a compile into a set file
// that does not exist yet creates it. `text` is compiled into it.
bool create_set_file(const std::string& directory, const std::string& text, std::string& bytes) {
  const std::string text_path = directory + "/create.t00";
  const std::string set_path = directory + "/create.000";
  if (!write_file(text_path, text)) return false;
  LogCheck log;
  Bench creating("create", 0, 1, false);
  creating.text_path = text_path;
  creating.pattern = set_path;
  int compiled = run_once(creating, log);
  if (log.errors != 0 || compiled != 0 || log.last != "1 out of 1 file(s) were compiled.\n")
    return fail("creating a set file in " + directory + " ended with: " + log.last);
  bool read = read_file(set_path, bytes);
  std::filesystem::remove(text_path);
  std::filesystem::remove(set_path);
  return read;
}

bool set_up(Bench& bench, const std::string& root) {
  std::string name = bench.name;
  for (char& c : name)
    if (c == ' ' || c == '/') c = '-';
  bench.directory = root + "/" + name;
  std::error_code error;
  if (!std::filesystem::create_directory(bench.directory, error))
    return fail("cannot make " + bench.directory);
  bench.text_path = bench.directory + "/app.t00";
  bench.pattern = bench.directory + "/app.0*";
  bench.log_path = bench.null_log ? "/dev/null" : bench.directory + "/job.log";

  const std::string text =
      bench.take_overs ? take_over_text(bench.lines) : settings_text(bench.lines);
  if (!write_file(bench.text_path, text)) return false;
  // A compile starts from set files of the defaults; a search looks into set files that were
  // compiled from the same text, so that it finds and lists nearly every line.
  std::string set_bytes;
  if (!create_set_file(bench.directory, bench.search ? text : "; the defaults\r\n", set_bytes))
    return false;
  for (int i = 0; i < bench.set_files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/app.0%03d", i);
    bench.set_paths.push_back(bench.directory + name);
    if (!write_file(bench.set_paths.back(), set_bytes)) return false;
  }
  return true;
}

// Runs the job untimed: a compile once to bring its set files to what every later compile of the
// text leaves, then once more to check that it does what it stands for and to learn the size of
// its log, which the floor writes as well.
bool warm_up(Bench& bench) {
  if (!bench.search) {
    LogCheck settle;
    run_once(bench, settle);
  }
  LogCheck log;
  int compiled = run_once(bench, log);
  char summary[80];
  std::snprintf(summary, sizeof summary, "%d out of %d file(s) were %s.\n", bench.set_files,
                bench.set_files, bench.search ? "searched" : "compiled");
  if (log.errors != 0 || log.last != summary || compiled != (bench.search ? 0 : bench.set_files))
    return fail(std::string(bench.name) + ": the job has " + std::to_string(log.errors) +
                " errors and ends with: " + log.last);
  // A search lists the lines it finds: at least nine log lines for every ten lines of the text
  // in every set file (a window range lists each of its windows).
  if (bench.search && log.lines < static_cast<std::size_t>(bench.lines) * bench.set_files / 10 * 9)
    return fail(std::string(bench.name) + ": the search lists only " + std::to_string(log.lines) +
                " lines");
  bench.log_bytes = log.bytes;
  return true;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A log file goes as soon as it is written, so that the system never spends time putting it on
// the disk while a later run is timed.
void discard_log(const Bench& bench) {
  std::error_code error;
  if (!bench.null_log) std::filesystem::remove(bench.log_path, error);
}

// One timed run of the job, its log through the console's log into the bench's destination.
bool time_job(Bench& bench) {
  std::FILE* out = std::fopen(bench.log_path.c_str(), "w");
  if (out == nullptr) return fail("cannot open " + bench.log_path);
  auto job = std::make_unique<Job>();
  ConsoleLog console(out);
  job->log.sink = &console;
  DiskFileSystem fs;
  QuietHost host;

  auto start = std::chrono::steady_clock::now();
  int compiled = run_job(*job, fs, host, bench.search ? RunMode::search : RunMode::named,
                         bench.text_path, bench.pattern);
  bool written = console.finish();
  bench.job_seconds.push_back(seconds_since(start));

  struct stat status;
  bool same_log =
      ::fstat(::fileno(out), &status) == 0 &&
      (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) == bench.log_bytes);
  std::fclose(out);
  discard_log(bench);
  if (!written) return fail(std::string(bench.name) + ": the log could not be written");
  if (compiled != (bench.search ? 0 : bench.set_files))
    return fail(std::string(bench.name) + ": " + std::to_string(compiled) + " set files compiled");
  if (!same_log) return fail(std::string(bench.name) + ": the log differs from the warm-up's");
  return true;
}

// One timed run of a floor: in groups of `group` set files, or one by one when it is 1 and
// `grouped` is false.
bool time_floor(Bench& bench, bool grouped, std::size_t group, std::vector<double>& seconds) {
  int log_fd = ::open(bench.log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log_fd < 0) return fail("cannot open " + bench.log_path);
  FloorWork work{bench.text_path, bench.set_paths, !bench.search, bench.log_bytes};
  auto start = std::chrono::steady_clock::now();
  bool done = grouped ? run_group_floor(work, log_fd, group) : run_floor(work, log_fd);
  seconds.push_back(seconds_since(start));
  ::close(log_fd);
  discard_log(bench);
  return done;
}

bool time_floors(Bench& bench) {
  return time_floor(bench, false, 1, bench.floor_seconds) &&
         (bench.search || time_floor(bench, true, 0, bench.group_floor_seconds));
}

// How long a row's turns of job and floors take at least in each round after the first, and the
// most turns it takes: a short job runs several times a round, so that the best of its runs, and
// of its floors', comes from as many moments of the disk as a longer job's does. The best time of
// a job of a few milliseconds, whose time is mostly the disk's pushes, otherwise moves with the
// moment it ran at.
constexpr double kRoundSeconds = 1.0;
constexpr int kMostTurns = 10;

// The turns of job and floors in a round after the first, from the first round's times. A row
// that doubles another takes as many as that one, so that the best times of a growth come from
// as many runs each.
void find_turns(std::vector<Bench>& benches) {
  for (Bench& bench : benches) {
    double turn = bench.job_seconds.front() + bench.floor_seconds.front();
    if (!bench.group_floor_seconds.empty()) turn += bench.group_floor_seconds.front();
    bench.turns = std::clamp(static_cast<int>(kRoundSeconds / turn), 1, kMostTurns);
  }
  for (Bench& bench : benches)
    if (bench.doubles != nullptr) bench.turns = bench.doubles->turns;
}

// Job and floor take turns, so that both see the machine alike, and the rows take turns round by
// round, so that the growth compares runs from the same stretch of time. A job whose runs took
// longer than the budget sits out the later rounds, but runs in the first.
// The group floors by group size of `sizing` go with its rounds.
bool time_rounds(std::vector<Bench>& benches, Bench& sizing,
                 std::vector<std::vector<double>>& by_group_size, const Options& options) {
  by_group_size.assign(std::size(kGroupSizes), {});
  for (int round = 0; round < options.rounds; ++round) {
    for (Bench& bench : benches) {
      double spent = 0;
      for (double seconds : bench.job_seconds) spent += seconds;
      if (round > 0 && spent > options.budget_seconds) continue;
      for (int turn = 0; turn < (round == 0 ? 1 : bench.turns); ++turn)
        if (!time_job(bench) || !time_floors(bench)) return false;
      if (&bench != &sizing) continue;
      for (std::size_t i = 0; i < std::size(kGroupSizes); ++i)
        if (!time_floor(bench, true, kGroupSizes[i], by_group_size[i])) return false;
    }
    if (round == 0) find_turns(benches);
  }
  return true;
}

// The job again in a process of its own, which says how much memory it held at most (its
// VmHWM); a fresh program holds nothing of this one's.
bool measure_peak(const Bench& bench, const std::string& pattern, long& kilobytes) {
  const char* self = "/proc/self/exe";
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  std::string mode = bench.search ? "search" : "compile";
  const char* argv[] = {self,
                        "--peak-run",
                        mode.c_str(),
                        bench.text_path.c_str(),
                        pattern.c_str(),
                        bench.log_path.c_str(),
                        nullptr};
  pid_t child = 0;
  int spawned =
      posix_spawn(&child, self, &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  std::string answer;
  char buffer[64];
  for (ssize_t got; spawned == 0 && (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_fds[0]);
  if (spawned != 0) return fail(std::string("cannot start ") + self);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return fail(std::string(bench.name) + ": the job in a process of its own failed");
  kilobytes = std::atol(answer.c_str());
  return true;
}

// The kilobytes of the process's VmHWM, its resident set at its highest.
long peak_of_this_process() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  return 0;
}

// --peak-run compile|search TEXT PATTERN LOG: one job, its log through the console's log, then
// the peak memory in kilobytes on standard output.
int peak_run(char** argv) {
  Bench bench("peak", 0, 0, std::string_view(argv[2]) == "search", {},
              std::string_view(argv[5]) == "/dev/null");
  bench.text_path = argv[3];
  bench.pattern = argv[4];
  bench.log_path = argv[5];
  std::FILE* out = std::fopen(bench.log_path.c_str(), "w");
  if (out == nullptr) return 1;
  ConsoleLog console(out);
  run_once(bench, console);
  if (!console.finish()) return 1;
  std::fclose(out);
  discard_log(bench);
  std::printf("%ld\n", peak_of_this_process());
  return 0;
}

void print_table(const std::vector<Bench>& benches, const Options& options) {
  std::printf(
      "\nbest of up to %d rounds, job and floors taking turns, a short job up to\n"
      "%d times a round; the log goes to a file beside the set files, or to\n"
      "/dev/null where the job says so\n\n",
      options.rounds, kMostTurns);
  std::printf("%-22s %12s %8s %8s %7s %8s %7s\n", "job", "lines x files", "job s", "floor s",
              "ratio", "group s", "ratio");
  for (const Bench& bench : benches) {
    double job = best(bench.job_seconds);
    double floor = best(bench.floor_seconds);
    char size[32];
    std::snprintf(size, sizeof size, "%d x %d", bench.lines, bench.set_files);
    std::printf("%-22s %12s %8.4f %8.4f %6.2fx", bench.name, size, job, floor, job / floor);
    if (bench.group_floor_seconds.empty()) {
      std::printf(" %8s %7s\n", "-", "-");
    } else {
      double group = best(bench.group_floor_seconds);
      std::printf(" %8.4f %6.2fx\n", group, job / group);
    }
  }
  std::printf("\n%-22s %12s %6s %7s %8s %9s\n", "job", "lines x files", "runs", "log MB", "peak MB",
              "M lines/s");
  for (const Bench& bench : benches) {
    char size[32];
    std::snprintf(size, sizeof size, "%d x %d", bench.lines, bench.set_files);
    std::printf("%-22s %12s %6zu %7.1f %8.1f %9.1f\n", bench.name, size, bench.job_seconds.size(),
                static_cast<double>(bench.log_bytes) / 1e6,
                static_cast<double>(bench.peak_kilobytes) / 1024,
                static_cast<double>(bench.lines) * bench.set_files / best(bench.job_seconds) / 1e6);
  }
}

// Each goal with what the job took; false when one was missed.
bool print_goals(const std::vector<Bench>& benches) {
  bool met = true;
  auto line = [&](const Bench& bench, const char* floor, double ratio, double goal) {
    const bool kept = ratio <= goal;
    met = met && kept;
    std::printf("goal: %s at most %.1fx its %s: %.2fx, %s\n", bench.name, goal, floor, ratio,
                kept ? "met" : "MISSED");
  };
  for (const Bench& bench : benches) {
    const double job = best(bench.job_seconds);
    if (bench.goal.floor > 0)
      line(bench, "floor", job / best(bench.floor_seconds), bench.goal.floor);
    if (bench.goal.group_floor > 0)
      line(bench, "group floor", job / best(bench.group_floor_seconds), bench.goal.group_floor);
  }
  return met;
}

// A growth row: a compile with twice the lines and twice the set files over the one it doubles.
bool print_growth(const Bench& base, const Bench& twice) {
  double job = best(twice.job_seconds) / best(base.job_seconds);
  double floor = best(twice.floor_seconds) / best(base.floor_seconds);
  std::printf("growth of %s over %s: %.2fx (goal <= 2.05x: %s), floor %.2fx\n", twice.name,
              base.name, job, job <= 2.05 ? "met" : "MISSED", floor);
  return job <= 2.05;
}

// The group floor of a compile by the size of its groups.
void print_group_sizes(const Bench& bench, const std::vector<std::vector<double>>& by_group_size) {
  std::printf("\ngroup floor of %s by the set files of a group:\n", bench.name);
  for (std::size_t i = 0; i < std::size(kGroupSizes); ++i) {
    if (kGroupSizes[i] == 0)
      std::printf("  all %d: %.4f s\n", bench.set_files, best(by_group_size[i]));
    else
      std::printf("  %zu: %.4f s\n", kGroupSizes[i], best(by_group_size[i]));
  }
}

// The same text compiled into more and more of the same set files: the peak memory should not
// grow with them.
struct PeakOverSetFiles {
  const char* pattern;  // beside the text
  int set_files;
  long kilobytes = 0;
};

bool measure_peaks_over_set_files(const Bench& bench, std::vector<PeakOverSetFiles>& peaks) {
  peaks.clear();
  for (PeakOverSetFiles peak :
       {PeakOverSetFiles{"/app.000*", 10}, PeakOverSetFiles{"/app.00*", 100},
        PeakOverSetFiles{"/app.0*", bench.set_files}})
    if (peak.set_files <= bench.set_files &&
        (peaks.empty() || peak.set_files > peaks.back().set_files))
      peaks.push_back(peak);
  for (PeakOverSetFiles& peak : peaks)
    if (!measure_peak(bench, bench.directory + peak.pattern, peak.kilobytes)) return false;
  return true;
}

void print_peaks_over_set_files(const Bench& bench, const std::vector<PeakOverSetFiles>& peaks) {
  std::printf("peak memory of a compile of %d lines:\n", bench.lines);
  for (const PeakOverSetFiles& peak : peaks)
    std::printf("  %.1f MB over %d set files\n", static_cast<double>(peak.kilobytes) / 1024,
                peak.set_files);
}

bool read_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    bool has_value = i + 1 < argc;
    if (word == "--quick") {
      options.quick = true;
    } else if (word == "--editor") {
      options.editor_only = true;
    } else if (word == "--rounds" && has_value) {
      options.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (word == "--budget" && has_value) {
      options.budget_seconds = std::atof(argv[++i]);
    } else if (word == "--dir" && has_value) {
      options.directory = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: tolvane_bench [--quick] [--editor] [--rounds N] [--budget SECONDS] "
                   "[--dir DIRECTORY]\n");
      return false;
    }
  }
  return true;
}

// The rows of the table, in this order.
enum : std::size_t { kTypical, kHeavy, kMessages, kSearch, kSearchToNull, kTwiceTypical, kTwice };

std::vector<Bench> benches_of(const Options& options) {
  // The quick run keeps the typical job and scales the heavy ones down by ten.
  const int lines = options.quick ? 2000 : 20000;
  const int set_files = options.quick ? 20 : 200;
  const Goal compile = {1.5, 0};
  const Goal heavy = {1.0, 2.0};
  return {
      {"typical compile", 200, 20, false, compile},
      {"heavy compile", lines, set_files, false, heavy},
      {"heavy messages", lines, set_files, false, heavy, false, true},
      {"heavy search", lines, set_files, true, {3.0, 0}},
      {"heavy search /dev/null", lines, set_files, true, {}, true},
      {"twice the typical", 400, 40, false, compile},
      {"twice the heavy", 2 * lines, 2 * set_files, false, heavy},
  };
}

// The editor service: a one-line change to its diagnostics against --check.
bool time_editor_rows(const Options& options) {
  std::string editor_root = options.directory + "/tolvane-bench-XXXXXX";
  if (::mkdtemp(editor_root.data()) == nullptr)
    return fail("cannot make a directory in " + options.directory);
  std::fprintf(stderr, "editor service rows ...\n");
  const bool done = run_editor_rows(editor_root, options.quick ? 2000 : 20000, options.rounds);
  std::filesystem::remove_all(editor_root);
  return done;
}

int run(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) return 2;
  if (options.editor_only) return time_editor_rows(options) ? 0 : 1;
  std::string root = options.directory + "/tolvane-bench-XXXXXX";
  if (::mkdtemp(root.data()) == nullptr) {
    fail("cannot make a directory in " + options.directory);
    return 1;
  }

  std::vector<Bench> benches = benches_of(options);
  benches[kTwiceTypical].doubles = &benches[kTypical];
  benches[kTwice].doubles = &benches[kHeavy];
  std::vector<std::vector<double>> by_group_size;
  bool done = true;
  for (Bench& bench : benches) {
    std::fprintf(stderr, "%s: %d lines x %d set files ...\n", bench.name, bench.lines,
                 bench.set_files);
    done = set_up(bench, root) && warm_up(bench);
    if (!done) break;
  }
  if (done) {
    std::fprintf(stderr, "timing up to %d rounds ...\n", options.rounds);
    done = time_rounds(benches, benches[kHeavy], by_group_size, options);
  }
  for (Bench& bench : benches)
    if (done) done = measure_peak(bench, bench.pattern, bench.peak_kilobytes);
  std::vector<PeakOverSetFiles> peaks;
  if (done) done = measure_peaks_over_set_files(benches[kTwice], peaks);
  std::filesystem::remove_all(root);
  if (!done) return 1;

  print_table(benches, options);
  std::printf("\n");
  bool met = print_goals(benches);
  met = print_growth(benches[kTypical], benches[kTwiceTypical]) && met;
  met = print_growth(benches[kHeavy], benches[kTwice]) && met;
  print_group_sizes(benches[kHeavy], by_group_size);
  print_peaks_over_set_files(benches[kTwice], peaks);
  std::printf("%s\n", met ? "every goal met" : "a goal was missed");

  // --check against a compile of the same text, in a directory of their own.
  std::string check_root = options.directory + "/tolvane-bench-XXXXXX";
  if (::mkdtemp(check_root.data()) == nullptr) {
    fail("cannot make a directory in " + options.directory);
    return 1;
  }
  std::fprintf(stderr, "check rows ...\n");
  done = run_check_rows(check_root, options.quick ? 10000 : 100000, options.rounds);
  std::filesystem::remove_all(check_root);
  if (!done) return 1;
  return time_editor_rows(options) ? 0 : 1;
}

}  // namespace
}  // namespace tolvane::bench

int main(int argc, char** argv) {
  if (argc == 6 && std::string_view(argv[1]) == "--peak-run") return tolvane::bench::peak_run(argv);
  return tolvane::bench::run(argc, argv);
}
