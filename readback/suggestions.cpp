#include "readback/suggestions.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "base/ascii.h"
#include "driver/option_language.h"
#include "keys/hot_keys.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// The longest word measured; longer ones are never a slip of a word of the tables.
constexpr std::size_t kLongestWord = 64;

// Marks the start and the end of a word, so that its first and last letters make runs too.
constexpr unsigned char kStartMark = 1;
constexpr unsigned char kEndMark = 2;

// Each run of three letters of a word, its first and last letters run with an end mark.
std::uint32_t triple_of(unsigned char first, unsigned char second, unsigned char third) {
  return (std::uint32_t{first} << 16) | (std::uint32_t{second} << 8) | third;
}

// Calls `visit` with each run of three of the lowered word, the end marks included: as many as
// the word has letters.
template <typename Visit>
void for_each_triple(std::string_view lowered, Visit visit) {
  unsigned char first = kStartMark;
  unsigned char second = lowered.empty() ? kEndMark : static_cast<unsigned char>(lowered[0]);
  for (std::size_t i = 1; i <= lowered.size(); ++i) {
    const unsigned char third =
        i < lowered.size() ? static_cast<unsigned char>(lowered[i]) : kEndMark;
    visit(triple_of(first, second, third));
    first = second;
    second = third;
  }
}

// The hash of a lowered word with one letter left out (none when `left_out` is its length),
// from the hashes of its beginnings and endings, so that every such word of a word of n letters
// is hashed in n steps: the same letters hash alike, whichever word they were left out of.
constexpr std::uint64_t kHashBase = 1099511628211ull;

struct WordHashes {
  explicit WordHashes(std::string_view lowered) : length(lowered.size()) {
    begins[0] = 0;
    for (std::size_t i = 0; i < length; ++i)
      begins[i + 1] = begins[i] * kHashBase + static_cast<unsigned char>(lowered[i]) + 1;
    ends[length] = 0;
    powers[0] = 1;
    for (std::size_t i = length; i > 0; --i) {
      powers[length - i + 1] = powers[length - i] * kHashBase;
      ends[i - 1] = (static_cast<unsigned char>(lowered[i - 1]) + 1) * powers[length - i] + ends[i];
    }
  }
  // The word without the letter at `left_out`; the whole word for left_out == length.
  std::uint64_t without(std::size_t left_out) const {
    if (left_out >= length) return mixed(begins[length] * 31 + length);
    const std::size_t after = length - left_out - 1;
    return mixed((begins[left_out] * powers[after] + ends[left_out + 1]) * 31 + (length - 1));
  }
  // Every bit of the hash stirred into every other, so that its high bits tell words apart.
  static std::uint64_t mixed(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 33);
  }
  std::size_t length;
  std::array<std::uint64_t, 66> begins, ends, powers;
};

// How many letters may differ for a word to be a slip of another: a third of its letters, at
// least one and at most three.
std::size_t near_enough(std::size_t length) {
  return std::min<std::size_t>(3, std::max<std::size_t>(1, length / 3));
}

// The letters put in, left out or changed that make one word into another, both lowered: the
// bit-parallel way, one machine word holding a column of the table for a word of up to 64
// letters, so that measuring a name costs a few operations for each of its letters.
class Distance {
 public:
  // `letters`: 256 words of 0, left so again when the measure ends.
  Distance(std::string_view word, std::array<std::uint64_t, 256>& letters)
      : word_(word), letters_(letters) {
    for (std::size_t i = 0; i < word.size(); ++i)
      letters_[static_cast<unsigned char>(word[i])] |= std::uint64_t{1} << i;
  }
  ~Distance() {
    for (char c : word_) letters_[static_cast<unsigned char>(c)] = 0;
  }

  std::size_t to(std::string_view other) const {
    const std::size_t length = word_.size();
    if (length == 0) return other.size();
    const std::uint64_t last = std::uint64_t{1} << (length - 1);
    std::uint64_t vp = length == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
    std::uint64_t vn = 0;
    std::size_t score = length;
    for (char c : other) {
      const std::uint64_t eq = letters_[static_cast<unsigned char>(c)];
      const std::uint64_t xv = eq | vn;
      const std::uint64_t xh = (((eq & vp) + vp) ^ vp) | eq;
      std::uint64_t hp = vn | ~(xh | vp);
      std::uint64_t hn = vp & xh;
      if ((hp & last) != 0) ++score;
      if ((hn & last) != 0) --score;
      hp = (hp << 1) | 1;
      hn <<= 1;
      vp = hn | ~(xv | hp);
      vn = hp & xv;
    }
    return score;
  }

 private:
  std::string_view word_;
  std::array<std::uint64_t, 256>& letters_;
};

// Where a word's answer is kept among the answers of words looked up before.
std::size_t memo_slot(std::string_view lowered, std::size_t slots) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : lowered) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<std::size_t>(hash % slots);
}

std::string lowered_word(std::string_view word) {
  std::string lowered(word);
  for (char& c : lowered) c = to_lower_ascii(c);
  return lowered;
}

}  // namespace

WordIndex::WordIndex(std::span<const std::string_view> words) : words_(words.begin(), words.end()) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
  for (std::uint32_t id = 0; id < words_.size(); ++id) {
    lowered_.push_back(lowered_word(words_[id]));
    const std::string& lowered = lowered_.back();
    if (lowered.size() > kLongestWord) continue;
    if (by_length_.size() <= lowered.size()) by_length_.resize(lowered.size() + 1);
    by_length_[lowered.size()].push_back(id);
    for_each_triple(lowered, [&](std::uint32_t triple) { runs.emplace_back(triple, id); });
  }
  // Each run's words by their length, so that a lookup passes over those too short or too long.
  std::sort(runs.begin(), runs.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (lowered_[a.second].size() != lowered_[b.second].size())
      return lowered_[a.second].size() < lowered_[b.second].size();
    return a.second < b.second;
  });
  for (const auto& [run, id] : runs) {
    if (runs_.empty() || runs_.back() != run) {
      runs_.push_back(run);
      starts_.push_back(static_cast<std::uint32_t>(ids_.size()));
    }
    ids_.push_back(id);
    lengths_.push_back(static_cast<std::uint8_t>(lowered_[id].size()));
  }
  starts_.push_back(static_cast<std::uint32_t>(ids_.size()));
  // Each run's place among the runs, found by its hash: at most half of the slots are taken.
  std::size_t slots = 16;
  while (slots < 2 * runs_.size()) slots *= 2;
  slot_runs_.assign(slots, 0);
  slot_places_.assign(slots, 0);
  for (std::uint32_t place = 0; place < runs_.size(); ++place) {
    std::size_t slot = slot_of(runs_[place]);
    while (slot_runs_[slot] != 0) slot = (slot + 1) & (slots - 1);
    slot_runs_[slot] = runs_[place];
    slot_places_[slot] = place;
  }
  // Every word, and every word with one letter left out, by its hash.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> shortened;
  for (std::uint32_t id = 0; id < words_.size(); ++id) {
    const std::string& lowered = lowered_[id];
    if (lowered.size() > kLongestWord) continue;
    const WordHashes hashes(lowered);
    for (std::size_t left_out = 0; left_out <= lowered.size(); ++left_out)
      shortened.emplace_back(hashes.without(left_out), id);
  }
  std::size_t shortened_slots = 16;
  while (shortened_slots < 2 * shortened.size()) shortened_slots *= 2;
  shortened_hashes_.assign(shortened_slots, 0);
  shortened_ids_.assign(shortened_slots, 0);
  for (const auto& [hash, id] : shortened) {
    std::size_t slot = static_cast<std::size_t>(hash >> 20) & (shortened_slots - 1);
    while (shortened_hashes_[slot] != 0) slot = (slot + 1) & (shortened_slots - 1);
    shortened_hashes_[slot] = hash | 1;  // never 0, the mark of a free slot
    shortened_ids_[slot] = id;
  }
  for (std::uint32_t id = 0; id < words_.size(); ++id) sorted_.push_back(id);
  std::sort(sorted_.begin(), sorted_.end(),
            [&](std::uint32_t a, std::uint32_t b) { return lowered_[a] < lowered_[b]; });
  shared_.assign(words_.size(), 0);
  touched_.reserve(words_.size());
}

std::size_t WordIndex::slot_of(std::uint32_t run) const {
  return static_cast<std::size_t>((run * 2654435761u) >> 8) & (slot_runs_.size() - 1);
}

Suggestions WordIndex::nearest(std::string_view word) const {
  if (word.empty() || word.size() > kLongestWord) return {};
  std::array<char, kLongestWord> buffer;
  for (std::size_t i = 0; i < word.size(); ++i) buffer[i] = to_lower_ascii(word[i]);
  const std::string_view lowered(buffer.data(), word.size());
  // A text that misspells a name once misspells it again: the answers of the words looked up
  // last are kept, a few thousand of them, each in its one place.
  if (memo_.empty()) memo_.resize(kMemoSlots);
  Memo& memo = memo_[memo_slot(lowered, memo_.size())];
  if (memo.length == lowered.size() && lowered == std::string_view(memo.word.data(), memo.length))
    return memo.answer;
  memo.answer = measure(word, lowered);
  std::copy(lowered.begin(), lowered.end(), memo.word.begin());
  memo.length = lowered.size();
  return memo.answer;
}

bool WordIndex::one_letter_apart(std::string_view lowered, Suggestions& found) const {
  // A word one letter apart from `lowered` is the same as it once a letter is left out of either
  // or of both at the same place: those words and shortened words are looked up by their hashes,
  // and what they give is measured.
  const WordHashes hashes(lowered);
  std::array<std::uint32_t, 64> near{};
  std::size_t count = 0;
  const std::size_t mask = shortened_hashes_.size() - 1;
  const Distance distance(lowered, letters_);
  // The hashes first, and their slots asked for from memory at once, so that the waits for
  // them overlap.
  std::array<std::uint64_t, kLongestWord + 1> wanted;
  for (std::size_t left_out = 0; left_out <= lowered.size(); ++left_out) {
    wanted[left_out] = hashes.without(left_out) | 1;
    __builtin_prefetch(&shortened_hashes_[static_cast<std::size_t>(wanted[left_out] >> 20) & mask]);
  }
  for (std::size_t left_out = 0; left_out <= lowered.size(); ++left_out) {
    const std::uint64_t hash = wanted[left_out];
    for (std::size_t slot = static_cast<std::size_t>(hash >> 20) & mask;
         shortened_hashes_[slot] != 0; slot = (slot + 1) & mask) {
      if (shortened_hashes_[slot] != hash) continue;
      const std::uint32_t id = shortened_ids_[slot];
      if (std::find(near.begin(), near.begin() + count, id) != near.begin() + count) continue;
      const std::size_t apart = distance.to(lowered_[id]);
      // A word of the list is no slip: what is wrong lies elsewhere.
      if (apart == 0) {
        found.count = 0;
        return true;
      }
      if (apart == 1 && count < near.size()) near[count++] = id;
    }
  }
  if (count == 0) return false;
  std::sort(near.begin(), near.begin() + count);
  found.count = std::min(count, found.words.size());
  for (std::size_t i = 0; i < found.count; ++i) found.words[i] = words_[near[i]];
  return true;
}

Suggestions WordIndex::measure(std::string_view word, std::string_view lowered) const {
  Suggestions found;
  const std::size_t most = near_enough(word.size());
  // The nearest can be no nearer than one letter: when some word is that near, the rest need
  // not be measured, and when none is and one letter is all a slip may be, there is none.
  if (one_letter_apart(lowered, found)) return found;
  if (most == 1) return prefixed(lowered);

  // Each letter that differs spoils at most three runs, so a word within `most` letters of
  // `word` shares at least (runs of the longer) - 3 * most of them.
  touched_.clear();
  const std::size_t shortest_length = word.size() > most ? word.size() - most : 0;
  const std::size_t longest_length = word.size() + most;
  for_each_triple(lowered, [&](std::uint32_t run) {
    std::size_t slot = slot_of(run);
    while (slot_runs_[slot] != run) {
      if (slot_runs_[slot] == 0) return;
      slot = (slot + 1) & (slot_runs_.size() - 1);
    }
    const std::size_t index = slot_places_[slot];
    for (std::uint32_t i = starts_[index]; i < starts_[index + 1]; ++i) {
      if (lengths_[i] < shortest_length) continue;
      if (lengths_[i] > longest_length) break;
      const std::uint32_t id = ids_[i];
      if (shared_[id] == 0) touched_.push_back(id);
      if (shared_[id] < 255) ++shared_[id];
    }
  });
  const auto runs_needed = [&](std::size_t length) {
    const std::size_t runs = std::max(length, word.size());
    return runs > 3 * most ? runs - 3 * most : 0;
  };

  // The words near enough by their length and the runs they share, by the fewest letters they
  // can be apart: those that can be nearest are measured first, and none that cannot be as near
  // as the nearest found is measured at all.
  for (auto& bucket : by_bound_) bucket.clear();
  const auto bound_of = [&](std::uint32_t id) {
    const std::size_t length = lowered_[id].size();
    const std::size_t runs = std::max(length, word.size());
    const std::size_t spoilt = runs > shared_[id] ? runs - shared_[id] : 0;
    return std::max(length > word.size() ? length - word.size() : word.size() - length,
                    (spoilt + 2) / 3);
  };
  for (std::uint32_t id : touched_) {
    const std::size_t bound = bound_of(id);
    if (bound <= most) by_bound_[bound].push_back(id);
  }
  // The words that share no run at all are near enough only when the words are very short.
  const std::size_t shortest = word.size() > most ? word.size() - most : 0;
  for (std::size_t length = shortest; length <= word.size() + most; ++length)
    if (length < by_length_.size() && runs_needed(length) == 0)
      for (std::uint32_t id : by_length_[length])
        if (shared_[id] == 0) by_bound_[bound_of(id)].push_back(id);
  for (std::uint32_t id : touched_) shared_[id] = 0;

  const Distance distance(lowered, letters_);
  std::size_t best = most + 1;
  std::vector<std::uint32_t>& nearest_all = by_bound_.back();
  nearest_all.clear();
  for (std::size_t bound = 0; bound <= most && bound <= best; ++bound) {
    for (std::uint32_t id : by_bound_[bound]) {
      const std::size_t apart = distance.to(lowered_[id]);
      // A word of the list is no slip: what is wrong lies elsewhere.
      if (apart == 0) return found;
      if (apart > best || apart > most) continue;
      if (apart < best) nearest_all.clear();
      best = apart;
      nearest_all.push_back(id);
    }
  }
  // Of the words equally near, the earliest in the table.
  std::sort(nearest_all.begin(), nearest_all.end());
  std::array<std::uint32_t, 3> nearest{};
  for (std::uint32_t id : nearest_all) {
    if (found.count == nearest.size()) break;
    nearest[found.count++] = id;
  }
  if (found.count == 0) return prefixed(lowered);
  for (std::size_t i = 0; i < found.count; ++i) found.words[i] = words_[nearest[i]];
  return found;
}

Suggestions WordIndex::prefixed(std::string_view lowered) const {
  // The word is the first part of a name: the names that go on from it after an underscore.
  Suggestions found;
  std::array<std::uint32_t, 3> nearest{};
  const auto after =
      std::lower_bound(sorted_.begin(), sorted_.end(), lowered,
                       [&](std::uint32_t id, std::string_view key) { return lowered_[id] < key; });
  for (auto it = after; it != sorted_.end() && lowered_[*it].starts_with(lowered); ++it) {
    if (lowered_[*it].size() <= lowered.size() || lowered_[*it][lowered.size()] != '_') continue;
    if (found.count == nearest.size()) break;
    nearest[found.count++] = *it;
  }
  // In table order.
  for (std::size_t i = 1; i < found.count; ++i)
    for (std::size_t j = i; j > 0 && nearest[j] < nearest[j - 1]; --j)
      std::swap(nearest[j], nearest[j - 1]);
  for (std::size_t i = 0; i < found.count; ++i) found.words[i] = words_[nearest[i]];
  return found;
}

namespace {

// The words of a kind that a row's values take, every list of the kind one after another.
std::vector<std::string_view> row_words(const OptionGroup* row, WordKind kind) {
  std::vector<std::string_view> words;
  if (row == nullptr) return words;
  for (const WordList& list : row->words)
    if (list.kind == kind) words.insert(words.end(), list.words.begin(), list.words.end());
  return words;
}

// The words of each kind, from the rows of the language: the names of its plain rows and of the
// window row, and the words the rows' values take. A hot key line takes every modifier and key
// of the notation; a cursor key line its commands; a window line the actions.
std::vector<std::string_view> words_of(MeantWord kind) {
  const OptionLanguage& language = orvanex_language();
  // The hot key row: the one whose values take the most modifiers, all of the notation.
  const OptionGroup* hot_keys = nullptr;
  for (const OptionGroup* row : language.rows)
    if (row_words(row, WordKind::modifier).size() > row_words(hot_keys, WordKind::modifier).size())
      hot_keys = row;
  std::vector<std::string_view> words;
  switch (kind) {
    case MeantWord::option_name:
      for (const OptionGroup* group : language.groups)
        words.insert(words.end(), group->names.begin(), group->names.end());
      break;
    case MeantWord::window_option:
      // Position 0 is no window option.
      if (!language.window_options.empty())
        words.assign(language.window_options.begin() + 1, language.window_options.end());
      break;
    case MeantWord::modifier:
      words = row_words(hot_keys, WordKind::modifier);
      break;
    case MeantWord::cursor_key_modifier:
      words = row_words(language.cursor_key, WordKind::modifier);
      break;
    case MeantWord::key_name:
      words = row_words(hot_keys, WordKind::key);
      // No key, a word of the notation itself.
      words.push_back("Undefined");
      break;
    case MeantWord::cursor_key_command:
      words = row_words(language.cursor_key, WordKind::command);
      break;
    case MeantWord::hot_key_action:
    case MeantWord::executable_action: {
      const std::vector<std::string_view> actions = row_words(language.window, WordKind::action);
      // Any_Hot_Key, the last, names no action to execute.
      for (std::size_t action = 0; action < actions.size() && action < kHotKeyActions; ++action)
        if (kind == MeantWord::hot_key_action ||
            hyperactive_window_may_execute(static_cast<int>(action)))
          words.push_back(actions[action]);
      break;
    }
    case MeantWord::name_form:
      // The name forms of the dispatcher: Key#NN and Window#RANGE_OPTION.
      words = {"Key", "Window"};
      break;
    case MeantWord::none:
    case MeantWord::keyword:
      break;
  }
  return words;
}

const WordIndex& index_of(MeantWord kind) {
  static std::array<std::unique_ptr<WordIndex>, static_cast<std::size_t>(MeantWord::keyword) + 1>
      indexes;
  std::unique_ptr<WordIndex>& index = indexes[static_cast<std::size_t>(kind)];
  if (!index) {
    const std::vector<std::string_view> words = words_of(kind);
    index = std::make_unique<WordIndex>(words);
  }
  return *index;
}

// An option's own words, each list indexed once: the lists are the tables' own, so that one list
// is always the same span.
const WordIndex& index_of(std::span<const std::string_view> keywords) {
  static std::map<std::pair<const std::string_view*, std::size_t>, std::unique_ptr<WordIndex>>
      indexes;
  std::unique_ptr<WordIndex>& index = indexes[{keywords.data(), keywords.size()}];
  if (!index) index = std::make_unique<WordIndex>(keywords);
  return *index;
}

}  // namespace

Suggestions nearest_words(MeantWord kind, std::string_view word,
                          std::span<const std::string_view> keywords) {
  if (kind == MeantWord::none) return {};
  if (kind == MeantWord::keyword)
    return keywords.empty() ? Suggestions{} : index_of(keywords).nearest(word);
  return index_of(kind).nearest(word);
}

Suggestions suggestions_for(const LineFault& fault) {
  return nearest_words(fault.words, fault.at, fault.keywords);
}

}  // namespace tolvane
