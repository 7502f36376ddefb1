// The default values from which a new set file is made: a defaults area filled once at start-up
// (one default record or block of each kind) and the initial hot key and cursor key tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/set_image.h"
#include "values/option_rules.h"

namespace tolvane {

// Offsets inside the defaults area.
namespace defaults_area {
inline constexpr std::size_t kUserWindow = 0;           // 122 bytes
inline constexpr std::size_t kHyperactiveWindow = 122;  // 266 bytes
inline constexpr std::size_t kWindowTail = 388;         // 24 bytes
inline constexpr std::size_t kScreenBlock = 412;        // 56 bytes
inline constexpr std::size_t kKeyBlock = 468;           // 42 bytes
inline constexpr std::size_t kMouseBlock = 510;         // 32 bytes
inline constexpr std::size_t kGlobalBlock = 542;        // 36 bytes
inline constexpr std::size_t kVerbosityBlock = 578;     // 202 bytes
inline constexpr std::size_t kDictionaryNames = 780;    // 75 bytes
inline constexpr std::size_t kSize = 855;
}  // namespace defaults_area

using DefaultsArea = std::array<std::uint8_t, defaults_area::kSize>;

// The rule tables of the option groups whose defaults fill the option blocks of the area; each
// rule's field is its offset inside its block.
struct OptionBlockRules {
  std::span<const OptionRule> screen;
  std::span<const OptionRule> key;
  std::span<const OptionRule> mouse;
  std::span<const OptionRule> global;
  std::span<const OptionRule> verbosity;
  std::span<const OptionRule> dictionary_names;
};

// The rule tables of the window options whose defaults fill the default window records; each
// rule's field is its offset inside its record, and a rule without a field has no default.
struct WindowRecordRules {
  std::span<const OptionRule> user;
  std::span<const OptionRule> hyperactive;
};

// Fills the whole area: the window defaults, then the block defaults.
void set_startup_defaults(DefaultsArea& area, const OptionBlockRules& rules,
                          const WindowRecordRules& window_rules);
// Area offsets 0 to 411: the default user and hyperactive window records and the window tail.
void init_window_defaults(DefaultsArea& area, const WindowRecordRules& rules);
// Area offsets 412 to 854: the five default blocks and the dictionary file names.
void init_block_defaults(DefaultsArea& area, const OptionBlockRules& rules);

// The initial tables that a new set file gets, laid out as in the set file.
const std::array<std::uint8_t, layout::kHotKeyTableSize>& default_hot_key_table();
const std::array<std::uint8_t, layout::kCursorKeyTableSize>& default_cursor_key_table();

// Builds the whole set image of a new set file from the filled area: header, blocks, tables and
// window records.
void build_default_image(SetImage& image, const DefaultsArea& area);

}  // namespace tolvane
