#include "keys/hot_keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "base/line_errors.h"
#include "base/log.h"
#include "keys/key_code_index.h"
#include "keys/key_combination.h"
#include "keys/key_table_defaults.h"
#include "values/explanation.h"

namespace tolvane {
namespace {

namespace field = layout::hot_key;
using namespace key_defaults;

bool in_page_navigation_group(int action) {
  return action >= kFirstPageNavigationAction && action <= kLastPageNavigationAction;
}

std::size_t record_of(int action) {
  return layout::hot_key_record(static_cast<std::size_t>(action));
}

// The seven flags and the key code of a record lie back to back, offsets 2 to 17, as a checked
// line's key words do.
constexpr std::size_t kKeyWordBytes = 2 * (field::kFlagWords + 1);
static_assert(field::kKey == field::kControl + 2 * field::kFlagWords);
static_assert(kKeyWordBytes <= std::tuple_size_v<decltype(KeyDefinition::key_words)>);
constexpr std::array<std::uint8_t, kKeyWordBytes> kNoKeyWords{};

// Every modifier flag and the key code equal, word for word. The record's key code is read as it
// stands: a scan folds it before it asks.
bool record_holds(const SetImage& image, int action, const KeyDefinition& definition) {
  return std::memcmp(image.data() + record_of(action) + field::kControl,
                     definition.key_words.data(), kKeyWordBytes) == 0;
}

// ---------------------------------------------------------------------------------------------
// The records by key code.

// The records whose key code is the combination's, in record order, as they stand now.
template <typename Visit>
void for_each_record_with_key(ApplyState& state, int key, Visit visit) {
  KeyHolders<layout::kHotKeyRecords> holders;
  find_records_with_key(
      state.hot_keys, state.image, [](int action) { return record_of(action) + field::kKey; }, key,
      holders);
  for (std::size_t i = 0; i < holders.count; ++i) visit(holders.records[i]);
}

// The seven flags and the key code, offsets 2 to 17, copied as they were put into words; the
// action word is never written. The index follows the record's new key code.
void write_key_words(ApplyState& state, int action, const std::uint8_t* key_words, int key) {
  std::memcpy(state.image.data() + record_of(action) + field::kControl, key_words, kKeyWordBytes);
  if (state.hot_keys != nullptr) rekey_record(*state.hot_keys, action, key);
}

// Every other action of the same group that holds the combination loses it, with a warning each,
// in record order. Every record has its stored letter folded first, so a stored upper-case letter
// equals the lower-case one just read.
void take_from_other_holders(ApplyState& state, int action, const KeyDefinition& definition) {
  const bool page_navigation = in_page_navigation_group(action);
  for_each_record_with_key(state, definition.key.key, [&](int holder) {
    if (holder == action || in_page_navigation_group(holder) != page_navigation) return;
    if (!record_holds(state.image, holder, definition)) return;
    write_key_words(state, holder, kNoKeyWords.data(), kNoKey);
    report_line_warning(state)
        .text("hot_key_")
        .number(holder + 1)
        .text(" ")
        .c_text(kHotKeyActionNames[static_cast<std::size_t>(holder)])
        .text(" is being replaced by hot_key_")
        .number(action + 1)
        .text(" ")
        .c_text(kHotKeyActionNames[static_cast<std::size_t>(action)])
        .text(".\n")
        .write();
  });
}

// Any_Hot_Key in a search: every action that holds the combination counts one match and is
// listed under its own name with the value as written; the line loop lists nothing more.
void list_every_holder(ApplyState& state, const KeyDefinition& definition) {
  for_each_record_with_key(state, definition.key.key, [&](int holder) {
    if (!record_holds(state.image, holder, definition)) return;
    ++state.counts.match_count;
    list_match(state, kHotKeyActionNames[static_cast<std::size_t>(holder)], definition.key.text);
  });
}

// Any_Hot_Key has no record to store into: past the last record lies the cursor key table.
void check_hot_key(const OptionGroup&, LineCheck& check, const OptionTarget& target,
                   std::string_view value, CheckedValue& checked) {
  checked = CheckedValue{};
  if (target.index < 0 || target.index > kAnyHotKey) return;
  if (target.index == kAnyHotKey && !check.search_mode) {
    report_line_error(check, "Any_Hot_Key can only be used in a search.\n\n");
    return;
  }
  const std::optional<KeyCombination> combination =
      parse_key_combination(check, value, KeyForm::hot_key);
  if (!combination) return;
  checked.valid = true;
  KeyDefinition definition{*combination, {}};
  encode_key_words(*combination, field::kFlagWords, definition.key_words.data());
  checked.definition = check.store.keep_record(definition);
  checked.shown = value;
}

LineResult apply_hot_key(const OptionGroup&, ApplyState& state, const OptionTarget& target,
                         const CheckedValue& checked) {
  const int action = target.index;
  const KeyDefinition& definition = *checked.definition;
  if (state.search_mode) {
    if (action == kAnyHotKey) {
      list_every_holder(state, definition);
      return {.listed = true};
    }
    // One record, compared as it stands: no letter folding here.
    if (record_holds(state.image, action, definition)) ++state.counts.match_count;
    return {};
  }
  // No key (Undefined, with or without modifiers) takes nothing from anyone.
  if (definition.key.key != kNoKey) take_from_other_holders(state, action, definition);
  write_key_words(state, action, definition.key_words.data(), definition.key.key);
  return {};
}

// ---------------------------------------------------------------------------------------------
// The hot key table of a new set file.

struct HotKeyDefault {
  int action;  // by its name
  unsigned flags;
  int key;
};

// The actions that start with a key combination, in action order; every other record holds
// only its action index.
constexpr HotKeyDefault kDefaultHotKeys[] = {
    {hot_key_action("Character"), kControl | kNumpad, kLeftArrow},
    {hot_key_action("Word"), kControl | kNumpad, kRightArrow},
    {hot_key_action("Line"), kControl | kNumpad, kCenter},
    {hot_key_action("Sentence"), kControl | kNumpad, kDownArrow},
    {hot_key_action("Paragraph"), kControl | kNumpad, kUpArrow},
    {hot_key_action("Window_0"), kAlt, '0'},
    {hot_key_action("Window_1"), kAlt, '1'},
    {hot_key_action("Window_2"), kAlt, '2'},
    {hot_key_action("Window_3"), kAlt, '3'},
    {hot_key_action("Window_4"), kAlt, '4'},
    {hot_key_action("Window_5"), kAlt, '5'},
    {hot_key_action("Window_6"), kAlt, '6'},
    {hot_key_action("Window_7"), kAlt, '7'},
    {hot_key_action("Window_8"), kAlt, '8'},
    {hot_key_action("Window_9"), kAlt, '9'},
    {hot_key_action("Read_To_End"), kControl | kShift, 'r'},
    {hot_key_action("Caret_ASCII/Attribute"), kControl | kNumpad, kDelete},
    {hot_key_action("Field_Data"), kControl | kShift, 'd'},
    {hot_key_action("Field_Name"), kControl | kShift, 'n'},
    {hot_key_action("Label_field_name"), kControl | kInsert, 'f'},
    {hot_key_action("Speak_Summary"), kControl | kShift, 's'},
    {hot_key_action("Default_Button"), kNumpad, kDelete},
    {hot_key_action("Time/Date"), kInsert, 't'},
    {hot_key_action("Address"), kControl | kNumpad, '+'},
    {hot_key_action("Menu"), kControl, '\\'},
    {hot_key_action("Bypass"), kInsert, 'b'},
    {hot_key_action("Mouse_Boundary_Rotor"), kControl | kShift, 'b'},
    {hot_key_action("Single_Click_Left_Mouse_Button"), kNumpad, '/'},
    {hot_key_action("Single_Click_Right_Mouse_Button"), kNumpad, '*'},
    {hot_key_action("Toggle_Left_Mouse_Button"), kInsert | kNumpad, '/'},
    {hot_key_action("Toggle_Right_Mouse_Button"), kInsert | kNumpad, '*'},
    {hot_key_action("Drag_And_drop"), kInsert | kNumpad, kDelete},
    {hot_key_action("Orvanex/Mouse_Toggle"), kNumpad, '-'},
    {hot_key_action("Mouse_Up"), kControl | kShift | kNumpad, kUpArrow},
    {hot_key_action("Mouse_Down"), kControl | kShift | kNumpad, kDownArrow},
    {hot_key_action("Mouse_Left"), kControl | kShift | kNumpad, kLeftArrow},
    {hot_key_action("Mouse_Right"), kControl | kShift | kNumpad, kRightArrow},
    {hot_key_action("Mouse_Top_Left"), kNumpad, kHome},
    {hot_key_action("Mouse_Top_Right"), kNumpad, kPageUp},
    {hot_key_action("Mouse_Bottom_Left"), kNumpad, kEnd},
    {hot_key_action("Mouse_Bottom_Right"), kNumpad, kPageDown},
    {hot_key_action("Mouse_Prior_Character"), kNumpad, kLeftArrow},
    {hot_key_action("Mouse_Current_Character"), kControl | kInsert | kNumpad, kCenter},
    {hot_key_action("Mouse_Next_Character"), kNumpad, kRightArrow},
    {hot_key_action("Mouse_Prior_Word"), kInsert | kNumpad, kLeftArrow},
    {hot_key_action("Mouse_Current_Word"), kInsert | kNumpad, kCenter},
    {hot_key_action("Mouse_Next_Word"), kInsert | kNumpad, kRightArrow},
    {hot_key_action("Mouse_Prior_Line"), kNumpad, kUpArrow},
    {hot_key_action("Mouse_Current_Line"), kNumpad, kCenter},
    {hot_key_action("Mouse_Next_Line"), kNumpad, kDownArrow},
    {hot_key_action("Mouse_Prior_Sentence"), kInsert | kNumpad, kEnd},
    {hot_key_action("Mouse_Current_Sentence"), kInsert | kNumpad, kDownArrow},
    {hot_key_action("Mouse_Next_Sentence"), kInsert | kNumpad, kPageDown},
    {hot_key_action("Mouse_Prior_Paragraph"), kControl | kInsert | kNumpad, kEnd},
    {hot_key_action("Mouse_Current_Paragraph"), kControl | kInsert | kNumpad, kDownArrow},
    {hot_key_action("Mouse_Next_Paragraph"), kControl | kInsert | kNumpad, kPageDown},
    {hot_key_action("Mouse_Prior_Clip"), kInsert | kNumpad, kHome},
    {hot_key_action("Mouse_Current_Clip"), kInsert | kNumpad, kUpArrow},
    {hot_key_action("Mouse_Next_Clip"), kInsert | kNumpad, kPageUp},
    {hot_key_action("Top_To_Mouse"), kAlt | kInsert | kNumpad, kUpArrow},
    {hot_key_action("Mouse_To_Bottom"), kAlt | kInsert | kNumpad, kDownArrow},
    {hot_key_action("Left_To_Mouse"), kAlt | kInsert | kNumpad, kLeftArrow},
    {hot_key_action("Mouse_To_Right"), kAlt | kInsert | kNumpad, kRightArrow},
    {hot_key_action("Mouse_Beginning_Of_Line"), kAlt | kInsert | kNumpad, kHome},
    {hot_key_action("Mouse_End_Of_Line"), kAlt | kInsert | kNumpad, kEnd},
    {hot_key_action("Mouse_Up_Down_Speak"), kAlt | kNumpad, kCenter},
    {hot_key_action("Mouse_To_Caret"), kInsert | kNumpad, '+'},
    {hot_key_action("Caret_To_Mouse"), kNumpad, '+'},
    {hot_key_action("Sync_Orvanex_And_Mouse"), kInsert | kNumpad, '-'},
    {hot_key_action("Mouse_Position"), kControl | kInsert | kNumpad, '+'},
    {hot_key_action("Mouse_ASCII/Attribute"), kControl | kInsert | kNumpad, kDelete},
    {hot_key_action("Mouse_Search"), kControl | kShift, 'f'},
    {hot_key_action("Continue_Mouse_Search"), kInsert, 'f'},
    {hot_key_action("Capture_Pointer"), kControl | kShift, 'p'},
    {hot_key_action("Edit_dictionaries"), kControl | kShift, 'e'},
    {hot_key_action("Speak_All_Toggle"), kInsert, 'a'},
    {hot_key_action("Read_Active_Window"), kControl | kShift, 'w'},
    {hot_key_action("Read_Title/Status_of_Current_App"), kControl | kShift, 't'},
    {hot_key_action("Read_status_line"), kControl | kInsert, 's'},
    {hot_key_action("Read_Marked_Block"), kControl | kShift, 'm'},
    {hot_key_action("Application_Help"), kControl | kShift, kF1},
    {hot_key_action("Voice_Down"), kInsert, kDownArrow},
    {hot_key_action("Voice_Up"), kInsert, kUpArrow},
    {hot_key_action("Voice_Selection_Rotor"), kInsert, kRightArrow},
    {hot_key_action("Voice_Parameter_Rotor"), kInsert, kLeftArrow},
    {hot_key_action("Select_User_Window"), kInsert, kF3},
    {hot_key_action("User_Window_Coordinates"), kInsert, kF4},
    {hot_key_action("User_Window_Top_Left"), kInsert, kF5},
    {hot_key_action("User_Window_Bottom_Right"), kInsert, kF6},
    {hot_key_action("User_Window_Definition"), kInsert, kF7},
    {hot_key_action("Select_Hyperactive_Window"), kControl | kShift, kF3},
    {hot_key_action("Hyperactive_Window_Coordinates"), kControl | kShift, kF4},
    {hot_key_action("Hyperactive_Window_Top_Left"), kControl | kShift, kF5},
    {hot_key_action("Hyperactive_Window_Bottom_Right"), kControl | kShift, kF6},
    {hot_key_action("Hyperactive_Window_Definition"), kControl | kShift, kF7},
    {hot_key_action("Hyperactive_Windows_Rotor"), kControl | kShift, kF8},
    {hot_key_action("Autodetect_Caret"), kInsert, 'c'},
    {hot_key_action("Auto_Label_Graphics"), kInsert, 'g'},
    {hot_key_action("MSAA_Application_Mode_Toggle"), kControl | kShift, 'a'},
    {hot_key_action("Sys_Tray"), kInsert, 's'},
    {hot_key_action("Reclass"), kInsert, 'r'},
    {hot_key_action("Redraw"), kInsert, '\\'},
    {hot_key_action("Load_Set"), kInsert, 'l'},
    {hot_key_action("Dump_OSM"), kControl | kShift | kInsert, 'd'},
    {hot_key_action("Read_Last_Flash_And_Tooltip"), kControl | kInsert, 't'},
    {hot_key_action("Read_Progress_Or_Scrollbar"), kControl | kInsert, 'b'},
    {hot_key_action("Next_Link"), 0, 'l'},
    {hot_key_action("Prior_Link"), kShift, 'l'},
    {hot_key_action("Next_Control"), 0, 'c'},
    {hot_key_action("Prior_Control"), kShift, 'c'},
    {hot_key_action("Next_Text"), 0, 'x'},
    {hot_key_action("Prior_Text"), kShift, 'x'},
    {hot_key_action("Next_Frame"), kControl, kTab},
    {hot_key_action("Prior_Frame"), kControl | kShift, kTab},
    {hot_key_action("Next_Different_Line"), 0, 'd'},
    {hot_key_action("Prior_Different_Line"), kShift, 'd'},
    {hot_key_action("NextVisitted_Link"), 0, 'v'},
    {hot_key_action("Prior_Visitted_Link"), kShift, 'v'},
    {hot_key_action("Next_Anchor"), 0, 'a'},
    {hot_key_action("Prior_Anchor"), kShift, 'a'},
    {hot_key_action("Next_Field_Set"), 0, 'e'},
    {hot_key_action("Prior_Field_Set"), kShift, 'e'},
    {hot_key_action("Next_Form"), 0, 'f'},
    {hot_key_action("Prior_Form"), kShift, 'f'},
    {hot_key_action("Next_Heading"), 0, 'h'},
    {hot_key_action("Prior_Heading"), kShift, 'h'},
    {hot_key_action("MSAA_Next_Paragraph"), 0, 'p'},
    {hot_key_action("MSAA_Prior_Paragraph"), kShift, 'p'},
    {hot_key_action("Next_Block_Quote"), 0, 'q'},
    {hot_key_action("Prior_Block_Quote"), kShift, 'q'},
    {hot_key_action("Next_List"), 0, 's'},
    {hot_key_action("Prior_List"), kShift, 's'},
    {hot_key_action("Next_List_Item"), 0, 'i'},
    {hot_key_action("Prior_List_Item"), kShift, 'i'},
    {hot_key_action("Next_Table"), 0, 't'},
    {hot_key_action("Prior_Table"), kShift, 't'},
    {hot_key_action("Enter_Table_Mode"), kControl | kNumpad, '+'},
    {hot_key_action("Exit_Table_Mode"), kControl | kNumpad, '-'},
    {hot_key_action("Exit_All_Table_Modes"), kControl | kShift | kNumpad, '-'},
    {hot_key_action("Cell_Right"), kInsert, kRightArrow},
    {hot_key_action("Cell_Left"), kInsert, kLeftArrow},
    {hot_key_action("Cell_Up"), kInsert, kUpArrow},
    {hot_key_action("Cell_Down"), kInsert, kDownArrow},
    {hot_key_action("End_Of_Row"), kControl | kInsert, kRightArrow},
    {hot_key_action("Beginning_Of_Row"), kControl | kInsert, kLeftArrow},
    {hot_key_action("Top_Of_Column"), kControl | kInsert, kUpArrow},
    {hot_key_action("Bottom_Of_Column"), kControl | kInsert, kDownArrow},
    {hot_key_action("Header_Rotor"), kControl | kShift, 'h'},
    {hot_key_action("Element_Properties"), kInsert, 'e'},
    {hot_key_action("Page_Navigation"), kInsert, kTab},
    {hot_key_action("Previous_Position"), kInsert, 'r'},
    {hot_key_action("Auto_Load_Key"), kInsert, 'a'},
    {hot_key_action("MSAA_Verbosity_Dialog"), kInsert, 'v'},
    {hot_key_action("Refresh_Toggle"), kAlt | kShift, 'm'},
};

constexpr bool in_action_order(std::span<const HotKeyDefault> entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].action < 0 || entries[i].action >= static_cast<int>(layout::kHotKeyRecords)) {
      return false;
    }
    if (i > 0 && entries[i].action <= entries[i - 1].action) return false;
  }
  return true;
}
static_assert(in_action_order(kDefaultHotKeys), "one entry per action, in action order");

}  // namespace

namespace {

// A hot key line reads and writes the hot key table alone.
StoredBytes hot_key_table_bytes(const OptionGroup&, const OptionTarget&, const CheckedValue&) {
  return {layout::kHotKeyTable, layout::kHotKeyTableSize};
}

// The flags and key of a hot key record as a "cannot be expressed" line shows them.
std::string stored_hot_key(const SetImage& image, std::size_t record) {
  std::string out = "flags";
  for (std::size_t flag = 0; flag < field::kFlagWords; ++flag)
    out += (flag == 0 ? " " : ",") + std::to_string(read_word(image, record + field::kFlags[flag]));
  return out + " key " + std::to_string(read_word(image, record + field::kKey));
}

void read_hot_key_record(const SetImage& image, int action, ReadBack& read_back) {
  const std::size_t record = record_of(action);
  // The record's own action index, which no line writes.
  if (read_word(image, record + field::kAction) != action)
    read_back.unexpressed.push_back(
        {record + field::kAction, 2, std::to_string(read_word(image, record))});
  std::string text;
  if (read_back_hot_key(image, action, text))
    read_back.values.push_back(std::move(text));
  else
    read_back.unexpressed.push_back(
        {record + field::kControl, layout::kHotKeyRecordSize - 2, stored_hot_key(image, record)});
}

// The seven flags and the key code of two records equal, word for word.
bool same_combination(const SetImage& a, int action_a, const SetImage& b, int action_b) {
  return std::memcmp(a.data() + record_of(action_a) + field::kControl,
                     b.data() + record_of(action_b) + field::kControl,
                     layout::kHotKeyRecordSize - 2) == 0;
}

// The action of the same group, other than `action`, that holds the action's combination in
// `fresh` and not in `image`; -1 for none.
int fresh_holder(const SetImage& image, const SetImage& fresh, int action) {
  if (read_word(image, record_of(action) + field::kKey) == kNoKey) return -1;
  const bool page_navigation = in_page_navigation_group(action);
  for (int holder = 0; holder < kHotKeyActions; ++holder) {
    if (holder == action || in_page_navigation_group(holder) != page_navigation) continue;
    if (same_combination(fresh, holder, image, action) &&
        !same_combination(image, holder, fresh, holder))
      return holder;
  }
  return -1;
}

// The lines that give the action its combination without taking it from another action: a
// dump writes the hot keys in table order, so where a later action holds the combination in a
// new set file, that action's own line comes first, here (and the dump writes it no more), and
// so on down the chain; where the chain comes back round, the action it comes back to is given
// no key until the others have theirs.
void ordered_hot_key_lines(const SetImage& image, const SetImage& fresh, int action,
                           ReadBack& read_back) {
  std::vector<int> chain = {action};
  for (int holder = fresh_holder(image, fresh, action); holder > action;
       holder = fresh_holder(image, fresh, holder)) {
    if (std::find(chain.begin(), chain.end(), holder) != chain.end()) break;
    chain.push_back(holder);
  }
  const int last_holder = fresh_holder(image, fresh, chain.back());
  std::vector<std::pair<int, std::string>> lines;
  if (std::find(chain.begin(), chain.end(), last_holder) != chain.end())
    lines.emplace_back(last_holder, "Undefined");
  for (std::size_t i = chain.size(); i-- > 0;) {
    std::string text;
    if (!read_back_hot_key(image, chain[i], text)) return;
    lines.emplace_back(chain[i], std::move(text));
  }
  if (lines.size() < 2) return;
  read_back.values.clear();
  read_back.names.clear();
  for (auto& [holder, text] : lines) {
    read_back.names.push_back(
        holder == action ? std::string()
                         : std::string(kHotKeyActionNames[static_cast<std::size_t>(holder)]));
    read_back.values.push_back(std::move(text));
  }
}

// Every action's record, by the action's name.
void read_back_hot_keys(const OptionGroup& group, GroupReader& reader) {
  reader.begin_group(group.title);
  if (reader.sparing() && reader.as_in_new_set_file(layout::kHotKeyTable, layout::kHotKeyTableSize))
    return;
  for (int action = 0; action < kHotKeyActions; ++action) {
    auto name = [&] { return std::string(group.names[static_cast<std::size_t>(action)]); };
    auto read = [&](const SetImage& from, ReadBack& lines) {
      read_hot_key_record(from, action, lines);
      if (lines.unexpressed.empty()) ordered_hot_key_lines(from, reader.fresh(), action, lines);
    };
    reader.add(static_cast<std::size_t>(action), name,
               reader.as_in_new_set_file(record_of(action), layout::kHotKeyRecordSize), read);
  }
}

// What each action's line sets; the action's name says what the action does.
constexpr std::string_view kActionSets = "Sets the key combination that starts the action.";

void explain_hot_keys(const OptionGroup& group, const SetImage& fresh, std::string& out) {
  about_line(out, group.sets);
  out += "  Notation: " + key_notation(kModifierCount) +
         "; Undefined for no key. Compiling takes the combination from any other action of the "
         "same group (Next_Link to Refresh_Toggle, or all the others) that holds it\n";
  for (int action = 0; action < kHotKeyActions; ++action) {
    std::string held;
    read_back_hot_key(fresh, action, held);
    option_line(out, group.names[static_cast<std::size_t>(action)], kActionSets,
                "a key combination", held);
  }
  option_line(out, group.names[kAnyHotKey],
              "Sets nothing: in a search it lists every action that holds the combination.",
              "a key combination", "no record");
}

// Any_Hot_Key compares with every record: a set file that none holds says so.
void name_hot_key_line(const OptionGroup& group, const OptionTarget& target, const CheckedValue&,
                       LineNames& names) {
  names.name = std::string(group.names[static_cast<std::size_t>(target.index)]);
  if (target.index == kAnyHotKey)
    names.nothing_held = "no action with this combination";
  else
    names.held.push_back(names.name);
}

// The table of a new set file: each record's action index, and the default combinations.
constexpr BlockDefaults kHotKeyBlocks[] = {
    {.rules = {},
     .offset = layout::kHotKeyTable,
     .size = layout::kHotKeyTableSize,
     .write_table = write_default_hot_key_table,
     .piece = "hot key table"},
};

constexpr WordList kHotKeyWords[] = {
    {WordKind::modifier, kModifierWords},
    {WordKind::key, kKeyNames},
    {WordKind::key, kNamedCharacterNames},
};

}  // namespace

constexpr OptionGroup kHotKeyGroup = {
    .title = "Hot keys",
    .sets =
        "Sets the key combination that starts each of the 270 hot key actions of Orvanex, "
        "one record per action. A line names the action and gives the combination.",
    .names = kHotKeyActionNames,
    .check = check_hot_key,
    .apply = apply_hot_key,
    .blocks = kHotKeyBlocks,
    .read_back = read_back_hot_keys,
    .explain = explain_hot_keys,
    .name_line = name_hot_key_line,
    .words = kHotKeyWords,
    .touched_bytes = hot_key_table_bytes,
};

void write_default_hot_key_table(std::span<std::uint8_t> table) {
  for (std::size_t action = 0; action < layout::kHotKeyRecords; ++action) {
    put_table_word(table, action * layout::kHotKeyRecordSize + field::kAction,
                   static_cast<int>(action));
  }
  for (const HotKeyDefault& entry : kDefaultHotKeys) {
    const std::size_t record = static_cast<std::size_t>(entry.action) * layout::kHotKeyRecordSize;
    for (std::size_t flag = 0; flag < field::kFlagWords; ++flag) {
      put_table_word(table, record + field::kFlags[flag], modifier_flag(entry.flags, flag));
    }
    put_table_word(table, record + field::kKey, entry.key);
  }
}

bool read_back_hot_key(const SetImage& image, int action, std::string& text) {
  const std::size_t record = record_of(action);
  KeyCombination combination;
  for (std::size_t flag = 0; flag < field::kFlagWords; ++flag)
    combination.flags[flag] = read_word(image, record + field::kFlags[flag]);
  combination.key = read_word(image, record + field::kKey);
  return write_key_combination(combination, KeyForm::hot_key, text);
}

}  // namespace tolvane
