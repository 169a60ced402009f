/*
 * Turns the typed texts of a canopy design into checked numeric parameters, or into one message
 * saying why they are refused. The family is settled first, because it decides which other texts
 * are read at all. Each text is then read in turn, and the first failure writes the refusal and
 * ends the reading. The size is converted to a nominal diameter only once the shape entries it
 * depends on are known, and the shared parameter check judges the finished result.
 */
#include "canopy/canopy_entries.h"

#include <cmath>
#include <string_view>

#include "design/number_reading.h"

namespace {

const std::string kCannot = "The canopy cannot be made because ";

// Writes `refusal` only on failure, so a caller that gets nothing back can return at once with the
// message already set.
std::optional<double> ReadValue(const std::string& text, const char* what,
                                const NumberLocale& locale, std::string& refusal) {
  const std::optional<double> value = ReadNumber(text, locale);
  if (!value) {
    refusal = kCannot + what + " is not a number.";
  }
  return value;
}

std::optional<int> ReadWhole(const std::string& text, const char* what, const NumberLocale& locale,
                             std::string& refusal) {
  const std::optional<double> value = ReadValue(text, what, locale, refusal);
  if (!value) {
    return std::nullopt;
  }
  // The bound keeps the cast to int in range. Infinity equals its own floor and is stopped by the
  // bound; NaN differs from itself and is stopped by the first test.
  if (*value != std::floor(*value) || std::fabs(*value) > 1e6) {
    refusal = kCannot + what + " must be a whole number.";
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

}  // namespace

// An unmatched key gives false, including family, size-by and size, which are read without asking
// here. The annular canopy takes no vent entry because its vent is a fixed share of D0.
bool FamilyReads(CanopyFamily family, const char* key) {
  const std::string_view k(key);
  switch (family) {
    case CanopyFamily::Flat:
      return k == "gores" || k == "across" || k == "vent-diameter";
    case CanopyFamily::Conical:
      return k == "gores" || k == "cone-angle" || k == "vent-diameter";
    case CanopyFamily::Annular:
      return k == "gores";
    case CanopyFamily::Parasheet:
      return k == "sides" || k == "across";
    case CanopyFamily::Cross:
      return k == "arm-ratio" || k == "cut";
    case CanopyFamily::Dome:
      break;
  }
  return false;
}

std::optional<CanopyParameters> ReadCanopyTexts(const CanopyTexts& texts,
                                                const NumberLocale& locale, std::string& refusal) {
  const std::optional<CanopyFamily> family = FamilyFromName(texts.family);
  if (!family) {
    refusal = "Velgora does not know the canopy family \"" + texts.family + "\".";
    return std::nullopt;
  }
  // Entries the family does not read keep their defaults here, and their texts are never parsed,
  // so a bad one there refuses nothing.
  CanopyParameters p;
  p.family = *family;
  // Must return before the final check, which refuses the dome.
  if (p.family == CanopyFamily::Dome) {
    return p;
  }
  if (texts.sizeBy != "nominal" && texts.sizeBy != "natural") {
    refusal = kCannot + "the size is given as \"nominal\" or \"natural\".";
    return std::nullopt;
  }
  const auto reads = [&](const char* key) { return FamilyReads(p.family, key); };
  if (reads("gores")) {
    const std::optional<int> gores = ReadWhole(texts.gores, "the number of gores", locale, refusal);
    if (!gores) {
      return std::nullopt;
    }
    p.nGores = *gores;
  }
  if (reads("sides")) {
    const std::optional<int> sides = ReadWhole(texts.sides, "the number of sides", locale, refusal);
    if (!sides) {
      return std::nullopt;
    }
    p.nSides = *sides;
  }
  if (reads("across")) {
    if (texts.across != "flats" && texts.across != "corners") {
      refusal = kCannot + "the polygon is measured across \"flats\" or \"corners\".";
      return std::nullopt;
    }
    p.across = texts.across == "flats" ? PolygonAcross::Flats : PolygonAcross::Corners;
  }
  if (reads("cone-angle")) {
    const std::optional<double> angle =
        ReadValue(texts.coneAngle, "the cone angle", locale, refusal);
    if (!angle) {
      return std::nullopt;
    }
    p.dConeAngleDegrees = *angle;
  }
  if (reads("arm-ratio")) {
    const std::optional<double> ratio = ReadValue(texts.armRatio, "the arm ratio", locale, refusal);
    if (!ratio) {
      return std::nullopt;
    }
    p.dArmRatio = *ratio;
  }
  if (reads("cut")) {
    if (texts.cut != "one-piece" && texts.cut != "two-strips") {
      refusal = kCannot + "the cross is cut as \"one-piece\" or \"two-strips\".";
      return std::nullopt;
    }
    p.crossCut = texts.cut == "one-piece" ? CrossCut::OnePiece : CrossCut::TwoStrips;
  }
  const std::optional<double> size = ReadValue(texts.size, "the size", locale, refusal);
  if (!size) {
    return std::nullopt;
  }
  p.dNominalDiameter = *size;
  if (texts.sizeBy == "natural") {
    // Every shape but the size is known by now, and the natural size is a
    // fixed multiple of D0 for it; a shape that is refused is refused below.
    CanopyParameters shape = p;
    // A diameter within bounds and no vent leave only the shape entries for this trial check to
    // judge.
    shape.dNominalDiameter = 100;
    shape.dVentDiameter = 0;
    if (!CheckCanopyParameters(shape)) {
      // For example, an annular canopy with a natural size of 104 gets D0 = 104 / 1.04 = 100.
      p.dNominalDiameter = NominalDiameterForNaturalSize(p, *size);
    }
  }
  if (reads("vent-diameter")) {
    const std::optional<double> vent =
        ReadValue(texts.ventDiameter, "the vent diameter", locale, refusal);
    if (!vent) {
      return std::nullopt;
    }
    // Adding 0.0 turns a negative zero into plain zero.
    p.dVentDiameter = *vent + 0.0;
  }
  // Runs last because the vent's limit depends on the converted D0.
  if (const std::optional<std::string> refused = CheckCanopyParameters(p)) {
    refusal = *refused;
    return std::nullopt;
  }
  return p;
}
