#include "setfile/set_file.h"

#include <cstring>

#include "base/paths.h"

namespace tolvane {

bool check_set_file_header(SetImage& image, OpenFile& file, std::uint64_t file_size) {
  if (read_fully(file, image.data(), layout::kHeaderSize) !=
      static_cast<std::ptrdiff_t>(layout::kHeaderSize))
    return false;
  // The signature text and the NUL that follows it.
  if (std::memcmp(image.data() + layout::kSignature, layout::kSignatureText.data(),
                  layout::kSignatureText.size()) != 0 ||
      image[layout::kSignature + layout::kSignatureText.size()] != 0)
    return false;
  if (read_long(image, layout::kVersion) != layout::kVersionNumber) return false;
  return file_size == kSetFileSize;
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

int write_set_image(const SetImage& image, OpenFile& file) {
  int written = 0;
  for (const layout::Piece& piece : layout::kPieces) {
    if (file.write(image.data() + piece.offset, piece.size) != piece.size) break;
    ++written;
  }
  return written;
}

bool begin_set_file(FileSystem& fs, const std::string& path, PendingSetFile& pending) {
  pending.final_path = fs.resolve_links(path);
  pending.file = fs.create_temporary(directory_of(pending.final_path), pending.temporary_path);
  return pending.file != nullptr;
}

static bool wrote_whole_image(const SetImage& image, OpenFile& file) {
  return write_set_image(image, file) == static_cast<int>(layout::kPieces.size());
}

bool commit_set_file(FileSystem& fs, PendingSetFile& pending, const SetImage& image,
                     SetFileTarget target) {
  bool written = wrote_whole_image(image, *pending.file) && pending.file->sync();
  written = pending.file->close() && written;
  pending.file.reset();
  if (written) {
    if (target == SetFileTarget::existing_file) {
      fs.copy_attributes(pending.final_path, pending.temporary_path);
      if (fs.rename(pending.temporary_path, pending.final_path)) return true;
    } else if (fs.rename_new(pending.temporary_path, pending.final_path)) {
      return true;
    }
  }
  fs.remove(pending.temporary_path);
  return false;
}

void abandon_set_file(FileSystem& fs, PendingSetFile& pending) {
  if (pending.file) pending.file->close();
  pending.file.reset();
  fs.remove(pending.temporary_path);
}

bool save_set_image(FileSystem& fs, const std::string& path, std::unique_ptr<OpenFile>& open_file,
                    const SetImage& image) {
  PendingSetFile pending;
  if (begin_set_file(fs, path, pending)) {
    open_file->close();
    open_file.reset();
    return commit_set_file(fs, pending, image, SetFileTarget::existing_file);
  }
  // Written over in place: the old bytes are read once more first, so that a write that fails
  // halfway can put them back and the set file stays as it was.
  SetImage old_bytes;
  if (!open_file->rewind() ||
      read_fully(*open_file, old_bytes.data(), old_bytes.size()) !=
          static_cast<std::ptrdiff_t>(old_bytes.size()) ||
      !open_file->rewind())
    return false;
  if (wrote_whole_image(image, *open_file) && open_file->sync()) return true;
  if (open_file->rewind() && wrote_whole_image(old_bytes, *open_file)) open_file->sync();
  return false;
}

}  // namespace tolvane
