// File names taken apart and put together: drive, directory, file name and extension. The one
// place that knows which characters separate the pieces of a path.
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

// The separator that joins the pieces of a path this system builds.
inline constexpr char kPathSeparator = '/';

// Both "/" and "\" separate the pieces of a name.
inline constexpr bool is_path_separator(char c) {
  return c == '/' || c == '\\';
}

// Splits a name without a directory into file name and extension; the extension runs from the
// last dot.
void split_file_name(std::string_view entry, std::string& name, std::string& extension);

// The directory piece of a path, with its closing separator, or empty.
std::string directory_of(std::string_view path);

// The pieces of a name as written.
NamePieces split_path(std::string_view name);

// The path made of the pieces: drive, directory (with a separator added when it has none at
// its end), file name, extension.
std::string build_path(const NamePieces& pieces);

// The pieces of a name, completed with the current working directory when it has none.
NamePieces complete_path(FileSystem& fs, std::string_view name);

// Whether a name holds a wildcard of the file search ("*" or "?").
bool has_wildcard(std::string_view name);

}  // namespace tolvane
