// What every test of the windowed shell stands on: the scratch drive with S:\SETS, where the
// programs run; the programs a test starts, ended by force with it; and what the console program
// prints for a command line, to compare the shell's log with.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/test_driver.h"
#include "testing/scratch_drive_test.h"
#include "testing/test_support.h"

namespace tolvane::testing {

// The window class of a dialog box.
inline constexpr const char* kDialogClass = "#32770";

class ShellFixture : public ScratchDriveTest {
 protected:
  void TearDown() override {
    programs.clear();  // ends what still runs
    ScratchDriveTest::TearDown();
  }

  // Starts the shell in S:\SETS with this command line.
  Program& start_shell(const std::string& command_line = {}) {
    programs.push_back(
        std::make_unique<Program>(program_beside("tolvanew.exe"), command_line, sets("")));
    EXPECT_TRUE(programs.back()->started());
    return *programs.back();
  }
  // A dialog of the shell by its title, once it shows.
  static HWND dialog(Program& shell, const std::string& title) {
    HWND window = wait_for_window(shell.id(), kDialogClass, title);
    EXPECT_NE(window, nullptr) << "no window \"" << title << "\"";
    return window;
  }
  // What the console program prints for the arguments, in S:\SETS.
  std::string console(const std::string& arguments) {
    const std::string output = outputs.file("console.out");
    Program program(program_beside("tolvane.exe"), arguments, sets(""), output);
    EXPECT_NE(program.wait(std::chrono::seconds(60)), STILL_ACTIVE);
    return read_file(output);
  }

  TempDir outputs;
  std::vector<std::unique_ptr<Program>> programs;
};

}  // namespace tolvane::testing
