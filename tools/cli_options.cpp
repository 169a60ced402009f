/*
 * Reads the command line in two passes. TokenizeCommandLine sorts the words knowing only kFlags,
 * not the command; ReadCommandOptions then holds the tokens against one command's table and stops
 * at the first that does not fit. CommandWord and HasFlag work between the two, so that the
 * command can be chosen before its table is needed.
 */
#include "tools/cli_options.h"

#include <ostream>

namespace {

std::string_view FlagName(std::string_view word) {
  if (word == "-h") {
    return "h";
  }
  // The whole rest of the word must match, so "--progress=1" is no flag and becomes an option with
  // a value.
  if (word.starts_with("--") && kFlags.contains(word.substr(2))) {
    return word.substr(2);
  }
  return {};
}

}  // namespace

std::vector<CliToken> TokenizeCommandLine(const std::vector<std::string>& args) {
  std::vector<CliToken> tokens;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (const std::string_view flag = FlagName(word); !flag.empty()) {
      tokens.push_back({CliToken::Kind::kFlag, std::string(flag), {}});
      continue;
    }
    // A single dash does not make an option: "-x" on its own becomes a word and is later refused
    // as an unknown command.
    if (!word.starts_with("--")) {
      tokens.push_back({CliToken::Kind::kWord, std::string(word), {}});
      continue;
    }
    const std::string_view option = word.substr(2);
    // Split at the first "=", so "--output=a=b" keeps "a=b" as its value, and "--output=" has an
    // empty value rather than a missing one.
    if (const std::size_t eq = option.find('='); eq != std::string_view::npos) {
      tokens.push_back({CliToken::Kind::kOption, std::string(option.substr(0, eq)),
                        std::string(option.substr(eq + 1))});
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      // Stepping i takes the value out of the loop, so it is not read again as a word. Even "-h"
      // is a value in this place.
      tokens.push_back({CliToken::Kind::kOption, std::string(option), args[++i]});
    } else {
      tokens.push_back({CliToken::Kind::kMissingValue, std::string(option), {}});
    }
  }
  return tokens;
}

std::string_view CommandWord(const std::vector<CliToken>& tokens) {
  for (const CliToken& token : tokens) {
    if (token.kind == CliToken::Kind::kWord) {
      return token.name;
    }
  }
  return {};
}

bool HasFlag(const std::vector<CliToken>& tokens, std::string_view name) {
  for (const CliToken& token : tokens) {
    if (token.kind == CliToken::Kind::kFlag && token.name == name) {
      return true;
    }
  }
  return false;
}

std::optional<CommandOptions> ReadCommandOptions(const std::vector<CliToken>& tokens,
                                                 std::string_view command, const OptionTable& table,
                                                 std::ostream& err) {
  CommandOptions options{table.defaults, {}, {}};
  bool commandSeen = false;
  for (const CliToken& token : tokens) {
    switch (token.kind) {
      case CliToken::Kind::kWord:
        // The command may stand anywhere among the options, but only once: "layout layout" is
        // refused.
        if (commandSeen || token.name != command) {
          err << "velgora-cli: unknown command " << token.name << "\n";
          return std::nullopt;
        }
        commandSeen = true;
        break;
      case CliToken::Kind::kMissingValue:
        err << "velgora-cli: --" << token.name << " needs a value\n";
        return std::nullopt;
      case CliToken::Kind::kFlag:
        // The tokenizer accepts every name in kFlags; this narrows them to the ones this command
        // takes.
        if (!table.flags.contains(token.name)) {
          err << "velgora-cli: unknown option --" << token.name << "\n";
          return std::nullopt;
        }
        options.flags.insert(token.name);
        break;
      case CliToken::Kind::kOption: {
        const auto at = options.values.find(token.name);
        if (at == options.values.end()) {
          err << "velgora-cli: unknown option --" << token.name << "\n";
          return std::nullopt;
        }
        // A repeated option overwrites the earlier value, so the last one typed counts.
        at->second = token.value;
        options.given.insert(token.name);
        break;
      }
    }
  }
  return options;
}
