// The settings language explained from its own tables: for each group what it sets, and for
// each option its name, what it sets, the values it takes and what a new set file holds, group
// by group. One option to a line, so that a screen
// reader reads each whole; the reference page of the language is made from the same text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "readback/command_output.h"
#include "values/option_group.h"

namespace tolvane {

// tolvane --options [GROUP|OPTION|WORD]: the whole language (every group under its title, a
// line of its own; what the group sets as "  About: ...", the notation its values share as
// "  Notation: ...", then each option as "  NAME: SENTENCE Values: VALUES; new set file:
// VALUE"), one option (by any form a text writes it in, letter case aside; Key# for the cursor
// keys), one group (by its title, with "_" for its spaces, or its first word), the groups with a
// title word that begins with the topic, the options whose names hold it, the options that take
// it as a value, or the notation of the groups whose values take it (a key, a modifier, a
// command). Every line is cut to 79 columns. Exit status 2, with the nearest words of every kind
// a lookup takes, for a word that is none.
CommandOutput run_options(const std::string& topic);

// The answer of --options as records, from which its text is written and --json's document
// made: each group under its title, with the entries it gives, each as its line without the
// indent ("NAME: SENTENCE Values: VALUES; new set file: VALUE", "About: ..." for what the group
// sets).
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
// entry without the indent ("NAME: SENTENCE Values: VALUES; new set file: VALUE") and the
// notation its group's values share, if any.
struct ExplainedOption {
  std::string_view title;
  std::string name;
  std::string entry;
  std::string notation;
};

// Every option of the language, group by group in the order --options gives them.
std::vector<ExplainedOption> explained_options();

// What the option sets, as its entry says it, for an option named in any form a text writes it
// (Screen_Rate, Window#3_Left, Key#15_delay); empty for a name that is no option. For those that
// show one option at a time (a hover, a settings window's field).
std::string option_sentence(std::string_view name);

}  // namespace tolvane
