// The entries table against the design file and the unsaved-changes check:
// every row, with a value that no new design has, written by hand with the
// member a file must hold for it.
#include "entries/entry_table.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "canopy/canopy_entries.h"
#include "design_file/design_file.h"

namespace {

const NumberLocale kPoint{"."};
const NumberLocale kComma{","};

struct RowCase {
  const char* group;
  const char* key;
  const char* value;  // as typed in the point locale, or the choice's name
  const char* json;   // the member in the file, in an array: [value]
  // Another entry that the value needs (the canopy group is written for a
  // family; the time to size for is held where the window sizes for time).
  std::vector<std::pair<const char*, const char*>> with = {};  // {key, value} of its group
};

const std::pair<const char*, const char*> kFlat = {"family", "flat"};

const RowCase kCases[] = {
    {"design", "diameter", "123.5", "[123.5]"},
    {"design", "height", "61", "[61]"},
    {"design", "overhang", "7.25", "[7.25]"},
    {"design", "panels", "12", "[12]"},
    {"design", "points", "25", "[25]"},
    {"design", "precision", "4", "[4]"},
    {"design", "algorithm", "angle", "[\"angle\"]"},
    {"material", "thickness", "0.02", "[0.02]"},
    {"material", "density", "1.2", "[1.2]"},
    {"pattern", "seam_allowance", "1.5", "[1.5]"},
    {"pattern", "hem_allowance", "2.5", "[2.5]"},
    {"pattern", "vent_diameter", "8", "[8]"},
    {"pattern", "vent_allowance", "0.5", "[0.5]"},
    {"pattern", "paper", "letter", "[\"letter\"]"},
    {"pattern", "units", "in", "[\"in\"]"},
    {"flight", "payload_mass", "250", "[250]"},
    {"flight", "cd", "0.8", "[0.8]"},
    {"flight", "altitude", "1500", "[1500]"},
    {"flight", "temperature", "-5", "[-5]"},
    {"flight", "air_density", "1.1", "[1.1]"},
    {"flight", "drop_height", "45", "[45]"},
    {"flight", "deploy_speed", "20", "[20]"},
    {"flight", "cx", "1.8", "[1.8]"},
    {"flight", "line_factor", "0.9", "[0.9]"},
    {"flight", "wind_speed", "4", "[4]"},
    {"flight", "wind_height", "12", "[12]"},
    {"flight", "max_energy", "30", "[30]"},
    {"flight", "max_drift", "200", "[200]"},
    {"flight", "min_time_aloft", "20", "[20]"},
    {"flight", "max_time_aloft", "90", "[90]"},
    {"flight", "fabric_weight", "48", "[48]", {{"fabric", "weight"}}},
    {"flight", "line_weight", "3.5", "[3.5]"},
    {"flight", "canopy_mass", "false", "[false]"},
    {"flight", "cd_area", "opening", "[\"opening\"]"},
    {"flight", "wind_profile", "power", "[\"power\"]"},
    {"flight", "units", "imperial", "[\"imperial\"]"},
    {"flight", "size_for", "time", "[\"time\"]"},
    {"flight", "fabric", "weight", "[\"weight\"]"},
    {"flight", "descent_rate", "5.5", "[5.5]"},
    {"flight", "descent_time", "14", "[14]", {{"size_for", "time"}}},
    {"flight", "measured_rate", "6.1", "[6.1]"},
    {"fabric", "roll_width", "140", "[140]"},
    {"fabric", "gap", "3", "[3]"},
    {"fabric", "pieces", "6", "[6]"},
    {"fabric", "grain", "bias", "[\"bias\"]"},
    {"canopy", "family", "conical", "[\"conical\"]"},
    {"canopy", "size_by", "natural", "[\"natural\"]", {kFlat}},
    {"canopy", "size", "80", "[80]", {kFlat}},
    {"canopy", "gores", "16", "[16]", {kFlat}},
    {"canopy", "sides", "8", "[8]", {kFlat}},
    {"canopy", "across", "corners", "[\"corners\"]", {kFlat}},
    {"canopy", "cone_angle", "25", "[25]", {kFlat}},
    {"canopy", "arm_ratio", "4", "[4]", {kFlat}},
    {"canopy", "cut", "two-strips", "[\"two-strips\"]", {kFlat}},
    {"canopy", "vent_diameter", "12", "[12]", {kFlat}},
};

const EntryRow& RowOf(const char* group, const char* key) {
  const EntryRow* row = EntryRowOf(group, key);
  EXPECT_NE(row, nullptr) << group << "/" << key;
  return *row;
}

// The defaults with the case's other entries, in the point locale.
DesignEntries StartOf(const RowCase& c) {
  DesignEntries entries = DefaultDesignEntries(kPoint);
  for (const auto& [key, value] : c.with) {
    RowOf(c.group, key).place.set(entries, value);
  }
  return entries;
}

QByteArray MemberJson(const QByteArray& file, const char* group, const char* key) {
  const QJsonObject root = QJsonDocument::fromJson(file).object();
  const QJsonValue value =
      root.value(QString::fromLatin1(group)).toObject().value(QString::fromLatin1(key));
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

TEST(EntryTableTest, EveryRowHasOneCaseAndEveryCaseARow) {
  std::set<std::pair<std::string, std::string>> rows;
  for (const EntryRow& row : EntryRows()) {
    EXPECT_TRUE(rows.insert({row.group, row.key}).second)
        << "two rows for " << row.group << "/" << row.key;
  }
  std::set<std::pair<std::string, std::string>> cases;
  for (const RowCase& c : kCases) {
    EXPECT_TRUE(cases.insert({c.group, c.key}).second) << "two cases for " << c.key;
  }
  EXPECT_EQ(rows, cases);
}

// Each value is saved as its member, opened again as it was typed, and
// noticed as a change; nothing else moves.
TEST(EntryTableTest, EveryRowRoundTripsThroughAFileAndCountsAsAChange) {
  for (const RowCase& c : kCases) {
    SCOPED_TRACE(std::string(c.group) + "/" + c.key);
    const EntryRow& row = RowOf(c.group, c.key);
    const DesignEntries start = StartOf(c);
    DesignEntries changed = start;
    ASSERT_NE(row.place.get(changed), c.value) << "the case's value is the default";
    row.place.set(changed, c.value);
    EXPECT_EQ(row.place.get(changed), c.value);
    EXPECT_TRUE(EntriesDiffer(start, changed, kPoint));
    EXPECT_TRUE(EntriesDiffer(changed, start, kPoint));
    EXPECT_FALSE(EntriesDiffer(changed, changed, kPoint));

    std::string reason;
    const std::optional<QByteArray> bytes = DesignFileBytes(changed, kPoint, reason);
    ASSERT_TRUE(bytes) << reason;
    EXPECT_EQ(MemberJson(*bytes, c.group, c.key).toStdString(), c.json);
    const std::optional<DesignEntries> back = ParseDesignFile(*bytes, kPoint, reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(row.place.get(*back), c.value);
    EXPECT_FALSE(EntriesDiffer(*back, changed, kPoint)) << bytes->toStdString();
    // Read in the comma locale, a number comes back in its own writing.
    const std::optional<DesignEntries> comma = ParseDesignFile(*bytes, kComma, reason);
    ASSERT_TRUE(comma) << reason;
    std::string expected = c.value;
    if (IsNumber(row.kind)) {
      std::replace(expected.begin(), expected.end(), '.', ',');
    }
    EXPECT_EQ(row.place.get(*comma), expected);
  }
}

// A number that reads as the same value is no change, in any row of numbers.
TEST(EntryTableTest, ANumberWrittenAnotherWayIsNoChange) {
  for (const EntryRow& row : EntryRows()) {
    if (!IsNumber(row.kind)) {
      continue;
    }
    SCOPED_TRACE(row.key);
    DesignEntries a = DefaultDesignEntries(kPoint);
    a.canopy.family = "flat";
    DesignEntries b = a;
    row.place.set(a, "12");
    row.place.set(b, "12.0");
    EXPECT_FALSE(EntriesDiffer(a, b, kPoint));
    row.place.set(b, "12.5");
    EXPECT_TRUE(EntriesDiffer(a, b, kPoint));
  }
}

TEST(EntryTableTest, TheDomesCanopyParametersAreNoChange) {
  DesignEntries a = DefaultDesignEntries(kPoint);
  DesignEntries b = a;
  b.canopy.gores = "16";
  b.canopy.cut = "two-strips";
  EXPECT_FALSE(EntriesDiffer(a, b, kPoint));
  a.canopy.family = b.canopy.family = "cross";
  EXPECT_TRUE(EntriesDiffer(a, b, kPoint));
}

TEST(EntryTableTest, ChoicesStartOnOneOfTheirNamesAndOtherKindsHaveNone) {
  const DesignEntries defaults = DefaultDesignEntries(kPoint);
  for (const EntryRow& row : EntryRows()) {
    SCOPED_TRACE(row.key);
    const bool choice = row.kind == EntryKind::kChoice || row.kind == EntryKind::kOptionalChoice;
    EXPECT_EQ(!row.names.empty(), choice);
    const std::string start = row.place.get(defaults);
    if (row.kind == EntryKind::kChoice) {
      EXPECT_NE(std::find(row.names.begin(), row.names.end(), start), row.names.end()) << start;
    }
    // A flight number is checked against its own range.
    EXPECT_EQ(row.flightField.has_value(),
              row.group == std::string_view("flight") && IsNumber(row.kind));
  }
}

// The Canopy Family window's table names the same members as the rows.
TEST(EntryTableTest, TheCanopyRowsAreTheCanopyFields) {
  for (const CanopyField& field : kCanopyFields) {
    SCOPED_TRACE(field.member);
    const EntryRow* row = EntryRowOf("canopy", field.member);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(IsNumber(row->kind), field.number);
    EXPECT_EQ(std::string("canopy/") + field.key, row->setting);
    EntryTexts entries;
    entries.canopy.*field.text = "x";
    EXPECT_EQ(row->place.get(entries), "x");
  }
}

// The settings keys as the windows keep them: each field its own, but the
// target, which one key holds whichever kind the window sizes for.
TEST(EntryTableTest, EverySettingsKeyNamesOneField) {
  std::map<std::string, int> uses;
  for (const EntryRow& row : EntryRows()) {
    if (row.setting != nullptr) {
      ++uses[row.setting];
    }
  }
  for (const auto& [key, count] : uses) {
    EXPECT_EQ(count, key == "descent/target" ? 2 : 1) << key;
  }
  EXPECT_STREQ(RowOf("pattern", "seam_allowance").setting, "pattern/seamAllowance");
  EXPECT_STREQ(RowOf("flight", "payload_mass").setting, "descent/payloadMass");
  EXPECT_STREQ(RowOf("fabric", "roll_width").setting, "pattern/rollWidthCm");
}

}  // namespace
