// The one tokenizer of the command line, and what every command answers
// to --help and --version.
#include "tools/cli_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"

namespace {

// The tokenizer gets no option table, so it must tell flags from options with a value by itself:
// "pattern" after --progress is the command, but after --diameter it is the value and the result
// is an empty string. A following word with two dashes is not taken as a value, so --diameter
// --progress pattern still finds the command.
TEST(CliTokenizerTest, TheCommandWordIsFoundAmongTheOptions) {
  const struct {
    std::vector<std::string> args;
    const char* command;
  } cases[] = {{{"pattern"}, "pattern"},
               {{"--locale", "C", "pattern", "--output", "x.pdf"}, "pattern"},
               {{"--progress", "pattern"}, "pattern"},
               {{"--output=pattern", "record"}, "record"},
               {{"--diameter", "pattern"}, ""},  // the diameter's value
               {{"--diameter", "--progress", "pattern"}, "pattern"},
               {{"--help", "pattern"}, "pattern"},
               {{"-h", "record"}, "record"},
               {{"--overhang", "-h"}, ""},  // a value that starts with one dash
               {{"record", "pattern"}, "record"},
               {{}, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(CommandWord(TokenizeCommandLine(c.args)), c.command)
        << testing::PrintToString(c.args);
  }
}

TEST(CliTokenizerTest, ReadsOptionsAgainstTheCommandsTable) {
  // The first braces hold the options that take a value, each with a text, and the second hold the
  // flags. Names stand here without their dashes.
  const OptionTable table{{{"diameter", "100"}, {"output", ""}}, {"progress"}};
  // A second command word is refused even when it repeats the expected one. --version is refused
  // because the table does not name it, and the last row is refused for its missing value although
  // it has no command word.
  const struct {
    std::vector<std::string> args;
    const char* err;
  } refused[] = {
      {{"other", "--diameter", "5"}, "velgora-cli: unknown command other\n"},
      {{"draw", "draw"}, "velgora-cli: unknown command draw\n"},
      {{"draw", "--colour=red"}, "velgora-cli: unknown option --colour\n"},
      {{"draw", "--version"}, "velgora-cli: unknown option --version\n"},
      {{"draw", "--output"}, "velgora-cli: --output needs a value\n"},
      {{"--diameter", "--progress"}, "velgora-cli: --diameter needs a value\n"},
  };
  for (const auto& c : refused) {
    // A new stream for each row, so the exact comparison also shows that a refusal prints one
    // message and no more.
    std::ostringstream err;
    EXPECT_FALSE(ReadCommandOptions(TokenizeCommandLine(c.args), "draw", table, err))
        << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << testing::PrintToString(c.args);
  }
  std::ostringstream err;
  // Options may stand on both sides of the command word. Both "-5" and a lone "-" begin with a
  // dash and must still arrive as values.
  const std::optional<CommandOptions> read = ReadCommandOptions(
      TokenizeCommandLine({"--diameter=-5", "draw", "--progress", "--output", "-"}), "draw", table,
      err);
  ASSERT_TRUE(read) << err.str();
  EXPECT_EQ(read->values, (OptionValues{{"diameter", "-5"}, {"output", "-"}}));
  // Flags are kept apart: progress appears in flags and must not appear here.
  EXPECT_EQ(read->given, (NameSet{"diameter", "output"}));
  EXPECT_EQ(read->flags, NameSet{"progress"});
}

TEST(CliHelpTest, HelpPrintsEveryCommandsUsageAndVersionTheVersion) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"-h"},
                                               {"pattern", "--help"},
                                               {"record", "-h"},
                                               {"--diameter", "--help"}}) {
    // In the last row --help follows an option that needs a value; help must win over the "needs a
    // value" refusal.
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "") << testing::PrintToString(args);
    EXPECT_TRUE(r.out.starts_with("usage: velgora-cli [all|coordinates|analysis|material|record]"))
        << r.out;
    for (const char* command : {"pattern --output FILE", "descent --payload-mass G",
                                "size --payload-mass G", "cd --payload-mass G"}) {
      EXPECT_NE(r.out.find(std::string("velgora-cli ") + command), std::string::npos) << r.out;
    }
    // Help and version last, after every command.
    EXPECT_TRUE(r.out.ends_with("\n       velgora-cli --help|-h|--version\n")) << r.out;
  }
  const ToolResult version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out, std::string("velgora-cli ") + VELGORA_VERSION + "\n");
}

}  // namespace
