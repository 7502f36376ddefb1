// File names taken apart and put together: drive, directory, file name and extension. The one
// place that knows which characters separate the pieces of a path, and what a drive is: on
// Windows a letter and ":" ("C:") or the server and share of a network name
// ("\\SERVER\SHARE"); elsewhere there are no drives and the drive piece stays empty.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

class FileSystem;

// Drive, directory, file name and extension (with its dot) of one name.
struct NamePieces {
  std::string drive;
  std::string directory;  // with its closing separator, or empty
  std::string name;
  std::string extension;
};

// Whether this system's names begin with a drive.
#ifdef _WIN32
inline constexpr bool kHasDrives = true;
#else
inline constexpr bool kHasDrives = false;
#endif

// The separator that joins the pieces of a path this system builds.
inline constexpr char kPathSeparator = kHasDrives ? '\\' : '/';

// Both "/" and "\" separate the pieces of a name.
inline constexpr bool is_path_separator(char c) {
  return c == '/' || c == '\\';
}

// Splits a name without a directory into file name and extension; the extension runs from the
// last dot.
void split_file_name(std::string_view entry, std::string& name, std::string& extension);

// The length of the drive at the start of a name: 2 for "C:", the whole "\\SERVER\SHARE" of a
// network name, 0 when it has none (always 0 where there are no drives).
std::size_t drive_length(std::string_view name);

// The drive and directory piece of a path, with the directory's closing separator ("C:\SETS\"),
// the drive alone for a name with a drive and no directory ("D:"), or empty.
std::string directory_of(std::string_view path);

// The pieces of a name as written, every separator turned into this system's own.
NamePieces split_path(std::string_view name);

// The path made of the pieces: drive, directory (with a separator added when it has none at
// its end), file name, extension.
std::string build_path(const NamePieces& pieces);

// Where the file search looks for the name of the pieces: their drive and directory. Empty
// means the current working directory; a drive alone, that drive's current directory.
std::string search_directory(const NamePieces& pieces);

// The pieces of a name, completed: a name with neither drive nor directory takes the drive and
// directory of the current working directory; a name with a directory but no drive takes the
// current drive; a name with a drive but no directory is left as it is, relative to that
// drive's current directory.
NamePieces complete_path(FileSystem& fs, std::string_view name);

// Whether a name holds a wildcard of the file search ("*" or "?").
bool has_wildcard(std::string_view name);

}  // namespace tolvane
