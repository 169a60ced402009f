#include "tools/pattern_command.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli.h"

#include "tests/tools/run_tool.h"

namespace {

TEST(PatternCommandTest, TheCommandWordIsFoundAmongTheOptions) {
  const struct {
    std::vector<std::string> args;
    bool pattern;
  } cases[] = {{{"pattern"}, true},
               {{"--locale", "C", "pattern", "--output", "x.pdf"}, true},
               {{"--progress", "pattern"}, true},
               {{"--output=pattern", "record"}, false},
               {{"--diameter", "pattern"}, false},
               {{"--diameter", "--progress", "pattern"}, true},
               {{"record", "pattern"}, false},
               {{}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsPatternCommand(c.args), c.pattern) << testing::PrintToString(c.args);
  }
}

#ifndef VELGORA_WITH_QT

TEST(PatternCommandTest, NeedsTheQtBuild) {
  const ToolResult r = RunTool({"pattern", "--output", "gore.pdf"});
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velgora-cli: the pattern command needs the Qt build of Velgora\n");
}

#endif

}  // namespace
