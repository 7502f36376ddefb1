/*
 * Gives tests real files to work on: a temporary directory that removes itself, helpers that read
 * and write whole files, and a disk file system with faults. TestFileSystem passes its calls on to
 * DiskFileSystem unless a switch refuses them, and wraps opened and temporary files in
 * LimitedFile, which cuts reads and writes short. run_test_job drives a job through any FileSystem
 * and gathers its result, log and notices. The helpers throw when a file cannot be read or
 * written, so a broken set-up does not pass for a result.
 */
#include "testing/test_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tolvane::testing {

#ifdef _WIN32
// Windows has no mkdtemp: a fresh name is tried until one can be made.
static char* mkdtemp(char* pattern) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  // sizeof counts the closing null too: 36 letters and digits make 37, so the highest index is 35,
  // the "9".
  std::uniform_int_distribution<int> pick(0, sizeof(kLetters) - 2);
  std::string path = pattern;
  const std::size_t end = path.size(), start = path.rfind("XXXXXX");
  // The start test holds when the six X's close the pattern, the only place that is filled in.
  for (int attempt = 0; attempt < 100 && start == end - 6; ++attempt) {
    for (std::size_t i = start; i < end; ++i) path[i] = kLetters[pick(random)];
    std::error_code error;
    // create_directory gives false for a directory that is already there, so a name in use leads
    // to another attempt and is never shared.
    if (std::filesystem::create_directory(path, error)) {
      // The new name is as long as the pattern, so it fits the caller's buffer and the closing
      // null stays where it is.
      path.copy(pattern, end);
      return pattern;
    }
  }
  return nullptr;
}
#endif

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
  // mkdtemp writes the chosen name into the pattern's own buffer, so the pattern is the finished
  // path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Errors go into a code that is ignored, because an exception must not leave a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators take the bytes as they are, where formatted reading would skip white
  // space.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

#ifndef _WIN32
bool has_program(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

int run_in(const TempDir& dir, const std::string& command) {
  // The result is what std::system gives, not a bare exit code: on Linux a command that exits with
  // 1 comes back as 256. If cd fails, the command is not run.
  return std::system(("cd '" + dir.path() + "' && " + command).c_str());
}
#endif

}  // namespace tolvane::testing

#include <algorithm>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "setfile/defaults.h"

namespace tolvane::testing {

namespace {

// An open file whose writes stop after a number of bytes, as on a full disk.
class LimitedFile : public OpenFile {
 public:
  // A limit `once` fails one write only, as a write error does: the next rewind lifts it.
  LimitedFile(std::unique_ptr<OpenFile> inner, std::ptrdiff_t limit, std::ptrdiff_t read_limit = -1,
              bool once = false)
      : inner_(std::move(inner)), left_(limit), read_left_(read_limit), once_(once) {}
  std::ptrdiff_t read(void* buffer, std::size_t size) override {
    // A negative limit means none. With a limit of 10, two reads of 8 from a longer file give 8
    // and 2, and the next gives -1 without asking the inner file.
    if (read_left_ < 0) return inner_->read(buffer, size);
    if (read_left_ == 0) return -1;
    std::ptrdiff_t got = inner_->read(buffer, std::min(size, static_cast<std::size_t>(read_left_)));
    if (got > 0) read_left_ -= got;
    return got;
  }
  std::size_t write(const void* data, std::size_t size) override {
    if (left_ < 0) return inner_->write(data, size);
    std::size_t allowed = std::min(size, static_cast<std::size_t>(left_));
    if (allowed < size) cut_ = true;
    std::size_t put = inner_->write(data, allowed);
    // Only what the inner file really took is charged to the limit, so a short write by the disk
    // does not use up more.
    left_ -= static_cast<std::ptrdiff_t>(put);
    return put;
  }
  bool rewind() override {
    // Only a write that was cut lifts the limit; a rewind before that leaves the fault waiting.
    if (once_ && cut_) left_ = -1;
    return inner_->rewind();
  }
  bool sync() override { return inner_->sync(); }
  bool sync_data() override { return inner_->sync_data(); }
  bool close() override { return inner_->close(); }
  std::string identity() override { return inner_->identity(); }

 private:
  std::unique_ptr<OpenFile> inner_;
  std::ptrdiff_t left_;
  std::ptrdiff_t read_left_;
  bool once_;
  bool cut_ = false;  // a write was cut short
};

}  // namespace

std::string TestFileSystem::current_directory() {
  return working_directory.empty() ? DiskFileSystem::current_directory() : working_directory;
}

std::unique_ptr<OpenFile> TestFileSystem::open(const std::string& path, OpenMode mode) {
  if (path == refuse_open_path) return nullptr;
  std::unique_ptr<OpenFile> file = DiskFileSystem::open(path, mode);
  if (!file) return file;
  std::ptrdiff_t read_limit = path == failing_read_path ? failing_read_after : -1;
  // The wrapper is used even when no limit is set, as -1 lets everything through. The last
  // argument makes the write fault end at a rewind; a temporary file's limit stays.
  return std::make_unique<LimitedFile>(std::move(file), in_place_write_limit, read_limit, true);
}

std::unique_ptr<OpenFile> TestFileSystem::create_temporary(const std::string& directory,
                                                           std::string& path,
                                                           FileFailure& failure) {
  // Refused before the disk is touched, so no file is left behind and path is not changed.
  if (refuse_temporary) {
    failure = FileFailure::refused;
    return nullptr;
  }
  std::unique_ptr<OpenFile> file = DiskFileSystem::create_temporary(directory, path, failure);
  if (!file) return file;
  return std::make_unique<LimitedFile>(std::move(file), temporary_write_limit);
}

bool TestFileSystem::rename(const std::string& from, const std::string& to, FileFailure& failure) {
  if (refuse_rename) {
    failure = FileFailure::refused;
    return false;
  }
  return DiskFileSystem::rename(from, to, failure);
}

std::string TestFileSystem::recovery_directory() {
  // Three cases: an empty value asks for the real directory, "-" stands for none and gives an
  // empty path, and any other value gets a closing separator, so "/tmp/r" becomes "/tmp/r/".
  if (recovery.empty()) return DiskFileSystem::recovery_directory();
  if (recovery == "-") return {};
  return recovery + kPathSeparator;
}

Job line_job(bool search_mode, int line_number) {
  Job job;
  job.text_path = "/t/app.t00";
  job.file.line_number = line_number;
  job.search_mode = search_mode;
  return job;
}

std::string default_set_file_bytes() {
  SetImage image;
  image = new_set_image();
  return std::string(image.begin(), image.end());
}

void write_set_file(const std::string& path, const SetImage& image) {
  write_file(path, std::string(image.begin(), image.end()));
}

SetImage read_set_file(const std::string& path) {
  std::string bytes = read_file(path);
  SetImage image{};
  // The size has to match before the copy, since std::copy does not check the bounds of the
  // fixed-size image.
  if (bytes.size() != image.size()) throw std::runtime_error("not a set file: " + path);
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return image;
}

JobRun run_test_job(FileSystem& fs, RunMode run_mode, const std::string& input,
                    const std::string& output) {
  JobRun run;
  NoticeHost host;
  run.result = run_job(*run.job, fs, host, run_mode, input, output);
  // Log and notices are gathered only after the job has ended; the host is local, so its notices
  // are saved before it goes.
  run.log = log_console_text(run.job->log);
  run.notices = host.notices;
  return run;
}

std::vector<std::string> directory_listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted to let tests compare them with
  // a fixed list. Subdirectories are named but not entered.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tolvane::testing
