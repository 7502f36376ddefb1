// Writing a set file over in place without ever leaving it torn: its old bytes go first into a
// recovery file in the user's recovery directory, named after the set file's identity on its
// disk and holding its path too; then the new image goes out in one write; then the recovery
// file goes. A job that ends in between (killed, or the machine stopped) leaves the recovery
// file, and the next job that opens the set file puts the old bytes back before it reads it.
#pragma once

#include <string>

#include "base/file_system.h"
#include "base/host.h"
#include "base/set_image.h"

namespace tolvane {

// The recovery file of the open set file; empty when there is no recovery directory or the
// system does not say what the file is.
std::string recovery_file_path(FileSystem& fs, OpenFile& set_file);

// Writes the image over the open set file from its start, the old bytes kept in a recovery file
// until the new ones are on the disk; `path` names the set file. Where no recovery file can be
// written, the host is told so and the file is written over without one, its old bytes put back
// when the write fails. True when every byte was written.
bool write_over_in_place(FileSystem& fs, Host& host, const std::string& path, OpenFile& set_file,
                         const SetImage& image);

enum class Recovery {
  none,       // no recovery file for this set file
  recovered,  // its old bytes were put back, and the host was told
  failed,     // there is one, but the old bytes could not be put back
};

// Whether the open set file has a recovery file.
bool has_recovery_file(FileSystem& fs, OpenFile& set_file);

// Puts back the old bytes of the set file that `path` names, open for reading and writing, when
// a job ended while it wrote them over; the file position is then at its start.
Recovery recover_set_file(FileSystem& fs, Host& host, const std::string& path, OpenFile& set_file);

}  // namespace tolvane
