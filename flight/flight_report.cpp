/*
 * Turns the figures of a Descent, held in metric units, into short texts with their units,
 * converting to imperial only as each text is written. DescentLines builds one value for each
 * DescentLine and pairs it with the label at the same index, while LimitLines words each limit
 * check as met or missed. Both go through the same small text functions, so a quantity has the
 * same unit and decimals wherever it appears. ImplausibleCdWarning stands apart: it compares a
 * measured drag coefficient with fixed bounds and with a canopy family's range, and words the
 * result with CdText.
 */
#include "flight/flight_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "design/number_text.h"

namespace {

std::string Shown(double v, int decimals, const NumberLocale& locale) {
  return FixedText(v, decimals, locale);
}

// Indexed by the value of DescentLine, so the order here must follow the enum. A label too few
// would still compile and leave a null pointer at the end, which must not become a std::string.
constexpr std::array<const char*, kDescentLineCount> kLabels = {
    "Payload mass", "Canopy mass",   "Total mass",       "Air density",
    "Fabric area",  "Opening area",  "Nominal diameter", "Drag coefficient",
    "Drag area",    "Descent rate",  "Time to ground",   "Landing energy",
    "Drift",        "Opening force", "Suspension lines",
};

// The smallest and largest of two, low to high: "3.83 to 4.27".

std::string AreaText(double m2, FlightUnits units, const NumberLocale& locale) {
  // An area divides by the foot's length twice: 1 m² shows as 10.764 ft².
  if (units == FlightUnits::kImperial) {
    return Shown(m2 / (kMPerFt * kMPerFt), 3, locale) + " ft\u00B2";
  }
  return Shown(m2, 4, locale) + " m\u00B2";
}

std::string LengthText(double m, FlightUnits units, const NumberLocale& locale) {
  if (units == FlightUnits::kImperial) {
    return Shown(m / kMPerFt, 2, locale) + " ft";
  }
  return Shown(m, 3, locale) + " m";
}

}  // namespace

double CdFigure(double cd) {
  int decimals = 3;
  // Zero and negative values skip this branch, since they have no logarithm to take, and keep
  // three decimals.
  if (cd > 0 && cd < 0.1) {
    // The floor of the logarithm places the first significant digit, and two more follow it. For
    // 0.00167 the logarithm is about -2.78, its floor -3, and so 2 + 3 = 5 decimals.
    decimals = 2 - static_cast<int>(std::floor(std::log10(cd)));
  }
  return Round(cd, decimals);
}

std::string CdText(double cd, CdArea cdArea, const NumberLocale& locale) {
  // As typed where it can be: 0.75, not 0.750.
  return "Cd " + NumberText(CdFigure(cd), locale) + " on the " + CdAreaName(cdArea) + " area";
}

std::string DescentLineLabel(DescentLine line) {
  return kLabels[static_cast<std::size_t>(line)];
}

// Imperial masses change unit at one pound, so that light parts keep useful digits: 200 g gives
// 7.05 oz and 500 g gives 1.102 lb. Two masses shown side by side can therefore carry different
// units.
std::string MassText(double grams, FlightUnits units, const NumberLocale& locale) {
  if (units == FlightUnits::kImperial) {
    if (grams < kGPerLb) {
      return Shown(grams / kGPerOz, 2, locale) + " oz";
    }
    return Shown(grams / kGPerLb, 3, locale) + " lb";
  }
  return Shown(grams, 1, locale) + " g";
}

std::string LengthCmText(double cm, FlightUnits units, const NumberLocale& locale) {
  if (units == FlightUnits::kImperial) {
    // Goes through millimetres because the inch is defined here in them: 100 cm is 1000 mm, or
    // 39.37 in.
    return Shown(cm * kMmPerCm / kMmPerInch, 2, locale) + " in";
  }
  return Shown(cm, 2, locale) + " cm";
}

std::string RateText(double metresPerSecond, FlightUnits units, const NumberLocale& locale) {
  if (units == FlightUnits::kImperial) {
    return Shown(metresPerSecond / kMPerFt, 2, locale) + " ft/s";
  }
  return Shown(metresPerSecond, 2, locale) + " m/s";
}

std::string DistanceText(double metres, FlightUnits units, const NumberLocale& locale) {
  // Name and factor come from DistanceUnit, so a caller that scales its own numbers with that
  // factor agrees with this text.
  const ShownUnit unit = DistanceUnit(units);
  return Shown(metres * unit.perSi, 2, locale) + " " + unit.name;
}

std::string EnergyText(double joules, FlightUnits units, const NumberLocale& locale) {
  return units == FlightUnits::kImperial ? Shown(joules / kJPerFtLbf, 3, locale) + " ft\u00B7lbf"
                                         : Shown(joules, 3, locale) + " J";
}

ShownUnit DistanceUnit(FlightUnits units) {
  // perSi multiplies an SI value, hence the reciprocal of metres per foot.
  return units == FlightUnits::kImperial ? ShownUnit{"ft", 1 / kMPerFt} : ShownUnit{"m", 1};
}

ShownUnit RateUnit(FlightUnits units) {
  return units == FlightUnits::kImperial ? ShownUnit{"ft/s", 1 / kMPerFt} : ShownUnit{"m/s", 1};
}

namespace {

// " (3.83 to 4.27 over the Cd range)": the two ends, smaller first, each
// shown as text shows it without its unit.
std::string OverRange(double a, double b, const std::function<std::string(double)>& text,
                      const std::string& over) {
  // The ends are ordered as numbers, before they become text, because the slow end has the lower
  // rate but the longer time. Callers can then pass the slow end first for each quantity.
  std::string low = text(std::min(a, b));
  std::string high = text(std::max(a, b));
  // The unit once, after the second figure.
  if (const std::size_t space = low.find(' '); space != std::string::npos) {
    // Cuts from the first space to the end, so "3.83 m/s" becomes "3.83". This relies on text
    // putting no space inside the number, and on both ends having the same unit, which MassText
    // would not ensure.
    low.erase(space);
  }
  // The high end loses its unit as well; the reader takes it from the main figure in front of the
  // parenthesis.
  if (const std::size_t space = high.find(' '); space != std::string::npos) {
    high.erase(space);
  }
  return " (" + low + " to " + high + " over " + over + ")";
}

}  // namespace

std::vector<ReportLine> DescentLines(const Descent& d, FlightUnits units,
                                     const NumberLocale& locale) {
  const bool imperial = units == FlightUnits::kImperial;
  // One slot per line, filled by index, so the order of the set calls below does not matter. A
  // line that is never set would be reported with an empty value.
  std::vector<std::string> values(kDescentLineCount);
  const auto set = [&](DescentLine line, std::string value) {
    values[static_cast<std::size_t>(line)] = std::move(value);
  };
  set(DescentLine::kPayloadMass, MassText(d.payloadMassG, units, locale));
  set(DescentLine::kCanopyMass, MassText(d.canopyMassG, units, locale));
  set(DescentLine::kTotalMass, MassText(d.totalMassG, units, locale));
  // The imperial figure is about sixteen times smaller and gets one more decimal: 1.2250 kg/m³
  // shows as 0.07647 lb/ft³.
  std::string air = imperial ? Shown(d.airDensityKgM3 / kKgM3PerLbFt3, 5, locale) + " lb/ft\u00B3"
                             : Shown(d.airDensityKgM3, 4, locale) + " kg/m\u00B3";
  // The temperature is optional and left out when absent. 15 °C shows as 59.0 °F.
  if (d.airTemperatureC) {
    air += " at " + (imperial ? Shown(*d.airTemperatureC * 9 / 5 + 32, 1, locale) + " \u00B0F"
                              : Shown(*d.airTemperatureC, 1, locale) + " \u00B0C");
  }
  set(DescentLine::kAirDensity, air);
  set(DescentLine::kFabricArea, AreaText(d.areas.fabricM2, units, locale));
  set(DescentLine::kOpeningArea, AreaText(d.areas.openingM2, units, locale));
  set(DescentLine::kNominalDiameter, LengthText(d.areas.nominalDiameterM, units, locale));
  set(DescentLine::kDragCoefficient, CdText(d.cd, d.cdArea, locale));
  set(DescentLine::kDragArea, AreaText(d.dragAreaM2, units, locale));
  // The rate's range names the Cds, the slow end's first; the others' say
  // only that it is the same range.
  const auto rate = [&](double v) { return RateText(v, units, locale); };
  set(DescentLine::kDescentRate,
      rate(d.descentRateMS) + OverRange(d.slowEnd.descentRateMS, d.fastEnd.descentRateMS, rate,
                                        "Cd " + NumberText(CdFigure(d.slowEnd.cd), locale) +
                                            " to " + NumberText(CdFigure(d.fastEnd.cd), locale) +
                                            " on the " + CdAreaName(d.cdRange.area) + " area"));
  const std::string overCdRange = "the Cd range";
  // The drop height as typed, where it can be: "from 30 m".
  const double dropHeight = imperial ? d.dropHeightM / kMPerFt : d.dropHeightM;
  const auto seconds = [&](double t) { return Shown(t, 2, locale) + " s"; };
  // No deployment speed counts as zero, and a zero speed is not mentioned in the time line.
  const double v0 = d.deploySpeedMS.value_or(0);
  set(DescentLine::kTimeToGround,
      seconds(d.timeToGroundS) + " from " + NumberText(Round(dropHeight, 2), locale) +
          (imperial ? " ft" : " m") + (v0 > 0 ? " at " + RateText(v0, units, locale) : "") +
          OverRange(d.slowEnd.timeToGroundS, d.fastEnd.timeToGroundS, seconds, overCdRange));
  const auto energy = [&](double j) { return EnergyText(j, units, locale); };
  set(DescentLine::kLandingEnergy,
      energy(d.landingEnergyJ) +
          OverRange(d.slowEnd.landingEnergyJ, d.fastEnd.landingEnergyJ, energy, overCdRange));
  // The wind's height is named only for a profile that is not uniform, because there the speed
  // holds at that height alone.
  if (d.wind.speedMS > 0) {
    const auto distance = [&](double m) { return DistanceText(m, units, locale); };
    const std::string wind = " in a " + RateText(d.wind.speedMS, units, locale) + " wind" +
                             (d.wind.profile == WindProfile::kUniform
                                  ? ""
                                  : " at " + DistanceText(d.wind.heightM, units, locale));
    set(DescentLine::kDrift,
        distance(d.driftM) + wind +
            OverRange(d.slowEnd.driftM, d.fastEnd.driftM, distance, overCdRange));
  } else {
    set(DescentLine::kDrift, "no wind given");
  }
  // Both values are needed, since the force is quoted together with its speed. A speed of zero
  // counts as given here, unlike in the time line.
  if (d.openingForceN && d.deploySpeedMS) {
    set(DescentLine::kOpeningForce,
        (imperial ? Shown(*d.openingForceN / kNPerLbf, 1, locale) + " lbf"
                  : Shown(*d.openingForceN, 1, locale) + " N") +
            " at " + RateText(*d.deploySpeedMS, units, locale));
  } else {
    set(DescentLine::kOpeningForce, "no deployment speed given");
  }
  set(DescentLine::kSuspensionLines,
      std::to_string(d.suspensionLines) + " of " +
          LengthText(d.suspensionLineLengthM, units, locale) + ", " +
          LengthText(d.totalLineLengthM, units, locale) + " in all" +
          (d.lineMassG > 0 ? ", " + MassText(d.lineMassG, units, locale) : std::string()));
  std::vector<ReportLine> lines;
  for (int i = 0; i < kDescentLineCount; ++i) {
    lines.push_back({kLabels[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]});
  }
  return lines;
}

std::vector<ReportLine> LimitLines(const Descent& d, FlightUnits units,
                                   const NumberLocale& locale) {
  std::vector<ReportLine> lines;
  for (const LimitCheck& c : d.limits) {
    // Each kind must assign text, because calling an empty std::function throws. A new LimitKind
    // therefore needs its own case here.
    std::function<std::string(double)> text;
    const char* label = "";
    // Upper bounds are the default wording; the one lower bound replaces it in its case.
    const char* bound = "at most ";
    switch (c.kind) {
      case LimitKind::kMaxLandingEnergy:
        label = "Landing energy limit";
        text = [&](double j) { return EnergyText(j, units, locale); };
        break;
      case LimitKind::kMaxDrift:
        label = "Drift limit";
        text = [&](double m) { return DistanceText(m, units, locale); };
        break;
      case LimitKind::kMinTimeAloft:
        label = "Shortest time aloft";
        bound = "at least ";
        text = [&](double t) { return Shown(t, 2, locale) + " s"; };
        break;
      case LimitKind::kMaxTimeAloft:
        label = "Longest time aloft";
        text = [&](double t) { return Shown(t, 2, locale) + " s"; };
        break;
    }
    // The met flag picks the wording, not the margin's sign. A missed limit carries a negative
    // margin, turned positive for reading: -2.5 on a drift limit reads "not met by 2.50 m".
    const auto outcome = [&](bool met, double margin) {
      return met ? "met with " + text(margin) + " to spare" : "not met by " + text(-margin);
    };
    lines.push_back({label, bound + text(c.limit) + ": " + outcome(c.met, c.margin) +
                                "; over the Cd range, " +
                                outcome(c.metOverRange, c.marginOverRange)});
  }
  return lines;
}

std::optional<std::string> ImplausibleCdWarning(double cd, CdArea cdArea,
                                                const ReferenceAreas& areas, const CdRange& range,
                                                const NumberLocale& locale) {
  constexpr double kLowest = 0.01;
  constexpr double kHighest = 10;
  constexpr double kFactor = 2;
  // The same drag area expressed on the range's reference area, so that the two coefficients can
  // be compared. A Cd of 0.75 on 2 m² is 1.5 on 1 m².
  const double onRangeArea = cd * ReferenceArea(areas, cdArea) / ReferenceArea(areas, range.area);
  std::string why;
  // The fixed bounds apply to the coefficient as given, before conversion. Written as a negation
  // so that NaN is also caught here and not passed as plausible.
  if (!(cd >= kLowest && cd <= kHighest)) {
    why = "outside " + NumberText(kLowest, locale) + " to " + NumberText(kHighest, locale) +
          ", where every canopy's is";
  } else if (onRangeArea > range.high * kFactor) {
    // With a highest of 0.8 the warning starts above 1.6; exactly 1.6 still passes.
    why = "more than twice the highest of this canopy's kind, " +
          CdText(range.high, range.area, locale);
  } else if (onRangeArea < range.low / kFactor) {
    why =
        "less than half the lowest of this canopy's kind, " + CdText(range.low, range.area, locale);
  } else {
    return std::nullopt;
  }
  return "The measured rate is implausible for this canopy: it gives " +
         CdText(cd, cdArea, locale) + ", " + why + ".";
}
