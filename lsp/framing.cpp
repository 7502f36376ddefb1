#include "lsp/framing.h"

#include <charconv>

#include "base/ascii.h"

namespace tolvane {
namespace {

constexpr std::string_view kLengthField = "content-length:";
// A header longer than this holds no message: the reading looks for the next one.
constexpr std::size_t kLongestHeader = 8192;

// The value of the Content-Length field of the header, or false.
bool content_length(std::string_view header, std::size_t& length) {
  while (!header.empty()) {
    const std::size_t end = header.find('\n');
    std::string_view field = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    if (!field.empty() && field.back() == '\r') field.remove_suffix(1);
    if (field.size() < kLengthField.size() ||
        !equal_ignoring_case(field.substr(0, kLengthField.size()), kLengthField))
      continue;
    const std::string_view value = trim_blanks(field.substr(kLengthField.size()));
    std::size_t got = 0;
    const auto [end_of_number, error] =
        std::from_chars(value.data(), value.data() + value.size(), got);
    if (error != std::errc() || end_of_number != value.data() + value.size() || value.empty() ||
        got > kLargestBody)
      return false;
    length = got;
    return true;
  }
  return false;
}

// Where the header's empty line ends, or npos: CR LF CR LF, or LF LF from a sloppy client.
std::size_t header_end(std::string_view bytes, std::size_t& body_start) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      body_start = i + 2;
      return i;
    }
    if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') {
      body_start = i + 3;
      return i;
    }
  }
  return std::string_view::npos;
}

// Where the next header that begins with Content-Length might begin after `from`.
std::size_t next_length_field(std::string_view bytes, std::size_t from) {
  for (std::size_t i = from; i < bytes.size(); ++i) {
    if (to_lower_ascii(bytes[i]) != 'c') continue;
    const std::size_t room = std::min(kLengthField.size(), bytes.size() - i);
    if (equal_ignoring_case(bytes.substr(i, room), kLengthField.substr(0, room))) return i;
  }
  return bytes.size();
}

}  // namespace

bool MessageReader::fill() {
  compact();
  constexpr std::size_t kStep = 1 << 16;
  const std::size_t used = buffer_.size();
  buffer_.resize(used + kStep);
  const std::ptrdiff_t got = input_.read_some(buffer_.data() + used, kStep);
  buffer_.resize(used + (got > 0 ? static_cast<std::size_t>(got) : 0));
  return got > 0;
}

void MessageReader::compact() {
  if (at_ == 0) return;
  buffer_.erase(0, at_);
  at_ = 0;
}

MessageReader::Got MessageReader::next(std::string& body, std::string& problem) {
  for (;;) {
    const std::string_view unread = std::string_view(buffer_).substr(at_);
    std::size_t body_start = 0;
    const std::size_t end = header_end(unread, body_start);
    if (end == std::string_view::npos) {
      if (unread.size() > kLongestHeader) {
        problem = "a header of more than 8192 bytes without its end";
        at_ += next_length_field(unread, 1);
        return Got::bad_header;
      }
      if (!fill()) return Got::end;
      continue;
    }
    std::size_t length = 0;
    if (!content_length(unread.substr(0, end), length)) {
      problem = "a header without a Content-Length of at most 1 GiB";
      at_ += next_length_field(unread, 1);
      return Got::bad_header;
    }
    // The body: the bytes held, and the rest read into room taken at once.
    if (buffer_.size() - at_ < body_start + length) {
      compact();
      buffer_.reserve(body_start + length + (std::size_t{1} << 16));
    }
    while (buffer_.size() - at_ < body_start + length) {
      if (!fill()) return Got::end;
    }
    body.assign(buffer_, at_ + body_start, length);
    at_ += body_start + length;
    if (at_ == buffer_.size()) {
      buffer_.clear();
      at_ = 0;
      // A buffer that held a large body is not kept.
      if (buffer_.capacity() > (std::size_t{1} << 20)) buffer_.shrink_to_fit();
    }
    return Got::message;
  }
}

bool MessageReader::has_waiting() {
  if (at_ < buffer_.size()) return true;
  return input_.has_waiting();
}

std::string framed(std::string_view body) {
  std::string out = "Content-Length: ";
  out += std::to_string(body.size());
  out += "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace tolvane
