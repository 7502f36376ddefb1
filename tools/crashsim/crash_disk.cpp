/*
 * Keeps a disk in memory as two tables: names to inode numbers, and inode numbers to bytes. The
 * calls a job makes change these tables at once and append to one list of operations, while
 * CrashFile does its reads and writes through the same tables. Data and directory pushes change
 * nothing a job can see; they count only when crash_states replays the first part of the list from
 * the starting state and works out what could survive. A change to names or bytes that is not
 * recorded would therefore be absent from that replay.
 */
#include "tools/crashsim/crash_disk.h"

#include <algorithm>
#include <stdexcept>

#include "base/paths.h"

namespace tolvane::crashsim {

namespace {

// Keeps the final slash, so "/sets/app.000" gives "/sets/"; directories are compared in this form
// throughout. A path with no slash gives an empty string, as npos + 1 wraps to 0.
std::string parent_of(const std::string& path) {
  return path.substr(0, path.rfind('/') + 1);
}

// Holds nothing; it only lets lock() hand back a non-null object for a name that exists.
class NoLock : public FileLock {};

// For a rename or link, `path` is the old name and `to` the new one.
Operation operation(OperationKind kind, int inode, std::string path = {}, std::string to = {},
                    std::size_t offset = 0, std::string bytes = {}) {
  return {kind, inode, std::move(path), std::move(to), offset, std::move(bytes)};
}

// A file of the disk as a job has it open: reads and writes at its own position, each write and
// push noted as an operation of the disk.
class CrashFile : public OpenFile {
 public:
  // A non-empty `temporary` is the file's own name: it is held against remove_stale_temporaries
  // until close, and lets sync_data defer its push.
  CrashFile(CrashDisk& disk, int inode, std::string temporary = {})
      : disk_(disk), inode_(inode), temporary_(std::move(temporary)) {
    if (!temporary_.empty()) disk_.held_temporaries.insert(temporary_);
  }
  ~CrashFile() override { close(); }

  std::ptrdiff_t read(void* buffer, std::size_t size) override {
    const std::string& bytes = disk_.bytes_of(inode_);
    // The comparison comes first because the unsigned subtraction would wrap for a position past
    // the end. With 10 bytes, position 8 and size 4, this gives 2; at the end it gives 0.
    const std::size_t got = position_ < bytes.size() ? std::min(size, bytes.size() - position_) : 0;
    std::copy_n(bytes.data() + position_, got, static_cast<char*>(buffer));
    position_ += got;
    return static_cast<std::ptrdiff_t>(got);
  }
  std::size_t write(const void* data, std::size_t size) override {
    // record also applies the bytes to the inode, so a later read sees them at once. The operation
    // holds its own copy, as the replay needs it after the caller's buffer is gone.
    disk_.record(operation(OperationKind::write, inode_, {}, {}, position_,
                           std::string(static_cast<const char*>(data), size)));
    position_ += size;
    return size;
  }
  bool rewind() override {
    position_ = 0;
    return true;
  }
  bool sync() override {
    disk_.push_data(inode_);
    return true;
  }
  // Only a temporary file still open under its name is deferred, and only with the flag set;
  // sync() pushes at once either way.
  bool sync_data() override {
    if (!temporary_.empty() && disk_.rename_before_data_push)
      disk_.defer_data_push(inode_);
    else
      disk_.push_data(inode_);
    return true;
  }
  // The destructor calls this again after an explicit close; the cleared name makes the second
  // call do nothing.
  bool close() override {
    if (!temporary_.empty()) disk_.held_temporaries.erase(temporary_);
    temporary_.clear();
    return true;
  }
  std::string identity() override { return std::to_string(inode_); }

 private:
  // A reference, so the disk must outlive each file it opens.
  CrashDisk& disk_;
  int inode_;
  std::string temporary_;
  std::size_t position_ = 0;
};

// Grows the file if needed and never shrinks it; a gap is filled with zero bytes. Writing 2 bytes
// at offset 5 of a 3-byte file gives 7 bytes, with zeros at 3 and 4.
void apply_write(std::string& bytes, std::size_t offset, const std::string& data) {
  if (bytes.size() < offset + data.size()) bytes.resize(offset + data.size());
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Works even when an earlier entry was lost: a rename whose create did not survive erases nothing
// and still gives the inode its new name.
void apply_entry(std::map<std::string, int>& names, const Operation& operation) {
  switch (operation.kind) {
    case OperationKind::create:
      names[operation.path] = operation.inode;
      break;
    case OperationKind::rename:
      names.erase(operation.path);
      names[operation.to] = operation.inode;
      break;
    case OperationKind::link:
      names[operation.to] = operation.inode;
      break;
    case OperationKind::unlink:
      names.erase(operation.path);
      break;
    default:
      break;
  }
}

// What a file whose writes since its last push were `pushed` -> `now` may hold after a power
// loss: nothing of them or all of them; the blocks that changed kept in order up to any one of
// them, as write-back and a file's growing size go; or all of them but one block within the
// old size, as write-back of blocks already on the disk may come in any order.
std::vector<std::string> contents_after_loss(const std::string& pushed, const std::string& now,
                                             std::size_t block) {
  std::vector<std::string> out = {pushed, now};
  const std::size_t size = std::max(pushed.size(), now.size());
  std::vector<std::size_t> changed;
  // With 5000 bytes pushed, 9000 now and blocks of 4096, the starts are 0, 4096 and 8192. The
  // second always counts as changed, as it grew from 904 to 4096 bytes; the third has no old bytes
  // at all.
  for (std::size_t start = 0; start < size; start += block) {
    const std::string a = start < pushed.size() ? pushed.substr(start, block) : std::string();
    const std::string b = start < now.size() ? now.substr(start, block) : std::string();
    if (a != b) changed.push_back(start);
  }
  auto with_blocks_of_now = [&](std::string bytes, const std::vector<std::size_t>& starts) {
    for (std::size_t start : starts) {
      // The file shrank and this block lies past its new end, so keeping the change means cutting
      // the file there. The min keeps an already shorter string from growing.
      if (start >= now.size()) {
        bytes.resize(std::min(bytes.size(), now.size()));
        continue;
      }
      apply_write(bytes, start, now.substr(start, block));
    }
    return bytes;
  };
  // Starts at 1 and stops before the full count, since none and all of the changes are already in
  // the list as `pushed` and `now`. Three changed blocks add two contents here: the first alone,
  // and the first two.
  for (std::size_t kept = 1; kept < changed.size(); ++kept)
    out.push_back(with_blocks_of_now(
        pushed, std::vector<std::size_t>(changed.begin(),
                                         changed.begin() + static_cast<std::ptrdiff_t>(kept))));
  for (std::size_t lost : changed) {
    // Only a block that begins within both sizes can be put back to its old bytes.
    if (lost >= pushed.size() || lost >= now.size()) continue;
    std::string bytes = now;
    // The length stops at the end of the shorter version, so the copy neither reads past the old
    // bytes nor writes past the new ones.
    std::copy_n(pushed.begin() + static_cast<std::ptrdiff_t>(lost),
                std::min({block, pushed.size() - lost, now.size() - lost}),
                bytes.begin() + static_cast<std::ptrdiff_t>(lost));
    out.push_back(bytes);
  }
  // Equal contents are merged so that crash_states does not multiply its combinations; a file with
  // no unpushed change ends up with a single content.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

CrashDisk::CrashDisk(const DiskState& start, std::string recovery_directory)
    : recovery_(std::move(recovery_directory)) {
  for (const auto& [path, file] : start) {
    names_[path] = file.inode;
    inodes_[file.inode] = file.bytes;
    // Keeps new inode numbers above those in use, so a new file cannot take over an existing
    // file's bytes.
    next_inode_ = std::max(next_inode_, file.inode + 1);
  }
  // The replay starts from these copies, which count as fully on the disk.
  start_names_ = names_;
  start_bytes_ = inodes_;
}

// Applies changes of bytes only; callers change names_ themselves. The replay in crash_states must
// treat writes and truncates the same way, or its states would differ from what the job saw.
void CrashDisk::record(Operation operation) {
  if (operation.kind == OperationKind::write)
    apply_write(inodes_[operation.inode], operation.offset, operation.bytes);
  if (operation.kind == OperationKind::truncate) inodes_[operation.inode].clear();
  operations_.push_back(std::move(operation));
}

void CrashDisk::say(const std::string& message) {
  record(operation(OperationKind::said, 0, message));
}

void CrashDisk::push_data(int inode) {
  record(operation(OperationKind::sync_file, inode));
}

// Nothing is recorded yet; sync_renames records the push, by which time the renames are already in
// the list.
void CrashDisk::defer_data_push(int inode) {
  deferred_pushes_.push_back(inode);
}

int CrashDisk::make_inode() {
  const int inode = next_inode_++;
  // The subscript creates the empty entry, without which now() would throw from at() for a file
  // never written.
  inodes_[inode];
  return inode;
}

DiskState CrashDisk::now() const {
  DiskState state;
  for (const auto& [path, inode] : names_) state[path] = {inode, inodes_.at(inode)};
  return state;
}

std::vector<FoundFile> CrashDisk::find_files(const std::string& directory,
                                             const std::string& pattern) {
  const std::string parent = directory.empty() ? "/" : directory;
  std::vector<FoundFile> found;
  for (const auto& [path, inode] : names_) {
    // Matches direct children only, and needs `directory` to end with a slash.
    if (parent_of(path) != parent) continue;
    const std::string name = path.substr(parent.size());
    if (name.empty() || name[0] == '.' || !search_finds(pattern, name)) continue;
    found.push_back({name, inodes_[inode].size()});
  }
  sort_in_search_order(found);
  keep_named_file(pattern, found);
  return found;
}

// The mode is ignored and nothing is recorded. A missing name gives null rather than a new file.
std::unique_ptr<OpenFile> CrashDisk::open(const std::string& path, OpenMode) {
  auto it = names_.find(path);
  if (it == names_.end()) return nullptr;
  return std::make_unique<CrashFile>(*this, it->second);
}

std::unique_ptr<OpenFile> CrashDisk::create_temporary(const std::string& directory,
                                                      std::string& path, FileFailure& failure) {
  if (refuse_temporary) {
    failure = FileFailure::refused;
    path.clear();
    return nullptr;
  }
  failure = FileFailure::none;
  // The directory is joined as it stands, so it must end with a slash.
  path = directory + temporary_names_.next();
  const int inode = make_inode();
  names_[path] = inode;
  record(operation(OperationKind::create, inode, path));
  return std::make_unique<CrashFile>(*this, inode, path);
}

std::vector<std::string> CrashDisk::remove_stale_temporaries(const std::string& directory) {
  // As the disk does: each name goes, its directory not pushed.
  std::vector<std::string> removed;
  // The names are gathered first, because erasing from names_ inside the loop over it would
  // invalidate the iterator.
  std::vector<std::string> paths;
  for (const auto& [path, inode] : names_)
    if (parent_of(path) == directory && is_temporary_name(path.substr(directory.size())) &&
        held_temporaries.count(path) == 0)
      paths.push_back(path);
  for (const std::string& path : paths) {
    // Recorded before the erase: afterwards the subscript would add the name again with inode 0.
    record(operation(OperationKind::unlink, names_[path], path));
    names_.erase(path);
    removed.push_back(path);
  }
  return removed;
}

// The recovery directory of the simulated disk is the user's own: nothing there is distrusted.
std::unique_ptr<OpenFile> CrashDisk::open_private(const std::string& path, std::string&) {
  return open(path, OpenMode::read);
}

std::unique_ptr<OpenFile> CrashDisk::create_private(const std::string& path, std::string&) {
  // As the disk does: made or emptied, then its directory pushed at once.
  auto it = names_.find(path);
  int inode;
  if (it != names_.end()) {
    inode = it->second;
    // The inode stays the same and its pushed bytes are untouched, so a power loss before the next
    // data push may still bring the old contents back.
    record(operation(OperationKind::truncate, inode, path));
  } else {
    inode = make_inode();
    names_[path] = inode;
    record(operation(OperationKind::create, inode, path));
  }
  record(operation(OperationKind::sync_dir, 0, parent_of(path)));
  return std::make_unique<CrashFile>(*this, inode);
}

EntryKind CrashDisk::entry_kind(const std::string& path) {
  if (names_.count(path) != 0) return EntryKind::regular_file;
  // Directories exist only as prefixes of names. The first name not below "/sets/" starts with it
  // exactly when something is in that directory, so an empty directory gives none.
  auto it = names_.lower_bound(path + "/");
  if (it != names_.end() && it->first.starts_with(path + "/")) return EntryKind::directory;
  return EntryKind::none;
}

std::unique_ptr<FileLock> CrashDisk::lock(const std::string& path, Host&) {
  if (names_.count(path) == 0) return nullptr;
  return std::make_unique<NoLock>();
}

// No attributes are stored, so success means only that both names exist.
bool CrashDisk::copy_attributes(const std::string& from, const std::string& to) {
  return names_.count(from) != 0 && names_.count(to) != 0;
}

bool CrashDisk::rename(const std::string& from, const std::string& to, FileFailure& failure) {
  auto it = names_.find(from);
  if (refuse_rename || it == names_.end()) {
    failure = refuse_rename ? FileFailure::refused : FileFailure::failed;
    return false;
  }
  failure = FileFailure::none;
  // Read before the erase, which invalidates the iterator. A file that `to` named before loses
  // that name, but its bytes stay in inodes_.
  const int inode = it->second;
  names_.erase(it);
  names_[to] = inode;
  record(operation(OperationKind::rename, inode, from, to));
  // Each directory is listed once and pushed only by sync_renames; until then a power loss may
  // undo the rename.
  if (std::find(renamed_directories_.begin(), renamed_directories_.end(), parent_of(to)) ==
      renamed_directories_.end())
    renamed_directories_.push_back(parent_of(to));
  return true;
}

bool CrashDisk::rename_new(const std::string& from, const std::string& to) {
  // As the disk does: a second name where nothing has it, then the temporary name goes.
  auto it = names_.find(from);
  if (it == names_.end() || names_.count(to) != 0) return false;
  const int inode = it->second;
  names_[to] = inode;
  // Link and unlink are separate operations, so a power loss between them, or one that keeps only
  // the link, leaves both names on one inode.
  record(operation(OperationKind::link, inode, from, to));
  names_.erase(from);
  record(operation(OperationKind::unlink, inode, from));
  if (std::find(renamed_directories_.begin(), renamed_directories_.end(), parent_of(to)) ==
      renamed_directories_.end())
    renamed_directories_.push_back(parent_of(to));
  return true;
}

bool CrashDisk::remove(const std::string& path) {
  // As the disk does: the name goes, and its directory is pushed.
  auto it = names_.find(path);
  if (it == names_.end()) return false;
  record(operation(OperationKind::unlink, it->second, path));
  names_.erase(it);
  // In the replay this also pushes earlier entries of the same directory that were still waiting,
  // not just this removal.
  record(operation(OperationKind::sync_dir, 0, parent_of(path)));
  return true;
}

// Deferred data goes before the directories, yet after the renames were recorded, so states arise
// where a new name holds unpushed data. Both lists are emptied, so a second call records nothing
// until more work is added.
void CrashDisk::sync_renames() {
  for (int inode : deferred_pushes_) record(operation(OperationKind::sync_file, inode));
  deferred_pushes_.clear();
  for (const std::string& directory : renamed_directories_)
    record(operation(OperationKind::sync_dir, 0, directory));
  renamed_directories_.clear();
}

// Replays from the start on each call, so calls do not depend on one another. `count` must not
// exceed the number of operations, and `visit` must not add any to this disk, as the replay holds
// pointers into that list.
std::size_t CrashDisk::crash_states(std::size_t count, const LossRules& rules,
                                    const std::function<bool(const DiskState&)>& visit) const {
  // The names and the bytes on the disk once the first `count` operations are made, and what
  // is not pushed yet: the entries of each directory since its last push, the bytes of each
  // file since its last push.
  std::map<std::string, int> names = start_names_;
  std::map<int, std::string> pushed = start_bytes_;
  std::map<int, std::string> now = start_bytes_;
  std::vector<const Operation*> entries_not_pushed;
  for (std::size_t i = 0; i < count; ++i) {
    const Operation& operation = operations_[i];
    switch (operation.kind) {
      case OperationKind::create:
        // The two subscripts make the file empty in both maps, so until its first data push it may
        // turn up with no bytes under its name.
        now[operation.inode];
        pushed[operation.inode];
        entries_not_pushed.push_back(&operation);
        break;
      case OperationKind::write:
        apply_write(now[operation.inode], operation.offset, operation.bytes);
        break;
      case OperationKind::truncate:
        now[operation.inode].clear();
        break;
      case OperationKind::sync_file:
        pushed[operation.inode] = now[operation.inode];
        break;
      case OperationKind::rename:
      case OperationKind::link:
      case OperationKind::unlink:
        entries_not_pushed.push_back(&operation);
        break;
      case OperationKind::sync_dir: {
        // The directory's entries go to the disk in the order they were made.
        std::vector<const Operation*> left;
        // A rename or link belongs to the directory of its new name. Entries of other directories
        // stay waiting in their order.
        for (const Operation* entry : entries_not_pushed) {
          const std::string& name =
              entry->kind == OperationKind::rename || entry->kind == OperationKind::link
                  ? entry->to
                  : entry->path;
          if (parent_of(name) == operation.path)
            apply_entry(names, *entry);
          else
            left.push_back(entry);
        }
        entries_not_pushed = std::move(left);
        break;
      }
      case OperationKind::said:
        break;
    }
  }
  // Each waiting entry doubles the number of subsets, so 16 already means 65536, before the file
  // contents are multiplied in.
  if (entries_not_pushed.size() > 16)
    throw std::runtime_error("too many entries not pushed to list every state");

  std::size_t visited = 0;
  // One bit for each waiting entry: two entries give four masks, for neither, the first, the
  // second and both.
  const std::size_t masks = std::size_t{1} << entries_not_pushed.size();
  for (std::size_t mask = 0; mask < masks; ++mask) {
    // Any of the entries not pushed may have reached the disk, in the order they were made.
    std::map<std::string, int> kept = names;
    for (std::size_t i = 0; i < entries_not_pushed.size(); ++i)
      if (mask & (std::size_t{1} << i)) apply_entry(kept, *entries_not_pushed[i]);
    // The files that a name holds, and what each may hold.
    std::vector<int> files;
    // An inode with two names is listed once, so both names show the same bytes in a state.
    for (const auto& [path, inode] : kept)
      if (std::find(files.begin(), files.end(), inode) == files.end()) files.push_back(inode);
    std::vector<std::vector<std::string>> contents;
    for (int inode : files)
      contents.push_back(contents_after_loss(pushed[inode], now[inode], rules.block));
    // One index per file into its possible contents, counted up like the digits of a number.
    std::vector<std::size_t> choice(files.size(), 0);
    for (;;) {
      DiskState state;
      for (const auto& [path, inode] : kept) {
        const std::size_t at =
            static_cast<std::size_t>(std::find(files.begin(), files.end(), inode) - files.begin());
        state[path] = {inode, contents[at][choice[at]]};
      }
      // Counted before the call, so a state that stops the run is included. Different masks can
      // lead to equal states, which are visited and counted again.
      ++visited;
      if (!visit(state)) return visited;
      // Raises the first index and carries to the next when one wraps to 0. Files with 2 and 3
      // contents give 6 states: (0,0), (1,0), (0,1), (1,1), (0,2), (1,2). When the carry runs off
      // the end, this mask is done; with no files that happens after one empty state.
      std::size_t i = 0;
      while (i < choice.size() && ++choice[i] == contents[i].size()) choice[i++] = 0;
      if (i == choice.size()) break;
    }
  }
  return visited;
}

}  // namespace tolvane::crashsim
