// A whole job over the file system in memory: the input is a text file and the bytes of a set
// file (job_input.h), compiled or searched. Beyond running without a fault, the job must agree
// with the text checked once and applied to each set file on its own, and with the whole line
// loop run on each set file alone: the same log, the same bytes, the same counts. A search
// leaves every set file as it was, a compile leaves a set file with errors as it was, every set
// file written is 20855 bytes, the log ends each of its lines, and the summary counts the result
// lines that came before it.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/host.h"
#include "base/job.h"
#include "base/log.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "driver/text_lines.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/job_input.h"
#include "setfile/set_file.h"
#include "testing/memory_file_system.h"

namespace tolvane::fuzz {
namespace {

using testing::MemoryFileSystem;
using testing::native_path;

class RecordingSink : public LogSink {
 public:
  void write(std::string_view message) override { text.append(message); }
  std::string text;
};

// A job record as the job leaves it for one set file, its log going to `sink`.
std::unique_ptr<Job> set_file_job(const Job& loaded, const std::string& path, const SetImage& image,
                                  RecordingSink& sink) {
  auto job = std::make_unique<Job>();
  job->search_mode = loaded.search_mode;
  job->text_path = loaded.text_path;
  job->text_bytes = loaded.text_bytes;
  job->target_path = path;
  job->image = image;
  job->log.sink = &sink;
  return job;
}

bool same_counts(const SetFileCounts& a, const SetFileCounts& b) {
  return a.error_count == b.error_count && a.warning_count == b.warning_count &&
         a.match_count == b.match_count && a.option_line_count == b.option_line_count &&
         a.found_line_count == b.found_line_count && a.line_number == b.line_number;
}

std::string bytes_of(const SetImage& image) {
  return std::string(image.begin(), image.end());
}

// What the job is expected to write and leave, built file by file from the text checked once.
struct Expected {
  std::string log;
  int found = 0;
  int succeeded = 0;  // compiled, or searched without errors
  int compiled = 0;   // what run_job gives back
  // Each set file's path and its bytes afterwards; none: no file.
  std::vector<std::pair<std::string, std::optional<std::string>>> files;
};

// Two ways of running the line loop on one set file give the same log, image and counts.
void expect_same_result(const char* name, const RecordingSink& sink, const Job& job,
                        const char* other_name, const RecordingSink& other_sink, const Job& other,
                        const std::string& path) {
  FUZZ_CHECK(sink.text == other_sink.text,
             std::string(name) + ":\n" + sink.text + "\n" + other_name + ":\n" + other_sink.text);
  FUZZ_CHECK(job.image == other.image, path);
  FUZZ_CHECK(same_counts(job.file, other.file), path);
}

// The text checked once and applied to the image, against the whole line loop run on the same
// image, and against every line taken through its group without the loop's fast ways (a
// compile's patches, a search's fields). Gives the applied job.
std::unique_ptr<Job> apply_both_ways(const Job& loaded, const CheckedText& checked,
                                     const std::string& path, const SetImage& image,
                                     RecordingSink& applied_sink) {
  RecordingSink looped_sink;
  std::unique_ptr<Job> looped = set_file_job(loaded, path, image, looped_sink);
  process_lines(*looped, orvanex_language());
  std::unique_ptr<Job> applied = set_file_job(loaded, path, image, applied_sink);
  apply_checked_text(*applied, checked);
  expect_same_result("line loop", looped_sink, *looped, "applied once checked", applied_sink,
                     *applied, path);

  // Every line changes no byte beyond the effects or the bytes its group declares.
  for (const CheckedLine& line : checked.lines) {
    if (!line.option_line || line.ends_text) continue;
    const long stray = stray_byte_of(line.option, image, loaded.search_mode);
    FUZZ_CHECK(stray < 0, path + ": line " + std::to_string(line.line_number) + " changes byte " +
                              std::to_string(stray) + " beyond what its group declares");
  }

  CheckedText whole;
  check_text(loaded, orvanex_language(), whole);
  take_every_line_whole(whole);
  RecordingSink whole_sink;
  std::unique_ptr<Job> taken_whole = set_file_job(loaded, path, image, whole_sink);
  apply_checked_text(*taken_whole, whole);
  expect_same_result("every line whole", whole_sink, *taken_whole, "the fast ways", applied_sink,
                     *applied, path);
  return applied;
}

void expect_result(Expected& expected, const Job& applied, Log& out) {
  const SetFileCounts& counts = applied.file;
  if (!applied.search_mode) {
    log_message(out, counts.error_count == 0 ? kMessageCompiled : kMessageNotCompiled,
                applied.text_path, applied.target_path, counts.error_count, counts.warning_count);
  } else {
    log_file_message(out,
                     counts.found_line_count == counts.option_line_count ? kMessageAllItems
                                                                         : kMessageNotAllItems,
                     applied.target_path);
  }
  if (counts.error_count == 0) ++expected.succeeded;
}

// A set file that the job finds.
void expect_found_file(Expected& expected, MemoryFileSystem& fs, const Job& loaded,
                       const CheckedText& checked, const std::string& path, Log& out,
                       RecordingSink& out_sink) {
  ++expected.found;
  const std::string bytes = fs.read(path);
  std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
  SetImage image{};
  if (!check_set_file_header(image, *file, bytes.size())) {
    log_file_message(out, kMessageWrongFormat, path);
    expected.files.emplace_back(path, bytes);
    return;
  }
  if (load_set_image(image, *file) < 9) {
    log_file_message(out, kMessageNotFullyRead, path);
    expected.files.emplace_back(path, bytes);
    return;
  }
  FUZZ_CHECK(bytes_of(image) == bytes, "a loaded set file differs from its bytes: " + path);
  RecordingSink sink;
  std::unique_ptr<Job> applied = apply_both_ways(loaded, checked, path, image, sink);
  out_sink.text += sink.text;
  expect_result(expected, *applied, out);
  const bool written = !loaded.search_mode && applied->file.error_count == 0;
  if (written) ++expected.compiled;
  expected.files.emplace_back(path, written ? bytes_of(applied->image) : bytes);
}

// The set file that a compile makes from the defaults.
void expect_created_file(Expected& expected, const Job& loaded, const CheckedText& checked,
                         const std::string& path, Log& out, RecordingSink& out_sink) {
  ++expected.found;
  log_file_message(out, kMessageCreatingFromDefaults, path);
  RecordingSink sink;
  std::unique_ptr<Job> applied = apply_both_ways(loaded, checked, path, new_set_image(), sink);
  applied->file.warning_count += 1;  // the warning that the file does not exist
  out_sink.text += sink.text;
  expect_result(expected, *applied, out);
  if (applied->file.error_count == 0)
    expected.files.emplace_back(path, bytes_of(applied->image));
  else
    expected.files.emplace_back(path, std::nullopt);
}

// The number of lines of the log that begin as `start` does.
int lines_beginning(const std::string& log, std::string_view start) {
  int count = 0;
  std::size_t line = 0;
  while (line < log.size()) {
    if (std::string_view(log).substr(line).starts_with(start)) ++count;
    const std::size_t end = log.find('\n', line);
    if (end == std::string::npos) break;
    line = end + 1;
  }
  return count;
}

}  // namespace
}  // namespace tolvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvane;
  using namespace tolvane::fuzz;
  const JobInput input = take_apart_job_input(data, size);
  const bool search = (input.switches & kSearch) != 0;
  const bool no_set_file = (input.switches & kNoSetFile) != 0;
  const bool derived = !search && (input.switches & kDerived) != 0;
  const std::string sets = native_path("/sets/");
  const std::string text_path = sets + "app.t00";

  const std::string default_bytes = bytes_of(new_set_image());
  MemoryFileSystem fs;
  fs.write(text_path, std::string(input.text));
  std::vector<std::string> set_files;
  if (!no_set_file) {
    set_files.push_back(sets + "app.000");
    fs.write(set_files.back(), input.set_file);
    if ((input.switches & kSecondFile) != 0) {
      set_files.push_back(sets + "app.001");
      fs.write(set_files.back(), default_bytes);
    }
  }
  const std::vector<std::string> listing_before = fs.listing(sets);

  // The text loaded and checked once, as the job does it, then applied to each set file.
  auto loaded = std::make_unique<Job>();
  loaded->search_mode = search;
  loaded->text_path = text_path;
  {
    std::unique_ptr<OpenFile> text = fs.open(text_path, OpenMode::read);
    FUZZ_CHECK(load_text_file(*loaded, *text, input.text.size()), "the text was not loaded");
  }
  CheckedText checked;
  check_text(*loaded, orvanex_language(), checked);
  Expected expected;
  RecordingSink expected_sink;
  Log expected_log;
  expected_log.sink = &expected_sink;
  if (no_set_file && search) {
    log_file_message(expected_log, kMessageDoesNotExist, sets + "app.000");
  } else {
    if (no_set_file)
      expect_created_file(expected, *loaded, checked, sets + "app.000", expected_log,
                          expected_sink);
    for (const std::string& path : set_files)
      expect_found_file(expected, fs, *loaded, checked, path, expected_log, expected_sink);
    log_message(expected_log, search ? kMessageSearchedSummary : kMessageCompiledSummary, {}, {},
                expected.succeeded, expected.found);
  }

  // The job itself.
  auto job = std::make_unique<Job>();
  RecordingSink sink;
  job->log.sink = &sink;
  QuietHost host;
  const RunMode mode = search ? RunMode::search : derived ? RunMode::derived : RunMode::named;
  const std::string output = derived ? "" : no_set_file ? sets + "app.000" : sets + "app.0*";
  const int compiled = run_job(*job, fs, host, mode, text_path, output);
  const std::string& log = sink.text;

  FUZZ_CHECK(log.empty() || log.back() == '\n', "a log line without its line end:\n" + log);
  FUZZ_CHECK(log == expected_sink.text, "the job's log:\n" + log +
                                            "\nthe text checked once, applied file by file:\n" +
                                            expected_sink.text);
  FUZZ_CHECK(compiled == expected.compiled, log);
  FUZZ_CHECK(job->totals.files_found == expected.found, log);
  // The summary counts the result lines above it: the set files compiled, or searched without
  // errors, out of those found.
  int compiled_lines = 0;
  int searched_lines = 0;
  std::vector<std::string> reported = set_files;
  if (no_set_file) reported.push_back(sets + "app.000");
  for (const std::string& path : reported) {
    compiled_lines += lines_beginning(log, text_path + " compiled to " + path + " with ");
    searched_lines += lines_beginning(log, path + " contains all of the items searched for.\n") +
                      lines_beginning(log, path + " does not contain all of the items");
  }
  if (!(no_set_file && search)) {
    const int succeeded = search ? job->totals.compiled_files : compiled_lines;
    const std::string summary = std::to_string(succeeded) + " out of " +
                                std::to_string(expected.found) + " file(s) were " +
                                (search ? "searched.\n" : "compiled.\n");
    FUZZ_CHECK(log.ends_with(summary), "the summary is not " + summary + log);
    if (search) FUZZ_CHECK(succeeded <= searched_lines, log);
  }

  // What the set files hold afterwards.
  if (search) FUZZ_CHECK(fs.listing(sets) == listing_before, "a search changed the directory");
  for (const auto& [path, bytes] : expected.files) {
    if (!bytes)
      FUZZ_CHECK(!fs.exists(path), "a set file with errors was made: " + path);
    else
      FUZZ_CHECK(fs.read(path) == *bytes, "the bytes of " + path + " are not what they should be");
  }
  for (const std::string& path : set_files) {
    const std::string& before = path == set_files.front() ? input.set_file : default_bytes;
    const std::string now = fs.read(path);
    const bool compiled_here =
        lines_beginning(log, text_path + " compiled to " + path + " with ") == 1;
    if (search || !compiled_here) FUZZ_CHECK(now == before, "changed without a compile: " + path);
    if (now != before) FUZZ_CHECK(now.size() == kSetFileSize, "not 20855 bytes: " + path);
  }
  // Nothing is left behind: no temporary file, no file but the set file a compile makes.
  std::vector<std::string> allowed = listing_before;
  if (no_set_file && !search) allowed.push_back("app.000");
  std::sort(allowed.begin(), allowed.end());
  const std::vector<std::string> listing_after = fs.listing(sets);
  FUZZ_CHECK(
      std::includes(allowed.begin(), allowed.end(), listing_after.begin(), listing_after.end()),
      "the job left a file behind");
  return 0;
}
