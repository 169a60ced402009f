// velgora-cli's options against the entries table: every entry's option is
// saved into its member, and --help names no option that is neither an
// entry's nor one of the few that name no entry.
#include "entries/entry_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/run_tool.h"
#include "tools/cli_units.h"
#include "tools/flight_command.h"

namespace {

using Words = std::vector<std::string>;

// Ties an option, written without its two dashes, to the member that a saved file should hold for
// it. The tests add the dashes, pass the value as a separate word and look the member up by group
// and key.
struct OptionCase {
  const char* option;
  const char* value;
  const char* group;  // the member it fills
  const char* key;
  // Compared as text with what MemberJson returns, so it must be spelled as Qt prints compact
  // JSON: no spaces, strings in quotes, and 120 as [120].
  const char* json;  // the member in the file, in an array: [value]
  // Appended after the option and its value on the save command, as --family cross is for
  // --arm-ratio 4.
  Words with = {};   // what the option needs beside it
};

// A case is identified by its group and key, not by its option: units and vent-diameter stand here
// twice, filling a member in two groups. Each value must differ from the default, and a new row
// with an option in the entries table needs a case here, or the first test fails.
const OptionCase kCases[] = {
    {"diameter", "120", "design", "diameter", "[120]"},
    {"height", "55", "design", "height", "[55]"},
    {"overhang", "8", "design", "overhang", "[8]"},
    {"panels", "12", "design", "panels", "[12]"},
    {"points", "25", "design", "points", "[25]"},
    {"precision", "4", "design", "precision", "[4]"},
    {"algorithm", "angle", "design", "algorithm", "[\"angle\"]"},
    {"thickness", "0.02", "material", "thickness", "[0.02]"},
    {"density", "1.2", "material", "density", "[1.2]"},
    {"seam-allowance", "1.5", "pattern", "seam_allowance", "[1.5]"},
    {"hem-allowance", "2.5", "pattern", "hem_allowance", "[2.5]"},
    {"vent-diameter", "8", "pattern", "vent_diameter", "[8]"},
    {"vent-allowance", "0.5", "pattern", "vent_allowance", "[0.5]"},
    {"paper", "letter", "pattern", "paper", "[\"letter\"]"},
    {"units", "in", "pattern", "units", "[\"in\"]"},
    {"payload-mass", "250", "flight", "payload_mass", "[250]"},
    {"cd", "0.8", "flight", "cd", "[0.8]"},
    {"altitude", "1500", "flight", "altitude", "[1500]"},
    {"temperature", "-5", "flight", "temperature", "[-5]"},
    {"air-density", "1.1", "flight", "air_density", "[1.1]"},
    {"drop-height", "45", "flight", "drop_height", "[45]"},
    {"deploy-speed", "20", "flight", "deploy_speed", "[20]"},
    {"cx", "1.8", "flight", "cx", "[1.8]"},
    {"line-factor", "0.9", "flight", "line_factor", "[0.9]"},
    {"wind", "4", "flight", "wind_speed", "[4]"},
    {"wind-height", "12", "flight", "wind_height", "[12]"},
    {"max-energy", "30", "flight", "max_energy", "[30]"},
    {"max-drift", "200", "flight", "max_drift", "[200]"},
    {"fabric-weight", "48", "flight", "fabric_weight", "[48]"},
    {"line-weight", "3.5", "flight", "line_weight", "[3.5]"},
    {"cd-area", "opening", "flight", "cd_area", "[\"opening\"]"},
    {"wind-profile", "power", "flight", "wind_profile", "[\"power\"]"},
    {"units", "imperial", "flight", "units", "[\"imperial\"]"},
    {"fabric", "taffeta", "flight", "fabric", "[\"taffeta\"]"},
    {"descent-rate", "5.5", "flight", "descent_rate", "[5.5]"},
    {"descent-time", "14", "flight", "descent_time", "[14]"},
    {"measured-rate", "6.1", "flight", "measured_rate", "[6.1]"},
    {"roll-width", "140", "fabric", "roll_width", "[140]"},
    {"gap", "3", "fabric", "gap", "[3]"},
    {"pieces", "6", "fabric", "pieces", "[6]"},
    {"grain", "bias", "fabric", "grain", "[\"bias\"]"},
    {"family", "flat", "canopy", "family", "[\"flat\"]"},
    {"gores", "16", "canopy", "gores", "[16]", {"--family", "flat"}},
    {"sides", "8", "canopy", "sides", "[8]", {"--family", "parasheet"}},
    {"across", "corners", "canopy", "across", "[\"corners\"]", {"--family", "parasheet"}},
    {"cone-angle", "25", "canopy", "cone_angle", "[25]", {"--family", "conical"}},
    {"arm-ratio", "4", "canopy", "arm_ratio", "[4]", {"--family", "cross"}},
    {"cut", "two-strips", "canopy", "cut", "[\"two-strips\"]", {"--family", "cross"}},
    {"vent-diameter", "12", "canopy", "vent_diameter", "[12]", {"--family", "flat"}},
};

// The options of --help that name no entry of a design, or one that the
// command line takes in another form (the time window's two ends, the
// family's size, the canopy's mass).
const std::set<std::string> kNoEntry = {"output",
                                        "format",
                                        "profile",
                                        "kerf",
                                        "calibration-square",
                                        "json",
                                        "locale",
                                        "progress",
                                        "design",
                                        "help",
                                        "version",
                                        "trajectory",
                                        "time-window",
                                        "nominal-diameter",
                                        "natural-size",
                                        "no-canopy-mass"};

// A file that cannot be opened reads as empty text, not as an error, so callers check the tool's
// exit status before they compare bytes.
std::string Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// A missing group or key raises no error on the way: the lookups give an empty object or an
// undefined value, whose text equals no case's json.
std::string MemberJson(const std::string& file, const char* group, const char* key) {
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(file)).object();
  const QJsonValue value =
      root.value(QString::fromLatin1(group)).toObject().value(QString::fromLatin1(key));
  // A JSON document has an array or an object at its root, so the bare value is wrapped in an
  // array to be printed: 0.02 becomes [0.02].
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

TEST(EntryOptionsTest, EveryRowsOptionHasOneCase) {
  // Multisets keep duplicates, so a case entered twice makes the two sides differ, where plain
  // sets would hide it.
  std::multiset<std::pair<std::string, std::string>> rows;
  for (const EntryRow& row : EntryRows()) {
    // A row with a null option cannot be set from the command line and needs no case.
    if (row.option != nullptr) {
      rows.insert({row.group, row.key});
    }
  }
  std::multiset<std::pair<std::string, std::string>> cases;
  for (const OptionCase& c : kCases) {
    cases.insert({c.group, c.key});
    const EntryRow* row = EntryRowOf(c.group, c.key);
    // Stops the test before the null row would be read on the next line.
    ASSERT_NE(row, nullptr) << c.key;
    // The multisets hold only group and key, so the option's own spelling is compared here.
    EXPECT_STREQ(row->option, c.option);
  }
  EXPECT_EQ(rows, cases);
}

// Saved from its option, the value is its member; opened and saved again,
// the file keeps every byte.
TEST(EntryOptionsTest, SaveWritesEveryOptionIntoItsMember) {
  QTemporaryDir dir;
  const QString first = QDir(dir.path()).filePath(QStringLiteral("first.velgora"));
  const QString again = QDir(dir.path()).filePath(QStringLiteral("again.velgora"));
  const Words save = {"save", "--locale", "C", "--output"};
  ASSERT_EQ(RunTool({"save", "--locale", "C", "--output", first.toStdString()}).status, 0);
  // Read before the loop, because every case saves over the same first file.
  const std::string defaults = Bytes(first);
  for (const OptionCase& c : kCases) {
    SCOPED_TRACE(std::string("--") + c.option + " " + c.value);
    // Without this, an option that the tool ignored would still pass whenever the case's value
    // happened to be the default.
    EXPECT_NE(MemberJson(defaults, c.group, c.key), c.json) << "the case's value is the default";
    Words words = {"save",     "--locale",          "C",
                   "--output", first.toStdString(), std::string("--") + c.option,
                   c.value};
    words.insert(words.end(), c.with.begin(), c.with.end());
    const ToolResult saved = RunTool(words);
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string bytes = Bytes(first);
    EXPECT_EQ(MemberJson(bytes, c.group, c.key), c.json);
    // The second save gets its values from the opened file alone and writes to another path, so
    // the first file's bytes remain to compare with. A member lost or reformatted on opening shows
    // up as a difference.
    const ToolResult resaved = RunTool({"save", "--locale", "C", "--design", first.toStdString(),
                                        "--output", again.toStdString()});
    ASSERT_EQ(resaved.status, 0) << resaved.err;
    EXPECT_EQ(Bytes(again), bytes);
  }
}

TEST(EntryOptionsTest, HelpNamesEveryRowsOptionAndNoOtherButThoseOfNoEntry) {
  const ToolResult help = RunTool({"--help"});
  ASSERT_EQ(help.status, 0);
  std::set<std::string> named;
  // Qt's expressions: GCC 12 warns falsely inside std::regex's automaton.
  const QRegularExpression option(QStringLiteral("--([a-z0-9][a-z0-9-]*)"));
  // Each match runs from the two dashes to the first character that is not a lower-case letter,
  // digit or dash: "--descent-rate M_S" gives descent-rate. The set merges repeated mentions.
  for (auto it = option.globalMatch(QString::fromStdString(help.out)); it.hasNext();) {
    named.insert(it.next().captured(1).toStdString());
  }
  // A set suffices here, since two rows may share an option that the help needs to name just once.
  std::set<std::string> rows;
  for (const EntryRow& row : EntryRows()) {
    if (row.option != nullptr) {
      rows.insert(row.option);
      EXPECT_TRUE(named.contains(row.option)) << "--help lacks --" << row.option;
    }
  }
  // The opposite direction: a name found in the help must belong to a row or be listed in
  // kNoEntry, so a new option without an entry has to be added there.
  for (const std::string& name : named) {
    EXPECT_TRUE(rows.contains(name) || kNoEntry.contains(name)) << "--" << name << " has no row";
  }
}

// Each flight command gives the same figures from a file as from the options
// it was saved from, for every entry that the command takes.
TEST(EntryOptionsTest, TheFlightCommandsTakeEveryEntryTheyReadFromAFile) {
  QTemporaryDir dir;
  const std::string file =
      QDir(dir.path()).filePath(QStringLiteral("flight.velgora")).toStdString();
  // Each command comes with the options it cannot run without. size appears twice, once for each
  // kind of target, because it accepts exactly one of them.
  const std::pair<const char*, Words> kCommands[] = {
      {"descent", {"--payload-mass", "250"}},
      {"size", {"--payload-mass", "250", "--descent-rate", "5"}},
      {"size", {"--payload-mass", "250", "--descent-time", "14"}},
      {"cd", {"--payload-mass", "250", "--measured-rate", "6"}},
  };
  for (const auto& [command, base] : kCommands) {
    // The keys of the command's defaults serve as the list of options it accepts.
    const OptionValues takes = FlightOptionTable(command).defaults;
    for (const OptionCase& c : kCases) {
      // The command's own options, and the target's other kind, which
      // size takes in place of the one given.
      const bool target = std::string_view(c.option).starts_with("descent-");
      // Skips entries outside the flight group, options the command does not accept, and options
      // already in the base words. With size, both descent- options are skipped: for the base with
      // --descent-rate 5, adding --descent-time 14 would be a usage error.
      if (c.group != std::string_view("flight") || !takes.contains(c.option) ||
          (target && command == std::string_view("size")) ||
          std::find(base.begin(), base.end(), std::string("--") + c.option) != base.end()) {
        continue;
      }
      SCOPED_TRACE(std::string(command) + " --" + c.option + " " + c.value);
      Words options = base;
      options.insert(options.end(), {std::string("--") + c.option, c.value});
      Words save = {"save", "--locale", "C", "--output", file};
      save.insert(save.end(), options.begin(), options.end());
      // For descent and the wind case, this saves --payload-mass 250 --wind 4 into the file; the
      // same words are then typed to descent directly, and a third run gets only the file.
      ASSERT_EQ(RunTool(save).status, 0);
      Words typed = {command, "--locale", "C"};
      typed.insert(typed.end(), options.begin(), options.end());
      const ToolResult expected = RunTool(typed);
      // No flight option is given here, so any entry the command failed to take from the file
      // would leave its default in the figures.
      const ToolResult opened = RunTool({command, "--locale", "C", "--design", file});
      // Compared with the typed run's status, so the two ways must also agree on a refusal.
      EXPECT_EQ(opened.status, expected.status) << opened.err;
      EXPECT_EQ(opened.out, expected.out);
    }
  }
}

// A number's option is read in the unit the row keeps it in.
TEST(EntryOptionsTest, AnOptionIsReadInItsRowsUnit) {
  for (const EntryRow& row : EntryRows()) {
    // Rows that hold a choice, such as a paper name, have no unit to compare.
    if (row.option != nullptr && IsNumber(row.kind)) {
      // The unit is looked up by the option's name alone, so number rows that share an option must
      // also share a unit.
      EXPECT_EQ(OptionUnitOf(row.option), UnitNamed(row.unit)) << row.option << " " << row.unit;
    }
  }
}

}  // namespace
