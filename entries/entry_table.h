// The entries table: each entry field of a design named once, in the
// manner of a kcfg. A row gives the field's design-file group and member,
// its velgora-cli option, its key in the windows' settings, its kind and
// unit, its choice's names and the member of EntryTexts it fills. The
// design file is read and written by the rows, the unsaved-changes check
// compares by them, velgora-cli's save takes its options by them.
//
// Adding an entry field: its member in EntryTexts (with its default), one
// row here, and its widget. Its range stays with the checks of the layer
// that owns it (input_checks.h, flight_inputs.h, pattern.h, fabric_layout.h,
// canopy_entries.h); a flight number names its FlightField for them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/number_locale.h"
#include "entries/entry_texts.h"
#include "flight/flight_inputs.h"

// The design file's groups.
inline constexpr const char* kDesignGroup = "design";
inline constexpr const char* kMaterialGroup = "material";
inline constexpr const char* kPatternGroup = "pattern";
inline constexpr const char* kFlightGroup = "flight";
inline constexpr const char* kFabricGroup = "fabric";
inline constexpr const char* kCanopyGroup = "canopy";

enum class EntryKind {
  kNumber,          // a number as typed; the file's JSON number
  kOptionalNumber,  // a number, or empty for a field left empty (the file's null)
  kChoice,          // one of its names
  kOptionalChoice,  // one of its names, or none (absent from the file)
  kWord,            // a word that the checks read (the canopy's family, its cut...)
  kFabric,          // "weight" or a named fabric's name, or none (absent or null)
  kFlag,            // true or false
};

// Where a row's value lives, read and written as the text that the file and
// velgora-cli give it: a number as typed, a choice's name, "true" or "false".
struct EntryPlace {
  std::string (*get)(const EntryTexts&);
  void (*set)(EntryTexts&, const std::string&);
};

struct EntryRow {
  const char* group;    // the design file's group
  const char* key;      // its member there
  const char* option;   // velgora-cli's option; nullptr where it takes the field otherwise
  const char* setting;  // "window/key" in the windows' settings; nullptr: not kept
  EntryKind kind;
  const char* unit;  // a number's unit as kept ("cm", "g"); "" for none
  EntryPlace place;
  std::span<const char* const> names = {};  // a choice's names
  // The FlightField whose range checks a flight number.
  std::optional<FlightField> flightField = std::nullopt;
  // Left out of a file that lacks it while it has its default, so that a
  // file older than the member keeps its bytes when it is saved unedited.
  bool leftOutAtDefault = false;
  // The target's two members are one field: which one the file holds.
  bool (*applies)(const EntryTexts&) = nullptr;
};

// Every row, in the order a design file is read and checked (the first
// refusal is the one shown).
std::span<const EntryRow> EntryRows();

// The row of a design file's member; nullptr for none.
const EntryRow* EntryRowOf(std::string_view group, std::string_view key);

inline bool Applies(const EntryRow& row, const EntryTexts& entries) {
  return row.applies == nullptr || row.applies(entries);
}

inline bool IsNumber(EntryKind kind) {
  return kind == EntryKind::kNumber || kind == EntryKind::kOptionalNumber;
}

// True when the field's value differs: numbers by what they read as in the
// locale (so "100" and "100.0" are the same value), a text that is no number
// by its letters, every other kind by its name.
bool EntryDiffers(const EntryRow& row, const EntryTexts& a, const EntryTexts& b,
                  const NumberLocale& locale);

// True when any field differs (EntryDiffers). The dome's canopy has no
// parameters of its own: only a family's count.
bool EntriesDiffer(const EntryTexts& a, const EntryTexts& b, const NumberLocale& locale);
