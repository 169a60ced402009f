/*
 * Puts the pattern's numbers and choices into words for labels, instructions, legend and title
 * block. Measured lengths arrive in millimetres, or in centimetres that are multiplied by kMmPerCm
 * first, and go through LengthText, so they share one rounding and one choice of unit. TitleLines
 * chooses between the dome's record and a canopy family's parameters, then builds its lines from
 * the smaller functions. The legend and the assembly steps are constant lists, built at first use
 * and shared by reference.
 */
#include "pattern_files/pattern_texts.h"

#include <cmath>

#include "design/number_text.h"

// Depends on the order of kPatternUnits: inches must stay at index 1, and every other value takes
// index 0.
const PatternUnitsSpec& PatternUnitsOf(PatternUnits units) {
  return kPatternUnits[units == PatternUnits::Inches ? 1 : 0];
}

// The name must match a table entry exactly; an unknown one gives nullopt, which leaves the
// default or the error message to the caller.
std::optional<PatternUnits> PatternUnitsNamed(const std::string& name) {
  for (const PatternUnitsSpec& spec : kPatternUnits) {
    if (name == spec.name) {
      return spec.units;
    }
  }
  return std::nullopt;
}

std::optional<PatternProfile> PatternProfileNamed(const std::string& name) {
  for (const PatternProfileSpec& spec : kPatternProfiles) {
    if (name == spec.name) {
      return spec.profile;
    }
  }
  return std::nullopt;
}

// Divides before rounding, so the two decimals belong to the printed unit: 785.4 mm gives 78.54 in
// centimetres and 30.92 in inches.
std::string LengthText(double mm, PatternUnits units, const NumberLocale& locale) {
  const PatternUnitsSpec& spec = PatternUnitsOf(units);
  return NumberText(Round(mm / spec.mmPerLabelUnit, 2), locale) + " " + spec.labelUnit;
}

// The name starts as the centre line's, so that case only breaks. Grain returns early because it
// carries no length.
std::string LabelText(const PatternLabel& label, PatternUnits units, const NumberLocale& locale) {
  const char* name = "Centre line ";
  switch (label.kind) {
    case LabelKind::Grain:
      return "Grain";
    case LabelKind::HemWidth:
      name = "Bottom width ";
      break;
    case LabelKind::HemLength:
      name = "Hem ";
      break;
    case LabelKind::VentWidth:
      // This gore's share of the vent's edge, which a reader would
      // otherwise take for the vent.
      if (label.wholeMm > 0) {
        // With lengthMm 23.6 and wholeMm 60 this reads "vent edge 2.36 cm (vent 6 cm)"; a wholeMm
        // of 0 falls through to the edge length alone.
        return "vent edge " + LengthText(label.lengthMm, units, locale) + " (vent " +
               LengthText(label.wholeMm, units, locale) + ")";
      }
      name = "vent edge ";
      break;
    case LabelKind::CentreLineLength:
      break;
  }
  return name + LengthText(label.lengthMm, units, locale);
}

// The capped case is tested first, so a straight cut states its height however small it is.
std::string ApexText(const GorePattern& pattern, PatternUnits units, const NumberLocale& locale) {
  const std::string height = LengthText(pattern.dApexCutMm, units, locale);
  if (pattern.apexCapped) {
    return "Apex: cut straight across " + height + " above the tip";
  }
  // Rounding may leave a hair where the sides meet without allowances.
  if (pattern.dApexCutMm < 0.005) {
    // A height below 0.005 mm would round to 0 in either unit, so the words replace the number.
    return "Apex: the seam allowances meet at the tip";
  }
  return "Apex: the seam allowances meet " + height + " above the tip";
}

// A named paper is given by its caption and orientation. PaperKind::Single and an unset paper have
// no caption to print, so they show the page size in whole millimetres, whatever the label units:
// 435.6 by 937.2 becomes "436 × 937 mm", with "one ... sheet" for Single and "paper" for unset.
std::string PrintInstruction(const PatternTiling& tiling) {
  std::string paper;
  if (tiling.paper && *tiling.paper != PaperKind::Single) {
    paper = std::string(PaperOf(*tiling.paper).caption) + (tiling.landscape ? " landscape" : "");
  } else {
    const auto mm = [](double v) { return std::to_string(static_cast<long long>(std::lround(v))); };
    paper = (tiling.paper ? "one " : "") + mm(tiling.pageWidthMm) + " \u00d7 " +
            mm(tiling.pageHeightMm) + " mm " + (tiling.paper ? "sheet" : "paper");
  }
  return "Print on " + paper + " at 100 %, never fit to page.";
}

std::string CutCountText(int pieces) {
  return "Cut " + std::to_string(pieces) + (pieces == 1 ? " piece" : " pieces") + " of fabric";
}

std::string MeasureInstruction(const NumberLocale& locale) {
  // The outer square is 4 × 25.4 = 101.6 mm. Only this number has a decimal sign, so only it needs
  // the locale.
  return "Then measure: inner square 100 mm, outer 4 in (" +
         NumberText(Round(4 * kMmPerInch, 1), locale) + " mm).";
}

// The empty result doubles as the signal by which PageCountText drops its brackets.
std::string LeftOutText(const PatternTiling& tiling) {
  if (tiling.leftOut <= 0) {
    return "";
  }
  return std::to_string(tiling.leftOut) + " left out: nothing new on them";
}

// Counts the tiles held in the tiling; the number left out is appended as a note and not
// subtracted.
std::string PageCountText(const PatternTiling& tiling) {
  const std::size_t pages = tiling.tiles.size();
  const std::string count = std::to_string(pages) + (pages == 1 ? " page" : " pages");
  const std::string leftOut = LeftOutText(tiling);
  return leftOut.empty() ? count : count + " (" + leftOut + ")";
}

// An empty look marks an entry that PatternSvg skips, so Trim and Overlap never reach its legend.
const std::vector<LegendEntry>& LegendEntries() {
  static const std::vector<LegendEntry> entries = {
      {LegendMark::Cut, "Cut line \u2702", "Cut line: solid black, cut on it"},
      {LegendMark::Sew, "Sew line", "Sew line: dashed blue, sew on it"},
      {LegendMark::Notch, "Notch", "Notch: short red mark across the seam allowance"},
      {LegendMark::Grain, "Grain line", "Grain line: red, a head at each end, along the grain"},
      {LegendMark::Trim, "Trim line: paper only", ""},
      {LegendMark::Overlap, "Overlap: glue here", ""},
  };
  return entries;
}

// Works on a copy, since the list behind the other overload is shared by all callers. The mark
// stays Notch and only the words change, so code that picks a sample by mark still finds it.
std::vector<LegendEntry> LegendEntries(const GorePattern& pattern) {
  std::vector<LegendEntry> entries = LegendEntries();
  if (pattern.canopy) {
    for (LegendEntry& entry : entries) {
      if (entry.mark == LegendMark::Notch) {
        entry.name = "Line point";
        entry.look = "Line point: red stroke into the piece with a tick, where a line is sewn on";
      }
    }
  }
  return entries;
}

const std::vector<std::string>& AssemblySteps() {
  static const std::vector<std::string> steps = {
      "Trim each page on its dash-dot trim lines.",
      "Lay it on the shaded bands it meets.",
      "Hold both to a window or a light, match the crosses, then tape.",
  };
  return steps;
}

namespace {

// A family's title block: the family and what sizes it in place of the
// dome's six inputs and algorithm.
std::vector<std::string> CanopyTitleLines(const CanopyParameters& p, const GorePattern& pattern,
                                          const PatternInfo& info) {
  const NumberLocale& locale = info.locale;
  const auto length = [&](double cm) { return LengthText(cm * kMmPerCm, info.units, locale); };
  // The shape is rebuilt from the parameters because the natural size and the vent diameter
  // printed below are results of it, not inputs.
  const CanopyShape shape = BuildCanopy(p);
  const PatternOptions& o = pattern.options;
  std::vector<std::string> lines = {
      "Canopy: " + std::string(FamilyTitle(p.family)),
      "Nominal diameter: " + length(p.dNominalDiameter),
  };
  std::string natural(NaturalSizeName(p));
  // Capitalises by ASCII arithmetic, for example 'f' (102 - 97 + 65 = 70) to 'F'. The name must
  // therefore be non-empty and begin with a lowercase ASCII letter.
  natural[0] = static_cast<char>(natural[0] - 'a' + 'A');
  lines.push_back(natural + ": " + length(shape.dNaturalSize));
  switch (p.family) {
    case CanopyFamily::Flat:
    case CanopyFamily::Annular:
      lines.push_back("Gores: " + std::to_string(p.nGores));
      break;
    case CanopyFamily::Conical:
      lines.push_back("Gores: " + std::to_string(p.nGores) +
                      ", cone angle: " + NumberText(p.dConeAngleDegrees, locale) + "\u00b0");
      break;
    case CanopyFamily::Parasheet:
      lines.push_back("Sides: " + std::to_string(p.nSides));
      break;
    case CanopyFamily::Cross:
      lines.push_back("Arm ratio: " + NumberText(p.dArmRatio, locale) +
                      (p.crossCut == CrossCut::TwoStrips ? ", two strips" : ", one piece"));
      break;
    // Adds no line; the case is listed so that the switch covers the dome too.
    case CanopyFamily::Dome:
      break;
  }
  lines.push_back("Seam allowance: " + length(o.dSeamAllowance) +
                  ", hem: " + length(o.dHemAllowance));
  // The pattern decides whether there is a vent, while the diameter comes from the shape. A piece
  // with neither vent width nor apex gets no vent line at all.
  if (pattern.dVentWidthMm > 0) {
    lines.push_back("Vent: " + length(shape.dVentDiameter) +
                    " diameter, allowance: " + length(o.dVentAllowance));
  } else if (pattern.hasApex) {
    lines.push_back("Vent: none");
    lines.push_back(ApexText(pattern, info.units, locale));
  }
  lines.push_back(CutCountText(pattern.nPanels));
  lines.push_back("Centre line: " + LengthText(pattern.dCentreLineLengthMm, info.units, locale));
  lines.push_back("Date: " + info.date);
  return lines;
}

}  // namespace

// Once pattern.canopy is set the record is not read, so its dome inputs cannot appear in a
// family's title block.
std::vector<std::string> TitleLines(const DesignRecord& record, const GorePattern& pattern,
                                    const PatternInfo& info) {
  if (pattern.canopy) {
    return CanopyTitleLines(*pattern.canopy, pattern, info);
  }
  const NumberLocale& locale = info.locale;
  const auto length = [&](double cm) { return LengthText(cm * kMmPerCm, info.units, locale); };
  const PatternOptions& o = pattern.options;
  std::vector<std::string> lines = {
      "Diameter: " + length(record.dDiameter),
      "Height: " + length(record.dHeight),
      "Overhang: " + length(record.dOverhang),
      "Panels: " + std::to_string(record.nPanels),
      "Points: " + std::to_string(record.nPoints),
      "Precision factor: " + NumberText(record.dPrecisionFactor, locale),
      "Algorithm: " + info.algorithmCaption,
      "Seam allowance: " + length(o.dSeamAllowance) + ", hem: " + length(o.dHemAllowance),
  };
  // Here the vent option itself decides, unlike the canopy block; without a vent the apex line
  // takes its place.
  if (o.dVentDiameter > 0) {
    lines.push_back("Vent: " + length(o.dVentDiameter) +
                    " diameter, allowance: " + length(o.dVentAllowance));
  } else {
    lines.push_back("Vent: none");
    lines.push_back(ApexText(pattern, info.units, locale));
  }
  // The number to cut comes from the pattern, whereas the "Panels" line above repeats the record's
  // input.
  lines.push_back(CutCountText(pattern.nPanels));
  lines.push_back("Centre line: " + LengthText(pattern.dCentreLineLengthMm, info.units, locale));
  lines.push_back("Date: " + info.date);
  return lines;
}
