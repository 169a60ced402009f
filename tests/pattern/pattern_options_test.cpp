/*
 * Exercises the reading of four typed pattern measurements, and the check that a generated design
 * can carry a pattern at all. A DesignRecord is filled by GenerateDesign first, then passed with
 * the texts and a NumberLocale to ReadPatternOptions, which yields the options or nothing.
 * Refusals come back either through a message callback or in a PatternRefusal that also names the
 * field. The cases cover the order of refusals, the inclusive and exclusive limits, the decimal
 * separator, and designs whose shape rules out a pattern.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pattern/pattern.h"
#include "tests/support/design_inputs.h"

namespace {

// Collects what the code under test reports, so a test can check both the wording and how many
// messages came.
struct Shown {
  std::vector<std::string> messages;
  ShowMessage Sink() {
    // The callback holds a pointer to this object, so the Shown must outlive it; a copy of the
    // Shown would not receive the messages.
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

// The four strings fill PatternTexts by position, so swapping two arguments still compiles and
// puts a value in the wrong field.
PatternTexts Texts(const char* seam, const char* hem, const char* vent, const char* ventAllowance) {
  return {seam, hem, vent, ventAllowance};
}

// Each row goes through both forms of ReadPatternOptions, which must agree on the text; only the
// PatternRefusal form can show which field was at fault.
TEST(PatternOptionsTest, RefusesEachFieldWithItsOwnMessageInOrder) {
  struct Refusal {
    const char* name;
    PatternTexts texts;
    const char* message;
    PatternField field;
  };
  constexpr PatternField kSeam = PatternField::SeamAllowance;
  constexpr PatternField kHem = PatternField::HemAllowance;
  constexpr PatternField kVent = PatternField::VentDiameter;
  constexpr PatternField kTop = PatternField::VentAllowance;
  const std::string cannot = "The pattern cannot be made because ";
  // Rows keep every field before the faulty one valid, so the expected refusal is the first one
  // reached. "2cm" shows that trailing text is refused, while "1e3" is read as 1000 and fails on
  // the limit instead. A vent diameter of 0 does not excuse an unreadable vent allowance.
  const Refusal refusals[] = {
      {"seam not a number", Texts("x", "2", "0", "1"), "the seam allowance is not a number.",
       kSeam},
      {"seam empty", Texts("", "2", "0", "1"), "the seam allowance is not a number.", kSeam},
      {"seam negative", Texts("-0.1", "2", "0", "1"), "the seam allowance must not be negative.",
       kSeam},
      {"seam too wide", Texts("100.5", "2", "0", "1"), "the seam allowance must be at most 100 cm.",
       kSeam},
      {"hem not a number", Texts("1", "2cm", "0", "1"), "the hem allowance is not a number.", kHem},
      {"hem negative", Texts("1", "-2", "0", "1"), "the hem allowance must not be negative.", kHem},
      {"hem too wide", Texts("1", "1e3", "0", "1"), "the hem allowance must be at most 100 cm.",
       kHem},
      {"vent not a number", Texts("1", "2", "nan", "1"), "the vent diameter is not a number.",
       kVent},
      {"vent negative", Texts("1", "2", "-1", "1"), "the vent diameter must not be negative.",
       kVent},
      {"vent the diameter", Texts("1", "2", "100", "1"),
       "the vent diameter must be smaller than the diameter (100 cm).", kVent},
      {"vent wider", Texts("1", "2", "150", "1"),
       "the vent diameter must be smaller than the diameter (100 cm).", kVent},
      {"vent allowance not a number", Texts("1", "2", "0", "one"),
       "the vent allowance is not a number.", kTop},
      {"vent allowance negative", Texts("1", "2", "10", "-1"),
       "the vent allowance must not be negative.", kTop},
      {"vent allowance too wide", Texts("1", "2", "10", "101"),
       "the vent allowance must be at most 100 cm.", kTop},
      // The first refusal wins: seam before hem before vent.
      {"seam and hem", Texts("-1", "x", "200", "x"), "the seam allowance must not be negative.",
       kSeam},
      {"hem and vent", Texts("1", "x", "200", "x"), "the hem allowance is not a number.", kHem},
      {"vent and vent allowance", Texts("1", "2", "200", "x"),
       "the vent diameter must be smaller than the diameter (100 cm).", kVent},
  };
  DesignRecord record;
  GenerateDesign(record);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // A fresh sink per row makes the count below belong to this row alone.
    Shown shown;
    EXPECT_FALSE(ReadPatternOptions(r.texts, record, {}, shown.Sink()));
    // Exactly one message proves that reading stops at the first fault: with seam "-1" and hem
    // "x", a second message would mean the hem was reported too. It also guards the index that
    // follows.
    ASSERT_EQ(shown.messages.size(), 1U);
    EXPECT_EQ(shown.messages[0], cannot + r.message);
    PatternRefusal refusal;
    EXPECT_FALSE(ReadPatternOptions(r.texts, record, {}, refusal));
    EXPECT_EQ(refusal.field, r.field);
    EXPECT_EQ(refusal.message, shown.messages[0]);
  }
}

TEST(PatternOptionsTest, AcceptsTheDefaultsAndTheLimits) {
  DesignRecord record;
  GenerateDesign(record);
  struct Accepted {
    PatternTexts texts;
    PatternOptions options;
  };
  // Empty texts give the defaults 1, 2, 0 and 1. An allowance may equal the 100 cm limit, but a
  // vent must stay below the diameter, hence 99.99. Spaces around a number are accepted.
  const Accepted cases[] = {
      {PatternTexts{}, {1, 2, 0, 1}},
      {Texts("0", "0", "0", "0"), {0, 0, 0, 0}},
      {Texts("-0", " 0 ", "0", "0"), {0, 0, 0, 0}},
      {Texts("100", "100", "99.99", "100"), {100, 100, 99.99, 100}},
      {Texts("1.5", "2.25", "12.5", "0.5"), {1.5, 2.25, 12.5, 0.5}},
  };
  for (const Accepted& c : cases) {
    Shown shown;
    const std::optional<PatternOptions> options =
        ReadPatternOptions(c.texts, record, {}, shown.Sink());
    ASSERT_TRUE(options) << c.texts.seamAllowance;
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_EQ(options->dSeamAllowance, c.options.dSeamAllowance);
    EXPECT_EQ(options->dHemAllowance, c.options.dHemAllowance);
    EXPECT_EQ(options->dVentDiameter, c.options.dVentDiameter);
    EXPECT_EQ(options->dVentAllowance, c.options.dVentAllowance);
    // Negative zero compares equal to 0, so the checks above would let "-0" through with its sign;
    // signbit tells them apart.
    EXPECT_FALSE(std::signbit(options->dSeamAllowance));
  }
}

TEST(PatternOptionsTest, ReadsWithTheLocalesSeparatorAndBoundsBySmallDiameters) {
  DesignRecord record;
  GenerateDesign(record);
  const NumberLocale comma{","};
  Shown shown;
  const std::optional<PatternOptions> options =
      ReadPatternOptions(Texts("1,5", "2", "12,5", "0,5"), record, comma, shown.Sink());
  ASSERT_TRUE(options);
  EXPECT_EQ(options->dSeamAllowance, 1.5);
  EXPECT_EQ(options->dVentDiameter, 12.5);
  // With a comma as separator, "1.5" is refused rather than read as 1.5 or 15.
  EXPECT_FALSE(ReadPatternOptions(Texts("1.5", "2", "0", "1"), record, comma, shown.Sink()));
  EXPECT_EQ(shown.messages.back(),
            "The pattern cannot be made because the seam allowance is not a number.");

  // A canopy smaller than a metre bounds the allowances by its diameter,
  // written in the user's locale.
  DesignRecord small;
  // With a diameter of 2.5 the allowance limit drops from 100 to 2.5: a hem of 3 is refused, and
  // exactly 2,5 is still accepted.
  DesignInputs in;
  in.diameter = 2.5;
  in.height = 1;
  in.overhang = 0;
  GenerateDesign(small, in);
  EXPECT_FALSE(ReadPatternOptions(Texts("1", "3", "0", "1"), small, comma, shown.Sink()));
  EXPECT_EQ(shown.messages.back(),
            "The pattern cannot be made because the hem allowance must be at most 2,5 cm.");
  EXPECT_TRUE(ReadPatternOptions(Texts("1", "2,5", "0", "1"), small, comma, shown.Sink()));
}

TEST(PatternOptionsTest, RefusesAVentWiderThanAProfileThatStopsShortOfTheRim) {
  // A flat canopy's walk ends short of the rim: the panel is narrower than
  // the diameter says, and a vent just below the diameter leaves no panel.
  DesignRecord record;
  DesignInputs in;
  in.height = 1;
  GenerateDesign(record, in);
  // Entry 0 is a half-width, so doubling it and multiplying by the panel count gives the
  // circumference, and dividing by pi gives the diameter. For example, 8 panels with a half-width
  // of 19.6 give 313.6 / 3.14159, about 99.82.
  const double widest = 2 * record.dPanelPointArrayX[0] * record.nPanels / 3.14159265358979;
  // The vent of 99.95 must lie between this width and the nominal diameter of 100; otherwise the
  // refusal below would not test the narrower bound.
  ASSERT_LT(widest, 99.95);
  Shown shown;
  EXPECT_FALSE(ReadPatternOptions(Texts("1", "2", "99.95", "1"), record, {}, shown.Sink()));
  ASSERT_EQ(shown.messages.size(), 1U);
  // Searching backwards from position 0 can match only at the start, so 0 means the message begins
  // with this text; the computed figure after the bracket is not compared.
  EXPECT_EQ(shown.messages[0].rfind("The pattern cannot be made because the vent diameter must be "
                                    "smaller than the canopy's widest diameter (",
                                    0),
            0U);
  EXPECT_TRUE(ReadPatternOptions(Texts("1", "2", "99.5", "1"), record, {}, shown.Sink()));
}

TEST(PatternOptionsTest, RefusesADesignWhoseOutlineCrossesItsCentreLine) {
  // Angle Repetition at precision 0 sweeps past the apex: half-widths below zero.
  DesignRecord record;
  DesignInputs in;
  in.precision = std::string(1, '0');  // not = "0": GCC 12 warns wrongly of overlap (-Wrestrict)
  in.algorithm = kAngleRepetition;
  GenerateDesign(record, in);
  Shown shown;
  // The default texts are acceptable with a sound design, so this refusal can come only from the
  // outline.
  EXPECT_FALSE(ReadPatternOptions(PatternTexts{}, record, {}, shown.Sink()));
  ASSERT_EQ(shown.messages.size(), 1U);
  EXPECT_EQ(shown.messages[0],
            "The pattern cannot be made because the panel's outline crosses its centre line.  "
            "Generate the design again with a higher precision factor.");
  // The design can be checked without any texts. The message goes into the same sink, so the first
  // entry stays the one compared below.
  EXPECT_FALSE(CheckPatternDesign(record, shown.Sink()));

  PatternRefusal refusal;
  EXPECT_FALSE(ReadPatternOptions(PatternTexts{}, record, {}, refusal));
  // The field is empty when the design itself is refused, so callers must test it before using it
  // to point at an input.
  EXPECT_FALSE(refusal.field) << "no field is to blame";
  EXPECT_EQ(refusal.message, shown.messages[0]);

  // This record never goes through GenerateDesign, which has to come before any reading of
  // options.
  DesignRecord never;
  EXPECT_FALSE(ReadPatternOptions(PatternTexts{}, never, {}, shown.Sink()));
  EXPECT_EQ(shown.messages.back(),
            "The pattern cannot be made because no design has been generated.");
  // A default design passes the same check, which shows that it does not simply refuse everything.
  DesignRecord fine;
  GenerateDesign(fine);
  EXPECT_TRUE(CheckPatternDesign(fine, shown.Sink()));
}

}  // namespace
