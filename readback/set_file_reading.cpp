#include "readback/set_file_reading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "base/ascii.h"
#include "base/job.h"
#include "base/log.h"
#include "base/paths.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "driver/text_lines.h"
#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "keys/key_code_index.h"
#include "keys/key_combination.h"
#include "readback/group_names.h"
#include "readback/text_check.h"
#include "setfile/recovery.h"
#include "setfile/set_file.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

bool same_bytes(const SetImage& a, const SetImage& b, std::size_t offset, std::size_t size) {
  for (std::size_t i = 0; i < size && offset + i < kSetFileSize; ++i)
    if (a[offset + i] != b[offset + i]) return false;
  return true;
}

// The options of a new set file's reading, group by group, as a sparing reading starts.
const std::vector<std::vector<const OptionReading*>>& new_set_file_options() {
  static const std::vector<std::vector<const OptionReading*>> options = [] {
    std::vector<std::vector<const OptionReading*>> groups;
    for (const GroupReading& group : new_set_file_readings()) {
      std::vector<const OptionReading*>& pointers = groups.emplace_back();
      for (const OptionReading& reading : group.options) pointers.push_back(&reading);
    }
    return groups;
  }();
  return options;
}

// Reads every option of `image`, row by row through each row's own read-back, and, to know
// which differ, compares its lines with those of the same option of a new set file: read once
// from `fresh_groups`, or read here from `fresh` while the new set file itself is read
// (`fresh_groups` null). Every option goes into `groups`, in order. With `sparing`, every option
// starts as the new set file's reading and only those whose bytes differ from a new set file's
// are read again, into `sparing` in place of `groups`; a group, a window or a table that holds a
// new set file's bytes throughout is passed over whole.
class Reader : public GroupReader {
 public:
  Reader(const SetImage& image, const std::vector<GroupReading>* fresh_groups,
         SetImageReading* sparing = nullptr)
      : GroupReader(image, new_set_image()), fresh_groups_(fresh_groups), sparing_(sparing) {}
  // Every option of the image read against `base` in place of a new set file.
  Reader(const SetImage& image, const SetImage& base)
      : GroupReader(image, base), fresh_groups_(nullptr), sparing_(nullptr) {}

  std::vector<GroupReading> groups;

  bool sparing() const override { return sparing_ != nullptr; }

  void begin_group(std::string_view title) override {
    if (sparing_ == nullptr) {
      groups.push_back({title, {}});
      if (fresh_groups_ != nullptr)
        groups.back().options.reserve((*fresh_groups_)[groups.size() - 1].options.size());
      return;
    }
    sparing_->groups.push_back(new_set_file_options()[sparing_->groups.size()]);
  }

  void add(std::size_t slot, FunctionRef<std::string()> name, bool unchanged,
           FunctionRef<void(const SetImage&, ReadBack&)> read, WindowPlace place) override {
    if (sparing_ != nullptr && unchanged) return;
    const OptionReading* as_new = new_set_file_option(slot);
    OptionReading reading;
    reading.name = as_new != nullptr ? as_new->name : name();
    reading.window_option = place.option;
    reading.window = place.window;
    reading.user_window = place.user;
    read(image(), reading.held);
    ReadBack fresh_lines;
    if (as_new == nullptr) read(fresh(), fresh_lines);
    const std::vector<std::string>& fresh_values =
        as_new != nullptr ? as_new->held.values : fresh_lines.values;
    std::vector<Unexpressed>& unexpressed = reading.held.unexpressed;
    for (std::size_t i = 0; i < unexpressed.size();) {
      if (same_bytes(image(), fresh(), unexpressed[i].offset, unexpressed[i].size)) {
        reading.as_new.push_back(std::move(unexpressed[i]));
        unexpressed.erase(unexpressed.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    reading.differs = !reading.held.unexpressed.empty() || reading.held.values != fresh_values;
    if (sparing_ != nullptr) {
      sparing_->read.push_back(std::move(reading));
      sparing_->groups.back()[slot] = &sparing_->read.back();
    } else {
      groups.back().options.push_back(std::move(reading));
    }
  }

  const OptionReading* new_set_file_option(std::size_t slot) const override {
    if (fresh_groups_ == nullptr) return nullptr;
    const std::size_t group = (sparing_ != nullptr ? sparing_->groups.size() : groups.size()) - 1;
    return &(*fresh_groups_)[group].options[slot];
  }

  void read_all() {
    for (const OptionGroup* row : orvanex_language().rows)
      if (row->read_back != nullptr) row->read_back(*row, *this);
  }

 private:
  const std::vector<GroupReading>* fresh_groups_;
  SetImageReading* sparing_;
};

// What the last group of a dump is called: the bytes that compiling the rest does not give.
constexpr std::string_view kBytesNotGiven = "Bytes that no line gives";

void write_line(std::vector<DumpLine>& out, std::string_view name, std::string_view value,
                bool differs) {
  out.push_back({DumpLineKind::option, std::string(name), std::string(value), differs, 0});
}

void write_unexpressed(std::vector<DumpLine>& out, std::string_view name,
                       const Unexpressed& unexpressed) {
  out.push_back(
      {DumpLineKind::unexpressed, std::string(name), unexpressed.value, true, unexpressed.offset});
}

void write_dump_line(std::string& out, const DumpLine& line, std::string_view as_in) {
  switch (line.kind) {
    case DumpLineKind::option:
      out.append(line.name);
      // A line with nothing after its "=" gives an empty value to the options that take one.
      out.append(line.value.empty() ? " =" : " = ");
      out.append(line.value);
      break;
    case DumpLineKind::unexpressed:
      out.append("; cannot be expressed: ");
      out.append(line.name);
      out.append(" (offset " + std::to_string(line.offset) + "): ");
      out.append(line.value);
      break;
    case DumpLineKind::as_new:
      out.append("; ").append(line.name).append(": ").append(line.value);
      out.append(", as in ").append(as_in);
      break;
  }
  out.push_back('\n');
}

// The options of a group in the order a dump writes them: window options window by window, the
// options of each in table order, so that a window's settings stand together; any other option
// in its place. Beside each option, the position of the same option of the next window, or the
// count of options where there is none.
struct WritingOrder {
  std::vector<std::size_t> order;
  std::vector<std::size_t> next;
};

WritingOrder writing_order(const std::vector<const OptionReading*>& options) {
  WritingOrder order;
  order.order.resize(options.size());
  order.next.assign(options.size(), options.size());
  for (std::size_t i = 0; i < options.size(); ++i) order.order[i] = i;
  bool windows = !options.empty();
  for (const OptionReading* reading : options) windows = windows && reading->window_option != 0;
  if (!windows) return order;
  // Sorted in place, with no room taken that could fail unseen: by window, then as read.
  std::sort(order.order.begin(), order.order.end(), [&](std::size_t a, std::size_t b) {
    return options[a]->window != options[b]->window ? options[a]->window < options[b]->window
                                                    : a < b;
  });
  std::map<std::pair<int, int>, std::size_t> by_place;
  for (std::size_t i = 0; i < options.size(); ++i)
    by_place[{options[i]->window_option, options[i]->window}] = i;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const auto next = by_place.find({options[i]->window_option, options[i]->window + 1});
    if (next != by_place.end()) order.next[i] = next->second;
  }
  return order;
}

bool can_share_range(const OptionReading& a, const OptionReading& b) {
  return a.window_option != 0 && a.window_option == b.window_option &&
         a.user_window == b.user_window && b.window == a.window + 1 && a.held.unexpressed.empty() &&
         b.held.unexpressed.empty() && a.as_new.size() == b.as_new.size() &&
         (a.as_new.empty() || a.as_new.front().value == b.as_new.front().value) &&
         a.differs == b.differs && a.held.values == b.held.values;
}

// The lines an option's reading wrote last under another option's name (a cursor key that
// takes a combination away and is then given its own lines again), by that name.
using LinesLent = std::map<std::string, std::vector<std::string>, std::less<>>;

// Whether an option's lines were all written last already, within an earlier option's lines:
// under each name its reading writes, its lines are the last that were written under it.
bool written_already(const LinesLent& lent, std::string_view own, const ReadBack& held) {
  if (held.values.empty()) return false;
  std::map<std::string_view, std::vector<std::string>> by_name;
  for (std::size_t k = 0; k < held.values.size(); ++k)
    by_name[k < held.names.size() && !held.names[k].empty() ? std::string_view(held.names[k]) : own]
        .push_back(held.values[k]);
  for (const auto& [name, values] : by_name) {
    const auto it = lent.find(name);
    if (it == lent.end() || it->second.size() < values.size() ||
        !std::equal(values.begin(), values.end(),
                    it->second.end() - static_cast<std::ptrdiff_t>(values.size())))
      return false;
  }
  return true;
}

}  // namespace

void write_option_lines(std::vector<DumpLine>& lines,
                        const std::vector<const OptionReading*>& options, bool all,
                        int& unexpressed) {
  LinesLent lent;
  const WritingOrder order = writing_order(options);
  std::vector<bool> written(options.size(), false);
  for (const std::size_t i : order.order) {
    const OptionReading& reading = *options[i];
    if (written[i] || (!all && !reading.differs)) continue;
    std::size_t last = i;
    written[i] = true;
    for (std::size_t next = order.next[i];
         next < options.size() && can_share_range(*options[last], *options[next]);
         next = order.next[next]) {
      last = next;
      written[next] = true;
    }
    // A window option is named for the range of windows that share its lines.
    const std::string range_name =
        reading.window_option == 0
            ? std::string()
            : window_option_name(reading.user_window, reading.window, options[last]->window,
                                 reading.window_option);
    const std::string_view name = reading.window_option == 0 ? reading.name : range_name;
    const ReadBack& held = reading.held;
    const bool own_lines_written = written_already(lent, name, held);
    std::set<std::string_view> lending;
    for (std::size_t k = 0; k < held.values.size() && !own_lines_written; ++k) {
      const bool lent_name = k < held.names.size() && !held.names[k].empty();
      write_line(lines, lent_name ? held.names[k] : name, held.values[k], reading.differs);
      if (!lent_name) continue;
      std::vector<std::string>& written = lent[held.names[k]];
      if (lending.insert(held.names[k]).second) written.clear();
      written.push_back(held.values[k]);
    }
    for (const Unexpressed& value : reading.held.unexpressed) {
      write_unexpressed(lines, name, value);
      ++unexpressed;
    }
    for (const Unexpressed& value : reading.as_new)
      lines.push_back(
          {DumpLineKind::as_new, std::string(name), value.value, reading.differs, value.offset});
  }
}

void write_dump_lines(std::string& out, const std::vector<DumpLine>& lines,
                      std::string_view as_in) {
  for (const DumpLine& line : lines) write_dump_line(out, line, as_in);
}

namespace {

void write_group(SetImageDump& out, std::string_view title,
                 const std::vector<const OptionReading*>& options, bool all) {
  std::vector<DumpLine> lines;
  write_option_lines(lines, options, all, out.unexpressed);
  if (lines.empty() && !all) return;
  out.groups.push_back({title, std::move(lines)});
}

// What the piece of the set file is called that holds the offset, where no option covers a
// byte: the header, or the piece its row's block names.
std::string_view piece_name(std::size_t offset) {
  std::string_view name = "header";
  std::size_t begins = 0;
  for (const BlockDefaults& block : orvanex_new_set_file().blocks)
    if (!block.piece.empty() && block.offset <= offset && block.offset >= begins) {
      name = block.piece;
      begins = block.offset;
    }
  return name;
}

// Compiles the dump into a new set file and names every run of bytes that comes out otherwise and
// that no comment of the dump names already. A dump of some groups names only the bytes those
// groups' rows hold (`bytes` marks them); a patch is compiled into a copy of its set file
// instead. The bytes the comments name go into `bytes_named` where it is not null.
void write_bytes_not_given(SetImageDump& out, const SetImage& image, const SetImageReading& reading,
                           const SetImage& base, const std::vector<std::uint8_t>* bytes,
                           std::vector<std::uint8_t>* bytes_named) {
  int errors = 0;
  int warnings = 0;
  const SetImage compiled = compile_into_image(dump_text(out), base, errors, warnings);
  // Most dumps compile back whole: nothing to look for byte by byte.
  if (bytes_named == nullptr && std::memcmp(compiled.data(), image.data(), kSetFileSize) == 0)
    return;

  // Only an option read from the image itself names values: one as in a new set file has none.
  std::vector<std::uint8_t> named(kSetFileSize, 0);
  const auto name = [&](std::size_t offset, std::size_t size) {
    if (offset < kSetFileSize)
      std::memset(named.data() + offset, 1, std::min(size, kSetFileSize - offset));
  };
  for (const OptionReading& option : reading.read)
    for (const Unexpressed& value : option.held.unexpressed) {
      name(value.offset, value.size);
      for (const auto& [offset, size] : value.also) name(offset, size);
    }

  std::vector<DumpLine> lines;
  for (std::size_t offset = 0; offset < kSetFileSize;) {
    // Eight bytes at a time where the compiled bytes are the image's.
    std::uint64_t given = 0;
    std::uint64_t held = 1;
    if (offset + 8 <= kSetFileSize) {
      std::memcpy(&given, compiled.data() + offset, 8);
      std::memcpy(&held, image.data() + offset, 8);
    }
    if (given == held) {
      offset += 8;
      continue;
    }
    const auto unnamed = [&](std::size_t at) {
      return named[at] == 0 && compiled[at] != image[at] && (bytes == nullptr || (*bytes)[at] != 0);
    };
    if (!unnamed(offset)) {
      ++offset;
      continue;
    }
    std::size_t end = offset;
    while (end < kSetFileSize && unnamed(end)) ++end;
    write_unexpressed(lines, piece_name(offset),
                      {offset, end - offset, quoted_bytes(image, offset, end - offset)});
    ++out.unexpressed;
    for (; offset < end; ++offset) named[offset] = 1;
  }
  if (bytes_named != nullptr) *bytes_named = named;
  if (lines.empty()) return;
  out.groups.push_back({kBytesNotGiven, std::move(lines)});
}

}  // namespace

// Every option of a new set file, read once: each image read afterwards compares with these.
const std::vector<GroupReading>& new_set_file_readings() {
  static const std::vector<GroupReading> readings = [] {
    Reader reader(new_set_image(), nullptr);
    reader.read_all();
    return std::move(reader.groups);
  }();
  return readings;
}

std::vector<GroupReading> read_set_image(const SetImage& image) {
  Reader reader(image, &new_set_file_readings());
  reader.read_all();
  return std::move(reader.groups);
}

void read_changed_options(const SetImage& image, SetImageReading& reading) {
  reading.groups.clear();
  reading.read.clear();
  Reader reader(image, &new_set_file_readings(), &reading);
  reader.read_all();
}

std::string_view shown_value(const OptionReading& reading) {
  const ReadBack& held = reading.held;
  if (!held.shown.empty()) return held.shown;
  for (std::size_t k = held.values.size(); k-- > 0;)
    if (k >= held.names.size() || held.names[k].empty()) return held.values[k];
  if (!reading.held.unexpressed.empty()) return reading.held.unexpressed.front().value;
  return {};
}

namespace {

// Every option of the image read against `base`, each where a sparing reading keeps it.
void read_options_against(const SetImage& image, const SetImage& base, SetImageReading& reading) {
  Reader reader(image, base);
  reader.read_all();
  for (GroupReading& group : reader.groups) {
    std::vector<const OptionReading*>& pointers = reading.groups.emplace_back();
    for (OptionReading& option : group.options) {
      reading.read.push_back(std::move(option));
      pointers.push_back(&reading.read.back());
    }
  }
}

// The bytes of the rows whose readings the scope writes: their blocks and records. A row read
// as several groups (the user windows and the hyperactive windows) has a range of records for
// each, in the order of its groups: a group has its own records, and the row's blocks.
std::vector<std::uint8_t> bytes_of_groups(const std::vector<bool>& groups) {
  std::vector<std::uint8_t> bytes(kSetFileSize, 0);
  const auto mark = [&](std::size_t offset, std::size_t size) {
    if (offset < kSetFileSize)
      std::memset(bytes.data() + offset, 1, std::min(size, kSetFileSize - offset));
  };
  std::size_t group = 0;
  for (const OptionGroup* row : orvanex_language().rows) {
    if (row->read_back == nullptr) continue;
    const std::size_t readings = row->reading_titles.empty() ? 1 : row->reading_titles.size();
    const bool records_by_group = readings > 1 && row->records.size() == readings;
    bool written = false;
    for (std::size_t i = 0; i < readings && group + i < groups.size(); ++i) {
      if (!groups[group + i]) continue;
      written = true;
      if (records_by_group)
        mark(row->records[i].first, row->records[i].stride * row->records[i].count);
    }
    group += readings;
    if (!written) continue;
    for (const BlockDefaults& block : row->blocks) mark(block.offset, block.size);
    if (!records_by_group)
      for (const RecordDefaults& records : row->records)
        mark(records.first, records.stride * records.count);
  }
  return bytes;
}

SetImageDump scoped_dump(const SetImage& image, bool all, const DumpScope& scope) {
  SetImageReading reading;
  if (scope.base == nullptr)
    read_changed_options(image, reading);
  else
    read_options_against(image, *scope.base, reading);
  const std::vector<GroupReading>& titles = new_set_file_readings();
  SetImageDump out;
  if (scope.base != nullptr) out.as_in = std::string(scope.base_name);
  for (std::size_t group = 0; group < titles.size(); ++group)
    if (scope.groups.empty() || scope.groups[group])
      write_group(out, titles[group].title, reading.groups[group], all);
  const std::vector<std::uint8_t> bytes =
      scope.groups.empty() ? std::vector<std::uint8_t>() : bytes_of_groups(scope.groups);
  write_bytes_not_given(out, image, reading, scope.base == nullptr ? new_set_image() : *scope.base,
                        scope.groups.empty() ? nullptr : &bytes, scope.bytes_named);
  return out;
}

}  // namespace

SetImageDump dump_set_image_lines(const SetImage& image, bool all) {
  return scoped_dump(image, all, DumpScope{});
}

std::string dump_text(const SetImageDump& dump) {
  std::string out;
  for (const DumpGroup& group : dump.groups) {
    // The bytes that no line gives stand apart, under a blank line even at the top.
    if (!out.empty() || group.title == kBytesNotGiven) out.push_back('\n');
    out.append("; ").append(group.title).push_back('\n');
    write_dump_lines(out, group.lines, dump.as_in);
  }
  return out;
}

std::string dump_set_image(const SetImage& image, bool all, int& unexpressed) {
  const SetImageDump dump = dump_set_image_lines(image, all);
  unexpressed = dump.unexpressed;
  return dump_text(dump);
}

std::string dump_set_image(const SetImage& image, bool all, int& unexpressed,
                           const DumpScope& scope) {
  const SetImageDump dump = scoped_dump(image, all, scope);
  unexpressed = dump.unexpressed;
  return dump_text(dump);
}

SetFileRead read_set_file(FileSystem& fs, Host& host, const std::string& path, SetImage& image) {
  switch (fs.entry_kind(path)) {
    case EntryKind::none:
      return SetFileRead::not_found;
    case EntryKind::regular_file:
      break;
    default:
      return SetFileRead::cannot_open;
  }
  // Held while it is read, so that no job writes it meanwhile.
  std::unique_ptr<FileLock> hold;
  std::unique_ptr<OpenFile> file;
  switch (open_set_file_to_read(fs, host, path, hold, file)) {
    case SetFileOpening::opened:
      break;
    case SetFileOpening::torn:
      return SetFileRead::torn;
    case SetFileOpening::cannot_open:
      return host.closing() ? SetFileRead::stopped : SetFileRead::cannot_open;
  }
  // The size, from reading it whole: one byte more than a set file holds shows a longer file.
  std::vector<std::uint8_t> bytes(kSetFileSize + 1);
  const std::ptrdiff_t size = read_fully(*file, bytes.data(), bytes.size());
  if (size < 0 || !file->rewind()) return SetFileRead::not_fully_read;
  if (!check_set_file_header(image, *file, static_cast<std::uint64_t>(size)))
    return SetFileRead::wrong_format;
  if (load_set_image(image, *file) != static_cast<int>(layout::kPieces.size()) - 1)
    return SetFileRead::not_fully_read;
  file->close();
  return SetFileRead::ok;
}

SetFileRead read_set_file(FileSystem& fs, const std::string& path, SetImage& image) {
  QuietHost host;
  return read_set_file(fs, host, path, image);
}

std::string set_file_read_message(SetFileRead result, const std::string& path) {
  Log log;
  switch (result) {
    case SetFileRead::ok:
      return {};
    case SetFileRead::not_found:
      log_file_message(log, kMessageNotFound, path);
      break;
    case SetFileRead::cannot_open:
      log_file_message(log, kMessageCannotOpen, path);
      break;
    case SetFileRead::not_fully_read:
      log_file_message(log, kMessageNotFullyRead, path);
      break;
    case SetFileRead::wrong_format:
      log_file_message(log, kMessageWrongFormat, path);
      break;
    case SetFileRead::torn:
      return torn_set_file_notice(path);
    case SetFileRead::stopped:
      return {};
  }
  return log_console_text(log);
}

namespace {

// A file that begins with the signature of a set file is taken for one; any other is a text.
bool looks_like_set_file(FileSystem& fs, const std::string& path) {
  if (fs.entry_kind(path) != EntryKind::regular_file) return false;
  std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
  if (!file) return false;
  char start[layout::kSignatureText.size()];
  const std::ptrdiff_t got = read_fully(*file, start, sizeof start);
  file->close();
  return got == static_cast<std::ptrdiff_t>(sizeof start) &&
         std::string_view(start, sizeof start) == layout::kSignatureText;
}

// Whether the file at `path` is no text for a dump to replace: it holds a NUL byte (a set file
// always does, whatever its header says), or begins as a set file does. Read piece by piece, and
// no further than its first NUL byte.
bool is_no_text(FileSystem& fs, const std::string& path) {
  std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
  if (!file) return false;
  constexpr std::size_t kPiece = 1 << 16;
  std::vector<char> piece(kPiece);
  bool first = true;
  for (;;) {
    const std::ptrdiff_t got = read_fully(*file, piece.data(), piece.size());
    if (got <= 0) return false;
    const std::string_view bytes(piece.data(), static_cast<std::size_t>(got));
    if (first && bytes.starts_with(layout::kSignatureText.substr(0, 8))) return true;
    first = false;
    if (bytes.find('\0') != std::string_view::npos) return true;
    if (static_cast<std::size_t>(got) < kPiece) return false;
  }
}

// Writes the text as a set file is written: into a temporary file beside the file it replaces,
// pushed to the disk and renamed over it once whole, with the mode and owner of the file it
// replaces; a symbolic link keeps naming the file it names, which is replaced. A new file is made
// under the name itself, never over one that another made meanwhile. Temporary files that killed
// dumps left there go first, each with a word to the host. Empty when it was written, else why
// not. A host that asks to close before the rename leaves the file as it was (`stopped`).
std::string write_text_file(FileSystem& fs, Host& host, const std::string& path,
                            const std::string& text, bool& stopped) {
  const EntryKind kind = fs.entry_kind(path);
  if (kind == EntryKind::directory) return "it is a directory";
  if (kind == EntryKind::other) return "it is not a regular file";
  const SetFileTarget target =
      kind == EntryKind::regular_file ? SetFileTarget::existing_file : SetFileTarget::new_file;
  const std::string final_path =
      target == SetFileTarget::existing_file ? fs.resolve_links(path) : path;
  for (const std::string& removed : fs.remove_stale_temporaries(directory_of(final_path)))
    host.notice(removed_temporary_notice(removed));

  PendingSetFile pending;
  FileFailure failure = FileFailure::none;
  if (!begin_set_file(fs, path, target, pending, failure))
    return failure == FileFailure::refused
               ? "its directory does not let the user make a new file there"
               : "no new file can be made beside it (no file handles left, a full disk, or an "
                 "error of the disk)";
  if (pending.file->write(text.data(), text.size()) != text.size() || !pending.file->sync())
    return "it could not be written whole (a full disk, or an error of the disk)";
  if (host.closing()) {
    stopped = true;
    return "it was stopped";
  }
  bool renamed = false;
  if (target == SetFileTarget::existing_file) {
    fs.copy_attributes(pending.final_path, pending.temporary_path);
    renamed = fs.rename(pending.temporary_path, pending.final_path, failure);
  } else {
    renamed = fs.rename_new(pending.temporary_path, pending.final_path);
    if (!renamed && fs.entry_kind(path) != EntryKind::none) return "another file took its name";
  }
  if (!renamed)
    return failure == FileFailure::refused ? "its directory does not let the user replace it"
                                           : "it could not be put in place (an error of the disk)";
  pending.file->close();
  pending.file.reset();
  fs.sync_renames();
  return {};
}

// A dump that names values no line gives says so, and ends with exit status 1.
void warn_of_unexpressed(CommandOutput& output, const std::string& set_file, int unexpressed) {
  if (unexpressed == 0) return;
  output.err = unexpressed_warning(unexpressed, set_file, "the dump names");
  output.status = 1;
}

}  // namespace

std::string unexpressed_warning(int count, const std::string& set_file, std::string_view naming) {
  return "tolvane: warning: " + std::to_string(count) + (count == 1 ? " value" : " values") +
         " of " + set_file + " cannot be expressed by any line; " + std::string(naming) +
         (count == 1 ? " it" : " them") + " in comments\n";
}

CommandOutput run_dump(FileSystem& fs, Host& host, const std::string& set_file,
                       const std::string& text_file, bool all) {
  return run_dump(fs, host, set_file, text_file, all, DumpChoice{});
}

namespace {

// The dump's records of the set file, in the choice's groups and against its base: false, with
// the reason and exit status 2 (or `stopped`) in the output, when a file cannot be read or the
// group is none of the language's.
bool read_dump(FileSystem& fs, Host& host, const std::string& set_file, bool all,
               const DumpChoice& choice, CommandOutput& output, SetImageDump& dump) {
  DumpScope scope;
  if (!choice.group.empty() && !reading_groups_named(choice.group, scope.groups)) {
    output.err = "tolvane: " + choice.group + " is no group of the settings language\n" +
                 group_suggestions(choice.group);
    output.status = 2;
    return false;
  }
  auto image = std::make_unique<SetImage>();
  std::unique_ptr<SetImage> base;
  const auto read = [&](const std::string& path, SetImage& into) {
    const SetFileRead result = read_set_file(fs, host, path, into);
    if (result == SetFileRead::ok && !host.closing()) return true;
    output.stopped = host.closing();
    output.err = set_file_read_message(result, path);
    output.status = 2;
    return false;
  };
  if (!read(set_file, *image)) return false;
  if (!choice.from.empty()) {
    base = std::make_unique<SetImage>();
    if (!read(choice.from, *base)) return false;
    scope.base = base.get();
    scope.base_name = choice.from;
  }
  dump = scoped_dump(*image, all, scope);
  if (!host.closing()) return true;
  output.stopped = true;
  return false;
}

}  // namespace

CommandOutput run_dump(FileSystem& fs, Host& host, const std::string& set_file,
                       const std::string& text_file, bool all, const DumpChoice& choice) {
  CommandOutput output;
  // A set file named as the text to write, by a slip of the keys, is never written over, nor is
  // anything else that is no text.
  const auto refuse_text_file = [&]() {
    if (text_file.empty()) return false;
    if (looks_like_set_file(fs, text_file))
      output.err = "tolvane: " + text_file + " is a set file; the dump is not written over it\n";
    else if (fs.entry_kind(text_file) == EntryKind::regular_file && is_no_text(fs, text_file))
      output.err =
          "tolvane: " + text_file + " is not a text file; the dump is not written over it\n";
    else
      return false;
    output.status = 2;
    return true;
  };
  SetImageDump records;
  if (!read_dump(fs, host, set_file, all, choice, output, records) || refuse_text_file())
    return output;
  std::string dump = dump_text(records);
  if (text_file.empty()) {
    output.out = std::move(dump);
  } else {
    bool stopped = false;
    const std::string failure = write_text_file(fs, host, text_file, dump, stopped);
    if (stopped) {
      output.stopped = true;
      return output;
    }
    if (!failure.empty()) {
      output.err = "tolvane: " + text_file + " could not be written: " + failure + "\n";
      output.status = 2;
      return output;
    }
  }
  warn_of_unexpressed(output, set_file, records.unexpressed);
  return output;
}

CommandOutput run_dump(FileSystem& fs, Host& host, const std::string& set_file, bool all,
                       const DumpChoice& choice, SetImageDump& dump) {
  CommandOutput output;
  dump = {};
  if (read_dump(fs, host, set_file, all, choice, output, dump))
    warn_of_unexpressed(output, set_file, dump.unexpressed);
  return output;
}

CommandOutput run_dump(FileSystem& fs, const std::string& set_file, const std::string& text_file,
                       bool all) {
  QuietHost host;
  return run_dump(fs, host, set_file, text_file, all);
}

namespace {

// Every option of the image by its name, each window on its own.
struct HeldValues {
  SetImageReading reading;
  std::vector<const OptionReading*> by_name;

  explicit HeldValues(const SetImage& image) {
    read_changed_options(image, reading);
    for (const std::vector<const OptionReading*>& group : reading.groups)
      by_name.insert(by_name.end(), group.begin(), group.end());
    std::sort(by_name.begin(), by_name.end(),
              [](const OptionReading* a, const OptionReading* b) { return a->name < b->name; });
  }
  std::string value_of(const std::string& name) const {
    auto it = std::lower_bound(
        by_name.begin(), by_name.end(), name,
        [](const OptionReading* reading, const std::string& key) { return reading->name < key; });
    if (it == by_name.end() || (*it)->name != name) return {};
    return std::string(shown_value(**it));
  }
};

// A value as a comparison shows it: an empty text as "".
std::string compared(std::string_view value) {
  return value.empty() ? std::string("\"\"") : std::string(value);
}

CommandOutput diff_set_files(const SetImage& first, const SetImage& second, SetFileDiff& diff) {
  CommandOutput output;
  SetImageReading a;
  SetImageReading b;
  read_changed_options(first, a);
  read_changed_options(second, b);
  for (std::size_t group = 0; group < a.groups.size(); ++group) {
    if (a.groups[group] == b.groups[group]) continue;
    const std::vector<const OptionReading*>& in_a = a.groups[group];
    const std::vector<const OptionReading*>& in_b = b.groups[group];
    // The same reading, that of a new set file, where neither file differs from one.
    const auto differs = [&](std::size_t i) {
      return in_a[i] != in_b[i] && shown_value(*in_a[i]) != shown_value(*in_b[i]);
    };
    // In the order of a dump, neighbouring windows that differ alike on one line.
    const WritingOrder order = writing_order(in_a);
    std::vector<bool> shown(in_a.size(), false);
    for (const std::size_t i : order.order) {
      if (shown[i] || !differs(i)) continue;
      std::size_t last = i;
      for (std::size_t next = order.next[i]; next < in_a.size() && differs(next) &&
                                             shown_value(*in_a[next]) == shown_value(*in_a[i]) &&
                                             shown_value(*in_b[next]) == shown_value(*in_b[i]);
           next = order.next[next]) {
        last = next;
        shown[next] = true;
      }
      const OptionReading& reading = *in_a[i];
      const std::string name = reading.window_option == 0
                                   ? reading.name
                                   : window_option_name(reading.user_window, reading.window,
                                                        in_a[last]->window, reading.window_option);
      diff.entries.push_back(
          {0, name, std::string(shown_value(reading)), std::string(shown_value(*in_b[i]))});
    }
  }
  output.status = diff.entries.empty() ? 0 : 1;
  return output;
}

// What a line of the text names, as the language spells it, and the names of the options whose
// values the set file holds for it: as its row names it, or by its option's name.
LineNames names_of_line(const CheckedOption& option) {
  LineNames names;
  const OptionGroup& group = *option.group;
  if (group.name_line != nullptr) {
    group.name_line(group, option.target, option.value, names);
    return names;
  }
  names.name = std::string(group.names[static_cast<std::size_t>(option.target.index)]);
  names.held.push_back(names.name);
  return names;
}

// The held values of the line's options: one value where every option the set file holds for
// it holds the same; else those of the windows whose option does not hold what the line wants,
// neighbouring windows that hold the same value as one range.
std::string held_text(const HeldValues& values, const LineNames& line,
                      const std::vector<bool>& differing, const OptionTarget& target) {
  if (line.held.empty()) return std::string(line.nothing_held);
  const std::string first = compared(values.value_of(line.held.front()));
  bool alike = true;
  for (const std::string& name : line.held)
    alike = alike && compared(values.value_of(name)) == first;
  if (alike || differing.size() != line.held.size()) return first;
  std::string out;
  for (std::size_t i = 0; i < line.held.size(); ++i) {
    if (!differing[i]) continue;
    const std::string value = compared(values.value_of(line.held[i]));
    std::size_t last = i;
    while (last + 1 < line.held.size() && differing[last + 1] &&
           compared(values.value_of(line.held[last + 1])) == value)
      ++last;
    if (!out.empty()) out += ", ";
    const WindowRange& range = target.range;
    out += window_option_name(range.user, range.first + static_cast<int>(i),
                              range.first + static_cast<int>(last), target.index) +
           " = " + value;
    i = last;
  }
  return out;
}

// For a line over a range of windows, whether each window's option does not hold what the line
// wants, the line searched window by window; empty for any other line.
std::vector<bool> differing_windows(ApplyState& state, const CheckedOption& option) {
  std::vector<bool> differing;
  const WindowRange& range = option.target.range;
  if (!range.valid || range.end - range.first < 2) return differing;
  for (int window = range.first; window < range.end; ++window) {
    CheckedOption one = option;
    one.target.range.first = window;
    one.target.range.end = window + 1;
    state.counts.match_count = 0;
    state.saved_match_count = 0;
    const LineResult result = apply_option(state, one);
    differing.push_back(state.counts.match_count < result.matches_needed);
  }
  return differing;
}

// The text's name as the user gave it: its directory as written, not made absolute, and the
// file's own name as the search found it, with the ".t00" a name without an extension is given.
std::string typed_text_name(const std::string& given, const Job& job) {
  std::size_t piece = drive_length(given);
  const std::size_t separator = given.find_last_of("/\\");
  if (separator != std::string::npos && separator + 1 > piece) piece = separator + 1;
  return given.substr(0, piece) + job.text.name + job.text.extension;
}

CommandOutput diff_text_with_set_file(FileSystem& fs, Host& host, const std::string& given,
                                      const SetImage& image, SetFileDiff& diff) {
  CommandOutput output;
  auto job = std::make_unique<Job>();
  if (!load_text(*job, fs, given)) {
    output.err = log_console_text(job->log);
    output.status = 2;
    return output;
  }
  const std::string text_name = typed_text_name(given, *job);
  diff.text = text_name;
  job->search_mode = true;
  CheckedText checked;
  check_text(*job, orvanex_language(), checked);
  // A line that has errors is no setting to look for: its errors are the answer.
  int errors = 0;
  for (const TextReport& report : text_reports(*job, checked, image)) {
    if (report.kind == ReportKind::warning) continue;
    write_gnu_report(output.err, text_name, report);
    ++errors;
  }
  if (errors > 0) {
    output.status = 2;
    return output;
  }

  const HeldValues values(image);
  auto scratch = std::make_unique<ScratchApply>(true, job->text_path);
  HotKeyIndex hot_keys;
  CursorKeyIndex cursor_keys;
  ApplyState& state = scratch->state;
  state.image = image;
  state.hot_keys = &hot_keys;
  state.cursor_keys = &cursor_keys;
  for (const CheckedLine& line : checked.lines) {
    if (line.ends_text) break;
    if (host.closing()) {
      output.stopped = true;
      diff.entries.clear();
      return output;
    }
    if (!line.option_line || line.option.group == nullptr) continue;
    state.counts.line_number = line.line_number;
    state.counts.match_count = 0;
    state.saved_match_count = 0;
    const LineResult result = apply_option(state, line.option);
    if (state.counts.match_count >= result.matches_needed) continue;
    const LineNames option = names_of_line(line.option);
    const std::vector<bool> differing = differing_windows(state, line.option);
    diff.entries.push_back({line.line_number, option.name, std::string(line.option.value.shown),
                            held_text(values, option, differing, line.option.target)});
  }
  output.status = diff.entries.empty() ? 0 : 1;
  return output;
}

}  // namespace

namespace {

// Whether the file holds a text to compare with a set file: it does not begin as a set file
// does, holds no NUL byte before its first line that is neither empty nor a comment, and holds
// such a line. An empty or comment-only file holds none, and is read as a set file.
bool holds_text(FileSystem& fs, const std::string& path) {
  if (fs.entry_kind(path) != EntryKind::regular_file) return false;
  std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
  if (!file) return false;
  std::vector<char> piece(1 << 16);
  bool first_piece = true;
  int line_start = -1;  // the first character of the line in hand; -1 at a line's start
  for (;;) {
    const std::ptrdiff_t got = read_fully(*file, piece.data(), piece.size());
    if (got <= 0) return false;
    std::string_view bytes(piece.data(), static_cast<std::size_t>(got));
    if (first_piece) {
      if (bytes.starts_with(layout::kSignatureText)) return false;
      if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a byte order mark
      first_piece = false;
    }
    for (const char c : bytes) {
      if (c == '\0') return false;
      if (c == '\r' || c == '\n') {
        line_start = -1;
        continue;
      }
      if (line_start < 0) line_start = static_cast<unsigned char>(c);
      if (!is_blank(c) && line_start != ';') return true;
    }
  }
}

// The size of the file in bytes, read whole; -1 when it cannot be read.
long long size_of_file(FileSystem& fs, const std::string& path) {
  std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
  if (!file) return -1;
  std::vector<char> piece(1 << 16);
  long long size = 0;
  for (;;) {
    const std::ptrdiff_t got = read_fully(*file, piece.data(), piece.size());
    if (got < 0) return -1;
    if (got == 0) return size;
    size += got;
  }
}

// What a comparison says of a file that is neither a set file nor a text: its size beside a
// set file's.
std::string neither_set_file_nor_text(FileSystem& fs, const std::string& path) {
  const long long size = size_of_file(fs, path);
  if (size < 0) return {};
  const std::string set_file_size = std::to_string(kSetFileSize);
  if (size == static_cast<long long>(kSetFileSize))
    return "tolvane: " + path + " holds " + set_file_size +
           " bytes, as a set file does, but not a set file's signature and version\n";
  return "tolvane: " + path + " is neither a set file nor a text: it holds " +
         std::to_string(size) + (size == 1 ? " byte" : " bytes") + ", where a set file holds " +
         set_file_size + "\n";
}

}  // namespace

CommandOutput run_diff(FileSystem& fs, Host& host, const std::string& first,
                       const std::string& second, SetFileDiff& diff) {
  diff = {};
  // A name that no file has as it stands names a text, completed as a compile completes it.
  const auto is_set_file = [&](const std::string& name) {
    return fs.entry_kind(name) != EntryKind::none && !holds_text(fs, name);
  };
  const bool first_is_set_file = is_set_file(first);
  const bool second_is_set_file = is_set_file(second);
  // A text goes with a set file, in either place; when both hold a text, the second is the set
  // file that cannot be read.
  const std::string& set_file_a = first_is_set_file ? first : second;
  const std::string& other = first_is_set_file ? second : first;
  auto image_a = std::make_unique<SetImage>();
  CommandOutput output;
  const auto read = [&](const std::string& path, SetImage& image) {
    const SetFileRead result = read_set_file(fs, host, path, image);
    output.stopped = host.closing();
    if (result == SetFileRead::ok) return true;
    output.err = set_file_read_message(result, path);
    if (result == SetFileRead::wrong_format) output.err += neither_set_file_nor_text(fs, path);
    output.status = 2;
    return false;
  };
  if (!read(set_file_a, *image_a) || output.stopped) return output;
  if (!(first_is_set_file && second_is_set_file))
    return diff_text_with_set_file(fs, host, other, *image_a, diff);
  auto image_b = std::make_unique<SetImage>();
  if (!read(second, *image_b) || output.stopped) return output;
  return diff_set_files(*image_a, *image_b, diff);
}

std::string diff_text(const SetFileDiff& diff) {
  std::string out;
  for (const DiffEntry& entry : diff.entries) {
    if (diff.text.empty())
      out += entry.name + ": " + compared(entry.first) + " -> " + compared(entry.second) + "\n";
    else
      out += diff.text + ":" + std::to_string(entry.line) + ": " + entry.name + " = " +
             entry.first + " (set file holds: " + entry.second + ")\n";
  }
  return out;
}

CommandOutput run_diff(FileSystem& fs, Host& host, const std::string& first,
                       const std::string& second) {
  SetFileDiff diff;
  CommandOutput output = run_diff(fs, host, first, second, diff);
  if (!output.stopped) output.out = diff_text(diff);
  return output;
}

CommandOutput run_diff(FileSystem& fs, const std::string& first, const std::string& second) {
  QuietHost host;
  return run_diff(fs, host, first, second);
}

SetImage compile_into_new_image(const std::string& text, int& errors) {
  int warnings = 0;
  return compile_into_new_image(text, errors, warnings);
}

SetImage compile_into_new_image(const std::string& text, int& errors, int& warnings) {
  return compile_into_image(text, new_set_image(), errors, warnings);
}

SetImage compile_into_image(const std::string& text, const SetImage& base, int& errors,
                            int& warnings) {
  DiscardedMessages discarded;
  auto job = std::make_unique<Job>();
  job->log.sink = &discarded;
  job->text_path = "dump";
  job->text_bytes = text;
  job->image = base;
  CheckedText checked;
  check_text(*job, orvanex_language(), checked);
  apply_checked_text(*job, checked);
  errors = job->file.error_count;
  warnings = job->file.warning_count;
  return job->image;
}

}  // namespace tolvane
