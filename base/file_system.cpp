/*
 * Gives file system implementations shared rules for matching, ordering and naming files, and a
 * read loop over an open file. search_finds splits pattern and name at their last dots and runs
 * wildcard_match on each half. sort_in_search_order has to come before keep_named_file, whose
 * fallback is the first entry.
 */
#include "base/file_system.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/paths.h"

namespace tolvane {

bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || to_lower_ascii(pattern[p]) == to_lower_ascii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // A mismatch after a star goes back to it and lets it take one more character. Only the
      // latest star is retried: "A*B*C" against "aXbYcd" stretches the second star until the name
      // runs out, which leaves C unmatched and gives false.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// A name's file name and its extension (from its last dot, dot included).
static std::pair<std::string_view, std::string_view> name_and_extension(std::string_view name) {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot)};
}

// A pattern without a dot has an empty extension, so "*" finds "app" but not "app.000".
bool search_finds(std::string_view pattern, std::string_view name) {
  const auto [pattern_name, pattern_extension] = name_and_extension(pattern);
  const auto [entry_name, entry_extension] = name_and_extension(name);
  return wildcard_match(pattern_name, entry_name) &&
         wildcard_match(pattern_extension, entry_extension);
}

void keep_named_file(std::string_view pattern, std::vector<FoundFile>& found) {
  if (has_wildcard(pattern) || found.size() <= 1) return;
  // Stays 0, the first in search order, when no name equals the pattern byte for byte.
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i].name == pattern) chosen = i;
  FoundFile named = std::move(found[chosen]);
  found.clear();
  found.push_back(std::move(named));
}

bool comes_first_in_search(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char la = to_lower_ascii(a[i]), lb = to_lower_ascii(b[i]);
    // Compared as unsigned so that bytes of 128 and more sort after ASCII whether or not char is
    // signed.
    if (la != lb) return static_cast<unsigned char>(la) < static_cast<unsigned char>(lb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Reached only by names equal but for case; without it std::sort could leave "APP.001" and
  // "App.001" in either order.
  return a < b;
}

void sort_in_search_order(std::vector<FoundFile>& found) {
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
    return comes_first_in_search(a.name, b.name);
  });
}

TemporaryNames::TemporaryNames() : random_(std::random_device()()) {}

std::string TemporaryNames::next() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Both bounds are included: 36 characters and the closing null make sizeof 37, so the last index
  // is 35.
  std::uniform_int_distribution<int> pick(0, sizeof(kLetters) - 2);
  std::string name = ".tolvane-";
  for (int i = 0; i < 10; ++i) name += kLetters[pick(random_)];
  return name;
}

bool is_temporary_name(std::string_view name) {
  constexpr std::string_view kPrefix = ".tolvane-";
  if (name.size() != kPrefix.size() + 10 || name.substr(0, kPrefix.size()) != kPrefix) return false;
  for (char c : name.substr(kPrefix.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string waiting_notice(const std::string& path) {
  return "tolvane: waiting for another job to finish with " + path + "\n";
}

std::string removed_temporary_notice(const std::string& path) {
  return "tolvane: removed " + path + ", a temporary file left by a job that did not finish\n";
}

std::ptrdiff_t read_fully(OpenFile& file, void* buffer, std::size_t size) {
  std::size_t total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < size) {
    std::ptrdiff_t got = file.read(out + total, size - total);
    // A failure after some good reads gives up their count too: the caller gets -1, not a partial
    // total.
    if (got < 0) return -1;
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(total);
}

}  // namespace tolvane
