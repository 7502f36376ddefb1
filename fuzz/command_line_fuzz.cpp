// The command lines: the input as the console's arguments (split at NUL bytes) and as the
// shell's one line. The console's reading asks for one thing, with a usage error exactly when it
// refuses the line; the shell's words hold no double quote, and quoted again and joined they
// split into the same words; a line that makes a job names its input.
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "fuzz/fuzz_check.h"

namespace {

using tolvane::CommandLine;

void check_command_line(const CommandLine& line, std::string_view what) {
  if (!line.usage_error.empty()) return;
  FUZZ_CHECK(line.run_mode == tolvane::RunMode::derived ||
                 line.run_mode == tolvane::RunMode::named ||
                 line.run_mode == tolvane::RunMode::search,
             std::string(what));
  if (line.run_mode == tolvane::RunMode::derived)
    FUZZ_CHECK(line.output_name.empty(), std::string(what));
}

void check_console(std::string_view input) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = input.find('\0', start);
    arguments.emplace_back(input.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (input.empty()) arguments.clear();
  const tolvane::ConsoleCommandLine read = tolvane::read_console_command_line(arguments);
  const bool refused = read.request == tolvane::ConsoleRequest::usage_error;
  FUZZ_CHECK(refused == !read.line.usage_error.empty(), std::string(input));
  if (read.request == tolvane::ConsoleRequest::job) check_command_line(read.line, input);
}

void check_shell(std::string_view input) {
  const std::vector<std::string> words = tolvane::split_command_line(input);
  FUZZ_CHECK(!words.empty(), std::string(input));
  std::string quoted;
  for (const std::string& word : words) {
    FUZZ_CHECK(word.find('"') == std::string::npos, std::string(input));
    if (&word != &words.front()) quoted += ' ';
    quoted += '"' + word + '"';
  }
  FUZZ_CHECK(tolvane::split_command_line(quoted) == words,
             std::string(input) + " quoted again: " + quoted);
  check_command_line(tolvane::read_command_line(words), input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_console(input);
  check_shell(input);
  return 0;
}
