// The bundled example text files: each compiles into a new set file without an error, and a
// search of that set file finds every one of its lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/log.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::JobRun;
using testing::run_test_job;
using testing::TempDir;
using testing::TestFileSystem;

// Counts the lines that hold an '=' and don't begin with ';'. Only the first character marks a
// comment, so "; a = b\nBold = On\n" gives 1, but an indented ';' line with an '=' would count.
int option_lines(const std::string& text) {
  int lines = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline still counts; start then passes the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] != ';' && line.find('=') != std::string::npos) ++lines;
    start = end + 1;
  }
  return lines;
}

TEST(Examples, EachCompilesWithoutErrorsAndIsFoundWhole) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TOLVANE_EXAMPLES)) {
    if (entry.path().extension() != ".t00") continue;
    ++examples;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    TempDir dir;
    TestFileSystem fs;
    const std::string text = testing::read_file(entry.path().string());
    testing::write_file(dir.file(name + ".t00"), text);

    // The fresh directory holds no .000 file, so this run creates one from the defaults, which the
    // search below reads.
    const JobRun compile = run_test_job(fs, RunMode::derived, dir.file(name + ".t00"));
    EXPECT_EQ(compile.job->file.error_count, 0) << compile.log;
    EXPECT_EQ(compile.job->totals.compiled_files, 1) << compile.log;

    const JobRun search =
        run_test_job(fs, RunMode::search, dir.file(name + ".t00"), dir.file(name + ".000"));
    EXPECT_EQ(search.job->file.error_count, 0) << search.log;
    // Zero lines found out of zero would also pass as all found, so the count is checked against
    // the text itself.
    EXPECT_EQ(search.job->file.option_line_count, option_lines(text));
    EXPECT_EQ(search.job->totals.files_containing_all, 1) << search.log;
  }
  // Without this, an empty examples directory would pass unchecked.
  EXPECT_GE(examples, 2);
}

}  // namespace
}  // namespace tolvane
