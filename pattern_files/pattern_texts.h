// What the files and the printed pages say in words: shared by the painter,
// the SVG and the DXF writer so that all three state the same numbers.
#pragma once

#include <string>
#include <vector>

#include "design/design_record.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"

// A length in the units' label unit, two decimals: "78.54 cm", "30.92 in".
std::string LengthText(double mm, PatternUnits units, const NumberLocale& locale);

// "Centre line 88.54 cm", "Bottom width 39.27 cm", "Hem 45.74 cm", "vent edge
// 2.36 cm (vent 6 cm)", "Grain".
std::string LabelText(const PatternLabel& label, PatternUnits units, const NumberLocale& locale);

// Without a vent, what the cut line does at the apex: "Apex: cut straight
// across 1 cm above the tip", "Apex: the seam allowances meet 0.82 cm above
// the tip", "Apex: the seam allowances meet at the tip".
std::string ApexText(const GorePattern& pattern, PatternUnits units, const NumberLocale& locale);

// Page 1's first instruction, naming the paper the pages were made for:
// "Print on A4 at 100 %, never fit to page.", "Print on Letter landscape at
// 100 %, ...", "Print on one 436 x 937 mm sheet at 100 %, ...".
std::string PrintInstruction(const PatternTiling& tiling);

// How many pieces of the pattern to cut from the fabric, as the title
// block says it: "Cut 8 pieces of fabric".
std::string CutCountText(int pieces);

// Page 1's second instruction, its numbers in the locale's form: "Then
// measure: inner square 100 mm, outer 4 in (101.6 mm)."
std::string MeasureInstruction(const NumberLocale& locale);

// The tiles left out for showing nothing new, as the window, the command
// line and page 1 all say it: "2 left out: nothing new on them"; "" where
// none is.
std::string LeftOutText(const PatternTiling& tiling);
// "1 page", "12 pages", "26 pages (2 left out: nothing new on them)".
std::string PageCountText(const PatternTiling& tiling);

// What the legend explains, on page 1 with a sample of each; the SVG has
// no trim line or overlap.
enum class LegendMark { Cut, Sew, Notch, Grain, Trim, Overlap };
struct LegendEntry {
  LegendMark mark;
  const char* name;  // beside its sample on page 1
  const char* look;  // the SVG's words for it, "" where it has none
};
const std::vector<LegendEntry>& LegendEntries();
// The legend of this pattern: a family's piece has line points where the
// dome's gore has notches.
std::vector<LegendEntry> LegendEntries(const GorePattern& pattern);

// How the pages go together, in three sentences for page 1.
const std::vector<std::string>& AssemblySteps();

// The title block, one line each: the six design inputs, the algorithm, the
// allowances, the vent (or the apex), how many to cut, the centre-line
// length, the date.
std::vector<std::string> TitleLines(const DesignRecord& record, const GorePattern& pattern,
                                    const PatternInfo& info);
