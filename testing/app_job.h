// Whole jobs on real files for the tests of the option groups: the text file app.t00 and the set
// file app.000 in a fresh directory, and the log lines such a job writes about them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/set_image.h"
#include "testing/expected_log.h"
#include "testing/test_support.h"

namespace tolvane::testing {

class AppJobTest : public ::testing::Test {
 protected:
  std::string p(const std::string& name) const { return dir.file(name); }
  std::string text() const { return p("app.t00"); }
  std::string set_file() const { return p("app.000"); }
  // The image of a new set file.
  static SetImage default_image();

  // Compiles the lines into a new set file app.000.
  JobRun compile_new(const std::string& lines);
  // Compiles the lines into app.000, which holds the given image.
  JobRun compile_into(const SetImage& image, const std::string& lines);
  // Searches app.000 as it stands, or holding the given image.
  JobRun search(const std::string& lines);
  JobRun search(const SetImage& image, const std::string& lines);

  // The log of such jobs: the prefixes of a line's error or warning, with or without the
  // message, and app.000's results with the summary of a one-file job.
  std::string error(int line, const std::string& message = {}) const {
    return expect::line_error(text(), line, message);
  }
  std::string warning(int line, const std::string& message = {}) const {
    return expect::line_warning(text(), line, message);
  }
  std::string creating() const { return expect::creating(set_file()); }
  std::string compiled(int warnings) const {
    return expect::compiled(text(), set_file(), warnings) + expect::compiled_summary(1, 1);
  }
  std::string not_compiled(int errors) const {
    return expect::not_compiled(text(), set_file(), errors) + expect::compiled_summary(0, 1);
  }
  std::string heading() const { return expect::listing_heading(set_file()); }
  std::string contains_all() const {
    return expect::contains_all(set_file()) + expect::searched_summary(1, 1);
  }
  // The summary counts the set files searched without errors.
  std::string not_all(int searched_without_errors) const {
    return expect::not_all(set_file()) + expect::searched_summary(searched_without_errors, 1);
  }

  TempDir dir;
  TestFileSystem fs;
};

}  // namespace tolvane::testing
