#include "driver/compile_replay.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "keys/key_code_index.h"

namespace tolvane {
namespace {

// Hands each message of a compile on to the set file's log, as the line wrote it, and keeps a
// copy while the copies stay within bounds.
class RecordingSink : public LogSink {
 public:
  RecordingSink(Log& log, std::size_t most_bytes, std::string& messages,
                std::vector<std::size_t>& ends, bool& whole)
      : log_(log), most_bytes_(most_bytes), messages_(messages), ends_(ends), whole_(whole) {}

  void write(std::string_view message) override {
    log_write(log_, message);
    if (!whole_) return;
    if (messages_.size() + message.size() > most_bytes_) {
      whole_ = false;
      return;
    }
    messages_.append(message);
    ends_.push_back(messages_.size());
  }

 private:
  Log& log_;
  std::size_t most_bytes_;
  std::string& messages_;
  std::vector<std::size_t>& ends_;
  bool& whole_;
};

bool lies_in(std::size_t offset, const std::vector<StoredBytes>& tables) {
  for (const StoredBytes& table : tables)
    if (offset >= table.offset && offset < table.offset + table.size) return true;
  return false;
}

// The bytes that the lines outside the runs of stores may read or write, merged into tables in
// offset order; false when a line may touch any byte. `applied` is how many lines a compile
// reaches: those up to binary data, the line that ends the text.
bool find_tables(const CheckedText& checked, std::vector<StoredBytes>& tables,
                 std::size_t& applied) {
  applied = checked.lines.size();
  for (std::size_t i = 0; i < checked.lines.size(); ++i) {
    const CheckedLine& line = checked.lines[i];
    if (line.ends_text) {
      applied = i;
      break;
    }
    if (stores_alone(line.option)) continue;
    const OptionGroup& group = *line.option.group;
    if (group.touched_bytes == nullptr) return false;
    tables.push_back(group.touched_bytes(group, line.option.target, line.option.value));
  }
  std::sort(tables.begin(), tables.end(),
            [](const StoredBytes& a, const StoredBytes& b) { return a.offset < b.offset; });
  std::vector<StoredBytes> merged;
  for (const StoredBytes& table : tables) {
    if (!merged.empty() && table.offset <= merged.back().offset + merged.back().size) {
      merged.back().size =
          std::max(merged.back().size, table.offset + table.size - merged.back().offset);
      continue;
    }
    merged.push_back(table);
  }
  tables = std::move(merged);
  return true;
}

}  // namespace

CompileReplay::CompileReplay(const CheckedText& checked, bool search_mode,
                             std::size_t most_message_bytes)
    : checked_(checked), most_message_bytes_(most_message_bytes) {
  // A search's listings name the set file, and its lines are compared, not stored.
  std::size_t applied = 0;
  if (search_mode || !find_tables(checked, tables_, applied) || tables_.empty()) {
    tables_.clear();
    return;
  }
  replays_ = true;
  // The patches of the runs that a compile reaches: none after the line that ends the text.
  for (const StoreRun& run : checked.stores.runs) {
    if (run.first_line > applied) break;
    for (std::uint32_t i = run.first_patch; i < run.end_patch; ++i) {
      const BytePatch& patch = checked.stores.patches[i];
      if (!lies_in(patch.offset, tables_)) patches_outside_.push_back(patch);
    }
  }
}

void CompileReplay::read_tables(const SetImage& image, std::vector<std::uint8_t>& bytes) const {
  bytes.clear();
  for (const StoredBytes& table : tables_)
    bytes.insert(bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(table.offset),
                 image.begin() + static_cast<std::ptrdiff_t>(table.offset + table.size));
}

const CompileReplay::Recorded* CompileReplay::recorded_for(const SetImage& image) const {
  for (const Recorded& recorded : recorded_) {
    if (!recorded.whole) continue;
    const std::uint8_t* before = recorded.before.data();
    bool same = true;
    for (const StoredBytes& table : tables_) {
      same = std::memcmp(before, image.data() + table.offset, table.size) == 0;
      if (!same) break;
      before += table.size;
    }
    if (same) return &recorded;
  }
  return nullptr;
}

// The text line by line, as if there were no recording, with every message handed on to the
// set file's log as it comes; what the set file's tables and counts became is kept with the
// messages.
void CompileReplay::record(ApplyState& state, Recorded& recorded) {
  recorded.whole = false;
  read_tables(state.image, recorded.before);
  recorded.messages.clear();
  recorded.message_ends.clear();
  bool whole = true;
  RecordingSink sink(state.log, most_message_bytes_, recorded.messages, recorded.message_ends,
                     whole);
  Log recording;
  recording.sink = &sink;
  ApplyState recorded_state{state.image,       recording,         state.counts,
                            state.search_mode, state.text_path,   state.target_path,
                            state.hot_keys,    state.cursor_keys, nullptr};
  const SetFileCounts before = state.counts;
  apply_checked_text(recorded_state, checked_);
  const SetFileCounts& after = state.counts;
  recorded.added.error_count = after.error_count - before.error_count;
  recorded.added.warning_count = after.warning_count - before.warning_count;
  recorded.added.option_line_count = after.option_line_count - before.option_line_count;
  recorded.added.match_count = after.match_count;
  recorded.added.line_number = after.line_number;
  read_tables(state.image, recorded.after);
  recorded.whole = whole;
}

void CompileReplay::replay(ApplyState& state, const Recorded& recorded) const {
  std::size_t start = 0;
  const std::string_view messages = recorded.messages;
  for (const std::size_t end : recorded.message_ends) {
    log_write(state.log, messages.substr(start, end - start));
    start = end;
  }
  SetFileCounts& counts = state.counts;
  counts.error_count += recorded.added.error_count;
  counts.warning_count += recorded.added.warning_count;
  counts.option_line_count += recorded.added.option_line_count;
  counts.match_count = recorded.added.match_count;
  counts.line_number = recorded.added.line_number;
  state.saved_match_count = 0;
  // The text's stores outside the tables depend on its values alone; the tables end as the
  // recorded set file's did, whatever the patches inside them stored on the way.
  SetImage& image = state.image;
  for (const BytePatch& patch : patches_outside_)
    image[patch.offset] = static_cast<std::uint8_t>((image[patch.offset] & patch.keep) | patch.set);
  const std::uint8_t* after = recorded.after.data();
  for (const StoredBytes& table : tables_) {
    std::memcpy(image.data() + table.offset, after, table.size);
    after += table.size;
  }
}

void CompileReplay::apply(ApplyState& state) {
  // Told where each report begins, the log's messages cannot be given again as they stand.
  if (!replays_ || state.reports != nullptr || state.search_mode) {
    apply_checked_text(state, checked_);
    return;
  }
  if (const Recorded* recorded = recorded_for(state.image)) {
    replay(state, *recorded);
    ++replayed_;
    return;
  }
  Recorded& recorded = recorded_[next_kind_];
  next_kind_ = (next_kind_ + 1) % kKinds;
  record(state, recorded);
}

void CompileReplay::apply(Job& job) {
  HotKeyIndex hot_keys;
  CursorKeyIndex cursor_keys;
  ApplyState state = apply_state(job, &hot_keys, &cursor_keys);
  apply(state);
}

}  // namespace tolvane
