// Writes the editor files of the settings language into a directory:
//   tolvane_editor_files DIRECTORY [USAGE]
// vim/syntax/tolvane.vim, vim/ftdetect/tolvane.vim, tolvane.tmLanguage.json and, given the
// file USAGE that holds what `tolvane --help` prints, bash-completion/tolvane. The
// subdirectories must exist.
#include <cstdio>
#include <string>

#include "driver/option_language.h"
#include "tools/editors/editor_files.h"

namespace {

// Binary mode writes the bytes as they are, with no newline translation. An existing file of that
// name is emptied first, so a failed write can leave it cut short.
bool write_file(const std::string& name, const std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "tolvane_editor_files: cannot write %s\n", name.c_str());
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. It
  // also flushes the buffer, so a full disk may show only here.
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "tolvane_editor_files: cannot write %s\n", name.c_str());
    return false;
  }
  return true;
}

// Appends to `text`, which the caller passes in empty; after a read error it may hold part of the
// file.
bool read_file(const std::string& name, std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // fread gives 0 both at the end and on an error; ferror tells them apart, and must be asked
  // before fclose.
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: tolvane_editor_files DIRECTORY [USAGE]\n", stderr);
    return 2;
  }
  const std::string directory = argv[1];
  const tolvane::EditorWords words = tolvane::editor_words(tolvane::orvanex_language());
  // The first failure stops the chain, and files already written stay.
  bool written =
      write_file(directory + "/vim/syntax/tolvane.vim", tolvane::vim_syntax(words)) &&
      write_file(directory + "/vim/ftdetect/tolvane.vim", tolvane::vim_ftdetect()) &&
      write_file(directory + "/tolvane.tmLanguage.json", tolvane::textmate_grammar(words));
  if (written && argc == 3) {
    std::string usage;
    if (!read_file(argv[2], usage)) {
      std::fprintf(stderr, "tolvane_editor_files: cannot read %s\n", argv[2]);
      return 1;
    }
    written =
        write_file(directory + "/bash-completion/tolvane", tolvane::bash_completion(words, usage));
  }
  return written ? 0 : 1;
}
