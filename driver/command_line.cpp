#include "driver/command_line.h"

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

// A switch word: "/a" and "/s" joined, each any number of times.
bool is_switch_word(const std::string& word) {
  if (word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2)
    if (word[i] != '/' || (word[i + 1] != 'a' && word[i + 1] != 's')) return false;
  return true;
}

std::string not_a_switch(const std::string& word, const std::string& output_name) {
  if (word[0] != '/')
    return "tolvane: " + word + " is not a switch; quote a pattern to name several set files: '" +
           pattern_like(output_name) + "'";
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
    switches += words[i];
  }
  if (switches.find("/a") != std::string::npos) line.automatic_update = true;
  if (switches.find("/s") != std::string::npos) line.run_mode = RunMode::search;
  return line;
}

std::vector<std::string> split_command_line(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = text.find(' ', start);
    words.emplace_back(
        text.substr(start, space == std::string_view::npos ? text.npos : space - start));
    if (space == std::string_view::npos) return words;
    start = text.find_first_not_of(' ', space);
    if (start == std::string_view::npos) {
      words.emplace_back();
      return words;
    }
  }
}

ConsoleCommandLine read_console_command_line(const std::vector<std::string>& arguments) {
  ConsoleCommandLine console;
  if (arguments.empty()) {
    console.request = ConsoleRequest::usage_error;
    console.line.usage_error = "tolvane: no text file named";
    return console;
  }
  const std::string& first = arguments[0];
  if (arguments.size() == 1 && (first == "--help" || first == "-h")) {
    console.request = ConsoleRequest::help;
    return console;
  }
  if (arguments.size() == 1 && first == "--version") {
    console.request = ConsoleRequest::version;
    return console;
  }
  if (first == "-s" || first == "--search") {
    if (arguments.size() < 2 || arguments.size() > 3) {
      console.request = ConsoleRequest::usage_error;
      console.line.usage_error = "tolvane: " + first + " takes INPUT and at most one OUTPUT";
      return console;
    }
    console.line.input_name = arguments[1];
    if (arguments.size() == 3) console.line.output_name = arguments[2];
    console.line.run_mode = RunMode::search;
    return console;
  }
  console.line = read_command_line(arguments);
  if (!console.line.usage_error.empty()) console.request = ConsoleRequest::usage_error;
  return console;
}

int job_exit_status(const Job& job) {
  if (job.totals.files_found == 0 || job.totals.out_of_memory) return 2;
  if (job.search_mode) return job.totals.files_containing_all > 0 ? 0 : 1;
  return job.totals.compiled_files == job.totals.files_found ? 0 : 1;
}

}  // namespace tolvane
