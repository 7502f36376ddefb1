#include "driver/run_job.h"

#include "driver/text_lines.h"
#include "setfile/set_file.h"

namespace tolvane {

namespace {

// Splits an entry name into file name and extension: the extension runs from the last dot.
void split_file_name(const std::string& entry, std::string& name, std::string& extension) {
  std::size_t dot = entry.find_last_of('.');
  if (dot == std::string::npos) {
    name = entry;
    extension.clear();
  } else {
    name = entry.substr(0, dot);
    extension = entry.substr(dot);
  }
}

void start_set_file_counters(Job& job) {
  ++job.files_found;
  job.line_number = 1;
  job.option_line_count = 0;
  job.match_count = 0;
  job.saved_match_count = 0;
  job.found_line_count = 0;
  job.error_count = 0;
  job.warning_count = 0;
  job.listed = false;
}

void report_compiled(Job& job) {
  log_message(job.log, job.error_count == 0 ? 7 : 8, job.text_path, job.target_path,
              job.error_count, job.warning_count);
}

// Run mode 2: the set files are named after the text file, with its extension's letters
// turned into "0" (.t00 gives .000). True when that set file exists; then the pattern takes in
// every extension beginning ".0".
bool derive_target_pattern(Job& job, FileSystem& fs) {
  job.target = job.text;
  std::string& extension = job.target.extension;
  for (std::size_t i = 1; i < extension.size(); ++i)
    if (extension[i] < '0' || extension[i] > '9') extension[i] = '0';
  job.target_path = build_path(job.target);
  if (fs.find_files(job.target.directory, job.target.name + job.target.extension).empty())
    return false;
  job.target.extension = ".0*";
  job.target_path = build_path(job.target);
  return true;
}

// Run modes 3 and 4: the output name, with the text file's name and ".0*" standing in for the
// pieces it lacks.
void named_target_pattern(Job& job, FileSystem& fs, const std::string& output_name) {
  complete_path(job, fs, output_name);
  if (job.pieces.name.empty()) job.pieces.name = job.text.name;
  if (job.pieces.extension.empty()) job.pieces.extension = ".0*";
  job.target = job.pieces;
  job.target_path = build_path(job.target);
}

// Opens and checks one found set file, runs the lines over it, writes it back in compile mode
// and reports the result.
void process_set_file(Job& job, FileSystem& fs, const FoundFile& entry) {
  start_set_file_counters(job);
  split_file_name(entry.name, job.target.name, job.target.extension);
  job.target_path = build_path(job.target);

  std::unique_ptr<OpenFile> file =
      fs.open(job.target_path, job.search_mode ? OpenMode::read : OpenMode::read_write);
  if (!file) {
    log_message(job.log, 2, job.target_path, {}, 0, 0);
    return;
  }
  if (!check_set_file_header(job.image, *file, entry.size)) {
    log_message(job.log, 5, job.target_path, {}, 0, 0);
    return;
  }
  if (load_set_image(job.image, file.get(), false) < 9) {
    log_message(job.log, 4, job.target_path, {}, 0, 0);
    return;
  }

  process_lines(job);

  if (job.error_count == 0 && !job.search_mode &&
      !save_set_image(fs, job.target_path, *file, job.image)) {
    // The set file keeps its old contents; it is not compiled.
    log_message(job.log, 6, job.target_path, {}, 0, 0);
    ++job.error_count;
  }
  if (job.error_count == 0) ++job.compiled_files;

  if (!job.search_mode) {
    report_compiled(job);
  } else if (job.found_line_count == job.option_line_count) {
    log_message(job.log, 10, job.target_path, {}, 0, 0);
    if (job.error_count == 0) ++job.files_containing_all;
  } else {
    log_message(job.log, 9, job.target_path, {}, 0, 0);
  }
  file->close();
}

// The wait between two set files: the window system gets one message, and a closing program
// stops the job.
bool keep_going(Job& job, Host& host) {
  if (!host.closing()) {
    host.show_busy_cursor();
    host.pump_message();
    if (!host.closing()) return true;
  }
  job.stopped = true;
  return false;
}

void reset_job(Job& job, int run_mode) {
  log_clear(job.log);
  job.run_mode = run_mode;
  job.search_mode = run_mode == kRunSearch;
  job.files_found = 0;
  job.compiled_files = 0;
  job.files_containing_all = 0;
  job.stopped = false;
  job.text_bytes.clear();
}

}  // namespace

std::string build_path(const NamePieces& pieces) {
  std::string path = pieces.drive + pieces.directory;
  if (!pieces.directory.empty() && path.back() != '/') path += '/';
  return path + pieces.name + pieces.extension;
}

void complete_path(Job& job, FileSystem& fs, const std::string& name) {
  std::string text = name;
  for (char& c : text)
    if (c == '\\') c = '/';
  NamePieces& pieces = job.pieces;
  pieces.drive.clear();
  std::size_t slash = text.find_last_of('/');
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  pieces.directory = text.substr(0, start);
  split_file_name(text.substr(start), pieces.name, pieces.extension);
  if (pieces.directory.empty()) {
    pieces.directory = fs.current_directory();
    if (pieces.directory.empty() || pieces.directory.back() != '/') pieces.directory += '/';
  }
}

void create_set_file(Job& job, FileSystem& fs) {
  start_set_file_counters(job);
  job.warning_count = 1;  // the warning that the file does not exist

  // A name that still holds a wildcard, or that a directory already takes, names no file that
  // can be made.
  PendingSetFile pending;
  if (job.target_path.find_first_of("*?") != std::string::npos ||
      fs.is_directory(job.target_path) || !begin_set_file(fs, job.target_path, pending)) {
    log_message(job.log, 2, job.target_path, {}, 0, 0);
  } else {
    load_set_image(job.image, nullptr, true);
    process_lines(job);
    if (job.error_count != 0) {
      abandon_set_file(fs, pending);
    } else if (commit_set_file(fs, pending, job.image, false)) {
      ++job.compiled_files;
    } else {
      log_message(job.log, 6, job.target_path, {}, 0, 0);
      ++job.error_count;
    }
    report_compiled(job);
  }
  log_message(job.log, 11, {}, {}, job.compiled_files, job.files_found);
}

int run_job(Job& job, FileSystem& fs, Host& host, int run_mode, const std::string& input_name,
            const std::string& output_name) {
  reset_job(job, run_mode);
  if (run_mode != kRunDerived && run_mode != kRunNamed && run_mode != kRunSearch) return 0;

  // The text file.
  complete_path(job, fs, input_name);
  if (job.pieces.extension.empty()) job.pieces.extension = ".t00";
  job.text = job.pieces;
  job.text_path = build_path(job.text);
  if (job.text_path.find('*') != std::string::npos) {
    log_message(job.log, 0, {}, {}, 0, 0);
    return 0;
  }
  std::vector<FoundFile> texts =
      fs.find_files(job.text.directory, job.text.name + job.text.extension);
  if (texts.empty()) {
    log_message(job.log, 1, job.text_path, {}, 0, 0);
    return 0;
  }
  split_file_name(texts.front().name, job.text.name, job.text.extension);
  job.text_path = build_path(job.text);
  std::unique_ptr<OpenFile> text_file = fs.open(job.text_path, OpenMode::read);
  if (!text_file) {
    log_message(job.log, 2, job.text_path, {}, 0, 0);
    return 0;
  }
  if (!load_text_file(job, *text_file)) {
    log_message(job.log, 4, job.text_path, {}, 0, 0);
    return 0;
  }
  text_file->close();

  // The target pattern and the set files it finds.
  if (run_mode == kRunDerived) {
    if (!derive_target_pattern(job, fs)) {
      log_message(job.log, 3, job.target_path, {}, 0, 0);
      create_set_file(job, fs);
      return 0;
    }
  } else {
    named_target_pattern(job, fs, output_name);
  }
  std::vector<FoundFile> set_files =
      fs.find_files(job.target.directory, job.target.name + job.target.extension);
  if (set_files.empty()) {
    if (job.target_path.find('*') == std::string::npos && !job.search_mode) {
      log_message(job.log, 3, job.target_path, {}, 0, 0);
      create_set_file(job, fs);
      return 0;
    }
    log_message(job.log, 13, job.target_path, {}, 0, 0);
    return 0;
  }

  for (const FoundFile& entry : set_files) {
    process_set_file(job, fs, entry);
    if (!keep_going(job, host)) return job.search_mode ? 0 : job.compiled_files;
  }

  log_message(job.log, job.search_mode ? 12 : 11, {}, {}, job.compiled_files, job.files_found);
  return job.search_mode ? 0 : job.compiled_files;
}

}  // namespace tolvane
