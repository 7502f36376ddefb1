// The editor files of the settings language, made from the language's rows: the names of the
// options and the words their values take, as a Vim syntax file, a TextMate grammar and a bash
// completion of the command line. Nothing here lists a name of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language/dispatcher.h"

namespace tolvane {

// The words of the language, each once, in the order of the rows.
struct EditorWords {
  std::vector<std::string> options;         // the plain option names
  std::vector<std::string> window_options;  // the OPTION of Window#W_OPTION
  std::vector<std::string> keywords;        // the keywords of the values
  std::vector<std::string> keys;            // key names and modifiers
  std::vector<std::string> commands;        // cursor key and window commands
  std::vector<std::string> actions;         // hot key actions, as the argument of a command
  std::vector<std::string> selectors;       // *s, *h
  std::vector<std::string> group_words;     // the first word of each group's title
  // A line whose value is a key combination: the plain options that take one (the hot keys),
  // and the words of such a value and of a cursor key's: the keys and modifiers, then the
  // commands.
  std::vector<std::string> key_options;
  std::vector<std::string> key_line_keys;
  std::vector<std::string> key_line_commands;
};

EditorWords editor_words(const OptionLanguage& language);

// syntax/tolvane.vim and ftdetect/tolvane.vim.
std::string vim_syntax(const EditorWords& words);
std::string vim_ftdetect();
// tolvane.tmLanguage.json, scope source.tolvane.
std::string textmate_grammar(const EditorWords& words);
// The bash completion of tolvane; `usage` is what `tolvane --help` prints, whose option words
// it completes.
std::string bash_completion(const EditorWords& words, std::string_view usage);
// The option words of a usage text: every word that begins with "-" and a letter.
std::vector<std::string> usage_options(std::string_view usage);

}  // namespace tolvane
