/*
 * Turns the settings language's tables into the text of editor support: two Vim scripts, a
 * TextMate grammar in JSON and a bash completion script. editor_words gathers the words from the
 * language's rows into an EditorWords, and the generators build their strings from it; writing
 * those strings to files is left to the caller. A WordSet decides which list gets a word that
 * several tables hold, so the order of calls in editor_words settles how that word is coloured.
 * The small helpers in front carry the escaping and line folding that each output format needs.
 */
#include "tools/editors/editor_files.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "values/option_group.h"
#include "values/option_rules.h"

namespace tolvane {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative value other than
// EOF, which a plain char above 127 can be.
std::string lowered(std::string_view word) {
  std::string low(word);
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return low;
}

// The words already given to some kind: a word goes to the first kind that takes it, as the
// names of the language are matched without regard to case.
struct WordSet {
  // Lower-case forms of the words accepted so far, whichever list they went to; the lists
  // themselves keep the tables' spelling.
  std::vector<std::string> seen;
  // Returns true only if the word was appended. Once "Off" has gone to one list, "OFF" is refused
  // for that list and for any other filled through the same set.
  bool add(std::vector<std::string>& to, std::string_view word) {
    if (word.empty()) return false;
    std::string low = lowered(word);
    if (std::find(seen.begin(), seen.end(), low) != seen.end()) return false;
    seen.push_back(std::move(low));
    to.emplace_back(word);
    return true;
  }
};

void add_rule_words(WordSet& set, std::vector<std::string>& to, std::span<const OptionRule> rules) {
  for (const OptionRule& rule : rules)
    for (std::string_view word : rule_words(rule)) set.add(to, word);
}

// Takes every list of the kind from all the rows, not just the first one found, and keeps the
// tables' order.
void add_row_words(WordSet& set, std::vector<std::string>& to,
                   std::span<const OptionGroup* const> rows, WordKind kind) {
  for (const OptionGroup* row : rows)
    for (const WordList& list : row->words)
      if (list.kind == kind)
        for (std::string_view word : list.words) set.add(to, word);
}

// A word as a regular expression of Vim or of a TextMate grammar matches it: the names are
// letters, digits and underscores, but any other character stands for itself.
std::string regex_word(std::string_view word, bool vim) {
  std::string out;
  for (char c : word) {
    // The two sets differ because in Vim's default mode + ? ( ) { and | are plain characters that
    // turn into operators when a backslash precedes them, so escaping them would change the
    // meaning. The slash is in Vim's set because the patterns are written between slashes.
    const bool special =
        vim ? std::string_view("\\/.*[]~^$").find(c) != std::string_view::npos
            : std::string_view("\\.*+?()[]{}|^$").find(c) != std::string_view::npos;
    if (special) out += '\\';
    out += c;
  }
  return out;
}

// The words as alternatives, longest first so that no word stops a longer one that begins
// with it.
std::string alternatives(std::vector<std::string> words, bool vim) {
  // The list is a copy, so sorting leaves the caller's order alone. The stable sort keeps table
  // order among words of equal length, which makes the output repeatable.
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += vim ? "\\|" : "|";
    out += regex_word(word, vim);
  }
  // An empty list gives an empty string, and the group a caller puts around it then matches empty
  // text.
  return out;
}

// A text in a JSON string.
std::string json_string(std::string_view text) {
  // Escapes only quotes and backslashes, so the text must hold no control characters. A pattern's
  // \s becomes \\s here and is \s again once the JSON is parsed.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Lines of `syntax keyword GROUP contained WORD...` that fit 79 columns.
void vim_keywords(std::string& out, std::string_view group, const std::vector<std::string>& words) {
  // `contained` keeps these words from matching anywhere but inside a region that names the group
  // in its contains= list.
  const std::string head = "syntax keyword " + std::string(group) + " contained";
  // Pattern lines are collected apart and appended last, so that they never land in the middle of
  // a keyword line still being filled.
  std::string matches;
  std::string line = head;
  for (const std::string& word : words) {
    // A word with a character that is no keyword character is matched as a pattern.
    if (std::any_of(word.begin(), word.end(), [](char c) {
          return !std::isalnum(static_cast<unsigned char>(c)) && c != '_';
        })) {
      matches += "syntax match " + std::string(group) + " /\\<" + regex_word(word, true) +
                 "\\>/ contained\n";
      continue;
    }
    // The 1 is the blank before the word. For tolvaneKeyword the head takes 39 characters, which
    // leaves 40 for words and their blanks.
    if (line.size() + 1 + word.size() > 79) {
      out += line + "\n";
      line = head;
    }
    line += " " + word;
  }
  // With no plain words the line is still the bare head, and no keyword command is written.
  if (line != head) out += line + "\n";
  out += matches;
}

// A long alternation split over continuation lines of Vim script.
std::string vim_continued(std::string_view pattern) {
  std::string out;
  std::size_t column = 0;
  std::size_t start = 0;
  while (start < pattern.size()) {
    // Each piece keeps its closing \| so that a break falls between two alternatives, never inside
    // a word.
    std::size_t end = pattern.find("\\|", start);
    end = end == std::string_view::npos ? pattern.size() : end + 2;
    const std::string_view piece = pattern.substr(start, end - start);
    // At column 60 a piece of 13 would reach 73, so it moves to a new line and the column becomes
    // 7 + 13 = 20. The count starts at 0 whatever the caller has already put on the line, and the
    // first piece is never moved.
    if (column + piece.size() > 72 && column > 0) {
      // Vim drops the leading blanks and the backslash when it joins the lines, so the break adds
      // nothing to the pattern. The 7 below is those six blanks and the backslash.
      out += "\n      \\";
      column = 7;
    }
    out += piece;
    column += piece.size();
    start = end;
  }
  return out;
}

}  // namespace

// Uses a separate WordSet for each use of words, since the same word may rightly be an option's
// name, a value and part of a key line. Within one set the first call to offer a word wins.
EditorWords editor_words(const OptionLanguage& language) {
  EditorWords words;
  WordSet names;
  for (const OptionGroup* group : language.groups)
    for (std::string_view name : group->names) names.add(words.options, name);
  // Position 0 is no window option.
  for (std::size_t i = 1; i < language.window_options.size(); ++i)
    words.window_options.emplace_back(language.window_options[i]);
  // One set serves keywords, commands, keys, actions and selectors, so these lists share no word.
  // Rule keywords go first: a word that is both a keyword and a key name ends up in keywords
  // alone.
  WordSet values;
  for (const OptionGroup* row : language.rows) {
    add_rule_words(values, words.keywords, row->rules);
    // Some rows keep rules for each kind of record besides their own, and the words of those count
    // as keywords too.
    for (const RecordDefaults& records : row->records)
      add_rule_words(values, words.keywords, records.rules);
  }
  add_row_words(values, words.commands, language.rows, WordKind::command);
  add_row_words(values, words.keys, language.rows, WordKind::modifier);
  add_row_words(values, words.keys, language.rows, WordKind::key);
  add_row_words(values, words.actions, language.rows, WordKind::action);
  add_row_words(values, words.selectors, language.rows, WordKind::selector);
  // A group that has a list of key words takes key combinations as values, so all its names are
  // marked for the special treatment of key lines.
  for (const OptionGroup* group : language.groups)
    if (std::any_of(group->words.begin(), group->words.end(),
                    [](const WordList& list) { return list.kind == WordKind::key; }))
      words.key_options.insert(words.key_options.end(), group->names.begin(), group->names.end());
  // Starts afresh so that a key name claimed by keywords above is still known as a key in a key
  // line. Keys go before commands and win a word that is both.
  WordSet key_line;
  add_row_words(key_line, words.key_line_keys, language.rows, WordKind::modifier);
  add_row_words(key_line, words.key_line_keys, language.rows, WordKind::key);
  add_row_words(key_line, words.key_line_commands, language.rows, WordKind::command);
  WordSet titles;
  // Keeps the title's first word; a title without a blank is taken whole, as find then gives npos.
  for (const OptionGroup* row : language.rows)
    titles.add(words.group_words, row->title.substr(0, row->title.find(' ')));
  return words;
}

// Both spellings of the extension are listed because the pattern may be matched with regard to
// case. setfiletype leaves a file type that is already set as it is.
std::string vim_ftdetect() {
  return "\" Settings texts of the Orvanex screen reader, made by the tolvane build.\n"
         "autocmd BufNewFile,BufRead *.t00,*.T00 setfiletype tolvane\n";
}

// The order of the items is part of the result: where several matches or regions start at the same
// place, Vim takes the one defined last. That is why the unknown name comes before the options,
// and the general value region before the one for key lines.
std::string vim_syntax(const EditorWords& words) {
  std::string out =
      "\" Vim syntax file of the settings texts of the Orvanex screen reader (.t00), made by\n"
      "\" the tolvane build from the language's own tables.\n"
      "if exists('b:current_syntax')\n"
      "  finish\n"
      "endif\n"
      "\" The patterns below go on over continuation lines.\n"
      "let s:cpo_save = &cpo\n"
      "set cpo&vim\n\n"
      "syntax case ignore\n"
      "syntax iskeyword @,48-57,_,192-255\n\n"
      "\" A line whose first character is ; is a comment.\n"
      "syntax match tolvaneComment /^;.*$/\n\n"
      "\" The name before the equals sign: an option of the tables, Key#NN, Key#NN_delay or\n"
      "\" Window#W_OPTION; any other name is marked as no option.\n"
      "syntax match tolvaneUnknownName /^\\s*\\zs[^;= \\t][^=]\\{-}\\ze\\s*=/\n"
      "syntax match tolvaneOption /^\\s*\\zs\\%(";
  out += vim_continued(alternatives(words.options, true));
  // The window part before the underscore is a number of one or two digits, a letter, two of
  // either joined by a hyphen, or *s or *h: Window#3-12_ and Window#*s_ both fit. The \ze leaves
  // the equals sign out of the match, so that a value region can start on it.
  out +=
      "\\)\\ze\\s*=/\n"
      "syntax match tolvaneOption /^\\s*\\zsKey#\\d\\d\\%(_delay\\)\\=\\ze\\s*=/\n"
      "syntax match tolvaneOption /^\\s*\\zsWindow#\\%(\\d\\{1,2}\\%(-\\d\\{1,2}\\)\\=\\|"
      "\\a\\%(-\\a\\)\\=\\|\\*[sh]\\)_\\%(";
  out += vim_continued(alternatives(words.window_options, true));
  out +=
      "\\)\\ze\\s*=/\n\n"
      "\" The value after the equals sign, and the words it takes.\n"
      "syntax region tolvaneValue matchgroup=tolvaneEquals start=/=/ end=/$/ oneline\n"
      "      \\ contains=tolvaneKeyword,tolvaneCommand,tolvaneKey,tolvaneAction,"
      "tolvaneNumber\n";
  vim_keywords(out, "tolvaneKeyword", words.keywords);
  vim_keywords(out, "tolvaneCommand", words.commands);
  vim_keywords(out, "tolvaneKey", words.keys);
  vim_keywords(out, "tolvaneAction", words.actions);
  // The lookbehind \@<= checks the name but consumes only the equals sign, the same start as
  // tolvaneValue's. `Key#07=` gets this region; `Key#07_delay=` does not fit the Key#NN branch,
  // which allows only blanks after the digits.
  out +=
      "\" The value of a hot key or a cursor key: a key combination, then commands.\n"
      "syntax region tolvaneKeyValue matchgroup=tolvaneEquals\n"
      "      \\ start=/\\%(^\\s*\\%(Key#\\d\\d\\|";
  out += vim_continued(alternatives(words.key_options, true));
  out +=
      "\\)\\s*\\)\\@<==/\n"
      "      \\ end=/$/ oneline contains=tolvaneKeyLineKey,tolvaneKeyLineCommand\n";
  vim_keywords(out, "tolvaneKeyLineKey", words.key_line_keys);
  vim_keywords(out, "tolvaneKeyLineCommand", words.key_line_commands);
  // `default` lets highlighting the user has already set stand. cpo is restored at the very end,
  // after the last continuation line.
  out +=
      "syntax match tolvaneNumber /\\<-\\=\\d\\+\\>/ contained\n\n"
      "highlight default link tolvaneComment Comment\n"
      "highlight default link tolvaneOption Identifier\n"
      "highlight default link tolvaneUnknownName Error\n"
      "highlight default link tolvaneEquals Operator\n"
      "highlight default link tolvaneKeyword Constant\n"
      "highlight default link tolvaneCommand Statement\n"
      "highlight default link tolvaneKey Special\n"
      "highlight default link tolvaneKeyLineKey Special\n"
      "highlight default link tolvaneKeyLineCommand Statement\n"
      "highlight default link tolvaneAction Function\n"
      "highlight default link tolvaneNumber Number\n\n"
      "let b:current_syntax = 'tolvane'\n"
      "let &cpo = s:cpo_save\n"
      "unlet s:cpo_save\n";
  return out;
}

// The top-level patterns are listed from special to general, the reverse of the Vim file, because
// a TextMate grammar prefers the earlier rule when two match at the same place. key-setting must
// stay before setting, whose names include the key options as well.
std::string textmate_grammar(const EditorWords& words) {
  // Gives one JSON object without a comma after it; the callers put commas between objects, as
  // JSON allows none after the last. The lookarounds stand in for \b, which would fail at the edge
  // of a word that begins or ends with punctuation.
  const auto words_rule = [](std::string_view scope, const std::vector<std::string>& list) {
    return std::string("        {\n          \"name\": ") + json_string(scope) +
           ",\n          \"match\": " +
           json_string("(?i)(?<![\\w])(?:" + alternatives(list, false) + ")(?![\\w])") +
           "\n        }";
  };
  // Has alternatives at its top level, so it must be put inside a group. Its own groups are all
  // non-capturing, which keeps the equals sign as capture 2 for beginCaptures.
  std::string names = "(?:" + alternatives(words.options, false) +
                      ")|Key#[0-9]{2}(?:_delay)?|Window#(?:[0-9]{1,2}(?:-[0-9]{1,2})?|"
                      "[A-Za-z](?:-[A-Za-z])?|\\*[sShH])_(?:" +
                      alternatives(words.window_options, false) + ")";
  // Patterns written out in these literals are escaped for both C++ and JSON, four backslashes for
  // one. Those passed through json_string are escaped for C++ only.
  std::string out =
      "{\n"
      "  \"$schema\": \"https://raw.githubusercontent.com/martinring/tmlanguage/master/"
      "tmlanguage.json\",\n"
      "  \"name\": \"Tolvane settings\",\n"
      "  \"scopeName\": \"source.tolvane\",\n"
      "  \"fileTypes\": [\"t00\"],\n"
      "  \"patterns\": [\n"
      "    { \"include\": \"#comment\" },\n"
      "    { \"include\": \"#key-setting\" },\n"
      "    { \"include\": \"#setting\" },\n"
      "    { \"include\": \"#unknown\" }\n"
      "  ],\n"
      "  \"repository\": {\n"
      "    \"comment\": {\n"
      "      \"name\": \"comment.line.semicolon.tolvane\",\n"
      "      \"match\": \"^;.*$\"\n"
      "    },\n"
      "    \"key-setting\": {\n"
      "      \"begin\": " +
      json_string("(?i)^\\s*(Key#[0-9]{2}|" + alternatives(words.key_options, false) + ")\\s*(=)") +
      ",\n"
      "      \"beginCaptures\": {\n"
      "        \"1\": { \"name\": \"variable.other.option.tolvane\" },\n"
      "        \"2\": { \"name\": \"keyword.operator.assignment.tolvane\" }\n"
      "      },\n"
      "      \"end\": \"$\",\n"
      "      \"patterns\": [\n" +
      words_rule("constant.other.key.tolvane", words.key_line_keys) + ",\n" +
      words_rule("support.function.command.tolvane", words.key_line_commands) +
      "\n"
      "      ]\n"
      "    },\n"
      "    \"setting\": {\n"
      "      \"begin\": " +
      json_string("(?i)^\\s*(" + names + ")\\s*(=)") +
      ",\n"
      "      \"beginCaptures\": {\n"
      "        \"1\": { \"name\": \"variable.other.option.tolvane\" },\n"
      "        \"2\": { \"name\": \"keyword.operator.assignment.tolvane\" }\n"
      "      },\n"
      "      \"end\": \"$\",\n"
      "      \"patterns\": [\n" +
      words_rule("constant.language.tolvane", words.keywords) + ",\n" +
      words_rule("support.function.command.tolvane", words.commands) + ",\n" +
      words_rule("constant.other.key.tolvane", words.keys) + ",\n" +
      words_rule("entity.name.function.action.tolvane", words.actions) +
      ",\n"
      "        {\n"
      "          \"name\": \"constant.numeric.tolvane\",\n"
      "          \"match\": \"(?<![\\\\w-])-?[0-9]+(?![\\\\w])\"\n"
      "        }\n"
      "      ]\n"
      "    },\n"
      "    \"unknown\": {\n"
      "      \"match\": \"^\\\\s*([^;=\\\\s][^=]*?)\\\\s*(=)\",\n"
      "      \"captures\": {\n"
      "        \"1\": { \"name\": \"invalid.illegal.unknown-option.tolvane\" },\n"
      "        \"2\": { \"name\": \"keyword.operator.assignment.tolvane\" }\n"
      "      }\n"
      "    }\n"
      "  }\n"
      "}\n";
  return out;
}

// Collects the lower-case options in order of first appearance. From `[--stdin-name=NAME]` the
// bracket is skipped, the word ends at the closing bracket, and the cut at the equals sign leaves
// `--stdin-name`.
std::vector<std::string> usage_options(std::string_view usage) {
  std::vector<std::string> options;
  std::size_t i = 0;
  while (i < usage.size()) {
    const std::size_t start = i;
    while (i < usage.size() &&
           std::string_view(" \t\n,;:[]()").find(usage[i]) == std::string_view::npos)
      ++i;
    std::string_view word = usage.substr(start, i - start);
    // On a separator the inner loop does not move, so this step is what keeps the outer loop from
    // running forever.
    if (i == start) ++i;
    word = word.substr(0, word.find('='));
    if (word.size() < 2 || word[0] != '-') continue;
    // Index of the first character after one or two hyphens. A bare `--` has size 2 and index 2,
    // so the size test below drops it before the character is read.
    const std::size_t letter = word[1] == '-' ? 2 : 1;
    if (word.size() <= letter || !std::islower(static_cast<unsigned char>(word[letter]))) continue;
    // A capital or a digit anywhere rules the word out, so `--utf8` would not be listed.
    if (!std::all_of(word.begin(), word.end(), [](char c) {
          return c == '-' || std::islower(static_cast<unsigned char>(c));
        }))
      continue;
    if (std::find(options.begin(), options.end(), word) == options.end())
      options.emplace_back(word);
  }
  return options;
}

// The lists are placed between single quotes in the script and split at blanks there, so no word
// may hold a quote or a blank.
std::string bash_completion(const EditorWords& words, std::string_view usage) {
  // The words of a list in lines that fit 79 columns; the script splits the list at any blank.
  const auto joined = [](const std::vector<std::string>& list) {
    std::string out;
    std::size_t column = 24;  // after the variable's name
    for (const std::string& word : list) {
      if (!out.empty()) {
        // At column 70 a word of 7 characters reaches 78 and stays; one of 8 starts a new line.
        const bool fits = column + 1 + word.size() <= 78;
        out += fits ? " " : "\n";
        column = fits ? column + 1 : 0;
      }
      out += word;
      column += word.size();
    }
    return out;
  };
  // Candidates for the word after --options. Window options get the literal prefix Window#W_, one
  // entry each rather than one for every window the language accepts.
  std::vector<std::string> explained = words.group_words;
  explained.insert(explained.end(), words.options.begin(), words.options.end());
  for (const std::string& option : words.window_options) explained.push_back("Window#W_" + option);
  std::string out =
      "# bash completion of tolvane, the settings compiler of the Orvanex screen reader; made\n"
      "# by the tolvane build from its usage text and the settings language's tables.\n"
      "_tolvane_options='" +
      joined(usage_options(usage)) +
      "'\n"
      "_tolvane_words='" +
      joined(explained) + "'\n";
  // The script counts operands before the cursor and starts again at 0 when it meets a command.
  // After `tolvane --dump a.000` the count is 1, so text files are offered next; right after
  // `--dump` it is 0 and set files are. _tolvane_files reads from a process substitution because a
  // pipe would run the loop in a subshell and lose COMPREPLY. The ${1,,} form needs bash 4 or
  // later.
  out += R"BASH(
# The words of the list that begin with the text, without regard to case, as tolvane reads
# the names of the settings language.
_tolvane_words_from() {
  local text=${1,,} word
  for word in $2; do
    [[ ${word,,} == "$text"* ]] && COMPREPLY+=("$word")
  done
}

# Names of files that end in one of the extensions (either case), and directories.
_tolvane_files() {
  local text=$1 pattern=$2 name
  compopt -o filenames 2>/dev/null
  while IFS= read -r name; do
    [ -n "$name" ] && COMPREPLY+=("$name")
  done < <(compgen -d -- "$text"; compgen -f -X "!$pattern" -- "$text")
}

_tolvane() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local texts='*.[tT]00' sets='*.[0-9][0-9][0-9]'
  COMPREPLY=()
  # The command on the line and how many of its operands, or of the job's words, stand before
  # the word being completed.
  local command='' count=0 i word ended=''
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [ -z "$ended" ] && [ "$word" = "--" ]; then
      ended=1
    elif [ -z "$ended" ] && [ "$word" = "--stdin-name" ]; then
      ((i++))
    elif [ -z "$ended" ] && [[ $word == -?* ]]; then
      case $word in
      --dump | --diff | --check | --options) command=$word count=0 ;;
      esac
    else
      ((count++))
    fi
  done
  if [ -z "$ended" ] && [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$_tolvane_options" -- "$cur"))
    [ "$prev" = "--check" ] && [ "$cur" = "-" ] && COMPREPLY+=("-")
    return 0
  fi
  [ "$prev" = "--stdin-name" ] && { _tolvane_files "$cur" "$texts"; return 0; }
  case $command in
  --options)
    [ "$count" -eq 0 ] && _tolvane_words_from "$cur" "$_tolvane_words"
    ;;
  --dump)
    if [ "$count" -eq 0 ]; then _tolvane_files "$cur" "$sets"; else _tolvane_files "$cur" "$texts"; fi
    ;;
  --diff)
    _tolvane_files "$cur" "$sets"
    _tolvane_files "$cur" "$texts"
    ;;
  --check)
    _tolvane_files "$cur" "$texts"
    ;;
  *)
    # The job: INPUT, then OUTPUT, then the switches /s and /a.
    if [ "$count" -eq 0 ]; then
      _tolvane_files "$cur" "$texts"
    elif [ "$count" -eq 1 ]; then
      _tolvane_files "$cur" "$sets"
    else
      COMPREPLY=($(compgen -W '/s /a' -- "$cur"))
    fi
    ;;
  esac
  return 0
}
complete -F _tolvane tolvane
)BASH";
  return out;
}

}  // namespace tolvane
