// The read-back commands with --json: whole documents for small set files and texts, every
// document parsed with its version, a dump's document giving the very lines of its text, and
// every field the program writes listed in the manual page's schema.
#include "readback/json_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/features.h"
#include "driver/command_line.h"
#include "readback/console_commands.h"
#include "readback/set_file_reading.h"
#include "testing/memory_file_system.h"
#include "testing/test_support.h"

#if TOLVANE_HAVE_JSON
#include <nlohmann/json.hpp>
#endif

namespace tolvane {
namespace {

using testing::MemoryFileSystem;
using testing::native_path;

#define SKIP_WITHOUT_JSON() \
  if (!kHaveJson) GTEST_SKIP() << "this build has no JSON support"

std::string set_file_bytes(const std::string& text) {
  int errors = 0;
  const SetImage image = compile_into_new_image(text, errors);
  EXPECT_EQ(errors, 0) << text;
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// A disk with a.000 (Screen_Rate 50, windows 3 and 4 at Left 10), b.000 (Screen_Rate 40), a
// text that a.000 does not wholly hold, and a text with a misspelt option.
struct Disk {
  MemoryFileSystem fs;
  std::string a = native_path("/work/a.000");
  std::string b = native_path("/work/b.000");
  std::string wanted = native_path("/work/wanted.t00");
  std::string slip = native_path("/work/slip.t00");
  Disk() {
    fs.write(a, set_file_bytes("Screen_Rate = 50\r\nWindow#3-4_Left = 10\r\n"));
    fs.write(b, set_file_bytes("Screen_Rate = 40\r\n"));
    fs.write(wanted, "Screen_Rate = 50\r\nKey_Voice = Off\r\n");
    fs.write(slip, "Scren_Rate = 4\r\nScreen_Pitch = 12\r\n");
  }
  CommandOutput run(const std::vector<std::string>& words) {
    const ConsoleCommandLine console = read_console_command_line(words);
    EXPECT_EQ(console.line.usage_error, "");
    QuietHost host;
    return run_console_command(fs, host, console);
  }
};

// A path as a JSON text writes it: each backslash of a Windows path doubled.
std::string in_json(std::string path) {
  for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 2))
    path.insert(at, 1, '\\');
  return path;
}

TEST(JsonOutput, GivesWholeDocumentsForSmallFiles) {
  SKIP_WITHOUT_JSON();
  Disk disk;
  CommandOutput output = disk.run({"--dump", disk.a, "--json"});
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.out, R"({
  "version": 1,
  "command": "dump",
  "set_file": ")" + in_json(disk.a) +
                            R"(",
  "all": false,
  "unexpressed": 0,
  "lines": [
    {
      "group": "Screen options",
      "kind": "option",
      "name": "Screen_Rate",
      "value": "50",
      "differs": true
    },
    {
      "group": "User windows",
      "kind": "option",
      "name": "Window#3-4_Left",
      "value": "10",
      "differs": true
    }
  ]
}
)");

  output = disk.run({"--json", "--diff", disk.a, disk.b});
  EXPECT_EQ(output.status, 1);
  EXPECT_EQ(output.out, R"({
  "version": 1,
  "command": "diff",
  "first": ")" + in_json(disk.a) +
                            R"(",
  "second": ")" + in_json(disk.b) +
                            R"(",
  "kind": "set_files",
  "differences": [
    {
      "name": "Screen_Rate",
      "first": "50",
      "second": "40"
    },
    {
      "name": "Window#3-4_Left",
      "first": "10",
      "second": "0"
    }
  ]
}
)");

  output = disk.run({"--diff", disk.wanted, disk.a, "--json"});
  EXPECT_EQ(output.status, 1);
  EXPECT_EQ(output.out, R"({
  "version": 1,
  "command": "diff",
  "first": ")" + in_json(disk.wanted) +
                            R"(",
  "second": ")" + in_json(disk.a) +
                            R"(",
  "kind": "text_and_set_file",
  "text": ")" + in_json(disk.wanted) +
                            R"(",
  "differences": [
    {
      "line": 2,
      "name": "Key_Voice",
      "wanted": "Off",
      "held": "On"
    }
  ]
}
)");

  // The reports are the result: in the document, none on standard error.
  output = disk.run({"--check", disk.slip, "--json"});
  EXPECT_EQ(output.status, 1);
  EXPECT_EQ(output.err, "");
  EXPECT_EQ(output.out, R"({
  "version": 1,
  "command": "check",
  "file": ")" + in_json(disk.slip) +
                            R"(",
  "werror": false,
  "errors": 2,
  "warnings": 0,
  "reports": [
    {
      "file": ")" + in_json(disk.slip) +
                            R"(",
      "line": 1,
      "column": 1,
      "length": 10,
      "severity": "error",
      "message": "'scren_rate' is not a legal Orvanex option.",
      "suggestions": [
        "Screen_Rate"
      ],
      "notes": [
        {
          "line": 1,
          "column": 1,
          "message": "did you mean 'Screen_Rate'?"
        }
      ]
    },
    {
      "file": ")" + in_json(disk.slip) +
                            R"(",
      "line": 2,
      "column": 16,
      "length": 2,
      "severity": "error",
      "message": "Value for Screen_Pitch must be between 0 and 9.",
      "suggestions": [],
      "notes": []
    }
  ]
}
)");

  output = disk.run({"--options", "Screen_Rate", "--json"});
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.out, R"({
  "version": 1,
  "command": "options",
  "topic": "Screen_Rate",
  "groups": [
    {
      "title": "Screen options",
      "about": null,
      "notation": null,
      "options": [
        {
          "name": "Screen_Rate",
          "form": "plain",
          "explanation": null,
          "values": "a number from 1 to 100",
          "new_set_file": "30",
          "minimum": 1,
          "maximum": 100,
          "most_characters": null,
          "line": "Screen_Rate: a number from 1 to 100; new set file: 30"
        }
      ]
    }
  ]
}
)");
}

// An explanation that says what its group and options set: the sentences apart from the values.
TEST(JsonOutput, AnOptionsDocumentGivesWhatTheGroupAndItsOptionsSet) {
  SKIP_WITHOUT_JSON();
#if TOLVANE_HAVE_JSON
  const std::vector<ExplainedGroupRecord> groups = {
      {"Screen options",
       nullptr,
       {{"About", "About: Sets how text is spoken.", false},
        {"Screen_Rate",
         "Screen_Rate: Sets the rate. It is a word. Values: a number from 1 to 100; new set "
         "file: 30",
         false},
        {"Window#W_Left", "Window#W_Left: Values: a number; new set file: 0", false}}}};
  const nlohmann::json doc = nlohmann::json::parse(options_json("screen", groups));
  const nlohmann::json& group = doc["groups"][0];
  EXPECT_EQ(group["about"], "Sets how text is spoken.");
  EXPECT_TRUE(group["notation"].is_null());
  ASSERT_EQ(group["options"].size(), 2u);
  EXPECT_EQ(group["options"][0]["explanation"], "Sets the rate. It is a word.");
  EXPECT_EQ(group["options"][0]["values"], "a number from 1 to 100");
  EXPECT_EQ(group["options"][0]["new_set_file"], "30");
  EXPECT_TRUE(group["options"][1]["explanation"].is_null());
  EXPECT_EQ(group["options"][1]["values"], "a number");
  EXPECT_EQ(group["options"][1]["form"], "window");
#endif
}

// Texts that are not UTF-8 become the Latin-1 characters of their bytes; UTF-8 stays.
TEST(JsonOutput, WritesEveryTextAsUtf8) {
  SKIP_WITHOUT_JSON();
#if TOLVANE_HAVE_JSON
  EXPECT_EQ(as_utf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(as_utf8("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(as_utf8("\xC0\x80"), "\xC3\x80\xC2\x80");              // an overlong NUL is two bytes
  EXPECT_EQ(as_utf8("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");  // a surrogate
  EXPECT_EQ(as_utf8("\xF0\x9F\x98"), "\xC3\xB0\xC2\x9F\xC2\x98");  // cut short
  EXPECT_TRUE(nlohmann::json::accept(dump_json(
      "x\xFF.000", false, {{{"Screen options", {{DumpLineKind::option, "A", "\xFE"}}}}})));
#endif
}

// A command that cannot be done gives no document; its reason stays on standard error, with the
// exit status it has without --json. A dump whose values no line gives warns as it does without.
TEST(JsonOutput, KeepsExitStatusesAndErrors) {
  SKIP_WITHOUT_JSON();
  Disk disk;
  const std::string missing = native_path("/work/missing.000");
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"--dump", missing},
                                             {"--diff", disk.a, missing},
                                             {"--check", native_path("/work/missing.t00")},
                                             {"--options", "Scren_Rate"}}) {
    std::vector<std::string> with_json = words;
    with_json.push_back("--json");
    const CommandOutput plain = disk.run(words);
    const CommandOutput json = disk.run(with_json);
    EXPECT_EQ(json.status, 2) << words.front();
    EXPECT_EQ(json.status, plain.status) << words.front();
    EXPECT_EQ(json.out, "") << words.front();
    EXPECT_EQ(json.err, plain.err) << words.front();
  }
  std::string bytes = set_file_bytes("Trigger_Delay = 3\r\n");
  const std::string flipped = native_path("/work/flipped.000");
  bytes[kSetFileSize - 1] = static_cast<char>(bytes[kSetFileSize - 1] ^ 0x5A);
  disk.fs.write(flipped, bytes);
  const CommandOutput plain = disk.run({"--dump", flipped});
  const CommandOutput json = disk.run({"--dump", flipped, "--json"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, plain.err);
}

#if TOLVANE_HAVE_JSON
using nlohmann::json;

// The text a dump's document gives, written as the dump's own text is written.
std::string text_of_dump_document(const json& doc) {
  std::string out;
  std::string group;
  for (const json& line : doc["lines"]) {
    const std::string title = line["group"];
    if (title != group || out.empty()) {
      if (!out.empty() || title == "Bytes that no line gives") out += "\n";
      out += "; " + title + "\n";
      group = title;
    }
    const std::string kind = line["kind"];
    const std::string name = line["name"];
    const std::string value = line["value"];
    if (kind == "option")
      out += name + (value.empty() ? " =" : " = ") + value + "\n";
    else if (kind == "cannot_be_expressed")
      out += "; cannot be expressed: " + name + " (offset " +
             std::to_string(line["offset"].get<std::size_t>()) + "): " + value + "\n";
    else
      out += "; " + name + ": " + value + ", as in a new set file\n";
  }
  return out;
}
#endif

// Set files of every kind of line, and some with bytes that no line gives: the document of each
// dump gives the same lines as its text, in the same order.
TEST(JsonOutput, ADumpsDocumentGivesTheLinesOfItsText) {
  SKIP_WITHOUT_JSON();
#if TOLVANE_HAVE_JSON
  const std::vector<std::string> texts = {
      "",
      "Screen_Rate = 50\r\nWindow#3-7_Left = 10\r\nWindow#A_Trigger_On = Any_Change\r\n",
      "Key#02 = Left_Arrow\r\nKey#02_delay = 5\r\nLine_Filter_Characters = abc\r\n",
      "Hot_Keys = Off\r\nTrigger_Delay = 3\r\nKey_Voice = Off\r\n"
      "Exception_Dictionary_File = my.dic\r\n",
  };
  int index = 0;
  for (const std::string& text : texts) {
    for (int flip : {-1, 200, 5000, 20000}) {
      Disk disk;
      std::string bytes = set_file_bytes(text);
      if (flip >= 0) bytes[static_cast<std::size_t>(flip)] ^= 0x27;
      const std::string path = native_path("/work/set" + std::to_string(index++) + ".000");
      disk.fs.write(path, bytes);
      for (bool all : {false, true}) {
        std::vector<std::string> words = {"--dump", path};
        if (all) words.push_back("--all");
        const CommandOutput plain = disk.run(words);
        words.push_back("--json");
        const CommandOutput document = disk.run(words);
        ASSERT_EQ(plain.status, document.status) << text;
        const json doc = json::parse(document.out);
        EXPECT_EQ(text_of_dump_document(doc), plain.out) << text << flip;
        EXPECT_EQ(doc["all"], all);
        int comments = 0;
        for (const json& line : doc["lines"]) comments += line["kind"] == "cannot_be_expressed";
        EXPECT_EQ(doc["unexpressed"], comments);
      }
    }
  }
#endif
}

#if TOLVANE_HAVE_JSON
// The paths of every field of the document: "lines[].group" for a field of an array's objects.
void collect_paths(const json& value, const std::string& path, std::set<std::string>& paths) {
  if (value.is_object()) {
    for (const auto& [key, field] : value.items()) {
      const std::string named = path.empty() ? key : path + "." + key;
      paths.insert(named);
      collect_paths(field, named, paths);
    }
  } else if (value.is_array()) {
    for (const json& element : value) collect_paths(element, path + "[]", paths);
  }
}

// The fields the manual page's schema lists: the ".B" line after each ".TP" of the JSON OUTPUT
// section, by subsection (".SS"), with the roff escapes of "-" undone.
std::map<std::string, std::set<std::string>> manual_page_schema() {
  std::ifstream page(TOLVANE_MANUAL_PAGE);
  std::map<std::string, std::set<std::string>> schema;
  std::string line;
  std::string section;
  std::string subsection;
  bool after_tp = false;
  const auto unescaped = [](std::string text) {
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
      text.erase(at, 1);
    return text;
  };
  while (std::getline(page, line)) {
    if (line.rfind(".SH ", 0) == 0) section = line.substr(4);
    if (section != "JSON OUTPUT") continue;
    if (line.rfind(".SS ", 0) == 0) subsection = unescaped(line.substr(4));
    if (after_tp && line.rfind(".B ", 0) == 0) schema[subsection].insert(line.substr(3));
    after_tp = line == ".TP";
  }
  return schema;
}
#endif

// Every field of every document, over each command and each kind of result, is listed in the
// manual page under its command or under those of every document; and every field listed there
// is written by some document.
TEST(JsonOutput, TheManualPageListsEveryFieldTheProgramWrites) {
  SKIP_WITHOUT_JSON();
#if TOLVANE_HAVE_JSON
  const std::map<std::string, std::set<std::string>> schema = manual_page_schema();
  ASSERT_EQ(schema.size(), 5u);
  const std::set<std::string>& common = schema.at("Every document");
  ASSERT_FALSE(common.empty());
  Disk disk;
  std::string bytes = set_file_bytes("Window#3_Left = 10\r\n");
  bytes[kSetFileSize - 2] ^= 0x11;
  const std::string odd = native_path("/work/odd.000");
  disk.fs.write(odd, bytes);
  const std::vector<std::vector<std::string>> commands = {{"--dump", disk.a},
                                                          {"--dump", odd, "--all"},
                                                          {"--diff", disk.a, disk.b},
                                                          {"--diff", disk.wanted, disk.a},
                                                          {"--check", disk.slip},
                                                          {"--check", disk.wanted, "--werror"},
                                                          {"--options"},
                                                          {"--options", "Key#15"},
                                                          {"--options", "Window#3_Left"}};
  std::set<std::string> written;
  for (std::vector<std::string> words : commands) {
    const std::string command = words.front();
    words.push_back("--json");
    const CommandOutput output = disk.run(words);
    ASSERT_NE(output.status, 2) << command << output.err;
    ASSERT_TRUE(json::accept(output.out)) << command;
    const json doc = json::parse(output.out);
    EXPECT_EQ(doc["version"], kJsonVersion);
    EXPECT_EQ("--" + doc["command"].get<std::string>(), command);
    std::set<std::string> paths;
    collect_paths(doc, "", paths);
    const std::set<std::string>& own = schema.at(command + " --json");
    for (const std::string& path : paths) {
      EXPECT_TRUE(common.count(path) + own.count(path) > 0)
          << path << " of " << command << " is not in the manual page";
      written.insert(command + " " + path);
    }
  }
  for (const auto& [subsection, fields] : schema) {
    for (const std::string& field : fields) {
      if (subsection == "Every document") continue;
      const std::string command = subsection.substr(0, subsection.find(' '));
      EXPECT_EQ(written.count(command + " " + field), 1u)
          << field << " of " << subsection << " is in the manual page but never written";
    }
  }
#endif
}

// --json goes with the four commands alone, with --dump only onto standard output; a build
// without the library refuses it, saying why.
TEST(JsonOutput, TheCommandLineTakesJsonWithItsCommandsOnly) {
  const auto refusal = [](const std::vector<std::string>& words) {
    return read_console_command_line(words).line.usage_error;
  };
  if (!kHaveJson) {
    EXPECT_EQ(refusal({"--dump", "a.000", "--json"}),
              "tolvane: --json: this build has no JSON support");
    GTEST_SKIP() << "this build has no JSON support";
  }
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--dump", "a.000", "--json"},
           {"--json", "--diff", "a.000", "b.000"},
           {"--check", "-", "--stdin-name", "x.t00", "--json", "--werror"},
           {"--options", "--json"}}) {
    const ConsoleCommandLine console = read_console_command_line(words);
    EXPECT_EQ(console.line.usage_error, "") << words.front();
    EXPECT_TRUE(console.json) << words.front();
  }
  EXPECT_EQ(refusal({"--dump", "a.000", "a.t00", "--json"}),
            "tolvane: --dump --json writes the dump on standard output, into no TEXTFILE");
  EXPECT_EQ(refusal({"app", "--json"}),
            "tolvane: --json goes with --dump, --diff, --check or --options");
  EXPECT_EQ(refusal({"--options", "--json=1"}),
            "tolvane: --json=1 is not an option; --json takes no value");
  EXPECT_FALSE(read_console_command_line({"--dump", "a.000"}).json);
}

}  // namespace
}  // namespace tolvane
