/*
 * Reads the texts typed for a flight into numbers and checks both outcomes, a filled FlightInputs
 * or a refusal that names the field and explains the range. Most tests fill a FlightTexts, pass it
 * to ReadFlightTexts with the locale's decimal separator, and look at the refusal when no inputs
 * come back. The remaining tests cover the pieces around that reading: splitting and joining the
 * time window, reading one number for a given field, and refusing a canopy whose fabric is too
 * heavy.
 */
#include "flight/flight_inputs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadFlightTextsTest, DefaultsReadAsTheDefaults) {
  // The defaults are written and read back with the same comma locale. The two have to agree:
  // under the point locale a text such as "0,8" is refused, as a row of the next test shows.
  FlightTexts texts = DefaultFlightTexts({","});
  EXPECT_EQ(texts.cd, "0,75");
  EXPECT_EQ(texts.cx, "1,6");
  // The payload has to be given for the reading to succeed, since an empty payload text is refused
  // as no number.
  texts.payloadMass = "150,5";
  FlightRefusal refusal;
  const std::optional<FlightInputs> in = ReadFlightTexts(texts, {","}, refusal);
  ASSERT_TRUE(in.has_value()) << refusal.message;
  EXPECT_EQ(in->payloadMassG, 150.5);
  EXPECT_EQ(in->cd, 0.75);
  EXPECT_EQ(in->cdArea, CdArea::kFabric);
  EXPECT_EQ(in->air.altitudeM, 0);
  // Blank texts come back unset and not as 0. For the deployment speed below the difference
  // matters, because 0 m/s lies within its accepted range and is a real value.
  EXPECT_FALSE(in->air.temperatureC.has_value());
  EXPECT_FALSE(in->air.densityKgM3.has_value());
  EXPECT_EQ(in->dropHeightM, 30);
  EXPECT_FALSE(in->deploySpeedMS.has_value());
  EXPECT_EQ(in->cx, 1.6);
  EXPECT_EQ(in->lineFactor, 1);
}

// Each field refused at its edge and for a text that is no number, with a
// message that names the field and its range.
TEST(ReadFlightTextsTest, EachRefusalNamesItsFieldAndRange) {
  struct Case {
    const char* name;
    // A pointer to the member that the row overwrites, so that one loop can put a bad text into
    // whichever field the row is about.
    std::string FlightTexts::*text;
    const char* typed;
    FlightField field;
    const char* message;
  };
  // The wording tells the kinds of bound apart: "from" includes the lower end, "more than 0"
  // leaves it out, so a drop height of 0 is refused. A text that is no number gets an extra
  // sentence before the range. 1e400 is too large for a double but still counts as a number, so it
  // gets the plain range message, while "nan" counts as no number.
  const Case cases[] = {
      {"payload 0", &FlightTexts::payloadMass, "0", FlightField::kPayloadMass,
       "The payload mass must be from 0.001 to 1000000 g."},
      {"payload empty", &FlightTexts::payloadMass, "", FlightField::kPayloadMass,
       "The payload mass is not a number.  It must be from 0.001 to 1000000 g."},
      {"payload 1e400", &FlightTexts::payloadMass, "1e400", FlightField::kPayloadMass,
       "The payload mass must be from 0.001 to 1000000 g."},
      {"payload 0.0009", &FlightTexts::payloadMass, "0.0009", FlightField::kPayloadMass,
       "The payload mass must be from 0.001 to 1000000 g."},
      {"cd 0", &FlightTexts::cd, "0", FlightField::kCd,
       "The drag coefficient must be from 0.01 to 10."},
      {"cd with a comma", &FlightTexts::cd, "0,8", FlightField::kCd,
       "The drag coefficient is not a number.  It must be from 0.01 to 10.  Use \".\" "
       "as the decimal separator."},
      {"altitude -501", &FlightTexts::altitude, "-501", FlightField::kAltitude,
       "The altitude must be from -500 to 11000 m."},
      {"altitude 11001", &FlightTexts::altitude, "11001", FlightField::kAltitude,
       "The altitude must be from -500 to 11000 m."},
      {"temperature 61", &FlightTexts::temperature, "61", FlightField::kTemperature,
       "The temperature must be from -60 to 60 \u00B0C."},
      {"temperature nan", &FlightTexts::temperature, "nan", FlightField::kTemperature,
       "The temperature is not a number.  It must be from -60 to 60 \u00B0C."},
      {"density 0.04", &FlightTexts::airDensity, "0.04", FlightField::kAirDensity,
       "The air density must be from 0.05 to 2 kg/m\u00B3."},
      {"density 2.1", &FlightTexts::airDensity, "2.1", FlightField::kAirDensity,
       "The air density must be from 0.05 to 2 kg/m\u00B3."},
      {"drop height 0", &FlightTexts::dropHeight, "0", FlightField::kDropHeight,
       "The drop height must be more than 0 and at most 100000 m."},
      {"deploy speed -1", &FlightTexts::deploySpeed, "-1", FlightField::kDeploySpeed,
       "The deployment speed must be from 0 to 1000 m/s."},
      {"cx 0", &FlightTexts::cx, "0", FlightField::kCx,
       "The opening-shock factor Cx must be more than 0 and at most 10."},
      {"line factor 11", &FlightTexts::lineFactor, "11", FlightField::kLineFactor,
       "The line length factor must be more than 0 and at most 10."},
      {"wind -1", &FlightTexts::windSpeed, "-1", FlightField::kWindSpeed,
       "The wind speed must be from 0 to 100 m/s."},
      {"wind height 0", &FlightTexts::windHeight, "0", FlightField::kWindHeight,
       "The wind's measuring height must be more than 0 and at most 1000 m."},
      {"energy limit 0", &FlightTexts::maxLandingEnergy, "0", FlightField::kMaxLandingEnergy,
       "The landing energy limit must be more than 0 and at most 1000000000 J."},
      {"drift limit x", &FlightTexts::maxDrift, "x", FlightField::kMaxDrift,
       "The drift limit is not a number.  It must be more than 0 and at most 10000000 m."},
      {"shortest time -1", &FlightTexts::minTimeAloft, "-1", FlightField::kMinTimeAloft,
       "The shortest time aloft must be from 0 to 1000000 s."},
      {"longest time 0", &FlightTexts::maxTimeAloft, "0", FlightField::kMaxTimeAloft,
       "The longest time aloft must be more than 0 and at most 1000000 s."},
  };
  for (const Case& c : cases) {
    // Each row starts from new texts with a valid payload, so the row's own text is the one at
    // fault. The payload rows simply replace the 150.
    FlightTexts texts;
    texts.payloadMass = "150";
    texts.*c.text = c.typed;
    FlightRefusal refusal;
    EXPECT_FALSE(ReadFlightTexts(texts, {}, refusal).has_value()) << c.name;
    // The field is checked apart from the message, so a correct sentence attached to the wrong
    // field still fails.
    EXPECT_EQ(refusal.field, c.field) << c.name;
    EXPECT_EQ(refusal.message, c.message) << c.name;
  }
}

TEST(ReadFlightTextsTest, WindLimitsAndTheDefaultCd) {
  FlightTexts texts;
  texts.payloadMass = "150";
  // An empty Cd is accepted, unlike an empty payload, and is passed on as unset so that the
  // descent can pick a default for the chosen reference area.
  texts.cd = "";
  texts.windSpeed = "4.5";
  texts.windProfile = WindProfile::kPowerLaw;
  texts.maxLandingEnergy = "101.69";
  texts.maxTimeAloft = "120";
  FlightRefusal refusal;
  const std::optional<FlightInputs> in = ReadFlightTexts(texts, {}, refusal);
  ASSERT_TRUE(in.has_value()) << refusal.message;
  EXPECT_FALSE(in->cd.has_value());
  EXPECT_EQ(in->wind.speedMS, 4.5);
  // No measuring height is typed in this test, so the 10 m is the default.
  EXPECT_EQ(in->wind.heightM, 10);
  EXPECT_EQ(in->wind.profile, WindProfile::kPowerLaw);
  EXPECT_EQ(in->limits.maxLandingEnergyJ, 101.69);
  EXPECT_FALSE(in->limits.maxDriftM.has_value());
  EXPECT_FALSE(in->limits.minTimeAloftS.has_value());
  // An optional compared with a plain number is equal only if it holds a value, so this also
  // proves that the limit was set.
  EXPECT_EQ(in->limits.maxTimeAloftS, 120);

  // A window that no time fits.
  texts.minTimeAloft = "121";
  // The longest time is still 120 from above. Both 120 and 121 are fine within their own ranges,
  // so it is the comparison of the pair that refuses them. The refusal lands on the longest time
  // and quotes the shortest.
  EXPECT_FALSE(ReadFlightTexts(texts, {}, refusal).has_value());
  EXPECT_EQ(refusal.field, FlightField::kMaxTimeAloft);
  EXPECT_EQ(refusal.message, "The longest time aloft must be at least the shortest, 121 s.");
}

TEST(TimeWindowTest, SplitsAtTheSeparatorThatIsNoDecimalPoint) {
  struct Case {
    const char* text;
    bool comma;
    bool splits;
    const char* min;
    const char* max;
  };
  // With a decimal point the window splits at a comma, with a decimal comma at a semicolon:
  // "30,5;120" gives "30,5" and "120", while "30,120" is then a single number and does not split.
  // Either side may be empty, which leaves that limit open, but there must be exactly one
  // separator, so "1,2,3" fails.
  const Case cases[] = {
      {"30,120", false, true, "30", "120"}, {",120", false, true, "", "120"},
      {"30.5,", false, true, "30.5", ""},   {"30", false, false, "", ""},
      {"1,2,3", false, false, "", ""},      {"30,5;120", true, true, "30,5", "120"},
      {"30,120", true, false, "", ""},
  };
  for (const Case& c : cases) {
    const NumberLocale locale{c.comma ? "," : "."};
    FlightTexts texts;
    EXPECT_EQ(SplitTimeWindow(c.text, locale, texts), c.splits) << c.text;
    // After a failed split the texts are not looked at. After a good one, joining the two sides
    // again must give back the typed text, empty sides included.
    if (c.splits) {
      EXPECT_EQ(texts.minTimeAloft, c.min) << c.text;
      EXPECT_EQ(texts.maxTimeAloft, c.max) << c.text;
      EXPECT_EQ(TimeWindowText(texts, locale), c.text) << c.text;
    }
  }
}

TEST(ReadFlightNumberTest, TargetsAndMeasuredRate) {
  struct Case {
    FlightField field;
    const char* typed;
    const char* message;  // "" when accepted
  };
  // The descent rate's range includes both of its ends, 0.01 and 1000. Spaces around a number, as
  // in " 4.5 ", do not make it unreadable.
  const Case cases[] = {
      {FlightField::kDescentRate, "0", "The descent rate must be from 0.01 to 1000 m/s."},
      {FlightField::kDescentRate, "1000", ""},
      {FlightField::kDescentRate, "0.01", ""},
      {FlightField::kDescentTime, "86401",
       "The descent time must be more than 0 and at most 86400 s."},
      {FlightField::kMeasuredRate, "-2",
       "The measured descent rate must be from 0.01 to 1000 m/s."},
      {FlightField::kMeasuredRate, " 4.5 ", ""},
  };
  for (const Case& c : cases) {
    FlightRefusal refusal;
    const std::optional<double> v = ReadFlightNumber(c.field, c.typed, {}, refusal);
    EXPECT_EQ(v.has_value(), *c.message == '\0') << c.typed;
    if (!v) {
      EXPECT_EQ(refusal.message, c.message);
      EXPECT_EQ(refusal.field, c.field);
    }
  }
}

TEST(FabricMassRefusalTest, AFabricHeavierThanAnyPayloadIsRefused) {
  // Here the returned optional is the refusal itself, so an empty one means the mass is accepted,
  // the reverse of ReadFlightTexts. The limit of 1000000 g is itself allowed.
  EXPECT_FALSE(FabricMassRefusal(1e6, {}).has_value());
  EXPECT_EQ(FabricMassRefusal(1.5e6, {}),
            "The canopy's fabric, from the thickness and density, must weigh at most 1000000 g.");
}

}  // namespace
