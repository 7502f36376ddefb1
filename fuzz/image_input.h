// How the dump and diff targets make a set image of their bytes: laid over a new set file after
// its header, or, so that a short input reaches every block and record, as patches to one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/set_image.h"

namespace tolvane::fuzz {

// The image of a new set file with `size` bytes of `data` over it. Laid, they follow the header
// as far as they go. As patches they are taken three at a time, an offset (two bytes,
// little-endian, modulo the bytes after the header) and the byte written there after the header,
// so that the image keeps the header of a set file either way.
void lay_over_new_image(const std::uint8_t* data, std::size_t size, bool patches, SetImage& image);

}  // namespace tolvane::fuzz
