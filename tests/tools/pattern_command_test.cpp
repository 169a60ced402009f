/*
 * Checks that, in a build without VELGORA_WITH_QT, the pattern command ends with status 64,
 * nothing on standard output and one line on standard error.
 */
#include "tools/pattern_command.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli.h"
#include "tools/cli_options.h"

#include "tests/tools/run_tool.h"

namespace {

#ifndef VELGORA_WITH_QT

TEST(PatternCommandTest, NeedsTheQtBuild) {
  const ToolResult r = RunTool({"pattern", "--output", "gore.pdf"});
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velgora-cli: the pattern command needs the Qt build of Velgora\n");
}

#endif

}  // namespace
