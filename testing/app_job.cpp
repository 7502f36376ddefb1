/*
 * Each helper writes the option lines to the text file, prepares the set file as its case needs or
 * leaves it as it stands, and runs one job.
 */
#include "testing/app_job.h"

#include <cstdio>

#include "driver/option_language.h"
#include "setfile/defaults.h"

namespace tolvane::testing {

SetImage AppJobTest::default_image() {
  SetImage image;
  image = new_set_image();
  return image;
}

JobRun AppJobTest::compile_new(const std::string& lines) {
  // A set file left by an earlier call goes first, so the job finds none; remove's failure when
  // there is none is ignored.
  std::remove(set_file().c_str());
  write_file(text(), lines);
  return run_test_job(fs, RunMode::derived, text());
}

JobRun AppJobTest::compile_into(const SetImage& image, const std::string& lines) {
  write_set_file(set_file(), image);
  write_file(text(), lines);
  return run_test_job(fs, RunMode::derived, text());
}

JobRun AppJobTest::search(const std::string& lines) {
  write_file(text(), lines);
  return run_test_job(fs, RunMode::search, text(), set_file());
}

JobRun AppJobTest::search(const SetImage& image, const std::string& lines) {
  write_set_file(set_file(), image);
  return search(lines);
}

}  // namespace tolvane::testing
