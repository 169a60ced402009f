#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "design/input_checks.h"
#include "design/inputs.h"
#include "design/number_text.h"
#include "pattern/pattern.h"
#include "tests/pattern/outline_checks.h"
#include "tests/support/design_inputs.h"

namespace {

using outline_checks::P;

// Designs and options drawn over the whole range the checks accept, with a
// fixed seed: every one that passes the checks must give a simple cut line
// around its sew line, and tile.
struct Drawn {
  InputTexts design;
  int algorithm = 1;
  PatternTexts options;
};

Drawn Draw(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  const auto logUniform = [&](double lo, double hi) {
    return lo * std::pow(hi / lo, unit(random));
  };
  const auto text = [](double v) { return NumberText(v); };
  Drawn d;
  const double diameter = logUniform(1e-4, 1e4);
  const double height = logUniform(1e-4, 1e4);
  const int panels = static_cast<int>(logUniform(3, 32767.9));
  const double width = diameter * 3.14159265358979 / panels;
  double overhang = 0;
  const double pick = unit(random);
  if (pick < 0.2) {
    overhang = 0;
  } else if (pick < 0.3) {
    overhang = -logUniform(1e-3, 100);
  } else {
    // Up to a hair below half the panel width.
    overhang = width / 2 * (1 - logUniform(1e-9, 1));
  }
  d.algorithm = unit(random) < 0.3 ? 0 : 1;
  const int points = static_cast<int>(logUniform(3, unit(random) < 0.05 ? 32767.9 : 300));
  // Tangent Points takes (points - 1) * 10^p steps; keep a run short.
  const double maxPrecision =
      d.algorithm == 0 ? 5 : std::min(4.0, std::log10(2e6 / std::max(points - 1, 1)));
  const double precision = std::floor(unit(random) * (maxPrecision + 1) * 4) / 4;
  d.design = {text(diameter),         text(height),
              text(overhang),         std::to_string(panels),
              std::to_string(points), text(std::min(precision, maxPrecision))};
  const double limit = std::min(100.0, diameter);
  const auto allowance = [&] {
    const double u = unit(random);
    return u < 0.15 ? 0.0 : limit * logUniform(1e-6, 1);
  };
  const double vent = unit(random) < 0.5 ? 0 : diameter * logUniform(1e-4, 0.999);
  d.options = {text(allowance()), text(allowance()), text(vent), text(allowance())};
  return d;
}

// Where the allowances are of one order and small beside the panel, every
// cut vertex keeps the allowance of the sew edge nearest it (less what a
// corner may give up past a piece no cutter can show), and where the
// overhang arc reaches the panel's corner the cut line turns from the offset
// arc straight onto the side's offset line: no ledge. True where it looked
// at such a corner.
bool CheckCorners(const GorePattern& g, const PatternOptions& options) {
  const double seam = options.dSeamAllowance * kMmPerCm;
  const double hem = options.dHemAllowance * kMmPerCm;
  const double vent = options.dVentAllowance * kMmPerCm;
  const double smallest = std::min({seam, hem, vent});
  const double largest = std::max({seam, hem, vent});
  if (!(smallest > 0 && largest <= 4 * smallest && 8 * largest < g.dHemWidthMm &&
        8 * largest < g.dCentreLineLengthMm)) {
    return false;
  }
  const double scale = std::max(g.bounds.maxX - g.bounds.minX, g.bounds.maxY - g.bounds.minY);
  EXPECT_LE(outline_checks::WorstVertexShortfall(g.cutLine, g.sewLine, options),
            std::min(0.01, 1e-3 * hem) + 1e-9 * scale);
  const double offMitre = outline_checks::BottomCornerOffMitre(g.cutLine, g.sewLine, options,
                                                               std::min(0.01, 1e-3 * smallest));
  EXPECT_LT(offMitre, 1e-6 * scale);
  return offMitre >= 0;
}

TEST(PatternSweepTest, EveryAcceptedDesignGivesASimpleCutLineAroundItsSewLine) {
  // VELGORA_PATTERN_SWEEP=count and VELGORA_PATTERN_SWEEP_SEED=n draw more,
  // or others, when hunting a fault.
  const char* seed = std::getenv("VELGORA_PATTERN_SWEEP_SEED");
  std::mt19937_64 random(seed ? std::strtoull(seed, nullptr, 10) : 20261223);
  const char* env = std::getenv("VELGORA_PATTERN_SWEEP");
  const int count = env ? std::atoi(env) : 150;
  int built = 0;
  for (int k = 0; k < count; ++k) {
    const Drawn d = Draw(random);
    if (std::getenv("VELGORA_PATTERN_SWEEP_TRACE")) {
      std::fprintf(stderr, "%d: %s %s %s %s %s %s %d / %s %s %s %s\n", k, d.design.diameter.c_str(),
                   d.design.height.c_str(), d.design.overhang.c_str(), d.design.panels.c_str(),
                   d.design.points.c_str(), d.design.precision.c_str(), d.algorithm,
                   d.options.seamAllowance.c_str(), d.options.hemAllowance.c_str(),
                   d.options.ventDiameter.c_str(), d.options.ventAllowance.c_str());
    }
    const ShowMessage quiet = [](const std::string&) {};
    if (!RunInputChecks(d.design, {}, d.algorithm, quiet)) {
      continue;
    }
    DesignRecord record;
    GenerateFromTexts(record, d.design, d.algorithm);
    const std::optional<PatternOptions> options = ReadPatternOptions(d.options, record, {}, quiet);
    if (!options) {
      continue;
    }
    ++built;
    SCOPED_TRACE("design " + d.design.diameter + " " + d.design.height + " " + d.design.overhang +
                 " " + d.design.panels + " " + d.design.points + " " + d.design.precision + " " +
                 std::to_string(d.algorithm) + ", options " + d.options.seamAllowance + " " +
                 d.options.hemAllowance + " " + d.options.ventDiameter + " " +
                 d.options.ventAllowance);
    const GorePattern g = BuildPattern(record, *options);
    // Chords finer than the narrowest allowance, so that sampling alone
    // cannot bring the two lines together.
    const double hem = options->dHemAllowance * kMmPerCm;
    const double chord = std::clamp(hem / 4, 1e-4, 0.01);
    const std::vector<P> sew = outline_checks::Points(SampleOutline(g.sewLine, chord));
    const std::vector<P> cut = outline_checks::Points(SampleOutline(g.cutLine, chord));
    ASSERT_TRUE(outline_checks::IsSimple(sew));
    ASSERT_TRUE(outline_checks::IsSimple(cut));
    if (options->dSeamAllowance > 0 && hem >= 4 * chord && options->dVentAllowance > 0) {
      ASSERT_TRUE(outline_checks::Contains(cut, sew));
    }
    CheckCorners(g, *options);
    // Every notch a snip of at most 5 mm, and never past half the seam
    // allowance, where there is one.
    const double seam = options->dSeamAllowance * kMmPerCm;
    for (const PatternLine& notch : g.notches) {
      const double depth =
          outline_checks::Dist({notch.from.x, notch.from.y}, {notch.to.x, notch.to.y});
      EXPECT_LE(depth, 5.0);
      if (seam > 0) {
        // Far from the origin the coordinates' rounding shows in the length.
        const double rounding = 1e-12 * (std::fabs(notch.from.x) + std::fabs(notch.from.y));
        EXPECT_LE(depth, seam / 2 + rounding);
      }
    }
    // The vent's label along the centre line on its right, clear of it;
    // the bottom chord between the sew line's bottom corners.
    for (const PatternLabel& label : g.labels) {
      if (label.kind == LabelKind::VentWidth) {
        EXPECT_EQ(label.angleDegrees, 90);
        EXPECT_GE(label.at.x - kLabelTextHeightMm, 2.5);
      }
    }
    ASSERT_FALSE(g.bottomChord.empty());
    EXPECT_DOUBLE_EQ(g.bottomChord.front().to.x - g.bottomChord.front().from.x, g.dHemWidthMm);
    // Turned for each grain, the grain line stays within the sew line.
    const std::vector<P> sewPolygon = outline_checks::Points(SampleOutline(g.sewLine, chord));
    for (const double angle : {0.0, kGeometryPi / 4}) {
      GorePattern turned = g;
      OrientGrainLine(turned, angle);
      for (const PatternPoint p : {turned.grainLine.from, turned.grainLine.to}) {
        EXPECT_TRUE(outline_checks::Inside(sewPolygon, {p.x, p.y})) << angle;
      }
      EXPECT_EQ(turned.grainHead.size(), 4u);
    }
    ASSERT_TRUE(std::isfinite(g.bounds.minX) && std::isfinite(g.bounds.maxY));
    // Tiling the largest of them takes long; a metre and a half is plenty.
    if (g.bounds.maxX - g.bounds.minX < 1500 && g.bounds.maxY - g.bounds.minY < 1500) {
      const std::optional<PatternTiling> t = TilePattern(g, PaperKind::Letter, quiet);
      ASSERT_TRUE(t);
      ASSERT_FALSE(t->tiles.empty());
      const MmRect& b = t->infoBlock;
      EXPECT_GE(b.minX, kPageMarginMm + kPageBandMm);
      EXPECT_LE(b.minY + b.Height(), t->pageHeightMm - kPageMarginMm - kPageBandMm);
      for (const PatternTile& tile : t->tiles) {
        for (const PatternPoint& c : tile.crosses) {
          EXPECT_GE(c.x - kCrossArmMm, tile.left);
          EXPECT_LE(c.x + kCrossArmMm, tile.left + t->printableWidthMm);
          EXPECT_LE(c.y + kCrossArmMm, tile.top);
          EXPECT_GE(c.y - kCrossArmMm, tile.top - t->printableHeightMm);
        }
      }
    }
  }
  EXPECT_GT(built, count / 4);
}

TEST(PatternSweepTest, DesignsOfUsualSizesHaveNoLedgeAtTheBottomCorners) {
  // Canopies as they are sewn, from both algorithms, with and without a
  // vent: the corner checks look at nearly every one of them.
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
  const auto text = [](double v) { return NumberText(v); };
  const ShowMessage quiet = [](const std::string&) {};
  constexpr int kCount = 60;
  int looked = 0;
  for (int k = 0; k < kCount; ++k) {
    const double diameter = between(30, 1000);
    const double height = diameter * between(0.2, 0.7);
    const int panels = static_cast<int>(between(4, 33));
    const double width = diameter * 3.14159265358979 / panels;
    const double overhang = width / 2 * between(0.05, 0.6);
    const int algorithm = unit(random) < 0.3 ? 0 : 1;
    const InputTexts design = {text(diameter),
                               text(height),
                               text(overhang),
                               std::to_string(panels),
                               std::to_string(static_cast<int>(between(5, 61))),
                               text(std::floor(between(1, 4)))};
    const double seam = between(0.5, 2);
    const double vent = unit(random) < 0.5 ? 0 : diameter * between(0.02, 0.2);
    const PatternTexts texts = {text(seam), text(seam * between(1, 3)), text(vent),
                                text(seam * between(0.5, 2))};
    SCOPED_TRACE("design " + design.diameter + " " + design.height + " " + design.overhang + " " +
                 design.panels + " " + design.points + " " + design.precision + " " +
                 std::to_string(algorithm) + ", options " + texts.seamAllowance + " " +
                 texts.hemAllowance + " " + texts.ventDiameter + " " + texts.ventAllowance);
    ASSERT_TRUE(RunInputChecks(design, {}, algorithm, quiet));
    DesignRecord record;
    GenerateFromTexts(record, design, algorithm);
    // A coarse Angle Repetition run may cross its centre line: refused.
    const std::optional<PatternOptions> options = ReadPatternOptions(texts, record, {}, quiet);
    if (!options) {
      continue;
    }
    looked += CheckCorners(BuildPattern(record, *options), *options) ? 1 : 0;
  }
  EXPECT_GT(looked, kCount / 2);
}

}  // namespace
