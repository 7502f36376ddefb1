#include "lsp/server.h"

#include <gtest/gtest.h>

#if TOLVANE_HAVE_JSON

#include "lsp/document.h"
#include "readback/explain.h"
#include "testing/lsp_session.h"

namespace tolvane {
namespace {

using testing::check_reports_of;
using testing::EditorScript;
using testing::Json;
using testing::reports_of_diagnostics;
using testing::serve;
using testing::ServedSession;

#ifdef _WIN32
const std::string kUri = "file:///C:/work/app.t00";
#else
const std::string kUri = "file:///work/app.t00";
#endif

Json position(int line, int character) {
  return {{"line", line}, {"character", character}};
}
Json at_document() {
  return {{"uri", kUri}};
}

// A text with an error or warning of every kind the check gives, CR LF line ends.
const std::string kFaultyText =
    "; a comment\r\n"
    "Screen_Voise = 3\r\n"
    "Screen_Rate = 500\r\n"
    "  no equals sign here\r\n"
    "Key#99 = F1 Word\r\n"
    "Window#3_Lft = 4\r\n"
    "Capitalization_Alert = Pich\r\n"
    "Prior_Word = Contrl-Left_Arrow\r\n"
    "Prior_Word = Alt-1\r\n"
    "Next_Word = Alt-1\r\n"
    "Screen_Rate = 10 ; comment\r\n"
    "Window#2-4_Red_Foreground = 300\r\n"
    "Key#06 = Down_Arrow Wurd\r\n"
    "Window#*h_Comment_Line = " +
    std::string(40, 'x') + "\r\n" + "Screen_Rate = " + std::string(100, '1') + "\r\n";

// The diagnostics of a text are what --check gives for it: each error and warning once, at its
// line and column, with the same message and severity; whatever the line ends, and for a text
// that holds binary data or a byte order mark.
TEST(LanguageServer, DiagnosticsAreWhatTheCheckGives) {
  const std::string texts[] = {
      kFaultyText,
      "Screen_Rate = 50\nScreen_Rat = 5\rKey#01 = Left_Arow\n",
      "Screen_Rate = 50\n",
      "\xEF\xBB\xBFScreen_Rat = 5\r\n",
      std::string("Screen_Rat = 5\nScreen\0Rate = 3\nScreen_Rat = 6\n", 46),
      "",
  };
  for (const std::string& text : texts) {
    EditorScript script;
    script.initialize();
    script.open(kUri, text);
    script.shutdown_and_exit();
    const ServedSession session = serve(script.bytes);
    const Json* diagnostics = session.last_diagnostics(kUri);
    ASSERT_NE(diagnostics, nullptr) << text;
    std::vector<testing::CheckedReport> expected = check_reports_of(text);
    // The byte order mark is a character of the editor's first line.
    if (text.starts_with("\xEF\xBB\xBF"))
      for (auto& report : expected)
        if (report.line == 1) report.column += 1;
    EXPECT_EQ(reports_of_diagnostics(*diagnostics), expected) << text;
    EXPECT_EQ(session.status, 0);
    EXPECT_TRUE(session.output_framed);
  }
  EXPECT_GE(check_reports_of(kFaultyText).size(), 12u);
}

// Each diagnostic spans the name or value at fault; a did-you-mean is its related information
// and its quick fix, which puts the word in place of what it spans.
TEST(LanguageServer, DiagnosticsSpanWhatIsAtFaultAndOfferTheNearestWordAsAQuickFix) {
  EditorScript script;
  script.initialize();
  script.open(kUri, "Screen_Rate = 500\nCapitalization_Alert = Pich\n");
  const int actions = script.request(
      "textDocument/codeAction", {{"textDocument", at_document()},
                                  {"range", {{"start", position(1, 0)}, {"end", position(1, 0)}}},
                                  {"context", {{"diagnostics", Json::array()}}}});
  script.shutdown_and_exit();
  const ServedSession session = serve(script.bytes);
  const Json& diagnostics = *session.last_diagnostics(kUri);
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(diagnostics[0]["range"], Json({{"start", position(0, 14)}, {"end", position(0, 17)}}));
  EXPECT_EQ(diagnostics[1]["range"], Json({{"start", position(1, 23)}, {"end", position(1, 27)}}));
  EXPECT_EQ(diagnostics[1]["relatedInformation"][0]["message"], "did you mean 'Pitch'?");
  const auto answers = session.answers_to(actions);
  ASSERT_EQ(answers.size(), 1u);
  const Json& fixes = (*answers[0])["result"];
  ASSERT_EQ(fixes.size(), 1u);
  EXPECT_EQ(fixes[0]["kind"], "quickfix");
  EXPECT_EQ(fixes[0]["edit"]["changes"][kUri][0],
            Json({{"range", {{"start", position(1, 23)}, {"end", position(1, 27)}}},
                  {"newText", "Pitch"}}));
}

// Changes, whole and by range in UTF-16 code units, make the text the editor holds; a burst of
// changes is checked once, after the last, and its diagnostics are those of the final text.
TEST(LanguageServer, IncrementalChangesInUtf16UnitsMakeTheEditorsText) {
  EditorScript script;
  script.initialize();
  script.open(kUri, "; caf\xC3\xA9 \xF0\x9F\x98\x80 x\nScreen_Rate = 5\n");
  const auto change = [&](int line, int from, int to, const std::string& text, int version) {
    script.notify(
        "textDocument/didChange",
        {{"textDocument", {{"uri", kUri}, {"version", version}}},
         {"contentChanges",
          Json::array({{{"range", {{"start", position(line, from)}, {"end", position(line, to)}}},
                        {"text", text}}})}});
  };
  // After the pair of units of the emoji: " x" becomes "!x"; then the value 5 becomes 500.
  change(0, 9, 10, "!", 2);
  change(1, 14, 15, "500", 3);
  change(2, 0, 0, "Screen_Rat = 1", 4);
  const int hover = script.request("textDocument/hover",
                                   {{"textDocument", at_document()}, {"position", position(1, 3)}});
  script.shutdown_and_exit();
  const ServedSession session = serve(script.bytes, 7);
  const std::string final_text =
      "; caf\xC3\xA9 \xF0\x9F\x98\x80!x\nScreen_Rate = 500\nScreen_Rat = 1";
  int published = 0;
  for (const Json& message : session.messages)
    published += message.value("method", "") == "textDocument/publishDiagnostics";
  EXPECT_EQ(published, 1);
  EXPECT_EQ(reports_of_diagnostics(*session.last_diagnostics(kUri)), check_reports_of(final_text));
  ASSERT_EQ(session.answers_to(hover).size(), 1u);
  EXPECT_NE((*session.answers_to(hover)[0])["result"]["contents"]["value"].get<std::string>().find(
                "Screen_Rate: a number from 1 to 100"),
            std::string::npos);
}

// Completion offers the names with their group and explanation, the name forms, and after the
// equals sign the values the option takes, a number's range in the detail.
TEST(LanguageServer, CompletionOffersNamesAndValuesWithTheirExplanation) {
  EditorScript script;
  script.initialize();
  script.open(kUri, "Screen_R\nScreen_Rate = \nCapitalization_Alert = Pi\nWindow#3_Le\n");
  const auto complete = [&](int line, int character) {
    return script.request("textDocument/completion", {{"textDocument", at_document()},
                                                      {"position", position(line, character)}});
  };
  const int names = complete(0, 8);
  const int number = complete(1, 14);
  const int words = complete(2, 25);
  const int window = complete(3, 11);
  const int empty = complete(4, 0);
  script.shutdown_and_exit();
  const ServedSession session = serve(script.bytes);
  const auto items = [&](int id) { return (*session.answers_to(id).at(0))["result"]["items"]; };
  const auto find = [](const Json& list, const std::string& label) -> Json {
    for (const Json& item : list)
      if (item["label"] == label) return item;
    return nullptr;
  };
  const Json rate = find(items(names), "Screen_Rate");
  ASSERT_FALSE(rate.is_null());
  EXPECT_EQ(rate["detail"], "Screen options");
  EXPECT_EQ(rate["documentation"]["value"],
            "Screen options\nScreen_Rate: a number from 1 to 100; new set file: 30");
  EXPECT_EQ(rate["textEdit"]["range"], Json({{"start", position(0, 0)}, {"end", position(0, 8)}}));
  // A piece of a word: only the words that hold it, and more letters ask again.
  for (const Json& item : items(names))
    EXPECT_NE(item["label"].get<std::string>().find("Screen_R"), std::string::npos) << item;
  EXPECT_TRUE((*session.answers_to(names).at(0))["result"]["isIncomplete"].get<bool>());
  EXPECT_FALSE((*session.answers_to(empty).at(0))["result"]["isIncomplete"].get<bool>());
  EXPECT_FALSE(find(items(empty), "Screen_Rate").is_null());
  EXPECT_FALSE(find(items(empty), "Key#05").is_null());
  EXPECT_FALSE(find(items(empty), "Key#05_delay").is_null());
  EXPECT_EQ(find(items(empty), "Window#W_Left")["textEdit"]["newText"], "Window#0_Left");
  EXPECT_EQ(find(items(number), "30")["detail"], "a number from 1 to 100; new set file: 30");
  const Json pitch = find(items(words), "Pitch");
  ASSERT_FALSE(pitch.is_null());
  EXPECT_EQ(pitch["textEdit"]["range"],
            Json({{"start", position(2, 23)}, {"end", position(2, 25)}}));
  const Json left = find(items(window), "Left");
  ASSERT_FALSE(left.is_null());
  EXPECT_EQ(left["textEdit"]["range"], Json({{"start", position(3, 9)}, {"end", position(3, 11)}}));
}

// Formatting spells each name as its table does and writes "Name = Value"; it leaves comments,
// lines it cannot read and lines too long alone, never moves a line, keeps CR LF, and the text
// it makes checks as the text did.
TEST(LanguageServer, FormattingMendsSpellingAndSpacingOnly) {
  const std::string text =
      "screen_rate=50\r\n"
      ";screen_rate=50\r\n"
      "  SCREEN_RAT  =  5\r\n"
      "key#05   =  Up_Arrow Line\r\n"
      "window#3-5_left=4\r\n"
      "Screen_Rate = 40\r\n"
      "no equals\r\n"
      "screen_rate=" +
      std::string(86, '1') + "\r\n";
  EditorScript script;
  script.initialize();
  script.open(kUri, text);
  const int format = script.request(
      "textDocument/formatting",
      {{"textDocument", at_document()}, {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
  script.shutdown_and_exit();
  const ServedSession session = serve(script.bytes);
  const Json& edits = (*session.answers_to(format).at(0))["result"];
  EditedText edited(text);
  // The edits apply from the last, so that each one's place holds.
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    const Json& range = (*edit)["range"];
    const std::size_t from = edited.offset_of({range["start"]["line"].get<std::uint32_t>(),
                                               range["start"]["character"].get<std::uint32_t>()},
                                              PositionUnits::utf16);
    const std::size_t to = edited.offset_of(
        {range["end"]["line"].get<std::uint32_t>(), range["end"]["character"].get<std::uint32_t>()},
        PositionUnits::utf16);
    edited.replace(from, to, (*edit)["newText"].get<std::string>());
  }
  EXPECT_EQ(edited.text(),
            "Screen_Rate = 50\r\n"
            ";screen_rate=50\r\n"
            "  SCREEN_RAT  =  5\r\n"
            "Key#05 = Up_Arrow Line\r\n"
            "Window#3-5_Left = 4\r\n"
            "Screen_Rate = 40\r\n"
            "no equals\r\n"
            "screen_rate=" +
                std::string(86, '1') + "\r\n");
  EXPECT_EQ(check_reports_of(edited.text()), check_reports_of(text));
}

// The lines by group, and the window lines by their windows.
TEST(LanguageServer, SymbolsAreTheLinesByGroupAndWindow) {
  EditorScript script;
  script.initialize();
  script.open(kUri, "Screen_Rate = 50\nWindow#3_Left = 4\nScreen_Voice = On\nWindow#3_Top = 2\n");
  const int symbols =
      script.request("textDocument/documentSymbol", {{"textDocument", at_document()}});
  script.shutdown_and_exit();
  const ServedSession session = serve(script.bytes);
  const Json& result = (*session.answers_to(symbols).at(0))["result"];
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0]["name"], "Screen options");
  EXPECT_EQ(result[0]["children"].size(), 2u);
  EXPECT_EQ(result[1]["name"], "Windows (user and hyperactive)");
  ASSERT_EQ(result[1]["children"].size(), 1u);
  EXPECT_EQ(result[1]["children"][0]["name"], "Window 3");
  EXPECT_EQ(result[1]["children"][0]["children"].size(), 2u);
}

// Bad input is answered where the protocol lets it and never ends the service: malformed JSON,
// a Content-Length too short or missing, requests before initialize, unknown methods, a
// request after shutdown; every request gets one answer, and the exit status says whether
// shutdown came before exit.
TEST(LanguageServer, BadInputIsAnsweredAndTheServiceGoesOn) {
  EditorScript script;
  const int early = script.request("textDocument/hover");
  script.bytes += "Content-Length: 9\r\n\r\n{not json";
  script.bytes +=
      "Content-Length: 5\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":99,\"method\":\"shutdown\"}";
  script.bytes += "Garbage-Without-Length: 3\r\n\r\nabc";
  script.bytes += testing::framed_json(Json::array({1, 2}));
  script.initialize();
  const int unknown = script.request("textDocument/definition");
  const int missing = script.request("textDocument/hover", {{"textDocument", at_document()}});
  const int wrong = script.request("textDocument/hover", {{"position", "nowhere"}});
  // Bytes that are no text: raw in the JSON, where the protocol has no room for them, and as
  // escapes of control characters, which a text may hold.
  script.bytes +=
      "Content-Length: 118\r\n\r\n"
      "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\",\"params\":"
      "{\"textDocument\":{\"uri\":\"x\",\"version\":1,\"text\":\"A = \xFF\x01\"}}}   ";
  script.open(kUri, std::string("Screen_Rate = \x01\x02\x7F\0x", 19));
  script.shutdown_and_exit();
  const ServedSession session = serve(script.bytes);
  EXPECT_TRUE(session.output_framed);
  EXPECT_EQ((*session.answers_to(early).at(0))["error"]["code"], -32002);
  EXPECT_EQ((*session.answers_to(unknown).at(0))["error"]["code"], -32601);
  EXPECT_TRUE((*session.answers_to(missing).at(0))["result"].is_null());
  EXPECT_EQ((*session.answers_to(wrong).at(0))["error"]["code"], -32602);
  int parse_errors = 0;
  for (const Json& message : session.messages)
    if (message.contains("error") && message["error"]["code"] == -32700) ++parse_errors;
  EXPECT_GE(parse_errors, 1);
  for (int id = 1; id < script.next_id; ++id) EXPECT_EQ(session.answers_to(id).size(), 1u) << id;
  EXPECT_EQ(session.status, 0);
  EXPECT_NE(session.log.find("tolvane --lsp: "), std::string::npos);

  EditorScript no_shutdown;
  no_shutdown.initialize();
  no_shutdown.notify("exit");
  EXPECT_EQ(serve(no_shutdown.bytes).status, 1);
  EditorScript cut_off;
  cut_off.initialize();
  EXPECT_EQ(serve(cut_off.bytes).status, 1);
  EditorScript after;
  after.initialize();
  after.request("shutdown");
  const int late = after.request("textDocument/hover");
  after.notify("exit");
  const ServedSession ended = serve(after.bytes);
  EXPECT_EQ((*ended.answers_to(late).at(0))["error"]["code"], -32600);
  EXPECT_EQ(ended.status, 0);
}

// A client that counts in bytes gets byte positions.
TEST(LanguageServer, NegotiatesUtf8Positions) {
  EditorScript script;
  script.initialize({{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}});
  script.open(kUri, "Screen_Rate = 5 ; \xC3\xA9\xC3\xA9\nScreen_Rat = 1\n");
  script.shutdown_and_exit();
  const ServedSession session = serve(script.bytes);
  EXPECT_EQ(session.messages.at(0)["result"]["capabilities"]["positionEncoding"], "utf-8");
  EXPECT_EQ(reports_of_diagnostics(*session.last_diagnostics(kUri)),
            check_reports_of("Screen_Rate = 5 ; \xC3\xA9\xC3\xA9\nScreen_Rat = 1\n"));
}

}  // namespace
}  // namespace tolvane

#else

TEST(LanguageServer, NeedsJson) {
  GTEST_SKIP() << "this build has no JSON support";
}

#endif
