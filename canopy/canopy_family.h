// The canopy families other than the dome, as plain geometry.
//
//   CanopyParameters (family, D0 or its natural size, gores, vent, ...)
//     -> CheckCanopyParameters: the first refusal, as a message
//     -> BuildCanopy -> CanopyShape: one gore or piece (CanopyPiece), its
//        count, S0, D0, the inflated diameter estimate, Cd on S0 and its range
//   pattern/ reads a CanopyPiece as it reads the dome's gore: a sew outline
//   whose every edge names its allowance, with the line points marked.
//
// The dome is not built here: its gore comes from a completed run (the design
// record). Lengths are centimetres, areas square centimetres.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/choice_names.h"

enum class CanopyFamily { Dome, Flat, Parasheet, Conical, Cross, Annular };

// "dome", "flat", "parasheet", "conical", "cross", "annular": the names the
// command line and the design file use.
inline constexpr ChoiceNames<CanopyFamily, 6> kFamilyNames{
    {"dome", "flat", "parasheet", "conical", "cross", "annular"}};
std::string_view FamilyName(CanopyFamily family);
std::optional<CanopyFamily> FamilyFromName(std::string_view name);
// "Dome", "Flat circular", "Parasheet", "Conical", "Cross", "Annular".
std::string_view FamilyTitle(CanopyFamily family);

// Which allowance an edge takes.
enum class PieceEdge { Seam, Hem, Vent };

// A vertex of a piece's sew outline; bulge and edge describe the edge from
// it to the next vertex (bulge as the pattern's outlines: tan(a / 4)).
struct PieceVertex {
  double x = 0;
  double y = 0;
  double bulge = 0;
  PieceEdge edge = PieceEdge::Seam;
  bool linePoint = false;  // a suspension line is sewn on here
};

// One gore or one piece, counter-clockwise. Gores stand on the skirt: the
// middle of the skirt edge at the origin, the apex (or vent) up along y.
// One-piece canopies are centred on the origin. The grain runs along y.
struct CanopyPiece {
  std::vector<PieceVertex> outline;
  int count = 0;  // cut this many
};

// How a polygon's size is given: between opposite flats or opposite corners.
enum class PolygonAcross { Flats, Corners };
// A cross as one piece, or as two strips sewn across each other.
enum class CrossCut { OnePiece, TwoStrips };

struct CanopyParameters {
  CanopyFamily family = CanopyFamily::Flat;
  double dNominalDiameter = 100;                // D0
  int nGores = 8;                               // flat, conical, annular
  double dVentDiameter = 0;                     // flat and conical, across the vent's corners
  int nSides = 6;                               // parasheet: 6 or 8
  PolygonAcross across = PolygonAcross::Flats;  // parasheet and flat: the natural size
  double dConeAngleDegrees = 20;                // conical: the seam's angle to the base plane
  double dArmRatio = 3;                         // cross: span over arm width
  CrossCut crossCut = CrossCut::OnePiece;
  bool operator==(const CanopyParameters&) const = default;
};

// A drag coefficient on S0, its published range and the inflated diameter
// Dp over D0 where the literature gives one (0 where it does not).
struct FamilyDrag {
  double cd = 0;
  double cdMin = 0;
  double cdMax = 0;
  double dpMin = 0;
  double dpMax = 0;
};
FamilyDrag DragOfFamily(CanopyFamily family);

struct CanopyShape {
  CanopyPiece piece;
  double dS0 = 0;             // nominal area: the canopy's surface, a vent counted in
  double dD0 = 0;             // sqrt(4 S0 / pi)
  double dClothArea = 0;      // what is cut: the pieces, a vent left out
  double dNaturalSize = 0;    // see NaturalSizeName
  double dSkirtDiameter = 0;  // across the skirt's corners, as built
  double dVentDiameter = 0;   // across the vent's corners; 0 without one
  double dHeight = 0;         // of the canopy as built (side view): apex over skirt
  double dDpMin = 0;          // inflated diameter estimate; 0 where none is published
  double dDpMax = 0;
  FamilyDrag drag;
};

// What the family's natural size measures ("across flats", "span", ...).
std::string_view NaturalSizeName(const CanopyParameters& parameters);
// The nominal diameter that gives the natural size `natural` with the other
// parameters as they are.
double NominalDiameterForNaturalSize(const CanopyParameters& parameters, double natural);

// Bounds of the parameters (the shape's published ranges where there are some).
inline constexpr int kMinGores = 3;
inline constexpr int kMaxGores = 64;
inline constexpr double kMinConeAngle = 10;
inline constexpr double kMaxConeAngle = 30;
inline constexpr double kMinArmRatio = 3;
inline constexpr double kMaxArmRatio = 5;
inline constexpr double kMinNominalDiameter = 1;
inline constexpr double kMaxNominalDiameter = 10000;

// The message that refuses the parameters, naming the entry and its range;
// nothing when they build a canopy. The dome is refused: it is not built here.
std::optional<std::string> CheckCanopyParameters(const CanopyParameters& parameters);

// The canopy of parameters that passed CheckCanopyParameters.
CanopyShape BuildCanopy(const CanopyParameters& parameters);

// The area of a closed piece outline, arcs included (shoelace plus segments).
double PieceArea(const std::vector<PieceVertex>& outline);
