#include "base/file_system.h"

#include <algorithm>

#include "base/ascii.h"

namespace tolvane {

bool wildcard_match(const std::string& pattern, const std::string& name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || to_lower_ascii(pattern[p]) == to_lower_ascii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool comes_first_in_search(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char la = to_lower_ascii(a[i]), lb = to_lower_ascii(b[i]);
    if (la != lb) return static_cast<unsigned char>(la) < static_cast<unsigned char>(lb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void sort_in_search_order(std::vector<FoundFile>& found) {
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
    return comes_first_in_search(a.name, b.name);
  });
}

std::ptrdiff_t read_fully(OpenFile& file, void* buffer, std::size_t size) {
  std::size_t total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < size) {
    std::ptrdiff_t got = file.read(out + total, size - total);
    if (got < 0) return -1;
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(total);
}

}  // namespace tolvane
