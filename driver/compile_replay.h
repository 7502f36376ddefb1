// A compile of a text does the same to every set file whose key tables start the same. The lines
// whose stores depend on the set file, hot keys and cursor keys, read and write their own table
// alone, and every other store depends on the text alone. So a job compiles the text line by line
// into the first set file of each kind of key tables and keeps what that gave: its messages, what
// they counted, and the tables as they ended. A later set file whose tables start as that one's
// did is given the same without a line run: the messages written again, the counts added, the
// text's other patches stored and the tables copied. The log and the set files get the same bytes
// as line by line, and a job over many set files made alike costs little more for each set file
// than reading and writing it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/apply_state.h"
#include "base/job.h"
#include "driver/text_lines.h"

namespace tolvane {

// The most message bytes a recorded compile keeps; set files whose messages run longer are
// compiled line by line each time.
inline constexpr std::size_t kMostReplayedMessageBytes = std::size_t{8} << 20;

class CompileReplay {
 public:
  // Finds the tables that the text's lines read and write in each set file. A search, a text
  // with no such line, and a text with a line that may touch any byte are applied line by line
  // to every set file.
  // A compile whose messages run over `most_message_bytes` is not kept.
  CompileReplay(const CheckedText& checked, bool search_mode,
                std::size_t most_message_bytes = kMostReplayedMessageBytes);

  // Applies the text to the state's set file: as recorded, when a set file of the job began with
  // the same tables; else line by line, kept for the set files after it.
  void apply(ApplyState& state);
  // The same for the job's set image, with key indexes of its own.
  void apply(Job& job);

  // How many set files were given a recorded compile.
  std::size_t replayed() const { return replayed_; }

 private:
  // One set file's compile: its tables before and after, one after another in table order, its
  // messages, and what its lines added to its counts.
  struct Recorded {
    bool whole = false;  // every message was kept: the compile may be given again
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    std::string messages;
    std::vector<std::size_t> message_ends;
    SetFileCounts added;  // errors, warnings and option lines; the match count and the line
                          // number as the compile left them
  };
  // A job of set files made alike holds one kind of tables; a few more are kept for a job whose
  // set files come in kinds.
  static constexpr std::size_t kKinds = 4;

  void read_tables(const SetImage& image, std::vector<std::uint8_t>& bytes) const;
  const Recorded* recorded_for(const SetImage& image) const;
  void record(ApplyState& state, Recorded& recorded);
  void replay(ApplyState& state, const Recorded& recorded) const;

  const CheckedText& checked_;
  std::size_t most_message_bytes_;
  bool replays_ = false;
  std::vector<StoredBytes> tables_;         // in offset order, none overlapping
  std::vector<BytePatch> patches_outside_;  // the text's patches outside the tables, in order
  std::array<Recorded, kKinds> recorded_;
  std::size_t next_kind_ = 0;  // the kind recorded over next, oldest first
  std::size_t replayed_ = 0;
};

}  // namespace tolvane
