#include "options/dictionary_file_options.h"

#include <cstddef>

namespace tolvane {
namespace {

namespace field = layout::dictionary_names;

constexpr std::size_t kWidth = field::kFieldWidth;

}  // namespace

// Position is the option index. A name is taken as written: not tested as a file name, not
// changed in case, not looked for on the disk. Compiling cuts it to 14 characters without a
// message and leaves the field's bytes after its NUL as they were; an empty value stores an
// empty name. Searching compares the whole value with the stored name, ignoring case.
constexpr std::array<OptionRule, 5> kDictionaryFileRules = {{
    explained(text_rule("Exception_Dictionary_File", field::kException, kWidth, "excp.dic"),
              "Names the exception dictionary file that Orvanex uses with the set file."),
    explained(text_rule("Character_Dictionary_File", field::kCharacter, kWidth, "char.chr"),
              "Names the character dictionary file that Orvanex uses with the set file."),
    explained(text_rule("Key_Label_Dictionary_File", field::kKeyLabel, kWidth, "keylab.key"),
              "Names the key label dictionary file that Orvanex uses with the set file."),
    explained(text_rule("Graphic_Dictionary_File", field::kGraphic, kWidth, "graphic.gra"),
              "Names the graphic dictionary file that Orvanex uses with the set file."),
    explained(text_rule("Color_Dictionary_File", field::kColor, kWidth, "color.clr"),
              "Names the color dictionary file that Orvanex uses with the set file."),
}};

// Position is the option index passed by the dispatcher.
constexpr std::array<std::string_view, 5> kDictionaryFileOptionNames =
    rule_names(kDictionaryFileRules);

// The group's block of a new set file.
constexpr BlockDefaults kDictionaryFileBlocks[] = {
    {.rules = kDictionaryFileRules,
     .offset = layout::kDictionaryNames,
     .size = layout::kDictionaryNamesSize,
     .piece = "dictionary file names"},
};

constexpr OptionGroup kDictionaryFileGroup =
    rule_group("Dictionary file options",
               "Sets the names of the five dictionary files that Orvanex uses with the set file. "
               "Each name is stored as written, in a field of 15 bytes from file offset 20780 on; "
               "it is not looked up on disk.",
               kDictionaryFileOptionNames, kDictionaryFileRules, layout::kDictionaryNames,
               kDictionaryFileBlocks);

}  // namespace tolvane
