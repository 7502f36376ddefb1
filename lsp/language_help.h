// What an editor offers and shows for a line of a settings text, from the rows of the language
// and the explanation --options gives of them: the names and values that may stand where the
// cursor is, what a name or value means, the group each line belongs to, and a line written
// in its usual form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// What kind of thing an offered word is, as an editor marks it.
enum class HelpKind : std::uint8_t { option, value, keyword };

struct HelpItem {
  std::string label;          // the word offered
  std::string insert;         // what choosing it puts in, when not the label
  std::string detail;         // one line: the group, or the kind of value
  std::string documentation;  // the option's explanation
  HelpKind kind = HelpKind::option;
};

// The words that may stand at byte `cursor` of the line, and the bytes of the line they replace,
// from `from` to the cursor: with a piece of a word there, only the words that hold it (letter
// case aside), and `every` false, since more letters may ask for other words.
struct Offered {
  std::size_t from = 0;
  std::vector<const HelpItem*> items;
  bool every = true;
};
Offered offered_at(std::string_view line, std::size_t cursor);

// What the word at byte `at` of the line means: the bytes it spans and its explanation; none
// for a place with nothing to explain.
struct Explained {
  std::size_t from = 0;
  std::size_t to = 0;
  std::string text;
};
std::optional<Explained> explained_at(std::string_view line, std::size_t at);

// The group a line's name belongs to, by its title (empty for no option), and for a window line
// the windows it names as written.
struct LineGroup {
  std::string_view title;
  std::string_view windows;
};
LineGroup line_group(std::string_view name);

// The line as "Name = Value" with the name in its table's spelling; none for a line left as it
// is: a comment, a blank line, a line with no option name the language knows, one longer than
// the line loop reads, or one already in that form.
std::optional<std::string> formatted_line(std::string_view line);

}  // namespace tolvane
