#include "setfile/set_file.h"

#include <cstring>

#include "base/paths.h"
#include "setfile/recovery.h"

namespace tolvane {

bool has_set_file_header(const SetImage& image) {
  // The signature text and the NUL that follows it.
  return std::memcmp(image.data() + layout::kSignature, layout::kSignatureText.data(),
                     layout::kSignatureText.size()) == 0 &&
         image[layout::kSignature + layout::kSignatureText.size()] == 0 &&
         read_long(image, layout::kVersion) == layout::kVersionNumber;
}

bool check_set_file_header(SetImage& image, OpenFile& file, std::uint64_t file_size) {
  if (read_fully(file, image.data(), layout::kHeaderSize) !=
      static_cast<std::ptrdiff_t>(layout::kHeaderSize))
    return false;
  return has_set_file_header(image) && file_size == kSetFileSize;
}

int load_set_image(SetImage& image, OpenFile& file) {
  // The nine blocks lie back to back after the header: one read takes them all, and each block
  // counts when every byte of it arrived.
  std::ptrdiff_t got =
      read_fully(file, image.data() + layout::kHeaderSize, kSetFileSize - layout::kHeaderSize);
  std::size_t end = layout::kHeaderSize + (got > 0 ? static_cast<std::size_t>(got) : 0);
  int blocks = 0;
  for (std::size_t i = 1; i < layout::kPieces.size(); ++i) {
    const layout::Piece& block = layout::kPieces[i];
    if (block.offset + block.size <= end) ++blocks;
  }
  file.rewind();
  return blocks;
}

bool write_set_image(const SetImage& image, OpenFile& file) {
  return file.write(image.data(), image.size()) == image.size();
}

PendingSetFile::~PendingSetFile() {
  if (file && fs != nullptr) abandon_set_file(*fs, *this);
}

bool begin_set_file(FileSystem& fs, const std::string& path, SetFileTarget target,
                    PendingSetFile& pending, FileFailure& failure) {
  pending.fs = &fs;
  // A new set file is made under the name itself: a link there would make it elsewhere.
  pending.final_path = target == SetFileTarget::existing_file ? fs.resolve_links(path) : path;
  pending.file =
      fs.create_temporary(directory_of(pending.final_path), pending.temporary_path, failure);
  return pending.file != nullptr;
}

bool commit_set_file(FileSystem& fs, PendingSetFile& pending, const SetImage& image,
                     SetFileTarget target, FileFailure& failure) {
  failure = FileFailure::failed;
  bool done = write_set_image(image, *pending.file) && pending.file->sync();
  // The temporary file stays open, and so held, until it has its name: no other job takes it for
  // one left behind.
  if (done) {
    if (target == SetFileTarget::existing_file) {
      fs.copy_attributes(pending.final_path, pending.temporary_path);
      done = fs.rename(pending.temporary_path, pending.final_path, failure);
    } else {
      done = fs.rename_new(pending.temporary_path, pending.final_path);
    }
  }
  if (!done) {
    abandon_set_file(fs, pending);
    return false;
  }
  pending.file->close();
  pending.file.reset();
  return true;
}

void abandon_set_file(FileSystem& fs, PendingSetFile& pending) {
  if (pending.file) pending.file->close();
  pending.file.reset();
  fs.remove(pending.temporary_path);
}

bool write_pending_set_file(FileSystem& fs, PendingSetFile& pending, const SetImage& image) {
  if (write_set_image(image, *pending.file)) {
    pending.file->start_sync_data();
    return true;
  }
  abandon_set_file(fs, pending);
  return false;
}

bool push_pending_set_file(FileSystem& fs, PendingSetFile& pending) {
  if (pending.file->sync_data()) return true;
  abandon_set_file(fs, pending);
  return false;
}

bool rename_pending_set_file(FileSystem& fs, PendingSetFile& pending, FileFailure& failure) {
  fs.copy_attributes(pending.final_path, pending.temporary_path);
  if (!fs.rename(pending.temporary_path, pending.final_path, failure)) {
    abandon_set_file(fs, pending);
    return false;
  }
  pending.file->close();
  pending.file.reset();
  return true;
}

bool save_set_image(FileSystem& fs, Host& host, const std::string& path,
                    std::unique_ptr<OpenFile>& open_file, const SetImage& image) {
  PendingSetFile pending;
  FileFailure failure = FileFailure::none;
  if (begin_set_file(fs, path, SetFileTarget::existing_file, pending, failure)) {
    open_file->close();
    open_file.reset();
    if (commit_set_file(fs, pending, image, SetFileTarget::existing_file, failure)) return true;
    if (failure != FileFailure::refused) return false;
    // A sticky directory lets only the owner replace the file; its bytes may still be written.
    open_file = fs.open(path, OpenMode::read_write);
    if (!open_file) return false;
  } else if (failure != FileFailure::refused) {
    // No file handle left, a full disk, an error of the disk: the set file stays as it was.
    return false;
  }
  return write_over_in_place(fs, host, path, *open_file, image);
}

SetFileOpening open_set_file_to_read(FileSystem& fs, Host& host, const std::string& path,
                                     std::unique_ptr<FileLock>& hold,
                                     std::unique_ptr<OpenFile>& file) {
  hold = fs.lock_shared(path, host);
  if (hold) file = fs.open(path, OpenMode::read);
  if (!file) {
    hold.reset();
    return SetFileOpening::cannot_open;
  }
  if (recover_set_file(fs, host, path, *file, OpenMode::read) != Recovery::torn)
    return SetFileOpening::opened;
  // The old bytes go back under the writer's hold, when this reader may write the file.
  file.reset();
  hold.reset();
  hold = fs.lock(path, host);
  if (!hold) return SetFileOpening::cannot_open;
  OpenMode mode = OpenMode::read_write;
  file = fs.open(path, mode);
  if (!file) {
    mode = OpenMode::read;
    file = fs.open(path, mode);
  }
  if (!file) {
    hold.reset();
    return SetFileOpening::cannot_open;
  }
  // Another job may have settled it while this one waited.
  const Recovery recovery = recover_set_file(fs, host, path, *file, mode);
  if (recovery == Recovery::none || recovery == Recovery::recovered) return SetFileOpening::opened;
  host.notice(torn_set_file_notice(path));
  file.reset();
  hold.reset();
  return SetFileOpening::torn;
}

}  // namespace tolvane
