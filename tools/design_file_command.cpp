#include "tools/design_file_command.h"

#include <ostream>
#include <string_view>

#include "reports/fabrics.h"
#include "tools/cli_design.h"
#include "tools/cli_units.h"

#ifdef VELGORA_WITH_QT

#include <span>

#include "design/design_record.h"
#include "design/number_reading.h"
#include "design_file/design_file.h"
#include "pattern/pattern.h"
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
  const CliToken* last = nullptr;
  for (const CliToken& token : tokens) {
    if ((token.kind == CliToken::Kind::kOption || token.kind == CliToken::Kind::kMissingValue) &&
        token.name == name) {
      last = &token;
    }
  }
  return last;
}

}  // namespace

#ifndef VELGORA_WITH_QT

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

// Where each option lives among a design file's entries.
struct EntryOption {
  const char* name;
  std::string DesignEntries::*text = nullptr;
  std::string InputTexts::*design = nullptr;
  std::string PatternTexts::*pattern = nullptr;
};

const EntryOption kDesignOptions[] = {
    {"diameter", nullptr, &InputTexts::diameter}, {"height", nullptr, &InputTexts::height},
    {"overhang", nullptr, &InputTexts::overhang}, {"panels", nullptr, &InputTexts::panels},
    {"points", nullptr, &InputTexts::points},     {"precision", nullptr, &InputTexts::precision},
};
const EntryOption kMaterialOptions[] = {
    {"thickness", &DesignEntries::thickness},
    {"density", &DesignEntries::density},
};
const EntryOption kPatternOptions[] = {
    {"seam-allowance", nullptr, nullptr, &PatternTexts::seamAllowance},
    {"hem-allowance", nullptr, nullptr, &PatternTexts::hemAllowance},
    {"vent-diameter", nullptr, nullptr, &PatternTexts::ventDiameter},
    {"vent-allowance", nullptr, nullptr, &PatternTexts::ventAllowance},
};

// The flight's numbers as velgora-cli's options name them; cd (the drop
// test) takes only the payload and the air.
struct FlightOption {
  const char* name;
  std::string FlightTexts::*text;
  bool takenByCd;
};
const FlightOption kFlightOptions[] = {
    {"payload-mass", &FlightTexts::payloadMass, true},
    {"altitude", &FlightTexts::altitude, true},
    {"temperature", &FlightTexts::temperature, true},
    {"air-density", &FlightTexts::airDensity, true},
    {"cd", &FlightTexts::cd, false},
    {"drop-height", &FlightTexts::dropHeight, false},
    {"deploy-speed", &FlightTexts::deploySpeed, false},
    {"cx", &FlightTexts::cx, false},
    {"line-factor", &FlightTexts::lineFactor, false},
    {"wind", &FlightTexts::windSpeed, false},
    {"wind-height", &FlightTexts::windHeight, false},
    {"max-energy", &FlightTexts::maxLandingEnergy, false},
    {"max-drift", &FlightTexts::maxDrift, false},
    {"line-weight", &FlightTexts::lineWeight, false},
};

const char* TargetOption(const FlightEntries& flight) {
  return flight.sizeFor == "time" ? "descent-time" : "descent-rate";
}

std::string& TextOf(DesignEntries& entries, const EntryOption& option) {
  if (option.text != nullptr) {
    return entries.*option.text;
  }
  if (option.design != nullptr) {
    return entries.design.*option.design;
  }
  return entries.pattern.*option.pattern;
}

// The entries as options: the design's, then the material's, the pattern's,
// the fabric's and the flight's as the command takes them (all for save).
// The paper only when one is chosen: without it the command takes the
// locale's.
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

bool HasFamily(const DesignEntries& entries) {
  return entries.canopy.family != "dome";
}

OptionValues EntriesAsOptions(DesignEntries entries, std::string_view command,
                              const NumberLocale& locale) {
  OptionValues values;
  const auto add = [&](std::span<const EntryOption> options) {
    for (const EntryOption& option : options) {
      values[option.name] = TextOf(entries, option);
    }
  };
  // save keeps both: the dome's entries stay in the file beside a family.
  const bool family = HasFamily(entries) && command != "save";
  if (!family) {
    add(kDesignOptions);
    values["algorithm"] = std::to_string(ListIndex(entries.algorithm));
  }
  const bool save = command == "save";
  // The commands that cut take the pattern's options and no material.
  const bool cuts = command == "pattern" || command == "layout";
  if (save || !cuts) {
    add(kMaterialOptions);
  }
  if (save || cuts) {
    add(kPatternOptions);
    values["units"] = entries.units;
    if (entries.paper) {
      values["paper"] = PaperOf(*entries.paper).name;
    }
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
    const FabricTexts& fabric = entries.fabric.texts;
    values["roll-width"] = fabric.rollWidth;
    values["gap"] = fabric.gap;
    values["grain"] = FabricGrainName(entries.fabric.grain);
    // Empty: the design's panels.
    if (save || !fabric.pieces.empty()) {
      values["pieces"] = fabric.pieces;
    }
  }
  if (IsFlightCommand(command)) {
    // An empty field is not given: the command's own default stands.
    const FlightEntries& flight = entries.flight;
    for (const FlightOption& option : kFlightOptions) {
      const std::string& text = flight.texts.*option.text;
      if ((option.takenByCd || command != "cd") && !text.empty()) {
        values[option.name] = text;
      }
    }
    values["cd-area"] = CdAreaName(flight.texts.cdArea);
    values["units"] = flight.units;
    if (flight.texts.fabric == kTypedFabricWeight) {
      values["fabric-weight"] = flight.texts.fabricWeight;
    } else if (!flight.texts.fabric.empty()) {
      values["fabric"] = flight.texts.fabric;
    }
    if (command != "cd") {
      values["wind-profile"] = WindProfileName(flight.texts.windProfile);
      if (!flight.texts.minTimeAloft.empty() || !flight.texts.maxTimeAloft.empty()) {
        values["time-window"] = TimeWindowText(flight.texts, locale);
      }
    }
    if (command == "size" && !flight.target.empty()) {
      values[TargetOption(flight)] = flight.target;
    }
    if (command == "cd" && !flight.measuredRate.empty()) {
      values["measured-rate"] = flight.measuredRate;
    }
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

// velgora-cli save: the entries (of the file, or the defaults) with the
// options over them, checked as opening the file will check them, written.
int RunSave(const std::vector<CliToken>& tokens, DesignEntries entries, const NumberLocale& locale,
            std::ostream& err, const volatile std::sig_atomic_t* interrupted) {
  OptionTable table{EntriesAsOptions(entries, "save", locale), {"no-canopy-mass"}};
  for (const char* name :
       {"paper", "output", "design", "locale", "descent-rate", "descent-time", "measured-rate"}) {
    table.defaults.insert({name, ""});
  }
  for (const FlightOption& option : kFlightOptions) {
    table.defaults[option.name] = entries.flight.texts.*option.text;
  }
  table.defaults["cd-area"] = CdAreaName(entries.flight.texts.cdArea);
  table.defaults["fabric"] = "";
  table.defaults["fabric-weight"] = "";
  table.defaults.merge(CanopyOptionDefaults());
  table.defaults["wind-profile"] = WindProfileName(entries.flight.texts.windProfile);
  table.defaults["time-window"] = TimeWindowText(entries.flight.texts, locale);
  const std::optional<CommandOptions> options = ReadCommandOptions(tokens, "save", table, err);
  if (!options) {
    err << kSaveUsage;
    return kExitUsage;
  }
  OptionValues v = options->values;
  if (!ReadOptionUnits(v, locale, err)) {
    err << kSaveUsage;
    return kExitUsage;
  }
  const auto take = [&](std::span<const EntryOption> options) {
    for (const EntryOption& option : options) {
      TextOf(entries, option) = v.at(option.name);
    }
  };
  const std::string domeVent = entries.pattern.ventDiameter;
  take(kDesignOptions);
  take(kMaterialOptions);
  take(kPatternOptions);
  // The family's options over the file's canopy; --vent-diameter is the
  // family's where it takes one, else the dome's pattern's.
  CanopyTexts& canopy = entries.canopy;
  const auto given = [&](const char* name) { return options->given.contains(name); };
  if (given("family")) {
    canopy.family = v.at("family");
    if (!FamilyFromName(canopy.family)) {
      err << "velgora-cli: --family takes dome, flat, parasheet, conical, cross or annular\n";
      return kExitUsage;
    }
  }
  if (given("nominal-diameter") && given("natural-size")) {
    err << "velgora-cli: give --nominal-diameter or --natural-size, not both\n";
    return kExitUsage;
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
      err << "velgora-cli: --" << key << " does not apply to the " << FamilyName(family)
          << " canopy\n";
      return kExitUsage;
    }
    canopy.*field.text = v.at(field.key);
    if (key == "vent-diameter") {
      entries.pattern.ventDiameter = domeVent;
    }
  }
  const std::optional<ProfileAlgorithm> algorithm = AlgorithmNamed(v.at("algorithm"));
  if (!algorithm) {
    err << "velgora-cli: --algorithm takes 0, angle, 1 or tangent\n";
    return kExitUsage;
  }
  entries.algorithm = *algorithm;
  if (options->given.contains("paper")) {
    entries.paper = PaperKindNamed(v.at("paper"));
    if (!entries.paper) {
      err << "velgora-cli: --paper takes a4, letter, a3, legal or single\n";
      return kExitUsage;
    }
  }
  // The pattern's units and the flight's have names of their own, so that
  // --units may be given once for each: every one counts, not only the last.
  for (const CliToken& token : tokens) {
    if (token.kind != CliToken::Kind::kOption || token.name != "units") {
      continue;
    }
    const std::string& units = token.value;
    if (units == "mm" || units == "in") {
      entries.units = units;
    } else if (units == "metric" || units == "imperial") {
      entries.flight.units = units;
    } else {
      err << "velgora-cli: --units takes mm or in (the pattern's), metric or imperial (the "
             "flight's)\n";
      return kExitUsage;
    }
  }
  FlightEntries& flight = entries.flight;
  for (const FlightOption& option : kFlightOptions) {
    flight.texts.*option.text = v.at(option.name);
  }
  if (options->flags.contains("no-canopy-mass")) {
    flight.texts.includeCanopyMass = false;
  }
  if (options->given.contains("fabric") && options->given.contains("fabric-weight")) {
    err << "velgora-cli: give --fabric NAME or --fabric-weight G_M2, not both\n";
    return kExitUsage;
  }
  if (options->given.contains("fabric")) {
    flight.texts.fabric = v.at("fabric");
    if (!FabricNamed(flight.texts.fabric)) {
      err << "velgora-cli: --fabric takes " << FabricNamesText() << "\n";
      return kExitUsage;
    }
  } else if (options->given.contains("fabric-weight")) {
    flight.texts.fabric = kTypedFabricWeight;
    flight.texts.fabricWeight = v.at("fabric-weight");
  }
  const std::string& cdArea = v.at("cd-area");
  if (cdArea != "fabric" && cdArea != "opening") {
    err << "velgora-cli: --cd-area takes fabric or opening\n";
    return kExitUsage;
  }
  flight.texts.cdArea = cdArea == "opening" ? CdArea::kOpening : CdArea::kFabric;
  // Without --cd the default Cd keeps its drag on the area asked for, as
  // the flight commands take it.
  if (options->given.contains("cd-area") && !options->given.contains("cd") &&
      ReadNumber(flight.texts.cd, locale) == kDefaultCd) {
    flight.texts.cd.clear();
  }
  const std::string& windProfile = v.at("wind-profile");
  if (windProfile != "uniform" && windProfile != "power") {
    err << "velgora-cli: --wind-profile takes uniform or power\n";
    return kExitUsage;
  }
  flight.texts.windProfile =
      windProfile == "power" ? WindProfile::kPowerLaw : WindProfile::kUniform;
  if (!SplitTimeWindow(v.at("time-window"), locale, flight.texts)) {
    err << "velgora-cli: --time-window takes MIN" << (locale.decimalSeparator == "," ? ";" : ",")
        << "MAX in seconds, either may be left out\n";
    return kExitUsage;
  }
  entries.fabric.texts = {v.at("roll-width"), v.at("gap"), v.at("pieces")};
  const std::optional<FabricGrain> grain = FabricGrainNamed(v.at("grain"));
  if (!grain) {
    err << "velgora-cli: --grain takes along, across or bias\n";
    return kExitUsage;
  }
  entries.fabric.grain = *grain;
  const bool rate = options->given.contains("descent-rate");
  const bool time = options->given.contains("descent-time");
  if (rate && time) {
    err << "velgora-cli: give --descent-rate or --descent-time, not both\n";
    return kExitUsage;
  }
  if (rate || time) {
    flight.sizeFor = rate ? "rate" : "time";
    flight.target = v.at(rate ? "descent-rate" : "descent-time");
  }
  if (options->given.contains("measured-rate")) {
    flight.measuredRate = v.at("measured-rate");
  }
  if (!options->given.contains("output")) {
    err << "velgora-cli: save needs --output FILE" << kDesignFileSuffix << "\n" << kSaveUsage;
    return kExitUsage;
  }
  const std::string& output = v.at("output");
  if (!IsDesignFileName(output)) {
    err << "velgora-cli: " << ShownName(output) << ": a design is written as " << kDesignFileSuffix
        << "\n";
    return kExitUsage;
  }

  DesignRecord record;
  CliProgress sink(record, err, false, interrupted);
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  switch (CheckDesignEntries(entries, locale, record, sink, show)) {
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
  if (design != nullptr) {
    // The file is checked whole before any option changes it, as the windows
    // check it when it is opened.
    DesignRecord record;
    CliProgress sink(record, err, false, interrupted);
    DesignFileOutcome opened = OpenDesignFile(design->value, *locale, record, sink);
    if (opened.cancelled) {
      return InterruptedStatus(*interrupted);
    }
    if (!opened.Succeeded()) {
      err << opened.message << "\n";
      return kExitRefused;
    }
    entries = std::move(*opened.entries);
  }
  if (command == "save") {
    return RunSave(tokens, std::move(entries), *locale, err, interrupted);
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
  return RunCli(words, out, err, interrupted);
}

#endif
