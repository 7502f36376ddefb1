// The crash simulator: runs jobs over a disk that remembers every operation (crash_disk.h), then,
// for a power loss after each operation, builds every state the disk may be left in, runs the
// next job over it and checks that every set file is old or new, that no recovery file or
// temporary file is left, and that what the job said was on the disk is. README.md gives the
// rules and how to read the result.
//   tolvane_crashsim [--verbose]
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "base/job.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "readback/set_file_reading.h"
#include "tools/crashsim/crash_disk.h"

namespace tolvane::crashsim {
namespace {

const std::string kSets = "/sets/";
const std::string kRecovery = "/state/tolvane/";
const std::string kText = kSets + "app.t00";
const std::string kDump = kSets + "app.txt";

// Lines that change a field in every block of 4096 bytes of a set file, so that a set file cut
// short or torn anywhere shows.
const char* const kSettings =
    "Screen_Rate = 50\n"
    "Window#3_Left = 10\n"
    "Window#30_Left = 10\n"
    "Window#A_Left = 10\n"
    "Window#M_Left = 10\n"
    "Window#Z_Left = 10\n";

// One way of writing, as a job takes it.
struct Scenario {
  const char* name;
  int set_files = 0;       // app.000 on, compiled
  bool create = false;     // app.000 is missing and made from the defaults
  bool dump = false;       // the dump of app.000 into app.txt, which holds an older dump
  std::size_t group = 64;  // the set files the disk commits together
  bool refuse_temporary = false;
  bool refuse_rename = false;
  bool doctored = false;  // the group's renames before its data is pushed
  // Each result line says that its set file is on the disk (otherwise the summary does).
  bool promise_at_result_line = false;
};

// Everything a job says goes on record among the disk's operations.
class SaidOnDisk : public LogSink, public QuietHost {
 public:
  explicit SaidOnDisk(CrashDisk& disk) : disk_(disk) {}
  void write(std::string_view message) override { disk_.say(std::string(message)); }
  void notice(const std::string& line) override { disk_.say(line); }

 private:
  CrashDisk& disk_;
};

std::vector<std::string> checked_paths(const Scenario& scenario) {
  std::vector<std::string> paths;
  if (scenario.dump) return {kDump};
  for (int i = 0; i < std::max(scenario.set_files, 1); ++i)
    paths.push_back(kSets + "app.00" + std::to_string(i));
  return paths;
}

DiskState start_state(const Scenario& scenario) {
  DiskState state;
  int inode = 1;
  state[kText] = {inode++, kSettings};
  const SetImage defaults = new_set_image();
  const std::string set_file(defaults.begin(), defaults.end());
  if (!scenario.create)
    for (const std::string& path :
         scenario.dump ? std::vector<std::string>{kSets + "app.000"} : checked_paths(scenario))
      state[path] = {inode++, set_file};
  if (scenario.dump) {
    // The set file to dump holds the settings; the text beside it, an older dump.
    CrashDisk scratch(state, kRecovery);
    Job job;
    QuietHost host;
    run_job(job, scratch, host, RunMode::named, kText, kSets + "app.000");
    state[kSets + "app.000"].bytes = scratch.now().at(kSets + "app.000").bytes;
    state[kDump] = {inode++, "; an older dump\n" + std::string(9000, ';') + "\n"};
  }
  return state;
}

// The job of the scenario, over `disk`, to its end: the program's end pushes what is left.
void run_scenario(const Scenario& scenario, CrashDisk& disk) {
  disk.group = scenario.group;
  disk.refuse_temporary = scenario.refuse_temporary;
  disk.refuse_rename = scenario.refuse_rename;
  disk.rename_before_data_push = scenario.doctored;
  SaidOnDisk said(disk);
  if (scenario.dump) {
    CommandOutput output = run_dump(disk, kSets + "app.000", kDump, false);
    if (output.status != 0) disk.say("dump failed: " + output.err);
  } else {
    Job job;
    job.log.sink = &said;
    run_job(job, disk, said, scenario.create ? RunMode::derived : RunMode::named, kText,
            scenario.create ? "" : kSets + "app.0*");
  }
  disk.sync_renames();
  disk.say("<end>");
}

// What went wrong in one state, or nothing.
std::optional<std::string> check_state(const Scenario& scenario, const DiskState& state,
                                       const DiskState& old_state, const DiskState& new_state,
                                       const std::vector<std::string>& promised) {
  // The next job: a search, which puts back what a recovery file holds and removes the
  // temporary files left behind.
  CrashDisk next(state, kRecovery);
  Job job;
  QuietHost host;
  run_job(job, next, host, RunMode::search, kText, kSets + "app.0*");
  const DiskState after = next.now();
  for (const std::string& path : checked_paths(scenario)) {
    auto got = after.find(path);
    auto was = old_state.find(path);
    const std::string& wanted = new_state.at(path).bytes;
    const bool is_new = got != after.end() && got->second.bytes == wanted;
    const bool is_old = was == old_state.end()
                            ? got == after.end()
                            : got != after.end() && got->second.bytes == was->second.bytes;
    if (std::find(promised.begin(), promised.end(), path) != promised.end() && !is_new)
      return path + " was said to be on the disk, but holds " +
             (is_old ? std::string("its old bytes")
              : got == after.end()
                  ? std::string("nothing")
                  : std::to_string(got->second.bytes.size()) + " bytes, neither old nor new");
    if (!is_new && !is_old)
      return path + " holds " +
             (got == after.end() ? std::string("nothing")
                                 : std::to_string(got->second.bytes.size()) +
                                       " bytes, neither its old nor its new ones");
  }
  for (const auto& [path, file] : after) {
    if (path.starts_with(kRecovery)) return "the recovery file " + path + " is left";
    if (path.starts_with(kSets) && is_temporary_name(path.substr(kSets.size())))
      return "the temporary file " + path + " is left";
  }
  return std::nullopt;
}

// The set files that what the job had said by now promises are on the disk.
std::vector<std::string> promised_by(const Scenario& scenario,
                                     const std::vector<Operation>& operations, std::size_t count) {
  std::vector<std::string> promised;
  const std::vector<std::string> paths = checked_paths(scenario);
  for (std::size_t i = 0; i < count; ++i) {
    const Operation& operation = operations[i];
    if (operation.kind != OperationKind::said) continue;
    const bool summary = operation.path.find("file(s) were compiled.") != std::string::npos ||
                         operation.path == "<end>";
    for (const std::string& path : paths)
      if (summary || (scenario.promise_at_result_line &&
                      operation.path.find(" compiled to " + path + " with") != std::string::npos))
        promised.push_back(path);
  }
  return promised;
}

std::string describe(const Operation& operation) {
  switch (operation.kind) {
    case OperationKind::create:
      return "create " + operation.path;
    case OperationKind::write:
      return "write " + std::to_string(operation.bytes.size()) + " bytes into file " +
             std::to_string(operation.inode);
    case OperationKind::truncate:
      return "truncate " + operation.path;
    case OperationKind::sync_file:
      return "push the data of file " + std::to_string(operation.inode);
    case OperationKind::rename:
      return "rename " + operation.path + " to " + operation.to;
    case OperationKind::link:
      return "link " + operation.path + " to " + operation.to;
    case OperationKind::unlink:
      return "unlink " + operation.path;
    case OperationKind::sync_dir:
      return "push the directory " + operation.path;
    case OperationKind::said:
      return "say \"" + operation.path.substr(0, operation.path.find('\n')) + "\"";
  }
  return {};
}

struct Result {
  std::size_t operations = 0;
  std::size_t states = 0;
  std::optional<std::string> failure;
};

Result simulate(const Scenario& scenario, bool verbose) {
  const DiskState old_state = start_state(scenario);
  CrashDisk disk(old_state, kRecovery);
  run_scenario(scenario, disk);
  const DiskState new_state = disk.now();
  Result result;
  const std::vector<Operation>& operations = disk.operations();
  result.operations = operations.size();
  if (verbose)
    for (std::size_t i = 0; i < operations.size(); ++i)
      std::printf("  %3zu %s\n", i + 1, describe(operations[i]).c_str());
  for (std::size_t count = 0; count <= operations.size() && !result.failure; ++count) {
    const std::vector<std::string> promised = promised_by(scenario, operations, count);
    result.states += disk.crash_states(count, LossRules{}, [&](const DiskState& state) {
      std::optional<std::string> failure =
          check_state(scenario, state, old_state, new_state, promised);
      if (!failure) return true;
      result.failure = "a power loss after operation " + std::to_string(count) +
                       (count == 0 ? std::string() : " (" + describe(operations[count - 1]) + ")") +
                       ": " + *failure;
      return false;
    });
  }
  return result;
}

int run(bool verbose) {
  const Scenario scenarios[] = {
      {"the rename path, one set file at a time", 3, false, false, 1},
      {"the group commit, groups of 3 over 5 set files", 5, false, false, 3, false, false, false,
       true},
      {"the in-place path with its journal (no new file)", 2, false, false, 64, true, false, false,
       true},
      {"the in-place path with its journal (rename refused)", 2, false, false, 3, false, true,
       false, true},
      {"a set file made from the defaults", 0, true},
      {"the dump's text file", 0, false, true},
  };
  const Scenario doctored = {"a doctored group commit that renames before the data is pushed",
                             5,
                             false,
                             false,
                             3,
                             false,
                             false,
                             true,
                             true};
  bool passed = true;
  const auto start = std::chrono::steady_clock::now();
  for (const Scenario& scenario : scenarios) {
    const Result result = simulate(scenario, verbose);
    std::printf("%s: %zu operations, %zu crash states: %s\n", scenario.name, result.operations,
                result.states, result.failure ? ("FAILED: " + *result.failure).c_str() : "passed");
    passed = passed && !result.failure;
  }
  const Result result = simulate(doctored, verbose);
  std::printf("%s: %zu operations, %zu crash states: %s\n", doctored.name, result.operations,
              result.states,
              result.failure ? ("caught: " + *result.failure).c_str()
                             : "NOT CAUGHT: the simulator misses a rename before the data push");
  passed = passed && result.failure;
  std::printf("%s in %.1f s\n", passed ? "passed" : "FAILED",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return passed ? 0 : 1;
}

}  // namespace
}  // namespace tolvane::crashsim

int main(int argc, char** argv) {
  const bool verbose = argc > 1 && std::string_view(argv[1]) == "--verbose";
  return tolvane::crashsim::run(verbose);
}
