// A canopy family's entries as the user types them, declared once for the
// command line, the design file and the Canopy Family window: one row each
// (kCanopyFields) with its key, the text it starts with and what it is.
// ReadCanopyTexts reads them in the user's locale into CanopyParameters and
// checks them (CheckCanopyParameters).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "canopy/canopy_family.h"
#include "design/number_locale.h"

struct CanopyTexts {
  std::string family = "dome";
  std::string sizeBy = "nominal";  // "nominal": size is D0; "natural": the family's own size
  std::string size = "100";        // cm
  std::string gores = "8";
  std::string sides = "6";
  std::string across = "flats";  // "flats" or "corners"
  std::string coneAngle = "20";  // degrees
  std::string armRatio = "3";
  std::string cut = "one-piece";   // "one-piece" or "two-strips"
  std::string ventDiameter = "0";  // cm
  bool operator==(const CanopyTexts&) const = default;
};

struct CanopyField {
  const char* key;  // the command line's option; the file's member with "_" for "-"
  const char* member;
  std::string CanopyTexts::*text;
  bool number;  // a number (the file's JSON number), else a word
};
inline const std::array<CanopyField, 10> kCanopyFields{{
    {"family", "family", &CanopyTexts::family, false},
    {"size-by", "size_by", &CanopyTexts::sizeBy, false},
    {"size", "size", &CanopyTexts::size, true},
    {"gores", "gores", &CanopyTexts::gores, true},
    {"sides", "sides", &CanopyTexts::sides, true},
    {"across", "across", &CanopyTexts::across, false},
    {"cone-angle", "cone_angle", &CanopyTexts::coneAngle, true},
    {"arm-ratio", "arm_ratio", &CanopyTexts::armRatio, true},
    {"cut", "cut", &CanopyTexts::cut, false},
    {"vent-diameter", "vent_diameter", &CanopyTexts::ventDiameter, true},
}};

// The entries a family reads besides family, size-by and size.
bool FamilyReads(CanopyFamily family, const char* key);

// The parameters the texts give; nothing, with the message in `refusal`,
// when a text is not a number (or not one of its words) or the parameters
// are refused. An unknown family is refused by its name. The dome has no
// parameters here: its texts read as family Dome and nothing else.
std::optional<CanopyParameters> ReadCanopyTexts(const CanopyTexts& texts,
                                                const NumberLocale& locale, std::string& refusal);
