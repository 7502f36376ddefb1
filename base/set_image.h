// The set image: one set file held in memory, laid out byte for byte like the file, so that a
// field's place in the image is its file offset. Fields are reached only through the named
// offsets below and the little-endian word, byte and text accessors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvane {

inline constexpr std::size_t kSetFileSize = 20855;

using SetImage = std::array<std::uint8_t, kSetFileSize>;

// File offsets and sizes of the header, the blocks and the records inside them.
namespace layout {
inline constexpr std::size_t kSignature = 0;
inline constexpr std::size_t kSignatureField = 22;     // signature text, NUL, bytes 17-21
inline constexpr std::size_t kSignatureCompared = 17;  // the text and its NUL
inline constexpr std::size_t kVersion = 22;            // 32-bit
inline constexpr std::size_t kHeaderSize = 26;
inline constexpr std::string_view kSignatureText = "Orvanex Set File";
inline constexpr std::uint32_t kVersionNumber = 36;

inline constexpr std::size_t kScreenBlock = 26;
inline constexpr std::size_t kScreenBlockSize = 56;
inline constexpr std::size_t kKeyBlock = 82;
inline constexpr std::size_t kKeyBlockSize = 42;
inline constexpr std::size_t kHotKeyTable = 124;
inline constexpr std::size_t kHotKeyRecordSize = 18;
inline constexpr std::size_t kHotKeyRecords = 270;
inline constexpr std::size_t kHotKeyTableSize = kHotKeyRecordSize * kHotKeyRecords;
inline constexpr std::size_t kCursorKeyTable = 4984;
inline constexpr std::size_t kCursorKeyRecordSize = 54;
inline constexpr std::size_t kCursorKeyRecords = 46;
inline constexpr std::size_t kCursorKeyTableSize = kCursorKeyRecordSize * kCursorKeyRecords;
inline constexpr std::size_t kMouseBlock = 7468;
inline constexpr std::size_t kMouseBlockSize = 32;
inline constexpr std::size_t kGlobalBlock = 7500;
inline constexpr std::size_t kGlobalBlockSize = 36;
inline constexpr std::size_t kVerbosityBlock = 7536;
inline constexpr std::size_t kVerbosityBlockSize = 202;
inline constexpr std::size_t kWindowBlock = 7738;
inline constexpr std::size_t kWindowBlockSize = 13042;
inline constexpr std::size_t kActiveStandardWindowId = 7738;
inline constexpr std::size_t kUserWindows = 7740;
inline constexpr std::size_t kUserWindowRecordSize = 122;
inline constexpr std::size_t kUserWindowRecords = 50;
inline constexpr std::size_t kHyperactiveWindows = 13840;
inline constexpr std::size_t kHyperactiveWindowRecordSize = 266;
inline constexpr std::size_t kHyperactiveWindowRecords = 26;
inline constexpr std::size_t kWindowTail = 20756;
inline constexpr std::size_t kWindowTailSize = 24;
inline constexpr std::size_t kDictionaryNames = 20780;
inline constexpr std::size_t kDictionaryNameField = 15;
inline constexpr std::size_t kDictionaryNameFields = 5;
inline constexpr std::size_t kDictionaryNamesSize = kDictionaryNameField * kDictionaryNameFields;

// Fields of the screen block, by their offset inside it: one word each, but for the six bytes
// of the line filter characters.
namespace screen {
inline constexpr std::size_t kVoice = 0;
inline constexpr std::size_t kRate = 2;
inline constexpr std::size_t kPitch = 4;
inline constexpr std::size_t kTone = 6;
inline constexpr std::size_t kVolume = 8;
inline constexpr std::size_t kTextual = 10;
inline constexpr std::size_t kMath = 12;
inline constexpr std::size_t kMiscellaneous = 14;
inline constexpr std::size_t kSpace = 16;
inline constexpr std::size_t kControl = 18;
inline constexpr std::size_t kEnhanced = 20;
inline constexpr std::size_t kNumbers = 22;
inline constexpr std::size_t kCapitalizationAlert = 24;
inline constexpr std::size_t kFormatAlert = 26;
inline constexpr std::size_t kFormatAlertOffset = 28;
inline constexpr std::size_t kSpellAlphaNumeric = 30;
inline constexpr std::size_t kSplitMixedCase = 32;
inline constexpr std::size_t kLineFilterStatus = 34;
inline constexpr std::size_t kLineFilterPosition = 36;
inline constexpr std::size_t kLineFilterCharacters = 38;
inline constexpr std::size_t kLineFilterCharactersWidth = 6;
inline constexpr std::size_t kRepeatFilter = 44;
inline constexpr std::size_t kRepeatValue = 46;
inline constexpr std::size_t kBlankLines = 48;
inline constexpr std::size_t kSignalCaretPosition = 50;
inline constexpr std::size_t kAttributeChanges = 52;
inline constexpr std::size_t kReadParagraphStyle = 54;
}  // namespace screen

struct Piece {
  std::size_t offset;
  std::size_t size;
};

// The ten pieces of a set file in file order: the header and the nine blocks.
inline constexpr std::array<Piece, 10> kPieces = {{
    {0, kHeaderSize},
    {kScreenBlock, kScreenBlockSize},
    {kKeyBlock, kKeyBlockSize},
    {kHotKeyTable, kHotKeyTableSize},
    {kCursorKeyTable, kCursorKeyTableSize},
    {kMouseBlock, kMouseBlockSize},
    {kGlobalBlock, kGlobalBlockSize},
    {kVerbosityBlock, kVerbosityBlockSize},
    {kWindowBlock, kWindowBlockSize},
    {kDictionaryNames, kDictionaryNamesSize},
}};

inline constexpr std::size_t hot_key_record(std::size_t action) {
  return kHotKeyTable + kHotKeyRecordSize * action;
}

// Fields of a hot key record, by their offset inside it: one word each. The action word holds
// the record's own action index; the seven modifier flags follow in the order Control, Alt,
// Shift, Insert, Numpad, Windows, Application; then the key code.
namespace hot_key {
inline constexpr std::size_t kAction = 0;
inline constexpr std::size_t kControl = 2;
inline constexpr std::size_t kAlt = 4;
inline constexpr std::size_t kShift = 6;
inline constexpr std::size_t kInsert = 8;
inline constexpr std::size_t kNumpad = 10;
inline constexpr std::size_t kWindows = 12;
inline constexpr std::size_t kApplication = 14;
inline constexpr std::size_t kKey = 16;
inline constexpr std::size_t kFlagWords = 7;
// Position is the modifier's place in a key combination, Control first.
inline constexpr std::array<std::size_t, kFlagWords> kFlags = {
    kControl, kAlt, kShift, kInsert, kNumpad, kWindows, kApplication};
}  // namespace hot_key

inline constexpr std::size_t cursor_key_record(std::size_t index) {
  return kCursorKeyTable + kCursorKeyRecordSize * index;
}

// Fields of a cursor key record, by their offset inside it: one word each, but for the two set
// names. The two command numbers come first; then each command's argument block of 20 bytes
// (window word, hot key word, set name), the first's at 4 and the second's at 24; then the
// three modifier flags in the order Control, Alt, Shift, the key code and the delay.
namespace cursor_key {
inline constexpr std::size_t kFirstCommand = 0;
inline constexpr std::size_t kSecondCommand = 2;
inline constexpr std::size_t kFirstWindow = 4;
inline constexpr std::size_t kFirstHotKey = 6;
inline constexpr std::size_t kFirstSetName = 8;
inline constexpr std::size_t kSecondWindow = 24;
inline constexpr std::size_t kSecondHotKey = 26;
inline constexpr std::size_t kSecondSetName = 28;
inline constexpr std::size_t kSetNameWidth = 16;  // 15 characters and a NUL
inline constexpr std::size_t kControl = 44;
inline constexpr std::size_t kAlt = 46;
inline constexpr std::size_t kShift = 48;
inline constexpr std::size_t kKey = 50;
inline constexpr std::size_t kDelay = 52;
inline constexpr std::size_t kFlagWords = 3;
// Position is the modifier's place in a key combination, Control first.
inline constexpr std::array<std::size_t, kFlagWords> kFlags = {kControl, kAlt, kShift};

// Where one of the two commands of a record keeps its number and its arguments.
struct CommandFields {
  std::size_t command;
  std::size_t window;
  std::size_t hot_key;
  std::size_t set_name;
};
// Position 0 is the first command, 1 the second.
inline constexpr std::array<CommandFields, 2> kCommands = {{
    {kFirstCommand, kFirstWindow, kFirstHotKey, kFirstSetName},
    {kSecondCommand, kSecondWindow, kSecondHotKey, kSecondSetName},
}};
static_assert(kDelay + 2 == kCursorKeyRecordSize);
}  // namespace cursor_key
inline constexpr std::size_t user_window_record(std::size_t window) {
  return kUserWindows + kUserWindowRecordSize * window;
}
inline constexpr std::size_t hyperactive_window_record(std::size_t record) {
  return kHyperactiveWindows + kHyperactiveWindowRecordSize * record;
}

// Fields of the key block, by their offset inside it: 21 words, one per option.
namespace key {
inline constexpr std::size_t kVoice = 0;
inline constexpr std::size_t kRate = 2;
inline constexpr std::size_t kPitch = 4;
inline constexpr std::size_t kTone = 6;
inline constexpr std::size_t kVolume = 8;
inline constexpr std::size_t kTextual = 10;
inline constexpr std::size_t kMath = 12;
inline constexpr std::size_t kMiscellaneous = 14;
inline constexpr std::size_t kSpace = 16;
inline constexpr std::size_t kControl = 18;
inline constexpr std::size_t kEnhanced = 20;
inline constexpr std::size_t kFunctionKeys = 22;
inline constexpr std::size_t kToggleKeys = 24;
inline constexpr std::size_t kCursorMovement = 26;
inline constexpr std::size_t kKeyEnhancements = 28;
inline constexpr std::size_t kEscapeKey = 30;
inline constexpr std::size_t kEnterKey = 32;
inline constexpr std::size_t kEnableBothInsertsAsModifier = 34;
inline constexpr std::size_t kCapitals = 36;
inline constexpr std::size_t kInterruptability = 38;
inline constexpr std::size_t kWordMode = 40;
}  // namespace key

// Fields of the mouse block, by their offset inside it: fifteen words, then the byte of the
// attribute flags, one bit per flag option, and a last byte that no option sets. The word of
// Track_Mouse_With_Focus lies before that of Mouse_Interruptability.
namespace mouse {
inline constexpr std::size_t kVoice = 0;
inline constexpr std::size_t kRate = 2;
inline constexpr std::size_t kPitch = 4;
inline constexpr std::size_t kTone = 6;
inline constexpr std::size_t kVolume = 8;
inline constexpr std::size_t kBoundary = 10;
inline constexpr std::size_t kButtons = 12;
inline constexpr std::size_t kPointerUpDelta = 14;
inline constexpr std::size_t kPointerDownDelta = 16;
inline constexpr std::size_t kPointerLeftDelta = 18;
inline constexpr std::size_t kPointerRightDelta = 20;
inline constexpr std::size_t kPointerIdentification = 22;
inline constexpr std::size_t kTrackMouseWithFocus = 24;
inline constexpr std::size_t kInterruptability = 26;
inline constexpr std::size_t kUpDownSpeak = 28;
inline constexpr std::size_t kAttributeFlags = 30;
inline constexpr std::size_t kNoOptionByte = 31;  // never changed by the compiler
// The bits of the attribute flags byte; 0x10, 0x20 and 0x40 belong to no option.
inline constexpr std::uint8_t kItalicBit = 0x01;
inline constexpr std::uint8_t kStrikeoutBit = 0x02;
inline constexpr std::uint8_t kUnderlineBit = 0x04;
inline constexpr std::uint8_t kBoldBit = 0x08;
inline constexpr std::uint8_t kHighlightBit = 0x80;
}  // namespace mouse

// Fields of the global block, by their offset inside it: 18 words, one per option.
namespace global {
inline constexpr std::size_t kGlobalSettings = 0;
inline constexpr std::size_t kVoice = 2;
inline constexpr std::size_t kHotKeys = 4;
inline constexpr std::size_t kCursorKeys = 6;
inline constexpr std::size_t kIncludeBoxInLightBar = 8;
inline constexpr std::size_t kIncludeWindowWithBox = 10;
inline constexpr std::size_t kMarkedText = 12;
inline constexpr std::size_t kCharacterDictionary = 14;
inline constexpr std::size_t kKeyLabelDictionary = 16;
inline constexpr std::size_t kExceptionDictionary = 18;
inline constexpr std::size_t kGraphicDictionary = 20;
inline constexpr std::size_t kColorDictionary = 22;
inline constexpr std::size_t kAllowSpeakWindowsInEditBoxes = 24;
inline constexpr std::size_t kCursorDelay = 26;
inline constexpr std::size_t kTriggerDelay = 28;
inline constexpr std::size_t kSpaceThreshold = 30;
inline constexpr std::size_t kAutoSpeakTooltips = 32;
inline constexpr std::size_t kMSAAApplicationMode = 34;
}  // namespace global

// Fields of the verbosity block, by their offset inside it, in file order: 101 words, one per
// option but the word at 76, which no option sets. The file order is not the option order.
namespace verbosity {
inline constexpr std::size_t kMenuOpened = 0;
inline constexpr std::size_t kMenuClosed = 2;
inline constexpr std::size_t kMenuOption = 4;
inline constexpr std::size_t kMenuShortcuts = 6;
inline constexpr std::size_t kAccelerators = 8;
inline constexpr std::size_t kDescriptions = 10;
inline constexpr std::size_t kReadNewPulldown = 12;
inline constexpr std::size_t kMouseIn = 14;
inline constexpr std::size_t kMouseOut = 16;
inline constexpr std::size_t kMouseClipChange = 18;
inline constexpr std::size_t kMouseLineChange = 20;
inline constexpr std::size_t kMouseWindowChange = 22;
inline constexpr std::size_t kActivated = 24;
inline constexpr std::size_t kActivatedWindowType = 26;
inline constexpr std::size_t kWindowTitle = 28;
inline constexpr std::size_t kEntireWindowIfMessageBox = 30;
inline constexpr std::size_t kEntireWindowIfDialog = 32;
inline constexpr std::size_t kFocused = 34;
inline constexpr std::size_t kFocusWindowType = 36;
inline constexpr std::size_t kFocusWindowTypeFirst = 38;
inline constexpr std::size_t kFocusFieldName = 40;
inline constexpr std::size_t kFocusFieldData = 42;
inline constexpr std::size_t kFocusCustomControl = 44;
inline constexpr std::size_t kShortcuts = 46;
inline constexpr std::size_t kTopBottomIndex = 48;
inline constexpr std::size_t kCurrentIndex = 50;
inline constexpr std::size_t kSilencePasswordEditBoxes = 52;
inline constexpr std::size_t kListviewHeaders = 54;
inline constexpr std::size_t kColorChanges = 56;
inline constexpr std::size_t kFontChanges = 58;
inline constexpr std::size_t kSizeChanges = 60;
inline constexpr std::size_t kStyleChanges = 62;
inline constexpr std::size_t kIdentifyMSAAControls = 64;
inline constexpr std::size_t kStatusMessages = 66;
inline constexpr std::size_t kIdentifyVisittedLinks = 68;
inline constexpr std::size_t kIdentifyLinksDuringReadToEnd = 70;
inline constexpr std::size_t kReadWhenPageIsLoaded = 72;
inline constexpr std::size_t kAutoLoad = 74;
inline constexpr std::size_t kNoOptionWord = 76;  // never changed by the compiler
inline constexpr std::size_t kNextTextMinimumLength = 78;
inline constexpr std::size_t kNextTextConsecutive = 80;
inline constexpr std::size_t kAccessKeys = 82;
inline constexpr std::size_t kAccessKeysReadToEnd = 84;
inline constexpr std::size_t kAcronymsAbbreviations = 86;
inline constexpr std::size_t kAcronymsAbbreviationsReadToEnd = 88;
inline constexpr std::size_t kIdentifyFlash = 90;
inline constexpr std::size_t kIdentifyFlashReadToEnd = 92;
inline constexpr std::size_t kIdentifyForms = 94;
inline constexpr std::size_t kIdentifyFormsReadToEnd = 96;
inline constexpr std::size_t kIndicateHeadingLevel = 98;
inline constexpr std::size_t kIndicateHeadingLevelReadToEnd = 100;
inline constexpr std::size_t kIdentifyLanguage = 102;
inline constexpr std::size_t kIdentifyLanguageReadToEnd = 104;
inline constexpr std::size_t kIdentifySamePageLinks = 106;
inline constexpr std::size_t kIdentifyLists = 108;
inline constexpr std::size_t kIdentifyListsReadToEnd = 110;
inline constexpr std::size_t kIdentifyLongDesc = 112;
inline constexpr std::size_t kIdentifyLongDescReadToEnd = 114;
inline constexpr std::size_t kIndicateNewPopups = 116;
inline constexpr std::size_t kIdentifyFieldSets = 118;
inline constexpr std::size_t kSuspendPageRefresh = 120;
inline constexpr std::size_t kNumberOfLines = 122;
inline constexpr std::size_t kNumberOfLinks = 124;
inline constexpr std::size_t kNumberOfFrames = 126;
inline constexpr std::size_t kNumberOfTables = 128;
inline constexpr std::size_t kNumberOfLists = 130;
inline constexpr std::size_t kNumberOfParagraphs = 132;
inline constexpr std::size_t kNumberOfHeadings = 134;
inline constexpr std::size_t kNumberOfForms = 136;
inline constexpr std::size_t kNumberOfAcronyms = 138;
inline constexpr std::size_t kNumberOfBlockQuotes = 140;
inline constexpr std::size_t kNumberOfLanguages = 142;
inline constexpr std::size_t kNumberOfLongDesc = 144;
inline constexpr std::size_t kNumberOfAnchors = 146;
inline constexpr std::size_t kNumberOfAccessKeys = 148;
inline constexpr std::size_t kNumberOfFlashObjects = 150;
inline constexpr std::size_t kNumberOfObjectsApplets = 152;
inline constexpr std::size_t kRefreshRate = 154;
inline constexpr std::size_t kIncludeType = 156;
inline constexpr std::size_t kExposeAlternativeText = 158;
inline constexpr std::size_t kObjectsAppletsReadToEnd = 160;
inline constexpr std::size_t kSmartParagraphMode = 162;
inline constexpr std::size_t kIdentifyParagraphs = 164;
inline constexpr std::size_t kIdentifyParagraphsReadToEnd = 166;
inline constexpr std::size_t kIdentifyBlockQuotes = 168;
inline constexpr std::size_t kIdentifyBlockQuotesReadToEnd = 170;
inline constexpr std::size_t kIdentifyTables = 172;
inline constexpr std::size_t kIncludeTableSummary = 174;
inline constexpr std::size_t kIncludeTableSize = 176;
inline constexpr std::size_t kHeaderAttribOverride = 178;
inline constexpr std::size_t kIndicateRowGrouping = 180;
inline constexpr std::size_t kIndicateMergedCells = 182;
inline constexpr std::size_t kIdentifyTablesReadToEnd = 184;
inline constexpr std::size_t kVerbosityHotkeyToSpecificElement = 186;
inline constexpr std::size_t kHeaderMode = 188;
inline constexpr std::size_t kIncludeGraphicWithNoAlt = 190;
inline constexpr std::size_t kIdentifyBullets = 192;
inline constexpr std::size_t kIdentifyBulletsReadToEnd = 194;
inline constexpr std::size_t kShowBlankLines = 196;
inline constexpr std::size_t kIdentifyFieldSetsReadToEnd = 198;
inline constexpr std::size_t kSwitchSynthesizerLanguageAutomatically = 200;
}  // namespace verbosity

// The five dictionary file name fields, by their offset inside the dictionary file names: each
// holds a NUL-terminated name of at most 14 characters.
namespace dictionary_names {
inline constexpr std::size_t kFieldWidth = kDictionaryNameField;
inline constexpr std::size_t kException = 0;
inline constexpr std::size_t kCharacter = 15;
inline constexpr std::size_t kKeyLabel = 30;
inline constexpr std::size_t kGraphic = 45;
inline constexpr std::size_t kColor = 60;
}  // namespace dictionary_names

// The geometry that begins every user and hyperactive window record and the window block tail:
// four edge groups of three words, Left, Top, Right and Bottom. In each group the first word is
// the edge coordinate, the second the edge's offset flag, the third its float position (set only
// in user windows; no option reads or writes the tail).
namespace window_geometry {
inline constexpr std::size_t kLeft = 0;
inline constexpr std::size_t kOffsetFromLeft = 2;
inline constexpr std::size_t kFloatLeftPosition = 4;
inline constexpr std::size_t kTop = 6;
inline constexpr std::size_t kOffsetFromTop = 8;
inline constexpr std::size_t kFloatTopPosition = 10;
inline constexpr std::size_t kRight = 12;
inline constexpr std::size_t kOffsetFromRight = 14;
inline constexpr std::size_t kFloatRightPosition = 16;
inline constexpr std::size_t kBottom = 18;
inline constexpr std::size_t kOffsetFromBottom = 20;
inline constexpr std::size_t kFloatBottomPosition = 22;
inline constexpr std::size_t kSize = 24;
inline constexpr std::array<std::size_t, 4> kOffsetFlags = {kOffsetFromLeft, kOffsetFromTop,
                                                            kOffsetFromRight, kOffsetFromBottom};
}  // namespace window_geometry

// Fields of a user window record after its geometry, by their offset inside the record: words,
// but for the colour bytes and the texts. Bytes 101 and 107 are spare and never written.
namespace user_window {
inline constexpr std::size_t kFloatLeftString = 24;
inline constexpr std::size_t kFloatTopString = 35;
inline constexpr std::size_t kFloatRightString = 46;
inline constexpr std::size_t kFloatBottomString = 57;
inline constexpr std::size_t kFloatStringWidth = 11;
inline constexpr std::size_t kStatus = 68;
inline constexpr std::size_t kCommentLine = 70;
inline constexpr std::size_t kCommentLineWidth = 26;
inline constexpr std::size_t kMatchAnyForegroundColor = 96;
inline constexpr std::size_t kRedForeground = 98;
inline constexpr std::size_t kGreenForeground = 99;
inline constexpr std::size_t kBlueForeground = 100;
inline constexpr std::size_t kMatchAnyBackgroundColor = 102;
inline constexpr std::size_t kRedBackground = 104;
inline constexpr std::size_t kGreenBackground = 105;
inline constexpr std::size_t kBlueBackground = 106;
inline constexpr std::size_t kChainRead = 108;
inline constexpr std::size_t kSpeakAndSpell = 110;
inline constexpr std::size_t kRedLightbarForeground = 112;
inline constexpr std::size_t kGreenLightbarForeground = 113;
inline constexpr std::size_t kBlueLightbarForeground = 114;
inline constexpr std::size_t kRedLightbarBackground = 115;
inline constexpr std::size_t kGreenLightbarBackground = 116;
inline constexpr std::size_t kBlueLightbarBackground = 117;
inline constexpr std::size_t kAutoDetermineLightBarColor = 118;
inline constexpr std::size_t kBarTrack = 120;
}  // namespace user_window

// Fields of a hyperactive window record after its geometry, by their offset inside the record:
// words, but for the colour bytes and the texts. Each of the three commands has its kind word and
// one place for each kind of argument; bytes 95, 213 and 265 are spare and never written.
namespace hyperactive_window {
inline constexpr std::size_t kStatus = 24;
inline constexpr std::size_t kCommentLine = 26;
inline constexpr std::size_t kCommentLineWidth = 26;
inline constexpr std::size_t kInterrupt = 52;
inline constexpr std::size_t kTriggerOn = 54;
inline constexpr std::size_t kSearchForString = 56;
inline constexpr std::size_t kSearchForStringWidth = 33;
inline constexpr std::size_t kSearchAttributeRedForeground = 89;
inline constexpr std::size_t kSearchAttributeGreenForeground = 90;
inline constexpr std::size_t kSearchAttributeBlueForeground = 91;
inline constexpr std::size_t kSearchAttributeRedBackground = 92;
inline constexpr std::size_t kSearchAttributeGreenBackground = 93;
inline constexpr std::size_t kSearchAttributeBlueBackground = 94;
inline constexpr std::size_t kCommands = 3;
inline constexpr std::size_t kCommandKinds = 96;           // a word per command
inline constexpr std::size_t kHotKeyArguments = 102;       // a word per command: action index
inline constexpr std::size_t kSpeakWindowArguments = 108;  // a word per command
inline constexpr std::size_t kSpeakStringArguments = 114;  // a text per command
inline constexpr std::size_t kSpeakStringWidth = 33;
inline constexpr std::size_t kWindowArguments = 214;   // a word per command
inline constexpr std::size_t kSetFileArguments = 220;  // a text per command
inline constexpr std::size_t kSetFileWidth = 15;

// The places of command 1 (First_Command), 2 or 3 inside the record.
constexpr std::size_t command_kind(std::size_t command) {
  return kCommandKinds + 2 * (command - 1);
}
constexpr std::size_t hot_key_argument(std::size_t command) {
  return kHotKeyArguments + 2 * (command - 1);
}
constexpr std::size_t speak_window_argument(std::size_t command) {
  return kSpeakWindowArguments + 2 * (command - 1);
}
constexpr std::size_t speak_string_argument(std::size_t command) {
  return kSpeakStringArguments + kSpeakStringWidth * (command - 1);
}
// The window of Activate_Window and of Route_Mouse_To_Window.
constexpr std::size_t window_argument(std::size_t command) {
  return kWindowArguments + 2 * (command - 1);
}
constexpr std::size_t set_file_argument(std::size_t command) {
  return kSetFileArguments + kSetFileWidth * (command - 1);
}
}  // namespace hyperactive_window
}  // namespace layout

// A signed 16-bit little-endian word.
inline int read_word(const SetImage& image, std::size_t offset) {
  return static_cast<std::int16_t>(image[offset] | (image[offset + 1] << 8));
}
inline void write_word(SetImage& image, std::size_t offset, int value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

inline std::uint32_t read_long(const SetImage& image, std::size_t offset) {
  return static_cast<std::uint32_t>(image[offset]) |
         static_cast<std::uint32_t>(image[offset + 1]) << 8 |
         static_cast<std::uint32_t>(image[offset + 2]) << 16 |
         static_cast<std::uint32_t>(image[offset + 3]) << 24;
}
inline void write_long(SetImage& image, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint8_t read_byte(const SetImage& image, std::size_t offset) {
  return image[offset];
}
inline void write_byte(SetImage& image, std::size_t offset, int value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
}

// The NUL-terminated text at the start of a field of `width` bytes (the whole field when it
// holds no NUL).
inline std::string_view read_text(const SetImage& image, std::size_t offset, std::size_t width) {
  const char* start = reinterpret_cast<const char*>(image.data() + offset);
  std::size_t length = 0;
  while (length < width && start[length] != '\0') ++length;
  return {start, length};
}

// Copies the text and its NUL to the start of a field of `width` bytes; the bytes after the NUL
// keep what they held. A text that does not leave room for its NUL is cut to fit.
inline void write_text(SetImage& image, std::size_t offset, std::size_t width,
                       std::string_view text) {
  if (width == 0) return;
  std::size_t length = text.size() < width ? text.size() : width - 1;
  for (std::size_t i = 0; i < length; ++i) image[offset + i] = static_cast<std::uint8_t>(text[i]);
  image[offset + length] = 0;
}

}  // namespace tolvane
