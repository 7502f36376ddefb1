// The messages of the editor service as they travel: each one a header of "Name: value" lines
// (Content-Length the one that counts), an empty line, and as many bytes of body as it said.
// Reading finds its way again after a broken header by looking for the next Content-Length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane {

// Where the messages come from: bytes as they arrive.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Waits for at least one byte: how many came, 0 at the end of the input, -1 when it fails.
  virtual std::ptrdiff_t read_some(char* buffer, std::size_t size) = 0;
  // Whether bytes are waiting, so that a read would not wait.
  virtual bool has_waiting() = 0;
};

// Where the answers go.
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // False when the bytes could not all be written (the editor went away).
  virtual bool write_all(std::string_view bytes) = 0;
};

// The largest body read: a text of 50 MB and more, its every byte written as an escape.
inline constexpr std::size_t kLargestBody = std::size_t{1} << 30;

class MessageReader {
 public:
  explicit MessageReader(ByteInput& input) : input_(input) {}

  enum class Got {
    message,     // the body is in `body`
    bad_header,  // a header without a Content-Length that can be read; `problem` says what
    end,         // the input ended (or failed)
  };
  // Waits for the next message.
  Got next(std::string& body, std::string& problem);
  // Whether a whole message is waiting: held already, or bytes waiting to be read.
  bool has_waiting();

 private:
  bool fill();  // reads more into the buffer; false at the end
  void compact();

  ByteInput& input_;
  std::string buffer_;
  std::size_t at_ = 0;  // where the unread bytes of the buffer begin
};

// The message framed: its Content-Length header, an empty line and the body.
std::string framed(std::string_view body);

}  // namespace tolvane
