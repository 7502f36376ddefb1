// The language server in real editors: Neovim's own client and Emacs's Eglot start
// `tolvane --lsp` on a text with errors and a warning, and get each of them at its line and
// column with the message and severity of --check; Neovim completes a name, shows its range on
// hover and formats a text. A machine without the editor skips its test (CI installs both and
// sets TOLVANE_REQUIRE_EDITORS, which makes a missing editor a failure); a build without JSON
// has no server and skips both.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/features.h"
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

// Skipped, or failed where CI asks for every editor.
#define REQUIRE_EDITOR(program, package)                                                   \
  do {                                                                                     \
    if (!TOLVANE_HAVE_JSON) GTEST_SKIP() << "this build has no JSON support, so no --lsp"; \
    if (!has_program(program)) {                                                           \
      if (std::getenv("TOLVANE_REQUIRE_EDITORS") != nullptr)                               \
        FAIL() << program << " is not installed (Debian's " << package << ")";             \
      GTEST_SKIP() << program << " is not installed (Debian's " << package << ")";         \
    }                                                                                      \
  } while (false)

// A mistake in the name, in a window option after a range, in a value after a tab and in a
// cursor key's command, and a hot key that takes another's combination.
constexpr const char* kText =
    "Screen_Rate = 5\n"
    "Screen_Voise = 3\n"
    "Window#3-5_Lefft = 4\n"
    "\tScreen_Rate = 0\n"
    "Key#03 = Control-Left_Arrow Wurd\n"
    "Prior_Word = Alt-A\n"
    "Next_Word = Alt-A\n";
constexpr int kDiagnostics = 5;

// What --check says of the text, with the notes and the count left out: each diagnostic as the
// tests write it.
constexpr const char* kDiagnosticLines =
    "app.t00:2:1: error: 'screen_voise' is not a legal Orvanex option.\n"
    "app.t00:3:12: error: lefft is not a user window option.\n"
    "app.t00:4:16: error: Value for Screen_Rate must be between 1 and 100.\n"
    "app.t00:5:29: error: Cursor key command 2 is invalid.\n"
    "app.t00:7:13: warning: hot_key_4 Prior_Word is being replaced by hot_key_6 Next_Word.\n";

// The text written, and --check's errors and warnings checked to be those above.
void write_text(const TempDir& dir) {
  write_file(dir.file("app.t00"), kText);
  const Finished check = run_program(dir, {"--check", "app.t00"});
  std::string lines;
  for (std::size_t start = 0, end; start < check.err.size(); start = end + 1) {
    end = check.err.find('\n', start);
    const std::string line = check.err.substr(start, end - start);
    if (line.find(": error: ") != std::string::npos ||
        line.find(": warning: ") != std::string::npos)
      lines += line + "\n";
  }
  ASSERT_EQ(lines, kDiagnosticLines) << check.err;
}

std::string environment(const TempDir& dir) {
  return "TOLVANE='" TOLVANE_BINARY "' DIAGNOSTICS=" + std::to_string(kDiagnostics) + " HOME='" +
         dir.path() + "' ";
}

TEST(LanguageServerInEditors, NeovimGetsTheDiagnosticsCompletionHoverAndFormatting) {
  REQUIRE_EDITOR("nvim", "neovim");
  TempDir dir;
  write_text(dir);
  ASSERT_EQ(
      run_in(dir,
             environment(dir) +
                 "timeout 120 nvim --headless -u NONE -i NONE -n -c 'luafile " TOLVANE_EDITOR_TESTS
                 "/neovim_lsp.lua' </dev/null >nvim.log 2>&1"),
      0)
      << testing::read_file(dir.file("nvim.log"));
  EXPECT_EQ(testing::read_file(dir.file("results.txt")),
            std::string(kDiagnosticLines) +
                "completion of Screen_R offers Screen_Rate: true\n"
                "hover on Screen_Rate gives its range: true\n"
                "formatted: Screen_Rate = 45\n"
                "formatted: ; a comment  =  kept\n"
                "formatted: Screen_Voice = On\n");
}

TEST(LanguageServerInEditors, EmacsEglotGetsTheDiagnostics) {
  REQUIRE_EDITOR("emacs", "emacs-nox");
  // Eglot is part of Emacs from version 29; Debian's Emacs 28 takes it from elpa-eglot.
  const std::string has_eglot = "emacs --batch --eval \"(require 'eglot)\" >/dev/null 2>&1";
  if (std::system(has_eglot.c_str()) != 0) {
    if (std::getenv("TOLVANE_REQUIRE_EDITORS") != nullptr)
      FAIL() << "Emacs has no Eglot (Debian's elpa-eglot)";
    GTEST_SKIP() << "Emacs has no Eglot (Debian's elpa-eglot)";
  }
  TempDir dir;
  write_text(dir);
  ASSERT_EQ(run_in(dir, environment(dir) + "timeout 120 emacs --batch -l " TOLVANE_EDITOR_TESTS
                                           "/emacs_lsp.el </dev/null >emacs.log 2>&1"),
            0)
      << testing::read_file(dir.file("emacs.log"));
  EXPECT_EQ(testing::read_file(dir.file("results.txt")), kDiagnosticLines)
      << testing::read_file(dir.file("emacs.log"));
}

}  // namespace
}  // namespace tolvane

#endif
