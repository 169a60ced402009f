#include "flight/descent.h"

#include <algorithm>
#include <cmath>

#include "design/constants.h"
#include "design/input_checks.h"

namespace {

constexpr double kCm2PerM2 = 1e4;
constexpr double kCmPerM = 100;
constexpr double kGPerKg = 1000;

}  // namespace

const char* CdAreaName(CdArea area) {
  return area == CdArea::kFabric ? "fabric" : "opening";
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

double TimeToGround(double descentRateMS, double dropHeightM) {
  const double v = descentRateMS;
  const double y = kStandardGravity * dropHeightM / (v * v);
  const double freeFall = FreeFallTime(dropHeightM);
  // For a tiny g h / v^2, arcosh(e^y) = sqrt(2y) (1 + y/6 + y^2/120 - ...):
  // the free fall time times the series, which no rounding takes below it,
  // where sqrt(2y) itself would sink into subnormal numbers.
  if (y < 1e-5) {
    return freeFall * (1 + y / 6 + y * y / 120);
  }
  // arcosh(e^y) = y + log(1 + sqrt(1 - e^(-2y))): e^y itself overflows from
  // y = 710 on, a drop of 710 v^2 / g.
  const double t = v / kStandardGravity * (y + std::log1p(std::sqrt(-std::expm1(-2 * y))));
  return std::max(t, freeFall);
}

double FreeFallTime(double dropHeightM) {
  // Far down among the subnormal numbers 2 h / g would round to 0.
  if (dropHeightM < 1e-290) {
    return std::sqrt(2 / kStandardGravity) * std::sqrt(dropHeightM);
  }
  return std::sqrt(2 * dropHeightM / kStandardGravity);
}

double RateForDescentTime(double timeS, double dropHeightM) {
  // TimeToGround falls as the rate grows, from h / v (slow) towards the free
  // fall time (fast). At v = h / t the time is at least t; doubling the rate
  // reaches one below t, and halving the bracket then finds it to the last bit.
  double slow = dropHeightM / timeS;
  double fast = slow;
  while (TimeToGround(fast, dropHeightM) >= timeS && fast < 1e300) {
    slow = fast;
    fast *= 2;
  }
  for (int i = 0; i < 200; ++i) {
    const double middle = slow + (fast - slow) / 2;
    if (middle <= slow || middle >= fast) {
      break;
    }
    if (TimeToGround(middle, dropHeightM) >= timeS) {
      slow = middle;
    } else {
      fast = middle;
    }
  }
  // The rate of the two whose time is nearer.
  return std::abs(TimeToGround(slow, dropHeightM) - timeS) <=
                 std::abs(TimeToGround(fast, dropHeightM) - timeS)
             ? slow
             : fast;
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

Descent CalcDescent(const DesignRecord& record, const FlightInputs& inputs, double fabricMassG) {
  Descent d;
  d.payloadMassG = inputs.payloadMassG;
  d.canopyMassG = inputs.includeCanopyMass ? fabricMassG : 0;
  d.totalMassG = d.payloadMassG + d.canopyMassG;
  d.airDensityKgM3 = AirDensity(inputs.air);
  if (!inputs.air.densityKgM3) {
    d.airTemperatureC =
        inputs.air.temperatureC.value_or(IsaTemperatureK(inputs.air.altitudeM) - kCelsiusZeroK);
  }
  d.areas = ReferenceAreasOf(record);
  d.cd = inputs.cd;
  d.cdArea = inputs.cdArea;
  d.dragAreaM2 = inputs.cd * ReferenceArea(d.areas, inputs.cdArea);
  const double massKg = d.totalMassG / kGPerKg;
  d.descentRateMS = DescentRate(massKg, d.airDensityKgM3, d.dragAreaM2);
  d.dropHeightM = inputs.dropHeightM;
  d.timeToGroundS = TimeToGround(d.descentRateMS, d.dropHeightM);
  d.landingEnergyJ = 0.5 * massKg * d.descentRateMS * d.descentRateMS;
  d.deploySpeedMS = inputs.deploySpeedMS;
  if (inputs.deploySpeedMS) {
    d.openingForceN =
        OpeningForce(inputs.cx, d.dragAreaM2, d.airDensityKgM3, *inputs.deploySpeedMS);
  }
  // One line from each seam to the payload.
  d.suspensionLines = record.nPanels;
  d.suspensionLineLengthM = inputs.lineFactor * d.areas.nominalDiameterM;
  d.totalLineLengthM = d.suspensionLines * d.suspensionLineLengthM;
  return d;
}
