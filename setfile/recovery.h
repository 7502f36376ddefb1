// Writing a set file over in place without ever leaving it torn: its old bytes go first into a
// recovery file in the user's recovery directory, named after the set file's identity on its
// disk and holding its path and the new bytes too; then the new image goes out in one write;
// then the recovery file goes. A job that ends in between (killed, or the machine stopped)
// leaves the recovery file, and the next job that opens the set file looks at what the file
// holds: a torn mix of the old and the new bytes gets the old ones back, and a file that holds
// the new bytes whole, or was written since by something else, is left as it is.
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
  none,       // no recovery file for this set file, or one that had nothing to put back
  recovered,  // its old bytes were put back, and the host was told
  failed,     // there is one, but the old bytes could not be put back
  torn,       // the file is torn and its old bytes are to be put back, but it is open to read only
};

// Settles the recovery file that a job left when it ended while it wrote the set file at `path`
// over in place, the set file open as `opened_as`. The old bytes go back only when the file holds
// a torn mix, every byte the old or the new one, and then only into a file open for reading and
// writing (else `torn`). A file
// that holds the new bytes or the old ones whole has nothing to put back, and one that holds
// anything else was written since: it is left as it is, with a word to the host. The recovery
// file goes in each case, and so does one cut short or one whose old bytes are no set file. The
// file position is then at the set file's start.
Recovery recover_set_file(FileSystem& fs, Host& host, const std::string& path, OpenFile& set_file,
                          OpenMode opened_as);

// The line that says a set file is torn and cannot be put back by this reader.
std::string torn_set_file_notice(const std::string& path);

}  // namespace tolvane
