#include "tools/pattern_command.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli.h"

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

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunTool(const std::vector<std::string>& args, std::sig_atomic_t interrupt = 0) {
  std::ostringstream out;
  std::ostringstream err;
  volatile std::sig_atomic_t flag = interrupt;
  const int status = RunCli(args, out, err, &flag);
  return {status, out.str(), err.str()};
}

TEST(PatternCommandTest, NeedsTheQtBuild) {
  const Result r = RunTool({"pattern", "--output", "gore.pdf"});
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velgora-cli: the pattern command needs the Qt build of Velgora\n");
}

#endif

}  // namespace
