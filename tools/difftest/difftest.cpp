// Compares two builds of Tolvane on many random jobs:
//
//   tolvane_difftest --old BUILD_DIR --new BUILD_DIR [--jobs N] [--seed S] [-j PARALLEL]
//                    [--keep-failures DIR] [--job K]
//
// Each job runs four times, each time in a fresh copy of its directory at the same path: with
// the old and the new build's console program (tolvane) and with the old and the new build's
// job harness (tolvane_job_harness, the log as the windowed shell keeps it). The two builds must
// give the same standard output, standard error, exit status and files, byte for byte. Prints
// what was run and every difference found; exits 1 when there is one, 2 when it cannot run.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/difftest/job_generator.h"
#include "tools/difftest/vocabulary.h"

namespace fs = std::filesystem;

namespace difftest {
namespace {

constexpr unsigned kRunTimeoutSeconds = 60;
constexpr std::size_t kSetFileSize = 20855;
// Used only to count how many logs would reach the cap; nothing in this program cuts a log.
constexpr std::size_t kShellLogCap = 45000;
// Limits the jobs printed in full. Jobs beyond it are still counted and, with --keep-failures,
// still written out.
constexpr int kFailuresShown = 10;

struct Options {
  std::string old_dir;
  std::string new_dir;
  long jobs = 3000;
  std::uint64_t seed = 1;
  unsigned parallel = 6;
  std::string keep_failures;
  // -1 runs jobs 0 to jobs - 1. A value of 0 or more runs that one job alone, and `jobs` then
  // plays no part.
  long only_job = -1;
  std::string write_job;  // with only_job: write the job's files here instead of running it
};

struct Program {
  std::string console;  // tolvane
  std::string harness;  // tolvane_job_harness
};

// What one run left behind.
struct RunResult {
  std::string out;
  std::string err;
  // One string covers each way a run can end, so two runs compare with a plain != and compare_runs
  // can tell a crash or a hang by how the string begins.
  std::string status;                                      // "exit 0", "signal 11", "timed out"
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes; in name order
};

// A file that is missing or cannot be opened reads as an empty string, with no error of its own. A
// caller that must know the difference checks something else, as make_new_set_file does with the
// exit status and the size.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Runs the program with the arguments in `directory`, standard output and error going to
// `out` and `err`, standard input empty.
std::string run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const fs::path& directory, const fs::path& out, const fs::path& err) {
  // The array holds pointers into `program` and `arguments`, not copies. The const_cast is there
  // because execv takes char* elements; it does not write to them. The closing nullptr tells execv
  // where the list ends.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Made before the fork, because building a string allocates: another worker thread may hold the
  // allocator's lock at the moment of the fork, and in the child nobody would ever release it.
  const std::string dir = directory.string();
  const std::string out_path = out.string();
  const std::string err_path = err.string();

  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    // Only what is safe between fork and exec in a program with threads.
    const int in_fd = open("/dev/null", O_RDONLY);
    // Opened before chdir, so these two paths are taken from the directory this program runs in,
    // while `program` is looked up after chdir, from the job's directory.
    const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit and not exit: the child holds a copy of the parent's stdio buffers, and exit would
    // flush them a second time and run the parent's exit handlers. A failed setup shows up as
    // "exit 126".
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    alarm(kRunTimeoutSeconds);  // kept across exec: a run that hangs ends with SIGALRM
    execv(argv[0], argv.data());
    // Reached only when execv fails, since a successful call does not return. The run then reads
    // as "exit 127".
    _exit(127);
  }
  int status = 0;
  // A signal that arrives while waiting makes waitpid fail with EINTR although the child still
  // runs, so the wait is taken up again. Leaving the loop early would read the output files while
  // the child may still be writing them.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return "wait failed";
  }
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  // SIGALRM ends the run when the alarm set before execv goes off, so it is told apart from other
  // signals. After 60 seconds the status is "timed out" and not "signal 14".
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "timed out";
  // Without WUNTRACED or WCONTINUED, waitpid reports only children that have ended, so a status
  // that is not an exit is a signal.
  return "signal " + std::to_string(WTERMSIG(status));
}

// A fresh copy of the job's directory at `directory`, the run, and what it left there.
RunResult run_job(const std::string& program, const std::vector<std::string>& arguments,
                  const GeneratedJob& job, const fs::path& directory, const fs::path& scratch) {
  // The directory is emptied first because the run before it, perhaps of the other build, left its
  // files at the same path; a leftover set file would change what this run does.
  std::error_code ignored;
  fs::remove_all(directory, ignored);
  fs::create_directories(directory);
  for (const JobFile& file : job.files) write_file(directory / file.name, file.bytes);

  RunResult result;
  // The two captured streams lie in `scratch`, beside the job's directory and not in it. Inside it
  // they would be visible to the program under test and would be listed below among the files it
  // left.
  const fs::path out = scratch / "stdout";
  const fs::path err = scratch / "stderr";
  result.status = run_program(program, arguments, directory, out, err);
  result.out = read_file(out);
  result.err = read_file(err);
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file()) {
      result.files.emplace_back(name, read_file(entry.path()));
    } else {
      // A directory or other special entry is recorded by name with a fixed text, so that it still
      // counts as a difference when only one build leaves it. The listing does not go into
      // subdirectories.
      result.files.emplace_back(name, "(not a regular file)");
    }
  }
  // directory_iterator gives entries in no set order. Sorting by name makes two runs' lists, and
  // the files kept from them, come out in the same order.
  std::sort(result.files.begin(), result.files.end());
  return result;
}

// Printable excerpt of up to `width` bytes either side of `at`.
std::string excerpt(const std::string& bytes, std::size_t at, std::size_t width) {
  // Clamped at 0, since the subtraction would wrap round for an unsigned offset. With `at` 5 and
  // `width` 8 the excerpt covers bytes 0 to 12; with `at` 100 it covers 92 to 107.
  const std::size_t from = at < width ? 0 : at - width;
  std::string shown;
  for (std::size_t i = from; i < bytes.size() && i < at + width; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c < 32 || c >= 127) {
      // An escape such as \xe9 takes four characters and the closing NUL, so it fits the buffer.
      // The cast of the byte to unsigned char keeps a byte of 128 or more from printing as a
      // negative number's many digits.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return "\"" + shown + "\"";
}

// Texts are shown 40 bytes either side of the first difference, set files 8.
std::string compare_bytes(const std::string& what, const std::string& a, const std::string& b,
                          std::size_t width = 40) {
  if (a == b) return {};
  // Finds the first byte that differs. When one text is the beginning of the other, the loop stops
  // at the shorter one's end: "abc" against "abcd" gives 3, and the old excerpt ends there while
  // the new one goes on with "d".
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  std::ostringstream text;
  text << what << " differs at byte " << at << " (sizes " << a.size() << " and " << b.size()
       << "):\n      old " << excerpt(a, at, width) << "\n      new " << excerpt(b, at, width)
       << "\n";
  return text.str();
}

// Every difference between the two runs, one paragraph each; empty when there is none.
std::string compare_runs(const RunResult& a, const RunResult& b) {
  std::string differences;
  if (a.status != b.status) {
    // Only this line, the byte comparisons and the file checks set the two builds against each
    // other. The loop below looks at each run by itself, so a crash shared by both builds adds two
    // lines and still fails the job.
    differences += "    exit status differs: old " + a.status + ", new " + b.status + "\n";
  }
  // A crash, a hang or a sanitizer's report is a fault even when both builds share it.
  for (const RunResult* run : {&a, &b}) {
    if (run->status == "timed out" || run->status.starts_with("signal")) {
      differences += "    a run ended abnormally: " + run->status + "\n";
    }
    if (run->err.find("Sanitizer") != std::string::npos ||
        run->err.find("runtime error:") != std::string::npos) {
      differences += "    a run reported a sanitizer's finding on standard error\n";
    }
  }
  differences += compare_bytes("    standard output", a.out, b.out);
  differences += compare_bytes("    standard error", a.err, b.err);
  // Maps from name to bytes, to look files up by name. They hold pointers into a.files and
  // b.files, which stay unchanged while this function runs, so the contents are not copied.
  std::map<std::string, const std::string*> old_files;
  std::map<std::string, const std::string*> new_files;
  for (const auto& [name, bytes] : a.files) old_files[name] = &bytes;
  for (const auto& [name, bytes] : b.files) new_files[name] = &bytes;
  for (const auto& [name, bytes] : old_files) {
    const auto other = new_files.find(name);
    if (other == new_files.end()) {
      differences += "    file " + name + " is left by the old build only\n";
    } else {
      differences += compare_bytes("    file " + name, *bytes, *other->second, 8);
    }
  }
  // Files present on both sides were compared in the loop above, so this second pass looks only
  // for names that the old build did not leave.
  for (const auto& [name, bytes] : new_files) {
    if (!old_files.contains(name))
      differences += "    file " + name + " is left by the new build only\n";
  }
  return differences;
}

// A job that starts from set files compiled from its own text: the old build's console program
// compiles them once, and what it leaves is the directory that the four runs start from.
void prepare_job(GeneratedJob& job, const std::string& old_console, const fs::path& directory,
                 const fs::path& scratch) {
  if (job.prepare_arguments.empty()) return;
  // Run with the job's full set of files, in the directory that the measured runs use later. Its
  // status and output are not looked at; only the files it leaves matter, and both builds then
  // start from these same bytes.
  const RunResult prepared = run_job(old_console, job.prepare_arguments, job, directory, scratch);
  job.files.erase(job.files.begin() + 1, job.files.end());  // the text file stays first
  for (const auto& [name, bytes] : prepared.files) {
    // The text file is already at the front of the list. Adding it again would give the job two
    // entries of one name, and count() takes the front entry to be the text file.
    if (name != job.files.front().name) job.files.push_back({name, bytes});
  }
}

// Lays one run out on disk as stdout, stderr, status and a files directory, so that an ordinary
// recursive diff of old-console and new-console, or of the two harness directories, shows what
// differs.
void keep_run(const fs::path& directory, const RunResult& run) {
  fs::create_directories(directory / "files");
  write_file(directory / "stdout", run.out);
  write_file(directory / "stderr", run.err);
  write_file(directory / "status", run.status + "\n");
  for (const auto& [name, bytes] : run.files) write_file(directory / "files" / name, bytes);
}

// Puts a space before each word, so the result can follow a program's name directly: {"my.app",
// "*.0*"} becomes " 'my.app' '*.0*'". The quotes keep a shell from expanding the pattern when the
// line is pasted.
std::string quoted(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += " '" + word + "'";
  return line;
}

// Messages counted in the old build's console logs, to show what the jobs reached.
constexpr std::pair<const char*, const char*> kOutcomes[] = {
    {"set files compiled", " with 0 errors and "},
    {"set files not compiled", " was not compiled to "},
    {"set files created from the defaults", "Creating with default values."},
    {"set files refused as of another format", "does not match Orvanex version"},
    {"searched set files holding every item", "contains all of the items searched for."},
    {"searched set files not holding every item", "does not contain all of the items"},
    {"search listings", "contains the following options:"},
    {"hot keys and cursor keys taken over", "is being replaced by"},
    {"errors", "Error"},
    {"warnings", "Warning"},
};

// Counts matches that do not overlap, since each search goes on after the end of the last match:
// "aaaa" holds "aa" twice. The needle must not be empty, because the search position would then
// never move on.
std::size_t occurrences(const std::string& text, std::string_view needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

// The counts over all jobs.
struct Totals {
  // The maps in this struct have keys of their own or plain numbers, so they stay valid after the
  // job that was counted is gone.
  std::map<std::string, long> outcomes;
  // Keyed by run mode; the generator draws 2, 3 or 4.
  std::map<int, long> modes;
  std::map<std::string, long> line_kinds;
  std::map<std::string, long> set_file_kinds;
  long lines = 0;
  long junk_values = 0;
  long jobs = 0;
  long long_texts = 0;
  long take_over_texts = 0;
  long jobs_of_many_set_files = 0;  // more than a group of 64
  long clean_jobs = 0;
  long prepared_jobs = 0;
  long jobs_succeeded = 0;
  long logs_cut = 0;
  long set_files_compared = 0;
  long set_files_created = 0;
  long runs = 0;
  long jobs_with_differences = 0;
  // Counts programs, not single differences: a job adds one for the console pair and one for the
  // harness pair, so at most 2.
  long differences = 0;
};

// Spreads the jobs over worker threads. Workers share only the job counter, which is atomic, and
// the totals and printed reports, which are guarded by mutex_; the programs themselves run outside
// the lock, each worker in its own directory.
class Comparison {
 public:
  Comparison(const Options& options, Program old_build, Program new_build, std::string new_set,
             fs::path scratch)
      : options_(options),
        old_(std::move(old_build)),
        new_(std::move(new_build)),
        new_set_file_(std::move(new_set)),
        scratch_(std::move(scratch)) {}

  void run_all();
  // Takes no lock, so it is to be read after run_all has returned and its workers have been
  // joined.
  const Totals& totals() const { return totals_; }

 private:
  void work(unsigned worker);
  void run_one(long index, const fs::path& worker_dir);
  void count(const GeneratedJob& job, const RunResult& console, const RunResult& harness);
  void report(long index, const GeneratedJob& job, const std::string& differences,
              const std::vector<std::pair<std::string, const RunResult*>>& runs);

  // A reference, so the Options must outlive this object.
  const Options& options_;
  const Program old_;
  const Program new_;
  const std::string new_set_file_;
  const fs::path scratch_;
  std::atomic<long> next_{0};
  std::mutex mutex_;
  Totals totals_;
};

// A job depends on the seed and its own number alone, not on the worker that runs it or on --jobs,
// so --seed S --job K brings back job K of a longer run. The + 1 keeps seed 0 with job 0 from
// starting at 0, which the steps below would leave at 0.
std::uint64_t job_seed(std::uint64_t seed, long index) {
  // splitmix64 of the two, so that neighbouring jobs share nothing.
  std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) + 1;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Comparison::run_all() {
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < options_.parallel; ++w) workers.emplace_back(&Comparison::work, this, w);
  for (std::thread& worker : workers) worker.join();
}

void Comparison::work(unsigned worker) {
  // A directory for each worker, since run_job empties and refills its job directory and reuses
  // the same two output files for each run.
  const fs::path worker_dir = scratch_ / ("worker" + std::to_string(worker));
  fs::create_directories(worker_dir);
  for (;;) {
    // Each call hands out a number once, so no two workers run the same job and a slow job holds
    // up only its own worker.
    long index = next_++;
    if (options_.only_job >= 0) {
      // With a single job, the worker that draws 0 runs it. The others, and that worker on its
      // next turn, draw a number above 0 and stop.
      if (index > 0) return;
      index = options_.only_job;
    } else if (index >= options_.jobs) {
      return;
    }
    run_one(index, worker_dir);
  }
}

void Comparison::run_one(long index, const fs::path& worker_dir) {
  GeneratedJob job = generate_job(vocabulary(), new_set_file_, job_seed(options_.seed, index));
  // The same path for all four runs, so that the paths in the logs are the same.
  const fs::path directory = worker_dir / "job";
  // Must come before the four runs: it replaces the job's set files with the compiled ones, and
  // all four runs have to start from the same directory.
  prepare_job(job, old_.console, directory, worker_dir);
  const RunResult old_console =
      run_job(old_.console, job.console_arguments, job, directory, worker_dir);
  const RunResult new_console =
      run_job(new_.console, job.console_arguments, job, directory, worker_dir);
  const RunResult old_harness =
      run_job(old_.harness, job.harness_arguments, job, directory, worker_dir);
  const RunResult new_harness =
      run_job(new_.harness, job.harness_arguments, job, directory, worker_dir);

  std::string differences;
  // Each program is compared with its own counterpart in the other build. The console program and
  // the harness are not compared with each other, since their logs have different forms.
  const std::string console = compare_runs(old_console, new_console);
  if (!console.empty()) differences += "  the console program:\n" + console;
  const std::string harness = compare_runs(old_harness, new_harness);
  if (!harness.empty()) differences += "  the job harness:\n" + harness;

  // Taken only now, after the slow part. count() and report() both need it: it guards the totals
  // and keeps the text of two failing jobs from mixing.
  std::lock_guard<std::mutex> lock(mutex_);
  count(job, old_console, old_harness);
  if (!differences.empty()) {
    ++totals_.jobs_with_differences;
    totals_.differences += (console.empty() ? 0 : 1) + (harness.empty() ? 0 : 1);
    report(index, job, differences,
           {{"old-console", &old_console},
            {"new-console", &new_console},
            {"old-harness", &old_harness},
            {"new-harness", &new_harness}});
  }
}

// The caller holds mutex_. Both results come from the old build, so the statistics do not depend
// on what the new build does.
void Comparison::count(const GeneratedJob& job, const RunResult& console,
                       const RunResult& harness) {
  ++totals_.jobs;
  // The two console runs and the two harness runs. The extra run of a prepared job is not among
  // them.
  totals_.runs += 4;
  ++totals_.modes[job.mode];
  for (const auto& [kind, n] : job.line_kinds) {
    totals_.line_kinds[std::string(kind)] += n;
    totals_.lines += n;
  }
  for (const auto& [kind, n] : job.set_file_kinds) totals_.set_file_kinds[std::string(kind)] += n;
  totals_.junk_values += job.junk_values;
  if (job.long_text) ++totals_.long_texts;
  if (job.take_overs) ++totals_.take_over_texts;
  if (job.set_files > 64) ++totals_.jobs_of_many_set_files;
  if (!job.prepare_arguments.empty()) ++totals_.prepared_jobs;
  if (job.clean) ++totals_.clean_jobs;
  // A compile that wrote its set files, or a search that found every item in one.
  if (console.status == "exit 0") ++totals_.jobs_succeeded;
  // The shell's log has CR LF line ends: the console's log, one byte more for each line end.
  const std::size_t shell_size =
      console.out.size() +
      static_cast<std::size_t>(std::count(console.out.begin(), console.out.end(), '\n'));
  // For example, a console log of 44,600 bytes with 500 line feeds comes to 45,100 bytes in the
  // shell's form and counts as cut, although it is below the cap itself.
  if (shell_size >= kShellLogCap) ++totals_.logs_cut;
  for (const auto& [label, needle] : kOutcomes) {
    totals_.outcomes[label] += static_cast<long>(occurrences(console.out, needle));
  }
  // Every file but the text file, in both pairs of runs.
  for (const RunResult* run : {&console, &harness}) {
    for (const auto& [name, bytes] : run->files) {
      if (name == job.files.front().name) continue;
      ++totals_.set_files_compared;
      // Names are compared with the files the job started from. For a prepared job that is the
      // list after prepare_job, so a set file made by the preparing run does not count as created.
      const bool was_there = std::any_of(job.files.begin(), job.files.end(),
                                         [&](const JobFile& file) { return file.name == name; });
      if (!was_there) ++totals_.set_files_created;
    }
  }
}

void Comparison::report(long index, const GeneratedJob& job, const std::string& differences,
                        const std::vector<std::pair<std::string, const RunResult*>>& runs) {
  std::ostringstream what;
  what << "job " << index << " (--seed " << options_.seed << " --job " << index << "), run mode "
       << job.mode << "\n  tolvane" << quoted(job.console_arguments) << "\n  tolvane_job_harness"
       << quoted(job.harness_arguments) << "\n"
       << differences;
  // The counter was raised before this call, so the first ten failing jobs are printed and the
  // eleventh is not. Which ones come first depends on the order in which workers finish.
  if (totals_.jobs_with_differences <= kFailuresShown) std::fputs(what.str().c_str(), stdout);
  if (options_.keep_failures.empty()) return;
  const fs::path kept = fs::path(options_.keep_failures) / ("job-" + std::to_string(index));
  fs::create_directories(kept / "input");
  // Kept beside the input files and the four runs, so the command lines can be read next to what
  // they produced. This happens for each failing job, also past the limit on printing.
  write_file(kept / "job.txt", what.str());
  for (const JobFile& file : job.files) write_file(kept / "input" / file.name, file.bytes);
  for (const auto& [name, run] : runs) keep_run(kept / name, *run);
}

void print_totals(const Totals& totals, double seconds) {
  // The map is const here, which rules out operator[], and a mode that no job drew has no entry,
  // so each one is looked up first and shown as 0 when absent.
  std::printf("jobs run: %ld (derived %ld, named %ld, search %ld), %ld runs in %.1f s\n",
              totals.jobs, totals.modes.count(2) ? totals.modes.at(2) : 0,
              totals.modes.count(3) ? totals.modes.at(3) : 0,
              totals.modes.count(4) ? totals.modes.at(4) : 0, totals.runs, seconds);
  std::printf("lines generated: %ld, %ld of them with a junk value; by kind:\n", totals.lines,
              totals.junk_values);
  for (const auto& [kind, n] : totals.line_kinds) std::printf("  %-50s %ld\n", kind.c_str(), n);
  std::printf("set files the jobs started from, by kind:\n");
  for (const auto& [kind, n] : totals.set_file_kinds) std::printf("  %-50s %ld\n", kind.c_str(), n);
  std::printf("clean texts (no line meant to fail): %ld; jobs with exit status 0: %ld\n",
              totals.clean_jobs, totals.jobs_succeeded);
  std::printf("texts heavy in take-overs: %ld; jobs of more than 64 set files: %ld\n",
              totals.take_over_texts, totals.jobs_of_many_set_files);
  std::printf("jobs whose set files were compiled from their own text first: %ld\n",
              totals.prepared_jobs);
  std::printf("long texts: %ld; logs cut by the shell's cap: %ld\n", totals.long_texts,
              totals.logs_cut);
  std::printf("messages in the old build's console logs:\n");
  for (const auto& [label, needle] : kOutcomes) {
    // Walks kOutcomes and not the map, which keeps the table's order. With --jobs 0 nothing was
    // counted and the labels are missing from the map, so they print as 0.
    const auto found = totals.outcomes.find(label);
    std::printf("  %-50s %ld\n", label, found == totals.outcomes.end() ? 0 : found->second);
  }
  std::printf("set files compared, over both pairs of runs: %ld (%ld of them created by the job)\n",
              totals.set_files_compared, totals.set_files_created);
  std::printf("differences: %ld (in %ld jobs)\n", totals.differences, totals.jobs_with_differences);
}

// One job's directory and its two command lines, to run it by hand.
int write_job(const Options& options, const std::string& old_console,
              const std::string& new_set_file, const fs::path& scratch) {
  GeneratedJob job =
      generate_job(vocabulary(), new_set_file, job_seed(options.seed, options.only_job));
  // The preparing run is done here too, so that the files written out are the ones a comparison
  // would start from and not the generator's first set.
  prepare_job(job, old_console, scratch / "job", scratch);
  const fs::path directory = options.write_job;
  fs::create_directories(directory);
  for (const JobFile& file : job.files) write_file(directory / file.name, file.bytes);
  std::printf("run mode %d%s\ntolvane%s\ntolvane_job_harness%s\n", job.mode,
              job.clean ? ", a clean text" : "", quoted(job.console_arguments).c_str(),
              quoted(job.harness_arguments).c_str());
  return 0;
}

bool executable(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

// Returns false for anything that should bring up the usage text. Each option takes a value, so
// the arguments are read in pairs, and a last word without a partner is refused before its name is
// looked at.
bool read_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    char* end = nullptr;
    if (word == "--old") {
      options.old_dir = value;
    } else if (word == "--new") {
      options.new_dir = value;
    } else if (word == "--jobs") {
      options.jobs = std::strtol(value.c_str(), &end, 10);
    } else if (word == "--seed") {
      options.seed = std::strtoull(value.c_str(), &end, 10);
    } else if (word == "-j") {
      options.parallel = static_cast<unsigned>(std::strtoul(value.c_str(), &end, 10));
    } else if (word == "--keep-failures") {
      options.keep_failures = value;
    } else if (word == "--job") {
      options.only_job = std::strtol(value.c_str(), &end, 10);
    } else if (word == "--write-job") {
      options.write_job = value;
    } else {
      return false;
    }
    // `end` stays null for options that take text. For a number it must point at the closing NUL,
    // so "12x" is refused, and an empty value is refused because the conversion would quietly give
    // 0.
    if (end != nullptr && (*end != '\0' || value.empty())) return false;
  }
  // Writing a job out needs its number and the old build, which makes the new set file and may
  // prepare the job. The new build is never started then and may be left out.
  if (!options.write_job.empty()) return options.only_job >= 0 && !options.old_dir.empty();
  // With no workers the run would end at once without a single job and report no difference.
  return !options.old_dir.empty() && !options.new_dir.empty() && options.jobs >= 0 &&
         options.parallel > 0;
}

// What the old build makes of an empty text compiled into a missing set file: the new set file
// that every job's set files are copies of.
bool make_new_set_file(const Program& old_build, const fs::path& scratch, std::string& bytes) {
  const fs::path directory = scratch / "new-set-file";
  fs::create_directories(directory);
  write_file(directory / "new.t00", "");
  const std::string status =
      run_program(old_build.console, {"new"}, directory, scratch / "new-set-file.out",
                  scratch / "new-set-file.err");
  bytes = read_file(directory / "new.000");
  // The size is checked along with the status because the generator works with fixed offsets into
  // these bytes, and a missing file would come back from read_file as an empty string.
  if (status != "exit 0" || bytes.size() != kSetFileSize) {
    std::fprintf(stderr, "tolvane_difftest: %s made no new set file (%s):\n%s%s",
                 old_build.console.c_str(), status.c_str(),
                 read_file(scratch / "new-set-file.out").c_str(),
                 read_file(scratch / "new-set-file.err").c_str());
    return false;
  }
  return true;
}

int run(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fputs(
        "usage: tolvane_difftest --old BUILD_DIR --new BUILD_DIR [--jobs N] [--seed S]\n"
        "                        [-j PARALLEL] [--keep-failures DIR] [--job K]\n"
        "       tolvane_difftest --old BUILD_DIR --job K --write-job DIR\n",
        stderr);
    return 2;
  }
  // Absolute: each program starts in the job's directory.
  const std::string old_dir = fs::absolute(options.old_dir).string();
  const std::string new_dir =
      options.new_dir.empty() ? std::string() : fs::absolute(options.new_dir).string();
  const Program old_build{old_dir + "/tolvane", old_dir + "/tolvane_job_harness"};
  const Program new_build{new_dir + "/tolvane", new_dir + "/tolvane_job_harness"};
  // Checked before any job starts, so that a wrong build directory ends with status 2. Otherwise
  // both builds could fail to start in the same way, "exit 127", and compare as equal.
  std::vector<std::string> programs = {old_build.console, old_build.harness};
  if (options.write_job.empty())
    programs.insert(programs.end(), {new_build.console, new_build.harness});
  for (const std::string& program : programs) {
    if (!executable(program)) {
      std::fprintf(stderr, "tolvane_difftest: %s is not there or cannot run\n", program.c_str());
      return 2;
    }
  }
  // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the six X
  // characters.
  char scratch_template[] = "/tmp/tolvane-difftest-XXXXXX";
  if (mkdtemp(scratch_template) == nullptr) {
    std::perror("tolvane_difftest: a scratch directory");
    return 2;
  }
  const fs::path scratch = scratch_template;
  std::string new_set_file;
  if (!make_new_set_file(old_build, scratch, new_set_file)) {
    fs::remove_all(scratch);
    return 2;
  }

  if (!options.write_job.empty()) {
    const int status = write_job(options, old_build.console, new_set_file, scratch);
    fs::remove_all(scratch);
    return status;
  }

  const auto start = std::chrono::steady_clock::now();
  Comparison comparison(options, old_build, new_build, new_set_file, scratch);
  comparison.run_all();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A scratch directory that cannot be removed must not hide the result, so the error is dropped
  // here and the totals are still printed.
  std::error_code ignored;
  fs::remove_all(scratch, ignored);

  const Totals& totals = comparison.totals();
  print_totals(totals, seconds);
  if (totals.jobs_with_differences > 0 && !options.keep_failures.empty()) {
    std::printf("failing jobs kept under %s\n", options.keep_failures.c_str());
  }
  return totals.jobs_with_differences > 0 ? 1 : 0;
}

}  // namespace
}  // namespace difftest

int main(int argc, char** argv) {
  return difftest::run(argc, argv);
}
