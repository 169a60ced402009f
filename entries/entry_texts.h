// Every entry of a design, as the windows hold them: the texts a user types
// (numbers in the user's locale) and the choices made. The design file
// (design_file/) keeps these with the file's own object; the entries table
// (entry_table.h) names each of them once.
#pragma once

#include <optional>
#include <string>

#include "canopy/canopy_entries.h"
#include "design/inputs.h"
#include "design/number_locale.h"
#include "flight/flight_inputs.h"
#include "pattern/fabric_layout.h"
#include "pattern/paper.h"
#include "pattern/pattern.h"

// The Descent and Size window's entries. An empty text is a field left
// empty: not given (the payload mass, the temperature, the air density, the
// deployment speed, the target, the measured rate).
struct FlightEntries {
  FlightTexts texts;
  std::string units = "metric";  // "metric" or "imperial", the results' units
  std::string sizeFor = "rate";  // "rate" or "time"
  std::string target;            // the rate (m/s) or time (s) to size for
  std::string measuredRate;      // m/s, for the drag coefficient
};

// The fabric layout's entries: the roll width in centimetres (as velgora-cli
// takes it, whatever the window's units), the gap in millimetres, the pieces
// (empty: the design's panels) and the grain.
struct FabricEntries {
  FabricTexts texts;
  FabricGrain grain = FabricGrain::Along;
};

struct EntryTexts {
  // The main window's six texts and its algorithm.
  InputTexts design;
  ProfileAlgorithm algorithm = kDefaultAlgorithm;
  // The results window's material calculator.
  std::string thickness;
  std::string density;
  // The Cutting Pattern window: the four allowances, the paper (nothing: the
  // paper of the user's locale) and the units, "mm" or "in" as velgora-cli
  // names them.
  PatternTexts pattern;
  std::optional<PaperKind> paper;
  std::string units = "mm";
  FlightEntries flight;
  FabricEntries fabric;
  // The canopy the pattern and the flight work on: the dome of the design
  // entries, or a family (the Canopy Family window's entries).
  CanopyTexts canopy;
};

// A new design: the main window's starting texts and every other window's
// defaults, the numbers written in the locale.
EntryTexts DefaultEntryTexts(const NumberLocale& locale);
