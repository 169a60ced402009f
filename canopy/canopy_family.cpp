#include "canopy/canopy_family.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "design/number_text.h"

namespace {

// Full precision: these shapes have no fixed past to reproduce.
constexpr double kFullPi = 3.14159265358979323846;

const std::string kCannot = "The canopy cannot be made because ";

struct FamilyNames {
  CanopyFamily family;
  std::string_view title;
};
constexpr std::array<FamilyNames, 6> kFamilies{{
    {CanopyFamily::Dome, "Dome"},
    {CanopyFamily::Flat, "Flat circular"},
    {CanopyFamily::Parasheet, "Parasheet"},
    {CanopyFamily::Conical, "Conical"},
    {CanopyFamily::Cross, "Cross"},
    {CanopyFamily::Annular, "Annular"},
}};

// The annular canopy's constructed skirt and vent, over D0. The gore's
// height follows from them and S0 (see AnnularGoreHeight).
constexpr double kAnnularSkirt = 1.04;
constexpr double kAnnularVent = 0.611;

bool HasGores(CanopyFamily family) {
  return family == CanopyFamily::Flat || family == CanopyFamily::Conical ||
         family == CanopyFamily::Annular;
}

// The flat canopy's N-gon: corner radius for D0, from N (R^2 / 2) sin(2 pi / N) = pi D0^2 / 4.
double FlatCornerRadius(double d0, int n) {
  return d0 / 2 * std::sqrt(2 * kFullPi / (n * std::sin(2 * kFullPi / n)));
}

struct Cone {
  double apexAngle = 0;  // of the flat gore
  double seam = 0;       // apex to skirt corner
};
Cone ConeOf(double d0, int n, double angleDegrees) {
  const double mu = angleDegrees * kFullPi / 180;
  Cone c;
  c.apexAngle = 2 * std::asin(std::cos(mu) * std::sin(kFullPi / n));
  // N gores of area L^2 sin(theta) / 2 make pi D0^2 / 4.
  c.seam = d0 * std::sqrt(kFullPi / (2 * n * std::sin(c.apexAngle)));
  return c;
}

// The regular polygon of area pi D0^2 / 4: its distance from centre to flat.
double PolygonApothem(double d0, int sides) {
  return std::sqrt(kFullPi * d0 * d0 / (4 * sides * std::tan(kFullPi / sides)));
}

// The cross's arm width: S0 = 2 L W - W^2 = (2 k - 1) W^2 with k = L / W.
double CrossArmWidth(double d0, double ratio) {
  return d0 * std::sqrt(kFullPi / (4 * (2 * ratio - 1)));
}

// N trapezoids of widths pi D / N and pi Dv / N make pi D0^2 / 4 at this
// height: D0^2 / (2 (D + Dv)), 0.30285 D0.
double AnnularGoreHeight(double d0) {
  return d0 / (2 * (kAnnularSkirt + kAnnularVent));
}

// A triangle gore standing on its skirt edge of the given width, ending in
// a vent edge `ventFraction` of the way down from the apex (0: a point).
std::vector<PieceVertex> TriangleGore(double width, double height, double ventFraction) {
  std::vector<PieceVertex> v;
  v.push_back({-width / 2, 0, 0, PieceEdge::Hem, true});
  if (ventFraction > 0) {
    const double y = height * (1 - ventFraction);
    const double half = width / 2 * ventFraction;
    v.push_back({width / 2, 0, 0, PieceEdge::Seam, true});
    v.push_back({half, y, 0, PieceEdge::Vent, false});
    v.push_back({-half, y, 0, PieceEdge::Seam, false});
  } else {
    v.push_back({width / 2, 0, 0, PieceEdge::Seam, true});
    v.push_back({0, height, 0, PieceEdge::Seam, false});
  }
  return v;
}

double NaturalSizeAtUnitD0(const CanopyParameters& p) {
  switch (p.family) {
    case CanopyFamily::Flat: {
      const double r = FlatCornerRadius(1, p.nGores);
      return p.across == PolygonAcross::Corners ? 2 * r : 2 * r * std::cos(kFullPi / p.nGores);
    }
    case CanopyFamily::Parasheet: {
      const double a = PolygonApothem(1, p.nSides);
      return p.across == PolygonAcross::Flats ? 2 * a : 2 * a / std::cos(kFullPi / p.nSides);
    }
    case CanopyFamily::Conical: {
      const Cone c = ConeOf(1, p.nGores, p.dConeAngleDegrees);
      return 2 * c.seam * std::cos(p.dConeAngleDegrees * kFullPi / 180);
    }
    case CanopyFamily::Cross:
      return p.dArmRatio * CrossArmWidth(1, p.dArmRatio);
    case CanopyFamily::Annular:
      return kAnnularSkirt;
    case CanopyFamily::Dome:
      break;
  }
  return 1;
}

// The corner diameter a vent must stay inside: the skirt's.
double VentLimit(const CanopyParameters& p) {
  if (p.family == CanopyFamily::Flat) {
    return 2 * FlatCornerRadius(p.dNominalDiameter, p.nGores);
  }
  const Cone c = ConeOf(p.dNominalDiameter, p.nGores, p.dConeAngleDegrees);
  return 2 * c.seam * std::cos(p.dConeAngleDegrees * kFullPi / 180);
}

}  // namespace

std::string_view FamilyName(CanopyFamily family) {
  return kFamilyNames.Name(family);
}

std::optional<CanopyFamily> FamilyFromName(std::string_view name) {
  return kFamilyNames.Named(name);
}

std::string_view FamilyTitle(CanopyFamily family) {
  for (const FamilyNames& f : kFamilies) {
    if (f.family == family) {
      return f.title;
    }
  }
  return "Dome";
}

FamilyDrag DragOfFamily(CanopyFamily family) {
  // Cd on S0 and Dp / D0 from Knacke, Parachute Recovery Systems Design
  // Manual (NWC TP 6575, 1991), table 2-1 of solid textile canopies; the
  // defaults are the low end, or the middle, of each published range. Dp / D0
  // is Dc / D0 times the table's Dp / Dc.
  switch (family) {
    case CanopyFamily::Flat:
      return {0.75, 0.75, 0.80, 0.67, 0.70};  // Dc / D0 1.00, Dp / Dc 0.67 to 0.70
    case CanopyFamily::Parasheet:
      return {0.75, 0.75, 0.80, 0, 0};  // a flat canopy cut as a polygon; no Dp of its own
    case CanopyFamily::Conical:
      return {0.8, 0.75, 0.90, 0.93 * 0.70, 0.95 * 0.70};  // Dc / D0 0.93 to 0.95, Dp / Dc 0.70
    case CanopyFamily::Cross:
      // Dc / D0 1.15 to 1.19, Dp / Dc 0.66 to 0.72; opening force coefficient 1.1 to 1.2.
      return {0.7, 0.60, 0.85, 1.15 * 0.66, 1.19 * 0.72};
    case CanopyFamily::Annular:
      return {0.9, 0.85, 0.95, 1.04 * 0.94, 1.04 * 0.94};  // Dc / D0 1.04, Dp / Dc 0.94
    case CanopyFamily::Dome:
      break;
  }
  return {};
}

std::string_view NaturalSizeName(const CanopyParameters& p) {
  switch (p.family) {
    case CanopyFamily::Flat:
    case CanopyFamily::Parasheet:
      return p.across == PolygonAcross::Flats ? "across flats" : "across corners";
    case CanopyFamily::Conical:
    case CanopyFamily::Annular:
      return "skirt diameter";
    case CanopyFamily::Cross:
      return "span";
    case CanopyFamily::Dome:
      break;
  }
  return "nominal diameter";
}

double NominalDiameterForNaturalSize(const CanopyParameters& parameters, double natural) {
  return natural / NaturalSizeAtUnitD0(parameters);
}

std::optional<std::string> CheckCanopyParameters(const CanopyParameters& p) {
  const auto number = [](double v) { return NumberText(v); };
  if (p.family == CanopyFamily::Dome) {
    return kCannot + "the dome is designed in the main window.";
  }
  if (!(p.dNominalDiameter >= kMinNominalDiameter && p.dNominalDiameter <= kMaxNominalDiameter)) {
    return kCannot + "the nominal diameter must be from " + number(kMinNominalDiameter) + " to " +
           number(kMaxNominalDiameter) + " cm.";
  }
  if (HasGores(p.family) && (p.nGores < kMinGores || p.nGores > kMaxGores)) {
    return kCannot + "the number of gores must be from " + std::to_string(kMinGores) + " to " +
           std::to_string(kMaxGores) + ".";
  }
  if (p.family == CanopyFamily::Parasheet && p.nSides != 6 && p.nSides != 8) {
    return kCannot + "a parasheet has 6 or 8 sides.";
  }
  if (p.family == CanopyFamily::Conical &&
      !(p.dConeAngleDegrees >= kMinConeAngle && p.dConeAngleDegrees <= kMaxConeAngle)) {
    return kCannot + "the cone angle must be from " + number(kMinConeAngle) + " to " +
           number(kMaxConeAngle) + " degrees.";
  }
  if (p.family == CanopyFamily::Cross &&
      !(p.dArmRatio >= kMinArmRatio && p.dArmRatio <= kMaxArmRatio)) {
    return kCannot + "the arm ratio must be from " + number(kMinArmRatio) + " to " +
           number(kMaxArmRatio) + ".";
  }
  if (p.dVentDiameter != 0) {
    if (p.family != CanopyFamily::Flat && p.family != CanopyFamily::Conical) {
      return kCannot + "only flat circular and conical canopies take a vent diameter.";
    }
    if (!(p.dVentDiameter > 0)) {
      return kCannot + "the vent diameter must not be negative.";
    }
    const double limit = VentLimit(p);
    if (!(p.dVentDiameter < limit)) {
      return kCannot + "the vent diameter must be less than the skirt's " + number(limit) +
             " cm across its corners.";
    }
  }
  return std::nullopt;
}

CanopyShape BuildCanopy(const CanopyParameters& p) {
  CanopyShape s;
  const double d0 = p.dNominalDiameter;
  s.dS0 = kFullPi * d0 * d0 / 4;
  s.dD0 = d0;
  s.dClothArea = s.dS0;
  s.drag = DragOfFamily(p.family);
  s.dDpMin = s.drag.dpMin * d0;
  s.dDpMax = s.drag.dpMax * d0;
  s.dNaturalSize = NaturalSizeAtUnitD0(p) * d0;
  const int n = p.nGores;
  s.dVentDiameter = p.dVentDiameter;
  switch (p.family) {
    case CanopyFamily::Flat: {
      const double r = FlatCornerRadius(d0, n);
      const double e = 2 * r * std::sin(kFullPi / n);
      const double h = r * std::cos(kFullPi / n);
      const double f = p.dVentDiameter / (2 * r);
      s.piece = {TriangleGore(e, h, f), n};
      s.dClothArea = s.dS0 * (1 - f) * (1 + f);
      s.dSkirtDiameter = 2 * r;
      break;
    }
    case CanopyFamily::Conical: {
      const Cone c = ConeOf(d0, n, p.dConeAngleDegrees);
      const double mu = p.dConeAngleDegrees * kFullPi / 180;
      const double corner = c.seam * std::cos(mu);
      const double f = p.dVentDiameter / (2 * corner);
      s.piece = {TriangleGore(2 * c.seam * std::sin(c.apexAngle / 2),
                              c.seam * std::cos(c.apexAngle / 2), f),
                 n};
      s.dClothArea = s.dS0 * (1 - f) * (1 + f);
      s.dSkirtDiameter = 2 * corner;
      s.dHeight = c.seam * std::sin(mu) * (1 - f);
      break;
    }
    case CanopyFamily::Parasheet: {
      const int sides = p.nSides;
      const double a = PolygonApothem(d0, sides);
      const double rc = a / std::cos(kFullPi / sides);
      for (int k = 0; k < sides; ++k) {
        // A flat at the bottom: corners half a side either side of straight down.
        const double angle = -kFullPi / 2 - kFullPi / sides + 2 * kFullPi * k / sides;
        s.piece.outline.push_back(
            {rc * std::cos(angle), rc * std::sin(angle), 0, PieceEdge::Hem, true});
      }
      s.piece.count = 1;
      s.dSkirtDiameter = 2 * rc;
      break;
    }
    case CanopyFamily::Cross: {
      const double w = CrossArmWidth(d0, p.dArmRatio) / 2;
      const double l = p.dArmRatio * CrossArmWidth(d0, p.dArmRatio) / 2;
      if (p.crossCut == CrossCut::TwoStrips) {
        s.piece.outline = {{-w, -l, 0, PieceEdge::Hem, true},
                           {w, -l, 0, PieceEdge::Hem, true},
                           {w, l, 0, PieceEdge::Hem, true},
                           {-w, l, 0, PieceEdge::Hem, true}};
        s.piece.count = 2;
        // The centre square is cut twice and sewn one on the other.
        s.dClothArea = 2 * (2 * l) * (2 * w);
      } else {
        // From the bottom arm's left corner, counter-clockwise; the corners
        // at the arm ends carry the lines.
        const std::array<std::array<double, 2>, 12> corners{{{-w, -l},
                                                             {w, -l},
                                                             {w, -w},
                                                             {l, -w},
                                                             {l, w},
                                                             {w, w},
                                                             {w, l},
                                                             {-w, l},
                                                             {-w, w},
                                                             {-l, w},
                                                             {-l, -w},
                                                             {-w, -w}}};
        for (std::size_t k = 0; k < corners.size(); ++k) {
          s.piece.outline.push_back({corners[k][0], corners[k][1], 0, PieceEdge::Hem, k % 3 != 2});
        }
        s.piece.count = 1;
      }
      s.dSkirtDiameter = 2 * l;
      break;
    }
    case CanopyFamily::Annular: {
      const double h = AnnularGoreHeight(d0);
      const double skirt = kFullPi * kAnnularSkirt * d0 / n;
      const double vent = kFullPi * kAnnularVent * d0 / n;
      s.piece.outline = {{-skirt / 2, 0, 0, PieceEdge::Hem, true},
                         {skirt / 2, 0, 0, PieceEdge::Seam, true},
                         {vent / 2, h, 0, PieceEdge::Vent, true},
                         {-vent / 2, h, 0, PieceEdge::Seam, true}};
      s.piece.count = n;
      s.dSkirtDiameter = kAnnularSkirt * d0;
      s.dVentDiameter = kAnnularVent * d0;
      // The vent pulled down below the skirt by the inner lines: the gore's
      // height less its run from skirt to vent, as a cone turned inward.
      const double run = (kAnnularSkirt - kAnnularVent) * d0 / 2;
      s.dHeight = -std::sqrt((h - run) * (h + run));
      break;
    }
    case CanopyFamily::Dome:
      break;
  }
  return s;
}

double PieceArea(const std::vector<PieceVertex>& outline) {
  double twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const PieceVertex& a = outline[i];
    const PieceVertex& b = outline[(i + 1) % outline.size()];
    twice += a.x * b.y - a.y * b.x;
    if (a.bulge != 0) {
      // The circular segment between the chord and the arc, signed like the bulge.
      const double sweep = 4 * std::atan(a.bulge);
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      const double radius = chord / (2 * std::sin(std::fabs(sweep) / 2));
      const double segment = radius * radius / 2 * (std::fabs(sweep) - std::sin(std::fabs(sweep)));
      twice += 2 * (a.bulge > 0 ? segment : -segment);
    }
  }
  return twice / 2;
}
