#include "flight/descent.h"

#include <algorithm>
#include <cmath>

#include "design/constants.h"
#include "design/input_checks.h"
#include "flight/trajectory.h"

namespace {

constexpr double kCm2PerM2 = 1e4;
constexpr double kCmPerM = 100;
constexpr double kGPerKg = 1000;

}  // namespace

const char* CdAreaName(CdArea area) {
  return kCdAreaNames.Name(area);
}

const char* WindProfileName(WindProfile profile) {
  return kWindProfileNames.Name(profile);
}

ReferenceAreas ReferenceAreasOf(const DesignRecord& record) {
  ReferenceAreas areas;
  areas.fabricM2 = (record.dOverhangSurfaceArea + record.dPanelSurfaceArea) *
                   static_cast<double>(record.nPanels) / kCm2PerM2;
  const double radiusM = record.dDiameter / 2 / kCmPerM;
  areas.openingM2 = kPi * radiusM * radiusM;
  areas.nominalDiameterM = std::sqrt(4 * areas.fabricM2 / kPi);
  return areas;
}

std::optional<std::string> DesignAreaRefusal(const DesignRecord& record) {
  const ReferenceAreas areas = ReferenceAreasOf(record);
  if (areas.fabricM2 > 0 && std::isfinite(areas.fabricM2) && areas.openingM2 > 0 &&
      std::isfinite(areas.openingM2)) {
    return std::nullopt;
  }
  return std::string("The descent cannot be calculated because ") + kOutlineCrossesCentreLine;
}

double ReferenceArea(const ReferenceAreas& areas, CdArea cdArea) {
  return cdArea == CdArea::kFabric ? areas.fabricM2 : areas.openingM2;
}

double DescentRate(double massKg, double airDensityKgM3, double dragAreaM2) {
  return std::sqrt(2 * massKg * kStandardGravity / (airDensityKgM3 * dragAreaM2));
}

double TimeToGround(double descentRateMS, double dropHeightM, double deploySpeedMS) {
  const double vt = descentRateMS;
  const double y = kStandardGravity * dropHeightM / (vt * vt);
  const double r = deploySpeedMS / vt;
  const double freeFall = FreeFallTime(dropHeightM, deploySpeedMS);
  // From rest and for a tiny g h / vt^2, arcosh(e^y) = sqrt(2y) (1 + y/6 +
  // y^2/120 - ...): the free fall time times the series, which no rounding
  // takes below it, where sqrt(2y) itself would sink into subnormal numbers.
  if (r == 0 && y < 1e-5) {
    return freeFall * (1 + y / 6 + y * y / 120);
  }
  // The four forms are one: cosh^2 phi = 1 / (1 - r^2) below vt and
  // sinh^2 phi = 1 / (r^2 - 1) above it turn each into
  //   g t / vt = y + ln((1 + s) / (1 + r)),  s^2 = (1 - e^(-2y)) + r^2 e^(-2y),
  // which holds at r = 0 and r = 1 too. As y + log1p((1 - r) (1 - e^(-2y)) /
  // (s + r)) it takes no e^y, which overflows from y = 710 on, and keeps its
  // digits for a short drop.
  const double settled = -std::expm1(-2 * y);
  const double s = std::sqrt(settled + r * r * std::exp(-2 * y));
  const double t = vt / kStandardGravity * (y + std::log1p((1 - r) * settled / (s + r)));
  return std::max(t, freeFall);
}

double FreeFallTime(double dropHeightM, double deploySpeedMS) {
  const double v0 = deploySpeedMS;
  if (v0 == 0) {
    // Far down among the subnormal numbers 2 h / g would round to 0.
    if (dropHeightM < 1e-290) {
      return std::sqrt(2 / kStandardGravity) * std::sqrt(dropHeightM);
    }
    return std::sqrt(2 * dropHeightM / kStandardGravity);
  }
  // (sqrt(v0^2 + 2 g h) - v0) / g without the difference of near equals.
  return 2 * dropHeightM / (std::sqrt(v0 * v0 + 2 * kStandardGravity * dropHeightM) + v0);
}

double RateForDescentTime(double timeS, double dropHeightM, double deploySpeedMS) {
  const auto time = [&](double rate) { return TimeToGround(rate, dropHeightM, deploySpeedMS); };
  // TimeToGround falls as the rate grows, from more than h / v (slow)
  // towards the free fall time (fast). From rest the time at v = h / t is at
  // least t; a faster start may need a slower rate. Doubling the rate then
  // reaches one below t, and halving the bracket finds it to the last bit.
  double slow = dropHeightM / timeS;
  while (time(slow) < timeS && slow > 1e-300) {
    slow /= 2;
  }
  double fast = slow;
  while (time(fast) >= timeS && fast < 1e300) {
    slow = fast;
    fast *= 2;
  }
  for (int i = 0; i < 200; ++i) {
    const double middle = slow + (fast - slow) / 2;
    if (middle <= slow || middle >= fast) {
      break;
    }
    if (time(middle) >= timeS) {
      slow = middle;
    } else {
      fast = middle;
    }
  }
  // The rate of the two whose time is nearer.
  return std::abs(time(slow) - timeS) <= std::abs(time(fast) - timeS) ? slow : fast;
}

double OpeningForce(double cx, double dragAreaM2, double airDensityKgM3, double deploySpeedMS) {
  constexpr double kX1 = 1;
  const double dynamicPressurePa = 0.5 * airDensityKgM3 * deploySpeedMS * deploySpeedMS;
  return cx * kX1 * dragAreaM2 * dynamicPressurePa;
}

double DragCoefficientFromRate(double massKg, double airDensityKgM3, double referenceAreaM2,
                               double rateMS) {
  return 2 * massKg * kStandardGravity / (airDensityKgM3 * referenceAreaM2 * rateMS * rateMS);
}

double MeasuredCd(const Descent& descent, CdArea cdArea, double measuredRateMS) {
  return DragCoefficientFromRate(descent.totalMassG / 1000, descent.airDensityKgM3,
                                 ReferenceArea(descent.areas, cdArea), measuredRateMS);
}

double CdOf(const FlightInputs& inputs, const ReferenceAreas& areas) {
  if (inputs.cd) {
    return *inputs.cd;
  }
  // The same drag area on whichever area is asked for.
  return kDefaultCd * ReferenceArea(areas, kDefaultCdArea) / ReferenceArea(areas, inputs.cdArea);
}

namespace {

DescentAt DescentAtCd(double cd, double referenceAreaM2, double massKg, double airDensityKgM3,
                      const FlightInputs& inputs) {
  DescentAt at;
  at.cd = cd;
  at.descentRateMS = DescentRate(massKg, airDensityKgM3, cd * referenceAreaM2);
  const double v0 = inputs.deploySpeedMS.value_or(0);
  at.timeToGroundS = TimeToGround(at.descentRateMS, inputs.dropHeightM, v0);
  at.landingEnergyJ = 0.5 * massKg * at.descentRateMS * at.descentRateMS;
  at.driftM = WindDrift(at.descentRateMS, inputs.dropHeightM, v0, inputs.wind);
  return at;
}

// Each given limit at the chosen Cd and at the worse of the range's ends;
// every quantity checked is monotonic in the Cd, so the ends bound the range.
std::vector<LimitCheck> CheckLimits(const FlightLimits& limits, const DescentAt& chosen,
                                    const DescentAt& slow, const DescentAt& fast) {
  std::vector<LimitCheck> checks;
  const auto check = [&](LimitKind kind, const std::optional<double>& limit,
                         double DescentAt::*value, bool isMax) {
    if (!limit) {
      return;
    }
    LimitCheck c;
    c.kind = kind;
    c.limit = *limit;
    c.value = chosen.*value;
    const double sign = isMax ? 1 : -1;
    c.margin = sign * (c.limit - c.value);
    c.met = c.margin >= 0;
    c.worstOverRange =
        isMax ? std::max(slow.*value, fast.*value) : std::min(slow.*value, fast.*value);
    c.marginOverRange = sign * (c.limit - c.worstOverRange);
    c.metOverRange = c.marginOverRange >= 0;
    checks.push_back(c);
  };
  check(LimitKind::kMaxLandingEnergy, limits.maxLandingEnergyJ, &DescentAt::landingEnergyJ, true);
  check(LimitKind::kMaxDrift, limits.maxDriftM, &DescentAt::driftM, true);
  check(LimitKind::kMinTimeAloft, limits.minTimeAloftS, &DescentAt::timeToGroundS, false);
  check(LimitKind::kMaxTimeAloft, limits.maxTimeAloftS, &DescentAt::timeToGroundS, true);
  return checks;
}

}  // namespace

Descent CalcDescent(const DesignRecord& record, const FlightInputs& inputs, double fabricMassG) {
  // One line from each seam to the payload.
  return CalcDescentOf(ReferenceAreasOf(record), record.nPanels, inputs, fabricMassG);
}

Descent CalcDescentOf(const ReferenceAreas& areas, int suspensionLines, const FlightInputs& inputs,
                      double fabricMassG) {
  Descent d;
  d.payloadMassG = inputs.payloadMassG;
  d.canopyMassG = inputs.includeCanopyMass ? fabricMassG : 0;
  d.suspensionLines = suspensionLines;
  d.suspensionLineLengthM = inputs.lineFactor * areas.nominalDiameterM;
  d.totalLineLengthM = d.suspensionLines * d.suspensionLineLengthM;
  if (inputs.includeCanopyMass && inputs.lineWeightGPerM) {
    d.lineMassG = *inputs.lineWeightGPerM * d.totalLineLengthM;
  }
  d.totalMassG = d.payloadMassG + d.canopyMassG + d.lineMassG;
  d.airDensityKgM3 = AirDensity(inputs.air);
  if (!inputs.air.densityKgM3) {
    d.airTemperatureC =
        inputs.air.temperatureC.value_or(IsaTemperatureK(inputs.air.altitudeM) - kCelsiusZeroK);
  }
  d.areas = areas;
  d.cd = CdOf(inputs, d.areas);
  d.cdArea = inputs.cdArea;
  d.dragAreaM2 = d.cd * ReferenceArea(d.areas, inputs.cdArea);
  const double massKg = d.totalMassG / kGPerKg;
  const DescentAt chosen =
      DescentAtCd(d.cd, ReferenceArea(d.areas, d.cdArea), massKg, d.airDensityKgM3, inputs);
  d.descentRateMS = chosen.descentRateMS;
  d.dropHeightM = inputs.dropHeightM;
  d.timeToGroundS = chosen.timeToGroundS;
  d.landingEnergyJ = chosen.landingEnergyJ;
  d.wind = inputs.wind;
  d.driftM = chosen.driftM;
  d.cdRange = inputs.cdRange;
  const double rangeAreaM2 = ReferenceArea(d.areas, inputs.cdRange.area);
  d.slowEnd = DescentAtCd(inputs.cdRange.high, rangeAreaM2, massKg, d.airDensityKgM3, inputs);
  d.fastEnd = DescentAtCd(inputs.cdRange.low, rangeAreaM2, massKg, d.airDensityKgM3, inputs);
  d.limits = CheckLimits(inputs.limits, chosen, d.slowEnd, d.fastEnd);
  d.deploySpeedMS = inputs.deploySpeedMS;
  if (inputs.deploySpeedMS) {
    d.openingForceN =
        OpeningForce(inputs.cx, d.dragAreaM2, d.airDensityKgM3, *inputs.deploySpeedMS);
  }
  return d;
}
