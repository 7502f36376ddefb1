// Writes what the fuzz targets start from, from the program's own tables and texts, so that it
// cannot drift from them:
//   tolvane_fuzz_seeds dictionary FILE
//     the dictionary: every option name, window option, keyword, key name, modifier word and
//     cursor key command, the name forms and the command line's switches;
//   tolvane_fuzz_seeds corpus DIRECTORY FILE...
//     a seed corpus for each target, in DIRECTORY/<target>/: the text files given (*.t00) and
//     the settings lines in the string literals of the test sources given (*.cpp), the set
//     files they compile to, their values and names.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/host.h"
#include "base/job.h"
#include "base/set_image.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "fuzz/job_input.h"
#include "testing/memory_file_system.h"

namespace tolvane::fuzz {
namespace {

void add_keywords(std::set<std::string>& words, std::span<const OptionRule> rules) {
  for (const OptionRule& rule : rules) {
    words.emplace(rule.name);
    for (std::string_view keyword : rule.keywords) words.emplace(keyword);
  }
}

std::set<std::string> dictionary_words() {
  std::set<std::string> words;
  // Every row's names, the keywords of its rules and of its records' rules, and its words.
  for (const OptionGroup* row : orvanex_language().rows) {
    for (std::string_view name : row->names) words.emplace(name);
    add_keywords(words, row->rules);
    for (const RecordDefaults& records : row->records) add_keywords(words, records.rules);
    for (const WordList& list : row->words)
      for (std::string_view word : list.words) words.emplace(word);
  }
  // The words the value parsers and the name forms read, and the command line's.
  for (std::string_view word :
       {"On",        "Off",     "Dictionary", "True",         "False",      "None",
        "Undefined", "Key#",    "Window#",    "_delay",       "Cursor_Key", "*s",
        "*h",        " = ",     "\r\n",       "\xEF\xBB\xBF", "/s",         "/a",
        "/S",        "/A",      "-s",         "-q",           "-h",         "-qs",
        "--search",  "--quiet", "--help",     "--version",    "--"})
    words.emplace(word);
  words.emplace(kSetFileMarker);
  words.erase("");
  return words;
}

std::string dictionary_entry(std::string_view word) {
  std::string entry = "\"";
  for (unsigned char c : word) {
    if (c == '"' || c == '\\') {
      entry += '\\';
      entry += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      entry += hex;
    } else {
      entry += static_cast<char>(c);
    }
  }
  return entry + "\"\n";
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The string literals of a C++ source, their escapes read; raw strings are left out.
std::vector<std::string> string_literals(const std::string& source) {
  std::vector<std::string> literals;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\'' && i + 2 < source.size()) {
      i += source[i + 1] == '\\' ? 3 : 2;  // a character literal
      continue;
    }
    if (source[i] != '"' || (i > 0 && source[i - 1] == 'R')) continue;
    std::string literal;
    for (++i; i < source.size() && source[i] != '"' && source[i] != '\n'; ++i) {
      if (source[i] != '\\' || i + 1 == source.size()) {
        literal += source[i];
        continue;
      }
      const char escaped = source[++i];
      switch (escaped) {
        case 'n':
          literal += '\n';
          break;
        case 'r':
          literal += '\r';
          break;
        case 't':
          literal += '\t';
          break;
        case '0':
          literal += '\0';
          break;
        case 'x': {
          std::size_t used = 0;
          literal += static_cast<char>(std::stoi(source.substr(i + 1, 2), &used, 16));
          i += used;
          break;
        }
        default:
          literal += escaped;
      }
    }
    literals.push_back(literal);
  }
  return literals;
}

// The settings lines of a text: every line that holds "=".
std::vector<std::string> settings_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('=') != std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The image that a compile of the text into a new set file gives, or the new image when the text
// has errors.
std::string compiled_image(const std::string& text) {
  testing::MemoryFileSystem fs;
  const std::string text_path = testing::native_path("/sets/app.t00");
  fs.write(text_path, text);
  Job job;
  QuietHost host;
  run_job(job, fs, host, RunMode::derived, text_path, "");
  const std::string set_path = testing::native_path("/sets/app.000");
  if (fs.exists(set_path)) return fs.read(set_path);
  const SetImage& image = new_set_image();
  return std::string(image.begin(), image.end());
}

class Corpus {
 public:
  explicit Corpus(std::string directory) : directory_(std::move(directory)) {}
  void add(const std::string& target, const std::string& input) {
    std::filesystem::create_directories(directory_ + "/" + target);
    std::ofstream(directory_ + "/" + target + "/seed-" + std::to_string(++count_), std::ios::binary)
        << input;
  }

 private:
  std::string directory_;
  int count_ = 0;
};

// The patches (job_input.h) that turn a new set file into `image`.
std::string patches_to(const std::string& image) {
  const SetImage& fresh = new_set_image();
  std::string patches;
  for (std::size_t i = 0; i < image.size() && i < fresh.size(); ++i) {
    if (static_cast<std::uint8_t>(image[i]) == fresh[i]) continue;
    patches += static_cast<char>(i & 0xFF);
    patches += static_cast<char>(i >> 8);
    patches += image[i];
  }
  return patches;
}

void write_corpus(Corpus& corpus, const std::vector<std::string>& texts) {
  const SetImage& fresh = new_set_image();
  const std::string fresh_bytes(fresh.begin(), fresh.end());
  std::set<std::string> values, names;
  for (const std::string& text : texts) {
    const std::string compiled = compiled_image(text);
    corpus.add("set_file", compiled);
    // Compiled, searched, beside a second set file, made from the defaults: over a new set file
    // (no patches), and searched over the set file the text compiles to. Patches keep the inputs
    // short; a set file as it stands is left to the fuzzer.
    for (int switches : {0, +kSearch, +kSecondFile, kSearch | kSecondFile, +kDerived, +kNoSetFile})
      corpus.add("job", make_job_input(static_cast<std::uint8_t>(switches | kPatches), text, ""));
    corpus.add("job", make_job_input(kSearch | kPatches, text, patches_to(compiled)));
    for (const std::string& line : settings_lines(text)) {
      const std::size_t equals = line.find('=');
      names.insert(trimmed(std::string_view(line).substr(0, equals)));
      values.insert(trimmed(std::string_view(line).substr(equals + 1)));
    }
  }
  corpus.add("set_file", fresh_bytes);
  corpus.add("set_file", fresh_bytes.substr(0, layout::kHeaderSize));
  for (const std::string& value : values) {
    corpus.add("key_combination", '\0' + value);
    corpus.add("key_combination", '\1' + value);
    corpus.add("cursor_key_value", value);
  }
  for (const std::string& name : names) {
    std::string lowered;
    for (char c : name) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lowered.starts_with("key#")) corpus.add("names", '\0' + name.substr(4));
    if (lowered.starts_with("window#")) corpus.add("names", '\1' + name.substr(7));
  }
  for (std::string_view line :
       {"app", "app out", "app out /s", "app out /a/S", "app APP.001", "\"C:\\My Sets\\APP.T00\"",
        "\"\" \"\"", "app ", "-qs\0app", "--\0-app", "--version", "app\0-s\0out\0/a",
        "--search=x\0app", "-\0app"})
    corpus.add("command_line", std::string(line.data(), line.size()));
}

}  // namespace
}  // namespace tolvane::fuzz

int main(int argc, char** argv) {
  using namespace tolvane::fuzz;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "dictionary") {
    std::ofstream out(arguments[1], std::ios::binary);
    out << "# Written by tolvane_fuzz_seeds from the settings language's tables.\n";
    for (const std::string& word : dictionary_words()) out << dictionary_entry(word);
    return out ? 0 : 1;
  }
  if (arguments.size() >= 2 && arguments[0] == "corpus") {
    std::vector<std::string> texts;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
      const std::string source = read_whole(arguments[i]);
      if (arguments[i].ends_with(".t00")) {
        texts.push_back(source);
        continue;
      }
      // A test source: each literal that holds settings lines is a text, and all of them make
      // more, in pieces of at most 50 lines.
      std::string all;
      int lines_in_all = 0;
      for (const std::string& literal : string_literals(source)) {
        const std::vector<std::string> lines = settings_lines(literal);
        if (lines.empty()) continue;
        texts.push_back(literal);
        for (const std::string& line : lines) {
          all += line + "\r\n";
          if (++lines_in_all % 50 == 0) texts.push_back(std::exchange(all, {}));
        }
      }
      if (!all.empty()) texts.push_back(all);
    }
    Corpus corpus(arguments[1]);
    write_corpus(corpus, texts);
    return 0;
  }
  std::fprintf(stderr,
               "usage: tolvane_fuzz_seeds dictionary FILE\n"
               "       tolvane_fuzz_seeds corpus DIRECTORY FILE...\n");
  return 2;
}
