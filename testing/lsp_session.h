// An editor's session with the editor service, held in memory: the bytes the editor sends, the
// service run over them to the end, and what came back, each message read as JSON. And what
// --check says of a text, line by line, to hold the diagnostics against.
#pragma once

#include "base/features.h"

#if TOLVANE_HAVE_JSON

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::testing {

using Json = nlohmann::json;

std::string framed_json(const Json& message);

// The editor's side of a session: messages framed one after another.
struct EditorScript {
  std::string bytes;
  int next_id = 1;

  // A request; gives its id.
  int request(const std::string& method, Json params = Json::object());
  void notify(const std::string& method, Json params = Json::object());
  void initialize(Json capabilities = Json::object());
  void open(const std::string& uri, const std::string& text, int version = 1);
  void change_whole(const std::string& uri, const std::string& text, int version);
  void shutdown_and_exit();
};

struct ServedSession {
  int status = -1;
  std::vector<Json> messages;  // every message the service wrote, in order
  std::string log;
  bool output_framed = true;  // the output was nothing but framed JSON

  // The answers to the request of the id (there should be one).
  std::vector<const Json*> answers_to(int id) const;
  // The last diagnostics published for the document.
  const Json* last_diagnostics(const std::string& uri) const;
};

// Runs the service over the bytes; `chunk` bytes at a time come from the input (0: all at once).
ServedSession serve(std::string_view input, std::size_t chunk = 0);

// One error or warning of --check: its line and column (from 1, bytes) and its message.
struct CheckedReport {
  int line = 0;
  int column = 0;
  bool warning = false;
  std::string message;
  bool operator==(const CheckedReport&) const = default;
};
inline void PrintTo(const CheckedReport& report, std::ostream* out) {
  *out << report.line << ":" << report.column << (report.warning ? " warning: " : " error: ")
       << report.message;
}
// What --check of the text in a file says, its notes left out.
std::vector<CheckedReport> check_reports_of(const std::string& text);
// The same read from the diagnostics, their character counted in bytes of the line: in a text
// of ASCII lines, or with utf-8 positions.
std::vector<CheckedReport> reports_of_diagnostics(const Json& diagnostics);

}  // namespace tolvane::testing

#endif
