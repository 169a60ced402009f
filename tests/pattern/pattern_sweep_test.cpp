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

}  // namespace
