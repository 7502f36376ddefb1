#include "driver/command_line.h"

#include "base/ascii.h"
#include "base/features.h"

namespace tolvane {
namespace {

// The pattern that names every set file like `name`: its extension cut after its first
// character and a "*" put there (APP.000 gives APP.0*); a name without one takes ".0*".
std::string pattern_like(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t separator = name.find_last_of("/\\");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return name + ".0*";
  return name.substr(0, dot + 2) + "*";
}

// How a pattern is quoted on this system's command lines, so that nothing expands it: in single
// quotes for a POSIX shell, in double quotes on Windows.
#ifdef _WIN32
constexpr char kQuote = '"';
#else
constexpr char kQuote = '\'';
#endif

// A switch word: "/a" and "/s" joined, each any number of times, in either case as every switch
// on Windows is.
bool is_switch_word(const std::string& word) {
  if (word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    const char letter = to_lower_ascii(word[i + 1]);
    if (word[i] != '/' || (letter != 'a' && letter != 's')) return false;
  }
  return true;
}

// A word that is no switch. A name there is most likely one of those a shell made of an unquoted
// pattern, and quoting is the cure; a word that looks like a switch or an option is none.
std::string not_a_switch(const std::string& word, const std::string& output_name) {
  if (word[0] != '/' && word[0] != '-')
    return "tolvane: " + word +
           " is not a switch; quote a pattern to name several set files: " + kQuote +
           pattern_like(output_name) + kQuote;
  return "tolvane: " + word + " is not a switch; the switches are /a and /s";
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& words) {
  CommandLine line;
  if (words.empty()) return line;
  line.input_name = words[0];
  if (words.size() >= 2) {
    line.output_name = words[1];
    if (!line.output_name.empty() || words.size() > 2) line.run_mode = RunMode::named;
  }
  std::string switches;
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (words[i].empty()) continue;
    if (!is_switch_word(words[i])) {
      line.usage_error = not_a_switch(words[i], line.output_name);
      return line;
    }
    for (char c : words[i]) switches += to_lower_ascii(c);
  }
  if (switches.find("/a") != std::string::npos) line.automatic_update = true;
  if (switches.find("/s") != std::string::npos) line.run_mode = RunMode::search;
  return line;
}

std::vector<std::string> split_command_line(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  std::size_t position = 0;
  for (;;) {
    for (; position < text.size() && (quoted || text[position] != ' '); ++position) {
      if (text[position] == '"')
        quoted = !quoted;
      else
        word += text[position];
    }
    words.push_back(std::move(word));
    word.clear();
    if (position == text.size()) return words;
    position = text.find_first_not_of(' ', position);
    if (position == std::string_view::npos) {
      words.emplace_back();
      return words;
    }
  }
}

namespace {

ConsoleCommandLine refuse(std::string reason) {
  ConsoleCommandLine console;
  console.request = ConsoleRequest::usage_error;
  console.line.usage_error = std::move(reason);
  return console;
}

struct CommandWord {
  std::string_view word;
  ConsoleRequest request;
  std::size_t fewest;  // operands
  std::size_t most;
  std::string_view operands;  // as the usage error names them
};
constexpr CommandWord kCommandWords[] = {
    {"--dump", ConsoleRequest::dump, 1, 2, "SETFILE [TEXTFILE]"},
    {"--diff", ConsoleRequest::diff, 2, 2, "A B"},
    {"--check", ConsoleRequest::check, 1, 1, "INPUT"},
    {"--options", ConsoleRequest::options, 0, 1, "[GROUP|OPTION]"},
};

const CommandWord* command_word(std::string_view word) {
  for (const CommandWord& command : kCommandWords)
    if (command.word == word) return &command;
  return nullptr;
}

// A word that begins with "-" and names no option of the console program.
ConsoleCommandLine refuse_option(const std::string& word) {
  const std::size_t equals = word.find('=');
  if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
    const std::string name = word.substr(0, equals);
    for (const CommandWord& command : kCommandWords)
      if (name == command.word)
        return refuse("tolvane: " + word + " is not an option; write " + name + " " +
                      std::string(command.operands));
    if (name == "--search" || name == "--quiet" || name == "--help" || name == "--version" ||
        name == "--all" || name == "--werror" || name == "--json")
      return refuse("tolvane: " + word + " is not an option; " + name + " takes no value");
  }
  return refuse("tolvane: " + word + " is not an option");
}

// Why --json cannot go with the command asked for; empty when it can, or was not given.
std::string json_refusal(const ConsoleCommandLine& console, const CommandWord* command,
                         std::size_t operands) {
  if (!console.json) return {};
  if (!kHaveJson) return "tolvane: --json: this build has no JSON support";
  if (command == nullptr) return "tolvane: --json goes with --dump, --diff, --check or --options";
  if (command->request == ConsoleRequest::dump && operands > 1)
    return "tolvane: --dump --json writes the dump on standard output, into no TEXTFILE";
  return {};
}

// The command asked for, its operands and the options that go with it checked.
ConsoleCommandLine command_request(ConsoleCommandLine console, const CommandWord& command,
                                   std::vector<std::string> operands, bool search,
                                   bool stdin_named) {
  const std::string word(command.word);
  if (search) return refuse("tolvane: --search does not go with " + word);
  if (console.quiet) return refuse("tolvane: --quiet does not go with " + word);
  if (console.all && command.request != ConsoleRequest::dump)
    return refuse("tolvane: --all goes with --dump only");
  if (console.werror && command.request != ConsoleRequest::check)
    return refuse("tolvane: --werror goes with --check only");
  // A lone "-" is standard input, for --check alone; for the rest it is no name.
  for (const std::string& operand : operands)
    if (operand == "-" && command.request != ConsoleRequest::check) return refuse_option(operand);
  if (stdin_named &&
      (command.request != ConsoleRequest::check || operands.size() != 1 || operands.front() != "-"))
    return refuse("tolvane: --stdin-name goes with --check - only");
  if (operands.size() < command.fewest || operands.size() > command.most)
    return refuse("tolvane: " + word + " takes " + std::string(command.operands));
  if (std::string json = json_refusal(console, &command, operands.size()); !json.empty())
    return refuse(std::move(json));
  console.request = command.request;
  console.operands = std::move(operands);
  return console;
}

}  // namespace

ConsoleCommandLine read_console_command_line(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return refuse("tolvane: no text file named");
  ConsoleCommandLine console;
  bool search = false;
  bool options_ended = false;
  bool stdin_named = false;
  bool takes_stdin_name = false;  // the word before was --stdin-name
  bool dash = false;              // a lone "-": standard input, for --check alone
  const CommandWord* command = nullptr;
  std::vector<std::string> words;
  // The options in the order given: the first that asks for the usage or the version, or that
  // is none, decides.
  for (const std::string& word : arguments) {
    if (takes_stdin_name) {
      // "--stdin-name NAME": the next word is the name, whatever it looks like.
      console.stdin_name = word;
      takes_stdin_name = false;
    } else if (options_ended || word.empty() || word[0] != '-') {
      words.push_back(word);
    } else if (word == "-") {
      words.push_back(word);
      dash = true;
    } else if (word == "--stdin-name") {
      stdin_named = true;
      takes_stdin_name = true;
    } else if (word.rfind("--stdin-name=", 0) == 0) {
      stdin_named = true;
      console.stdin_name = word.substr(std::string_view("--stdin-name=").size());
    } else if (word == "--") {
      options_ended = true;
    } else if (word == "--json") {
      console.json = true;
    } else if (word.rfind("--", 0) == 0) {
      if (word == "--search") {
        search = true;
      } else if (word == "--quiet") {
        console.quiet = true;
      } else if (word == "--help" || word == "--version") {
        console.request = word == "--help" ? ConsoleRequest::help : ConsoleRequest::version;
        return console;
      } else if (const CommandWord* asked = command_word(word)) {
        if (command != nullptr && command != asked)
          return refuse("tolvane: " + word + " does not go with " + std::string(command->word));
        command = asked;
      } else if (word == "--all") {
        console.all = true;
      } else if (word == "--werror") {
        console.werror = true;
      } else {
        return refuse_option(word);
      }
    } else {
      // Short options, one or several joined; a lone "-" is none.
      if (word.size() == 1) return refuse_option(word);
      for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] == 's') {
          search = true;
        } else if (word[i] == 'q') {
          console.quiet = true;
        } else if (word[i] == 'h') {
          console.request = ConsoleRequest::help;
          return console;
        } else {
          return refuse_option(word);
        }
      }
    }
  }
  if (takes_stdin_name) return refuse("tolvane: --stdin-name takes NAME");
  if (command != nullptr)
    return command_request(console, *command, std::move(words), search, stdin_named);
  if (dash) return refuse_option("-");
  if (stdin_named) return refuse("tolvane: --stdin-name goes with --check - only");
  if (console.all) return refuse("tolvane: --all goes with --dump only");
  if (console.werror) return refuse("tolvane: --werror goes with --check only");
  if (console.json) return refuse(json_refusal(console, nullptr, 0));
  if (words.empty()) return refuse("tolvane: no text file named");
  console.line = read_command_line(words);
  if (!console.line.usage_error.empty()) {
    console.request = ConsoleRequest::usage_error;
    return console;
  }
  if (search) console.line.run_mode = RunMode::search;
  return console;
}

int job_exit_status(const Job& job) {
  if (job.totals.files_found == 0 || job.totals.out_of_memory || job.totals.torn_set_file) return 2;
  if (job.search_mode) return job.totals.files_containing_all > 0 ? 0 : 1;
  return job.totals.compiled_files == job.totals.files_found ? 0 : 1;
}

}  // namespace tolvane
