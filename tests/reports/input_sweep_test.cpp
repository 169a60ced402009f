// Every input either works or is refused: random and boundary texts for all
// eight fields go through the checks, and each accepted design is generated
// and written out. Nothing accepted may give a NaN or an infinity anywhere;
// nothing refused may touch the design record.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "design/constants.h"
#include "design/input_checks.h"
#include "design/number_reading.h"
#include "design/step_limits.h"
#include "reports/material_calculator.h"
#include "reports/report_texts.h"
#include "tests/support/design_inputs.h"

namespace {

const std::string kCannot = "The parachute cannot be generated because ";

// Every number of the record bit for bit, so that NaN and -0 compare too.
std::vector<uint64_t> Bits(const DesignRecord& r) {
  std::vector<uint64_t> bits;
  for (const std::vector<double>* a :
       {&r.dPointArrayX, &r.dPointArrayY, &r.dPanelPointArrayX, &r.dPanelPointArrayY}) {
    // The size goes in first, so that a value moved from the end of one array to the start of the
    // next still changes the result.
    bits.push_back(a->size());
    for (double v : *a) {
      bits.push_back(std::bit_cast<uint64_t>(v));
    }
  }
  for (double v : {r.dDiameter, r.dHeight, r.dOverhang, r.dPrecisionFactor, r.dRadius, r.dPerimeter,
                   r.dPanelWidth, r.dPanelLength, r.dPanelSurfaceArea, r.dOverhangRadius,
                   r.dOverhangAngle, r.dOverhangSurfaceArea, r.dPercentError}) {
    bits.push_back(std::bit_cast<uint64_t>(v));
  }
  bits.push_back(static_cast<uint64_t>(r.nPoints));
  bits.push_back(static_cast<uint64_t>(r.nPanels));
  bits.push_back(r.bCancel ? 1 : 0);
  return bits;
}

// The name of the first member that is not finite, or "".
std::string FirstNonFinite(const DesignRecord& r) {
  const std::pair<const char*, const std::vector<double>*> arrays[] = {
      {"dPointArrayX", &r.dPointArrayX},
      {"dPointArrayY", &r.dPointArrayY},
      {"dPanelPointArrayX", &r.dPanelPointArrayX},
      {"dPanelPointArrayY", &r.dPanelPointArrayY}};
  for (const auto& [name, values] : arrays) {
    for (std::size_t i = 0; i < values->size(); ++i) {
      if (!std::isfinite((*values)[i])) {
        return std::string(name) + "[" + std::to_string(i) + "]";
      }
    }
  }
  const std::pair<const char*, double> scalars[] = {
      {"dDiameter", r.dDiameter},
      {"dHeight", r.dHeight},
      {"dOverhang", r.dOverhang},
      {"dPrecisionFactor", r.dPrecisionFactor},
      {"dRadius", r.dRadius},
      {"dPerimeter", r.dPerimeter},
      {"dPanelWidth", r.dPanelWidth},
      {"dPanelLength", r.dPanelLength},
      {"dPanelSurfaceArea", r.dPanelSurfaceArea},
      {"dOverhangRadius", r.dOverhangRadius},
      {"dOverhangAngle", r.dOverhangAngle},
      {"dOverhangSurfaceArea", r.dOverhangSurfaceArea},
      {"dPercentError", r.dPercentError}};
  for (const auto& [name, value] : scalars) {
    if (!std::isfinite(value)) {
      return name;
    }
  }
  return "";
}

// The number text writes a non-finite value as "NaN" or "Infinity".
bool ShowsNonFinite(const std::string& text) {
  // Lower case lets one search find "NaN", "Infinity" and "inf". Any word holding "nan" or "inf"
  // counts as well, so the fixed wording of a report must not contain either.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

std::size_t LineBreaks(const std::string& text) {
  std::size_t count = 0;
  // Steps over both bytes of a match, so "\r\n\r\n" counts as two. A lone "\n" is not counted.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) {
    ++count;
  }
  return count;
}

// Field picks from these with equal chance and passes them on without localising or padding. The
// no-break space and the 5 are separate literals because "\xa05" would be read as one longer hex
// escape.
const std::vector<std::string> kGarbage = {"",
                                           " ",
                                           "abc",
                                           "12abc",
                                           "inf",
                                           "-inf",
                                           "nan",
                                           "NaN",
                                           "Infinity",
                                           "1e999",
                                           "-1e999",
                                           "-",
                                           "+",
                                           ".",
                                           ",",
                                           "0x10",
                                           "1e",
                                           "1e+",
                                           "--1",
                                           "\t",
                                           "12 3",
                                           "1..2",
                                           "1,,2",
                                           "5%",
                                           "1,000.5",
                                           "1.000,5",
                                           "\xc2\xa0"
                                           "5",
                                           "\xc2\xbd"};

// Random and boundary texts for the fields, written for one locale and now
// and then with another locale's separator.
class TextMaker {
 public:
  // wild is the share of field texts not drawn at random, and two fifths of it is garbage: 0.12
  // gives 4.8% garbage, 7.2% boundary texts and 88% random numbers. With a fixed seed the same
  // build repeats the same inputs, but one draw more or less anywhere changes all that follow.
  TextMaker(uint32_t seed, double wild) : rng_(seed), wild_(wild) {}

  void SetLocale(const NumberLocale& locale) { locale_ = locale; }

  // Random lengths are spread evenly over the powers of ten from 0.00001 to about 31623, so they
  // pass both ends of the accepted 0.0001 to 10000 while most fall inside.
  std::string Length() {
    return Field(
        {"0", "-0", "0.0001", "0.00009999", "0.001", "10000", "10000.000001", "1e4", "1e-4",
         "1e300", "-1e300", "1e-300", "4.9e-324", "1.7976931348623157e308", "100", "50", "-1"},
        [&] { return Sign(0.03) * Magnitude(-5, 4.5); });
  }

  // A largest above 32767 also brings in boundary counts too big for 16 bits; otherwise small
  // counts take their places. Only one random count in twenty ranges up to largest, the rest stay
  // below 40, so that most designs remain small.
  std::string Count(double largest) {
    return Field({"2.99", "3", "3.7", "2", "-3", "0", "-0", "8", "10", "10.5", "1e-300",
                  largest > 32767 ? "32768" : "4", largest > 32767 ? "1e9" : "5"},
                 [&] { return Uniform(0, Chance(0.05) ? largest : 40); });
  }

  // halfWidth: half the panel width the check will compute, when known.
  std::string Overhang(std::optional<double> halfWidth) {
    // A free draw seldom lands near a limit that depends on two other fields, so half the
    // overhangs are built from it when it is known: a fraction of it, its nearest doubles, a tiny
    // part of it, or a negative value up to twice its size.
    if (halfWidth && Chance(0.5)) {
      switch (Below(4)) {
        case 0:
          return Write(*halfWidth * Uniform(0, 1), "%.17g");
        case 1: {
          // The exact limit and the doubles next to it.
          double v = *halfWidth;
          // Takes no, one or two steps, each up or down. Two opposite steps end at or near the
          // limit again, and %.17g keeps neighbouring doubles apart in the text.
          for (int n = Below(3); n > 0; --n) {
            v = std::nextafter(v, Chance(0.5) ? 0.0 : 1e300);
          }
          return Write(v, "%.17g");
        }
        case 2:
          return Write(*halfWidth * std::pow(10.0, Uniform(-12, -3)), "%.17g");
        default:
          return Write(-*halfWidth * Uniform(0, 2), "%.6g");
      }
    }
    return Field({"0", "-0", "0.1", "0.0999", "0.0001", "-10000", "-10000.01", "1e-307", "4.9e-324",
                  "-1e308", "1e308", "19.63", "19.635", "10"},
                 [&] { return Sign(0.3) * Magnitude(-5, 2); });
  }

  // Random values reach one unit past each end of the accepted 0 to 10. Of the boundary texts,
  // 8.37 and 8.38 with 10 points give about 2.11e9 and 2.16e9 steps by (points - 1) * 10^p, one on
  // each side of 2^31.
  std::string AnyPrecision() {
    return Field({"0", "-0", "10", "10.5", "-0.1", "8.37", "8.38", "9.03", "9.04", "9.332", "3",
                  "2.5", "1e-300", "-1e-300"},
                 [&] { return Uniform(-1, 11); });
  }

  // Keeps the runs short: a run takes (points - 1) * 10^p steps.
  std::string SmallPrecision() {
    // Goes past Field, so no garbage comes from here. The largest value, 2, means 100 steps for
    // each interval between points.
    static const double kValues[] = {0, -0.0, 0.5, 1, 1.5, 2, 1e-300};
    return Write(kValues[Below(7)], Chance(0.5) ? "%g" : "%.17g");
  }

  // The exponents run past both ends of a double: above about 308 the power is infinite and is
  // written as "inf", below about -308 it is subnormal. The calculator has to cope with such
  // texts.
  std::string Material() {
    return Field({"0.01", "0.1", "0", "-0", "1e308", "1e-308", "-1e300", "1e306", "1e307"},
                 [&] { return Sign(0.1) * Magnitude(-320, 320); });
  }

  // Gives 0, 1 or 2: the two algorithms the corner tests run, and one index beyond them.
  int Algorithm() { return Below(3); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

 private:
  // One roll picks the kind of text, and random is called only when a random number is wanted, so
  // the other two kinds use up fewer draws.
  template <typename Random>
  std::string Field(const std::vector<std::string>& boundary, Random random) {
    const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (roll < wild_ * 0.4) {
      return kGarbage[Below(static_cast<int>(kGarbage.size()))];
    }
    if (roll < wild_) {
      return Localised(boundary[Below(static_cast<int>(boundary.size()))]);
    }
    // Mostly exact texts; now and then fixed decimals, which can round to 0.
    static const char* const kFormats[] = {"%.17g", "%g", "%.15g", "%.6e",
                                           "%.17g", "%g", "%.3f",  "%.0f"};
    return Write(random(), kFormats[Below(8)]);
  }

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng_);
  }
  double Magnitude(double lowExponent, double highExponent) {
    return std::pow(10.0, Uniform(lowExponent, highExponent));
  }
  double Sign(double negative) { return Chance(negative) ? -1.0 : 1.0; }

  std::string Write(double v, const char* format) {
    // Room for the longest text: the largest double in %.3f has 309 digits, a point and three
    // decimals, 314 characters with a minus sign.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, v);
    std::string text = Localised(buffer);
    if (Chance(0.05)) {
      text = "  " + text + " ";
    }
    return text;
  }

  // The C library writes a point; the user types the locale's separator, or
  // once in a while another one.
  std::string Localised(std::string text) {
    const std::string separator =
        Chance(0.05) ? (locale_.decimalSeparator == "." ? "," : ".") : locale_.decimalSeparator;
    // Only the first point is replaced, and a text without one stays as it is: "19.63" becomes
    // "19,63" in a comma locale, "1e300" is unchanged.
    if (const auto at = text.find('.'); at != std::string::npos) {
      text.replace(at, 1, separator);
    }
    return text;
  }

  std::mt19937 rng_;
  double wild_;
  NumberLocale locale_;
};

// The third separator, the Arabic decimal separator, takes two bytes in UTF-8, so code that
// expects a separator of one char fails here.
const NumberLocale kLocales[] = {{"."}, {","}, {"\xd9\xab"}};

std::optional<double> HalfWidth(const std::string& diameter, const std::string& panels,
                                const NumberLocale& locale) {
  const std::optional<double> d = ReadNumber(diameter, locale);
  const std::optional<double> p = ReadNumber(panels, locale);
  // Without both numbers, or with zero panels (-0 compares equal to 0 too), there is no width to
  // aim at, and Overhang falls back to its ordinary draw.
  if (!d || !p || *p == 0) {
    return std::nullopt;
  }
  // The panel count is used as typed, not rounded down. Diameter 100 and 8 panels give 314.159 / 8
  // / 2 = 19.63495, which lies between the boundary overhangs 19.63 and 19.635.
  return (*d * kPi) / *p / 2;
}

InputTexts Draw(TextMaker& maker, const NumberLocale& locale, double largestCount) {
  // Has to come before the first draw, since each text is written with the maker's current
  // separator. Later draws by the caller, such as precision and material, use this locale too.
  maker.SetLocale(locale);
  InputTexts t;
  t.diameter = maker.Length();
  t.height = maker.Length();
  t.panels = maker.Count(largestCount);
  t.points = maker.Count(largestCount);
  // Drawn last because its limit needs the finished diameter and panel texts. The precision is
  // left to the caller, as it decides how long a run takes.
  t.overhang = maker.Overhang(HalfWidth(t.diameter, t.panels, locale));
  return t;
}

std::string Describe(const InputTexts& t, int algorithm) {
  return "diameter \"" + t.diameter + "\" height \"" + t.height + "\" overhang \"" + t.overhang +
         "\" panels \"" + t.panels + "\" points \"" + t.points + "\" precision \"" + t.precision +
         "\" algorithm " + std::to_string(algorithm);
}

// The overhang segment's area from its radius and angle, R^2 (t - sin t) / 2,
// with t - sin t summed as a series for small angles, where the record's
// formula and the direct difference both cancel.
double SegmentArea(double radius, double angle) {
  double difference = 0;
  // At an angle of 1e-8 the difference is about 1.7e-25, less than the gap between doubles there,
  // so a direct subtraction could give 0. The series starts at t^3 / 6, and k = 1 divides by 4 * 5
  // to reach t^5 / 120. At 0.5 its eleven terms are more than a double can tell apart.
  if (angle < 0.5) {
    double term = angle * angle * angle / 6;
    for (int k = 1; k < 12; ++k) {
      difference += term;
      term *= -angle * angle / ((2 * k + 2) * (2 * k + 3));
    }
  } else {
    difference = angle - std::sin(angle);
  }
  return radius * radius * difference / 2;
}

// Generates an accepted design and checks everything that comes out of it.
void ExpectSoundDesign(DesignRecord& record, const InputTexts& t, int algorithm,
                       const NumberLocale& locale, const std::string& thickness,
                       const std::string& density) {
  GenerateFromTexts(record, t, algorithm, locale);
  // A fatal assertion leaves only this function, not the calling test, so a caller with a long
  // loop has to look for failures itself.
  ASSERT_FALSE(record.bCancel);
  EXPECT_EQ(FirstNonFinite(record), "");
  EXPECT_EQ(record.nPoints, std::floor(*ReadNumber(t.points, locale)));
  EXPECT_EQ(record.nPanels, std::floor(*ReadNumber(t.panels, locale)));
  // The sizes are asserted before back() is called, which is undefined on an empty vector. They
  // also show that a record used before holds no points left from a larger design.
  ASSERT_EQ(record.dPointArrayX.size(), static_cast<std::size_t>(record.nPoints));
  ASSERT_EQ(record.dPanelPointArrayX.size(), static_cast<std::size_t>(record.nPoints));
  EXPECT_EQ(record.dPointArrayX.back(), 0);
  // Compared exactly: the last point has to be the stored height itself, not a sum that comes
  // close to it.
  EXPECT_EQ(record.dPointArrayY.back(), record.dHeight);
  if (record.dOverhang > 0) {
    EXPECT_NEAR(record.dOverhangSurfaceArea,
                SegmentArea(record.dOverhangRadius, record.dOverhangAngle), 0.001);
  }

  const std::string coordinates = PanelCoordinatesText(record, locale);
  EXPECT_FALSE(ShowsNonFinite(coordinates)) << coordinates;
  // One line for each point and three more when there is an overhang: 10 points with an overhang
  // of 10 give 13 line breaks.
  EXPECT_EQ(LineBreaks(coordinates),
            static_cast<std::size_t>(record.nPoints) + (record.dOverhang > 0 ? 3 : 0));
  const std::string analysis =
      AnalysisText(record, AlgorithmCaption(AlgorithmAtIndex(algorithm)), locale);
  EXPECT_FALSE(ShowsNonFinite(analysis)) << analysis;
  EXPECT_EQ(LineBreaks(analysis), 27u);
  const MaterialTexts material = CalculateMaterial(record, thickness, density, locale);
  // The calculator fills both results or neither. An empty pair passes, so material texts it
  // cannot use are no failure here.
  EXPECT_EQ(material.volume.empty(), material.mass.empty());
  EXPECT_FALSE(ShowsNonFinite(material.volume + material.mass));
}

TEST(InputSweepTest, ChecksAcceptOnlyWhatTheGenerationCanRead) {
  TextMaker maker(20240611, 0.12);
  int accepted = 0;
  // Nothing is generated in this sweep, so counts up to 40000 and any precision cost no time, and
  // limits too slow to run can still be tried.
  for (int i = 0; i < 3000; ++i) {
    const NumberLocale& locale = kLocales[maker.Below(3)];
    InputTexts t = Draw(maker, locale, 40000);
    t.precision = maker.AnyPrecision();
    const int algorithm = maker.Algorithm();
    std::vector<std::string> shown;
    const bool passed =
        RunInputChecks(t, locale, algorithm, [&](const std::string& m) { shown.push_back(m); });
    SCOPED_TRACE(Describe(t, algorithm));
    if (!passed) {
      // A refusal shows one message only, even when several fields are bad.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_TRUE(shown[0].starts_with(kCannot) && shown[0].ends_with(".")) << shown[0];
      continue;
    }
    ++accepted;
    EXPECT_TRUE(shown.empty());
    // What the Generate step then reads, it can read and store.
    const double points = std::floor(*ReadNumber(t.points, locale));
    const double panels = std::floor(*ReadNumber(t.panels, locale));
    const double precision = *ReadNumber(t.precision, locale);
    // 32767 is the largest int16_t, the type the counts are converted to. Since the floor is
    // tested, a text such as "32767.99" may pass.
    EXPECT_TRUE(points >= 3 && points <= 32767);
    EXPECT_TRUE(panels >= 3 && panels <= 32767);
    EXPECT_TRUE(precision >= 0 && precision <= 10);
    EXPECT_TRUE(ReadNumber(t.diameter, locale) && ReadNumber(t.height, locale) &&
                ReadNumber(t.overhang, locale));
    // Index 0 is not held to the step limit; index 2 is, just like 1.
    if (algorithm != 0) {
      EXPECT_TRUE(StepCountsFit(static_cast<int16_t>(points), precision));
    }
  }
  // The sweep is only worth its time if both outcomes are common.
  EXPECT_GT(accepted, 150);
  // Together the bounds ask for at least 151 accepted and 301 refused inputs, so a check that lets
  // nearly everything through, or nearly nothing, fails even if each single input looks right.
  EXPECT_LT(accepted, 2700);
}

TEST(InputSweepTest, AcceptedDesignsAreFiniteAndRefusedOnesChangeNothing) {
  TextMaker maker(19990308, 0.06);
  DesignRecord record;  // one record for the whole run, as the main window keeps it
  int accepted = 0;
  for (int i = 0; i < 2000; ++i) {
    const NumberLocale& locale = kLocales[maker.Below(3)];
    InputTexts t = Draw(maker, locale, 2000);
    t.precision = maker.SmallPrecision();
    const std::optional<double> points = ReadNumber(t.points, locale);
    // Keeps each run short: up to 200 points at precision 2 take at most 199 * 100 = 19900 steps,
    // and more points drop to one step for each interval, about 2000 in all.
    if (points && *points > 200) {
      t.precision = "0";
    }
    const int algorithm = maker.Algorithm();
    // Drawn before the checks run, although a refused design does not use them, so that a change
    // in what is accepted leaves the later inputs of the sweep as they were.
    const std::string thickness = maker.Material();
    const std::string density = maker.Material();
    SCOPED_TRACE(Describe(t, algorithm));

    // Taken before each input, so it holds the last accepted design, and a refusal has to leave
    // that design whole and not merely an empty record.
    const std::vector<uint64_t> before = Bits(record);
    std::vector<std::string> shown;
    if (!RunInputChecks(t, locale, algorithm, [&](const std::string& m) { shown.push_back(m); })) {
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_EQ(Bits(record), before);
      continue;
    }
    ++accepted;
    ExpectSoundDesign(record, t, algorithm, locale, thickness, density);
    // Stops at the first bad design, since the same fault would otherwise be reported for hundreds
    // of inputs. It also catches failures from earlier refused inputs.
    if (testing::Test::HasFailure()) {
      return;
    }
  }
  EXPECT_GT(accepted, 250);
}

// The corners of what the checks accept, each generated with both algorithms.
TEST(InputSweepTest, CornersOfTheAcceptedRangesAreFinite) {
  const NumberLocale locale;
  const char* const lengths[] = {"0.0001", "10000"};
  const char* const panelTexts[] = {"3", "32767.99"};
  DesignRecord record;
  for (const char* diameter : lengths) {
    for (const char* height : lengths) {
      for (const char* panels : panelTexts) {
        // Safe to dereference, as both texts are plain numbers and the panels are not 0. It runs
        // from about 4.8e-9 for the smallest diameter with the most panels to about 5236 for the
        // largest with three.
        const double half = *HalfWidth(diameter, panels, locale);
        char justBelowHalf[40];
        std::snprintf(justBelowHalf, sizeof justBelowHalf, "%.17g", std::nextafter(half, 0.0));
        std::vector<std::string> overhangs = {"0", "-10000"};
        // A positive overhang has to fit between the minimum and half the panel width. Where half
        // the width is no larger than the minimum none fits, and only 0 and a negative overhang
        // are tried.
        if (kMinOverhang < half) {
          overhangs.push_back("0.1");
          overhangs.push_back(justBelowHalf);
        }
        for (const std::string& overhang : overhangs) {
          for (const char* points : {"3", "1000"}) {
            for (int algorithm : {0, 1}) {
              const InputTexts t{diameter, height, overhang, panels, points, "1"};
              SCOPED_TRACE(Describe(t, algorithm));
              std::vector<std::string> shown;
              // The message after the assertion is evaluated only when it fails, so front() is not
              // called on the empty list of an accepted design.
              ASSERT_TRUE(RunInputChecks(t, locale, algorithm, [&](const std::string& m) {
                shown.push_back(m);
              })) << shown.front();
              // Thickness and density lie at opposite extremes, though their product is about 1,
              // so a result that passes through a huge or tiny intermediate value is put to the
              // test.
              ExpectSoundDesign(record, t, algorithm, locale, "1e300", "1e-300");
            }
          }
        }
      }
    }
  }
}

TEST(InputSweepTest, MostPointsAtTheCoarsestPrecision) {
  DesignRecord record;
  for (int algorithm : {0, 1}) {
    InputTexts t;
    // The largest count an int16_t holds, so an index or count of that type that goes one past it
    // would overflow. Precision 0 keeps it to 32766 steps.
    t.points = "32767";
    t.precision = "0";
    ASSERT_TRUE(RunInputChecks(t, {}, algorithm, [](const std::string&) {}));
    ExpectSoundDesign(record, t, algorithm, {}, "0.01", "0.1");
  }
}

}  // namespace
