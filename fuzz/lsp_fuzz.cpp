// The editor service fed a session made from the input: a text opened, changed piece by piece
// at places the input chooses and asked about between the changes, then shut down. Every request
// gets one answer, the output is nothing but framed JSON, and the diagnostics of the last change
// are what --check gives for the final text. With the input's first byte odd, the session's bytes
// are then broken at places the input chooses, as a faulty editor or pipe would break them, and
// the service must still answer in framed JSON and end.
#include "base/features.h"
#include "fuzz/fuzz_check.h"

#if TOLVANE_HAVE_JSON

#include <string>

#include "testing/lsp_session.h"

namespace {

using tolvane::testing::EditorScript;
using tolvane::testing::Json;

const char* const kUri = "file:///work/app.t00";

// Takes bytes from the front of the input.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::size_t number(std::size_t below) {
    const std::size_t value = (std::size_t{byte()} << 8) | byte();
    return below == 0 ? 0 : value % below;
  }
  // A piece of text: bytes up to a 0xFF, each one made ASCII so that JSON carries it as it is.
  std::string text(std::size_t most) {
    std::string out;
    while (size > 0 && out.size() < most) {
      const std::uint8_t c = byte();
      if (c == 0xFF) break;
      out.push_back(static_cast<char>(c & 0x7F));
    }
    return out;
  }
};

// A byte's place in the text as a line and a character counted in bytes; a place between the CR
// and the LF of a line end is the CR's.
Json place_of(const std::string& text, std::size_t offset) {
  if (offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n')
    --offset;
  std::size_t line = 0, start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      if (i + 1 >= offset) break;
      ++i;
    }
    ++line;
    start = i + 1;
  }
  return {{"line", line}, {"character", offset - start}};
}

std::size_t not_inside_line_end(const std::string& text, std::size_t offset) {
  if (offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n')
    --offset;
  return offset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input{data, size};
  const bool broken = input.byte() & 1;
  EditorScript script;
  script.initialize({{"general", {{"positionEncodings", {"utf-8"}}}}});
  std::string text = input.text(2000);
  script.open(kUri, text);
  int version = 1;
  const char* const kQuestions[] = {"textDocument/completion", "textDocument/hover",
                                    "textDocument/documentSymbol", "textDocument/formatting",
                                    "textDocument/codeAction"};
  for (int step = 0; step < 16 && input.size > 0; ++step) {
    const std::uint8_t what = input.byte();
    if (what < 160) {
      std::size_t from = not_inside_line_end(text, input.number(text.size() + 1));
      std::size_t to = not_inside_line_end(text, from + input.number(8));
      to = std::min(to, text.size());
      const std::string with = input.text(40);
      script.notify(
          "textDocument/didChange",
          {{"textDocument", {{"uri", kUri}, {"version", ++version}}},
           {"contentChanges", Json::array({{{"range",
                                             {{"start", place_of(text, from)},
                                              {"end", place_of(text, std::max(from, to))}}},
                                            {"text", with}}})}});
      text.replace(from, std::max(from, to) - from, with);
    } else {
      const Json at = place_of(text, input.number(text.size() + 1));
      script.request(kQuestions[what % 5], {{"textDocument", {{"uri", kUri}}},
                                            {"position", at},
                                            {"range", {{"start", at}, {"end", at}}},
                                            {"context", {{"diagnostics", Json::array()}}},
                                            {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
    }
  }
  script.shutdown_and_exit();

  if (broken) {
    std::string bytes = script.bytes;
    while (input.size > 0) {
      const std::size_t at = input.number(bytes.size());
      const std::uint8_t how = input.byte();
      if (how < 128)
        bytes[at] = static_cast<char>(input.byte());
      else if (how < 192)
        bytes.erase(at, input.number(16));
      else
        bytes.insert(at, input.text(16));
    }
    const tolvane::testing::ServedSession session =
        tolvane::testing::serve(bytes, 1 + bytes.size() % 97);
    FUZZ_CHECK(session.output_framed, "the output holds more than framed JSON");
    return 0;
  }

  const tolvane::testing::ServedSession session = tolvane::testing::serve(script.bytes);
  FUZZ_CHECK(session.output_framed, "the output holds more than framed JSON");
  for (int id = 1; id < script.next_id; ++id)
    FUZZ_CHECK(session.answers_to(id).size() == 1, "request " + std::to_string(id));
  FUZZ_CHECK(session.status == 0, "the exit status after shutdown and exit");
  const Json* diagnostics = session.last_diagnostics(kUri);
  FUZZ_CHECK(diagnostics != nullptr, "no diagnostics");
  const auto published = tolvane::testing::reports_of_diagnostics(*diagnostics);
  const auto checked = tolvane::testing::check_reports_of(text);
  std::string detail = text;
  FUZZ_CHECK(published == checked, detail);
  return 0;
}

#else

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) {
  return 0;
}

#endif
