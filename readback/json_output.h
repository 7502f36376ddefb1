// The read-back commands' results as one JSON document each, for --json: made from the same
// records as their texts (a dump's lines, a diff's differences, a check's reports, the entries of
// --options), so that the two cannot say different things. Every document is an object with
// "version" (kJsonVersion) and "command" first; the manual page gives the whole schema. A byte
// of a text that is not part of UTF-8 stands for the Latin-1 character of its value.
#pragma once

#include "base/features.h"

#if TOLVANE_HAVE_JSON

#include <string>

#include "readback/explain.h"
#include "readback/set_file_reading.h"
#include "readback/text_check.h"

namespace tolvane {

// The version of the documents' schema: raised when a field changes its meaning or goes;
// fields may be added within a version.
inline constexpr int kJsonVersion = 1;

// Each document ends in a line break.
std::string dump_json(const std::string& set_file, bool all, const SetImageDump& dump);
std::string diff_json(const std::string& first, const std::string& second, const SetFileDiff& diff);
std::string check_json(const CheckRecords& check, bool werror);
std::string options_json(const std::string& topic, const std::vector<ExplainedGroupRecord>& groups);

// The text as UTF-8: valid UTF-8 as it is, any other byte as the Latin-1 character of its value.
std::string as_utf8(std::string_view text);

}  // namespace tolvane

#endif
