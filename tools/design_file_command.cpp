#include "tools/design_file_command.h"

#include <ostream>
#include <string_view>

#include "reports/fabrics.h"
#include "tools/cli_design.h"
#include "tools/cli_units.h"

#ifdef VELGORA_WITH_QT

#include <algorithm>
#include <string>

#include "design/design_record.h"
#include "design/number_reading.h"
#include "design_file/design_file.h"
#include "entries/entry_table.h"
#include "flight/sizing.h"
#include "pattern/pattern.h"
#include "pattern/pattern_units.h"
#include "tools/cli.h"
#include "tools/cli_canopy.h"
#include "tools/cli_files.h"
#include "tools/cli_locale.h"
#include "tools/cli_progress.h"
#include "tools/flight_command.h"
#endif

namespace {

// The last token named `name` that is an option, or one lacking its value.
const CliToken* LastOption(const std::vector<CliToken>& tokens, std::string_view name) {
  // The loop runs to the end, so that of --design a --design b the token of b is returned. The
  // pointer leads into `tokens`, which must outlive it unchanged: Words compares it by address.
  const CliToken* last = nullptr;
  for (const CliToken& token : tokens) {
    // A token lacking its value counts too, so that a bare --design is found and refused instead
    // of being passed over.
    if ((token.kind == CliToken::Kind::kOption || token.kind == CliToken::Kind::kMissingValue) &&
        token.name == name) {
      last = &token;
    }
  }
  return last;
}

}  // namespace

#ifndef VELGORA_WITH_QT

// Makes the same choice as the Qt build's function, so that commands without a design file run
// alike in both.
std::optional<int> RunDesignFileOptions(const std::vector<CliToken>& tokens, std::ostream&,
                                        std::ostream& err, const volatile std::sig_atomic_t*) {
  if (LastOption(tokens, "design") == nullptr && CommandWord(tokens) != "save") {
    return std::nullopt;
  }
  err << "velgora-cli: design files need the Qt build of Velgora\n";
  return kExitUsage;
}

#else

namespace {

// A family's own options: --family, its size, and those it reads, in place
// of the dome's design options.
void AddCanopyOptions(const CanopyTexts& canopy, OptionValues& values) {
  values["family"] = canopy.family;
  values[canopy.sizeBy == "natural" ? "natural-size" : "nominal-diameter"] = canopy.size;
  const std::optional<CanopyFamily> family = FamilyFromName(canopy.family);
  for (const CanopyField& field : kCanopyFields) {
    if (family && FamilyReads(*family, field.key)) {
      values[field.key] = canopy.*field.text;
    }
  }
}

bool HasFamily(const EntryTexts& entries) {
  return entries.canopy.family != "dome";
}

// The rows of a group that have an option, each where its entry holds a
// value: a number, a choice, an optional entry that is given; `empty` takes
// the others too.
template <class Take>
void ForEachOption(const char* group, const EntryTexts& entries, bool empty, Take take) {
  for (const EntryRow& row : EntryRows()) {
    if (row.option == nullptr || row.group != std::string_view(group) || !Applies(row, entries)) {
      continue;
    }
    const std::string text = row.place.get(entries);
    if (empty || row.kind == EntryKind::kNumber || row.kind == EntryKind::kChoice ||
        !text.empty()) {
      take(row, text);
    }
  }
}

void AddOptions(const char* group, const EntryTexts& entries, bool empty, OptionValues& values) {
  ForEachOption(group, entries, empty,
                [&](const EntryRow& row, const std::string& text) { values[row.option] = text; });
}

// The typed fabric weight goes with --fabric-weight in place of --fabric.
bool IsFabricWeight(const EntryRow& row) {
  return &row == EntryRowOf(kFlightGroup, "fabric_weight");
}

// The flight's numbers and choices that the command takes, each that is
// given; the fabric and the time window, which velgora-cli takes otherwise.
void AddFlightOptions(const EntryTexts& entries, std::string_view command,
                      const NumberLocale& locale, OptionValues& values) {
  const OptionValues takes = FlightOptionTable(command).defaults;
  ForEachOption(kFlightGroup, entries, false, [&](const EntryRow& row, const std::string& text) {
    if (takes.contains(row.option) && row.kind != EntryKind::kFabric && !IsFabricWeight(row)) {
      values[row.option] = text;
    }
  });
  const FlightTexts& texts = entries.flight.texts;
  if (texts.fabric == kTypedFabricWeight) {
    values["fabric-weight"] = texts.fabricWeight;
  } else if (!texts.fabric.empty()) {
    values["fabric"] = texts.fabric;
  }
  if (takes.contains("time-window") &&
      (!texts.minTimeAloft.empty() || !texts.maxTimeAloft.empty())) {
    values["time-window"] = TimeWindowText(texts, locale);
  }
}

// The entries as options: the design's, then the material's, the pattern's,
// the fabric's and the flight's as the command takes them (all for save).
// The paper only when one is chosen: without it the command takes the
// locale's.
OptionValues EntriesAsOptions(const EntryTexts& entries, std::string_view command,
                              const NumberLocale& locale) {
  OptionValues values;
  const bool save = command == "save";
  // save keeps both: the dome's entries stay in the file beside a family.
  const bool family = HasFamily(entries) && !save;
  if (!family) {
    AddOptions(kDesignGroup, entries, save, values);
  }
  // The commands that cut take the pattern's options and no material.
  const bool cuts = command == "pattern" || command == "layout";
  if (save || !cuts) {
    AddOptions(kMaterialGroup, entries, save, values);
  }
  if (save || cuts) {
    AddOptions(kPatternGroup, entries, false, values);
  }
  // The commands that make a canopy take the family (save keeps it apart).
  if (family && (cuts || IsFlightCommand(command))) {
    values.erase("vent-diameter");
    AddCanopyOptions(entries.canopy, values);
  }
  // The pattern draws its grain line the way the layout lays the pieces.
  if (command == "pattern") {
    values["grain"] = FabricGrainName(entries.fabric.grain);
  }
  if (save || command == "layout") {
    // Empty pieces: the design's panels.
    AddOptions(kFabricGroup, entries, save, values);
  }
  if (IsFlightCommand(command)) {
    AddFlightOptions(entries, command, locale, values);
  }
  return values;
}

// The tokens again as words, `first` ahead of them: the options in the
// --name=value form, which no value starting with "-" can be mistaken in.
std::vector<std::string> Words(const OptionValues& first, const std::vector<CliToken>& tokens,
                               const CliToken* skipped) {
  std::vector<std::string> words;
  for (const auto& [name, value] : first) {
    words.push_back("--" + name + "=" + value);
  }
  for (const CliToken& token : tokens) {
    // Compared by address and not by name, so that exactly this token is left out.
    if (&token == skipped) {
      continue;
    }
    switch (token.kind) {
      case CliToken::Kind::kWord:
        words.push_back(token.name);
        break;
      case CliToken::Kind::kOption:
        words.push_back("--" + token.name + "=" + token.value);
        break;
      case CliToken::Kind::kFlag:
      // Goes out bare again, so that the next reading of the words still finds an option without
      // its value.
      case CliToken::Kind::kMissingValue:
        words.push_back("--" + token.name);
        break;
    }
  }
  return words;
}

const char* const kSaveUsage =
    "usage: velgora-cli save --output FILE.velgora [--design FILE.velgora]\n"
    "                   [the design, material, pattern and flight options] [--locale NAME]\n";

// save's options: every entry's, starting from the file's values (or the
// defaults), and those that name no entry.
OptionTable SaveTable(const EntryTexts& entries, const NumberLocale& locale) {
  OptionTable table{EntriesAsOptions(entries, "save", locale), {"no-canopy-mass"}};
  // Both kinds of target; the pattern's --units stands for both units, as
  // save reads each --units itself.
  for (const EntryRow& row : EntryRows()) {
    if (row.option != nullptr && row.group == std::string_view(kFlightGroup)) {
      table.defaults.insert({row.option, row.place.get(entries)});
    }
  }
  for (const char* name : {"paper", "output", "design", "locale", "time-window"}) {
    table.defaults.insert({name, ""});
  }
  table.defaults.merge(CanopyOptionDefaults());
  return table;
}

void Usage(std::ostream& err, const std::string& message) {
  err << "velgora-cli: " << message << "\n";
}

// A choice's option where it is given; false, with the names it takes, for
// another name.
bool TakeChoice(const EntryRow& row, const CommandOptions& options, EntryTexts& entries,
                std::ostream& err) {
  if (!options.given.contains(row.option)) {
    return true;
  }
  const std::string& name = options.values.at(row.option);
  if (std::find(row.names.begin(), row.names.end(), name) == row.names.end()) {
    Usage(err, std::string("--") + row.option + " takes " + ChoiceListText(row.names));
    return false;
  }
  row.place.set(entries, name);
  return true;
}

bool TakeChoice(const char* group, const char* key, const CommandOptions& options,
                EntryTexts& entries, std::ostream& err) {
  return TakeChoice(*EntryRowOf(group, key), options, entries, err);
}

// The numbers of a group, as the options have them.
void TakeNumbers(const char* group, const CommandOptions& options, EntryTexts& entries) {
  ForEachOption(group, entries, true, [&](const EntryRow& row, const std::string&) {
    if (IsNumber(row.kind)) {
      row.place.set(entries, options.values.at(row.option));
    }
  });
}

// The family's options over the file's canopy; --vent-diameter is the
// family's where it takes one, else the dome's pattern's.
bool TakeCanopyOptions(const CommandOptions& options, const std::string& domeVent,
                       EntryTexts& entries, std::ostream& err) {
  CanopyTexts& canopy = entries.canopy;
  const OptionValues& v = options.values;
  const auto given = [&](const char* name) { return options.given.contains(name); };
  if (given("family")) {
    canopy.family = v.at("family");
    if (!FamilyFromName(canopy.family)) {
      Usage(err, "--family takes " + ChoiceListText(kFamilyNames.All()));
      return false;
    }
  }
  if (given("nominal-diameter") && given("natural-size")) {
    Usage(err, "give --nominal-diameter or --natural-size, not both");
    return false;
  }
  for (const char* size : {"nominal-diameter", "natural-size"}) {
    if (given(size)) {
      canopy.sizeBy = std::string_view(size) == "natural-size" ? "natural" : "nominal";
      canopy.size = v.at(size);
    }
  }
  const CanopyFamily family = *FamilyFromName(canopy.family);
  for (const CanopyField& field : kCanopyFields) {
    const std::string_view key(field.key);
    if (key == "family" || key == "size-by" || key == "size" || !given(field.key)) {
      continue;
    }
    if (key == "vent-diameter" && !FamilyReads(family, field.key)) {
      continue;
    }
    if (!FamilyReads(family, field.key)) {
      Usage(err, "--" + std::string(key) + " does not apply to the " +
                     std::string(FamilyName(family)) + " canopy");
      return false;
    }
    canopy.*field.text = v.at(field.key);
    if (key == "vent-diameter") {
      entries.pattern.ventDiameter = domeVent;
    }
  }
  return true;
}

// The pattern's units and the flight's have names of their own, so that
// --units may be given once for each: every one counts, not only the last.
bool TakeUnits(const std::vector<CliToken>& tokens, EntryTexts& entries, std::ostream& err) {
  for (const CliToken& token : tokens) {
    if (token.kind != CliToken::Kind::kOption || token.name != "units") {
      continue;
    }
    const std::string& units = token.value;
    if (kPatternUnitsNames.Named(units)) {
      entries.units = units;
    } else if (kUnitSystemNames.Named(units)) {
      entries.flight.units = units;
    } else {
      Usage(err, "--units takes " + ChoiceListText(kPatternUnitsNames.All()) +
                     " (the pattern's), " + ChoiceListText(kUnitSystemNames.All()) +
                     " (the flight's)");
      return false;
    }
  }
  return true;
}

// The flight's options but the target: its numbers, the canopy's mass, the
// fabric, the Cd's area, the wind's profile and the time window.
bool TakeFlightOptions(const CommandOptions& options, const NumberLocale& locale,
                       EntryTexts& entries, std::ostream& err) {
  if (const std::string refusal = TakeFlightTexts(options, entries); !refusal.empty()) {
    Usage(err, refusal);
    return false;
  }
  FlightTexts& texts = entries.flight.texts;
  const auto given = [&](const char* name) { return options.given.contains(name); };
  if (!TakeChoice(kFlightGroup, "cd_area", options, entries, err)) {
    return false;
  }
  // Without --cd the default Cd keeps its drag on the area asked for, as
  // the flight commands take it.
  if (given("cd-area") && !given("cd") && ReadNumber(texts.cd, locale) == kDefaultCd) {
    texts.cd.clear();
  }
  if (!TakeChoice(kFlightGroup, "wind_profile", options, entries, err)) {
    return false;
  }
  if (const std::string refusal = TakeTimeWindow(options, locale, texts); !refusal.empty()) {
    Usage(err, refusal);
    return false;
  }
  return true;
}

// The target, of either kind: the one given says what the design is sized
// for.
bool TakeTarget(const CommandOptions& options, FlightEntries& flight, std::ostream& err) {
  const bool rate = options.given.contains("descent-rate");
  const bool time = options.given.contains("descent-time");
  if (rate && time) {
    Usage(err, "give --descent-rate or --descent-time, not both");
    return false;
  }
  if (rate || time) {
    flight.sizeFor = kSizeForNames.Name(rate ? SizingTarget::Kind::kDescentRate
                                             : SizingTarget::Kind::kDescentTime);
    flight.target = options.values.at(rate ? "descent-rate" : "descent-time");
  }
  return true;
}

// Every option over the entries, in the order their refusals are given.
bool TakeSaveOptions(const std::vector<CliToken>& tokens, const CommandOptions& options,
                     const NumberLocale& locale, EntryTexts& entries, std::ostream& err) {
  const std::string domeVent = entries.pattern.ventDiameter;
  for (const char* group : {kDesignGroup, kMaterialGroup, kPatternGroup}) {
    TakeNumbers(group, options, entries);
  }
  if (!TakeCanopyOptions(options, domeVent, entries, err)) {
    return false;
  }
  const std::optional<ProfileAlgorithm> algorithm = AlgorithmNamed(options.values.at("algorithm"));
  if (!algorithm) {
    Usage(err, "--algorithm takes " + AlgorithmNamesText());
    return false;
  }
  entries.algorithm = *algorithm;
  if (!TakeChoice(kPatternGroup, "paper", options, entries, err) ||
      !TakeUnits(tokens, entries, err) || !TakeFlightOptions(options, locale, entries, err)) {
    return false;
  }
  TakeNumbers(kFabricGroup, options, entries);
  return TakeChoice(kFabricGroup, "grain", options, entries, err) &&
         TakeTarget(options, entries.flight, err);
}

// The entries checked as opening the file will check them, then written.
int CheckAndWrite(const DesignEntries& entries, const std::string& output,
                  const NumberLocale& locale, std::ostream& err,
                  const volatile std::sig_atomic_t* interrupted,
                  std::optional<GeneratedDesign>& earlier) {
  DesignRecord record;
  CliProgress sink(record, err, false, interrupted);
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  const DesignGeneration generate = [&](const DesignEntries& checked, DesignRecord& into) {
    GenerateCheckedDesign({checked.design, checked.algorithm, locale}, into, sink, &earlier);
  };
  switch (CheckDesignEntries(entries, locale, record, generate, show)) {
    case EntriesCheck::kAccepted:
      break;
    case EntriesCheck::kRefused:
      return kExitRefused;
    case EntriesCheck::kCancelled:
      return InterruptedStatus(*interrupted);
  }
  return WriteOutputFile(
      output,
      [&](std::string& error, const WriteCancel&) {
        return DesignFileBytes(entries, locale, error);
      },
      err, interrupted);
}

// velgora-cli save: the entries (of the file, or the defaults) with the
// options over them, checked as opening the file will check them, written.
int RunSave(const std::vector<CliToken>& tokens, DesignEntries entries, const NumberLocale& locale,
            std::ostream& err, const volatile std::sig_atomic_t* interrupted,
            std::optional<GeneratedDesign>& earlier) {
  std::optional<CommandOptions> options =
      ReadCommandOptions(tokens, "save", SaveTable(entries, locale), err);
  if (!options || !ReadOptionUnits(options->values, locale, err)) {
    err << kSaveUsage;
    return kExitUsage;
  }
  if (!TakeSaveOptions(tokens, *options, locale, entries, err)) {
    return kExitUsage;
  }
  if (!options->given.contains("output")) {
    err << "velgora-cli: save needs --output FILE" << kDesignFileSuffix << "\n" << kSaveUsage;
    return kExitUsage;
  }
  const std::string& output = options->values.at("output");
  if (!IsDesignFileName(output)) {
    err << "velgora-cli: " << ShownName(output) << ": a design is written as " << kDesignFileSuffix
        << "\n";
    return kExitUsage;
  }
  return CheckAndWrite(entries, output, locale, err, interrupted, earlier);
}

}  // namespace

std::optional<int> RunDesignFileOptions(const std::vector<CliToken>& tokens, std::ostream& out,
                                        std::ostream& err,
                                        const volatile std::sig_atomic_t* interrupted) {
  const std::string_view command = CommandWord(tokens);
  const CliToken* design = LastOption(tokens, "design");
  if (design == nullptr && command != "save") {
    return std::nullopt;
  }
  if (design != nullptr && design->kind == CliToken::Kind::kMissingValue) {
    err << "velgora-cli: --design needs a value\n";
    return kExitUsage;
  }
  const CliToken* localeOption = LastOption(tokens, "locale");
  const std::optional<std::string> localeName =
      localeOption != nullptr ? std::optional(localeOption->value) : std::nullopt;
  const std::optional<NumberLocale> locale = CliLocale(localeName);
  if (!locale) {
    err << "velgora-cli: unknown locale " << *localeName << "\n";
    return kExitUsage;
  }

  DesignEntries entries = DefaultDesignEntries(*locale);
  // The file's check generates its design; the command takes that generation
  // when it asks for the same design.
  std::optional<GeneratedDesign> generated;
  if (design != nullptr) {
    // The file is checked whole before any option changes it, as the windows
    // check it when it is opened.
    generated.emplace();
    CliProgress sink(generated->record, err, ShowsReportProgress(tokens), interrupted);
    DesignFileOutcome opened = OpenDesignFile(design->value, *locale, generated->record, sink);
    if (opened.cancelled) {
      return InterruptedStatus(*interrupted);
    }
    if (!opened.Succeeded()) {
      err << opened.message << "\n";
      return kExitRefused;
    }
    entries = std::move(*opened.entries);
    generated->design = {entries.design, entries.algorithm, *locale};
  }
  if (command == "save") {
    return RunSave(tokens, std::move(entries), *locale, err, interrupted, generated);
  }
  // The file's values first: a later option of the same name wins.
  OptionValues first = EntriesAsOptions(entries, command, *locale);
  // The layout's map is printed on a paper, never on the pattern's single
  // sheet: it takes the locale's paper instead, as the window does.
  if (command == "layout" && entries.paper == PaperKind::Single &&
      LastOption(tokens, "paper") == nullptr) {
    first.erase("paper");
    err << "velgora-cli: the layout's map is printed on the locale's paper: the file's paper, "
           "single, is not one it takes\n";
  }
  // A target given beside the file takes the place of the file's, of
  // either kind.
  if (LastOption(tokens, "descent-rate") != nullptr ||
      LastOption(tokens, "descent-time") != nullptr) {
    first.erase("descent-rate");
    first.erase("descent-time");
  }
  std::vector<std::string> words = Words(first, tokens, design);
  if (IsFlightCommand(command) && !entries.flight.texts.includeCanopyMass) {
    words.insert(words.begin(), "--no-canopy-mass");
  }
  return RunCli(words, out, err, interrupted, &generated);
}

#endif
