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

static bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t drive_length(std::string_view name) {
  if (!kHasDrives) return 0;
  if (name.size() >= 2 && is_ascii_letter(name[0]) && name[1] == ':') return 2;
  // A network name: two separators, the server, one separator, the share.
  if (name.size() >= 2 && is_path_separator(name[0]) && is_path_separator(name[1])) {
    std::size_t end = 2;
    while (end < name.size() && !is_path_separator(name[end])) ++end;  // the server
    if (end < name.size()) ++end;
    while (end < name.size() && !is_path_separator(name[end])) ++end;  // the share
    return end;
  }
  return 0;
}

// Where the last piece of a path begins: after its last separator, or after its drive when it
// has no separator after that.
static std::size_t last_piece_start(std::string_view path) {
  const std::size_t drive = drive_length(path);
  for (std::size_t i = path.size(); i > drive; --i)
    if (is_path_separator(path[i - 1])) return i;
  return drive;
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
  const std::size_t drive = drive_length(text);
  const std::size_t start = last_piece_start(text);
  pieces.drive = text.substr(0, drive);
  pieces.directory = text.substr(drive, start - drive);
  split_file_name(std::string_view(text).substr(start), pieces.name, pieces.extension);
  return pieces;
}

std::string build_path(const NamePieces& pieces) {
  std::string path = pieces.drive + pieces.directory;
  if (!pieces.directory.empty() && !is_path_separator(path.back())) path += kPathSeparator;
  return path + pieces.name + pieces.extension;
}

std::string search_directory(const NamePieces& pieces) {
  return pieces.drive + pieces.directory;
}

NamePieces complete_path(FileSystem& fs, std::string_view name) {
  NamePieces pieces = split_path(name);
  if (!pieces.drive.empty() && pieces.directory.empty()) return pieces;
  if (!pieces.directory.empty() && (!kHasDrives || !pieces.drive.empty())) return pieces;
  // The current working directory, with a separator added when it is not the root ("C:\SETS"
  // gives the drive "C:" and the directory "\SETS\"), gives the drive and directory that the
  // name lacks.
  const std::string current = fs.current_directory();
  const std::size_t drive = drive_length(current);
  if (pieces.directory.empty()) {
    pieces.directory = current.substr(drive);
    if (pieces.directory.empty() || !is_path_separator(pieces.directory.back()))
      pieces.directory += kPathSeparator;
  }
  // A name with a directory but no drive takes the current drive.
  pieces.drive = current.substr(0, drive);
  return pieces;
}

bool has_wildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

}  // namespace tolvane
