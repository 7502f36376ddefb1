// How a command line is read, by the console program and the windowed shell alike: the input
// name, the output name (even when it looks like a switch), and the words after them, each made
// of the switches "/a" and "/s" in either case (an empty word is no word). The console program's
// options around them (-s, -q, --help, --version) and its commands beside the job (--dump,
// --diff, --check, --options) with their operands. And what a finished job's outcome means as
// an exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/job.h"

namespace tolvane {

struct CommandLine {
  RunMode run_mode = RunMode::derived;
  std::string input_name;
  std::string output_name;
  bool automatic_update = false;  // "/a"
  // Not empty when the words make no job: what to tell the user instead.
  std::string usage_error;
};

// Reads the words after the program name; at least one is expected. A word after the output
// name that is not made of "/a" and "/s" refuses the whole line: a name there is what a shell
// makes of an unquoted pattern, and compiling the first name alone would go unnoticed; "/x" or
// "/srv/x" would otherwise switch to a search unseen, or not at all.
CommandLine read_command_line(const std::vector<std::string>& words);

// The windowed shell's command line, one text, split into the words above at spaces: the first
// word ends at the first space, and every run of spaces after it ends a word. A line that ends in
// spaces ends in an empty word, so that "APP OUT " still names OUT and "APP " names no output.
// Double quotes hold spaces in a word and are no part of it: "C:\My Sets\APP.T00" is one name,
// as Explorer passes a file name with spaces; "" is an empty word.
std::vector<std::string> split_command_line(std::string_view text);

// What the console program is asked for: a job, its usage or version text, or one of the
// commands that read set files and texts without compiling.
enum class ConsoleRequest { job, usage_error, help, version, dump, diff, check, options };

struct ConsoleCommandLine {
  ConsoleRequest request = ConsoleRequest::job;
  CommandLine line;
  bool quiet = false;  // "-q": nothing for a set file that succeeded without a warning
  // --dump, --diff, --check and --options: the words that are no option, in order.
  std::vector<std::string> operands;
  bool all = false;     // --dump --all: every option, not only what differs from a new set file
  bool werror = false;  // --check --werror: a warning fails the check too
  // --check - --stdin-name NAME: how the messages name the text read from standard input.
  std::string stdin_name;
  // --json with --dump, --diff, --check or --options: the result as one JSON document on
  // standard output. A build without the JSON library refuses it as a usage error.
  bool json = false;
};

// The console program's arguments: its options may stand anywhere, as GNU programs allow, and
// "--" ends them: "-s" or "--search" searches as "/s" does, "-q" or "--quiet" keeps quiet about
// what succeeded, "-h" or "--help" and "--version" ask for the usage or the version. Short
// options may be joined ("-qs"). "--dump SETFILE [TEXTFILE]" (with "--all"), "--diff A B",
// "--check INPUT" (with "--werror"; INPUT "-" is standard input, which "--stdin-name NAME" or
// "--stdin-name=NAME" names in the messages) and "--options [GROUP|OPTION]" ask for one command
// each, which takes the other words as its operands; one of them at a time, and "--all" and
// "--werror" only with theirs. Any other word that begins with "-" is a usage error. The other
// words are the command line above. No argument at all is a usage error. "--json" goes with
// --dump (without TEXTFILE), --diff, --check and --options.
ConsoleCommandLine read_console_command_line(const std::vector<std::string>& arguments);

// The exit status of a finished job: 2 when it ended before any set file was taken up or ran
// out of memory; in
// compile mode 0 when every set file found was compiled; in search mode 0 when at least one set
// file was searched without errors and holds every item; 1 otherwise.
int job_exit_status(const Job& job);

}  // namespace tolvane
