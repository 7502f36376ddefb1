// The compile job: finds the text file, loads it once, finds every set file the job compiles
// or searches, and for each one loads the set image, sends every line through the line loop,
// writes the result back and reports it in the log.
#pragma once

#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/host.h"
#include "base/job.h"
#include "driver/text_lines.h"

namespace tolvane {

// Runs one job and returns the number of set files compiled (0 for a search, for a created set
// file, and for a job that ends before its first set file). The log is started afresh.
int run_job(Job& job, FileSystem& fs, Host& host, RunMode run_mode, const std::string& input_name,
            const std::string& output_name);

// Runs one compile job over a text that no file holds: `text` is the job's text, named
// `text_name` in the messages, and `set_file` its one set file, named as it stands (made from
// the defaults when it is missing, as a compile makes a set file it names). The set file is
// held, written and reported as in any compile. Returns the number of set files compiled.
int run_job_over_text(Job& job, FileSystem& fs, Host& host, const std::string& text_name,
                      std::string_view text, const std::string& set_file);

// Finds, opens and loads the text file named `input_name` (".t00" when it has no extension) into
// the job; false, with its message written into the job's log, when it cannot be had.
bool load_text(Job& job, FileSystem& fs, const std::string& input_name);

// Makes the missing set file named by job.target_path from the defaults and compiles the
// checked text into it.
void create_set_file(Job& job, FileSystem& fs, const CheckedText& text);

}  // namespace tolvane
