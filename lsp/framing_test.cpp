#include "lsp/framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tolvane {
namespace {

// Bytes that come a few at a time.
class Trickle : public ByteInput {
 public:
  Trickle(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  std::ptrdiff_t read_some(char* buffer, std::size_t size) override {
    const std::size_t take = std::min({size, step_, bytes_.size() - at_});
    std::copy_n(bytes_.data() + at_, take, buffer);
    at_ += take;
    return static_cast<std::ptrdiff_t>(take);
  }
  bool has_waiting() override { return at_ < bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// What reading gives, one entry a message: its body, or "!" for the broken headers before it
// (how many depends on how the bytes came, and only the log counts them).
std::vector<std::string> read_all(const std::string& bytes, std::size_t step) {
  Trickle input(bytes, step);
  MessageReader reader(input);
  std::vector<std::string> got;
  std::string body, problem;
  for (;;) {
    const MessageReader::Got what = reader.next(body, problem);
    if (what == MessageReader::Got::end) return got;
    if (what == MessageReader::Got::message)
      got.push_back(body);
    else if (got.empty() || got.back() != "!")
      got.push_back("!");
  }
}

// Messages are read whole however the bytes come; a header without a Content-Length that can be
// read is reported once and reading goes on at the next one; an input that ends inside a message
// ends the reading.
TEST(MessageReader, ReadsMessagesAndFindsItsWayAfterABrokenHeader) {
  struct Case {
    std::string bytes;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {framed("{}") + framed("[1,2]"), {"{}", "[1,2]"}},
      {"Content-Type: x\r\ncontent-length:  3 \r\n\r\nabc", {"abc"}},
      {"Content-Length: 2\n\nab", {"ab"}},
      {"Content-Length: x\r\n\r\n" + framed("ok"), {"!", "ok"}},
      {"Content-Length: 99999999999\r\n\r\n" + framed("ok"), {"!", "ok"}},
      {"Nothing: here\r\n\r\nxyz" + framed("ok"), {"!", "ok"}},
      {std::string(9000, 'x') + framed("ok"), {"!", "ok"}},
      {"Content-Length: 10\r\n\r\nshort", {}},
      {framed(""), {""}},
  };
  for (const Case& c : cases)
    for (std::size_t step : {1, 3, 1 << 16})
      EXPECT_EQ(read_all(c.bytes, step), c.messages) << c.bytes.substr(0, 40) << " " << step;
}

}  // namespace
}  // namespace tolvane
