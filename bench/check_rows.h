// The rows of --check: a check of a text against a compile of the same text into one set file,
// on a text of valid lines and on one of unknown names, each misspelt as a user would misspell
// it, so that every line asks for the nearest names.
#pragma once

#include <string>

namespace tolvane::bench {

// A text of exactly `lines` lines (CR LF ends), each a name of the language with one letter
// changed, in turn at each place of each name, so that no name comes again soon.
std::string unknown_names_text(int lines);

// Sets up, times and prints the two rows in a directory of their own under `root`, the check and
// the compile taking turns for `rounds` rounds; `lines` lines each. False, with a line on
// standard error, when a run does not do what it stands for.
bool run_check_rows(const std::string& root, int lines, int rounds);

}  // namespace tolvane::bench
