/*
 * Serves an editor over JSON-RPC: a loop reads one message at a time, the server sorts it into
 * request or notification, and what it sends goes out through one function that also notices a
 * closed output. Opening or changing a text just stores it and marks it stale; the check runs
 * later, when no input is waiting or before a message of another kind is handled. What a check
 * reports is kept with the text, for the quick fixes and for comparison with the next check. An
 * initialize request has to come first, since it settles how positions are counted, and exit gives
 * status 0 after a shutdown.
 */
#include "lsp/server.h"

#if TOLVANE_HAVE_JSON

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/job.h"
#include "base/version.h"
#include "lsp/document.h"
#include "lsp/language_help.h"
#include "readback/text_check.h"

namespace tolvane {
namespace {

using Json = nlohmann::json;

// The protocol's error codes.
constexpr int kParseError = -32700;
// Serves for messages of the wrong shape and for requests out of turn: a second initialize, or one
// that comes after shutdown.
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
// Sent when reading the parameters throws, because a member is missing or has another type.
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// The protocol's kinds of completion item and symbol, and its severities.
constexpr int kPropertyItem = 10;
constexpr int kValueItem = 12;
constexpr int kKeywordItem = 14;
// The three levels of the outline that symbols builds: a group, a window in it, and a line with
// its option.
constexpr int kNamespaceSymbol = 3;
constexpr int kClassSymbol = 5;
constexpr int kPropertySymbol = 7;
constexpr int kErrorSeverity = 1;
constexpr int kWarningSeverity = 2;

// Three bytes that publish takes off before the check and adds back to the columns of the first
// line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A line error or warning of a document as last published: where it lies in bytes of its line
// and in the editor's characters, what it says, its notes and the words it should have been,
// for the quick fixes and to tell whether the next check gives it again unchanged.
struct PublishedReport {
  // Counted from 0 as in the protocol, while the reports of a check count lines from 1.
  std::size_t line = 0;
  std::size_t from = 0;
  std::size_t to = 0;
  std::uint32_t start_character = 0;
  std::uint32_t end_character = 0;
  bool warning = false;
  std::string message;
  std::vector<std::pair<std::uint32_t, std::string>> notes;  // character, text
  std::vector<std::string> suggestions;
  // Compares the line and both kinds of position too, so a report that moved is unequal and its
  // diagnostic, which holds the old range, is not used again.
  bool operator==(const PublishedReport&) const = default;
};

struct OpenDocument {
  EditedText text;
  // Kept as the editor sent it, or null when it sent none; publish passes it back if it is a whole
  // number.
  Json version;
  std::string path;   // what the messages call it
  bool stale = true;  // its diagnostics are not yet published for this text
  std::vector<PublishedReport> reports;
  // The diagnostics last published, one for each report: those that a check gives again are
  // taken over as they are, so that a change to one line rebuilds that line's alone.
  Json diagnostics = Json::array();
};

// The path of a file: URI, as the messages of a check name the text.
std::string path_of(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  // A text that is no file, such as one not saved yet, keeps its whole URI as its name.
  if (!uri.starts_with(kScheme)) return std::string(uri);
  uri.remove_prefix(kScheme.size());
  // file:///C:/... on Windows names the drive after the slash.
  if (uri.size() >= 3 && uri[0] == '/' && is_letter(uri[1]) && (uri[2] == ':'))
    uri.remove_prefix(1);
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    const auto hex = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : -1;
    };
    // Two hex digits have to follow: %20 gives 2 * 16 + 0 = 32, a blank. A percent sign without
    // them is copied as it stands.
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2])));
      // Skips the two digits; the loop itself steps over the percent sign.
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
#ifdef _WIN32
  // Done after the escapes are read, so a slash written as %2F is turned as well.
  for (char& c : path)
    if (c == '/') c = '\\';
#endif
  return path;
}

// Gathers what a check of a document shows, in the protocol's terms; a diagnostic that the
// last check gave at the same place is taken over from it.
class DiagnosticsMaker : public ShownReportVisitor {
 public:
  // Takes the last results out of the document and leaves it empty lists to fill. The diagnostics
  // have to become an array again, or a text without reports would be published with null in place
  // of an empty list.
  DiagnosticsMaker(OpenDocument& document, const std::string& uri, PositionUnits units,
                   std::size_t first_line_shift)
      : document_(document),
        uri_(uri),
        units_(units),
        shift_(first_line_shift),
        old_reports_(std::move(document.reports)),
        old_diagnostics_(std::move(document.diagnostics)) {
    document.reports.clear();
    document.diagnostics = Json::array();
  }

  void report(const ShownReport& report) override {
    // The code relies on reports that come in the order of their lines, since the old ones are
    // walked through once and not searched again.
    const std::size_t line = static_cast<std::size_t>(report.line_number - 1);
    const std::size_t shift = line == 0 ? shift_ : 0;
    PublishedReport kept;
    kept.line = line;
    // Columns count from 1 and leave out the byte order mark: column 5 of a first line that has
    // one is byte 5 - 1 + 3 = 7 of the text the editor holds.
    kept.from = report.column - 1 + shift;
    kept.to = kept.from + report.length;
    kept.start_character = character(line, kept.from);
    kept.end_character = character(line, kept.to);
    kept.warning = report.warning;
    kept.message = std::string(report.message);
    for (const CheckNote& note : report.notes)
      kept.notes.emplace_back(character(line, note.column - 1 + shift), std::string(note.text));
    for (std::size_t i = 0; i < report.suggestions.count; ++i)
      kept.suggestions.emplace_back(report.suggestions.words[i]);
    // The old reports come in line order too: those before this line are gone.
    while (next_old_ < old_reports_.size() && old_reports_[next_old_].line < line) ++next_old_;
    Json& diagnostics = document_.diagnostics;
    // Just the next old report is compared. With A and B kept and X, A, B reported on one line, X
    // is built and A and B are taken over; if A is gone, B is built anew, which costs time but
    // gives the same result.
    if (next_old_ < old_reports_.size() && old_reports_[next_old_] == kept) {
      // Reports and diagnostics share their places, so the index of the report finds its
      // diagnostic. It is moved out, and stepping on keeps the emptied place from being used
      // again.
      diagnostics.push_back(std::move(old_diagnostics_[next_old_++]));
    } else {
      diagnostics.push_back(diagnostic_of(kept));
    }
    // Comes last because the comparison and the new diagnostic still need the report; each report
    // adds one entry to both lists.
    document_.reports.push_back(std::move(kept));
  }

 private:
  std::uint32_t character(std::size_t line, std::size_t byte) const {
    return document_.text.position_of(line, byte, units_).character;
  }
  static Json position(std::size_t line, std::uint32_t character) {
    Json at = Json::object();
    at["line"] = line;
    at["character"] = character;
    return at;
  }
  static Json range(std::size_t line, std::uint32_t start, std::uint32_t end) {
    Json range = Json::object();
    range["start"] = position(line, start);
    range["end"] = position(line, end);
    return range;
  }
  Json diagnostic_of(const PublishedReport& kept) const {
    Json diagnostic = Json::object();
    diagnostic["range"] = range(kept.line, kept.start_character, kept.end_character);
    diagnostic["severity"] = kept.warning ? kWarningSeverity : kErrorSeverity;
    diagnostic["source"] = "tolvane";
    diagnostic["message"] = kept.message;
    if (!kept.notes.empty()) {
      Json& related = diagnostic["relatedInformation"] = Json::array();
      for (const auto& [at, text] : kept.notes) {
        Json location = Json::object();
        location["uri"] = uri_;
        // A note has a place but no length, so it is shown on one character.
        location["range"] = range(kept.line, at, at + 1);
        Json information = Json::object();
        information["location"] = std::move(location);
        information["message"] = text;
        related.push_back(std::move(information));
      }
    }
    // Travels with the diagnostic for the editor's use; code_actions takes its words from the kept
    // reports instead.
    if (!kept.suggestions.empty()) diagnostic["data"]["suggestions"] = kept.suggestions;
    return diagnostic;
  }

  OpenDocument& document_;
  const std::string& uri_;
  PositionUnits units_;
  std::size_t shift_;
  std::vector<PublishedReport> old_reports_;
  Json old_diagnostics_;
  // The first old report not yet used or passed; it moves forward only.
  std::size_t next_old_ = 0;
};

class Server {
 public:
  Server(ByteOutput& output, ByteOutput& log) : output_(output), log_(log) {}

  void handle(const std::string& body);
  // Publishes the diagnostics of every document changed since they were last published.
  void publish_stale();
  // Lets the main loop look for waiting input just when there is something to check.
  bool has_stale() const {
    for (const auto& [uri, document] : documents_)
      if (document.stale) return true;
    return false;
  }

  bool done = false;  // exit, or an output that cannot be written
  // Stays 1 unless exit comes after shutdown, so an input that ends early or an output that closes
  // counts as a failure.
  int status = 1;

  // Whether the log could be written is ignored: a lost log does not stop the service.
  void say(std::string_view text) {
    std::string line = "tolvane --lsp: ";
    line += text;
    line += '\n';
    log_.write_all(line);
  }

 private:
  void send(const Json& message) {
    if (done) return;
    // Bytes that are no valid UTF-8, which a text may hold, are replaced; the library's default
    // would throw here.
    const std::string body = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (!output_.write_all(framed(body))) {
      say("the editor's end of the output is closed; stopping");
      // Ends the main loop, and from here on send writes nothing more.
      done = true;
    }
  }
  void answer(const Json& id, Json result) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
  }
  // Callers pass null as the id when the message gave none that can be used.
  void fail(const Json& id, int code, std::string message) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
  }

  void request(const std::string& method, const Json& id, const Json& params);
  void notification(const std::string& method, const Json& params);

  Json initialize(const Json& params);
  void open(const Json& params);
  void change(const Json& params);
  void close(const Json& params);
  Json completion(const Json& params);
  Json hover(const Json& params);
  Json symbols(const Json& params);
  Json code_actions(const Json& params);
  Json formatting(const Json& params);

  OpenDocument* document_of(const Json& params, std::string& uri);
  Json position_json(const EditedText& text, std::size_t line, std::size_t byte) const {
    const TextPosition at = text.position_of(line, byte, units_);
    return {{"line", at.line}, {"character", at.character}};
  }
  Json range_json(const EditedText& text, std::size_t line, std::size_t from,
                  std::size_t to) const {
    return {{"start", position_json(text, line, from)}, {"end", position_json(text, line, to)}};
  }
  // Throws when a member is missing or is no number; handle turns that into an error answer.
  TextPosition position_in(const Json& position) const {
    TextPosition at;
    at.line = position.at("line").get<std::uint32_t>();
    at.character = position.at("character").get<std::uint32_t>();
    return at;
  }
  void publish(const std::string& uri, OpenDocument& document);

  ByteOutput& output_;
  ByteOutput& log_;
  bool initialized_ = false;
  bool shut_down_ = false;
  // What the protocol takes when nothing is agreed; initialize changes it before any text is
  // opened.
  PositionUnits units_ = PositionUnits::utf16;
  // By the URI as the editor writes it, not by path. A map leaves its entries in place when others
  // come or go, so pointers from document_of hold until that text is closed.
  std::map<std::string, OpenDocument> documents_;
  // The job that checks each text, kept so that its room is taken once.
  std::unique_ptr<Job> job_ = std::make_unique<Job>();
};

void Server::handle(const std::string& body) {
  // The last argument turns exceptions off, so broken text comes back as a discarded value.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    say("a message that is no JSON");
    return fail(nullptr, kParseError, "the message is no JSON");
  }
  if (!message.is_object()) return fail(nullptr, kInvalidRequest, "the message is no object");
  const bool has_id = message.contains("id");
  const Json id = has_id ? message["id"] : Json();
  // A null id is refused as well: the answer could not be told from one to a message whose id was
  // unreadable.
  if (has_id && !id.is_string() && !id.is_number_integer())
    return fail(nullptr, kInvalidRequest, "the id is neither a number nor a text");
  if (!message.contains("method")) return;  // an answer to a request of ours: none are made
  if (!message["method"].is_string()) {
    if (has_id) fail(id, kInvalidRequest, "the method is no text");
    return;
  }
  const std::string method = message["method"].get<std::string>();
  // Missing parameters become an empty object, so a method that needs some fails in the same way
  // as for a missing member.
  const Json params = message.contains("params") ? message["params"] : Json::object();
  // Changes that come one after another are checked once, after the last; anything else sees
  // the diagnostics of the text as it stands.
  if (method != "textDocument/didChange" && method != "textDocument/didOpen") publish_stale();
  // Publishing may just have found the output closed.
  if (done) return;
  // One place catches what the methods throw, so they read their parameters without tests of their
  // own. A request gets an error answer, while a notification, which has no answer, is just
  // logged.
  try {
    if (has_id)
      request(method, id, params);
    else
      notification(method, params);
  } catch (const Json::exception& error) {
    say(method + ": " + error.what());
    if (has_id) fail(id, kInvalidParams, std::string("the parameters do not fit: ") + error.what());
  } catch (const std::bad_alloc&) {
    say(method + ": out of memory");
    if (has_id) fail(id, kInternalError, "out of memory");
  }
}

void Server::request(const std::string& method, const Json& id, const Json& params) {
  if (method == "initialize") {
    if (initialized_) return fail(id, kInvalidRequest, "initialize came twice");
    // Set before the parameters are read, so an initialize that fails on them cannot be sent
    // again.
    initialized_ = true;
    return answer(id, initialize(params));
  }
  if (!initialized_) return fail(id, kServerNotInitialized, "initialize comes first");
  if (shut_down_) return fail(id, kInvalidRequest, "the server is shut down");
  if (method == "shutdown") {
    shut_down_ = true;
    // The result is null; the program runs on until exit.
    return answer(id, nullptr);
  }
  if (method == "textDocument/completion") return answer(id, completion(params));
  if (method == "textDocument/hover") return answer(id, hover(params));
  if (method == "textDocument/documentSymbol") return answer(id, symbols(params));
  if (method == "textDocument/codeAction") return answer(id, code_actions(params));
  if (method == "textDocument/formatting") return answer(id, formatting(params));
  fail(id, kMethodNotFound, "no method " + method);
}

void Server::notification(const std::string& method, const Json& params) {
  // Tested before the state, so exit works without initialize and after shutdown.
  if (method == "exit") {
    done = true;
    status = shut_down_ ? 0 : 1;
    return;
  }
  if (!initialized_ || shut_down_) return;
  if (method == "textDocument/didOpen") return open(params);
  if (method == "textDocument/didChange") return change(params);
  if (method == "textDocument/didClose") return close(params);
  // initialized, didSave, $/ notifications and any other: nothing to do.
}

Json Server::initialize(const Json& params) {
  const Json* encodings = nullptr;
  // Each level is tested before it is entered, because reading a missing member of a constant
  // object is undefined in this library. On a value that is no object, contains gives false.
  if (params.contains("capabilities") && params["capabilities"].contains("general") &&
      params["capabilities"]["general"].contains("positionEncodings"))
    encodings = &params["capabilities"]["general"]["positionEncodings"];
  // UTF-8 is taken wherever it stands in the list, even after utf-16. Without it the default
  // stays.
  if (encodings != nullptr && encodings->is_array())
    for (const Json& encoding : *encodings)
      if (encoding == "utf-8") units_ = PositionUnits::utf8;
  // Change 2 asks for edits by range, which change applies. The trigger characters are those after
  // which other words are offered: the number or window of a name, a window's option, and the
  // value.
  return {
      {"capabilities",
       {
           {"positionEncoding", units_ == PositionUnits::utf8 ? "utf-8" : "utf-16"},
           {"textDocumentSync",
            {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
           {"completionProvider", {{"triggerCharacters", {"#", "_", "="}}}},
           {"hoverProvider", true},
           {"documentSymbolProvider", true},
           {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
           {"documentFormattingProvider", true},
       }},
      {"serverInfo", {{"name", "tolvane"}, {"version", kVersion}}},
  };
}

OpenDocument* Server::document_of(const Json& params, std::string& uri) {
  // Throws when the URI is missing; null means that no such text is open. The URI is filled in
  // either way, and change uses it for its log line.
  uri = params.at("textDocument").at("uri").get<std::string>();
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

void Server::open(const Json& params) {
  const Json& item = params.at("textDocument");
  const std::string uri = item.at("uri").get<std::string>();
  // Finds the entry or makes it, so a text opened twice is replaced and its last reports still
  // serve for comparison.
  OpenDocument& document = documents_[uri];
  document.text.replace(item.at("text").get<std::string>());
  document.version = item.contains("version") ? item["version"] : Json();
  document.path = path_of(uri);
  document.stale = true;
}

void Server::change(const Json& params) {
  std::string uri;
  OpenDocument* document = document_of(params, uri);
  if (document == nullptr) return say("a change to a text that is not open: " + uri);
  // Each range refers to the text as the changes before it left it, so its offsets are worked out
  // inside the loop and the order must stay.
  for (const Json& change : params.at("contentChanges")) {
    const std::string& text = change.at("text").get_ref<const std::string&>();
    // A change without a range brings the whole text.
    if (!change.contains("range")) {
      document->text.replace(text);
      continue;
    }
    const Json& range = change["range"];
    // Both offsets are taken before the text is touched, since the replacement moves what follows.
    const std::size_t start = document->text.offset_of(position_in(range.at("start")), units_);
    const std::size_t end = document->text.offset_of(position_in(range.at("end")), units_);
    document->text.replace(start, end, text);
  }
  const Json& identifier = params.at("textDocument");
  if (identifier.contains("version")) document->version = identifier["version"];
  // The check is left to publish_stale, so a run of changes costs one check.
  document->stale = true;
}

void Server::close(const Json& params) {
  std::string uri;
  if (document_of(params, uri) == nullptr) return;
  documents_.erase(uri);
  // An empty list makes the editor drop the marks of the closed text. The URI is a copy, so it
  // outlives the erased entry.
  send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
}

void Server::publish(const std::string& uri, OpenDocument& document) {
  // The text as a check reads it from a file: up to its first NUL byte, which stays, and
  // without the byte order mark that begins a text saved as UTF-8.
  Job& job = *job_;
  const std::string& text = document.text.text();
  const std::size_t nul = text.find('\0');
  // The text ab, NUL, c is checked as its first 3 bytes; without a NUL, npos takes it all.
  std::string_view checked =
      std::string_view(text).substr(0, nul == std::string::npos ? nul : nul + 1);
  std::size_t shift = 0;
  if (checked.starts_with(kByteOrderMark)) {
    checked.remove_prefix(kByteOrderMark.size());
    shift = kByteOrderMark.size();
  }
  job.text_bytes.assign(checked);
  job.text_path = document.path;
  {
    // The braces end the maker, and with it the old reports and diagnostics, before the message is
    // built.
    DiagnosticsMaker maker(document, uri, units_, shift);
    check_shown_reports(job, maker);
  }
  // The message is put together around the diagnostics, which are taken back after it is sent.
  Json message = Json::object();
  message["jsonrpc"] = "2.0";
  message["method"] = "textDocument/publishDiagnostics";
  Json& params = message["params"] = Json::object();
  params["uri"] = uri;
  if (document.version.is_number_integer()) params["version"] = document.version;
  // Moved and not copied, since a large text can have many diagnostics. They have to come back
  // below, or the next check would have nothing to take over.
  params["diagnostics"] = std::move(document.diagnostics);
  send(message);
  document.diagnostics = std::move(params["diagnostics"]);
  document.stale = false;
  // A large text's bytes are not held twice between changes.
  if (job.text_bytes.capacity() > (std::size_t{4} << 20)) {
    // Cleared first because shrinking goes down to the size, not to zero. Up to 4 MiB the room is
    // kept for the next check.
    job.text_bytes.clear();
    job.text_bytes.shrink_to_fit();
  }
}

void Server::publish_stale() {
  for (auto& [uri, document] : documents_) {
    if (!document.stale) continue;
    // Caught for each text by itself, so one too large to check does not keep the others from
    // being published.
    try {
      publish(uri, document);
    } catch (const std::bad_alloc&) {
      say("out of memory checking " + uri);
      // Otherwise the main loop would try the same text again on every turn; the next change marks
      // it again.
      document.stale = false;
    }
    if (done) return;
  }
}

Json Server::completion(const Json& params) {
  std::string uri;
  OpenDocument* document = document_of(params, uri);
  if (document == nullptr) return nullptr;
  const TextPosition at = position_in(params.at("position"));
  const EditedText& text = document->text;
  // The editor's position becomes a byte within its line, which is how offered_at counts.
  const std::size_t cursor = text.offset_of(at, units_) - text.line_start(at.line);
  const std::string_view line = text.line(at.line);
  // The items point into shared lists, so they are copied into the answer here, before another
  // line is asked about.
  const Offered offered = offered_at(line, cursor);
  Json items = Json::array();
  // Ends at the cursor, so text after it stays. One range serves every item.
  const Json range = range_json(text, at.line, offered.from, cursor);
  for (const HelpItem* item : offered.items) {
    items.push_back({
        {"label", item->label},
        {"kind", item->kind == HelpKind::option  ? kPropertyItem
                 : item->kind == HelpKind::value ? kValueItem
                                                 : kKeywordItem},
        {"detail", item->detail},
        {"documentation", {{"kind", "plaintext"}, {"value", item->documentation}}},
        {"textEdit",
         {{"range", range}, {"newText", item->insert.empty() ? item->label : item->insert}}},
    });
  }
  // Tells the editor to ask again as more letters come; with a full list it can filter by itself.
  return {{"isIncomplete", !offered.every}, {"items", std::move(items)}};
}

Json Server::hover(const Json& params) {
  std::string uri;
  OpenDocument* document = document_of(params, uri);
  if (document == nullptr) return nullptr;
  const TextPosition at = position_in(params.at("position"));
  const EditedText& text = document->text;
  const std::size_t byte = text.offset_of(at, units_) - text.line_start(at.line);
  const std::optional<Explained> explained = explained_at(text.line(at.line), byte);
  // Null is the protocol's answer for nothing to show.
  if (!explained) return nullptr;
  return {{"contents", {{"kind", "plaintext"}, {"value", explained->text}}},
          {"range", range_json(text, at.line, explained->from, explained->to)}};
}

Json Server::symbols(const Json& params) {
  std::string uri;
  OpenDocument* document = document_of(params, uri);
  if (document == nullptr) return nullptr;
  const EditedText& text = document->text;
  // Each group by its first line, the windows of the window group each by its selector.
  struct Group {
    std::string title;
    Json children = Json::array();
    // Places and not pointers, since the children move when their array grows.
    std::map<std::string, std::size_t> windows;  // selector: its place among the children
    std::size_t first = 0, last = 0;
  };
  std::vector<Group> groups;
  // Its keys view the titles of the language, not the strings in the groups, which move when that
  // vector grows.
  std::map<std::string_view, std::size_t> by_title;
  for (std::size_t number = 0; number < text.line_count(); ++number) {
    const std::string_view line = text.line(number);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view trimmed = trim_blanks(line);
    if (trimmed.empty() || trimmed.front() == ';') continue;
    const LineGroup group = line_group(line.substr(0, equals));
    if (group.title.empty()) continue;
    // The place is the current size, right for a new title as the group is added next; for a known
    // title emplace leaves the old place. Groups thus stand in the order of their first lines.
    auto [place, added] = by_title.emplace(group.title, groups.size());
    if (added) groups.push_back({std::string(group.title), Json::array(), {}, number, number});
    Group& into = groups[place->second];
    into.last = number;
    // Both views lie in the same line, so the distance between them is the number of leading
    // blanks. The name begins at the same byte.
    const std::size_t start = static_cast<std::size_t>(trimmed.data() - line.data());
    const std::string_view name = trim_blanks(line.substr(0, equals));
    const Json whole = range_json(text, number, start, start + trimmed.size());
    Json symbol = {{"name", std::string(name)},
                   {"detail", std::string(trim_blanks(line.substr(equals + 1)))},
                   {"kind", kPropertySymbol},
                   {"range", whole},
                   {"selectionRange", range_json(text, number, start, start + name.size())}};
    if (group.windows.empty()) {
      into.children.push_back(std::move(symbol));
      continue;
    }
    const std::string windows = "Window " + std::string(group.windows);
    // The selector as written decides, so lines that name the same windows are gathered even when
    // others stand between them.
    auto [window, new_window] = into.windows.emplace(windows, into.children.size());
    if (new_window)
      into.children.push_back({{"name", windows},
                               {"kind", kClassSymbol},
                               {"range", whole},
                               {"selectionRange", whole},
                               {"children", Json::array()}});
    Json& holder = into.children[window->second];
    // The range grows to the latest line of the window, while the selection stays on the first,
    // inside the range as the protocol wants.
    holder["range"]["end"] = whole["end"];
    holder["children"].push_back(std::move(symbol));
  }
  Json result = Json::array();
  for (Group& group : groups) {
    // From the start of the group's first line to the end of its last, so groups whose lines are
    // mixed have ranges that overlap.
    const Json range = {{"start", position_json(text, group.first, 0)},
                        {"end", position_json(text, group.last, text.line(group.last).size())}};
    result.push_back({{"name", group.title},
                      {"kind", kNamespaceSymbol},
                      {"range", range},
                      {"selectionRange", range},
                      {"children", std::move(group.children)}});
  }
  return result;
}

Json Server::code_actions(const Json& params) {
  std::string uri;
  OpenDocument* document = document_of(params, uri);
  Json actions = Json::array();
  if (document == nullptr) return actions;
  const EditedText& text = document->text;
  const Json& range = params.at("range");
  const TextPosition start = position_in(range.at("start"));
  const TextPosition end = position_in(range.at("end"));
  for (const PublishedReport& report : document->reports) {
    // Lines decide, not columns: a fix is offered with the cursor anywhere on the line. The
    // reports fit the text, because handle publishes stale texts before this request.
    if (report.line < start.line || report.line > end.line) continue;
    const Json at = range_json(text, report.line, report.from, report.to);
    for (std::size_t i = 0; i < report.suggestions.size(); ++i) {
      const std::string& word = report.suggestions[i];
      // One action for each word, the first marked as preferred. Json::array is spelt out because
      // the library reads a brace list of name and value pairs as an object, and these have to be
      // lists of one.
      actions.push_back({
          {"title", "Replace with '" + word + "'"},
          {"kind", "quickfix"},
          {"isPreferred", i == 0},
          {"diagnostics", Json::array({{{"range", at}, {"message", report.message}}})},
          {"edit", {{"changes", {{uri, Json::array({{{"range", at}, {"newText", word}}})}}}}},
      });
    }
  }
  return actions;
}

Json Server::formatting(const Json& params) {
  std::string uri;
  OpenDocument* document = document_of(params, uri);
  Json edits = Json::array();
  if (document == nullptr) return edits;
  const EditedText& text = document->text;
  for (std::size_t number = 0; number < text.line_count(); ++number) {
    const std::string_view line = text.line(number);
    const std::optional<std::string> formatted = formatted_line(line);
    if (!formatted) continue;
    // Each edit replaces one whole line, so no two overlap and all can refer to the text as it is
    // now.
    edits.push_back({{"range", range_json(text, number, 0, line.size())}, {"newText", *formatted}});
  }
  return edits;
}

}  // namespace

int run_language_server(ByteInput& input, ByteOutput& output, ByteOutput& log) {
  Server server(output, log);
  MessageReader reader(input);
  std::string body;
  std::string problem;
  server.say("serving on standard input and output");
  while (!server.done) {
    // Diagnostics wait while more changes are waiting: a burst of typing is checked once.
    if (server.has_stale() && !reader.has_waiting()) server.publish_stale();
    // Without this test a closed output would be noticed only after waiting for another message.
    if (server.done) break;
    const MessageReader::Got got = reader.next(body, problem);
    if (got == MessageReader::Got::end) {
      server.say("the input ended without exit");
      break;
    }
    if (got == MessageReader::Got::bad_header) {
      // There is no id to answer to, so the problem is just logged; the reader goes on at the next
      // header.
      server.say(problem);
      continue;
    }
    server.handle(body);
  }
  return server.status;
}

}  // namespace tolvane

#endif
