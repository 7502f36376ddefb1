#include "driver/text_lines.h"

#include <array>
#include <new>

#include "base/ascii.h"
#include "base/line_errors.h"

namespace tolvane {

// The line without its trailing blanks; a line of blanks only stays as it is.
static std::string_view trim_trailing_blanks(std::string_view line) {
  std::string_view trimmed = trim_blanks(line);
  if (trimmed.size() == line.size()) return line;
  return line.substr(0, static_cast<std::size_t>(trimmed.data() - line.data()) + trimmed.size());
}

static bool only_blanks(std::string_view text) {
  for (char c : text)
    if (!is_blank(c)) return false;
  return true;
}

bool load_text_file(Job& job, OpenFile& file, std::uint64_t size) {
  std::string& text = job.text_bytes;
  text.clear();
  constexpr std::size_t kStep = 1 << 16;
  // The text is read whole; memory that cannot be had for it is a text that cannot be read,
  // reported as such rather than ending the program. One byte more than its size shows its end;
  // a text that grew meanwhile takes more room step by step.
  try {
    if (size >= text.max_size()) throw std::bad_alloc();
    text.reserve(static_cast<std::size_t>(size) + 1);
    for (;;) {
      std::size_t used = text.size();
      std::size_t step = text.capacity() > used ? text.capacity() - used : kStep;
      text.resize(used + step);
      std::ptrdiff_t got = read_fully(file, text.data() + used, step);
      if (got < 0) break;
      text.resize(used + static_cast<std::size_t>(got));
      if (static_cast<std::size_t>(got) < step) return true;
    }
  } catch (const std::bad_alloc&) {
  }
  text.clear();
  text.shrink_to_fit();
  return false;
}

// One line of the text, its line end already cut off.
static void process_line(Job& job, const OptionLanguage& language, std::string_view line,
                         std::string& value) {
  std::string_view copy = trim_trailing_blanks(line.substr(0, kLineLimit));
  if (copy.empty() || copy.front() == ';') return;

  // Only the first 99 characters are read; what a longer line holds beyond them is not lost
  // without a word.
  if (line.size() > kLineLimit && !only_blanks(line.substr(kLineLimit)))
    report_line_warning(job, "Line is longer than 99 characters; the rest of it is ignored.\n");

  std::size_t equals = copy.find('=');
  if (equals == std::string_view::npos) {
    log_file_message(job.log, kMessageNotAnOption, std::string(copy));
    ++job.file.error_count;
    return;
  }

  std::string_view name_text = trim_blanks(copy.substr(0, equals));
  std::array<char, kLineLimit + 1> name_copy;
  for (std::size_t i = 0; i < name_text.size(); ++i) name_copy[i] = to_lower_ascii(name_text[i]);
  std::string_view name(name_copy.data(), name_text.size());

  // A name with nothing after its "=" is skipped, except a dictionary file name, which may be
  // set to nothing.
  if (equals + 1 == copy.size() && name.find("dictionary_file") == std::string_view::npos) return;
  value.assign(trim_blanks(copy.substr(equals + 1)));
  if (name.empty()) return;

  job.line = LineState{};
  if (job.search_mode) job.line.saved_match_count = job.file.match_count;
  dispatch_option(job, language, name, value);
  if (job.search_mode) {
    int added = job.file.match_count - job.line.saved_match_count;
    if (!job.line.listed && added != 0) list_match(job, name, value);
    if (added >= job.line.line_matches_needed) ++job.file.found_line_count;
  }
  ++job.file.option_line_count;
}

void process_lines(Job& job, const OptionLanguage& language) {
  job.file.match_count = 0;
  const std::string_view text = job.text_bytes;
  std::string value;
  value.reserve(kLineLimit + 1);

  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end = position;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') ++end;
    if (end < text.size() && text[end] == '\0') {
      // Binary data is no settings text: nothing from here on is read.
      log_file_message(job.log, kMessageNotATextFile, job.text_path);
      ++job.file.error_count;
      break;
    }
    process_line(job, language, text.substr(position, end - position), value);
    if (end < text.size()) {
      bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
      end += crlf ? 2 : 1;
    }
    position = end;
    ++job.file.line_number;
  }

  if (job.search_mode && job.file.match_count == 0) log_printf(job.log, "No matches found.\n");
}

}  // namespace tolvane
