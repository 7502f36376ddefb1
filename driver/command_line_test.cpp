/*
 * Feeds the command line readers tables of argument words and compares what comes back, field by
 * field for lines that are taken and by the whole error text for lines that are refused. The plain
 * reader is tested first, then the splitter whose words go into that same reader, then the console
 * reader, whose result carries a plain command line inside it. The last test skips parsing and
 * maps the counts of a finished job to an exit status. The tests share only the constant quote
 * character, so they may run in any order. Error texts are compared in full, so a change of
 * wording in a reader needs the same change here.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "base/features.h"
#include "base/job.h"

namespace tolvane {
namespace {

// Position decides before spelling does: the first word is the input, the second the output, and
// only words from the third on are read as switches. A filled output word turns the mode from
// derived to named, and "/s" then overrides either with search, while "/a" sets its flag and
// leaves the mode alone. So "app out /a" stays named, and "app out /a /s" ends as search with the
// flag set.
TEST(CommandLineTest, ReadsInputOutputAndSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode run_mode;
    // Empty stands both for a line without a second word and for one whose second word is empty;
    // the reader gives the same result for the two.
    std::string output;
    bool automatic;
  };
  const Case cases[] = {
      {{"app"}, RunMode::derived, "", false},
      {{"app", "out.000"}, RunMode::named, "out.000", false},
      {{"app", "out.0*", "/s"}, RunMode::search, "out.0*", false},
      {{"app", "out", "/a"}, RunMode::named, "out", true},
      {{"app", "out", "/a", "/s"}, RunMode::search, "out", true},
      {{"app", "out", "/a/s"}, RunMode::search, "out", true},  // switches joined in one word
      {{"app", "out", "/s/a/s"}, RunMode::search, "out", true},
      {{"app", "out", "", "/a", ""}, RunMode::named, "out", true},  // an empty word is none
      {{"app", "/s"}, RunMode::named, "/s", false},                 // the second word is the output
      {{"app", ""}, RunMode::derived, "", false},                   // an empty output is none
      {{"app", "", "/s"}, RunMode::search, "", false},
  };
  for (const Case& c : cases) {
    CommandLine line = read_command_line(c.arguments);
    EXPECT_EQ(line.usage_error, "");
    EXPECT_EQ(line.input_name, "app");
    // The cast makes a failure print the mode as a plain number. The word count that follows is
    // only a rough label, since several rows have the same count.
    EXPECT_EQ(static_cast<int>(line.run_mode), static_cast<int>(c.run_mode)) << c.arguments.size();
    EXPECT_EQ(line.output_name, c.output);
    EXPECT_EQ(line.automatic_update, c.automatic);
  }
}

// How this system's command lines quote a pattern.
#ifdef _WIN32
const std::string kQuote = "\"";
#else
// Expected hints are built with this constant, so one table serves both kinds of system. In a
// POSIX shell, single quotes keep the "*" of a pattern from being expanded, which is what the hint
// is meant to achieve.
const std::string kQuote = "'";
#endif

// Switch words in either case, as every switch on Windows is.
TEST(CommandLineTest, SwitchWordsAreTakenInEitherCase) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode run_mode;
    bool automatic;
  };
  // The rows differ from those of the test above in letter case alone, so a reader that compared
  // switches exactly would pass there and fail here.
  const Case cases[] = {
      {{"app", "out", "/S"}, RunMode::search, false},
      {{"app", "out", "/A"}, RunMode::named, true},
      {{"app", "out", "/A/s"}, RunMode::search, true},
      {{"app", "out", "/a", "/S"}, RunMode::search, true},
      {{"app", "/S"}, RunMode::named, false},  // the second word is still the output
  };
  for (const Case& c : cases) {
    const CommandLine line = read_command_line(c.arguments);
    // The last word labels a failure. Calling back() on an empty vector is undefined, so each row
    // added here needs at least one word.
    EXPECT_EQ(line.usage_error, "") << c.arguments.back();
    EXPECT_EQ(static_cast<int>(line.run_mode), static_cast<int>(c.run_mode)) << c.arguments.back();
    EXPECT_EQ(line.automatic_update, c.automatic) << c.arguments.back();
  }
}

// A shell expands an unquoted pattern into the names it matches; compiling the first of them
// alone and taking the others as switches would go unnoticed. The hint to quote is given for a
// name only, in the quotes of this system's command lines.
TEST(CommandLineTest, AWordAfterTheOutputThatIsNoSwitchIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The middle of the longer error: the refused word goes before it, and the suggested pattern, in
  // quotes, after it.
  const std::string hint = " is not a switch; quote a pattern to name several set files: ";
  // A refused word that begins with "/" or "-" gets the list of switches; another word is taken
  // for a name and gets the hint, as "x/a" shows. The pattern comes from the output name, not from
  // the refused word: the extension gives way to ".0*", so "sets/app.000" suggests "sets/app.0*".
  // A dot in a directory is no extension, so "my.dir/out" becomes "my.dir/out.0*". With several
  // bad words the first is named: APP.001, not APP.002.
  const Case cases[] = {
      // Other letters, a path, a lone "/" and what looks like an option are no switches.
      {{"app", "out", "/x"}, "tolvane: /x is not a switch; the switches are /a and /s"},
      {{"app", "out", "/a", "/X"}, "tolvane: /X is not a switch; the switches are /a and /s"},
      {{"app", "out", "/srv/x"}, "tolvane: /srv/x is not a switch; the switches are /a and /s"},
      {{"app", "out", "/"}, "tolvane: / is not a switch; the switches are /a and /s"},
      {{"app", "out", "/as"}, "tolvane: /as is not a switch; the switches are /a and /s"},
      {{"app", "out", "-x"}, "tolvane: -x is not a switch; the switches are /a and /s"},
      {{"APP.T00", "APP.000", "APP.001", "APP.002"},
       "tolvane: APP.001" + hint + kQuote + "APP.0*" + kQuote},
      {{"app", "sets/app.000", "/s", "app.001"},
       "tolvane: app.001" + hint + kQuote + "sets/app.0*" + kQuote},
      {{"app", "out", "x/a"}, "tolvane: x/a" + hint + kQuote + "out.0*" + kQuote},
      {{"app", "my.dir/out", "s"}, "tolvane: s" + hint + kQuote + "my.dir/out.0*" + kQuote},
  };
  // Only the error is compared; the test asks nothing of the other fields of a refused line.
  for (const Case& c : cases) EXPECT_EQ(read_command_line(c.arguments).usage_error, c.error);
  // An empty word is no word at all.
  EXPECT_EQ(read_command_line({"app", "out", "", "/s"}).usage_error, "");
}

// The windowed shell's one text of a command line: words at spaces, double quotes holding
// spaces in a word, then read as above.
TEST(CommandLineTest, TheShellsCommandLineIsSplitAtSpacesOutsideQuotes) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
    RunMode run_mode;
    bool automatic;
  };
  // The texts are C++ literals, so the last row really reads "C:\SETS\" /s with its quotes. The
  // backslash before the closing quote does not escape it: the quote ends there, the word keeps
  // its final backslash, and "/s" becomes the second word and therefore the output, which gives
  // named and not search.
  const Case cases[] = {
      {"APP", {"APP"}, RunMode::derived, false},
      {"APP ", {"APP", ""}, RunMode::derived, false},  // no second word
      {"APP OUT", {"APP", "OUT"}, RunMode::named, false},
      {"APP   OUT", {"APP", "OUT"}, RunMode::named, false},
      {"APP OUT ", {"APP", "OUT", ""}, RunMode::named, false},  // an empty switch text
      {"APP OUT /s", {"APP", "OUT", "/s"}, RunMode::search, false},
      {"APP OUT /a  /s  ", {"APP", "OUT", "/a", "/s", ""}, RunMode::search, true},
      {"APP /s", {"APP", "/s"}, RunMode::named, false},  // the second word is the output
      {" APP", {"", "APP"}, RunMode::named, false},      // the input name is what precedes a space
      {"APP\tOUT", {"APP\tOUT"}, RunMode::derived, false},  // only spaces part words
      // Quoted words, as Explorer passes a name with spaces.
      {"\"C:\\My Sets\\APP.T00\"", {"C:\\My Sets\\APP.T00"}, RunMode::derived, false},
      {"\"My App\" \"My  Sets\\*.0*\" /s",
       {"My App", "My  Sets\\*.0*", "/s"},
       RunMode::search,
       false},
      {"APP \"\" /s", {"APP", "", "/s"}, RunMode::search, false},  // an empty output, quoted
      {"\"APP\"", {"APP"}, RunMode::derived, false},
      {"My\" \"App OUT", {"My App", "OUT"}, RunMode::named, false},        // quotes within a word
      {"\"My App", {"My App"}, RunMode::derived, false},                   // quoted to the end
      {"\"C:\\SETS\\\" /s", {"C:\\SETS\\", "/s"}, RunMode::named, false},  // no escapes
  };
  for (const Case& c : cases) {
    // The words are compared before they are read, so a failure here points at the splitting and
    // one further down alone at the reading.
    EXPECT_EQ(split_command_line(c.text), c.words) << c.text;
    const CommandLine line = read_command_line(split_command_line(c.text));
    // The row that starts with a space passes too: its input name is empty, and the reader raises
    // no usage error for that.
    EXPECT_EQ(line.usage_error, "") << c.text;
    EXPECT_EQ(static_cast<int>(line.run_mode), static_cast<int>(c.run_mode)) << c.text;
    EXPECT_EQ(line.automatic_update, c.automatic) << c.text;
  }
  // The splitter judges no word; the refusal comes from the reader, with the same text as for
  // words passed separately.
  EXPECT_EQ(read_command_line(split_command_line("APP OUT /X")).usage_error,
            "tolvane: /X is not a switch; the switches are /a and /s");
  // A name with a space, unquoted, is two words.
  EXPECT_EQ(read_command_line(split_command_line("APP My Sets.000")).usage_error,
            "tolvane: Sets.000 is not a switch; quote a pattern to name several set files: " +
                kQuote + "My.0*" + kQuote);
}

// The console's options stand anywhere, "--" ends them, and short ones may be joined.
TEST(CommandLineTest, TheConsolesOptionsStandAnywhere) {
  struct Case {
    std::vector<std::string> arguments;
    ConsoleRequest request;
    RunMode run_mode;
    std::string input, output;
    bool quiet, automatic;
  };
  const auto job = ConsoleRequest::job;
  const auto help = ConsoleRequest::help;
  const auto version = ConsoleRequest::version;
  const RunMode derived = RunMode::derived, named = RunMode::named, search = RunMode::search;
  // Words are read from left to right, and a request for help or version ends the reading. In
  // "-qh" the q has already set quiet when h asks for help, and "--bogus" after "--help" is not
  // judged. In "app -- -- /s" the first "--" ends the options and the second is an ordinary word,
  // here the output name. "/s" still searches, because the words left over go through the plain
  // reader, where "--" has no effect.
  const Case cases[] = {
      {{"--help"}, help, derived, "", "", false, false},
      {{"-h"}, help, derived, "", "", false, false},
      {{"--version"}, version, derived, "", "", false, false},
      {{"app", "out", "--help"}, help, derived, "", "", false, false},
      // The first that asks for a text decides.
      {{"-q", "--version", "--help"}, version, derived, "", "", true, false},
      {{"-qh"}, help, derived, "", "", true, false},
      {{"--help", "--bogus"}, help, derived, "", "", false, false},
      {{"app"}, job, derived, "app", "", false, false},
      {{"-s", "app"}, job, search, "app", "", false, false},
      {{"app", "-s"}, job, search, "app", "", false, false},
      {{"--search", "app", "x.0*"}, job, search, "app", "x.0*", false, false},
      {{"app", "--search", "x.0*"}, job, search, "app", "x.0*", false, false},
      {{"app", "x.0*", "/a", "-s"}, job, search, "app", "x.0*", false, true},
      {{"-q", "app"}, job, derived, "app", "", true, false},
      {{"app", "out", "--quiet"}, job, named, "app", "out", true, false},
      {{"-qs", "app"}, job, search, "app", "", true, false},
      {{"app", "-sq", "out", "/a"}, job, search, "app", "out", true, true},
      // "--" ends the options: the words after it are names, even those that begin with "-".
      {{"--", "-s"}, job, derived, "-s", "", false, false},
      {{"-q", "--", "-app", "--help"}, job, named, "-app", "--help", true, false},
      {{"app", "--", "--", "/s"}, job, search, "app", "--", false, false},
      {{"app", "", "-s"}, job, search, "app", "", false, false},  // "" is no option
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& word : c.arguments) words += " " + word;
    // Every failure in this round of the loop then shows the full argument list, so the single
    // checks need no label of their own.
    SCOPED_TRACE(words);
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    EXPECT_EQ(console.request, c.request);
    EXPECT_EQ(console.line.usage_error, "");
    EXPECT_EQ(console.quiet, c.quiet);
    // A help or version row describes no job, so its names and mode are not compared. Quiet is
    // checked above this line because an option read before the request still counts.
    if (c.request != job) continue;
    EXPECT_EQ(static_cast<int>(console.line.run_mode), static_cast<int>(c.run_mode));
    EXPECT_EQ(console.line.input_name, c.input);
    EXPECT_EQ(console.line.output_name, c.output);
    EXPECT_EQ(console.line.automatic_update, c.automatic);
  }
}

// Any other word that begins with "-" is a usage error that names it.
TEST(CommandLineTest, TheConsolesUsageErrorsNameTheWord) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The error names the whole word as typed, so "-qx" is reported and not just its x. A long
  // option must be spelled out: "--sea" is refused although it could only mean "--search".
  // "--bogus --help" is an error where "--help --bogus" is not, because the first word that
  // settles the matter wins. In the last row "--" has ended the options, so "-x" reaches the plain
  // reader as a third word and is called no switch rather than no option.
  const Case cases[] = {
      {{}, "tolvane: no text file named"},
      {{"-s"}, "tolvane: no text file named"},
      {{"-q", "--"}, "tolvane: no text file named"},
      {{"--verbose", "app"}, "tolvane: --verbose is not an option"},
      {{"app", "-x"}, "tolvane: -x is not an option"},
      {{"app", "-qx"}, "tolvane: -qx is not an option"},
      {{"app", "-S"}, "tolvane: -S is not an option"},  // options keep their case
      {{"app", "-"}, "tolvane: - is not an option"},
      {{"app", "---"}, "tolvane: --- is not an option"},
      {{"--search=x", "app"}, "tolvane: --search=x is not an option; --search takes no value"},
      {{"app", "--quiet=yes"}, "tolvane: --quiet=yes is not an option; --quiet takes no value"},
      {{"--sea", "app"}, "tolvane: --sea is not an option"},
      {{"--bogus", "--help"}, "tolvane: --bogus is not an option"},
      // With the options taken out, what is left is read as a command line.
      {{"-s", "APP.T00", "APP.000", "APP.001"},
       "tolvane: APP.001 is not a switch; quote a pattern to name several set files: " + kQuote +
           "APP.0*" + kQuote},
      {{"app", "out", "--", "-x"}, "tolvane: -x is not a switch; the switches are /a and /s"},
  };
  for (const Case& c : cases) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    // A refusal shows in two places, the request and the text inside the plain command line; both
    // are checked, since either could be right without the other.
    EXPECT_EQ(console.request, ConsoleRequest::usage_error) << c.error;
    EXPECT_EQ(console.line.usage_error, c.error);
  }
}

// --dump, --diff, --check and --options take the other words as their operands.
TEST(CommandLineTest, TheConsolesCommandsTakeTheirOperands) {
  struct Case {
    std::vector<std::string> arguments;
    ConsoleRequest request;
    std::vector<std::string> operands;
    bool all, werror;
  };
  // Operands are gathered from both sides of the command word in the order they stand, so "app.000
  // --dump app.t00 --all" gives two operands and the flag. After "--" a word such as "-app" is an
  // operand. A request for help replaces the command already read and leaves no operands.
  const Case cases[] = {
    {{"--dump", "app.000"}, ConsoleRequest::dump, {"app.000"}, false, false},
    {{"app.000", "--dump", "app.t00", "--all"},
     ConsoleRequest::dump,
     {"app.000", "app.t00"},
     true,
     false},
    {{"--diff", "a.000", "b.000"}, ConsoleRequest::diff, {"a.000", "b.000"}, false, false},
    {{"--check", "--werror", "app"}, ConsoleRequest::check, {"app"}, false, true},
    {{"--check", "--", "-app"}, ConsoleRequest::check, {"-app"}, false, false},
    {{"--options"}, ConsoleRequest::options, {}, false, false},
    {{"--options", "Screen_Rate"}, ConsoleRequest::options, {"Screen_Rate"}, false, false},
    {{"--dump", "--help"}, ConsoleRequest::help, {}, false, false},
#if TOLVANE_HAVE_JSON
    {{"--lsp"}, ConsoleRequest::lsp, {}, false, false},
#endif
  };
  for (const Case& c : cases) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    // For a row that was wrongly refused, the added text shows the reader's own reason.
    EXPECT_EQ(console.request, c.request) << console.line.usage_error;
    EXPECT_EQ(console.operands, c.operands);
    EXPECT_EQ(console.all, c.all);
    EXPECT_EQ(console.werror, c.werror);
  }
  struct Refused {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The rows fix how many operands a command takes: one or two for --dump, exactly two for --diff,
  // one for --check, none or one for --options. When two commands meet, the later is said not to
  // go with the earlier. An option is reported by its long name even when typed short, so "-s"
  // appears as --search. A value after "=" gets a different answer for a command that has
  // operands, which shows how to write them, than for a flag, which takes no value.
  const Refused refused[] = {
    {{"--dump"}, "tolvane: --dump takes SETFILE [TEXTFILE]"},
    {{"--dump", "a", "b", "c"}, "tolvane: --dump takes SETFILE [TEXTFILE]"},
    {{"--diff", "a"}, "tolvane: --diff takes A B"},
    {{"--check"}, "tolvane: --check takes INPUT"},
    {{"--options", "a", "b"}, "tolvane: --options takes [GROUP|OPTION]"},
    {{"--dump", "a", "--check"}, "tolvane: --check does not go with --dump"},
    {{"--check", "a", "--all"}, "tolvane: --all goes with --dump only"},
    {{"--dump", "a", "--werror"}, "tolvane: --werror goes with --check only"},
    {{"app", "--all"}, "tolvane: --all goes with --dump only"},
    {{"-s", "--dump", "a"}, "tolvane: --search does not go with --dump"},
    {{"--dump=a"}, "tolvane: --dump=a is not an option; write --dump SETFILE [TEXTFILE]"},
    {{"--werror=1", "--check", "a"},
     "tolvane: --werror=1 is not an option; --werror takes no value"},
    {{"--lsp", "app"}, "tolvane: --lsp takes no operand"},
    {{"--lsp=stdio"}, "tolvane: --lsp=stdio is not an option; --lsp takes no value"},
    {{"--lsp", "--check", "a"}, "tolvane: --check does not go with --lsp"},
#if !TOLVANE_HAVE_JSON
    {{"--lsp"}, "tolvane: --lsp: this build has no JSON support"},
#endif
  };
  for (const Refused& c : refused) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    EXPECT_EQ(console.request, ConsoleRequest::usage_error) << c.error;
    EXPECT_EQ(console.line.usage_error, c.error);
  }
}

// "-" is standard input for --check, which --stdin-name names; for the rest it stays no name.
TEST(CommandLineTest, CheckReadsStandardInputByADashAndNamesIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string stdin_name;
  };
  // The second row puts "-" before --check, so a lone dash cannot be refused at the moment it is
  // met; whether it is allowed depends on words that may come later. In the last row "-x" directly
  // follows --stdin-name and is taken as its value, not as an option.
  const Case cases[] = {
      {{"--check", "-"}, ""},
      {{"-", "--check", "--stdin-name", "app.t00"}, "app.t00"},
      {{"--stdin-name=sets/app.t00", "--check", "-"}, "sets/app.t00"},
      {{"--check", "-", "--stdin-name", "-x"}, "-x"},
  };
  for (const Case& c : cases) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    EXPECT_EQ(console.request, ConsoleRequest::check) << console.line.usage_error;
    // The operand stays "-" whatever name was given; the name is kept in its own field and does
    // not replace it.
    EXPECT_EQ(console.operands, std::vector<std::string>{"-"});
    EXPECT_EQ(console.stdin_name, c.stdin_name);
  }
  struct Refused {
    std::vector<std::string> arguments;
    std::string error;
  };
  // A dash under --dump gets the same error as one without a command. A name for standard input is
  // refused when the operand of --check is a file, as with "app", and also when there is no
  // --check at all.
  const Refused refused[] = {
      {{"-"}, "tolvane: - is not an option"},
      {{"app", "-"}, "tolvane: - is not an option"},
      {{"--dump", "-"}, "tolvane: - is not an option"},
      {{"--check", "-", "--stdin-name"}, "tolvane: --stdin-name takes NAME"},
      {{"--check", "app", "--stdin-name", "x"}, "tolvane: --stdin-name goes with --check - only"},
      {{"app", "--stdin-name=x"}, "tolvane: --stdin-name goes with --check - only"},
  };
  for (const Refused& c : refused) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    EXPECT_EQ(console.request, ConsoleRequest::usage_error) << c.error;
    EXPECT_EQ(console.line.usage_error, c.error);
  }
}

// --get and --set take a set file and the options or lines after it; --group and --from go
// with --dump, as the next word or after "=".
TEST(CommandLineTest, GetSetAndTheDumpsGroupAndBase) {
  struct Case {
    std::vector<std::string> arguments;
    ConsoleRequest request;
    std::vector<std::string> operands;
    std::string group, from;
    // Rows may stop after their operands: members left out at the end become empty strings, and
    // quiet becomes false. A row that sets only quiet must still write both empty strings before
    // it.
    bool quiet = false;
  };
  // Each "OPTION = VALUE" is one argument and is kept as it stands, spaces included. The values of
  // --group and --from are not operands: "--dump a.000 --from b.000" leaves only a.000. They are
  // taken even when they begin with "-", as the next word or after "=".
  const Case cases[] = {
      {{"--get", "app.000", "Screen_Rate", "Key#15"},
       ConsoleRequest::get,
       {"app.000", "Screen_Rate", "Key#15"}},
      {{"--set", "app.000", "Screen_Rate = 50"},
       ConsoleRequest::set,
       {"app.000", "Screen_Rate = 50"}},
      {{"-q", "--set", "app.000", "a = 1", "b = 2"},
       ConsoleRequest::set,
       {"app.000", "a = 1", "b = 2"},
       "",
       "",
       true},
      {{"--dump", "--group", "Screen_options", "app.000"},
       ConsoleRequest::dump,
       {"app.000"},
       "Screen_options"},
      {{"--group=hot", "--dump", "app.000", "my.t00"},
       ConsoleRequest::dump,
       {"app.000", "my.t00"},
       "hot"},
      {{"--dump", "a.000", "--from", "b.000"}, ConsoleRequest::dump, {"a.000"}, "", "b.000"},
      {{"--dump", "a.000", "--from=--x", "--group", "-y"},
       ConsoleRequest::dump,
       {"a.000"},
       "-y",
       "--x"},
  };
  for (const Case& c : cases) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    EXPECT_EQ(console.request, c.request) << console.line.usage_error;
    EXPECT_EQ(console.operands, c.operands);
    EXPECT_EQ(console.group, c.group);
    EXPECT_EQ(console.from, c.from);
    EXPECT_EQ(console.quiet, c.quiet);
  }
  struct Refused {
    std::vector<std::string> arguments;
    std::string error;
  };
  // An empty value counts as a missing one, whether written "--group=" or as an empty word after
  // --from. For --set, a "*" or "?" in the set file name is enough to refuse the line. In the last
  // row "b" belongs to --from, so the operands are "a" and "x.t00"; the second is a TEXTFILE,
  // which --json rules out.
  const Refused refused[] = {
      {{"--get", "app.000"}, "tolvane: --get takes SETFILE OPTION..."},
      {{"--set", "app.000"}, "tolvane: --set takes SETFILE 'OPTION = VALUE'..."},
      {{"--set", "app.0*", "Screen_Rate = 1"},
       "tolvane: --set takes one set file, not a pattern: app.0*"},
      {{"--set", "app.00?", "Screen_Rate = 1"},
       "tolvane: --set takes one set file, not a pattern: app.00?"},
      {{"-q", "--get", "app.000", "x"}, "tolvane: --quiet does not go with --get"},
      {{"--get", "app.000", "x", "--all"}, "tolvane: --all goes with --dump only"},
      {{"--set", "a", "x", "--dump"}, "tolvane: --dump does not go with --set"},
      {{"--dump", "app.000", "--group"}, "tolvane: --group takes NAME"},
      {{"--dump", "app.000", "--group="}, "tolvane: --group takes NAME"},
      {{"--dump", "app.000", "--from", ""}, "tolvane: --from takes BASE"},
      {{"--get", "a", "x", "--group", "y"}, "tolvane: --group goes with --dump only"},
      {{"--diff", "a", "b", "--from=c"}, "tolvane: --from goes with --dump only"},
      {{"app", "--from", "c"}, "tolvane: --from goes with --dump only"},
      {{"--get", "a", "x", "--json"}, "tolvane: --json does not go with --get"},
      {{"--json", "--set", "a", "x = 1"}, "tolvane: --json does not go with --set"},
      {{"--dump", "a", "--from", "b", "x.t00", "--json"},
       "tolvane: --dump --json writes the dump on standard output, into no TEXTFILE"},
  };
  for (const Refused& c : refused) {
    const ConsoleCommandLine console = read_console_command_line(c.arguments);
    EXPECT_EQ(console.request, ConsoleRequest::usage_error) << c.error;
    EXPECT_EQ(console.line.usage_error, c.error);
  }
}

// The status depends on the mode: compiling compares the files compiled with the files found,
// while searching asks whether at least one file holds every item.
TEST(CommandLineTest, ExitStatusFollowsTheJobsOutcome) {
  struct Case {
    bool search;
    int found, compiled, containing_all, status;
  };
  // No file found has to be decided first: in compile mode 0 compiled equals 0 found, which would
  // otherwise pass as success. Two found and one compiled gives 1. In search mode 3 files searched
  // with none holding everything gives 1, while 1 of 3 searched and that one holding everything
  // gives 0, so the files that failed do not spoil a hit.
  const Case cases[] = {
      {false, 0, 0, 0, 2},  // ended before any set file
      {false, 2, 2, 0, 0}, {false, 2, 1, 0, 1}, {false, 1, 0, 0, 1},
      {true, 0, 0, 0, 2},  {true, 3, 3, 0, 1},  {true, 3, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // A new job for each row keeps counts from carrying over; whatever is not set below stays as a
    // new job has it.
    Job job;
    job.search_mode = c.search;
    job.totals.files_found = c.found;
    job.totals.compiled_files = c.compiled;
    job.totals.files_containing_all = c.containing_all;
    EXPECT_EQ(job_exit_status(job), c.status);
  }
}

}  // namespace
}  // namespace tolvane
