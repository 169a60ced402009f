/*
 * Runs velgora-cli's commands on argument lists and compares exit status, standard output and
 * standard error with what is expected. The commands go through RunTool, except where a test hands
 * RunCli an earlier generation to see whether a report consumes it. Refusals form one table behind
 * a parameterised test: status 2 for numbers that cannot be used, 64 for a command line that is
 * not understood. Reports and refusals write the locale's decimal separator, so a test that
 * expects one there passes --locale or builds the text with UsersSeparator().
 */
#include "tools/cli.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/support/crlf_lines.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scoped_locale.h"
#include "tools/cli_design.h"

#include "tests/tools/run_tool.h"

namespace {

// The value of "name = value" in the record listing.
double RecordValue(const std::string& listing, const std::string& name) {
  // The line break before the name ties the match to the start of a line, so a name that ends
  // another name is not found inside it. The listing gets one in front as well, or its first line
  // could never match.
  const std::string key = "\n" + name + " = ";
  const std::size_t at = ("\n" + listing).find(key);
  if (at == std::string::npos) {
    // ASSERT_ macros return without a value and cannot be used in a function that returns a
    // double, so the failure is added by hand and the caller goes on with 0.
    ADD_FAILURE() << name << " missing";
    return 0;
  }
  // `at` counts in the copy with the extra line break, one place further than in the listing
  // itself, hence the - 1. For "nPoints = 10" as the first line, `at` is 0 and the key has 11
  // characters, so reading starts at 10, on the "10".
  return std::strtod(listing.c_str() + at + key.size() - 1, nullptr);
}

// Matches whole lines only: "nPoints = 1" is not found in "nPoints = 10". The line must end in a
// bare "\n", as the record listing's lines do; a line of the reports, which end in "\r\n", would
// not be found.
bool HasLine(const std::string& listing, const std::string& line) {
  return ("\n" + listing).find("\n" + line + "\n") != std::string::npos;
}

// Values are compared as printed, so the text of the first x pins all its digits, including the
// small excess over 50. With ten points the last index is 9, where x has come down to 0 and y is
// 50.
TEST(CliRecordTest, DefaultDesignHasTheKnownValues) {
  const ToolResult r = RunTool({"record"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(HasLine(r.out, "dPointArrayX[0] = 50.000000353749144")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "dPointArrayX[9] = 0"));
  EXPECT_TRUE(HasLine(r.out, "dPointArrayY[9] = 50"));
  EXPECT_TRUE(HasLine(r.out, "nPoints = 10"));
  EXPECT_TRUE(HasLine(r.out, "bCancel = false"));
  // Ten significant digits, as the panel geometry gives them.
  EXPECT_NEAR(RecordValue(r.out, "dOverhangRadius"), 24.27657110, 5e-9);
  // Each tolerance is half a unit of the last digit written: nine decimals here give 5e-10, seven
  // in the surface area give 5e-8.
  EXPECT_NEAR(RecordValue(r.out, "dOverhangAngle"), 1.884226313, 5e-10);
  EXPECT_NEAR(RecordValue(r.out, "dOverhangSurfaceArea"), 274.9163648, 5e-8);
}

// The progress line as the tool draws it: 40 places, one per 2.5%.
std::string ProgressLine(int point, int points, int percent) {
  // The division drops the fraction: 64% gives 2560 / 100 = 25 marks and 15 spaces, not 26 marks.
  const int filled = percent * 40 / 100;
  // The carriage return in front, with no line break behind, lets each report overwrite the one
  // before. The spaces keep the bar at 40 places however little is filled.
  return "\rpoint " + std::to_string(point) + "/" + std::to_string(points) + " [" +
         std::string(filled, '#') + std::string(40 - filled, ' ') + "] " + std::to_string(percent) +
         "%";
}

// The whole of standard error is compared, so a report drawn twice, one left out or a missing
// final line break fails the case.
TEST(CliProgressTest, DrawsEachReportOnceOnOneLineOfStandardError) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      // Two steps of one: 50% while point 1 is sought, 100% for point 2.
      {"Tangent Points, 3 points, precision 0",
       {"--points", "3", "--precision", "0"},
       ProgressLine(1, 3, 50) + ProgressLine(2, 3, 100) + "\n"},
      // Steps of a whole radian; the first chord of each point reaches the
      // spacing: angle 0 for point 1 (0%), angle 1 for point 2
      // (200 / pi = 63.7, so 64%).
      {"Angle Repetition, 3 points, precision 0",
       {"--points", "3", "--precision", "0", "--algorithm", "angle"},
       ProgressLine(1, 3, 0) + ProgressLine(2, 3, 64) + "\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"analysis", "--locale", "C", "--progress"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult shown = RunTool(args);
    EXPECT_EQ(shown.status, 0) << c.name;
    EXPECT_EQ(shown.err, c.err) << c.name;
    // Index 3 is "--progress", after "analysis", "--locale" and "C"; the erase depends on that
    // order in the list above. The second run then differs in nothing else, which shows that
    // drawing progress leaves the report unchanged.
    args.erase(args.begin() + 3);
    const ToolResult quiet = RunTool(args);
    EXPECT_EQ(quiet.err, "") << c.name << " without --progress";
    EXPECT_EQ(quiet.out, shown.out) << c.name;
  }
}

// A report takes an earlier generation of the design its options name, and
// only that: the earlier record carries a mark that no generation leaves
// (a negative percent error), so that the listing shows which was printed.
TEST(CliEarlierGenerationTest, AReportTakesAnEarlierGenerationOfItsDesignInsteadOfGenerating) {
  // The texts and the algorithm are the ones `options` spells out below; a change to one has to be
  // made in both, or the cases marked as taken no longer match.
  const CheckedDesign design{
      {"87.5", "41.25", "7.5", "10", "25", "3.5"}, ProfileAlgorithm::kAngleRepetition, {}};
  const std::vector<std::string> options = {
      "record", "--locale",    "C",   "--diameter",  "87.5", "--height",
      "41.25",  "--overhang",  "7.5", "--panels",    "10",   "--points",
      "25",     "--precision", "3.5", "--algorithm", "angle"};
  // Appends to the full option list, so an option may occur twice; the cases rely on the later one
  // winning. With "--points=26" after "--points 25" the run is for 26 points.
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = options;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Numbers decide, not spelling: 4.125e1 is 41.25, and 0 names the same algorithm as angle. The
  // other cases change one input each, which is enough to make the earlier generation useless.
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool taken;
  } cases[] = {
      {"the same texts", options, true},
      {"the same numbers written otherwise",
       with({"--diameter=87.50", "--height=4.125e1", "--precision=3.50", "--algorithm=0"}), true},
      {"another point count", with({"--points=26"}), false},
      {"another precision factor", with({"--precision=3.4"}), false},
      {"the other algorithm", with({"--algorithm=tangent"}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, because a run that takes the generation leaves the optional empty.
    std::optional<GeneratedDesign> earlier(std::in_place);
    earlier->design = design;
    RecordingSink sink(earlier->record);
    GenerateCheckedDesign(design, earlier->record, sink);
    // Shows that the generation really delivered its points before the record is marked; otherwise
    // an empty record could pass for an earlier one.
    ASSERT_EQ(sink.Count(RecordingSink::Kind::kSetPoints), 1);
    earlier->record.dPercentError = -1;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCli(c.args, out, err, nullptr, &earlier), 0) << err.str();
    EXPECT_EQ(HasLine(out.str(), "dPercentError = -1"), c.taken);
    // Taking the generation empties the caller's optional; a report for another design leaves it
    // where it was.
    EXPECT_EQ(earlier.has_value(), !c.taken);
  }
}

TEST(CliEarlierGenerationTest, TheSameGenerationIsTheSameNumbersInAnyLocale) {
  const InputTexts point{"87.5", "41.25", "7.5", "10", "25", "3.5"};
  // A count is rounded down: 10,9 panels are 10.
  const InputTexts comma{"87,5", "41,25", "7,5", "10,9", "25", "3,5"};
  const ProfileAlgorithm angle = ProfileAlgorithm::kAngleRepetition;
  EXPECT_TRUE(SameGeneration({point, angle, {"."}}, {comma, angle, {","}}));
  // Equal texts are not enough: under another separator "87.5" does not stand for the same number,
  // so the separator has to be part of the comparison.
  EXPECT_FALSE(SameGeneration({point, angle, {"."}}, {point, angle, {","}}));
  EXPECT_FALSE(
      SameGeneration({point, angle, {"."}}, {point, ProfileAlgorithm::kTangentPoints, {"."}}));
}

// The two runs must give the same listing, and the two HasLine checks make sure that the values
// were used, as two runs that both ignored their options would also agree.
TEST(CliOptionsTest, NameEqualsValueIsTheSameAsTheValueAfterTheName) {
  const ToolResult joined =
      RunTool({"record", "--diameter=80", "--points=12", "--algorithm=angle", "--locale=C"});
  const ToolResult apart = RunTool(
      {"record", "--diameter", "80", "--points", "12", "--algorithm", "angle", "--locale", "C"});
  ASSERT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(joined.out, apart.out);
  EXPECT_EQ(joined.err, "");
  EXPECT_TRUE(HasLine(joined.out, "dDiameter = 80"));
  EXPECT_TRUE(HasLine(joined.out, "nPoints = 12"));
  // An empty value after "=" is a value: the diameter text "" is not a number.
  const ToolResult empty = RunTool({"--diameter=", "--locale=C"});
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.err, "The parachute cannot be generated because the diameter is not a number.\n");
}

// 130 is the shell's status for a process ended by SIGINT: 128 plus the signal's number 2.
// Standard output must stay empty even for a command that would print several reports, so no
// partial result can be taken for a whole one.
TEST(CliInterruptTest, SetFlagCancelsWithNothingOnStandardOutput) {
  // The first list names its type because the loop deduces the element type from it; nested braces
  // alone would not compile.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"record"}, {"all", "--progress"}, {"--algorithm", "angle"}}) {
    const ToolResult r = RunTool(args, SIGINT);
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(r.out, "");
  }
}

// The decimal separator of the user's locale, the one velgora-cli takes when
// no --locale is given.
std::string UsersSeparator() {
#ifdef _WIN32
  // Asked through the older interface than the tool's, by number, not name.
  char separator[8] = {};
  // The result counts the terminating null: 0 is a failure and 1 an empty separator, so only more
  // than 1 means that there is text to use.
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1
             ? separator
             : ".";
#else
  return ".";  // the environment's, which the test pins
#endif
}

TEST(ScopedLocaleTest, PutsBackTheCLocaleAndTheEnvironment) {
  // Copied into a string, because the pointer setlocale returns may point to storage that the next
  // call overwrites.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char* environment = std::getenv("LC_ALL");
  // The optional keeps an unset variable apart from one set to the empty text, and holds a copy,
  // since the pointer from getenv need not survive a change of the environment.
  const std::optional<std::string> environmentBefore =
      environment != nullptr ? std::optional<std::string>(environment) : std::nullopt;
  {
    const ScopedLocale pinned("C");
    EXPECT_TRUE(pinned.Available());
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    ASSERT_NE(std::getenv("LC_ALL"), nullptr);
    EXPECT_STREQ(std::getenv("LC_ALL"), "C");
    // Made while `pinned` is still alive, so "C" is the state that a failed change must leave. At
    // the end of the block the two are destroyed in reverse order, and the checks after it see
    // what `pinned` puts back.
    const ScopedLocale unknown("xx_NOWHERE.UTF-8");
    EXPECT_FALSE(unknown.Available());
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C") << "an unknown locale changes nothing";
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  environment = std::getenv("LC_ALL");
  EXPECT_EQ(environment != nullptr ? std::optional<std::string>(environment) : std::nullopt,
            environmentBefore);
}

// Without --locale the separator in the message comes from outside the test. The pinned locale
// settles it where the environment decides; on Windows the user's setting does, so the expected
// text is built around UsersSeparator().
TEST(CliChecksTest, TooLongOverhangIsRefusedInTheEnvironmentLocale) {
  const ScopedLocale pinned("C");
  const ToolResult r = RunTool({"--overhang", "20"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "The parachute cannot be generated because the overhang is too long.  The overhang "
            "must be less than 19" +
                UsersSeparator() + "63 cm.\n");
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. With status 2 `err` is the whole of standard error; with 64 it is
// only how it begins.
struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err;
};

class CliRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliRefusalTest, PrintsTheMessageAndGeneratesNothing) {
  const RefusalCase& c = GetParam();
  std::vector<std::string> args = c.args;
  // Goes in front of the case's own arguments, so a case with a --locale of its own comes later
  // and is the one that counts, as UnknownLocale needs. It also means that options are accepted
  // before the command.
  args.insert(args.begin(), {"--locale", "C"});
  const ToolResult r = RunTool(args);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
  if (c.status == 64) {
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
  } else {
    EXPECT_EQ(r.err, c.err);
  }
}

const std::string kCannot = "The parachute cannot be generated because ";

// The cases also fix which message wins. With diameter and height both zero, the diameter is
// named. Numbers beyond a double, such as 1e309 or 400 digits, are too large rather than "not a
// number", and -1e309 is negative. A thickness of 1e306 fits a double, but the result is refused.
// "--height" or "--progress" after an option is not taken as its value. "all" is a known command,
// yet refused as a second one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefusalTest,
    testing::Values(
        RefusalCase{"DiameterNotANumber",
                    {"--diameter", "abc"},
                    2,
                    kCannot + "the diameter is not a number.\n"},
        RefusalCase{"DiameterAndHeightZero",
                    {"--diameter", "0", "--height", "0"},
                    2,
                    kCannot + "the diameter must be greater than zero.\n"},
        RefusalCase{
            "CommaInTheCLocale",
            {"--overhang", "0,5"},
            2,
            kCannot + "the overhang is not a number.  Use \".\" as the decimal separator.\n"},
        RefusalCase{"DiameterBeyondDouble",
                    {"--diameter", "1e309"},
                    2,
                    kCannot + "the diameter must be at most 10000 cm.\n"},
        RefusalCase{"PanelsOfFourHundredDigits",
                    {"--panels", std::string(400, '9')},
                    2,
                    kCannot + "there can be at most 32767 panels.\n"},
        RefusalCase{"TooManyPoints",
                    {"record", "--points", "40000"},
                    2,
                    kCannot + "at most 32767 points can be calculated.\n"},
        RefusalCase{"StepCounts",
                    {"--precision", "9"},
                    2,
                    kCannot + "the precision factor is too high for this number of points.\n"},
        RefusalCase{"ThicknessNotANumber",
                    {"--thickness", "thin"},
                    2,
                    "The volume and mass cannot be calculated because the thickness is not a "
                    "number.\n"},
        RefusalCase{"DensityNotANumber",
                    {"material", "--density", ""},
                    2,
                    "The volume and mass cannot be calculated because the density is not a "
                    "number.\n"},
        RefusalCase{"ThicknessWithComma",
                    {"--thickness", "0,01"},
                    2,
                    "The volume and mass cannot be calculated because the thickness is not a "
                    "number.  Use \".\" as the decimal separator.\n"},
        RefusalCase{"NegativeThickness",
                    {"--thickness", "-0.01"},
                    2,
                    "The volume and mass cannot be calculated because the thickness must not be "
                    "negative.\n"},
        RefusalCase{"NegativeDensity",
                    {"material", "--density", "-1e309"},
                    2,
                    "The volume and mass cannot be calculated because the density must not be "
                    "negative.\n"},
        RefusalCase{"ThicknessBeyondDouble",
                    {"material", "--thickness", "1e309"},
                    2,
                    "The volume and mass cannot be calculated because they are too large for this "
                    "thickness and density.\n"},
        RefusalCase{"MaterialTooLarge",
                    {"material", "--thickness", "1e306"},
                    2,
                    "The volume and mass cannot be calculated because they are too large for this "
                    "thickness and density.\n"},
        RefusalCase{"UnknownCommand", {"draw"}, 64, "velgora-cli: unknown command draw\n"},
        RefusalCase{"TwoCommands", {"record", "all"}, 64, "velgora-cli: unknown command all\n"},
        RefusalCase{
            "UnknownOption", {"--colour", "red"}, 64, "velgora-cli: unknown option --colour\n"},
        RefusalCase{"MissingValue", {"--diameter"}, 64, "velgora-cli: --diameter needs a value\n"},
        RefusalCase{"OptionForAValue",
                    {"--diameter", "--height", "5"},
                    64,
                    "velgora-cli: --diameter needs a value\n"},
        RefusalCase{"FlagForAValue",
                    {"--points", "--progress"},
                    64,
                    "velgora-cli: --points needs a value\n"},
        RefusalCase{"UnknownAlgorithm",
                    {"--algorithm", "2"},
                    64,
                    "velgora-cli: --algorithm takes 0, angle, 1 or tangent\n"},
        RefusalCase{"UnknownLocale",
                    {"--locale", "xx_NOWHERE.UTF-8"},
                    64,
                    "velgora-cli: unknown locale xx_NOWHERE.UTF-8\n"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(CliReportTest, AllIsCoordinatesAnalysisAndMaterialWithEmptyLinesBetween) {
  const ToolResult all = RunTool({"--locale", "C"});
  const ToolResult coordinates = RunTool({"coordinates", "--locale", "C"});
  const ToolResult analysis = RunTool({"analysis", "--locale", "C"});
  const ToolResult material = RunTool({"material", "--locale", "C"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, RunTool({"all", "--locale", "C"}).out);
  // The parts are joined by one extra "\r\n" each, which makes the empty lines at 14 and 43; the
  // empty line at 10 belongs to the coordinates report itself.
  EXPECT_EQ(all.out, coordinates.out + "\r\n" + analysis.out + "\r\n" + material.out);

  const std::vector<std::string> lines = CrLfLines(all.out);
  // 10 points, empty, 3 overhang lines, empty, 28 analysis lines, empty, volume, mass, and
  // the empty rest after the last line break.
  ASSERT_EQ(lines.size(), 10u + 1 + 3 + 1 + 28 + 1 + 2 + 1);
  // The indices follow from the counts above: points 0 to 9, overhang 11 to 13, analysis 15 to 42,
  // volume 44, mass 45. A line added to one report shifts all those after it.
  EXPECT_EQ(lines[0], "(+/- 0 cm, 78.54 cm)");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[13], "Angle of Arc: 1.8842 radians");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], "Diameter: 100 cm");
  EXPECT_EQ(lines[21], "Algorithm: Tangent Points (10/99)");
  // Checks the label alone: "Surf. Area: " has 12 characters, and whatever follows them is
  // compared with itself.
  EXPECT_EQ(lines[42], "Surf. Area: " + lines[42].substr(12));
  EXPECT_EQ(lines[43], "");
  EXPECT_EQ(lines[46], "");
  // strtod stops at the first character that is not part of the number, so a unit after it does no
  // harm.
  const double volume = std::strtod(lines[44].c_str(), nullptr);
  const double mass = std::strtod(lines[45].c_str(), nullptr);
  EXPECT_GT(volume, 0);
  // The default density is 0.1, so the mass is a tenth of the volume. The narrow tolerance also
  // demands that both are printed with nearly all the digits of a double.
  EXPECT_NEAR(mass, volume * 0.1, volume * 1e-12);
  // The first "\n" must directly follow the "\r" of the first "\r\n". With no "\r\n" at all, npos
  // + 1 wraps round to 0, which does not match either.
  EXPECT_EQ(all.out.find('\n'), all.out.find("\r\n") + 1);
}

// One leading dash does not make an option: "-5" is accepted as the value in both spellings,
// whereas "--height" after "--diameter" is refused in the table above.
TEST(CliReportTest, NegativeValuesAreValues) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"analysis", "--overhang", "-5"}, {"analysis", "--overhang=-5"}}) {
    const ToolResult r = RunTool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CrLfLines(r.out)[2], "Bottom Overhang: -5 cm");
  }
}

TEST(CliReportTest, AnalysisNamesTheChosenAlgorithm) {
  const std::vector<std::string> angle =
      CrLfLines(RunTool({"analysis", "--algorithm", "angle"}).out);
  const std::vector<std::string> zero = CrLfLines(RunTool({"analysis", "--algorithm", "0"}).out);
  // The 28 analysis lines and the empty rest after the last line break. Index 6 is the line that
  // stands at 21 in the full report, where the analysis starts at 15.
  ASSERT_EQ(angle.size(), 29u);
  EXPECT_EQ(angle[6], "Algorithm: Angle Repetition (3/99)");
  EXPECT_EQ(zero, angle);
  EXPECT_EQ(CrLfLines(RunTool({"analysis", "--algorithm", "tangent"}).out)[6],
            "Algorithm: Tangent Points (10/99)");
}

// Twice the default thickness of 0.01 gives twice the volume V. At density 0.5 the mass is 2V x
// 0.5 = V, so the last check compares the new mass with the old volume.
TEST(CliReportTest, MaterialUsesTheGivenThicknessAndDensity) {
  const std::vector<std::string> base = CrLfLines(RunTool({"material", "--locale", "C"}).out);
  const std::vector<std::string> doubled = CrLfLines(
      RunTool({"material", "--locale", "C", "--thickness", "0.02", "--density", "0.5"}).out);
  ASSERT_EQ(base.size(), 3u);
  ASSERT_EQ(doubled.size(), 3u);
  const double volume = std::strtod(base[0].c_str(), nullptr);
  EXPECT_NEAR(std::strtod(doubled[0].c_str(), nullptr), 2 * volume, volume * 1e-12);
  EXPECT_NEAR(std::strtod(doubled[1].c_str(), nullptr), volume, volume * 1e-12);
}

// The same two texts are refused with status 2 by the commands that print the material. Here they
// must neither stop the run nor change a character of the report.
TEST(CliReportTest, OnlyTheMaterialCommandsReadTheMaterialTexts) {
  for (const char* command : {"record", "coordinates", "analysis"}) {
    const ToolResult r =
        RunTool({command, "--locale", "C", "--thickness", "thin", "--density", ""});
    EXPECT_EQ(r.status, 0) << command << ": " << r.err;
    EXPECT_EQ(r.out, RunTool({command, "--locale", "C"}).out) << command;
  }
}

// Names of a decimal comma locale that the platform's velgora-cli knows.
std::vector<std::string> CommaLocaleNames() {
#ifdef _WIN32
  // The same locale in both styles of name, with a hyphen and with an underscore and encoding, and
  // a second language.
  return {"de-DE", "de_DE.UTF-8", "fr-FR"};
#else
  return {"de_DE.UTF-8"};
#endif
}

TEST(CliLocaleTest, DecimalCommaLocaleReadsAndWritesCommas) {
  for (const std::string& name : CommaLocaleNames()) {
    SCOPED_TRACE(name);
#ifndef _WIN32
    // GTEST_SKIP leaves the whole test, not just this round of the loop; the list holds a single
    // name on these platforms, so no other locale is passed over.
    if (!ScopedLocale::Installed(name)) {
      GTEST_SKIP() << name << " is not installed";
    }
#endif
    const ToolResult refused = RunTool({"--locale", name, "--overhang", "20"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.ends_with("19,63 cm.\n")) << refused.err;
    // The material texts are never read here.
    const ToolResult accepted = RunTool({"analysis", "--locale", name, "--overhang", "0,5"});
    ASSERT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_EQ(CrLfLines(accepted.out)[2], "Bottom Overhang: 0,5 cm");
  }
}

TEST(CliLocaleTest, MaterialDefaultsAreReadInEveryLocale) {
  // The default design's material in the C locale, with the comma put in.
  const ToolResult point = RunTool({"material", "--locale", "C"});
  ASSERT_EQ(point.status, 0) << point.err;
  std::string commas = point.out;
  for (char& c : commas) {
    // Works because a point occurs in the material lines only as the decimal separator; one in a
    // label or unit would be changed too and break the comparison.
    c = c == '.' ? ',' : c;
  }
  for (const std::string& name : CommaLocaleNames()) {
    SCOPED_TRACE(name);
#ifndef _WIN32
    if (!ScopedLocale::Installed(name)) {
      GTEST_SKIP() << name << " is not installed";
    }
#endif
    for (const char* command : {"material", "all"}) {
      const ToolResult r = RunTool({command, "--locale", name});
      ASSERT_EQ(r.status, 0) << command << ": " << r.err;
      // Compares the end of the output because "all" prints the material last, after the other
      // reports.
      EXPECT_TRUE(r.out.ends_with(commas)) << command << ": " << r.out;
    }
    // The defaults typed out with commas must give the same text as the defaults left alone, which
    // ties the built-in values to 0.01 and 0.1 in these locales as well.
    EXPECT_EQ(
        RunTool({"material", "--locale", name, "--thickness", "0,01", "--density", "0,1"}).out,
        commas);
  }
}

}  // namespace
