// The rows of the editor service: the time from a one-line change of a text to its diagnostics
// against the time --check takes for the same text, on a text of valid lines and on one with a
// misspelt name in every line.
#pragma once

#include <string>

namespace tolvane::bench {

// Times and prints the rows, `lines` lines each, the change and the check taking turns for
// `rounds` rounds, the check's text and messages in a directory of their own under `root`.
// False, with a line on standard error, when a run does not do what it stands for.
bool run_editor_rows(const std::string& root, int lines, int rounds);

}  // namespace tolvane::bench
