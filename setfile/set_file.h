// Reading a set file into the set image and writing the image back. A set file is replaced by
// writing a fresh copy beside it and renaming that over it, so that it is never left half
// written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/file_system.h"
#include "base/set_image.h"

namespace tolvane {

// Reads the 26-byte header into the image and checks it, in this order: a short read, the
// signature text with its NUL (case matters), the version 36, and the file size 20855. False
// when the file is refused.
bool check_set_file_header(SetImage& image, OpenFile& file, std::uint64_t file_size);

// Reads the nine blocks after the header from the file and moves back to its start; returns
// how many blocks were read whole.
int load_set_image(SetImage& image, OpenFile& file);

// Writes the header and the nine blocks at the file's position; returns how many of the ten
// pieces were written whole.
int write_set_image(const SetImage& image, OpenFile& file);

// A set file being written under a temporary name beside the file it will replace.
struct PendingSetFile {
  std::unique_ptr<OpenFile> file;
  std::string temporary_path;
  std::string final_path;  // the file itself, symbolic links followed
};

// Creates the temporary file beside the file that `path` names. False when the directory takes
// no new file.
bool begin_set_file(FileSystem& fs, const std::string& path, PendingSetFile& pending);

// Whether a set file replaces one that exists or is made where nothing is.
enum class SetFileTarget {
  existing_file,  // keeps its permission bits and owner
  new_file,       // never replaces a file that another job made in the meantime
};

// Writes the image into the temporary file, pushes it to the disk and renames it to the final
// file. On any failure the temporary file is removed and the final file is left as it was.
bool commit_set_file(FileSystem& fs, PendingSetFile& pending, const SetImage& image,
                     SetFileTarget target);

// Removes the temporary file without touching the final file.
void abandon_set_file(FileSystem& fs, PendingSetFile& pending);

// Writes the image over an existing set file: beside it and renamed over it where the
// directory takes a new file, the open set file being closed first (a file cannot be renamed
// over while it is open everywhere), otherwise over the open file's own bytes, which are put
// back when the new ones cannot all be written. True when every byte was written.
bool save_set_image(FileSystem& fs, const std::string& path, std::unique_ptr<OpenFile>& open_file,
                    const SetImage& image);

}  // namespace tolvane
