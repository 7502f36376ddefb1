// Did-you-mean for a name or value at fault: the words of its kind nearest to it. The words of
// each kind come from the rows of the language (their names, their rules' keywords and the
// words their values take), gathered here and nowhere else, and each kind is indexed once, the
// first time a word of it is wanted, so that a text of thousands of misspelt names costs little
// more than one of good ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_errors.h"

namespace tolvane {

// At most three words, the nearest first, those equally near in table order.
struct Suggestions {
  std::array<std::string_view, 3> words{};
  std::size_t count = 0;
};

// A list of words indexed by the runs of three letters they hold (letter case aside), so that
// the words near a given one are found among those that share enough runs with it, rather than
// by measuring every word of the list.
class WordIndex {
 public:
  explicit WordIndex(std::span<const std::string_view> words);
  // The words of the list nearest to `word` by the letters put in, left out or changed that
  // make one the other, letter case aside: only those near enough to be a slip (at most a third
  // of the word's letters, never more than three), and none for a word of the list. When none is,
  // the words that begin with the whole word and an underscore: "Left" is the start of
  // "Left_Arrow".
  Suggestions nearest(std::string_view word) const;

 private:
  Suggestions measure(std::string_view word, std::string_view lowered) const;
  // The words one letter apart from `lowered`, in `found`: false when there is none (and no
  // word of the list is `lowered` itself).
  bool one_letter_apart(std::string_view lowered, Suggestions& found) const;
  // The words that go on from `lowered` after an underscore.
  Suggestions prefixed(std::string_view lowered) const;

  struct Memo {
    std::array<char, 64> word;
    std::size_t length = 0;  // 0: no word yet
    Suggestions answer;
  };
  static constexpr std::size_t kMemoSlots = 512;

  std::vector<std::string_view> words_;
  std::vector<std::string> lowered_;
  // The runs of three letters of each word, its first and last letters run with an end mark:
  // the distinct runs in ascending order, where each one's words begin in ids_, and the words.
  std::vector<std::uint32_t> runs_;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> ids_;     // each run's words by length, then in table order
  std::vector<std::uint8_t> lengths_;  // the length of each of those words
  // Each run's place in runs_ by its hash; a run of 0 marks a free slot (no run is 0).
  std::vector<std::uint32_t> slot_runs_;
  std::vector<std::uint32_t> slot_places_;
  std::size_t slot_of(std::uint32_t run) const;
  // The words of each length.
  std::vector<std::vector<std::uint32_t>> by_length_;
  // The words in the order of their lowered letters, for those that begin with a word.
  std::vector<std::uint32_t> sorted_;
  // For a lookup: the runs each word shares with the word looked up, and which words have any.
  mutable std::vector<std::uint8_t> shared_;
  mutable std::vector<std::uint32_t> touched_;
  mutable std::array<std::uint64_t, 256> letters_{};
  // The words that may be near, by the fewest letters they can be apart (0 to 3), and last the
  // nearest found.
  mutable std::array<std::vector<std::uint32_t>, 5> by_bound_;
  mutable std::vector<Memo> memo_;
  // Every word, and every word with one letter left out, by a hash of its letters (free slots
  // hold 0), with the word's index.
  std::vector<std::uint64_t> shortened_hashes_;
  std::vector<std::uint32_t> shortened_ids_;
};

// The words that the piece a fault blames should have been one of, nearest first; none when
// the fault names no kind of word.
Suggestions suggestions_for(const LineFault& fault);

// The same for a word of a kind; `keywords` for MeantWord::keyword.
Suggestions nearest_words(MeantWord kind, std::string_view word,
                          std::span<const std::string_view> keywords = {});

}  // namespace tolvane
