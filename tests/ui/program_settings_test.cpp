#include "ui/program_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

#include "canopy/canopy_entries.h"
#include "design_file/design_file.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/design_document.h"
#include "ui/frm_canopy.h"
#include "ui/frm_descent.h"
#include "ui/frm_pattern.h"
#include "ui/window_system.h"

#ifdef _WIN32
#include "tests/sysinfo/win32_test_support.h"
#endif

namespace {

const NumberLocale kComma{","};

// Every window's entries, none of them its default, so that a key the
// windows no longer read shows as a value that does not come back.
PatternEntries SomePatternEntries() {
  PatternEntries entries;
  entries.texts = {"1,5", "2,5", "4", "0,5"};
  entries.paper = PaperKind::Letter;
  entries.units = PatternUnits::Inches;
  entries.fabric.texts = {"140", "3", ""};
  entries.fabric.grain = FabricGrain::Across;
  return entries;
}

FlightEntries SomeFlightEntries() {
  FlightEntries entries;
  FlightTexts& t = entries.texts;
  t.payloadMass = "250";
  t.includeCanopyMass = false;
  t.cd = "0,8";
  t.cdArea = CdArea::kOpening;
  t.altitude = "500";
  t.temperature = "";
  t.airDensity = "";
  t.dropHeight = "120";
  t.deploySpeed = "12,5";
  t.cx = "1,4";
  t.lineFactor = "1,2";
  t.windSpeed = "3";
  t.windHeight = "6";
  t.windProfile = WindProfile::kPowerLaw;
  t.maxLandingEnergy = "40";
  t.maxDrift = "150";
  t.minTimeAloft = "20";
  t.maxTimeAloft = "45";
  t.fabric = kTypedFabricWeight;
  t.fabricWeight = "38";
  t.lineWeight = "1,5";
  entries.units = "imperial";
  entries.sizeFor = "time";
  entries.target = "30";
  entries.measuredRate = "4,5";
  return entries;
}

CanopyTexts SomeCanopyTexts() {
  CanopyTexts texts;
  texts.family = "cross";
  texts.sizeBy = "natural";
  texts.size = "90";
  texts.gores = "12";
  texts.armRatio = "3,5";
  texts.ventDiameter = "5";
  return texts;
}

}  // namespace

#ifndef _WIN32

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The INI file as the windows have always written it for the entries above:
// its place, its groups and its keys are what users' settings hold.
const char* const kTodaysProfile = R"([General]
recentDesignFiles=/designs/b.velgora, /designs/a.velgora

[canopy]
across=flats
arm-ratio=3.5
cone-angle=20
cut=one-piece
family=cross
gores=12
sides=6
size=90
size-by=natural
vent-diameter=5

[descent]
airDensity=
altitude=500
cd=0.8
cdArea=opening
countCanopyMass=false
cx=1.4
deploySpeed=12.5
dropHeight=120
fabric=weight
fabricWeight=38
lineFactor=1.2
lineWeight=1.5
maxDrift=150
maxEnergy=40
maxTimeAloft=45
measuredRate=4.5
minTimeAloft=20
payloadMass=250
sizeFor=time
target=30
temperature=
units=imperial
windHeight=6
windProfile=power
windSpeed=3

[files]
lastSaveFolder=/designs

[pattern]
gapMm=3
grain=across
hemAllowance=2.5
paper=letter
rollWidthCm=140
rollWidthMm=1400
seamAllowance=1.5
units=in
ventAllowance=0.5
ventDiameter=4
)";

// Each window's entries written, then read back from a profile of today's
// keys: a key renamed, left out or read from another group changes the bytes
// (the values are none of them the defaults).
TEST(ProgramSettingsTest, EveryWindowKeepsTodaysKeysInTodaysIniFile) {
  QtApplication app;
  // The file that QSettings names for organisation and application "Velgora"
  // in the user's INI folder.
  const QString path =
      QSettings(QSettings::IniFormat, QSettings::UserScope, "Velgora", "Velgora").fileName();
  EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Velgora.ini"));
  const auto writeEveryWindow = [](const PatternEntries& pattern, const FlightEntries& flight,
                                   const CanopyTexts& canopy, const QStringList& recent) {
    ForgetSettings();
    FrmPattern::StoreEntries(pattern, kComma);
    FrmDescent::StoreEntries(flight, kComma);
    FrmCanopy(kComma).SetEntries(canopy);
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
      RecentDesignFiles().Add(*it);
    }
    NoteSavedTo(QStringLiteral("/designs/b.velgora"));
  };
  const QStringList recent = {"/designs/b.velgora", "/designs/a.velgora"};

  writeEveryWindow(SomePatternEntries(), SomeFlightEntries(), SomeCanopyTexts(), recent);
  EXPECT_EQ(Bytes(path).toStdString(), std::string(kTodaysProfile));

  ForgetSettings();
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kTodaysProfile);
  }
  const PatternEntries pattern = FrmPattern::StoredEntries(kComma);
  EXPECT_EQ(pattern.texts.seamAllowance, "1,5");
  EXPECT_EQ(pattern.units, PatternUnits::Inches);
  const FlightEntries flight = FrmDescent::StoredEntries(kComma);
  EXPECT_EQ(flight.texts.deploySpeed, "12,5");
  EXPECT_FALSE(flight.texts.includeCanopyMass);
  const CanopyTexts canopy = FrmCanopy(kComma).Entries();
  EXPECT_EQ(canopy, SomeCanopyTexts());
  EXPECT_EQ(RecentDesignFiles().Paths(), recent);
  writeEveryWindow(pattern, flight, canopy, RecentDesignFiles().Paths());
  EXPECT_EQ(Bytes(path).toStdString(), std::string(kTodaysProfile));
  ForgetSettings();
}

#endif

#ifdef _WIN32

namespace {

const char* const kProgramKey = "Software\\Velgora\\Velgora";

// The system's format, the registry, for one test; then the tests' INI file
// again.
class SystemFormatForTheTest {
 public:
  SystemFormatForTheTest() { ProgramSettings::UseFormat(ProgramSettings::SystemFormat()); }
  ~SystemFormatForTheTest() { ProgramSettings::UseFormat(QSettings::IniFormat); }
  SystemFormatForTheTest(const SystemFormatForTheTest&) = delete;
  SystemFormatForTheTest& operator=(const SystemFormatForTheTest&) = delete;
};

// The texts of a REG_SZ or REG_MULTI_SZ value as advapi32 hands them out in
// the ANSI code page, each without its terminating zero.
std::vector<std::string> TextsOf(const win32_test::StoredValue& value) {
  std::vector<std::string> texts;
  std::string text;
  for (const unsigned char c : value.data) {
    if (c != 0) {
      text += static_cast<char>(c);
    } else if (!text.empty() || texts.empty()) {
      texts.push_back(text);
      text.clear();
    }
  }
  if (!text.empty()) {
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

// Written through the windows, read straight from the registry with advapi32:
// the user's key, a subkey for each window's group, the numbers as texts
// that every locale reads. And a value put into the registry reaches the
// window. Under Wine only, as it writes the user's own settings, which in
// the Windows pass's prefix of its own are nobody's.
TEST(ProgramSettingsTest, OnWindowsEveryWindowKeepsItsSettingsUnderTheUsersRegistryKey) {
  if (!win32_test::RunningUnderWine()) {
    GTEST_SKIP() << "writes HKEY_CURRENT_USER\\Software\\Velgora: only in a Wine prefix of its own";
  }
  QtApplication app;
  QTemporaryDir designs;
  ASSERT_TRUE(designs.isValid());
  win32_test::DeleteKeyTree(HKEY_CURRENT_USER, kProgramKey);
  {
    const SystemFormatForTheTest system;
    FrmPattern::StoreEntries(SomePatternEntries(), kComma);
    FrmDescent::StoreEntries(SomeFlightEntries(), kComma);
    FrmCanopy(kComma).SetEntries(SomeCanopyTexts());
    RecentDesignFiles().Add(designs.filePath("a.velgora"));
    RecentDesignFiles().Add(designs.filePath("b.velgora"));
    NoteSavedTo(designs.filePath("b.velgora"));

    struct Case {
      const char* group;  // the subkey under the program's key; "" for the key itself
      const char* value;
      DWORD type;
      std::vector<std::string> texts;
    };
    const std::string a = designs.filePath("a.velgora").toStdString();
    const std::string b = designs.filePath("b.velgora").toStdString();
    const Case cases[] = {
        {"pattern", "seamAllowance", REG_SZ, {"1.5"}},
        {"pattern", "units", REG_SZ, {"in"}},
        {"pattern", "rollWidthMm", REG_SZ, {"1400"}},
        {"pattern", "paper", REG_SZ, {"letter"}},
        {"descent", "deploySpeed", REG_SZ, {"12.5"}},
        {"descent", "temperature", REG_SZ, {""}},  // kept empty: no limit
        {"descent", "countCanopyMass", REG_SZ, {"false"}},
        {"descent", "windProfile", REG_SZ, {"power"}},
        {"canopy", "family", REG_SZ, {"cross"}},
        {"canopy", "arm-ratio", REG_SZ, {"3.5"}},
        {"files", "lastSaveFolder", REG_SZ, {designs.path().toStdString()}},
        {"", "recentDesignFiles", REG_MULTI_SZ, {b, a}},
    };
    for (const Case& c : cases) {
      const std::string key =
          std::string(kProgramKey) + (*c.group != 0 ? std::string("\\") + c.group : "");
      const std::optional<win32_test::StoredValue> stored =
          win32_test::ReadValue(HKEY_CURRENT_USER, key, c.value);
      ASSERT_TRUE(stored.has_value()) << key << " " << c.value;
      EXPECT_EQ(stored->type, c.type) << c.value;
      EXPECT_EQ(TextsOf(*stored), c.texts) << c.value;
    }
    // Nothing went to an INI file as well.
    EXPECT_FALSE(QFile::exists(
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Velgora", "Velgora").fileName()));

    const std::vector<unsigned char> hem = {'3', '.', '7', '5', 0};
    ASSERT_TRUE(win32_test::WriteValue(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\pattern",
                                       "hemAllowance", REG_SZ, hem));
    EXPECT_EQ(FrmPattern::StoredEntries(kComma).texts.hemAllowance, "3,75");
  }
  win32_test::DeleteKeyTree(HKEY_CURRENT_USER, kProgramKey);
}

#endif
