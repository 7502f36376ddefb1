// The text file: loaded once per job, then read line by line for every set file. The line loop
// separates name and value and hands each option line to the dispatcher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/file_system.h"
#include "base/job.h"
#include "language/dispatcher.h"

namespace tolvane {

// The most characters of a line, a name or a value that the line loop reads.
inline constexpr std::size_t kLineLimit = 99;

// Loads the whole text from the open text file into job.text_bytes, room for `size` bytes (the
// size the file search gave) taken at once, so that the text is held once. False when it cannot
// be read or held.
bool load_text_file(Job& job, OpenFile& file, std::uint64_t size);

// Runs the line loop over the loaded text for the current set file, dispatching every option
// line in the language given.
void process_lines(Job& job, const OptionLanguage& language);

}  // namespace tolvane
