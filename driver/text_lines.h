// The text file: loaded once per job, then read line by line for every set file. The line loop
// separates name and value and hands each option line to the dispatcher.
#pragma once

#include <cstddef>
#include <string_view>

#include "driver/file_system.h"
#include "driver/job.h"

namespace tolvane {

// The most characters of a line, a name or a value that the line loop reads.
inline constexpr std::size_t kLineLimit = 99;

// Loads the whole text from the open text file into job.text_bytes. False when it cannot be
// read.
bool load_text_file(Job& job, OpenFile& file);

// Runs the line loop over the loaded text for the current set file.
void process_lines(Job& job);

// Blanks: HT, LF, VT, FF, CR and space.
bool is_blank(char c);

// The text without its leading and trailing blanks; a text of blanks only comes back
// unchanged.
std::string_view trim_blanks(std::string_view text);

}  // namespace tolvane
