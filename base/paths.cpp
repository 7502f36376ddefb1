#include "base/paths.h"

#include "base/file_system.h"

namespace tolvane {

void split_file_name(std::string_view entry, std::string& name, std::string& extension) {
  const std::size_t dot = entry.find_last_of('.');
  if (dot == std::string_view::npos) {
    name.assign(entry);
    extension.clear();
  } else {
    name.assign(entry.substr(0, dot));
    extension.assign(entry.substr(dot));
  }
}

// Where the last piece of a path begins: after its last separator.
static std::size_t last_piece_start(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (is_path_separator(path[i - 1])) return i;
  return 0;
}

std::string directory_of(std::string_view path) {
  return std::string(path.substr(0, last_piece_start(path)));
}

NamePieces split_path(std::string_view name) {
  NamePieces pieces;
  std::string text(name);
  // A name written with either separator is built with this system's own.
  for (char& c : text)
    if (is_path_separator(c)) c = kPathSeparator;
  const std::size_t start = last_piece_start(text);
  pieces.directory = text.substr(0, start);
  split_file_name(std::string_view(text).substr(start), pieces.name, pieces.extension);
  return pieces;
}

std::string build_path(const NamePieces& pieces) {
  std::string path = pieces.drive + pieces.directory;
  if (!pieces.directory.empty() && !is_path_separator(path.back())) path += kPathSeparator;
  return path + pieces.name + pieces.extension;
}

NamePieces complete_path(FileSystem& fs, std::string_view name) {
  NamePieces pieces = split_path(name);
  if (pieces.drive.empty() && pieces.directory.empty()) {
    pieces.directory = fs.current_directory();
    if (pieces.directory.empty() || !is_path_separator(pieces.directory.back()))
      pieces.directory += kPathSeparator;
  }
  return pieces;
}

bool has_wildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

}  // namespace tolvane
