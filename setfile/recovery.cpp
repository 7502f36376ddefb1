#include "setfile/recovery.h"

#include <cstring>

namespace tolvane {

namespace {

// The longest path a recovery file holds.
constexpr std::size_t kPathLimit = 32768;

// A recovery file holds the set file's path (links followed), a NUL, and its old bytes: one cut
// short while it was written has fewer of them, and the set file was not touched yet.
bool write_recovery_file(FileSystem& fs, const std::string& recovery, const std::string& path,
                         const SetImage& old_bytes) {
  std::unique_ptr<OpenFile> file = fs.create_private(recovery);
  if (!file) return false;
  const std::string set_file = fs.resolve_links(path);
  bool written = file->write(set_file.c_str(), set_file.size() + 1) == set_file.size() + 1 &&
                 file->write(old_bytes.data(), old_bytes.size()) == old_bytes.size() &&
                 file->sync();
  written = file->close() && written;
  if (!written) fs.remove(recovery);
  return written;
}

bool write_whole(OpenFile& file, const SetImage& image) {
  return file.rewind() && file.write(image.data(), image.size()) == image.size() && file.sync();
}

}  // namespace

std::string recovery_file_path(FileSystem& fs, OpenFile& set_file) {
  const std::string directory = fs.recovery_directory();
  if (directory.empty()) return {};
  const std::string identity = set_file.identity();
  if (identity.empty()) return {};
  return directory + "set-file-" + identity;
}

bool write_over_in_place(FileSystem& fs, Host& host, const std::string& path, OpenFile& set_file,
                         const SetImage& image) {
  // The old bytes, read once more: what the recovery file keeps, and what a write that fails
  // puts back.
  SetImage old_bytes;
  if (!set_file.rewind() || read_fully(set_file, old_bytes.data(), old_bytes.size()) !=
                                static_cast<std::ptrdiff_t>(old_bytes.size()))
    return false;
  const std::string recovery = recovery_file_path(fs, set_file);
  const bool kept = !recovery.empty() && write_recovery_file(fs, recovery, path, old_bytes);
  if (!kept) {
    host.notice("tolvane: no recovery file can be written for " + path +
                "; it is written over in place without one\n");
  }
  if (write_whole(set_file, image)) {
    if (kept) fs.remove(recovery);
    return true;
  }
  // The old bytes go back; where even that fails, the recovery file stays for the next job.
  if (write_whole(set_file, old_bytes) && kept) fs.remove(recovery);
  return false;
}

bool has_recovery_file(FileSystem& fs, OpenFile& set_file) {
  const std::string recovery = recovery_file_path(fs, set_file);
  return !recovery.empty() && fs.entry_kind(recovery) == EntryKind::regular_file;
}

Recovery recover_set_file(FileSystem& fs, Host& host, const std::string& path, OpenFile& set_file) {
  const std::string recovery = recovery_file_path(fs, set_file);
  if (recovery.empty()) return Recovery::none;
  std::unique_ptr<OpenFile> file = fs.open(recovery, OpenMode::read);
  if (!file) return Recovery::none;
  // The path of the set file the old bytes belong to, then the bytes. A recovery file cut short
  // was being written when its job ended, before the set file was touched: it goes. One of
  // another file that had the same number on the disk before is left alone.
  std::string bytes(kPathLimit + 1 + kSetFileSize + 1, '\0');
  const std::ptrdiff_t got = read_fully(*file, bytes.data(), bytes.size());
  file->close();
  if (got < 0) return Recovery::none;
  bytes.resize(static_cast<std::size_t>(got));
  const std::size_t end_of_path = bytes.find('\0');
  if (end_of_path == std::string::npos || bytes.size() - end_of_path - 1 < kSetFileSize) {
    fs.remove(recovery);
    return Recovery::none;
  }
  if (bytes.size() - end_of_path - 1 != kSetFileSize ||
      bytes.compare(0, end_of_path, fs.resolve_links(path)) != 0)
    return Recovery::none;

  SetImage old_bytes;
  std::memcpy(old_bytes.data(), bytes.data() + end_of_path + 1, old_bytes.size());
  if (!write_whole(set_file, old_bytes) || !set_file.rewind()) {
    host.notice("tolvane: a job that ended while it wrote " + path + " left its old contents in " +
                recovery + "; they could not be put back\n");
    return Recovery::failed;
  }
  fs.remove(recovery);
  host.notice("tolvane: a job that ended while it wrote " + path +
              " left its old contents in a recovery file; they were put back\n");
  return Recovery::recovered;
}

}  // namespace tolvane
