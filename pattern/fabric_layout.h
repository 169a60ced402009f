// All the gores of a design nested on a roll of fabric.
//
//   GorePattern (its cut line) + FabricOptions
//     -> LayOutFabric -> FabricLayout: every piece's place on the roll, the
//        length to buy, the lower bound and the share of cloth used
//   pattern_files/ draws a FabricLayout as a true-size marker (SVG, DXF) or a
//   one-page cutting map (PDF) with one painter routine.
//
// Roll coordinates: millimetres, `along` from the roll's start line, `across`
// from one selvage (0) to the other (the roll's width). A piece is its cut
// line turned by angleDegrees (counter-clockwise) about the pattern's origin,
// the middle of its bottom edge, which then lies at (along, across).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/choice_names.h"
#include "design/number_locale.h"
#include "design/show_message.h"
#include "design/units.h"
#include "pattern/pattern.h"

// The direction of the gore's centre line on the cloth.
enum class FabricGrain {
  Along,   // parallel to the selvage
  Across,  // across the roll
  Bias,    // at 45 degrees to the selvage
};

// The direction on the pattern that the layout lays along the selvage, in
// radians from the pattern's x axis: the centre line along the grain,
// square to it across, 45 degrees on the bias. The pattern's grain line
// goes this way.
inline double GrainAngleOnPattern(FabricGrain grain) {
  switch (grain) {
    case FabricGrain::Across:
      return 0;
    case FabricGrain::Bias:
      return kGeometryPi / 4;
    case FabricGrain::Along:
      break;
  }
  return kGeometryPi / 2;
}

// "along", "across", "bias"
inline constexpr ChoiceNames<FabricGrain, 3> kGrainNames{{"along", "across", "bias"}};
std::optional<FabricGrain> FabricGrainNamed(const std::string& name);
std::string FabricGrainName(FabricGrain grain);

inline constexpr int kMaxFabricPieces = 1000;
// Far beyond any roll sold (3.2 m is a wide one) and any gap a cutter
// leaves, well within what the layout's arithmetic and its texts carry.
inline constexpr double kMaxRollWidthMm = 10000;
inline constexpr double kMaxFabricGapMm = 100;

struct FabricOptions {
  double rollWidthMm = 1524;
  FabricGrain grain = FabricGrain::Along;
  double gapMm = 0;  // the least distance between two pieces' cut lines
  int pieces = 1;
  bool alternate = true;  // every other piece may be turned end to end
};

// The entries as typed: the roll width in the window's unit (centimetres or
// inches), the gap in millimetres, the pieces as a whole number (empty: the
// design's panels).
struct FabricTexts {
  std::string rollWidth = "152.4";
  std::string gap = "0";
  std::string pieces;
};

enum class FabricWidthUnit { Centimetres, Inches };

enum class FabricField { RollWidth, Gap, Pieces };

struct FabricRefusal {
  FabricField field = FabricField::RollWidth;
  std::string message;
};

// The texts' own checks, in the order roll width (above 0, at most
// kMaxRollWidthMm), gap (0 to kMaxFabricGapMm), pieces (empty, or 1 to
// kMaxFabricPieces), with no design: what a design file holds. Shows the
// first refusal's message and returns false.
bool CheckFabricTexts(const FabricTexts& texts, FabricWidthUnit unit, const NumberLocale& locale,
                      const ShowMessage& show);

// Reads and checks the texts for this pattern. On the first refusal, in the
// order roll width, gap, pieces, then a roll narrower than one piece for the
// grain (naming the narrowest roll that works), returns nothing and fills
// `refusal` with the field and its message.
std::optional<FabricOptions> ReadFabricOptions(const FabricTexts& texts, FabricGrain grain,
                                               FabricWidthUnit unit, const GorePattern& pattern,
                                               const NumberLocale& locale, FabricRefusal& refusal);
// The same, the refusal's message shown.
std::optional<FabricOptions> ReadFabricOptions(const FabricTexts& texts, FabricGrain grain,
                                               FabricWidthUnit unit, const GorePattern& pattern,
                                               const NumberLocale& locale, const ShowMessage& show);

struct FabricPlacement {
  double alongMm = 0;  // the bottom edge's middle on the roll
  double acrossMm = 0;
  double angleDegrees = 0;  // pattern to roll, counter-clockwise
  bool turned = false;      // end to end against the grain's first direction
  int row = 0;              // the band: pieces that start level along the roll
};

struct FabricLayout {
  FabricGrain grain = FabricGrain::Along;
  double rollWidthMm = 0;
  double gapMm = 0;
  double lengthMm = 0;      // the layout's extent along the roll from its start line
  double lowerBoundMm = 0;  // pieces x cut area / roll width
  double usedPercent = 0;   // pieces x cut area / (roll width x length), in %
  double pieceAreaMm2 = 0;  // the cut line's area
  int rows = 0;             // bands
  std::vector<FabricPlacement> placements;  // from the start line, across the roll where level
  // The pieces are gores (the dome's, a family's), not a one-piece canopy or
  // a cross's strips: what the summary calls them.
  bool gores = true;
};

// The narrowest roll that holds one piece with this grain: the cut line's
// extent across the roll.
double NarrowestRollMm(const GorePattern& pattern, FabricGrain grain);

// Asked now and then with the share of the work done (0 to 1): false stops it.
using FabricLayoutProgress = std::function<bool(double done)>;

// Nests the pieces on the roll, the shortest layout found: each piece at the
// grain's orientations (turned end to end too when options.alternate),
// anywhere along and across the roll, its cut line at least the gap from
// every other. Without a gap the start is the layout in rows (side by side
// across the roll, every other one turned, each row against either selvage
// and moved towards the previous ones until it meets them), and the result
// is never longer; a bottom-left fill of the pieces and a search over their
// orientations, selvages and bands (ruin and recreate) then shorten it.
// The same inputs give the same layout on every machine. The options have
// passed ReadFabricOptions for this pattern. Nothing when keepGoing stopped
// it.
std::optional<FabricLayout> LayOutFabric(const GorePattern& pattern, const FabricOptions& options,
                                         const FabricLayoutProgress& keepGoing);
FabricLayout LayOutFabric(const GorePattern& pattern, const FabricOptions& options);

// The cut line as a piece lies on the roll, in roll coordinates (x along, y across).
Outline PlacedOutline(const Outline& outline, const FabricPlacement& placement);
PatternPoint PlacedPoint(PatternPoint p, const FabricPlacement& placement);

// The area of a closed outline, arcs included.
double OutlineArea(const Outline& outline);

// Where a piece is to be moved along +x from where it lies so that it no
// longer overlaps a fixed one: the largest a.x - b.x over the points a of
// `fixed` and b of `moving` that share a y. Both are closed outlines whose
// arcs count as arcs. Nothing when no y is shared.
std::optional<double> ContactOffset(const Outline& fixed, const Outline& moving);

// The fabric to buy for the layout, the one figure every window, map and
// line gives: "1.58 m (158 cm)", or in inches "1 3/4 yd (63 in)".
LengthToBuy FabricToBuy(const FabricLayout& layout, FabricWidthUnit unit,
                        const NumberLocale& locale);

// "8 gores on 1.58 m (158 cm) of 152.4 cm fabric (65.6 % used; at best
// 103.1 cm)"; in inches with two decimals and the length in yards.
std::string FabricSummary(const FabricLayout& layout, FabricWidthUnit unit,
                          const NumberLocale& locale);
