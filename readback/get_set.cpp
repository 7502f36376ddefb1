#include "readback/get_set.h"

#include <algorithm>
#include <memory>

#include "base/ascii.h"
#include "driver/option_language.h"
#include "keys/cursor_keys.h"
#include "readback/set_file_reading.h"
#include "readback/suggestions.h"
#include "values/value_parsers.h"

namespace tolvane {
namespace {

// The values of a set file that one name of --get stands for: options by their reading's
// name, or a window option over a range of windows.
struct WantedOptions {
  std::string name;  // a plain option, a hot key, a cursor key or its delay
  int window_option = 0;
  WindowRange windows;
};

bool wanted(const WantedOptions& wanted, const OptionReading& reading) {
  if (wanted.window_option != 0)
    return reading.window_option == wanted.window_option &&
           reading.user_window == wanted.windows.user && reading.window >= wanted.windows.first &&
           reading.window < wanted.windows.end;
  return reading.window_option == 0 && equal_ignoring_case(reading.name, wanted.name);
}

// "did you mean 'A', 'B' or 'C'?\n", or nothing when nothing is near.
std::string did_you_mean(const Suggestions& nearest, std::string_view before = {}) {
  if (nearest.count == 0) return {};
  std::string out = "did you mean ";
  for (std::size_t i = 0; i < nearest.count; ++i) {
    if (i > 0) out += i + 1 == nearest.count ? " or " : ", ";
    out.append("'").append(before).append(nearest.words[i]).append("'");
  }
  return out + "?\n";
}

// The record a Key# name stands for, as the language reads it, or -1: a record by its leading
// number (Key#5, Key#015, Key#5x), a delay by a number of at most two digits before an "_" and
// a word that begins with "delay" (Key#05_delay, Key#5_delays).
int cursor_key_record(const KeyName& key) {
  if (!key.delay) return key.record >= 0 && key.record < kCursorKeys ? key.record : -1;
  const std::size_t underscore = key.delay_text.find('_');
  const std::string_view word = key.delay_text.substr(underscore + 1);
  if (word.size() < 5 || !equal_ignoring_case(word.substr(0, 5), "delay")) return -1;
  return read_number(key.delay_text.substr(0, std::min<std::size_t>(underscore, 3)), 1, kCursorKeys,
                     2) -
         1;
}

// The options that `name` stands for; empty, with the reason in `refusal`, when it names none.
WantedOptions options_named(std::string_view name, std::string& refusal) {
  const OptionLanguage& language = orvanex_language();
  WantedOptions options;
  const std::string quoted = "tolvane: " + std::string(name);
  const std::size_t hash = name.find('#');
  const std::string_view form = name.substr(0, hash);
  const std::string_view rest = hash == std::string_view::npos ? "" : name.substr(hash + 1);
  if (hash != std::string_view::npos && equal_ignoring_case(form, "Window")) {
    const WindowName window = take_apart_window_name(language.window_options, rest);
    switch (window.error) {
      case WindowNameError::kNone:
        options.window_option = window.option;
        options.windows = window.range;
        return options;
      case WindowNameError::kNoUnderscore:
        refusal =
            quoted + " names no window option\nwrite Window#WINDOWS_OPTION, as Window#3_Left\n";
        return options;
      case WindowNameError::kOutOfRange:
        refusal = quoted +
                  " names no window\nuser windows are 0 to 49 or *s, hyperactive windows A to "
                  "Z or *h\n";
        return options;
      case WindowNameError::kNotAWindowOption:
        refusal = quoted + " names no window option\n" +
                  did_you_mean(nearest_words(MeantWord::window_option, window.option_text),
                               name.substr(0, name.size() - window.option_text.size()));
        return options;
    }
  }
  if (hash != std::string_view::npos && equal_ignoring_case(form, "Key")) {
    const KeyName key = take_apart_key_name(rest);
    const int record = cursor_key_record(key);
    if (record < 0) {
      refusal = quoted + " names no cursor key\nwrite Key#NN or Key#NN_delay, NN from 01 to " +
                std::to_string(kCursorKeys) + "\n";
      return options;
    }
    options.name = cursor_key_name(record) + (key.delay ? "_delay" : "");
    return options;
  }
  int index = 0;
  const OptionGroup* group = find_plain_option(language, name, index);
  if (group == nullptr) {
    refusal = quoted + " is no option of the settings language\n" +
              did_you_mean(nearest_words(
                  hash == std::string_view::npos ? MeantWord::option_name : MeantWord::name_form,
                  hash == std::string_view::npos ? name : form));
    return options;
  }
  options.name = std::string(group->names[static_cast<std::size_t>(index)]);
  return options;
}

}  // namespace

CommandOutput run_get(FileSystem& fs, Host& host, const std::string& set_file,
                      std::span<const std::string> names) {
  CommandOutput output;
  std::vector<WantedOptions> asked;
  for (const std::string& given : names) {
    std::string refusal;
    asked.push_back(options_named(trim_blanks(given), refusal));
    if (!refusal.empty()) {
      output.err = refusal;
      output.status = 2;
      return output;
    }
  }
  auto image = std::make_unique<SetImage>();
  const SetFileRead read = read_set_file(fs, host, set_file, *image);
  if (read != SetFileRead::ok || host.closing()) {
    output.stopped = host.closing();
    output.err = set_file_read_message(read, set_file);
    output.status = 2;
    return output;
  }
  // The options that hold a new set file's bytes read as in a new set file, once for every image.
  SetImageReading reading;
  read_changed_options(*image, reading);
  int unexpressed = 0;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    std::vector<const OptionReading*> options;
    for (const std::vector<const OptionReading*>& group : reading.groups)
      for (const OptionReading* option : group)
        if (wanted(asked[i], *option)) options.push_back(option);
    if (options.empty()) {
      // A window option of the other kind of window, which changes nothing there; or a name of
      // the language that no value of a set file answers to: Cursor_Key, which defines
      // whichever records hold its combination.
      const bool user = asked[i].windows.user;
      output.out.clear();
      output.err = asked[i].window_option != 0
                       ? "tolvane: " + names[i] + " names an option of " +
                             (user ? "hyperactive" : "user") + " windows alone\n" +
                             (user ? "a user" : "a hyperactive") + " window holds no value of it\n"
                       : "tolvane: " + names[i] + " is stored in no value of its own\n" +
                             "(tolvane --options " + names[i] + " says what it sets)\n";
      output.status = 2;
      return output;
    }
    std::vector<DumpLine> lines;
    write_option_lines(lines, options, true, unexpressed);
    write_dump_lines(output.out, lines, "a new set file");
  }
  if (unexpressed > 0) {
    output.err = unexpressed_warning(unexpressed, set_file, "the lines name");
    output.status = 1;
  }
  return output;
}

std::string text_of_set_lines(std::span<const std::string> lines, std::string& refusal) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) {
      refusal = "tolvane: a --set line holds a line break; give each line its own word";
      return {};
    }
    text.append(line).push_back('\n');
  }
  return text;
}

}  // namespace tolvane
