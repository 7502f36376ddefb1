// The default values of a new set file, written from the lists the option groups give: no group
// is known here.
#include "setfile/defaults.h"

namespace tolvane {
namespace {

// The signature text and its NUL, zero bytes up to the version, and the version.
void write_default_header(SetImage& image) {
  write_text(image, layout::kSignature, layout::kSignatureField, layout::kSignatureText);
  for (std::size_t i = layout::kSignatureCompared; i < layout::kVersion; ++i)
    write_byte(image, i, 0);
  write_long(image, layout::kVersion, layout::kVersionNumber);
}

std::span<std::uint8_t> bytes_of(SetImage& image, std::size_t offset, std::size_t size) {
  return std::span<std::uint8_t>(image).subspan(offset, size);
}

void write_block(SetImage& image, const BlockDefaults& block) {
  const std::span<std::uint8_t> bytes = bytes_of(image, block.offset, block.size);
  write_rule_defaults(bytes, block.rules);
  for (const FixedWord& word : block.fixed_words)
    write_word(image, block.offset + word.offset, word.value);
  if (block.write_table != nullptr) block.write_table(bytes);
}

void write_records(SetImage& image, const RecordDefaults& records) {
  for (std::size_t i = 0; i < records.count; ++i) {
    write_rule_defaults(bytes_of(image, records.first + i * records.stride, records.stride),
                        records.rules);
  }
}

}  // namespace

void build_new_image(SetImage& image, const NewSetFile& contents) {
  image.fill(0);
  write_default_header(image);
  for (const BlockDefaults& block : contents.blocks) write_block(image, block);
  for (const RecordDefaults& records : contents.records) write_records(image, records);
}

}  // namespace tolvane
