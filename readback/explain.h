// The settings language explained from its own tables: for each option its name, the values it
// takes and what a new set file holds, group by group. One option to a line, so that a screen
// reader reads each whole; the reference page of the language is made from the same text.
#pragma once

#include <string>
#include <vector>

#include "readback/command_output.h"
#include "values/option_group.h"

namespace tolvane {

// tolvane --options [GROUP|OPTION]: the whole language (every group under its title, a line of
// its own, each option as "  NAME: values; new set file: VALUE" and the notation a group's
// values share as "  Notation: ..." first), one group (by its title, with "_" for its
// spaces, or its first word) or one option (by its name, letter case aside; a window option by
// its name alone or as Window#_NAME; Key# for the cursor keys). Exit status 2, with the nearest
// names, for a word that names neither.
CommandOutput run_options(const std::string& topic);

// The answer of --options as records, from which its text is written and --json's document
// made: each group under its title, with the entries it gives, each as its line without the
// indent ("NAME: values; new set file: VALUE").
struct ExplainedEntryRecord {
  std::string name;
  std::string line;
  bool notation = false;  // the notation the group's values share, "Notation: ..."
};
struct ExplainedGroupRecord {
  std::string_view title;
  const OptionGroup* row = nullptr;
  std::vector<ExplainedEntryRecord> entries;
};
// The output holds the reason and exit status 2 for a topic that names nothing, else nothing.
CommandOutput run_options(const std::string& topic, std::vector<ExplainedGroupRecord>& groups);

// One option of the language as --options explains it: its group's title, its name as the
// explanation writes it (a window option as Window#W_NAME, the cursor keys as Key#NN), its
// entry without the indent ("NAME: values; new set file: VALUE") and the notation its group's
// values share, if any.
struct ExplainedOption {
  std::string_view title;
  std::string name;
  std::string entry;
  std::string notation;
};

// Every option of the language, group by group in the order --options gives them.
std::vector<ExplainedOption> explained_options();

}  // namespace tolvane
