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

// Whether the image's header holds the signature text with its NUL (case matters) and the
// version 36.
bool has_set_file_header(const SetImage& image);

// Reads the 26-byte header into the image and checks it, in this order: a short read, the
// signature text with its NUL (case matters), the version 36, and the file size 20855. False
// when the file is refused.
bool check_set_file_header(SetImage& image, OpenFile& file, std::uint64_t file_size);

// Reads the nine blocks after the header from the file and moves back to its start; returns
// how many blocks were read whole.
int load_set_image(SetImage& image, OpenFile& file);

// Writes the whole image, the header and the nine blocks, at the file's position in one write;
// true when every byte was written.
bool write_set_image(const SetImage& image, OpenFile& file);

// Whether a set file replaces one that exists or is made where nothing is.
enum class SetFileTarget {
  existing_file,  // keeps its permission bits and owner; a symbolic link keeps pointing at it
  new_file,       // made under its own name, never through a link, and never over a file that
                  // another job made in the meantime
};

// A set file being written under a temporary name beside the file it will replace. The temporary
// file goes when this does, unless it was renamed.
struct PendingSetFile {
  FileSystem* fs = nullptr;
  std::unique_ptr<OpenFile> file;
  std::string temporary_path;
  std::string final_path;  // the file itself
  ~PendingSetFile();
};

// Creates the temporary file beside the file that `path` names (symbolic links followed for an
// existing file only). False, with the reason in `failure`, when it cannot be made.
bool begin_set_file(FileSystem& fs, const std::string& path, SetFileTarget target,
                    PendingSetFile& pending, FileFailure& failure);

// Writes the image into the temporary file, pushes it to the disk and renames it to the final
// file. On any failure the temporary file is removed and the final file is left as it was; a
// rename that the directory refused says so in `failure`.
bool commit_set_file(FileSystem& fs, PendingSetFile& pending, const SetImage& image,
                     SetFileTarget target, FileFailure& failure);

// Removes the temporary file without touching the final file.
void abandon_set_file(FileSystem& fs, PendingSetFile& pending);

// The steps of commit_set_file one by one, for an existing set file committed in a group with
// others: the image into the temporary file; its data pushed to the disk, once every file of the
// group is written; the temporary file renamed over the final file, once every file of the group
// is pushed. A step that fails removes the temporary file and leaves the final file as it was; a
// rename that the directory refused says so in `failure`.
bool write_pending_set_file(FileSystem& fs, PendingSetFile& pending, const SetImage& image);
bool push_pending_set_file(FileSystem& fs, PendingSetFile& pending);
bool rename_pending_set_file(FileSystem& fs, PendingSetFile& pending, FileFailure& failure);

// Writes the image over an existing set file: beside it and renamed over it, the open set file
// being closed first (a file cannot be renamed over while it is open everywhere). Only where the
// directory refuses the new file or the rename is the set file written over in place, with its
// old bytes kept in a recovery file until the new ones are on the disk (write_over_in_place).
// True when every byte was written.
bool save_set_image(FileSystem& fs, Host& host, const std::string& path,
                    std::unique_ptr<OpenFile>& open_file, const SetImage& image);

// How a reader of a set file came by it.
enum class SetFileOpening {
  opened,
  cannot_open,  // it cannot be opened or held, or the wait for its hold was stopped
  torn,  // a job that did not finish left it torn, and this reader may not write it to mend it
};

// Opens the set file that `path` names for reading, under a shared hold (`hold`) that lets no
// job write it meanwhile. A recovery file that a job left for it is settled first: where the old
// bytes must go back, under the exclusive hold and through the file opened for writing too. A
// file left torn that this reader may not write is never read as valid (the host is told).
SetFileOpening open_set_file_to_read(FileSystem& fs, Host& host, const std::string& path,
                                     std::unique_ptr<FileLock>& hold,
                                     std::unique_ptr<OpenFile>& file);

}  // namespace tolvane
