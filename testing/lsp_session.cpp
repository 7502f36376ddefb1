/*
 * Plays an editor against the language server in memory. EditorScript appends framed messages to
 * one string; serve runs the server over such a string, then cuts the output back into JSON
 * messages for ServedSession to search. The input is fixed before the server starts, so a script
 * can't react to an answer. The last two functions bring the output of run_check and published
 * diagnostics into one form, so that a test can compare them.
 */
#include "testing/lsp_session.h"

#if TOLVANE_HAVE_JSON

#include <algorithm>

#include "lsp/server.h"
#include "readback/text_check.h"
#include "testing/memory_file_system.h"

namespace tolvane::testing {
namespace {

class BytesIn : public ByteInput {
 public:
  BytesIn(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  std::ptrdiff_t read_some(char* buffer, std::size_t size) override {
    std::size_t take = std::min(size, bytes_.size());
    // With a chunk of 5 and a larger buffer, 12 bytes arrive as 5, 5 and 2, so reads can end
    // inside a header or a body. Once the bytes are used up, take is 0.
    if (chunk_ > 0) take = std::min(take, chunk_);
    std::copy_n(bytes_.data(), take, buffer);
    bytes_.remove_prefix(take);
    return static_cast<std::ptrdiff_t>(take);
  }
  bool has_waiting() override { return !bytes_.empty(); }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
};

class BytesOut : public ByteOutput {
 public:
  bool write_all(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

}  // namespace

std::string framed_json(const Json& message) {
  return framed(message.dump());
}

int EditorScript::request(const std::string& method, Json params) {
  // Ids count up from 1 over the whole script: when initialize comes first it takes 1, and the
  // next request gets 2.
  const int id = next_id++;
  bytes += framed_json({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
  return id;
}

void EditorScript::notify(const std::string& method, Json params) {
  bytes += framed_json({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

void EditorScript::initialize(Json capabilities) {
  request("initialize", {{"processId", nullptr}, {"capabilities", capabilities}});
  notify("initialized");
}

void EditorScript::open(const std::string& uri, const std::string& text, int version) {
  notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", uri}, {"languageId", "tolvane"}, {"version", version}, {"text", text}}}});
}

void EditorScript::change_whole(const std::string& uri, const std::string& text, int version) {
  // In the protocol, a change without a range replaces the whole text.
  notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                    {"contentChanges", Json::array({{{"text", text}}})}});
}

void EditorScript::shutdown_and_exit() {
  request("shutdown");
  notify("exit");
}

std::vector<const Json*> ServedSession::answers_to(int id) const {
  std::vector<const Json*> answers;
  // A request from the server may carry the same id, so messages with a method are passed over.
  // The pointers lead into messages and hold only while that vector is unchanged.
  for (const Json& message : messages)
    if (message.contains("id") && message["id"] == id && !message.contains("method"))
      answers.push_back(&message);
  return answers;
}

const Json* ServedSession::last_diagnostics(const std::string& uri) const {
  // Each publication replaces the one before, so the last match counts. Null means that none was
  // published; an empty array means one without findings.
  const Json* last = nullptr;
  for (const Json& message : messages)
    if (message.value("method", "") == "textDocument/publishDiagnostics" &&
        message["params"]["uri"] == uri)
      last = &message["params"]["diagnostics"];
  return last;
}

ServedSession serve(std::string_view input, std::size_t chunk) {
  BytesIn in(input, chunk);
  BytesOut out;
  BytesOut log;
  ServedSession session;
  session.status = run_language_server(in, out, log);
  session.log = log.text;
  std::string_view rest = out.text;
  while (!rest.empty()) {
    constexpr std::string_view kStart = "Content-Length: ";
    const std::size_t end = rest.find("\r\n\r\n");
    if (!rest.starts_with(kStart) || end == std::string_view::npos) {
      session.output_framed = false;
      break;
    }
    // For "Content-Length: 2", end is 17 and the number starts at 16. The substring runs on past
    // the number, but stoul stops at the carriage return.
    const std::size_t length = std::stoul(std::string(rest.substr(kStart.size(), end)));
    // A body cut short ends the reading, as no whole message is left to take.
    if (rest.size() < end + 4 + length) {
      session.output_framed = false;
      break;
    }
    Json message = Json::parse(rest.substr(end + 4, length), nullptr, false);
    // Bad JSON marks the output but doesn't stop the loop: the length still tells where the next
    // frame starts.
    if (message.is_discarded()) session.output_framed = false;
    session.messages.push_back(std::move(message));
    rest.remove_prefix(end + 4 + length);
  }
  return session;
}

std::vector<CheckedReport> check_reports_of(const std::string& text) {
  MemoryFileSystem fs;
  // Named as the editor's file:///work/app.t00 names it.
  const std::string name = native_path("/work/app.t00");
  fs.write(name, text);
  const CommandOutput output = run_check(fs, {name});
  std::vector<CheckedReport> reports;
  std::string_view rest = output.err;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.starts_with(name + ":")) continue;
    // The name is removed whole before a colon is looked for, since a native path may hold a colon
    // itself.
    line.remove_prefix(name.size() + 1);
    CheckedReport report;
    const std::size_t colon = line.find(':');
    report.line = std::stoi(std::string(line.substr(0, colon)));
    line.remove_prefix(colon + 1);
    const std::size_t second = line.find(':');
    report.column = std::stoi(std::string(line.substr(0, second)));
    line.remove_prefix(second + 2);
    if (line.starts_with("note: ")) continue;
    report.warning = line.starts_with("warning: ");
    // 9 and 7 are the lengths of "warning: " and "error: ", each with its space.
    line.remove_prefix(report.warning ? 9 : 7);
    report.message = std::string(line);
    reports.push_back(std::move(report));
  }
  return reports;
}

std::vector<CheckedReport> reports_of_diagnostics(const Json& diagnostics) {
  std::vector<CheckedReport> reports;
  for (const Json& diagnostic : diagnostics)
    reports.push_back({diagnostic["range"]["start"]["line"].get<int>() + 1,
                       diagnostic["range"]["start"]["character"].get<int>() + 1,
                       diagnostic["severity"] == 2, diagnostic["message"].get<std::string>()});
  return reports;
}

}  // namespace tolvane::testing

#endif
