#include "flight/flight_report.h"

#include <array>
#include <cmath>

#include "design/number_text.h"

namespace {

std::string Shown(double v, int decimals, const NumberLocale& locale) {
  return FixedText(v, decimals, locale);
}

constexpr std::array<const char*, kDescentLineCount> kLabels = {
    "Payload mass",   "Canopy mass",      "Total mass",       "Air density",      "Fabric area",
    "Opening area",   "Nominal diameter", "Drag coefficient", "Drag area",        "Descent rate",
    "Time to ground", "Landing energy",   "Opening force",    "Suspension lines",
};

std::string AreaText(double m2, FlightUnits units, const NumberLocale& locale) {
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
  if (cd > 0 && cd < 0.1) {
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
    return Shown(cm / (kMPerFt * 100) * 12, 2, locale) + " in";
  }
  return Shown(cm, 2, locale) + " cm";
}

std::string RateText(double metresPerSecond, FlightUnits units, const NumberLocale& locale) {
  if (units == FlightUnits::kImperial) {
    return Shown(metresPerSecond / kMPerFt, 2, locale) + " ft/s";
  }
  return Shown(metresPerSecond, 2, locale) + " m/s";
}

std::vector<ReportLine> DescentLines(const Descent& d, FlightUnits units,
                                     const NumberLocale& locale) {
  const bool imperial = units == FlightUnits::kImperial;
  std::vector<std::string> values(kDescentLineCount);
  const auto set = [&](DescentLine line, std::string value) {
    values[static_cast<std::size_t>(line)] = std::move(value);
  };
  set(DescentLine::kPayloadMass, MassText(d.payloadMassG, units, locale));
  set(DescentLine::kCanopyMass, MassText(d.canopyMassG, units, locale));
  set(DescentLine::kTotalMass, MassText(d.totalMassG, units, locale));
  std::string air = imperial ? Shown(d.airDensityKgM3 / kKgM3PerLbFt3, 5, locale) + " lb/ft\u00B3"
                             : Shown(d.airDensityKgM3, 4, locale) + " kg/m\u00B3";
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
  set(DescentLine::kDescentRate, RateText(d.descentRateMS, units, locale));
  // The drop height as typed, where it can be: "from 30 m".
  const double dropHeight = imperial ? d.dropHeightM / kMPerFt : d.dropHeightM;
  set(DescentLine::kTimeToGround, Shown(d.timeToGroundS, 2, locale) + " s from " +
                                      NumberText(Round(dropHeight, 2), locale) +
                                      (imperial ? " ft" : " m"));
  set(DescentLine::kLandingEnergy,
      imperial ? Shown(d.landingEnergyJ / kJPerFtLbf, 3, locale) + " ft\u00B7lbf"
               : Shown(d.landingEnergyJ, 3, locale) + " J");
  if (d.openingForceN && d.deploySpeedMS) {
    set(DescentLine::kOpeningForce,
        (imperial ? Shown(*d.openingForceN / kNPerLbf, 1, locale) + " lbf"
                  : Shown(*d.openingForceN, 1, locale) + " N") +
            " at " + RateText(*d.deploySpeedMS, units, locale));
  } else {
    set(DescentLine::kOpeningForce, "no deployment speed given");
  }
  set(DescentLine::kSuspensionLines, std::to_string(d.suspensionLines) + " of " +
                                         LengthText(d.suspensionLineLengthM, units, locale) + ", " +
                                         LengthText(d.totalLineLengthM, units, locale) + " in all");
  std::vector<ReportLine> lines;
  for (int i = 0; i < kDescentLineCount; ++i) {
    lines.push_back({kLabels[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]});
  }
  return lines;
}
