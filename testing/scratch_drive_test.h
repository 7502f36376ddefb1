// The ground of the Windows tests that run programs: a drive of their own, named by
// TOLVANE_TEST_DRIVE (the test runner maps a scratch directory to it), emptied before and after
// each test and holding S:\SETS, where the programs run. A test is skipped where no drive is
// named; a fixture built on this one goes on with its own set-up only when IsSkipped() is false.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tolvane::testing {

class ScratchDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* drive = std::getenv("TOLVANE_TEST_DRIVE");
    if (drive == nullptr || *drive == '\0')
      GTEST_SKIP() << "TOLVANE_TEST_DRIVE names no scratch drive";
    root = std::string(drive) + "\\";
    clear_drive();
    std::filesystem::create_directory(root + "SETS");
  }
  void TearDown() override {
    if (!root.empty()) clear_drive();
  }
  // An empty root directory has no entries at all, not even "." and "..": the runtime's
  // listing of it fails, and there is nothing to remove.
  void clear_drive() {
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
      std::filesystem::remove_all(it->path());
  }

  // A path on the scratch drive: "S:\SETS\" + name.
  std::string sets(const std::string& name) const { return root + "SETS\\" + name; }

  std::string root;
};

}  // namespace tolvane::testing
