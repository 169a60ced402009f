/*
 * Checks that a design's entries survive being saved and opened, and that bad input is refused
 * without touching what is on disk. Entries are texts in a locale; saving turns them into JSON
 * numbers and opening turns the numbers back into texts in the reader's locale. Both directions
 * also run the design's own checks, which work on a record and report to a progress sink that can
 * cancel them. Most tests go through a fixture with a temporary folder, and look at the outcome's
 * message and entries, the raw bytes and the folder's listing.
 */
#include "design_file/design_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "design/number_reading.h"
#include "pattern_files/pattern_files.h"
#include "tests/support/system_texts.h"

namespace {

const NumberLocale kPoint{"."};
const NumberLocale kComma{","};

// Doubles whose shortest text is long, or that sit at the ends of the range:
// a writer with 15 or 16 digits, or a reader that rounds twice, loses them.
const std::vector<double> kHardDoubles = {0.1,
                                          0.1 + 0.2,
                                          1.0 / 3,
                                          2.0 / 3 * 100,
                                          99.99999999999999,
                                          2.675,
                                          1e-5,
                                          5e-324,
                                          2.2250738585072014e-308,
                                          1.7976931348623157e308,
                                          9007199254740993.0,
                                          123456789012345678.0,
                                          1e23,
                                          8.9};

// Compares the bits, because == would take 0.0 and -0.0 for equal and a lost sign would go
// unnoticed.
bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ShortestNumberTextTest, ReadsBackToTheSameDoubleInEitherLocale) {
  for (const NumberLocale& locale : {kPoint, kComma}) {
    for (double v : kHardDoubles) {
      const std::string text = ShortestNumberText(v, locale);
      const std::optional<double> back = ReadNumber(text, locale);
      // Ends the test when nothing was read, so the optional is not dereferenced while empty.
      ASSERT_TRUE(back) << text;
      EXPECT_TRUE(SameDouble(*back, v)) << text;
    }
  }
  EXPECT_EQ(ShortestNumberText(100, kComma), "100");
  EXPECT_EQ(ShortestNumberText(0.1, kComma), "0,1");
  // The sum is the double just above the one written 0.3, so it takes 17 significant digits to
  // tell the two apart.
  EXPECT_EQ(ShortestNumberText(0.1 + 0.2, kPoint), "0.30000000000000004");
}

// QJsonDocument writes and reads its numbers itself: every finite double
// must come back bit for bit, or a saved design moves when it is opened.
TEST(DesignFileBytesTest, JsonNumbersReadBackToTheSameDouble) {
  DesignEntries entries = DefaultDesignEntries(kPoint);
  std::string reason;
  for (double v : kHardDoubles) {
    entries.thickness = ShortestNumberText(v, kPoint);
    // The negative goes into the diameter so that each value is tried with both signs. A negative
    // diameter would be refused when opening a file; the two functions called here convert between
    // entries and bytes without that check.
    entries.design.diameter = ShortestNumberText(-v, kPoint);
    const std::optional<QByteArray> bytes = DesignFileBytes(entries, kPoint, reason);
    ASSERT_TRUE(bytes) << reason;
    // Written with a decimal point and parsed for a comma locale, so a text passed through
    // unchanged would not read back.
    const std::optional<DesignEntries> back = ParseDesignFile(*bytes, kComma, reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_TRUE(SameDouble(*ReadNumber(back->thickness, kComma), v)) << back->thickness;
    EXPECT_TRUE(SameDouble(*ReadNumber(back->design.diameter, kComma), -v))
        << back->design.diameter;
  }
}

// A seeded sweep over bit patterns: the corners above are not all there is.
TEST(DesignFileBytesTest, RandomDoublesReadBackToTheSameDouble) {
  // The fixed start makes each run draw the same sequence, so a failure can be repeated. It must
  // not be zero, because the shifts and exclusive ors below would turn zero into zero for ever.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  QJsonArray numbers;
  std::vector<double> written;
  while (written.size() < 20000) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    double v;
    // Copying the bytes reinterprets the 64 bits as a double without breaking the aliasing rules
    // that a pointer cast would.
    std::memcpy(&v, &state, sizeof v);
    // NaN and the infinities are no JSON numbers; -0 is written as 0.
    if (!std::isfinite(v) || v == 0) {
      // A rejected draw is not counted, so the loop goes on until 20000 usable numbers are
      // collected. About one draw in 2048 has the exponent of an infinity or NaN.
      continue;
    }
    numbers.append(v);
    written.push_back(v);
  }
  const QJsonArray back =
      QJsonDocument::fromJson(QJsonDocument(numbers).toJson(QJsonDocument::Compact)).array();
  // A different length ends the test here, before the elements are compared index by index.
  ASSERT_EQ(back.size(), static_cast<qsizetype>(written.size()));
  for (std::size_t i = 0; i < written.size(); ++i) {
    ASSERT_TRUE(SameDouble(back[static_cast<qsizetype>(i)].toDouble(), written[i]))
        << ShortestNumberText(written[i], kPoint);
  }
}

// Qt reports the owner's permissions twice, as Owner and as User.
QFile::Permissions OwnerGroupOther(const QString& path) {
  // Masking out the User copies lets a result compare equal to flags given as Owner, Group and
  // Other alone; otherwise ReadOwner would come back as ReadOwner with ReadUser.
  return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// GoogleTest builds a new fixture for each test, so each one has its own empty folder and file
// names may repeat between tests. The folder goes when the fixture is destroyed.
class DesignFileTest : public testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  // Replaces whatever the file held and returns its path, so that a call can be nested as in
  // Open(Write(...)). The QFile closes at the end of the function, which flushes the bytes before
  // another reader opens the path.
  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = PathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }

  // A file that cannot be opened gives the same empty array as an empty file; a test that expects
  // empty bytes needs the folder listing as well to know that the file is there.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Each call gets a fresh record, so nothing is carried from one open or save to the next, and
  // the outcome is all a test sees. The locale is the one in which the entries' texts come back.
  DesignFileOutcome Open(const QString& path, const NumberLocale& locale = kPoint) {
    DesignRecord record;
    return OpenDesignFile(FileNameBytes(path), locale, record, sink_);
  }

  // The locale must be the one the entries were written in: it decides how "0,1" is read before
  // the number goes into the file.
  DesignFileOutcome Save(const QString& path, const DesignEntries& entries,
                         const NumberLocale& locale = kPoint) {
    DesignRecord record;
    return SaveDesignFile(FileNameBytes(path), entries, locale, record, sink_);
  }

  // Tests compare this list with the single name they expect, so an extra file left beside the
  // design by a save makes them fail.
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files); }

  QTemporaryDir dir_;
  NullProgressSink sink_;
};

// Every entry away from its default, with texts that only an exact writer
// brings back.
DesignEntries Changed(const NumberLocale& locale) {
  // Starting from the defaults means that an entry not assigned below, such as the altitude or the
  // canopy, keeps its default text.
  DesignEntries entries = DefaultDesignEntries(locale);
  // The same doubles are written for whichever locale is given, so Changed(kComma) and
  // Changed(kPoint) differ in their texts but describe the same numbers.
  const auto text = [&](double v) { return ShortestNumberText(v, locale); };
  // The braces fill the members by position, so reordering the struct's members changes which
  // entry each number goes to.
  entries.design = {text(99.99999999999999),  text(100.0 / 3), text(0.1 + 0.2), text(8.9),
                    text(12.000000000000002), text(2.675)};
  entries.algorithm = ProfileAlgorithm::kAngleRepetition;
  entries.thickness = text(1e-5);
  entries.density = text(1.0 / 7);
  entries.pattern = {text(1.1), text(0.30000000000000004), text(12.5), text(0.7)};
  entries.paper = PaperKind::Letter;
  entries.units = "in";
  entries.flight.texts.payloadMass = text(150.25);
  entries.flight.texts.includeCanopyMass = false;
  entries.flight.texts.cd = text(1.5);
  entries.flight.texts.cdArea = CdArea::kOpening;
  entries.flight.texts.temperature = text(12.5);
  entries.flight.texts.dropHeight = text(0.1 + 29.9);
  entries.flight.texts.windSpeed = text(4.5);
  entries.flight.texts.windHeight = text(20);
  entries.flight.texts.windProfile = WindProfile::kPowerLaw;
  entries.flight.texts.maxLandingEnergy = text(101.69);
  entries.flight.texts.maxDrift = text(762);
  entries.flight.texts.minTimeAloft = text(5.5);
  entries.flight.units = "imperial";
  entries.flight.sizeFor = "time";
  entries.flight.target = text(8);
  entries.fabric.texts = {text(140.5), text(0.5), text(9)};
  entries.fabric.grain = FabricGrain::Bias;
  return entries;
}

// Compares the texts themselves, so "1" and "1.0" would count as different. The checks do not stop
// at the first difference, which lets one run show every entry that was lost. A new entry must be
// added here by hand, or the round-trip tests will not notice when it is dropped; the canopy is
// the exception, compared as a whole by its own operator.
void ExpectSameEntries(const DesignEntries& a, const DesignEntries& b) {
  EXPECT_EQ(a.design.diameter, b.design.diameter);
  EXPECT_EQ(a.design.height, b.design.height);
  EXPECT_EQ(a.design.overhang, b.design.overhang);
  EXPECT_EQ(a.design.panels, b.design.panels);
  EXPECT_EQ(a.design.points, b.design.points);
  EXPECT_EQ(a.design.precision, b.design.precision);
  EXPECT_EQ(a.algorithm, b.algorithm);
  EXPECT_EQ(a.thickness, b.thickness);
  EXPECT_EQ(a.density, b.density);
  EXPECT_EQ(a.pattern.seamAllowance, b.pattern.seamAllowance);
  EXPECT_EQ(a.pattern.hemAllowance, b.pattern.hemAllowance);
  EXPECT_EQ(a.pattern.ventDiameter, b.pattern.ventDiameter);
  EXPECT_EQ(a.pattern.ventAllowance, b.pattern.ventAllowance);
  EXPECT_EQ(a.paper, b.paper);
  EXPECT_EQ(a.units, b.units);
  const FlightTexts& f = a.flight.texts;
  const FlightTexts& g = b.flight.texts;
  EXPECT_EQ(f.payloadMass, g.payloadMass);
  EXPECT_EQ(f.includeCanopyMass, g.includeCanopyMass);
  EXPECT_EQ(f.cd, g.cd);
  EXPECT_EQ(f.cdArea, g.cdArea);
  EXPECT_EQ(f.altitude, g.altitude);
  EXPECT_EQ(f.temperature, g.temperature);
  EXPECT_EQ(f.airDensity, g.airDensity);
  EXPECT_EQ(f.dropHeight, g.dropHeight);
  EXPECT_EQ(f.deploySpeed, g.deploySpeed);
  EXPECT_EQ(f.cx, g.cx);
  EXPECT_EQ(f.lineFactor, g.lineFactor);
  EXPECT_EQ(f.windSpeed, g.windSpeed);
  EXPECT_EQ(f.windHeight, g.windHeight);
  EXPECT_EQ(f.windProfile, g.windProfile);
  EXPECT_EQ(f.maxLandingEnergy, g.maxLandingEnergy);
  EXPECT_EQ(f.maxDrift, g.maxDrift);
  EXPECT_EQ(f.minTimeAloft, g.minTimeAloft);
  EXPECT_EQ(f.maxTimeAloft, g.maxTimeAloft);
  EXPECT_EQ(a.flight.units, b.flight.units);
  EXPECT_EQ(a.flight.sizeFor, b.flight.sizeFor);
  EXPECT_EQ(a.flight.target, b.flight.target);
  EXPECT_EQ(a.flight.measuredRate, b.flight.measuredRate);
  EXPECT_EQ(a.fabric.texts.rollWidth, b.fabric.texts.rollWidth);
  EXPECT_EQ(a.fabric.texts.gap, b.fabric.texts.gap);
  EXPECT_EQ(a.fabric.texts.pieces, b.fabric.texts.pieces);
  EXPECT_EQ(a.fabric.grain, b.fabric.grain);
  EXPECT_EQ(a.canopy, b.canopy);
}

TEST_F(DesignFileTest, SaveThenOpenGivesTheSameEntries) {
  const QString path = PathOf("round.velgora");
  const DesignEntries entries = Changed(kPoint);
  const DesignFileOutcome saved = Save(path, entries);
  ASSERT_TRUE(saved.Succeeded()) << saved.message;
  const DesignFileOutcome opened = Open(path);
  ASSERT_TRUE(opened.Succeeded()) << opened.message;
  // Guards the dereference on the next line.
  ASSERT_TRUE(opened.entries);
  ExpectSameEntries(*opened.entries, entries);
  // Besides the contents, this checks that saving leaves no other file in the folder.
  EXPECT_EQ(Entries(), QStringList{"round.velgora"});
}

// The wind and the limits are members of the flight group once they differ
// from their defaults; an empty Cd, the default canopy's, is null.
TEST_F(DesignFileTest, TheWindTheLimitsAndTheDefaultCdAreKept) {
  const QString path = PathOf("wind.velgora");
  DesignEntries entries = DefaultDesignEntries(kPoint);
  ASSERT_TRUE(Save(path, entries).Succeeded());
  // The JSON is parsed directly instead of through Open, because opening fills in defaults and
  // would hide whether a member was written at all.
  QJsonObject flight = QJsonDocument::fromJson(Read(path)).object().value("flight").toObject();
  for (const char* member : {"wind_speed", "wind_height", "wind_profile", "max_energy", "max_drift",
                             "min_time_aloft", "max_time_aloft"}) {
    // At their defaults these members are left out of the file altogether, not written as null or
    // zero.
    EXPECT_FALSE(flight.contains(member)) << member;
  }
  entries.flight.texts.cd = "";
  entries.flight.texts.windSpeed = "5";
  entries.flight.texts.windProfile = WindProfile::kPowerLaw;
  entries.flight.texts.maxTimeAloft = "120";
  ASSERT_TRUE(Save(path, entries).Succeeded());
  flight = QJsonDocument::fromJson(Read(path)).object().value("flight").toObject();
  EXPECT_TRUE(flight.value("cd").isNull());
  // The text "5" has become a JSON number; a string "5" would not compare equal.
  EXPECT_EQ(flight.value("wind_speed"), QJsonValue(5));
  EXPECT_EQ(flight.value("wind_profile"), QJsonValue("power"));
  EXPECT_EQ(flight.value("max_time_aloft"), QJsonValue(120));
  // The second save wrote members for the changed entries alone; the drift limit is still at its
  // default and stays out.
  EXPECT_FALSE(flight.contains("max_drift"));
  const DesignFileOutcome opened = Open(path);
  ASSERT_TRUE(opened.Succeeded()) << opened.message;
  ExpectSameEntries(*opened.entries, entries);
}

// The file holds numbers, not texts: what a decimal comma wrote, a decimal
// point reads, and the reverse.
TEST_F(DesignFileTest, ACommaLocaleAndTheCLocaleReadEachOthersFiles) {
  const struct {
    NumberLocale from;
    NumberLocale to;
  } cases[] = {{kComma, kPoint}, {kPoint, kComma}};
  for (const auto& c : cases) {
    // Both rounds use one path, so the second save replaces the file of the first.
    const QString path = PathOf("locale.velgora");
    ASSERT_TRUE(Save(path, Changed(c.from), c.from).Succeeded());
    const DesignFileOutcome opened = Open(path, c.to);
    ASSERT_TRUE(opened.Succeeded()) << opened.message;
    // The expected entries are built for the reader's locale: 1/7 saved as "0,14285714285714285"
    // must come back as "0.14285714285714285" when the reader uses a point.
    ExpectSameEntries(*opened.entries, Changed(c.to));
  }
  // With a single digit before the exponent there is no separator to translate, so this text is
  // the same in both locales.
  EXPECT_EQ(Changed(kComma).thickness, "1e-05");
  EXPECT_EQ(Changed(kComma).density, "0,14285714285714285");
}

TEST_F(DesignFileTest, TheFileHoldsJsonNumbersInItsGroups) {
  const QString path = PathOf("plain.velgora");
  // Saving from the comma locale makes the number checks below count: the thickness text is
  // "0,01", yet the file must hold 0.01.
  ASSERT_TRUE(Save(path, DefaultDesignEntries(kComma), kComma).Succeeded());
  const QJsonObject root = QJsonDocument::fromJson(Read(path)).object();
  EXPECT_EQ(root.value("format"), QJsonValue("velgora-design"));
  EXPECT_EQ(root.value("version"), QJsonValue(1));
  const QJsonObject design = root.value("design").toObject();
  EXPECT_EQ(design.value("diameter"), QJsonValue(100));
  EXPECT_EQ(design.value("panels"), QJsonValue(8));
  EXPECT_EQ(design.value("algorithm"), QJsonValue("tangent"));
  const QJsonObject material = root.value("material").toObject();
  EXPECT_EQ(material.value("thickness"), QJsonValue(0.01));
  EXPECT_EQ(material.value("density"), QJsonValue(0.1));
  const QJsonObject pattern = root.value("pattern").toObject();
  EXPECT_EQ(pattern.value("hem_allowance"), QJsonValue(2));
  EXPECT_EQ(pattern.value("units"), QJsonValue("mm"));
  // No paper chosen: the one of the locale that opens the file.
  EXPECT_TRUE(pattern.value("paper").isUndefined());
  // Both groups are written even when the entries are at their defaults, unlike some of the
  // members inside them.
  EXPECT_TRUE(root.value("flight").isObject());
  EXPECT_TRUE(root.value("fabric").isObject());
}

// A family is kept with its parameters in a version 2 file; the dome's
// design entries stay beside it. A version 1 file, which has no canopy,
// opens as the dome.
TEST_F(DesignFileTest, AFamilyIsSavedAsVersionTwoAndAVersionOneFileIsADome) {
  DesignEntries entries = Changed(kComma);
  entries.pattern.ventDiameter = "0";
  entries.canopy.family = "parasheet";
  entries.canopy.sizeBy = "natural";
  // A comma text again, so that the canopy's size is shown to pass through the locale like the
  // other numbers; the file holds 60.96.
  entries.canopy.size = "60,96";
  entries.canopy.sides = "8";
  entries.canopy.across = "corners";
  const QString path = PathOf("hexagon.velgora");
  const DesignFileOutcome saved = Save(path, entries, kComma);
  ASSERT_TRUE(saved.Succeeded()) << saved.message;
  const QJsonObject root = QJsonDocument::fromJson(Read(path)).object();
  // The version follows the content: the same writer gives version 1 for the default entries and 2
  // once another family is chosen.
  EXPECT_EQ(root.value("version"), QJsonValue(2));
  const QJsonObject canopy = root.value("canopy").toObject();
  EXPECT_EQ(canopy.value("family"), QJsonValue("parasheet"));
  EXPECT_EQ(canopy.value("size_by"), QJsonValue("natural"));
  EXPECT_EQ(canopy.value("size"), QJsonValue(60.96));
  EXPECT_EQ(canopy.value("sides"), QJsonValue(8));
  EXPECT_EQ(canopy.value("across"), QJsonValue("corners"));
  const DesignFileOutcome opened = Open(path, kComma);
  ASSERT_TRUE(opened.Succeeded()) << opened.message;
  ExpectSameEntries(*opened.entries, entries);

  const DesignFileOutcome old = Open(Write(
      "old.velgora", R"({"format": "velgora-design", "version": 1, "design": {"panels": 6}})"));
  ASSERT_TRUE(old.Succeeded()) << old.message;
  // With no canopy group the texts equal a default-constructed CanopyTexts, whose family is the
  // dome.
  EXPECT_EQ(old.entries->canopy, CanopyTexts{});
  EXPECT_EQ(old.entries->canopy.family, "dome");
}

TEST_F(DesignFileTest, MissingGroupsAndMembersTakeTheirDefaults) {
  // Nothing but the two header members is given. The defaults must come in the locale of whoever
  // opens the file, hence "0,01" for the thickness.
  const DesignFileOutcome bare =
      Open(Write("bare.velgora", R"({"format": "velgora-design", "version": 1})"), kComma);
  ASSERT_TRUE(bare.Succeeded()) << bare.message;
  ExpectSameEntries(*bare.entries, DefaultDesignEntries(kComma));
  EXPECT_EQ(bare.entries->thickness, "0,01");

  const DesignFileOutcome some = Open(Write("some.velgora", R"({"format": "velgora-design",
      "version": 1, "design": {"diameter": 120.5}, "pattern": {"paper": "a3"}})"));
  ASSERT_TRUE(some.Succeeded()) << some.message;
  // The design group is present but holds the diameter alone, so the height, panels and the rest
  // are filled in member by member, not group by group.
  DesignEntries expected = DefaultDesignEntries(kPoint);
  expected.design.diameter = "120.5";
  expected.paper = PaperKind::A3;
  ExpectSameEntries(*some.entries, expected);
}

// A file holds the choices: a design whose pieces no default roll holds,
// more panels than the layout lays out, or a profile the pattern cannot cut,
// is the layout's or the pattern's to refuse when asked for, not the file's.
TEST_F(DesignFileTest, ChoicesOnlyALaterStepRefusesAreSavedAndOpened) {
  // For scale, a rim 300 cm across shared by 4 panels gives each about 300 x pi / 4 = 236 cm of
  // it. The other cases have 1001 panels, and a coarse profile of 5 points with a precision of 0.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"wide",
       R"({"format": "velgora-design", "version": 1,
           "design": {"diameter": 300, "height": 150, "panels": 4}})"},
      {"many",
       R"({"format": "velgora-design", "version": 1, "design": {"panels": 1001, "overhang": 0}})"},
      {"coarse",
       R"({"format": "velgora-design", "version": 1, "design": {"algorithm": "angle",
           "precision": 0, "points": 5, "overhang": 0}})"},
  };
  for (const auto& c : cases) {
    const QString path = Write(QString::fromLatin1(c.name) + ".velgora", c.bytes);
    const DesignFileOutcome opened = Open(path);
    ASSERT_TRUE(opened.entries) << c.name << ": " << opened.message;
    // Saving runs the checks again, so entries that opened must also be accepted when written back
    // unchanged.
    EXPECT_TRUE(Save(path, *opened.entries).Succeeded()) << c.name;
  }
}

TEST_F(DesignFileTest, MembersItDoesNotKnowAreKeptOnTheNextSave) {
  // Unknown members are placed at the root, inside known groups and as a whole group of their own,
  // since each level has to carry them through.
  const QString path = Write("future.velgora", R"({"format": "velgora-design", "version": 1,
      "comment": "for the 2027 season", "design": {"diameter": 90, "colour": "orange"},
      "flight": {"payload_mass": 150, "wind": [3, 5]}, "fabric": {"roll_width": 140},
      "rigging": {"swivel": true}})");
  DesignFileOutcome opened = Open(path);
  ASSERT_TRUE(opened.Succeeded()) << opened.message;
  // A known entry is changed between opening and saving, so the file is really written anew and
  // the unknown members must travel with the entries.
  opened.entries->design.height = "45";
  ASSERT_TRUE(Save(path, *opened.entries).Succeeded());

  const QJsonObject root = QJsonDocument::fromJson(Read(path)).object();
  EXPECT_EQ(root.value("comment"), QJsonValue("for the 2027 season"));
  EXPECT_EQ(root.value("rigging"), QJsonValue(QJsonObject{{"swivel", true}}));
  const QJsonObject design = root.value("design").toObject();
  EXPECT_EQ(design.value("colour"), QJsonValue("orange"));
  EXPECT_EQ(design.value("diameter"), QJsonValue(90));
  EXPECT_EQ(design.value("height"), QJsonValue(45));
  // "wind" is not among the flight group's own members, whose names are longer, such as
  // "wind_speed"; its array must come back untouched.
  EXPECT_EQ(root.value("flight").toObject().value("wind"), QJsonValue(QJsonArray{3, 5}));
  EXPECT_EQ(root.value("fabric").toObject().value("roll_width"), QJsonValue(140));
}

// One refused file. The name also becomes part of the test's name, so it must be unique and made
// of letters and digits that GoogleTest accepts there.
struct BadFile {
  const char* name;
  QByteArray bytes;
  std::string message;  // after "bad.velgora cannot be opened.  "
};

// GoogleTest finds this through the type's namespace and prints the name for a failing case in
// place of the raw bytes of the object.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

// A file with one member changed from a good one.
QByteArray With(const char* group, const char* member, const QJsonValue& value) {
  // Everything not given falls back to its default, so a refusal can be traced to the one value.
  // With("design", "diameter", 0) leaves the height and the panels valid.
  QJsonObject root{{"format", "velgora-design"}, {"version", 1}};
  QJsonObject inner;
  inner.insert(QString::fromLatin1(member), value);
  root.insert(QString::fromLatin1(group), inner);
  return QJsonDocument(root).toJson();
}

const std::string kDesignCannot = "The parachute cannot be generated because ";
const std::string kPatternCannot = "The pattern cannot be made because ";

// The parameter interface adds GetParam to the fixture, so each case runs with a folder of its
// own.
class BadFileTest : public DesignFileTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsRefusedWithItsMessageAndLeftAsItWas) {
  const BadFile& c = GetParam();
  const QString path = Write("bad.velgora", c.bytes);
  const DesignFileOutcome opened = Open(path);
  EXPECT_FALSE(opened.entries);
  // The message starts with the bare file name, without the folder.
  EXPECT_EQ(opened.message, "bad.velgora cannot be opened.  " + c.message);
  // Refusing must not alter the file, even when its contents make no sense.
  EXPECT_EQ(Read(path), c.bytes);
  EXPECT_EQ(Entries(), QStringList{"bad.velgora"});
}

// Lines and columns count from 1: "tru" starts at column 41, and the truncated text is reported at
// column 17, one past its last character. The overhang's limit of 19.63 cm matches half a panel's
// share of the default rim, 100 x pi / 8 / 2. In StepCounts, 30000 points and a precision of 6 are
// each within their own limits and are refused together. The UTF-16 bytes need an explicit length
// of 8, because a plain literal would end at its first zero byte. The lambda at the end names each
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    testing::Values(
        BadFile{"Empty", "", "The file is empty."},
        BadFile{"OnlySpaces", " \n\t\n", "The file is empty."},
        BadFile{"NotJson", "diameter = 100\n",
                "The file is not JSON: illegal value at line 1, column 1."},
        BadFile{"Misspelt", R"({"format": "velgora-design", "version": tru})",
                "The file is not JSON: illegal value at line 1, column 41."},
        BadFile{"Truncated",
                "{\"format\": \"velgora-design\",\n \"version\": 1,\n \"design\": {\"dia",
                "The file is not JSON: unterminated string at line 3, column 17."},
        BadFile{"TrailingGarbage", R"({"format": "velgora-design", "version": 1} x)",
                "The file is not JSON: garbage at the end of the document at line 1, column 44."},
        BadFile{"AnArray", "[100, 50, 10]", "The file is not a Velgora design."},
        // JSON all the same, which Qt's parser takes only inside an array.
        BadFile{"ANumber", "1", "The file is not a Velgora design."},
        BadFile{"Null", " null\n", "The file is not a Velgora design."},
        BadFile{"AString", "\"x\"", "The file is not a Velgora design."},
        // Beyond a double either way: the field's range, as typing it meets.
        BadFile{"AboveADouble",
                R"({"format": "velgora-design", "version": 1, "note": "a \" 1e-999",
                    "design": {"diameter": 1e400}})",
                kDesignCannot + "the diameter must be at most 10000 cm."},
        BadFile{"BelowADouble",
                R"({"format": "velgora-design", "version": 1, "design": {"height": -1e-400}})",
                kDesignCannot + "the height must be greater than zero."},
        BadFile{"AnotherProgramsJson", R"({"type": "FeatureCollection", "features": []})",
                "The file is not a Velgora design."},
        BadFile{"NoVersion", R"({"format": "velgora-design"})",
                "The file is not a Velgora design: its version is not a whole number from 1."},
        BadFile{"VersionAsText", R"({"format": "velgora-design", "version": "1"})",
                "The file is not a Velgora design: its version is not a whole number from 1."},
        BadFile{"Version3", R"({"format": "velgora-design", "version": 3})",
                "The file was written by a newer Velgora (design file version 3); this version "
                "reads version 2."},
        BadFile{"UnknownFamily",
                R"({"format": "velgora-design", "version": 2, "canopy": {"family": "ringsail"}})",
                "Velgora does not know the canopy family \"ringsail\"."},
        BadFile{"FamilyNotAWord",
                R"({"format": "velgora-design", "version": 2, "canopy": {"family": 3}})",
                R"("family" in "canopy" must be a word in quotes.)"},
        BadFile{"FamilyRefused",
                R"({"format": "velgora-design", "version": 2,
                    "canopy": {"family": "conical", "cone_angle": 45}})",
                "The canopy cannot be made because the cone angle must be from 10 to 30 "
                "degrees."},
        BadFile{"StringForANumber", With("design", "diameter", "100"),
                R"("diameter" in "design" must be a number.)"},
        BadFile{"NullForANumber", With("material", "density", QJsonValue()),
                R"("density" in "material" must be a number.)"},
        BadFile{"GroupNotAnObject", R"({"format": "velgora-design", "version": 1, "design": 5})",
                R"("design" must be an object of named values.)"},
        BadFile{"UnknownAlgorithm", With("design", "algorithm", "spline"),
                R"("algorithm" in "design" must be "angle" or "tangent".)"},
        BadFile{"UnknownPaper", With("pattern", "paper", "a5"),
                R"("paper" in "pattern" must be "a4", "letter", "a3", "legal" or "single".)"},
        BadFile{"UnknownUnits", With("pattern", "units", "cm"),
                R"("units" in "pattern" must be "mm" or "in".)"},
        BadFile{"FlightTextForANumber", With("flight", "payload_mass", "150 g"),
                R"("payload_mass" in "flight" must be a number.)"},
        BadFile{"FlightSwitch", With("flight", "canopy_mass", 1),
                R"("canopy_mass" in "flight" must be true or false.)"},
        BadFile{"FlightNullForANumber", With("flight", "altitude", QJsonValue()),
                R"("altitude" in "flight" must be a number.)"},
        BadFile{"PayloadMass", With("flight", "payload_mass", -5),
                "The payload mass must be from 0.001 to 1000000 g."},
        BadFile{"DropHeight", With("flight", "drop_height", 0),
                "The drop height must be more than 0 and at most 100000 m."},
        BadFile{"RollWidth", With("fabric", "roll_width", 1e15),
                "The fabric layout cannot be made because the roll width must be at most 1000 "
                "cm."},
        BadFile{"GapTooWide", With("fabric", "gap", 1e308),
                "The fabric layout cannot be made because the gap must be at most 100 mm."},
        BadFile{"MaterialBeyondADouble", With("material", "density", 1e308),
                "The volume and mass cannot be calculated because they are too large for this "
                "thickness and density."},
        BadFile{"Gap", With("fabric", "gap", -1),
                "The fabric layout cannot be made because the gap must not be negative."},
        BadFile{"FabricGrain", With("fabric", "grain", "diagonal"),
                R"("grain" in "fabric" must be "along", "across" or "bias".)"},
        BadFile{"Diameter", With("design", "diameter", 0),
                kDesignCannot + "the diameter must be greater than zero."},
        BadFile{"Height", With("design", "height", -1),
                kDesignCannot + "the height must be greater than zero."},
        BadFile{"Panels", With("design", "panels", 2.99),
                kDesignCannot + "there must be at least three panels."},
        BadFile{
            "Overhang", With("design", "overhang", 20),
            kDesignCannot + "the overhang is too long.  The overhang must be less than 19.63 cm."},
        BadFile{"Points", With("design", "points", 40000),
                kDesignCannot + "at most 32767 points can be calculated."},
        BadFile{"Precision", With("design", "precision", 10.5),
                kDesignCannot + "the precision factor is not valid.  Valid precision factors "
                                "range from 0.0 to 10.0."},
        BadFile{"Thickness", With("material", "thickness", -0.01),
                "The volume and mass cannot be calculated because the thickness must not be "
                "negative."},
        BadFile{"Density", With("material", "density", -1),
                "The volume and mass cannot be calculated because the density must not be "
                "negative."},
        BadFile{"StepCounts",
                R"({"format": "velgora-design", "version": 1,
                    "design": {"points": 30000, "precision": 6}})",
                kDesignCannot + "the precision factor is too high for this number of points."},
        BadFile{"SeamAllowance", With("pattern", "seam_allowance", -1),
                kPatternCannot + "the seam allowance must not be negative."},
        BadFile{"HemAllowance", With("pattern", "hem_allowance", 101),
                kPatternCannot + "the hem allowance must be at most 100 cm."},
        BadFile{"VentDiameter", With("pattern", "vent_diameter", 100),
                kPatternCannot + "the vent diameter must be smaller than the diameter (100 cm)."},
        BadFile{"VentAllowance", With("pattern", "vent_allowance", -0.5),
                kPatternCannot + "the vent allowance must not be negative."},
        BadFile{"TenMegabytes",
                QByteArray(R"({"format": "velgora-design", "version": 1, "note": ")") +
                    QByteArray(10 * 1024 * 1024, 'x') + "\"}",
                "The file is larger than a design file can be (1048576 bytes)."},
        BadFile{"InvalidUtf8", "{\"format\": \"velgora-design\",\n \"note\": \"caf\xe9\"}",
                "The file is not UTF-8 text (line 2, column 14)."},
        BadFile{"Utf16", QByteArray("{\0\"\0f\0\"\0", 8),
                "The file is not UTF-8 text (line 1, column 2)."}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The name's rule, whatever the file holds; in any case.
TEST_F(DesignFileTest, OnlyANameEndingInTheSuffixOpens) {
  const QString saved = PathOf("design.VelGora");
  ASSERT_TRUE(Save(saved, DefaultDesignEntries(kPoint)).Succeeded());
  EXPECT_TRUE(Open(saved).Succeeded());
  const QString other = PathOf("design.json");
  // The copy has the same bytes as the file that just opened, so the name alone can be the cause
  // of the refusal.
  ASSERT_TRUE(QFile::copy(saved, other));
  const DesignFileOutcome opened = Open(other);
  EXPECT_FALSE(opened.entries);
  EXPECT_EQ(opened.message,
            "design.json cannot be opened.  A design file's name ends in .velgora.");
  // The dot belongs to the suffix, so "avelgora" fails while ".velgora", with nothing before it,
  // passes. The suffix must come last, and its case does not matter.
  for (const auto& [name, design] :
       std::vector<std::pair<std::string, bool>>{{"a.velgora", true},
                                                 {"A.VELGORA", true},
                                                 {".velgora", true},
                                                 {"a.velgora.json", false},
                                                 {"avelgora", false},
                                                 {"velgora", false},
                                                 {"", false}}) {
    EXPECT_EQ(IsDesignFileName(name), design) << name;
  }
}

TEST_F(DesignFileTest, AFileThatIsNotThereIsNamedWithTheReason) {
  // The end of the message is the system's own wording, taken from the shared test texts.
  const DesignFileOutcome opened = Open(PathOf("gone.velgora"));
  EXPECT_FALSE(opened.entries);
  EXPECT_EQ(opened.message,
            "gone.velgora cannot be opened.  The file cannot be read: " + kNoSuchFile + ".");
}

// Cancels the check's generation at its first step.
class CancellingSink final : public ProgressSink {
 public:
  // Holds a reference to the record that is also handed to the open or save under test; the record
  // must be the same object and outlive the sink, or the flag would not reach the running
  // generation.
  explicit CancellingSink(DesignRecord& record) : record_(record) {}
  void SetPoints(const int16_t&) override {}
  void Show() override {}
  void UpdateProgress(const int32_t&, const int16_t&) override {}
  // Stands in for a user pressing Cancel while events are handled: the flag goes into the record
  // that the generation works on.
  void LetEventsRun() override { record_.bCancel = true; }
  void Hide() override {}

 private:
  DesignRecord& record_;
};

TEST_F(DesignFileTest, ACancelledCheckHasNotSucceededAndWritesNothing) {
  const QString path = PathOf("cancelled.velgora");
  ASSERT_TRUE(Save(path, DefaultDesignEntries(kPoint)).Succeeded());
  const QByteArray written = Read(path);
  DesignEntries changed = DefaultDesignEntries(kPoint);
  // A diameter other than the saved one makes a write visible: if the cancelled save went through,
  // the bytes compared at the end would differ.
  changed.design.diameter = "120";
  {
    // Each attempt has its own record in its own scope, so the flag set during the open cannot be
    // what cancels the save. The functions are called directly because the fixture's helpers bring
    // their own record and sink.
    DesignRecord record;
    CancellingSink cancelling(record);
    const DesignFileOutcome opened =
        OpenDesignFile(QFile::encodeName(path).toStdString(), kPoint, record, cancelling);
    EXPECT_TRUE(opened.cancelled);
    EXPECT_FALSE(opened.Succeeded());
    EXPECT_FALSE(opened.entries);
    // A cancelled run has neither entries nor a message; the caller must look at the cancelled
    // flag to tell it from an error that needs reporting.
    EXPECT_EQ(opened.message, "");
  }
  {
    DesignRecord record;
    CancellingSink cancelling(record);
    const DesignFileOutcome saved =
        SaveDesignFile(QFile::encodeName(path).toStdString(), changed, kPoint, record, cancelling);
    EXPECT_TRUE(saved.cancelled);
    EXPECT_FALSE(saved.Succeeded());
    EXPECT_EQ(saved.message, "");
  }
  EXPECT_EQ(Read(path), written);
}

// The same checks as opening: a design that would be refused is never written.
TEST_F(DesignFileTest, SavingRefusesWhatOpeningWouldAndWritesNothing) {
  DesignEntries entries = DefaultDesignEntries(kPoint);
  // Larger than the default diameter of 100 cm, so it is the pattern's check that refuses, not the
  // reading of the number.
  entries.pattern.ventDiameter = "150";
  const DesignFileOutcome saved = Save(PathOf("vent.velgora"), entries);
  EXPECT_EQ(saved.message, "vent.velgora cannot be saved.  " + kPatternCannot +
                               "the vent diameter must be smaller than the diameter (100 cm).");
  // The target did not exist before, and a refused save must not create it, not even empty.
  EXPECT_EQ(Entries(), QStringList{});
}

TEST_F(DesignFileTest, SavingOverAFileKeepsItsPermissions) {
#ifdef _WIN32
  // The skip returns from the test, so nothing below it runs on Windows.
  GTEST_SKIP() << "Windows keeps no owner, group and other permissions, only a read-only flag";
#endif
  const QString path = Write("kept.velgora", "old");
  // Readable by the group but not by others. A replacement created with the common 0644 or with
  // owner-only permissions would differ, so the comparison shows that the old file's permissions
  // were carried over.
  const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(path, permissions));
  ASSERT_TRUE(Save(path, DefaultDesignEntries(kPoint)).Succeeded());
  EXPECT_TRUE(Open(path).Succeeded());
  EXPECT_EQ(OwnerGroupOther(path), permissions);
  EXPECT_EQ(Entries(), QStringList{"kept.velgora"});
}

#ifndef _WIN32
// A file-size limit makes the write fail even for root, who passes every
// permission; the old file must stay as it was.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit is lowered, because the default action of SIGXFSZ ends
  // the process; once ignored, a write beyond the limit fails with an error the save can report.
  // The new limit starts as a copy of the old one, so the hard limit stays as it was and the soft
  // one can be raised again without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undone in reverse order: the limit goes back first, so the old signal handler is not in force
  // while writes are still restricted.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler a second time, possibly while the first object
  // still needs them changed.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  // Both hold the process's state from before the constructor, for the destructor to put back.
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

#endif

TEST_F(DesignFileTest, AFailedSaveReportsTheReasonAndLeavesTheOldFile) {
  // The folder in the path does not exist, so the save fails without needing a limit or
  // permissions.
  const DesignFileOutcome missing =
      Save(PathOf("missing/design.velgora"), DefaultDesignEntries(kPoint));
  // The first 32 characters end after one blank. The full prefix has two, 33 in all, so a longer
  // message means that a reason follows; its wording is left open here.
  EXPECT_EQ(missing.message.substr(0, 32), "design.velgora cannot be saved. ");
  EXPECT_GT(missing.message.size(), 33u);
  // A failed save must not create the missing folder.
  EXPECT_FALSE(QDir(PathOf("missing")).exists());
#ifdef _WIN32
  GTEST_SKIP() << "a full disk needs a file-size limit, which Windows does not set per process";
#else
  const QByteArray old = R"({"format": "velgora-design", "version": 1})";
  const QString path = Write("full.velgora", old);
  const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(path, permissions));
  // Declared outside the block so that the outcome outlives the limit.
  DesignFileOutcome saved;
  {
    // A default design takes more than 64 bytes, so the write fails partway. The limit holds for
    // the whole process, so the block ends it before the checks below read files or report
    // anything.
    const FileSizeLimit limit(64);
    saved = Save(path, DefaultDesignEntries(kPoint));
  }
  EXPECT_EQ(saved.message, "full.velgora cannot be saved.  File too large.");
  // The old design must still be complete, which rules out truncating it before the new bytes are
  // known to be written.
  EXPECT_EQ(Read(path), old);
  EXPECT_EQ(OwnerGroupOther(path), permissions);
  // A partly written replacement must not be left beside the old file either.
  EXPECT_EQ(Entries(), QStringList{"full.velgora"});
#endif
}

}  // namespace
