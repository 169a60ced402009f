// The one reading of velgora-cli's command line, for every command.
//
//   TokenizeCommandLine: the words as tokens, by one rule for all commands.
//   CommandWord: the command they name.
//   ReadCommandOptions: the command's options checked against its table.
//
// A command states what it takes in an OptionTable (each option's name with
// its starting text, and the flags it accepts) and reads the tokens with it;
// a new flag goes into kFlags, so that no value is ever taken for it.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using OptionValues = std::map<std::string, std::string, std::less<>>;
using NameSet = std::set<std::string, std::less<>>;

// The options that never take a value, by name without their dashes. "h" is
// the one option that is also written with a single dash: -h.
inline const NameSet kFlags = {"calibration-square", "help",     "h",      "json",
                               "no-canopy-mass",     "progress", "version"};

struct CliToken {
  enum class Kind {
    kWord,          // a word that is no option: the command
    kOption,        // --name=value, or --name and the next word
    kFlag,          // one of kFlags
    kMissingValue,  // --name with no value after it
  };
  Kind kind = Kind::kWord;
  std::string name;  // the option's name without its dashes, or the word
  std::string value;
};

// The words after the program's name. An option's value is "=value" or the
// next word unless that starts with "--" ("--overhang -5" is a value,
// "--diameter --height 5" lacks one); a flag takes none.
std::vector<CliToken> TokenizeCommandLine(const std::vector<std::string>& args);

// The first word that is no option, or "" when there is none.
std::string_view CommandWord(const std::vector<CliToken>& tokens);

// True when the flag `name` is among the tokens.
bool HasFlag(const std::vector<CliToken>& tokens, std::string_view name);

// What one command takes.
struct OptionTable {
  OptionValues defaults;  // every option it reads, with its starting text
  NameSet flags;          // the flags of kFlags it accepts
};

struct CommandOptions {
  OptionValues values;  // the table's defaults with the given values over them
  NameSet given;        // the options that were typed
  NameSet flags;        // the flags that were typed
};

// The tokens read against the table; `command` is the command's own word,
// accepted once. Nothing, with one line on err, for a missing value, an
// option or flag the table lacks, or any other word.
std::optional<CommandOptions> ReadCommandOptions(const std::vector<CliToken>& tokens,
                                                 std::string_view command, const OptionTable& table,
                                                 std::ostream& err);
