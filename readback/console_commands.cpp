#include "readback/console_commands.h"

#include "readback/explain.h"
#include "readback/get_set.h"
#include "readback/set_file_reading.h"
#include "readback/text_check.h"

namespace tolvane {

CommandOutput run_console_command(FileSystem& fs, Host& host, const ConsoleCommandLine& console,
                                  const ConsoleStreams& streams) {
  const std::vector<std::string>& operands = console.operands;
  const auto operand = [&](std::size_t i) {
    return i < operands.size() ? operands[i] : std::string();
  };
  switch (console.request) {
    case ConsoleRequest::dump:
      return run_dump(fs, host, operand(0), operand(1), console.all, {console.group, console.from});
    case ConsoleRequest::get:
      return run_get(fs, host, operand(0), std::span(operands).subspan(1));
    case ConsoleRequest::diff:
      return run_diff(fs, host, operand(0), operand(1));
    case ConsoleRequest::check: {
      CommandOutput output = run_check(
          fs, {operand(0), console.werror, streams.standard_input, console.stdin_name, &host},
          streams.err);
      output.stopped = host.closing();
      return output;
    }
    case ConsoleRequest::options:
      return run_options(operand(0));
    default:
      return {{}, "tolvane: no such command\n", 2};
  }
}

}  // namespace tolvane
