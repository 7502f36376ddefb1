// The compile job: finds the text file, loads it once, finds every set file the job compiles
// or searches, and for each one loads the set image, sends every line through the line loop,
// writes the result back and reports it in the log.
#pragma once

#include <string>

#include "driver/file_system.h"
#include "driver/host.h"
#include "driver/job.h"

namespace tolvane {

// Runs one job and returns the number of set files compiled (0 for a search, for a created set
// file, and for a job that ends before its first set file). The log is started afresh.
int run_job(Job& job, FileSystem& fs, Host& host, int run_mode, const std::string& input_name,
            const std::string& output_name);

// Splits the name into job.pieces, completing a name without a directory with the current
// working directory. "\" separates like "/".
void complete_path(Job& job, FileSystem& fs, const std::string& name);

// The path made of the pieces: drive, directory (with a separator added when it has none at
// its end), file name, extension.
std::string build_path(const NamePieces& pieces);

// Makes the missing set file named by job.target_path from the defaults, compiles the loaded
// text into it and writes the summary.
void create_set_file(Job& job, FileSystem& fs);

}  // namespace tolvane
