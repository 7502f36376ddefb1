// Reading a set image back into option lines: what the lines of one option must be so that
// compiling them into a new set file leaves that option's bytes as the image holds them, and the
// values that no line can give, shown as they are stored.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/set_image.h"
#include "values/option_rules.h"

namespace tolvane {

// Bytes of the image that no line of the option can give.
struct Unexpressed {
  std::size_t offset = 0;  // the file offset of the field
  std::size_t size = 0;    // how many bytes from there it covers
  std::string value;       // the stored value, as a number or as quoted bytes
  // Other bytes that the value shows, beside the field: a window command's argument places.
  std::vector<std::pair<std::size_t, std::size_t>> also;  // offset and size
};

// The lines of one option, read back. Storing a text leaves the bytes after its NUL as they were,
// so a text field whose later bytes differ from a new set file's takes more than one line: the
// longer texts first, each leaving a piece of those bytes, the field's own text last. A command
// of a hyperactive window likewise takes a line for each of its argument places that it does not
// use itself.
struct ReadBack {
  std::vector<std::string> values;  // the values of the lines in order; the last is the option's
  std::vector<Unexpressed> unexpressed;
  // Where a line is one of another option (a cursor key that takes a combination away), its
  // name, at the line's position; empty, or an empty name: the option's own.
  std::vector<std::string> names;
  // The value as a comparison shows it, where that is not the value of the option's last own
  // line: a text in quotes, a cursor key whose combination another took away; empty: that value.
  std::string shown;
};

// One option of one set image read back: a plain option, a hot key, a cursor key record or its
// delay, or one window's window option.
struct OptionReading {
  std::string name;  // as the language spells it: Screen_Rate, Key#05, Key#05_delay, Window#3_Left
  ReadBack held;
  // Values no line gives whose bytes are those of a new set file (an empty text where a line
  // cannot give one): nothing is lost, and a dump of every option only names them.
  std::vector<Unexpressed> as_new;
  bool differs = false;  // from what a new set file holds there
  // A window option (1 to 48; 0 for any other option) and its window, so that neighbouring
  // windows with the same lines can share a range line.
  int window_option = 0;
  int window = 0;
  bool user_window = false;
};

// A reference to something callable, kept no longer than the call it is handed to, so that a
// group hands the reader what names and reads an option without a copy.
template <typename Signature>
class FunctionRef;
template <typename Result, typename... Arguments>
class FunctionRef<Result(Arguments...)> {
 public:
  template <typename Callable>
  FunctionRef(Callable& callable)  // NOLINT: taken as the callable itself
      : object_(&callable), call_([](void* object, Arguments... arguments) -> Result {
          return (*static_cast<Callable*>(object))(arguments...);
        }) {}
  Result operator()(Arguments... arguments) const { return call_(object_, arguments...); }

 private:
  void* object_;
  Result (*call_)(void*, Arguments...);
};

// Where a window option's reading lies: its option (1 to 48) and window, and the kind of window.
struct WindowPlace {
  int option = 0;
  int window = 0;
  bool user = false;
};

// What a group's read-back gives its options to: the reading of one image, group by group. A
// sparing reading starts from a new set file's reading and reads again only the options whose
// bytes differ from a new set file's.
class GroupReader {
 public:
  GroupReader(const SetImage& image, const SetImage& fresh) : image_(image), fresh_(fresh) {}
  virtual ~GroupReader() = default;

  const SetImage& image() const { return image_; }
  const SetImage& fresh() const { return fresh_; }
  // Whether the image holds a new set file's bytes throughout the bytes given.
  bool as_in_new_set_file(std::size_t offset, std::size_t size) const;

  virtual bool sparing() const = 0;
  // The next group of the reading, under its title.
  virtual void begin_group(std::string_view title) = 0;
  // Option `slot` of the current group: `name` makes its name as the language spells it, and
  // `read` reads its lines from an image. A sparing reading reads only an option that is not
  // `unchanged` (its bytes those of a new set file).
  virtual void add(std::size_t slot, FunctionRef<std::string()> name, bool unchanged,
                   FunctionRef<void(const SetImage&, ReadBack&)> read, WindowPlace place = {}) = 0;
  // Option `slot` of the current group in a new set file's reading; null while a new set file
  // itself is read.
  virtual const OptionReading* new_set_file_option(std::size_t slot) const = 0;

 private:
  const SetImage& image_;
  const SetImage& fresh_;
};

// What a line of a text names, as the language spells it, and the names of the options whose
// values a set file holds for it.
struct LineNames {
  std::string name;
  std::vector<std::string> held;
  std::string_view nothing_held;  // a line that compares with every record: what it says then
};

// The bytes as a "cannot be expressed" line shows them: in double quotes, every byte outside the
// printable ASCII characters, a quote and a backslash written as \xNN.
std::string quoted_bytes(const SetImage& image, std::size_t offset, std::size_t size);

// A text field as a "cannot be expressed" line shows it: its text in quotes and, where the bytes
// after its NUL are not those of `fresh`, " and after its NUL " with those bytes up to the last
// that differs.
std::string quoted_text_field(const SetImage& image, const SetImage& fresh, std::size_t offset,
                              std::size_t width);

// The texts that, stored one after the other into the field of `width` bytes at `offset` of
// `fresh`, leave it as `image` holds it: the text up to the field's NUL last, each earlier one
// longer than the next and ending where a NUL of the field's later bytes lies, its own earlier
// bytes filled with `filler` where a NUL lies. False when there are none: the field has no NUL,
// or its later bytes differ from `fresh` beyond its last NUL.
bool text_field_writes(const SetImage& image, const SetImage& fresh, std::size_t offset,
                       std::size_t width, char filler, std::vector<std::string>& texts);

// The lines that give the rule's field at base + its field when compiled into `fresh`; what no
// line gives goes into `unexpressed`. A rule without a field gives nothing.
void read_back_rule_lines(const OptionRule& rule, const SetImage& image, const SetImage& fresh,
                          std::size_t base, ReadBack& read_back);

// The value of a line that the rule checks as valid and stores as the very text: the text
// itself, or where a rule cuts a longer value to the field, the text with one more letter, so
// that a blank at its end stays on the line. False where no line gives the text: a line end or
// a leading blank, an upper-case letter where the text is stored in lower case, a text too long
// for the field, or an empty one where the option takes no empty value.
bool rule_value_giving_text(const OptionRule& rule, std::string_view text, std::string& value);

}  // namespace tolvane
