// velgora-cli's unit suffixes: every numeric option read with and without
// one means the value meant, in the option's own unit, as the saved design
// file holds it; a suffix of another kind is refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/scoped_locale.h"
#include "tests/tools/run_tool.h"

namespace {

struct OptionCase {
  const char* option;
  const char* typed;  // with the point; the comma locale gets a comma
  const char* group;  // where the design file keeps it
  const char* member;
  double meant;  // in the file's unit, worked by hand
};

// Each option once without a suffix (its own unit) and with suffixes of its
// kind: 1 in = 2.54 cm, 1 ft = 0.3048 m, 1 oz = 28.349523125 g, 1 lb/ft³ =
// 0.45359237 kg / 0.3048³ m³, °C = (°F - 32) × 5/9, 1 oz/yd² = 28.349523125 g
// / 0.83612736 m².
const OptionCase kCases[] = {
    {"diameter", "80", "design", "diameter", 80},
    {"diameter", "36in", "design", "diameter", 91.44},
    {"diameter", "1.2m", "design", "diameter", 120},
    {"height", "18in", "design", "height", 45.72},
    {"overhang", "2 1/2in", "design", "overhang", 6.35},
    {"overhang", "40mm", "design", "overhang", 4},
    {"thickness", "0.02", "material", "thickness", 0.02},
    {"thickness", "0.1mm", "material", "thickness", 0.01},
    {"density", "0.12", "material", "density", 0.12},
    {"density", "1200kg/m3", "material", "density", 1.2},
    {"seam-allowance", "1.5", "pattern", "seam_allowance", 1.5},
    {"seam-allowance", "3/8in", "pattern", "seam_allowance", 0.9525},
    {"hem-allowance", "1 1/4in", "pattern", "hem_allowance", 3.175},
    {"hem-allowance", "25mm", "pattern", "hem_allowance", 2.5},
    {"vent-diameter", "4in", "pattern", "vent_diameter", 10.16},
    {"vent-allowance", "1/2in", "pattern", "vent_allowance", 1.27},
    {"roll-width", "150", "fabric", "roll_width", 150},
    {"roll-width", "60in", "fabric", "roll_width", 152.4},
    {"roll-width", "1.5yd", "fabric", "roll_width", 137.16},
    {"gap", "3", "fabric", "gap", 3},
    {"gap", "1/8in", "fabric", "gap", 3.175},
    {"payload-mass", "150", "flight", "payload_mass", 150},
    {"payload-mass", "5.3oz", "flight", "payload_mass", 150.2524725625},
    {"payload-mass", "0.5lb", "flight", "payload_mass", 226.796185},
    {"payload-mass", "0.2kg", "flight", "payload_mass", 200},
    {"altitude", "500", "flight", "altitude", 500},
    {"altitude", "5000ft", "flight", "altitude", 1524},
    {"temperature", "20", "flight", "temperature", 20},
    {"temperature", "59F", "flight", "temperature", 15},
    {"temperature", "-4\u00B0F", "flight", "temperature", -20},
    {"air-density", "1.2", "flight", "air_density", 1.2},
    {"air-density", "0.075lb/ft3", "flight", "air_density",
     0.075 * 0.45359237 / (0.3048 * 0.3048 * 0.3048)},
    {"drop-height", "30", "flight", "drop_height", 30},
    {"drop-height", "100ft", "flight", "drop_height", 30.48},
    {"deploy-speed", "20", "flight", "deploy_speed", 20},
    {"deploy-speed", "50ft/s", "flight", "deploy_speed", 15.24},
    {"descent-rate", "4", "flight", "descent_rate", 4},
    {"descent-rate", "15ft/s", "flight", "descent_rate", 4.572},
    {"descent-time", "1.5min", "flight", "descent_time", 90},
    {"measured-rate", "10ft/s", "flight", "measured_rate", 3.048},
    {"fabric-weight", "40", "flight", "fabric_weight", 40},
    {"fabric-weight", "1.1oz/yd2", "flight", "fabric_weight", 1.1 * 28.349523125 / 0.83612736},
};

class CliUnitsTest : public testing::Test {
 protected:
  // The option saved into a design file, and the number the file keeps.
  double Saved(const std::string& locale, const OptionCase& c, std::string typed) {
    const std::string path = QDir(dir_.path()).filePath(QStringLiteral("u.velgora")).toStdString();
    const ToolResult r = RunTool(
        {"save", "--locale", locale, "--output", path, std::string("--") + c.option, typed});
    EXPECT_EQ(r.status, 0) << r.err;
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    return root.value(QString::fromLatin1(c.group))
        .toObject()
        .value(QString::fromLatin1(c.member))
        .toDouble(-1e300);
  }

  QTemporaryDir dir_;
};

TEST_F(CliUnitsTest, EveryOptionMeansTheValueMeantWithOrWithoutASuffix) {
  for (const OptionCase& c : kCases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.typed);
    EXPECT_DOUBLE_EQ(Saved("C", c, c.typed), c.meant);
  }
}

TEST_F(CliUnitsTest, TheCommaLocaleReadsItsSeparatorBeforeTheSuffix) {
  if (!ScopedLocale::Installed("de_DE.UTF-8")) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  }
  for (const OptionCase& c : kCases) {
    std::string typed = c.typed;
    for (char& ch : typed) {
      ch = ch == '.' ? ',' : ch;
    }
    SCOPED_TRACE(std::string(c.option) + " " + typed);
    EXPECT_DOUBLE_EQ(Saved("de_DE.UTF-8", c, typed), c.meant);
  }
}

TEST_F(CliUnitsTest, ASuffixOfAnotherKindIsRefusedNamingTheOptionAndItsUnits) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"layout", "--roll-width", "5oz"},
       "velgora-cli: --roll-width takes cm without a unit, or one of mm, cm, m, in, ft or yd; "
       "not oz\n"},
      {{"descent", "--payload-mass", "150ft"},
       "velgora-cli: --payload-mass takes g without a unit, or one of g, kg, oz or lb; not ft\n"},
      {{"size", "--payload-mass", "150", "--descent-rate", "4m"},
       "velgora-cli: --descent-rate takes m/s without a unit, or one of m/s, km/h, ft/s or mph; "
       "not m\n"},
      {{"analysis", "--diameter", "2s"},
       "velgora-cli: --diameter takes cm without a unit, or one of mm, cm, m, in, ft or yd; "
       "not s\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--locale", "C"});
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 64) << args[1];
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  // A word that names no unit is no number, with the option's own range.
  const ToolResult r = RunTool({"analysis", "--locale", "C", "--diameter", "2 cubits"});
  EXPECT_EQ(r.status, 2);
}

// 15 ft/s is 4.572 m/s: 150 g under the default canopy's fabric needs 29.43
// cm, 11.59 in (D² = m g / (k (ρ v² Cd / 2 - w g)) with k = 1.78678 m² of
// fabric per m² of diameter, w = 10 g/m², Cd 0.75, ISA sea-level ρ).
TEST_F(CliUnitsTest, SizeForFeetPerSecondGivesTheCanopyForFeetPerSecond) {
  const ToolResult r = RunTool({"size", "--locale", "C", "--payload-mass", "150", "--descent-rate",
                                "15ft/s", "--units", "imperial"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Diameter: 11.59 in");
  // --units changes only the printing: the bare 15 is m/s in either.
  const ToolResult bare = RunTool({"size", "--locale", "C", "--payload-mass", "150",
                                   "--descent-rate", "15", "--units", "imperial"});
  EXPECT_EQ(bare.out.substr(0, bare.out.find('\n')), "Diameter: 3.52 in");
}

// The fabric by its weight: named, or typed in either unit; the canopy's mass
// is that weight on the design's fabric area.
TEST_F(CliUnitsTest, TheFabricIsWeighedByItsWeightPerArea) {
  const auto json = [](std::vector<std::string> more) {
    std::vector<std::string> args = {"descent", "--locale", "C", "--json", "--payload-mass", "150"};
    args.insert(args.end(), more.begin(), more.end());
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  };
  const QJsonObject byName = json({"--fabric", "ripstop-1.1"});
  const double area = byName.value("fabric_area_m2").toDouble();
  const double ripstop = 1.1 * 28.349523125 / 0.83612736;  // g/m²
  EXPECT_NEAR(byName.value("canopy_mass_g").toDouble(), ripstop * area, 1e-9);
  EXPECT_NEAR(json({"--fabric-weight", "1.1oz/yd2"}).value("canopy_mass_g").toDouble(),
              ripstop * area, 1e-9);
  EXPECT_NEAR(json({"--fabric-weight", "25"}).value("canopy_mass_g").toDouble(), 25 * area, 1e-9);
  // Without either, the thickness x density: 0.01 cm x 0.1 g/cm³ is 10 g/m².
  EXPECT_NEAR(json({}).value("canopy_mass_g").toDouble(), 10 * area, 1e-9);

  const ToolResult unknown =
      RunTool({"descent", "--locale", "C", "--payload-mass", "150", "--fabric", "canvas"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
            "velgora-cli: --fabric takes ripstop-1.1, ripstop-1.9, taffeta, silnylon, "
            "polyethylene, mylar, tissue");

  // The design file keeps the choice.
  const std::string path = QDir(dir_.path()).filePath(QStringLiteral("f.velgora")).toStdString();
  ASSERT_EQ(RunTool({"save", "--locale", "C", "--output", path, "--fabric", "silnylon"}).status, 0);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(
      QJsonDocument::fromJson(file.readAll()).object().value("flight").toObject().value("fabric"),
      QJsonValue("silnylon"));
  const ToolResult fromFile =
      RunTool({"descent", "--locale", "C", "--json", "--payload-mass", "150", "--design", path});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_NEAR(QJsonDocument::fromJson(QByteArray::fromStdString(fromFile.out))
                  .object()
                  .value("canopy_mass_g")
                  .toDouble(),
              1.3 * 28.349523125 / 0.83612736 * area, 1e-9);
}

// The lines weighed: 8 lines of 1 x D0 each at 2 g/m count with the fabric,
// and the sizing closes its rate on them too (the lines grow with D, the
// fabric with D²).
TEST_F(CliUnitsTest, TheLinesWeighWhatTheirLengthAndWeightSay) {
  const ToolResult r = RunTool(
      {"descent", "--locale", "C", "--json", "--payload-mass", "150", "--line-weight", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject d = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  const double length = 8 * d.value("nominal_diameter_m").toDouble();
  EXPECT_NEAR(d.value("total_line_length_m").toDouble(), length, 1e-12);
  EXPECT_NEAR(d.value("line_mass_g").toDouble(), 2 * length, 1e-9);
  EXPECT_NEAR(d.value("total_mass_g").toDouble(),
              150 + d.value("canopy_mass_g").toDouble() + 2 * length, 1e-9);
  // In ounces per yard: 1 oz/yd is 31.0036 g/m.
  const ToolResult oz = RunTool(
      {"descent", "--locale", "C", "--json", "--payload-mass", "150", "--line-weight", "0.1oz/yd"});
  EXPECT_NEAR(QJsonDocument::fromJson(QByteArray::fromStdString(oz.out))
                  .object()
                  .value("line_mass_g")
                  .toDouble(),
              0.1 * 28.349523125 / 0.9144 * length, 1e-9);
  // Excluded with the canopy's fabric.
  const ToolResult excluded = RunTool({"descent", "--locale", "C", "--json", "--payload-mass",
                                       "150", "--line-weight", "2", "--no-canopy-mass"});
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(excluded.out))
                .object()
                .value("total_mass_g")
                .toDouble(),
            150);

  const ToolResult sized = RunTool({"size", "--locale", "C", "--json", "--payload-mass", "150",
                                    "--descent-rate", "3", "--line-weight", "5"});
  ASSERT_EQ(sized.status, 0) << sized.err;
  const QJsonObject s = QJsonDocument::fromJson(QByteArray::fromStdString(sized.out)).object();
  const QJsonObject descent = s.value("descent").toObject();
  EXPECT_NEAR(descent.value("descent_rate_m_s").toDouble(), 3, 3e-10);
  EXPECT_GT(descent.value("line_mass_g").toDouble(), 0);
  // The steady rate: m g = rho v² Cd S0 / 2 at the sized canopy.
  const double m = descent.value("total_mass_g").toDouble() / 1000;
  const double drag = descent.value("drag_area_m2").toDouble();
  const double rho = descent.value("air_density_kg_m3").toDouble();
  EXPECT_NEAR(std::sqrt(2 * m * 9.80665 / (rho * drag)), 3, 1e-9);
}

}  // namespace
