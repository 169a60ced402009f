// The one road of velgora-cli's files: pattern, layout and save read
// --output alike, refuse what they cannot write with the same line and the
// system's reason, and leave nothing behind; "-" is standard output where a
// command writes one of the three sheet formats.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <string_view>
#include <vector>

#include "tests/pattern_files/file_readers.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/system_texts.h"
#include "tests/tools/run_tool.h"

namespace {

using Words = std::vector<std::string>;

// Each command that writes a file, with what it needs beside --output: the
// default design, which every one of them takes.
struct WritingCommand {
  const char* name;
  Words words;
  const char* extension;  // one the command writes
};
const WritingCommand kCommands[] = {
    {"pattern", {"pattern", "--locale", "C"}, ".svg"},
    {"layout", {"layout", "--locale", "C", "--roll-width", "152.4"}, ".svg"},
    {"save", {"save", "--locale", "C"}, ".velgora"},
};

class CliWriteTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
  }
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // The words with "DIR/" at the start of one taken as this test's folder.
  Words InFolder(const Words& words) const {
    Words placed;
    for (const std::string& word : words) {
      placed.push_back(word.starts_with("DIR/") ? PathOf(word.substr(4)) : word);
    }
    return placed;
  }
  static Words Joined(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  QTemporaryDir dir_;
  const ScopedEnvironment date_{"SOURCE_DATE_EPOCH", "1797984000"};
};

// A folder that is not there: the same line from each command, with the
// system's reason, and no file. Save finds it when it writes; pattern and
// layout before they generate, with the reason std::filesystem gives.
TEST_F(CliWriteTest, AMissingFolderIsRefusedWithTheSystemsReason) {
  for (const WritingCommand& command : kCommands) {
    const std::string name = std::string("missing/out") + command.extension;
    const ToolResult r = RunTool(Joined(command.words, {"--output", PathOf(name)}));
    const std::string reason =
        std::string_view(command.name) == "save" ? kNoSuchFolder : "No such file or directory";
    EXPECT_EQ(r.status, 1) << command.name;
    EXPECT_EQ(r.err, "velgora-cli: cannot write " + PathOf(name) + ": " + reason + "\n")
        << command.name;
    EXPECT_EQ(r.out, "") << command.name;
    EXPECT_EQ(Entries(), QStringList{}) << command.name;
  }
}

// A file that may not be written keeps its bytes, and nothing else is left.
TEST_F(CliWriteTest, AWriteProtectedFileIsRefusedAndKept) {
  for (const WritingCommand& command : kCommands) {
    const std::string name = std::string(command.name) + command.extension;
    const QString path = QString::fromStdString(PathOf(name));
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const ToolResult r = RunTool(Joined(command.words, {"--output", PathOf(name)}));
    EXPECT_EQ(r.status, 1) << command.name;
    EXPECT_EQ(r.err,
              "velgora-cli: cannot write " + PathOf(name) + ": the file is write-protected\n")
        << command.name;
    EXPECT_EQ(ReadFileBytes(PathOf(name)), "old") << command.name;
    EXPECT_EQ(Entries(), QStringList{QString::fromStdString(name)}) << command.name;
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::remove(path));
  }
}

#ifndef _WIN32
// A name longer than the file system takes: the system's own words, after
// the same line, from the write itself.
TEST_F(CliWriteTest, ANameTooLongIsRefusedWithTheSystemsReason) {
  for (const WritingCommand& command : kCommands) {
    const std::string extension = command.extension;
    const std::string name = std::string(256 - extension.size(), 'g') + extension;
    const ToolResult r = RunTool(Joined(command.words, {"--output", PathOf(name)}));
    EXPECT_EQ(r.status, 1) << command.name;
    EXPECT_EQ(r.err, "velgora-cli: cannot write " + PathOf(name) + ": File name too long\n")
        << command.name;
    EXPECT_EQ(Entries(), QStringList{}) << command.name;
  }
}
#endif

// What each command takes as --output and --format, and the line that
// refuses the rest; save writes only a design file, and --format is none of
// its options.
TEST_F(CliWriteTest, TheFormatsEachCommandWritesAndTheLinesThatRefuseOthers) {
  const char* const kSaveUsage = "usage: velgora-cli save --output FILE.velgora";
  const struct {
    Words args;
    std::string err;  // its first line; for save a usage follows where `usage` says
    bool usage;
  } cases[] = {
      {{"pattern", "--output", "DIR/out", "--format", "png"},
       "velgora-cli: --format takes pdf, svg or dxf\n",
       false},
      {{"layout", "--roll-width", "152.4", "--output", "DIR/out", "--format", "png"},
       "velgora-cli: --format takes pdf, svg or dxf\n",
       false},
      {{"save", "--output", "DIR/out.velgora", "--format", "png"},
       "velgora-cli: unknown option --format\n",
       true},
      // A name with a dot is no format, though it ends in one's extension.
      {{"pattern", "--output", "DIR/out", "--format", "x.svg"},
       "velgora-cli: --format takes pdf, svg or dxf\n",
       false},
      {{"pattern", "--output", "DIR/out.png"},
       "velgora-cli: DIR/out.png: the pattern is written as .pdf, .svg or .dxf\n",
       false},
      {{"layout", "--roll-width", "152.4", "--output", "DIR/out.png"},
       "velgora-cli: DIR/out.png: the layout is written as .pdf, .svg or .dxf\n",
       false},
      {{"save", "--output", "DIR/out.svg"},
       "velgora-cli: DIR/out.svg: a design is written as .velgora\n",
       false},
      {{"pattern", "--output", "-"},
       "velgora-cli: --output - needs --format pdf, svg or dxf\n",
       false},
      {{"layout", "--roll-width", "152.4", "--output", "-"},
       "velgora-cli: --output - needs --format pdf, svg or dxf\n",
       false},
      {{"save", "--output", "-"}, "velgora-cli: -: a design is written as .velgora\n", false},
      {{"pattern", "--output", "DIR/out.pdf", "--paper", "a5"},
       "velgora-cli: --paper takes a4, letter, a3, legal or single\n",
       false},
      {{"layout", "--roll-width", "152.4", "--paper", "single"},
       "velgora-cli: --paper takes a4, letter, a3 or legal for the layout's map\n",
       false},
      {{"save", "--output", "DIR/out.velgora", "--paper", "a5"},
       "velgora-cli: --paper takes a4, letter, a3, legal or single\n",
       false},
      {{"pattern", "--output", "DIR/out.pdf", "--units", "cm"},
       "velgora-cli: --units takes mm or in\n",
       false},
      {{"layout", "--roll-width", "152.4", "--units", "cm"},
       "velgora-cli: --units takes mm or in\n",
       false},
  };
  const std::string folder = dir_.path().toStdString() + "/";
  for (const auto& c : cases) {
    const ToolResult r = RunTool(Joined(InFolder(c.args), {"--locale", "C"}));
    std::string err = c.err;
    if (const std::size_t at = err.find("DIR/"); at != std::string::npos) {
      err.replace(at, 4, folder);
    }
    const std::string call = c.args[0] + " " + c.args[c.args.size() - 1];
    EXPECT_EQ(r.status, 64) << call;
    EXPECT_EQ(r.out, "") << call;
    if (c.usage) {
      EXPECT_TRUE(r.err.starts_with(err + kSaveUsage)) << call << ": " << r.err;
    } else {
      EXPECT_EQ(r.err, err) << call;
    }
    EXPECT_EQ(Entries(), QStringList{}) << call;
  }
}

// "-" gives standard output the bytes the same run writes to a file, and
// standard error the line that a file's run prints on standard output.
TEST_F(CliWriteTest, StandardOutputTakesTheFilesBytesAndTheLineGoesToStandardError) {
  const struct {
    Words words;
    std::string fileLine;  // the line with a file's name; "" where it names none
  } commands[] = {
      {{"pattern", "--locale", "C"}, ": 1 sheet\n"},
      {{"layout", "--locale", "C", "--roll-width", "152.4", "--panels", "4"}, ""},
  };
  for (const auto& command : commands) {
    for (const char* format : {"svg", "dxf"}) {
      const std::string name = std::string("out.") + format;
      const ToolResult file = RunTool(Joined(command.words, {"--output", PathOf(name)}));
      ASSERT_EQ(file.status, 0) << command.words[0] << ": " << file.err;
      const ToolResult standard =
          RunTool(Joined(command.words, {"--output", "-", "--format", format}));
      ASSERT_EQ(standard.status, 0) << command.words[0] << ": " << standard.err;
      EXPECT_TRUE(standard.out == ReadFileBytes(PathOf(name))) << command.words[0] << " " << format;
      if (command.fileLine.empty()) {
        EXPECT_EQ(standard.err, file.out) << command.words[0] << " " << format;
      } else {
        EXPECT_EQ(file.out, PathOf(name) + command.fileLine);
        EXPECT_EQ(standard.err, "-" + command.fileLine) << command.words[0] << " " << format;
      }
      EXPECT_EQ(file.err, "") << command.words[0];
    }
  }
}

#ifndef _WIN32
// descent's trajectory goes the same road: the name shown as every message
// shows one, quoted where it holds a control character.
TEST_F(CliWriteTest, TheTrajectorysNameIsShownAsEveryFilesName) {
  const ToolResult r = RunTool({"descent", "--locale", "C", "--payload-mass", "200", "--trajectory",
                                PathOf("none/a\nb.csv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velgora-cli: cannot write $'" + PathOf("none/a") +
                       "\\nb.csv': No such file or directory\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Entries(), QStringList{});
}
#endif

}  // namespace
