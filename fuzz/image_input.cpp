/*
 * Starts from a new set image and overwrites only bytes past its header.
 */
#include "fuzz/image_input.h"

#include <algorithm>

#include "driver/option_language.h"

namespace tolvane::fuzz {

void lay_over_new_image(const std::uint8_t* data, std::size_t size, bool patches, SetImage& image) {
  image = new_set_image();
  constexpr std::size_t kAfterHeader = kSetFileSize - layout::kHeaderSize;
  if (!patches) {
    // Input beyond the image's end is dropped.
    std::copy(data, data + std::min(size, kAfterHeader), image.begin() + layout::kHeaderSize);
    return;
  }
  // One or two leftover bytes make no patch; of patches to one offset, the last wins.
  for (std::size_t i = 0; i + 3 <= size; i += 3) {
    // Bytes 1 and 2 give 513 before the modulo, which keeps the write inside the image.
    const std::size_t offset =
        (data[i] | static_cast<std::size_t>(data[i + 1]) << 8) % kAfterHeader;
    image[layout::kHeaderSize + offset] = data[i + 2];
  }
}

}  // namespace tolvane::fuzz
