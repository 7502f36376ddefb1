#include "driver/text_lines.h"

#include <array>

#include "language/dispatcher.h"

namespace tolvane {

bool is_blank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trim_blanks(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && is_blank(text[first])) ++first;
  if (first == text.size()) return text;
  std::size_t last = text.size();
  while (is_blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The line without its trailing blanks; a line of blanks only stays as it is.
static std::string_view trim_trailing_blanks(std::string_view line) {
  std::string_view trimmed = trim_blanks(line);
  if (trimmed.size() == line.size()) return line;
  return line.substr(0, static_cast<std::size_t>(trimmed.data() - line.data()) + trimmed.size());
}

bool load_text_file(Job& job, OpenFile& file) {
  std::string& text = job.text_bytes;
  text.clear();
  constexpr std::size_t kStep = 1 << 16;
  for (;;) {
    std::size_t used = text.size();
    text.resize(used + kStep);
    std::ptrdiff_t got = read_fully(file, text.data() + used, kStep);
    if (got < 0) {
      text.clear();
      return false;
    }
    text.resize(used + static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < kStep) return true;
  }
}

// One line of the text, its line end already cut off.
static void process_line(Job& job, std::string_view line, std::string& value) {
  std::string_view copy = trim_trailing_blanks(line.substr(0, kLineLimit));
  if (copy.empty() || copy.front() == ';') return;

  std::size_t equals = copy.find('=');
  if (equals == std::string_view::npos) {
    log_message(job.log, 14, std::string(copy), {}, 0, 0);
    ++job.error_count;
    return;
  }

  std::string_view name_text = trim_blanks(copy.substr(0, equals));
  std::array<char, kLineLimit + 1> name_copy;
  for (std::size_t i = 0; i < name_text.size(); ++i) {
    char c = name_text[i];
    name_copy[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  std::string_view name(name_copy.data(), name_text.size());

  // A name with nothing after its "=" is skipped, except a dictionary file name, which may be
  // set to nothing.
  if (equals + 1 == copy.size() && name.find("dictionary_file") == std::string_view::npos) return;
  value.assign(trim_blanks(copy.substr(equals + 1)));
  if (name.empty()) return;

  if (job.search_mode) {
    job.saved_match_count = job.match_count;
    job.line_matches_needed = 1;
  }
  dispatch_option(job, name, value);
  if (job.search_mode) {
    int added = job.match_count - job.saved_match_count;
    if (!job.listed && added != 0) list_match(job, name, value);
    if (added >= job.line_matches_needed) ++job.found_line_count;
  }
  job.listed = false;
  ++job.option_line_count;
}

void process_lines(Job& job) {
  job.match_count = 0;
  const std::string_view text = job.text_bytes;
  std::string value;
  value.reserve(kLineLimit + 1);

  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end = position;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') ++end;
    if (end < text.size() && text[end] == '\0') {
      // Binary data is no settings text: nothing from here on is read.
      log_message(job.log, 15, job.text_path, {}, 0, 0);
      ++job.error_count;
      break;
    }
    process_line(job, text.substr(position, end - position), value);
    if (end < text.size()) {
      bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
      end += crlf ? 2 : 1;
    }
    position = end;
    ++job.line_number;
  }

  if (job.search_mode && job.match_count == 0) log_printf(job.log, "No matches found.\n");
}

}  // namespace tolvane
