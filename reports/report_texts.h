// The texts a finished design is read in.
//
// PanelCoordinatesText and AnalysisText turn the design record into the
// results window's two texts; CalculateMaterial (material_calculator.h) turns
// the fabric's thickness and density into volume and mass. All read the record
// and change nothing in it; every number goes through Round and NumberText
// (design/number_text.h).
#pragma once

#include <string>

#include "design/design_record.h"
#include "design/number_locale.h"

// One line per point from the apex down, then the overhang block when there
// is an overhang. CR LF line breaks.
std::string PanelCoordinatesText(const DesignRecord& record, const NumberLocale& locale);

// The 28-line analysis; algorithmCaption is the selected algorithm's caption.
// CR LF line breaks, none after the last line.
std::string AnalysisText(const DesignRecord& record, const std::string& algorithmCaption,
                         const NumberLocale& locale);
