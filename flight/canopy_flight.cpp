/*
 * Calculates a family canopy's descent, and the size it needs for a wanted descent. Both build the
 * shape, turn its centimetres into reference areas in metres and take the family's Cd where none
 * is given. Sizing solves the balance of weight and drag for the nominal diameter, scales the
 * canopy to it and passes the result through the descent calculation.
 */
#include "flight/canopy_flight.h"

#include <cmath>

#include "design/number_text.h"

namespace {

constexpr double kCm2PerM2 = 1e4;
constexpr double kCmPerM = 100;
constexpr double kGPerKg = 1000;
constexpr double kFullPi = 3.14159265358979323846;

double FabricMassG(const CanopyShape& shape, const FlightInputs& inputs, double clothGPerCm2) {
  return inputs.includeCanopyMass ? shape.dClothArea * clothGPerCm2 : 0;
}

}  // namespace

ReferenceAreas CanopyReferenceAreas(const CanopyShape& shape) {
  ReferenceAreas areas;
  areas.fabricM2 = shape.dS0 / kCm2PerM2;
  areas.nominalDiameterM = shape.dD0 / kCmPerM;
  // The middle of the inflated diameter's range stands for it: 60 to 80 cm gives 0.7 m, an opening
  // of about 0.385 m^2.
  const double dpM = (shape.dDpMin + shape.dDpMax) / 2 / kCmPerM;
  areas.openingM2 = kFullPi * dpM * dpM / 4;
  return areas;
}

int CanopySuspensionLines(const CanopyParameters& p) {
  switch (p.family) {
    case CanopyFamily::Flat:
    case CanopyFamily::Conical:
      return p.nGores;
    case CanopyFamily::Annular:
      return 2 * p.nGores;
    case CanopyFamily::Parasheet:
      return p.nSides;
    case CanopyFamily::Cross:
      return 8;
    case CanopyFamily::Dome:
      break;
  }
  // Only the dome gets here from the switch; a count of 0 makes the line mass in the sizing 0.
  return 0;
}

std::optional<std::string> CanopyCdAreaRefusal(const CanopyParameters& p, CdArea area) {
  if (area == CdArea::kOpening && DragOfFamily(p.family).dpMax == 0) {
    return "The descent cannot be calculated on the opening area: no inflated diameter is "
           "published for a " +
           std::string(FamilyTitle(p.family)) + " canopy.  Give its Cd on the fabric area.";
  }
  return std::nullopt;
}

FlightInputs CanopyFlightInputs(const CanopyParameters& p, const FlightInputs& inputs) {
  const FamilyDrag drag = DragOfFamily(p.family);
  FlightInputs in = inputs;
  in.cdRange = {drag.cdMin, drag.cdMax, CdArea::kFabric};
  if (!in.cd) {
    const ReferenceAreas areas = CanopyReferenceAreas(BuildCanopy(p));
    // The family's Cd holds on the fabric area, so it is rescaled to keep Cd times area unchanged:
    // 0.8 on 2 m^2 of fabric becomes 1.6 on an area of 1 m^2. A Cd already given is left alone.
    in.cd = drag.cd * areas.fabricM2 / ReferenceArea(areas, in.cdArea);
  }
  return in;
}

Descent CalcCanopyDescent(const CanopyParameters& p, const FlightInputs& inputs,
                          double clothGPerCm2) {
  const CanopyShape shape = BuildCanopy(p);
  return CalcDescentOf(CanopyReferenceAreas(shape), CanopySuspensionLines(p),
                       CanopyFlightInputs(p, inputs), FabricMassG(shape, inputs, clothGPerCm2));
}

std::optional<CanopySizing> SizeCanopyFamily(const CanopyParameters& p, double clothGPerCm2,
                                             const FlightInputs& inputs, const SizingTarget& target,
                                             const NumberLocale& locale, std::string& message) {
  const std::optional<double> targetRate = TargetRate(target, inputs, locale, message);
  if (!targetRate) {
    return std::nullopt;
  }
  const double v = *targetRate;
  const double g = kStandardGravity;
  const CanopyShape shape = BuildCanopy(p);
  const ReferenceAreas areas = CanopyReferenceAreas(shape);
  // Cloth and reference area per fabric area, taken from the canopy as entered and held constant
  // while the diameter is solved for.
  const double k = shape.dClothArea / shape.dS0;
  const double r = ReferenceArea(areas, inputs.cdArea) / areas.fabricM2;
  // kg of cloth per m^2.
  const double s = inputs.includeCanopyMass ? clothGPerCm2 * kCm2PerM2 / kGPerKg : 0;
  const double rho = AirDensity(inputs.air);
  const double cd = *CanopyFlightInputs(p, inputs).cd;
  const double drag = rho * cd * r * v * v;
  const double cloth = 2 * g * s * k;
  // Both sides are twice a force per m^2 of fabric. Unless drag exceeds the cloth's own weight no
  // size can carry a payload; the rate where they are equal goes into the message.
  if (!(drag > cloth)) {
    message = SlowestRateMessage(std::sqrt(cloth / (rho * cd * r)), locale);
    return std::nullopt;
  }
  // The lines' mass grows with D0 itself, the cloth's with its square:
  // (drag - cloth) (pi / 4) D0^2 - 2 g l D0 - 2 g m_p = 0, l the lines' kg
  // per metre of D0.
  const double l =
      inputs.includeCanopyMass && inputs.lineWeightGPerM
          ? *inputs.lineWeightGPerM / kGPerKg * CanopySuspensionLines(p) * inputs.lineFactor
          : 0;
  const double a = (drag - cloth) * kFullPi / 4;
  const double payloadKg = inputs.payloadMassG / kGPerKg;
  // The positive root; a is above 0 after the check on drag. Without line mass, 1 kg and a =
  // 19.6133 give 1 m, so 100 cm.
  const double d0Cm =
      (2 * g * l + std::sqrt(4 * g * g * l * l + 8 * g * payloadKg * a)) / (2 * a) * kCmPerM;
  if (!(d0Cm >= kMinNominalDiameter && d0Cm <= kMaxNominalDiameter)) {
    message = "The canopy for that descent would be " + FixedText(d0Cm, 2, locale) +
              " cm across (D0), outside the " + NumberText(kMinNominalDiameter, locale) + " to " +
              NumberText(kMaxNominalDiameter, locale) + " cm that can be made.";
    return std::nullopt;
  }
  CanopySizing sized;
  sized.parameters = p;
  sized.parameters.dNominalDiameter = d0Cm;
  // The vent keeps its share of the diameter: 10 cm in 100 becomes 15 in 150.
  sized.parameters.dVentDiameter = p.dVentDiameter * d0Cm / p.dNominalDiameter;
  sized.descent = CalcCanopyDescent(sized.parameters, inputs, clothGPerCm2);
  return sized;
}
