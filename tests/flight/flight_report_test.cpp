/*
 * Checks how a computed descent is put into words for the reader, in metric or imperial units and
 * with the locale's decimal separator. The first test covers the small formatters for single
 * quantities; the second fills a Descent by hand and turns it into the full list of report lines.
 * Captions and their order are fixed, and a line without data says so in its value instead of
 * disappearing.
 */
#include "flight/flight_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FlightReportTest, NumbersAsPeopleReadThem) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const NumberLocale comma{","};
  // A small negative number that rounds to zero loses its minus sign. The Cd rows drop trailing
  // zeros, so 1.5004 at three decimals becomes 1,5, while a small Cd keeps three significant
  // digits: 0.0123456 is shown as 0.0123.
  const Case cases[] = {
      // 1.25 is exact in binary: a tie, which goes to the even digit.
      {"FixedText(1.25, 1)", FixedText(1.25, 1, {}), "1.2"},
      {"FixedText(3.14159, 2, comma)", FixedText(3.14159, 2, comma), "3,14"},
      {"FixedText(-0.001, 2)", FixedText(-0.001, 2, {}), "0.00"},
      {"FixedText(-1.5, 0)", FixedText(-1.5, 0, {}), "-2"},
      {"CdText(0.75, fabric)", CdText(0.75, CdArea::kFabric, {}), "Cd 0.75 on the fabric area"},
      {"CdText(1.5004, opening, comma)", CdText(1.5004, CdArea::kOpening, comma),
       "Cd 1,5 on the opening area"},
      // A drop test far too fast for its canopy still shows its Cd, not 0.
      {"CdText(0.00016703, fabric)", CdText(0.00016703, CdArea::kFabric, {}),
       "Cd 0.000167 on the fabric area"},
      {"CdText(0.0123456, fabric)", CdText(0.0123456, CdArea::kFabric, {}),
       "Cd 0.0123 on the fabric area"},
      {"CdText(601.6871, fabric)", CdText(601.6871, CdArea::kFabric, {}),
       "Cd 601.687 on the fabric area"},
      // Under a pound in ounces, from a pound on in pounds: 453.59237 g.
      {"MassText(28.349523125 g)", MassText(28.349523125, FlightUnits::kImperial, {}), "1.00 oz"},
      {"MassText(453.59237 g)", MassText(453.59237, FlightUnits::kImperial, {}), "1.000 lb"},
      {"MassText(62.34 g)", MassText(62.34, FlightUnits::kMetric, {}), "62.3 g"},
      // 12 inches of 2.54 cm.
      {"LengthCmText(30.48 cm)", LengthCmText(30.48, FlightUnits::kImperial, {}), "12.00 in"},
      {"RateText(3.048 m/s)", RateText(3.048, FlightUnits::kImperial, {}), "10.00 ft/s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, c.expected) << c.name;
  }
}

TEST(FlightReportTest, DescentLinesAreAlwaysTheSameLines) {
  // Filled by hand and not by CalcDescent, so the figures need not fit together. The times are
  // left unset, which is why the time line below reads 0.00 s.
  Descent d;
  d.payloadMassG = 150;
  d.totalMassG = 150;
  d.airDensityKgM3 = 1.225;
  d.airTemperatureC = 15;
  d.cd = 0.75;
  d.dropHeightM = 30;
  d.suspensionLines = 8;
  // Made before the deployment speed is set. The second list differs in units as well, so the
  // captions are shown to depend on neither.
  const std::vector<ReportLine> without = DescentLines(d, FlightUnits::kMetric, {});
  d.deploySpeedMS = 20;
  d.openingForceN = 123.45;
  const std::vector<ReportLine> with = DescentLines(d, FlightUnits::kImperial, {});
  ASSERT_EQ(without.size(), static_cast<std::size_t>(kDescentLineCount));
  ASSERT_EQ(with.size(), without.size());
  // The window's and the command line's captions, in their order.
  const std::vector<std::string> labels = {
      "Payload mass", "Canopy mass",   "Total mass",       "Air density",
      "Fabric area",  "Opening area",  "Nominal diameter", "Drag coefficient",
      "Drag area",    "Descent rate",  "Time to ground",   "Landing energy",
      "Drift",        "Opening force", "Suspension lines"};
  // The loop indexes both lists by the number of captions, so the sizes must agree before it runs.
  ASSERT_EQ(without.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(with[i].label, labels[i]);
    EXPECT_EQ(without[i].label, labels[i]);
    // Ties each enumerator's value to its position in the list. The lookup below, and callers that
    // index the lines by DescentLine, rely on that.
    EXPECT_EQ(DescentLineLabel(static_cast<DescentLine>(i)), labels[i]);
  }
  const auto value = [](const std::vector<ReportLine>& lines, DescentLine line) {
    return lines[static_cast<std::size_t>(line)].value;
  };
  EXPECT_EQ(value(without, DescentLine::kOpeningForce), "no deployment speed given");
  EXPECT_EQ(value(without, DescentLine::kAirDensity), "1.2250 kg/m\u00B3 at 15.0 \u00B0C");
  // 123.45 N is 27.75 lbf; 20 m/s is 65.62 ft/s; 15 C is 59 F.
  EXPECT_EQ(value(with, DescentLine::kOpeningForce), "27.8 lbf at 65.62 ft/s");
  EXPECT_EQ(value(with, DescentLine::kAirDensity), "0.07647 lb/ft\u00B3 at 59.0 \u00B0F");
  // 30 m is 98.43 ft. The deployment speed is mentioned here because it was set for this list; the
  // metric line below, made without one, leaves it out.
  EXPECT_EQ(value(with, DescentLine::kTimeToGround),
            "0.00 s from 98.43 ft at 65.62 ft/s (0.00 to 0.00 over the Cd range)");
  EXPECT_EQ(value(without, DescentLine::kTimeToGround),
            "0.00 s from 30 m (0.00 to 0.00 over the Cd range)");
  EXPECT_EQ(value(without, DescentLine::kDrift), "no wind given");
}

}  // namespace
