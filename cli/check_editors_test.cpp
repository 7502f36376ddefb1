// The messages of --check as editors read them: Vim's quickfix with its default errorformat and
// Emacs's compilation mode each jump from every message to the line and column it blames, and
// VS Code's gcc problem matcher takes every error and warning. A
// machine without the editor skips its test; CI installs both. Standard input and names with a
// directory are read as a user at a shell gives them.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "testing/console_program.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::Finished;
using testing::has_program;
using testing::run_in;
using testing::run_program;
using testing::TempDir;
using testing::write_file;

// A text with a mistake in each kind of place: the name, a window option after a range, a value
// after a tab, a cursor key's second word, and a key name inside a combination. The messages
// blame columns 1, 12, 16, 29 and 14.
constexpr const char* kText =
    "Screen_Rate = 5\r\n"
    "Screen_Voise = 3\r\n"
    "Window#3-5_Lefft = 4\r\n"
    "\tScreen_Rate = 0\r\n"
    "Key#03 = Control-Left_Arrow Wurd\r\n"
    "Prior_Word = Control-Lefft\r\n";

// Where each message of the check sends the editor, as "FILE LINE COLUMN": the notes to the
// same place as their errors.
constexpr const char* kJumps =
    "app.t00 2 1\n"
    "app.t00 2 1\n"
    "app.t00 3 12\n"
    "app.t00 3 12\n"
    "app.t00 4 16\n"
    "app.t00 5 29\n"
    "app.t00 5 29\n"
    "app.t00 6 22\n";

// The check's messages, in a file of the directory as an editor's make would catch them.
void check_into_errors_file(const TempDir& dir) {
  write_file(dir.file("app.t00"), kText);
  const Finished check = run_program(dir, {"--check", "app.t00"});
  ASSERT_EQ(check.status, 1) << check.err;
  ASSERT_TRUE(check.err.ends_with("5 errors and 0 warnings.\n")) << check.err;
  write_file(dir.file("errors.txt"), check.err);
}

TEST(CheckInEditors, VimJumpsToEachLineAndColumn) {
  if (!has_program("vim")) GTEST_SKIP() << "vim is not installed";
  TempDir dir;
  check_into_errors_file(dir);
  // Every valid entry of the quickfix list, jumped to in turn; the closing count is none.
  write_file(dir.file("jump.vim"),
             "cfile errors.txt\n"
             "let jumps = []\n"
             "for i in range(1, len(getqflist()))\n"
             "  if getqflist()[i - 1].valid\n"
             "    execute 'cc ' . i\n"
             "    call add(jumps, expand('%:t') . ' ' . line('.') . ' ' . col('.'))\n"
             "  endif\n"
             "endfor\n"
             "call writefile(jumps, 'jumps.txt')\n"
             "qa!\n");
  ASSERT_EQ(run_in(dir,
                   "timeout 60 vim -u NONE -N -i NONE -n -es -S jump.vim </dev/null "
                   ">/dev/null 2>&1"),
            0);
  EXPECT_EQ(testing::read_file(dir.file("jumps.txt")), kJumps);
}

// Emacs counts a column as a place on the screen unless told otherwise, where a tab takes up to
// eight: the line after a tab lands right only with compilation-error-screen-columns off, as the
// manual page says; every other line lands right as Emacs comes.
TEST(CheckInEditors, EmacsJumpsToEachLineAndColumn) {
  if (!has_program("emacs")) GTEST_SKIP() << "emacs is not installed";
  TempDir dir;
  check_into_errors_file(dir);
  write_file(dir.file("jump.el"),
             "(require 'compile)\n"
             "(when (equal (getenv \"BYTE_COLUMNS\") \"yes\")\n"
             "  (setq compilation-error-screen-columns nil))\n"
             "(let ((jumps '()))\n"
             "  (with-current-buffer (find-file-noselect \"errors.txt\")\n"
             "    (compilation-mode)\n"
             "    (compilation--ensure-parse (point-max))\n"
             "    (goto-char (point-min))\n"
             "    (while (not (eobp))\n"
             "      (when (get-text-property (point) 'compilation-message)\n"
             "        (save-excursion\n"
             "          (save-window-excursion\n"
             "            (compile-goto-error)\n"
             "            (push (format \"%s %d %d\" (file-name-nondirectory (buffer-file-name))\n"
             "                          (line-number-at-pos)\n"
             "                          (1+ (- (point) (line-beginning-position))))\n"
             "                  jumps))))\n"
             "      (forward-line 1)))\n"
             "  (with-temp-file \"jumps.txt\"\n"
             "    (insert (mapconcat #'identity (nreverse jumps) \"\\n\") \"\\n\")))\n");
  const std::string emacs = "timeout 60 emacs -Q --batch -l jump.el </dev/null >/dev/null 2>&1";
  ASSERT_EQ(run_in(dir, "BYTE_COLUMNS=yes " + emacs), 0);
  EXPECT_EQ(testing::read_file(dir.file("jumps.txt")), kJumps);
  ASSERT_EQ(run_in(dir, emacs), 0);
  std::string screen_columns = kJumps;
  screen_columns.replace(screen_columns.find("app.t00 4 16"), 12, "app.t00 4 9");
  EXPECT_EQ(testing::read_file(dir.file("jumps.txt")), screen_columns);
}

// VS Code's gcc problem matcher ($gcc) takes every error and warning, with its file, line and
// column, and leaves the notes and the closing count alone.
TEST(CheckInEditors, TheGccProblemMatcherReadsEveryErrorAndWarning) {
  TempDir dir;
  check_into_errors_file(dir);
  const std::regex gcc(R"(^(.*?):(\d+):(\d*):?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)");
  const std::string errors = testing::read_file(dir.file("errors.txt"));
  std::string places;
  for (std::size_t start = 0, end; start < errors.size(); start = end + 1) {
    end = errors.find('\n', start);
    const std::string line = errors.substr(start, end - start);
    std::smatch match;
    if (std::regex_match(line, match, gcc))
      places += match[1].str() + " " + match[2].str() + " " + match[3].str() + " " +
                match[4].str() + "\n";
  }
  EXPECT_EQ(places,
            "app.t00 2 1 error\n"
            "app.t00 3 12 error\n"
            "app.t00 4 16 error\n"
            "app.t00 5 29 error\n"
            "app.t00 6 22 error\n");
}

// "-" reads the text from a pipe, and a name with a directory is shown as typed.
TEST(CheckInEditors, StandardInputAndNamesAsTyped) {
  TempDir dir;
  ASSERT_EQ(run_in(dir, "mkdir sets"), 0);
  write_file(dir.file("sets/app.t00"), "Screen_Rat = 3\r\n");
  const Finished named = run_program(dir, {"--check", "sets/app"});
  EXPECT_EQ(named.err,
            "sets/app.t00:1:1: error: 'screen_rat' is not a legal Orvanex option.\n"
            "sets/app.t00:1:1: note: did you mean 'Screen_Rate'?\n"
            "1 error and 0 warnings.\n");
  EXPECT_EQ(named.status, 1);
  const std::string program = TOLVANE_BINARY;
  EXPECT_EQ(run_in(dir, "'" + program +
                            "' --check - --stdin-name sets/app.t00 <sets/app.t00 2>piped.txt"),
            256);
  EXPECT_EQ(testing::read_file(dir.file("piped.txt")), named.err);
  EXPECT_EQ(run_in(dir, "printf 'Screen_Rate = 3\\r\\n' | '" + program + "' --check - 2>ok.txt"),
            0);
  EXPECT_EQ(testing::read_file(dir.file("ok.txt")), "0 errors and 0 warnings.\n");
}

}  // namespace
}  // namespace tolvane

#endif  // _WIN32
