// velgora-cli with design files: save writes one from options, --design reads
// one for every command, and a refused file or output changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/system_texts.h"
#include "tests/tools/run_tool.h"
#include "tools/cli_design.h"

namespace {

// Pins SOURCE_DATE_EPOCH (the pattern's title block date) while it lives.
class ScopedSourceDate : public ScopedEnvironment {
 public:
  explicit ScopedSourceDate(const char* epoch)
      : ScopedEnvironment("SOURCE_DATE_EPOCH", std::string(epoch)) {}
};

using Words = std::vector<std::string>;

// Takes the first list by value, so the shared constants passed in stay as they are. The words of
// b follow those of a, which keeps a command name in front.
Words Joined(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every design, material and pattern option away from its default.
const Words kDesignOptions = {"--diameter",  "87.5",     "--height",    "41.25",    "--overhang",
                              "7.5",         "--panels", "10",          "--points", "25",
                              "--precision", "3.5",      "--algorithm", "angle"};
// Kept apart from the other groups because the tests give record and all the material without the
// pattern options, and pattern the reverse.
const Words kMaterialOptions = {"--thickness", "0.02", "--density", "0.125"};
// The vent of 8 stays below the diameter of 87.5, since a vent that is not smaller than the canopy
// is refused.
const Words kPatternOptions = {"--seam-allowance", "1.25", "--hem-allowance",  "2.5",
                               "--vent-diameter",  "8",    "--vent-allowance", "0.75",
                               "--units",          "in",   "--paper",          "letter"};

// Each test gets a new object and so an empty folder of its own. That is why a test can compare
// the folder's whole contents with what it expects.
class DesignFileCliTest : public testing::Test {
 protected:
  // Only builds the path. Nothing is created, so it also serves for outputs and for files that
  // must be missing.
  std::string PathOf(const std::string& name) const {
    return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
  }
  // Hidden entries are listed too, so a temporary dot file left by a refused or failed run would
  // show up in the comparison.
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // A file that cannot be opened gives the same empty string as an empty file, so a caller that
  // compares two files must first check that there is something in them.
  static std::string Bytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
  // The file closes when the function returns, so its bytes are on disk before the program under
  // test is given the path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    QFile file(QString::fromStdString(PathOf(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return PathOf(name);
  }
  // The options saved into NAME.velgora.
  std::string Saved(const std::string& name, const Words& options) {
    // The C locale is fixed so that the decimal points in the options are read as such, whatever
    // the locale of the machine.
    const ToolResult r =
        RunTool(Joined({"save", "--locale", "C", "--output", PathOf(name)}, options));
    // These are EXPECT checks because ASSERT needs a function that returns void. After a failed
    // save the test goes on and the path may name no file.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    return PathOf(name);
  }

  QTemporaryDir dir_;
  // Pinned for the whole test, so a pattern made from options and one made from the file carry the
  // same date even if midnight falls between the two runs.
  ScopedSourceDate date_{"1797984000"};
};

// Runs each command twice, once with the options and once with the saved file, and requires equal
// output. The options differ from their defaults, so an entry lost in the file would not be hidden
// by a default.
TEST_F(DesignFileCliTest, OptionsSavedAndReadBackGiveTheSameRecordReportsAndPattern) {
  // One file holds all three groups. record is given no pattern options directly, so equal output
  // also shows that the file's pattern entries do not disturb it.
  const std::string design =
      Saved("round.velgora", Joined(Joined(kDesignOptions, kMaterialOptions), kPatternOptions));

  for (const char* command : {"record", "all"}) {
    const ToolResult direct =
        RunTool(Joined({command, "--locale", "C"}, Joined(kDesignOptions, kMaterialOptions)));
    const ToolResult fromFile = RunTool({command, "--locale", "C", "--design", design});
    // Both runs must succeed before their output is compared, as two failed runs could agree by
    // both printing nothing.
    ASSERT_EQ(direct.status, 0) << direct.err;
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, direct.out) << command;
  }

  for (const char* extension : {".svg", ".dxf", ".pdf"}) {
    const std::string direct = PathOf(std::string("direct") + extension);
    const std::string fromFile = PathOf(std::string("file") + extension);
    // The direct run leaves out thickness and density, which the file does hold. Equal files
    // therefore also show that the material leaves the pattern unchanged.
    const ToolResult a = RunTool(Joined({"pattern", "--locale", "C", "--output", direct},
                                        Joined(kDesignOptions, kPatternOptions)));
    const ToolResult b =
        RunTool({"pattern", "--locale", "C", "--design", design, "--output", fromFile});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    std::string bytesA = Bytes(direct);
    std::string bytesB = Bytes(fromFile);
    ASSERT_FALSE(bytesA.empty());
    // A PDF's creation date is the moment it was written.
    if (const std::size_t at = bytesA.find("/CreationDate ("); at != std::string::npos) {
      // The offset found in the first file serves for the second too, since the two must agree up
      // to there to pass. The text is cut up to the closing bracket, with the length worked out
      // for each file by itself.
      bytesA.erase(at, bytesA.find(')', at) - at);
      bytesB.erase(at, bytesB.find(')', at) - at);
    }
    // Compared as a plain condition, so a failure names the extension and does not print two whole
    // files, one of them possibly binary.
    EXPECT_TRUE(bytesA == bytesB) << extension;
  }
}

// The fabric's entries travel too: layout reads them.
// The file's check generates its design, and the report prints that
// generation: the same bytes as the options give, and with --progress one
// progress line, drawn as the options' one generation draws it.
TEST_F(DesignFileCliTest, AReportOfADesignFileIsTheGenerationThatChecksIt) {
  const std::string design = Saved("round.velgora", kDesignOptions);
  for (const Words& flags : {Words{}, Words{"--progress"}}) {
    SCOPED_TRACE(flags.empty() ? "quiet" : "--progress");
    const ToolResult fromOptions =
        RunTool(Joined(Joined({"record", "--locale", "C"}, kDesignOptions), flags));
    const ToolResult fromFile =
        RunTool(Joined({"record", "--locale", "C", "--design", design}, flags));
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, fromOptions.out);
    EXPECT_EQ(fromFile.err, fromOptions.err);
  }
}

// Standard error caught, with the interrupt flag raised as its first line
// ends: a generation after that one would be cancelled at its first step.
class InterruptAtFirstLine : public std::streambuf {
 public:
  explicit InterruptAtFirstLine(volatile std::sig_atomic_t& flag) : flag_(flag) {}
  std::string text;

 protected:
  int overflow(int c) override {
    if (c == '\n') {
      flag_ = SIGINT;
    }
    text.push_back(static_cast<char>(c));
    return c;
  }

 private:
  volatile std::sig_atomic_t& flag_;
};

// --progress draws the file's check, which is the one generation the report
// prints: a file refused on its generated design is refused after the line,
// and an interrupt once the line has ended stops nothing.
TEST_F(DesignFileCliTest, TheFilesCheckIsTheOneGenerationThatProgressDraws) {
  const ToolResult defaults = RunTool({"record", "--progress"});
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  ASSERT_EQ(std::count(defaults.err.begin(), defaults.err.end(), '\n'), 1) << defaults.err;
  const std::string vent = Write("vent.velgora", R"({"format": "velgora-design", "version": 1,
      "pattern": {"vent_diameter": 100}})");
  const ToolResult refused = RunTool({"record", "--design", vent, "--progress"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, defaults.err +
                             "vent.velgora cannot be opened.  The pattern cannot be made because "
                             "the vent diameter must be smaller than the diameter (100 cm).\n");

  const std::string design = Saved("plain.velgora", {});
  volatile std::sig_atomic_t flag = 0;
  InterruptAtFirstLine caught(flag);
  std::ostream err(&caught);
  std::ostringstream out;
  EXPECT_EQ(RunCli({"record", "--design", design, "--progress"}, out, err, &flag), 0)
      << caught.text;
  EXPECT_EQ(caught.text, defaults.err);
  EXPECT_EQ(out.str(), defaults.out);
}

// The pattern, the layout and the flight commands take an earlier generation
// of their design, as the reports do, and write the same as after a
// generation of their own.
TEST_F(DesignFileCliTest, EveryCommandOfTheDomeTakesAnEarlierGenerationOfItsDesign) {
  const CheckedDesign design{
      {"87.5", "41.25", "7.5", "10", "25", "3.5"}, ProfileAlgorithm::kAngleRepetition, {}};
  const Words commands[] = {
      Joined({"pattern", "--locale", "C", "--output", "-", "--format", "svg"}, kDesignOptions),
      Joined({"layout", "--locale", "C", "--roll-width", "150"}, kDesignOptions),
      Joined({"descent", "--locale", "C", "--payload-mass", "150"}, kDesignOptions),
      Joined({"size", "--locale", "C", "--payload-mass", "150", "--descent-rate", "5"},
             kDesignOptions)};
  for (const Words& args : commands) {
    SCOPED_TRACE(args.front());
    const ToolResult own = RunTool(args);
    ASSERT_EQ(own.status, 0) << own.err;
    std::optional<GeneratedDesign> earlier(std::in_place);
    earlier->design = design;
    NullProgressSink sink;
    GenerateCheckedDesign(design, earlier->record, sink);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli(args, out, err, nullptr, &earlier), 0) << err.str();
    EXPECT_FALSE(earlier.has_value());
    EXPECT_EQ(out.str(), own.out);
    EXPECT_EQ(err.str(), own.err);
  }
}

// The fabric's entries travel too: layout reads them.
TEST_F(DesignFileCliTest, FabricOptionsSavedAndReadBackGiveTheSameLayout) {
  // Nine pieces differ from the ten panels of the design, so a layout that fell back on the panel
  // count would be noticed.
  const Words fabric = {"--roll-width", "120", "--grain", "bias", "--gap", "2", "--pieces", "9"};
  const std::string design =
      Saved("layout.velgora", Joined(Joined(kDesignOptions, kPatternOptions), fabric));
  const ToolResult a = RunTool(Joined(Joined({"layout", "--json", "--locale", "C"}, kDesignOptions),
                                      Joined(kPatternOptions, fabric)));
  const ToolResult b = RunTool({"layout", "--json", "--locale", "C", "--design", design});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(b.out, a.out);
  // Equal outputs alone would also pass if both runs ignored the fabric options. This ties them to
  // the 9 that was asked for.
  EXPECT_NE(a.out.find("\"pieces\": 9"), std::string::npos) << a.out;
}

// The flight's entries travel too: descent, size and cd read them.
TEST_F(DesignFileCliTest, FlightOptionsSavedAndReadBackGiveTheSameFigures) {
  // The words that descent and size share. The descent time is added apart, because descent is run
  // directly without it while the file holds it.
  const Words flight = {
      "--payload-mass",  "150",     "--drop-height", "12.5", "--altitude", "800",
      "--cd-area",       "opening", "--cd",          "1.4",  "--units",    "imperial",
      "--no-canopy-mass"};
  const std::string design =
      Saved("flight.velgora", Joined(kDesignOptions, Joined(flight, {"--descent-time", "9"})));
  // The measured rate of cd stands in the command's own words, so both runs receive it on the
  // command line and it is not looked for in the file.
  for (const Words& command :
       {Words{"descent", "--json"}, Words{"size", "--json"}, Words{"cd", "--measured-rate", "4"}}) {
    Words direct = Joined(Joined(command, {"--locale", "C"}), Joined(kDesignOptions, flight));
    // size needs a target. The run with the file takes the 9 seconds from there, so the direct run
    // must be given the same.
    if (command[0] == "size") {
      direct = Joined(direct, {"--descent-time", "9"});
    }
    if (command[0] == "cd") {
      // The drop test takes neither the drag coefficient nor the drop.
      direct =
          Joined(Joined(command, {"--locale", "C"}),
                 Joined(kDesignOptions, {"--payload-mass", "150", "--altitude", "800", "--cd-area",
                                         "opening", "--units", "imperial", "--no-canopy-mass"}));
    }
    const ToolResult a = RunTool(direct);
    // The file still holds a drag coefficient and a drop height when cd reads it. They must be
    // passed over there, although cd refuses --cd on its command line.
    const ToolResult b = RunTool(Joined(command, {"--locale", "C", "--design", design}));
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, a.out) << command[0];
  }
  // A target of the other kind beside the file takes the file's place.
  const ToolResult rate =
      RunTool({"size", "--json", "--locale", "C", "--design", design, "--descent-rate", "3"});
  ASSERT_EQ(rate.status, 0) << rate.err;
  // Here the rate is the only target. Equality means the 9 seconds in the file were dropped, as a
  // time and a rate given together on the command line are a usage error.
  const ToolResult direct =
      RunTool(Joined(Joined({"size", "--json", "--locale", "C"}, kDesignOptions),
                     Joined(flight, {"--descent-rate", "3"})));
  EXPECT_EQ(rate.out, direct.out);
}

// The wind, the limits and the default Cd on the opening area, saved, give
// the very descent the options give.
TEST_F(DesignFileCliTest, WindLimitsAndTheDefaultCdSavedGiveTheSameDescent) {
  const Words flight = {
      "--payload-mass", "150",   "--cd-area",     "opening", "--wind",         "4",
      "--wind-profile", "power", "--wind-height", "20",      "--max-energy",   "100",
      "--max-drift",    "300",   "--time-window", "5,60",    "--deploy-speed", "15"};
  const std::string design = Saved("wind.velgora", Joined(kDesignOptions, flight));
  const ToolResult a =
      RunTool(Joined(Joined({"descent", "--json", "--locale", "C"}, kDesignOptions), flight));
  const ToolResult b = RunTool({"descent", "--json", "--locale", "C", "--design", design});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(b.out, a.out);
  // The default Cd on the opening area: the default canopy's drag, not half of it.
  EXPECT_EQ(a.out.find("\"cd\": 0.75,"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("\"min_time_aloft_s\""), std::string::npos) << a.out;
}

// --units names the pattern's units (mm, in) or the flight's (metric,
// imperial): one of each sets both, in either order.
TEST_F(DesignFileCliTest, SaveTakesThePatternsUnitsAndTheFlightsTogether) {
  // The second pair reverses the order and also uses the form with an equals sign. Both rounds
  // save under the same name, so the second replaces the first file.
  for (const Words& units :
       {Words{"--units", "in", "--units", "imperial"}, Words{"--units=imperial", "--units=in"}}) {
    // Bytes that are not JSON give an empty object, whose units read as empty strings, so a broken
    // file fails the two checks below.
    const QJsonObject saved =
        QJsonDocument::fromJson(QByteArray::fromStdString(Bytes(Saved("units.velgora", units))))
            .object();
    EXPECT_EQ(saved.value("pattern").toObject().value("units").toString(), "in") << units[0];
    EXPECT_EQ(saved.value("flight").toObject().value("units").toString(), "imperial") << units[0];
  }
}

TEST_F(DesignFileCliTest, OptionsBesideTheFileOverrideIt) {
  const std::string design = Saved("base.velgora", {"--diameter", "120", "--height", "45"});
  // The diameter stands before --design on purpose: the option wins over the file's 120 even
  // though the file is named after it. The height is not given and must stay 45.
  const ToolResult r = RunTool({"record", "--diameter", "90", "--design", design, "--locale", "C"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The line breaks on both sides tie the match to a whole line, so a value such as 900 or a
  // longer key could not pass for it.
  EXPECT_NE(r.out.find("\ndDiameter = 90\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\ndHeight = 45\n"), std::string::npos) << r.out;

  // save over a file: its values, the options over them, its unknown members.
  const std::string changed = Write("future.velgora", R"({"format": "velgora-design",
      "version": 1, "comment": "kept", "design": {"diameter": 70},
      "flight": {"payload_mass": 150}})");
  // Input and output are the same path, so what is to be kept must have been read before the file
  // is replaced.
  ASSERT_EQ(RunTool({"save", "--design", changed, "--panels", "9", "--output", changed}).status, 0);
  const QJsonObject root =
      QJsonDocument::fromJson(QByteArray::fromStdString(Bytes(changed))).object();
  // No option sets this member, so it can only have come through from the old file. The checks
  // below expect 70 from the file, 9 from the option and 150 from the untouched flight.
  EXPECT_EQ(root.value("comment"), QJsonValue("kept"));
  EXPECT_EQ(root.value("design").toObject().value("diameter"), QJsonValue(70));
  EXPECT_EQ(root.value("design").toObject().value("panels"), QJsonValue(9));
  EXPECT_EQ(root.value("flight").toObject().value("payload_mass"), QJsonValue(150));
}

struct RefusedRun {
  const char* name;
  Words args;  // OUT stands for a file in the test's folder
};

// GoogleTest finds this by the type's namespace and prints the case's name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const RefusedRun& c, std::ostream* os) {
  *os << c.name;
}

class RefusedFileTest : public DesignFileCliTest, public testing::WithParamInterface<RefusedRun> {};

// The window's message for the file, status 2, and no file written.
TEST_P(RefusedFileTest, ExitsTwoWithTheWindowsMessageAndWritesNothing) {
  // Format and version are right and only the height is bad, so the refusal comes from the value
  // and not from a file that is no design.
  const std::string bad = Write("bad.velgora", R"({"format": "velgora-design", "version": 1,
      "design": {"height": 0}})");
  Words args = GetParam().args;
  for (std::string& word : args) {
    // The folder does not exist yet when the cases are listed, so the real path is filled in here.
    // save accepts only .velgora and would end with 64 for .svg, which would hide the status
    // wanted here.
    if (word == "OUT") {
      word = PathOf(std::string("out") +
                    (GetParam().name == std::string("Save") ? ".velgora" : ".svg"));
    }
  }
  // The case All has no words of its own, so the program is started with --design alone and
  // without a command.
  const ToolResult r = RunTool(Joined(args, {"--design", bad}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "bad.velgora cannot be opened.  The parachute cannot be generated because the height "
            "must be greater than zero.\n");
  EXPECT_EQ(r.out, "");
  // Only the input may remain: neither an output nor a temporary file, hidden or not.
  EXPECT_EQ(Entries(), QStringList{"bad.velgora"});
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedFileTest,
                         testing::Values(RefusedRun{"All", {}}, RefusedRun{"Record", {"record"}},
                                         RefusedRun{"Pattern", {"pattern", "--output", "OUT"}},
                                         RefusedRun{"Save", {"save", "--output", "OUT"}},
                                         // The file is refused before its values are overridden.
                                         RefusedRun{"Overridden", {"record", "--height", "40"}}),
                         [](const testing::TestParamInfo<RefusedRun>& info) {
                           // GoogleTest allows only letters, digits and underscores in such a name
                           // and wants each to be unique, which the names of the cases keep to.
                           return std::string(info.param.name);
                         });

TEST_F(DesignFileCliTest, RefusalsAndUsageErrorsOfSave) {
  const struct {
    const char* name;
    Words args;
    int status;
    std::string err;
  } cases[] = {
      {"a refused option",
       {"save", "--output", PathOf("a.velgora"), "--panels", "2"},
       2,
       "The parachute cannot be generated because there must be at least three panels.\n"},
      {"a refused pattern option",
       {"save", "--output", PathOf("a.velgora"), "--vent-diameter", "100"},
       2,
       "The pattern cannot be made because the vent diameter must be smaller than the diameter "
       "(100 cm).\n"},
      {"a missing folder",
       {"save", "--output", PathOf("missing/a.velgora")},
       1,
       "velgora-cli: cannot write " + PathOf("missing/a.velgora") + ": " + kNoSuchFolder + "\n"},
      {"another extension",
       {"save", "--output", PathOf("a.json")},
       64,
       "velgora-cli: " + PathOf("a.json") + ": a design is written as .velgora\n"},
      {"a file that is not there",
       {"record", "--design", PathOf("gone.velgora")},
       2,
       "gone.velgora cannot be opened.  The file cannot be read: " + kNoSuchFile + ".\n"},
      {"--design without a file",
       {"record", "--design"},
       64,
       "velgora-cli: --design needs a value\n"},
  };
  for (const auto& c : cases) {
    const ToolResult r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(Entries(), QStringList{}) << c.name;
  }
  for (const Words& args :
       {Words{"save"}, Words{"save", "--output", PathOf("a.velgora"), "--payload", "1"}}) {
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find("usage: velgora-cli save"), std::string::npos) << r.err;
  }
}

// --design takes the name that save writes, as the windows open it.
TEST_F(DesignFileCliTest, ADesignOfAnotherNameIsRefusedAsTheWindowsRefuseIt) {
  ASSERT_EQ(RunTool({"save", "--locale", "C", "--output", PathOf("a.velgora")}).status, 0);
  ASSERT_TRUE(QFile::copy(QString::fromStdString(PathOf("a.velgora")),
                          QString::fromStdString(PathOf("a.json"))));
  const ToolResult r = RunTool({"record", "--locale", "C", "--design", PathOf("a.json")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "a.json cannot be opened.  A design file's name ends in .velgora.\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(RunTool({"record", "--locale", "C", "--design", PathOf("a.velgora")}).status, 0);
}

// The file holds numbers: what a decimal comma saved, the C locale reads.
TEST_F(DesignFileCliTest, ACommaLocaleSavesWhatTheCLocaleReads) {
  // The locale belongs to the system, so where it is absent the test is skipped and not failed.
  if (!ScopedLocale::Installed("de_DE.UTF-8")) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  }
  const ToolResult saved = RunTool({"save", "--locale", "de_DE.UTF-8", "--output",
                                    PathOf("komma.velgora"), "--diameter", "99,5"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const ToolResult read = RunTool({"record", "--locale", "C", "--design", PathOf("komma.velgora")});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\ndDiameter = 99.5\n"), std::string::npos);
  // The same file read in the German locale shows the number with its comma again: the locale
  // shapes what is typed and printed, not what is stored.
  const ToolResult back =
      RunTool({"analysis", "--locale", "de_DE.UTF-8", "--design", PathOf("komma.velgora")});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_NE(back.out.find("99,5"), std::string::npos) << back.out;
}

}  // namespace
