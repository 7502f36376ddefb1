// One value in and out: the lines of the options a user names, read from a set file, and the
// lines a user gives on the command line, as the text of a compile.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/host.h"
#include "readback/command_output.h"

namespace tolvane {

// tolvane --get SETFILE OPTION...: for each option named, in the order named, its lines as a
// dump writes them, every one even where it holds what a new set file holds. An option is named
// in any form a text names it, letter case aside: a plain option or hot key by its name
// (Screen_Rate, Prior_Character), a window option by its window or range (Window#3_Left,
// Window#A-C_Trigger_On, Window#*s_Left), a cursor key or its delay (Key#15, Key#5,
// Key#15_delay). A name that names no value of a set file is exit status 2 with the nearest
// names, before the set file is read. Exit status 1 when some value cannot be expressed (the
// lines then name it in a comment, and a warning gives the count), 2 when the set file cannot be
// read, else 0.
CommandOutput run_get(FileSystem& fs, Host& host, const std::string& set_file,
                      std::span<const std::string> names);

// tolvane --set SETFILE LINE...: the name the messages give the text the lines make, and that
// text: the lines one after another, each ending in a line break, so that the messages number
// them as given. Empty, with the reason in `refusal`, when a line holds a line break itself.
inline constexpr std::string_view kSetTextName = "--set";
std::string text_of_set_lines(std::span<const std::string> lines, std::string& refusal);

}  // namespace tolvane
