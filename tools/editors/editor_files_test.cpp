// The editor files as the editors and the shell read them: bash runs the completion of the
// command line over a directory of texts and set files, and Vim highlights a text with the
// syntax file. A machine without Vim skips its test; CI installs it and sets
// TOLVANE_REQUIRE_EDITORS, which makes a missing editor a failure.
#ifndef _WIN32

#include "tools/editors/editor_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver/option_language.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::has_program;
using testing::run_in;
using testing::TempDir;
using testing::write_file;

// Skipped, or failed where CI asks for every editor (TOLVANE_REQUIRE_EDITORS).
#define REQUIRE_PROGRAM(program)                             \
  do {                                                       \
    if (!has_program(program)) {                             \
      if (std::getenv("TOLVANE_REQUIRE_EDITORS") != nullptr) \
        FAIL() << program << " is not installed";            \
      GTEST_SKIP() << program << " is not installed";        \
    }                                                        \
  } while (false)

// What bash completes for the last word of the line (empty: a new word), sorted, one a line.
std::string completed(const TempDir& dir, const std::string& line) {
  write_file(dir.file("complete.sh"),
             "source '" TOLVANE_EDITORS
             "/bash-completion/tolvane'\n"
             "read -r -a COMP_WORDS <<<\"$1\"\n"
             "[[ $1 == *' ' ]] && COMP_WORDS+=('')\n"
             "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
             "_tolvane\n"
             "for word in \"${COMPREPLY[@]}\"; do echo \"$word\"; done | LC_ALL=C sort "
             ">completed.txt\n");
  EXPECT_EQ(run_in(dir, "bash complete.sh '" + line + "' 2>/dev/null"), 0) << line;
  return testing::read_file(dir.file("completed.txt"));
}

TEST(BashCompletion, CompletesTextsSetFilesSwitchesAndCommandsWhereEachFits) {
  REQUIRE_PROGRAM("bash");
  TempDir dir;
  for (const char* name : {"app.t00", "mail.T00", "app.000", "app.003", "notes.txt"})
    write_file(dir.file(name), "");
  ASSERT_EQ(run_in(dir, "mkdir sets"), 0);
  struct Case {
    std::string line, expected;
  };
  const Case cases[] = {
      // The job: INPUT a text, OUTPUT a set file, then the switches.
      {"tolvane ", "app.t00\nmail.T00\nsets\n"},
      {"tolvane a", "app.t00\n"},
      {"tolvane app.t00 ", "app.000\napp.003\nsets\n"},
      {"tolvane -q app.t00 app.0", "app.000\napp.003\n"},
      {"tolvane app.t00 app.000 /", "/a\n/s\n"},
      // The commands and their operands.
      {"tolvane --dump ", "app.000\napp.003\nsets\n"},
      {"tolvane --dump app.000 ", "app.t00\nmail.T00\nsets\n"},
      {"tolvane --diff app.000 a", "app.000\napp.003\napp.t00\n"},
      {"tolvane --check m", "mail.T00\n"},
      {"tolvane --check --w", "--werror\n"},
      // The options of the usage text.
      {"tolvane --ch", "--check\n"},
      {"tolvane --ver", "--version\n"},
      {"tolvane app.t00 --qu", "--quiet\n"},
      // After --, a word that begins with "-" is a name.
      {"tolvane -- -", ""},
      // --options: the groups by their first word and the options, without regard to case.
      {"tolvane --options Screen_Ra", "Screen_Rate\n"},
      {"tolvane --options hot", "Hot\nHot_Keys\n"},
      {"tolvane --options window#w_to", "Window#W_Top\n"},
      {"tolvane --options Screen_Rate ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(completed(dir, c.line), c.expected) << c.line;
  // "-" after --check is standard input, offered beside the options.
  EXPECT_TRUE(completed(dir, "tolvane --check -").starts_with("-\n--all\n"));
}

TEST(BashCompletion, OffersEveryOptionOfTheUsageText) {
  const std::vector<std::string> options = usage_options(
      "usage: tolvane [OPTION...] INPUT\n"
      "  -s, --search  search as /s does\n"
      "  --check -     the same for the text on standard input\n"
      "  --stdin-name NAME  with --check -: the name\n"
      "  --all         with --dump: every option; -- ends them\n");
  EXPECT_EQ(options, (std::vector<std::string>{"-s", "--search", "--check", "--stdin-name", "--all",
                                               "--dump"}));
}

// The highlight group of each place of a text, as Vim shows it with the syntax file and the
// detection of .t00 texts.
TEST(VimSyntax, HighlightsNamesValuesAndCommentsFromTheTables) {
  REQUIRE_PROGRAM("vim");
  TempDir dir;
  write_file(dir.file("app.t00"),
             "; a comment = with an equals sign\n"
             "Screen_Rate = 45\n"
             "screen_voice = off\n"
             "Scren_Rate = 3\n"
             "Key#15 = Control-Down_Arrow Field_Name Line\n"
             "Window#3-7_Top = 20\n"
             "Window#*h_First_Command = Speak_Window 3\n"
             "Prior_Word = Control-Numpad-Left_Arrow\n"
             "Window#3_Colour = 20\n"
             "Read_Title/Status_of_Current_App = Alt-T\n"
             "Key#15_delay = 5\n");
  struct Place {
    int line, column;
    const char* group;
  };
  // A word that is a keyword of some option and a cursor key command ("Line") is a command
  // in a cursor key's value; a key name is a key in a hot key's.
  const Place places[] = {
      {1, 3, "tolvaneComment"},         {1, 14, "tolvaneComment"},
      {2, 1, "tolvaneOption"},          {2, 13, "tolvaneEquals"},
      {2, 15, "tolvaneNumber"},         {3, 1, "tolvaneOption"},
      {3, 16, "tolvaneKeyword"},        {4, 1, "tolvaneUnknownName"},
      {5, 1, "tolvaneOption"},          {5, 10, "tolvaneKeyLineKey"},
      {5, 18, "tolvaneKeyLineKey"},     {5, 29, "tolvaneKeyLineCommand"},
      {5, 40, "tolvaneKeyLineCommand"}, {6, 1, "tolvaneOption"},
      {6, 14, "tolvaneOption"},         {7, 1, "tolvaneOption"},
      {7, 27, "tolvaneKeyword"},        {7, 40, "tolvaneNumber"},
      {8, 14, "tolvaneKeyLineKey"},     {8, 22, "tolvaneKeyLineKey"},
      {8, 29, "tolvaneKeyLineKey"},     {9, 1, "tolvaneUnknownName"},
      {10, 1, "tolvaneOption"},         {10, 36, "tolvaneKeyLineKey"},
      {11, 1, "tolvaneOption"},         {11, 16, "tolvaneNumber"},
  };
  std::string probe = "let places = []\n";
  std::string expected;
  for (const Place& p : places) {
    probe += "call add(places, '" + std::to_string(p.line) + ":" + std::to_string(p.column) +
             " ' . synIDattr(synID(" + std::to_string(p.line) + ", " + std::to_string(p.column) +
             ", 1), 'name'))\n";
    expected += std::to_string(p.line) + ":" + std::to_string(p.column) + " " + p.group + "\n";
  }
  probe += "call writefile([&filetype] + places, 'places.txt')\nqa!\n";
  write_file(dir.file("probe.vim"), probe);
  ASSERT_EQ(run_in(dir, "timeout 60 vim -u NONE -N -i NONE -n -es --cmd 'set rtp^=" TOLVANE_EDITORS
                        "/vim' -c 'filetype on' -c 'syntax on' -c 'edit app.t00' -S probe.vim "
                        "</dev/null >/dev/null 2>&1"),
            0);
  EXPECT_EQ(testing::read_file(dir.file("places.txt")), "tolvane\n" + expected);
}

}  // namespace
}  // namespace tolvane

#endif
