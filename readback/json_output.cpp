#include "readback/json_output.h"

#if TOLVANE_HAVE_JSON

#include <nlohmann/json.hpp>

#include "values/option_rules.h"

namespace tolvane {
namespace {

using nlohmann::ordered_json;

// The length of the UTF-8 sequence at the start of `text`, or 0 where none begins there: no
// overlong form, no surrogate, nothing above U+10FFFF.
std::size_t utf8_sequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

ordered_json text(std::string_view value) {
  return as_utf8(value);
}

// Empties the value's arrays and objects from the innermost out. The library's destructor of a
// value that holds others takes memory to take them apart, and a destructor cannot fail: a value
// emptied first gives it nothing to take apart, so that a document let go for want of memory
// ends the command with a word instead of ending the program.
void hollow(ordered_json& value) noexcept {
  if (!value.is_array() && !value.is_object()) return;
  for (ordered_json& element : value) hollow(element);
  value.clear();
}

// A document under construction, every value of it made in its place, so that only this one
// value holds any. The library turns a null value that is given a field or an element into an
// object or array before it has the memory for it, which it cannot take apart after that
// fails: every object and array is therefore made as one first, never from null.
class Document {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document() { hollow(value); }

  void begin(std::string_view command) {
    value = ordered_json::object();
    value["version"] = kJsonVersion;
    value["command"] = command;
  }
  std::string written() const { return value.dump(2) + "\n"; }

  ordered_json value;
};

ordered_json& new_array(ordered_json& object, const char* name) {
  return object[name] = ordered_json::array();
}

ordered_json& new_object(ordered_json& array) {
  return array.emplace_back(ordered_json::object());
}

std::string_view dump_line_kind(DumpLineKind kind) {
  switch (kind) {
    case DumpLineKind::option:
      return "option";
    case DumpLineKind::unexpressed:
      return "cannot_be_expressed";
    case DumpLineKind::as_new:
      return "as_in_new_set_file";
  }
  return "option";
}

// How a text names the option of an entry: by its name, Window#RANGE_NAME, Key#NN or
// Key#NN_delay.
std::string_view entry_form(const ExplainedGroupRecord& group, std::string_view name) {
  if (group.row != nullptr && group.row->form == NameForm::window) return "window";
  if (name.starts_with("Window#")) return "window";
  if (name.starts_with("Key#")) return name.ends_with("_delay") ? "cursor_key_delay" : "cursor_key";
  return "plain";
}

// The rule of a plain option's entry, where its group has rules.
const OptionRule* entry_rule(const ExplainedGroupRecord& group, std::string_view name) {
  if (group.row == nullptr || group.row->rules.size() != group.row->names.size()) return nullptr;
  for (std::size_t i = 0; i < group.row->names.size(); ++i)
    if (group.row->names[i] == name) return &group.row->rules[i];
  return nullptr;
}

// The bounds a rule sets on its values: a number's range, a text's most characters.
void add_bounds(ordered_json& option, const OptionRule* rule) {
  option["minimum"] = nullptr;
  option["maximum"] = nullptr;
  option["most_characters"] = nullptr;
  if (rule == nullptr) return;
  switch (rule->kind) {
    case RuleKind::kNumber:
    case RuleKind::kNoneOrNumber:
      option["minimum"] = rule->minimum;
      option["maximum"] = rule->maximum;
      break;
    case RuleKind::kLowerCaseString:
    case RuleKind::kText:
    case RuleKind::kString:
      if (rule->max_length > 0) option["most_characters"] = rule->max_length - 1;
      break;
    default:
      break;
  }
}

void write_option(ordered_json& option, const ExplainedGroupRecord& group,
                  const ExplainedEntryRecord& entry) {
  option["name"] = text(entry.name);
  option["form"] = entry_form(group, entry.name);
  // "NAME: values; new set file: VALUE", as every group's explanation writes an option, or
  // "NAME: SENTENCES Values: values; new set file: VALUE" where it says what the option sets.
  std::string_view rest = entry.line;
  const std::size_t colon = rest.find(": ");
  rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 2);
  constexpr std::string_view kValues = "Values: ";
  std::size_t values = rest.starts_with(kValues) ? 0 : rest.find(std::string(" ") + kValues.data());
  if (values != std::string_view::npos) {
    option["explanation"] = values == 0 ? ordered_json(nullptr) : text(rest.substr(0, values));
    rest.remove_prefix(values + (values == 0 ? 0 : 1) + kValues.size());
  } else {
    option["explanation"] = nullptr;
  }
  constexpr std::string_view kNew = "; new set file: ";
  const std::size_t at = rest.find(kNew);
  option["values"] = text(rest.substr(0, at));
  if (at == std::string_view::npos)
    option["new_set_file"] = nullptr;
  else
    option["new_set_file"] = text(rest.substr(at + kNew.size()));
  add_bounds(option, entry_rule(group, entry.name));
  option["line"] = text(entry.line);
}

}  // namespace

std::string as_utf8(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  while (!value.empty()) {
    const std::size_t length = utf8_sequence(value);
    if (length > 0) {
      out.append(value.substr(0, length));
      value.remove_prefix(length);
      continue;
    }
    const auto byte = static_cast<unsigned char>(value.front());
    out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
    out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    value.remove_prefix(1);
  }
  return out;
}

std::string dump_json(const std::string& set_file, bool all, const SetImageDump& dump) {
  Document document;
  document.begin("dump");
  ordered_json& doc = document.value;
  doc["set_file"] = text(set_file);
  doc["all"] = all;
  doc["unexpressed"] = dump.unexpressed;
  ordered_json& lines = new_array(doc, "lines");
  for (const DumpGroup& group : dump.groups) {
    for (const DumpLine& line : group.lines) {
      ordered_json& entry = new_object(lines);
      entry["group"] = text(group.title);
      entry["kind"] = dump_line_kind(line.kind);
      entry["name"] = text(line.name);
      entry["value"] = text(line.value);
      if (line.kind == DumpLineKind::option)
        entry["differs"] = line.differs;
      else
        entry["offset"] = line.offset;
    }
  }
  return document.written();
}

std::string diff_json(const std::string& first, const std::string& second,
                      const SetFileDiff& diff) {
  Document document;
  document.begin("diff");
  ordered_json& doc = document.value;
  doc["first"] = text(first);
  doc["second"] = text(second);
  const bool of_text = !diff.text.empty();
  doc["kind"] = of_text ? "text_and_set_file" : "set_files";
  if (of_text) doc["text"] = text(diff.text);
  ordered_json& differences = new_array(doc, "differences");
  for (const DiffEntry& entry : diff.entries) {
    ordered_json& difference = new_object(differences);
    if (of_text) {
      difference["line"] = entry.line;
      difference["name"] = text(entry.name);
      difference["wanted"] = text(entry.first);
      difference["held"] = text(entry.second);
    } else {
      difference["name"] = text(entry.name);
      difference["first"] = text(entry.first);
      difference["second"] = text(entry.second);
    }
  }
  return document.written();
}

std::string check_json(const CheckRecords& check, bool werror) {
  Document document;
  document.begin("check");
  ordered_json& doc = document.value;
  doc["file"] = text(check.file);
  doc["werror"] = werror;
  doc["errors"] = check.errors;
  doc["warnings"] = check.warnings;
  ordered_json& reports = new_array(doc, "reports");
  for (const CheckRecord& record : check.reports) {
    ordered_json& report = new_object(reports);
    report["file"] = text(check.file);
    report["line"] = record.line_number;
    report["column"] = record.column;
    report["length"] = record.length;
    report["severity"] = record.warning ? "warning" : "error";
    report["message"] = text(record.message);
    ordered_json& suggestions = new_array(report, "suggestions");
    for (const std::string& word : record.suggestions) suggestions.push_back(text(word));
    ordered_json& notes = new_array(report, "notes");
    for (const CheckRecord::Note& note : record.notes) {
      ordered_json& shown = new_object(notes);
      shown["line"] = record.line_number;
      shown["column"] = note.column;
      shown["message"] = text(note.text);
    }
  }
  return document.written();
}

std::string options_json(const std::string& topic,
                         const std::vector<ExplainedGroupRecord>& groups) {
  Document document;
  document.begin("options");
  ordered_json& doc = document.value;
  doc["topic"] = text(topic);
  ordered_json& shown = new_array(doc, "groups");
  for (const ExplainedGroupRecord& group : groups) {
    ordered_json& entry = new_object(shown);
    entry["title"] = text(group.title);
    entry["about"] = nullptr;
    entry["notation"] = nullptr;
    ordered_json& options = new_array(entry, "options");
    for (const ExplainedEntryRecord& option : group.entries) {
      // What the group sets ("About: ...") and the notation its values share stand apart from
      // its options.
      const bool about = option.name == "About";
      if (!option.notation && !about) {
        write_option(new_object(options), group, option);
        continue;
      }
      const std::size_t colon = option.line.find(": ");
      entry[about ? "about" : "notation"] =
          text(colon == std::string::npos ? option.line : option.line.substr(colon + 2));
    }
  }
  return document.written();
}

}  // namespace tolvane

#endif
