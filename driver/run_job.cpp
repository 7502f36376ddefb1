#include "driver/run_job.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "driver/compile_replay.h"
#include "driver/option_language.h"
#include "driver/text_lines.h"
#include "setfile/recovery.h"
#include "setfile/set_file.h"

namespace tolvane {

namespace {

// Every counter of one set file starts afresh; the set file counts as found.
void start_set_file(Job& job) {
  ++job.totals.files_found;
  job.file = SetFileCounts{};
}

// The set file's result: compiled or not, or whether it holds every item searched for.
void report_set_file(Job& job) {
  if (!job.search_mode) {
    log_message(job.log, job.file.error_count == 0 ? kMessageCompiled : kMessageNotCompiled,
                job.text_path, job.target_path, job.file.error_count, job.file.warning_count);
  } else if (job.file.found_line_count == job.file.option_line_count) {
    log_file_message(job.log, kMessageAllItems, job.target_path);
    if (job.file.error_count == 0) ++job.totals.files_containing_all;
  } else {
    log_file_message(job.log, kMessageNotAllItems, job.target_path);
  }
}

// The tail that a found set file and a created one share, once the lines have run: a compile
// without errors writes the image back, and a write that fails is one more error; the file
// counts as compiled when it ends without errors, and its result is reported.
template <class WriteBack>
void finish_set_file(Job& job, WriteBack write_back) {
  if (job.file.error_count == 0 && !job.search_mode && !write_back()) {
    // The set file keeps its old contents, or a new one is not made; it is not compiled.
    log_file_message(job.log, kMessageNotClosedProperly, job.target_path);
    ++job.file.error_count;
  }
  if (job.file.error_count == 0) ++job.totals.compiled_files;
  report_set_file(job);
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
  if (fs.find_files(search_directory(job.target), job.target.name + job.target.extension).empty())
    return false;
  job.target.extension = ".0*";
  job.target_path = build_path(job.target);
  return true;
}

// Run modes 3 and 4: the output name, with the text file's name and ".0*" standing in for the
// pieces it lacks.
void named_target_pattern(Job& job, FileSystem& fs, const std::string& output_name) {
  job.target = complete_path(fs, output_name);
  if (job.target.name.empty()) job.target.name = job.text.name;
  if (job.target.extension.empty()) job.target.extension = ".0*";
  job.target_path = build_path(job.target);
}

// Opens the found set file that job.target_path names: held to write it in compile mode, with
// the old bytes put back that a job left in a recovery file when it ended while writing it over
// in place; held to read it in a search, which settles a recovery file the same way where it
// may write the file. Null when the file cannot be opened, or is torn and this job may not mend
// it (`torn`); then the hold is let go.
std::unique_ptr<OpenFile> open_set_file(Job& job, FileSystem& fs, Host& host,
                                        std::unique_ptr<FileLock>& hold, bool& torn) {
  std::unique_ptr<OpenFile> file;
  if (job.search_mode) {
    torn = open_set_file_to_read(fs, host, job.target_path, hold, file) == SetFileOpening::torn;
    return file;
  }
  hold = fs.lock(job.target_path, host);
  if (hold) file = fs.open(job.target_path, OpenMode::read_write);
  if (file &&
      recover_set_file(fs, host, job.target_path, *file, OpenMode::read_write) == Recovery::failed)
    file.reset();
  if (!file) hold.reset();
  return file;
}

// The part of a found set file that holds it: from opening it to closing it.
void compile_held_set_file(Job& job, FileSystem& fs, Host& host, CompileReplay& compile,
                           const FoundFile& entry) {
  // A compile holds the set file from reading it to replacing it, so that jobs on the same set
  // files take turns and never lose each other's settings; a search holds it while it reads it,
  // so that it never reads one half written.
  std::unique_ptr<FileLock> hold;
  bool torn = false;
  std::unique_ptr<OpenFile> file = open_set_file(job, fs, host, hold, torn);
  // While the set file is held, what the log says of it waits.
  if (hold) log_hold_back(job.log);
  if (torn) job.totals.torn_set_file = true;
  if (!file) {
    // A job stopped while it waited for another job's hold says nothing of the file.
    if (!host.closing()) log_file_message(job.log, kMessageCannotOpen, job.target_path);
    return;
  }
  if (!check_set_file_header(job.image, *file, entry.size)) {
    log_file_message(job.log, kMessageWrongFormat, job.target_path);
    return;
  }
  if (load_set_image(job.image, *file) < 9) {
    log_file_message(job.log, kMessageNotFullyRead, job.target_path);
    return;
  }
  // A search has what it reads once the image is in memory: the hold goes at once.
  if (job.search_mode) {
    file.reset();
    hold.reset();
    log_send_held_back(job.log);
  }

  compile.apply(job);
  finish_set_file(job, [&] { return save_set_image(fs, host, job.target_path, file, job.image); });
  if (file) file->close();
}

// Opens and checks one found set file, runs the lines over it, writes it back in compile mode
// and reports the result. What the log says of it goes out once the hold is let go, so that a
// reader of the log that does not keep up never keeps another job waiting for the set file.
void process_set_file(Job& job, FileSystem& fs, Host& host, CompileReplay& compile,
                      const FoundFile& entry) {
  start_set_file(job);
  split_file_name(entry.name, job.target.name, job.target.extension);
  job.target_path = build_path(job.target);
  compile_held_set_file(job, fs, host, compile, entry);
  log_send_held_back(job.log);
}

// Whether the set file just taken up succeeded without a word to say: it compiled, or held every
// item searched for, with no warning.
bool succeeded_silently(const Job& job, const JobTotals& before) {
  if (job.file.warning_count != 0) return false;
  if (job.search_mode) return job.totals.files_containing_all > before.files_containing_all;
  return job.totals.compiled_files > before.compiled_files;
}

// One found set file. A quiet log holds its messages until its result is known, and shows
// nothing of a set file that succeeded. What the log holds back goes out with the result.
void take_up_set_file(Job& job, FileSystem& fs, Host& host, CompileReplay& compile,
                      const FoundFile& entry) {
  const JobTotals before = job.totals;
  log_hold(job.log);
  process_set_file(job, fs, host, compile, entry);
  log_settle(job.log, succeeded_silently(job, before));
  log_flush(job.log);
}

// What a set file of a group says, kept until the group is on the disk: each message as it was
// handed to the log.
class HeldMessages : public LogSink {
 public:
  void write(std::string_view message) override {
    bytes_.append(message);
    ends_.push_back(bytes_.size());
  }
  // Hands every message on to the log, as the set file wrote them, and forgets them.
  void replay(Log& log) {
    std::size_t start = 0;
    for (std::size_t end : ends_) {
      log_write(log, std::string_view(bytes_).substr(start, end - start));
      start = end;
    }
    bytes_.clear();
    ends_.clear();
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

// While a set file of a group is read and its lines run, the log's messages go to the set file's
// own keeping; the log's own sink comes back when this goes, however the set file ends.
class MessagesKeptBy {
 public:
  MessagesKeptBy(Log& log, LogSink& keeper) : log_(log), sink_(log.sink), quiet_(log.quiet) {
    log_.sink = &keeper;
    log_.quiet = false;
  }
  ~MessagesKeptBy() {
    log_.sink = sink_;
    log_.quiet = quiet_;
  }
  MessagesKeptBy(const MessagesKeptBy&) = delete;
  MessagesKeptBy& operator=(const MessagesKeptBy&) = delete;

 private:
  Log& log_;
  LogSink* sink_;
  bool quiet_;
};

// One set file of a group, from reading it to the end of the group: its hold, its new image
// waiting in a temporary file, and what its log says.
struct GroupMember {
  std::string target_path;
  SetFileCounts counts;
  bool reported = false;      // its lines ran: it gets a result line
  bool write_failed = false;  // its image could not be written: message 6, not compiled
  std::unique_ptr<FileLock> hold;
  PendingSetFile pending;  // the new image, in a temporary file not yet named
  SetImage image{};        // the same, for a rename that the directory refuses
  HeldMessages messages;
};

// Reads one found set file of a group under its hold, runs the lines over it and, compiling
// without errors, writes its image into a temporary file beside it. A directory that takes no
// new file has the set file written over in place at once, as a set file on its own is. False
// when the job was stopped while it waited for the hold: then nothing of the group is kept.
bool prepare_member(Job& job, FileSystem& fs, Host& host, CompileReplay& compile,
                    const FoundFile& entry, GroupMember& member) {
  start_set_file(job);
  split_file_name(entry.name, job.target.name, job.target.extension);
  job.target_path = build_path(job.target);
  member.target_path = job.target_path;
  member.reported = false;
  member.write_failed = false;
  MessagesKeptBy kept(job.log, member.messages);

  // Only a search finds a set file torn that it may not mend; a compile mends it under its hold.
  bool torn = false;
  std::unique_ptr<OpenFile> file = open_set_file(job, fs, host, member.hold, torn);
  if (torn) job.totals.torn_set_file = true;
  if (!file) {
    if (host.closing()) return false;
    log_file_message(job.log, kMessageCannotOpen, job.target_path);
  } else if (!check_set_file_header(job.image, *file, entry.size)) {
    log_file_message(job.log, kMessageWrongFormat, job.target_path);
  } else if (load_set_image(job.image, *file) < 9) {
    log_file_message(job.log, kMessageNotFullyRead, job.target_path);
  } else {
    compile.apply(job);
    member.reported = true;
    if (job.file.error_count == 0) {
      FileFailure failure = FileFailure::none;
      if (begin_set_file(fs, job.target_path, SetFileTarget::existing_file, member.pending,
                         failure)) {
        file->close();
        file.reset();
        member.image = job.image;
        member.write_failed = !write_pending_set_file(fs, member.pending, job.image);
      } else {
        // No file handle left, a full disk, an error of the disk: the set file stays as it was.
        member.write_failed = failure != FileFailure::refused ||
                              !write_over_in_place(fs, host, job.target_path, *file, job.image);
      }
    }
  }
  if (file) file->close();
  member.counts = job.file;
  return true;
}

// Names the set files of a group whose images wait in temporary files: every one's data goes to
// the disk first, one after another, so that the disk takes them in one go; then each is
// renamed over its set file, in order, and the directory is pushed once. A set file whose
// rename the directory refuses is written over in place, as on its own.
void commit_group(FileSystem& fs, Host& host, std::vector<GroupMember>& members,
                  std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    GroupMember& member = members[i];
    if (member.pending.file && !push_pending_set_file(fs, member.pending))
      member.write_failed = true;
  }
  for (std::size_t i = 0; i < count; ++i) {
    GroupMember& member = members[i];
    if (!member.pending.file) continue;
    FileFailure failure = FileFailure::none;
    if (rename_pending_set_file(fs, member.pending, failure)) continue;
    if (failure != FileFailure::refused) {
      member.write_failed = true;
      continue;
    }
    // A sticky directory lets only the owner replace the file; its bytes may still be written.
    std::unique_ptr<OpenFile> file = fs.open(member.target_path, OpenMode::read_write);
    member.write_failed =
        !file || !write_over_in_place(fs, host, member.target_path, *file, member.image);
    if (file) file->close();
  }
  fs.sync_renames();
}

// The log of a committed set file of the group: its messages, then its result, as a set file
// on its own has them.
void report_member(Job& job, GroupMember& member) {
  const JobTotals before = job.totals;
  job.file = member.counts;
  job.target_path = member.target_path;
  log_hold(job.log);
  member.messages.replay(job.log);
  if (member.reported) {
    if (member.write_failed) {
      // The set file keeps its old contents; it is not compiled.
      log_file_message(job.log, kMessageNotClosedProperly, job.target_path);
      ++job.file.error_count;
    }
    if (job.file.error_count == 0) ++job.totals.compiled_files;
    report_set_file(job);
  }
  log_settle(job.log, succeeded_silently(job, before));
  log_flush(job.log);
}

// Compiles the found set files from `next` on, one group of them: each one read, compiled and
// written to its temporary file under its hold, the holds taken in the job's order of set
// files; the group then committed; the holds let go; and only then the group's log goes out,
// set file by set file. Moves `next` past the group. A job stopped while the group is read, or
// while it waits for a hold, keeps nothing of the group: every set file of it stays as it was,
// its temporary files go, and false is given.
bool compile_group(Job& job, FileSystem& fs, Host& host, CompileReplay& compile,
                   const std::vector<FoundFile>& set_files, std::size_t& next,
                   std::vector<GroupMember>& members) {
  const std::size_t count = std::min(members.size(), set_files.size() - next);
  for (std::size_t i = 0; i < count; ++i) {
    if ((i > 0 && host.closing()) ||
        !prepare_member(job, fs, host, compile, set_files[next + i], members[i])) {
      for (std::size_t j = 0; j <= i; ++j) {
        if (members[j].pending.file) abandon_set_file(fs, members[j].pending);
        members[j].hold.reset();
        members[j].messages = HeldMessages{};
      }
      job.totals.stopped = true;
      return false;
    }
  }
  commit_group(fs, host, members, count);
  for (std::size_t i = 0; i < count; ++i) members[i].hold.reset();
  for (std::size_t i = 0; i < count; ++i) report_member(job, members[i]);
  next += count;
  return true;
}

// The wait between two set files: the window system gets one message, and a closing program
// stops the job.
bool keep_going(Job& job, Host& host) {
  if (!host.closing()) {
    host.show_busy_cursor();
    host.pump_message();
    if (!host.closing()) return true;
  }
  job.totals.stopped = true;
  return false;
}

void start_job(Job& job, RunMode run_mode) {
  log_clear(job.log);
  job.search_mode = run_mode == RunMode::search;
  job.totals = JobTotals{};
  job.text_bytes.clear();
  job.target_path.clear();
}

bool is_run_mode(RunMode run_mode) {
  return run_mode == RunMode::derived || run_mode == RunMode::named || run_mode == RunMode::search;
}

}  // namespace

bool load_text(Job& job, FileSystem& fs, const std::string& input_name) {
  job.text = complete_path(fs, input_name);
  if (job.text.extension.empty()) job.text.extension = ".t00";
  job.text_path = build_path(job.text);
  if (job.text_path.find('*') != std::string::npos) {
    log_message(job.log, kMessageNoInputName, {}, {}, 0, 0);
    return false;
  }
  std::vector<FoundFile> texts =
      fs.find_files(search_directory(job.text), job.text.name + job.text.extension);
  if (texts.empty()) {
    log_file_message(job.log, kMessageNotFound, job.text_path);
    return false;
  }
  split_file_name(texts.front().name, job.text.name, job.text.extension);
  job.text_path = build_path(job.text);
  std::unique_ptr<OpenFile> text_file = fs.open(job.text_path, OpenMode::read);
  if (!text_file) {
    log_file_message(job.log, kMessageCannotOpen, job.text_path);
    return false;
  }
  if (!load_text_file(job, *text_file, texts.front().size)) {
    log_file_message(job.log, kMessageNotFullyRead, job.text_path);
    return false;
  }
  text_file->close();
  return true;
}

namespace {

// The summary; a quiet log leaves it out when every set file succeeded.
void write_summary(Job& job) {
  log_flush(job.log);
  const int succeeded =
      job.search_mode ? job.totals.files_containing_all : job.totals.compiled_files;
  if (job.log.quiet && succeeded == job.totals.files_found) return;
  log_message(job.log, job.search_mode ? kMessageSearchedSummary : kMessageCompiledSummary, {}, {},
              job.totals.compiled_files, job.totals.files_found);
}

// The temporary files that jobs killed while writing a set file left in the directory of the
// set files go, each with a word to the user.
void remove_stale_temporaries(Job& job, FileSystem& fs, Host& host) {
  for (const std::string& path : fs.remove_stale_temporaries(search_directory(job.target)))
    host.notice(removed_temporary_notice(path));
}

}  // namespace

void create_set_file(Job& job, FileSystem& fs, const CheckedText& text) {
  start_set_file(job);
  job.file.warning_count = 1;  // the warning that the file does not exist

  // A name that still holds a wildcard, or that something already takes (a directory, a
  // device, a FIFO, a socket, a loop of links, a link that points at nothing, or a file the
  // search leaves out), names no file that can be made.
  PendingSetFile pending;
  FileFailure failure;
  if (has_wildcard(job.target_path) || fs.entry_kind(job.target_path) != EntryKind::none ||
      !begin_set_file(fs, job.target_path, SetFileTarget::new_file, pending, failure)) {
    log_file_message(job.log, kMessageCannotOpen, job.target_path);
    return;
  }
  job.image = new_set_image();
  apply_checked_text(job, text);
  finish_set_file(job, [&] {
    return commit_set_file(fs, pending, job.image, SetFileTarget::new_file, failure);
  });
  // Lines with errors make no set file: the temporary file goes with `pending`.
}

namespace {

// The job once its text is loaded: every line checked, then the set files that job.target
// names, found, compiled or searched, or the one it names made; `derived`: the target is still
// to be derived from the text's name.
int run_over_set_files(Job& job, FileSystem& fs, Host& host, bool derived) {
  // Every line is checked once; each set file then only has it applied.
  CheckedText text;
  check_text(job, orvanex_language(), text);

  // The target pattern and the set files it finds. A missing set file is made when the job
  // compiles and its name is no pattern.
  bool create = false;
  std::vector<FoundFile> set_files;
  if (derived && !derive_target_pattern(job, fs)) {
    create = true;
  } else {
    set_files = fs.find_files(search_directory(job.target), job.target.name + job.target.extension);
    create =
        set_files.empty() && job.target_path.find('*') == std::string::npos && !job.search_mode;
  }
  remove_stale_temporaries(job, fs, host);
  if (create) {
    log_file_message(job.log, kMessageCreatingFromDefaults, job.target_path);
    create_set_file(job, fs, text);
    fs.sync_renames();
    write_summary(job);
    return 0;
  }
  if (set_files.empty()) {
    log_file_message(job.log, kMessageDoesNotExist, job.target_path);
    return 0;
  }

  // Set files whose key tables start the same are given the compile of the first of them.
  CompileReplay compile(text, job.search_mode);
  const std::size_t group_size = job.search_mode ? 1 : fs.group_size();
  if (group_size <= 1) {
    for (const FoundFile& entry : set_files) {
      take_up_set_file(job, fs, host, compile, entry);
      if (!keep_going(job, host)) {
        fs.sync_renames();
        return job.search_mode ? 0 : job.totals.compiled_files;
      }
    }
  } else {
    std::vector<GroupMember> members(std::min(group_size, set_files.size()));
    for (std::size_t next = 0; next < set_files.size();) {
      if (!compile_group(job, fs, host, compile, set_files, next, members) ||
          !keep_going(job, host))
        return job.totals.compiled_files;
    }
  }
  // The renames of the job go to the disk once, before the summary says what was compiled.
  fs.sync_renames();
  write_summary(job);
  return job.search_mode ? 0 : job.totals.compiled_files;
}

int run_job_steps(Job& job, FileSystem& fs, Host& host, RunMode run_mode,
                  const std::string& input_name, const std::string& output_name) {
  if (!load_text(job, fs, input_name)) return 0;
  if (run_mode != RunMode::derived) named_target_pattern(job, fs, output_name);
  return run_over_set_files(job, fs, host, run_mode == RunMode::derived);
}

// What is left to do after memory ran out: the renames so far go to the disk, and the log says
// that the name in hand could not be read into memory.
void end_out_of_memory(Job& job, FileSystem& fs) {
  fs.sync_renames();
  job.totals.out_of_memory = true;
  log_send_held_back(job.log);
  try {
    log_file_message(job.log, kMessageNotFullyRead,
                     job.target_path.empty() ? job.text_path : job.target_path);
  } catch (const std::bad_alloc&) {
    // Not even the message could be formatted; the exit status still says it.
  }
}

}  // namespace

int run_job(Job& job, FileSystem& fs, Host& host, RunMode run_mode, const std::string& input_name,
            const std::string& output_name) {
  start_job(job, run_mode);
  if (!is_run_mode(run_mode)) return 0;
  // Memory that cannot be had, anywhere in the job, ends it as a text that cannot be held does:
  // the name in hand could not be read into memory. Every set file is as it was or fully
  // written: a temporary file goes as the job unwinds, and a set file written over in place
  // keeps its recovery file.
  try {
    return run_job_steps(job, fs, host, run_mode, input_name, output_name);
  } catch (const std::bad_alloc&) {
  }
  end_out_of_memory(job, fs);
  return 0;
}

int run_job_over_text(Job& job, FileSystem& fs, Host& host, const std::string& text_name,
                      std::string_view text, const std::string& set_file) {
  start_job(job, RunMode::named);
  try {
    job.text = NamePieces{};
    job.text_path = text_name;
    job.text_bytes = text;
    // The set file as it is named: no extension or name is made up for it, so that it is the
    // job's one file.
    job.target = complete_path(fs, set_file);
    job.target_path = build_path(job.target);
    return run_over_set_files(job, fs, host, false);
  } catch (const std::bad_alloc&) {
  }
  end_out_of_memory(job, fs);
  return 0;
}

}  // namespace tolvane
