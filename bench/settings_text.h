// The settings text the benchmark compiles and searches: valid lines of every group, as a user's
// text file would hold them, with a comment now and then.
#pragma once

#include <string>

namespace tolvane::bench {

// A text of exactly `lines` lines (CR LF ends), made of rounds that each touch every group: a
// third of the options of every row with rules (each with a new set file's value), hot keys,
// cursor keys with delays, single user and hyperactive windows and window ranges; every
// few rounds all user and all hyperactive windows at once, and hot keys that take each other's
// key. Each round picks other windows and cursor keys but gives each field the same value every
// time, so that a search of set files compiled from the text finds nearly every line.
std::string settings_text(int lines);

// The same rounds, each of which also has two hot keys and two cursor keys take a key from each
// other: a text heavy in messages, with about six warnings in every hundred lines for every set
// file.
std::string take_over_text(int lines);

}  // namespace tolvane::bench
