/*
 * Routes a parsed command line to the dump, diff, check or options command and returns its output,
 * exit status and whether the host stopped it. With --json the command fills records instead, and
 * its standard output is replaced by a document made from them. Both routes take their operands
 * from the same lookup and share the convention that status 2 means no result.
 */
#include "readback/console_commands.h"

#include "base/features.h"
#include "readback/explain.h"
#include "readback/json_output.h"
#include "readback/set_file_reading.h"
#include "readback/text_check.h"

namespace tolvane {

namespace {

// The command's result as one JSON document on standard output; what it says on standard error
// otherwise stays there, and a result that cannot be had (exit status 2) gives no document.
CommandOutput run_json_command(FileSystem& fs, Host& host, const ConsoleCommandLine& console,
                               const ConsoleStreams& streams, const std::string& first,
                               const std::string& second) {
#if TOLVANE_HAVE_JSON
  CommandOutput output;
  switch (console.request) {
    case ConsoleRequest::dump: {
      SetImageDump dump;
      output = run_dump(fs, host, first, console.all, dump);
      if (!output.stopped && output.status != 2) output.out = dump_json(first, console.all, dump);
      return output;
    }
    case ConsoleRequest::diff: {
      SetFileDiff diff;
      output = run_diff(fs, host, first, second, diff);
      // Status 1 still gets its document; only 2 or a stop leaves it out.
      if (!output.stopped && output.status != 2) output.out = diff_json(first, second, diff);
      return output;
    }
    case ConsoleRequest::check: {
      CheckRecords check;
      output = run_check(
          fs, {first, console.werror, streams.standard_input, console.stdin_name, &host}, check);
      // Must come before the next line: a check cut short by closing would otherwise be written as
      // a complete document.
      output.stopped = output.stopped || host.closing();
      if (!output.stopped && output.status != 2) output.out = check_json(check, console.werror);
      return output;
    }
    case ConsoleRequest::options: {
      std::vector<ExplainedGroupRecord> groups;
      output = run_options(first, groups);
      // An unknown topic returns status 2 with no groups, so standard output stays empty.
      if (output.status != 2) output.out = options_json(first, groups);
      return output;
    }
    default:
      break;
  }
#else
  (void)fs, (void)host, (void)streams, (void)first, (void)second;
#endif
  (void)console;
  // Without TOLVANE_HAVE_JSON every request ends here, before any command runs.
  return {{}, "tolvane: --json: this build has no JSON support\n", 2};
}

}  // namespace

CommandOutput run_console_command(FileSystem& fs, Host& host, const ConsoleCommandLine& console,
                                  const ConsoleStreams& streams) {
  const std::vector<std::string>& operands = console.operands;
  const auto operand = [&](std::size_t i) {
    // A missing operand reads as empty, so --options alone passes "" and run_options lists every
    // group.
    return i < operands.size() ? operands[i] : std::string();
  };
  if (console.json) return run_json_command(fs, host, console, streams, operand(0), operand(1));
  switch (console.request) {
    case ConsoleRequest::dump:
      return run_dump(fs, host, operand(0), operand(1), console.all);
    case ConsoleRequest::diff:
      return run_diff(fs, host, operand(0), operand(1));
    case ConsoleRequest::check: {
      CommandOutput output = run_check(
          fs, {operand(0), console.werror, streams.standard_input, console.stdin_name, &host},
          streams.err);
      // Asked only after the check returns, so a close requested at its very end also counts as a
      // stop.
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
