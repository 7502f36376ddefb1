#include "setfile/recovery.h"

#include <cstring>

#include "setfile/set_file.h"

namespace tolvane {

namespace {

// The longest path a recovery file holds.
constexpr std::size_t kPathLimit = 32768;

std::string distrust_notice(const std::string& distrust) {
  return "tolvane: " + distrust + "; it is not used\n";
}

// A recovery file holds the set file's path (links followed), a NUL, its old bytes and the new
// ones: one cut short while it was written lacks some of them, and the set file was not touched
// yet.
bool write_recovery_file(FileSystem& fs, Host& host, const std::string& recovery,
                         const std::string& path, const SetImage& old_bytes,
                         const SetImage& new_bytes) {
  std::string distrust;
  std::unique_ptr<OpenFile> file = fs.create_private(recovery, distrust);
  if (!distrust.empty()) host.notice(distrust_notice(distrust));
  if (!file) return false;
  const std::string set_file = fs.resolve_links(path);
  bool written = file->write(set_file.c_str(), set_file.size() + 1) == set_file.size() + 1 &&
                 file->write(old_bytes.data(), old_bytes.size()) == old_bytes.size() &&
                 file->write(new_bytes.data(), new_bytes.size()) == new_bytes.size() &&
                 file->sync();
  written = file->close() && written;
  if (!written) fs.remove(recovery);
  return written;
}

bool write_whole(OpenFile& file, const SetImage& image) {
  return file.rewind() && file.write(image.data(), image.size()) == image.size() && file.sync();
}

// Every byte of `bytes` is the old one or the new one at its place: what a write of the new
// image over the old one cut short anywhere leaves.
bool is_torn_mix(std::string_view bytes, const SetImage& old_bytes, const SetImage& new_bytes) {
  if (bytes.size() != kSetFileSize) return false;
  for (std::size_t i = 0; i < kSetFileSize; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte != old_bytes[i] && byte != new_bytes[i]) return false;
  }
  return true;
}

bool holds(std::string_view bytes, const SetImage& image) {
  return bytes.size() == image.size() && std::memcmp(bytes.data(), image.data(), image.size()) == 0;
}

// What a recovery file holds for the set file, read whole.
struct Journal {
  SetImage old_bytes;
  SetImage new_bytes;
};

enum class JournalRead { none, for_this_file, cut_short, not_a_set_file };

JournalRead read_journal(FileSystem& fs, Host& host, const std::string& recovery,
                         const std::string& path, Journal& journal) {
  std::string distrust;
  std::unique_ptr<OpenFile> file = fs.open_private(recovery, distrust);
  if (!file) {
    if (!distrust.empty()) host.notice(distrust_notice(distrust));
    return JournalRead::none;
  }
  std::string bytes(kPathLimit + 1 + 2 * kSetFileSize + 1, '\0');
  const std::ptrdiff_t got = read_fully(*file, bytes.data(), bytes.size());
  file->close();
  if (got < 0) return JournalRead::none;
  bytes.resize(static_cast<std::size_t>(got));
  const std::size_t end_of_path = bytes.find('\0');
  if (end_of_path == std::string::npos || bytes.size() - end_of_path - 1 < 2 * kSetFileSize)
    return JournalRead::cut_short;
  // One of another file that had the same number on the disk before is left alone.
  if (bytes.size() - end_of_path - 1 != 2 * kSetFileSize ||
      bytes.compare(0, end_of_path, fs.resolve_links(path)) != 0)
    return JournalRead::none;
  std::memcpy(journal.old_bytes.data(), bytes.data() + end_of_path + 1, kSetFileSize);
  std::memcpy(journal.new_bytes.data(), bytes.data() + end_of_path + 1 + kSetFileSize,
              kSetFileSize);
  if (!has_set_file_header(journal.old_bytes)) return JournalRead::not_a_set_file;
  return JournalRead::for_this_file;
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
  const bool kept =
      !recovery.empty() && write_recovery_file(fs, host, recovery, path, old_bytes, image);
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

std::string torn_set_file_notice(const std::string& path) {
  return "tolvane: " + path +
         " was left torn by a job that did not finish writing it; only a job that may write it "
         "can put its old contents back\n";
}

Recovery recover_set_file(FileSystem& fs, Host& host, const std::string& path, OpenFile& set_file,
                          OpenMode opened_as) {
  const std::string recovery = recovery_file_path(fs, set_file);
  if (recovery.empty()) return Recovery::none;
  Journal journal;
  switch (read_journal(fs, host, recovery, path, journal)) {
    case JournalRead::none:
      return Recovery::none;
    case JournalRead::cut_short:
      // It was being written when its job ended, before the set file was touched.
      fs.remove(recovery);
      return Recovery::none;
    case JournalRead::not_a_set_file:
      fs.remove(recovery);
      host.notice("tolvane: the recovery file " + recovery + " of " + path +
                  " holds no set file; it was removed and " + path + " is left as it is\n");
      return Recovery::none;
    case JournalRead::for_this_file:
      break;
  }

  // What the set file holds now, one byte more than a set file showing a longer file.
  std::string bytes(kSetFileSize + 1, '\0');
  const std::ptrdiff_t got = set_file.rewind() ? read_fully(set_file, bytes.data(), bytes.size())
                                               : static_cast<std::ptrdiff_t>(-1);
  if (got < 0 || !set_file.rewind()) {
    host.notice("tolvane: a job that ended while it wrote " + path + " left its old contents in " +
                recovery + "; they could not be put back\n");
    return Recovery::failed;
  }
  bytes.resize(static_cast<std::size_t>(got));
  // The write finished, or never began: nothing to put back.
  if (holds(bytes, journal.new_bytes) || holds(bytes, journal.old_bytes)) {
    fs.remove(recovery);
    return Recovery::none;
  }
  if (!is_torn_mix(bytes, journal.old_bytes, journal.new_bytes)) {
    // Something else wrote the file since (a copy over it, a job of another user): what it holds
    // now is no work of the job that ended, and stays.
    fs.remove(recovery);
    host.notice("tolvane: " + path +
                " was written since a job that ended while it wrote it left a recovery file; it "
                "is left as it is, and the recovery file was removed\n");
    return Recovery::none;
  }
  if (opened_as != OpenMode::read_write) return Recovery::torn;
  if (!write_whole(set_file, journal.old_bytes) || !set_file.rewind()) {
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
