/*
 * Builds the entries of a new design: numbers whose text depends on the locale are written here,
 * while whatever is not assigned keeps its member's own default.
 */
#include "entries/entry_texts.h"

#include "design/number_text.h"
#include "design/units.h"
#include "reports/material_calculator.h"

EntryTexts DefaultEntryTexts(const NumberLocale& locale) {
  EntryTexts entries;
  entries.flight.texts = DefaultFlightTexts(locale);
  // The layout's starting roll, written in the locale.
  entries.fabric.texts.rollWidth =
      ShortestNumberText(FabricOptions().rollWidthMm / kMmPerCm, locale);
  entries.thickness = DefaultThicknessText(locale);
  entries.density = DefaultDensityText(locale);
  return entries;
}
