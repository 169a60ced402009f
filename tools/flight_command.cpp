/*
 * Answers three questions about a canopy in flight: how it comes down, what size gives a wanted
 * rate or time, and which Cd a measured rate implies. RunFlightCommand leads: the words become a
 * FlightRequest, then the canopy, the flight's texts and the target are read, then the canopy is
 * weighed, and a printer works out the answer. The canopy is read ahead of the numbers because it
 * settles their locale. A step that fails writes its reason on err and returns nothing or false,
 * with the exit status in `status` where it can differ. The option table and the two Take
 * functions also serve the design file commands, so both read flight options alike.
 */
#include "tools/flight_command.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <utility>

#include "design/design_record.h"
#include "design/number_text.h"
#include "entries/entry_table.h"
#include "flight/canopy_flight.h"
#include "flight/descent.h"
#include "flight/flight_inputs.h"
#include "flight/flight_report.h"
#include "flight/sizing.h"
#include "flight/trajectory.h"
#include "reports/fabrics.h"
#include "reports/material_calculator.h"
#include "tools/cli_canopy.h"
#include "tools/cli_design.h"
#include "tools/cli_progress.h"
#include "tools/cli_units.h"

#ifdef VELGORA_WITH_QT
#include <QByteArray>

#include "tools/cli_files.h"
#endif

// The first line is indented because the callers here print a line "usage:" ahead of it.
const char* const kFlightUsage =
    "       velgora-cli descent --payload-mass G [--cd 0.75] [--cd-area fabric|opening]\n"
    "                   [--altitude M] [--temperature C] [--air-density KG_M3]\n"
    "                   [--drop-height M] [--deploy-speed M_S] [--cx 1.6] [--line-factor 1.0]\n"
    "                   [--wind M_S [--wind-height 10] [--wind-profile uniform|power]]\n"
    "                   [--max-energy J] [--max-drift M] [--time-window MIN,MAX]\n"
    "                   [--no-canopy-mass] [--units metric|imperial] [--json]\n"
    "                   [--trajectory FILE.csv]\n"
    "       velgora-cli size --payload-mass G (--descent-rate M_S | --descent-time S\n"
    "                   --drop-height M) [the descent options] [--json]\n"
    "       velgora-cli cd --payload-mass G --measured-rate M_S [--cd-area fabric|opening]\n"
    "                   [--altitude M] [--temperature C] [--air-density KG_M3]\n"
    "                   [--no-canopy-mass] [--units metric|imperial] [--json]\n"
    "                   each with the design options, --thickness, --density and --locale\n"
    "                   the fabric by its weight: --fabric-weight G_M2 (37.3, 1.1oz/yd2) or\n"
    "                   --fabric "
    "ripstop-1.1|ripstop-1.9|taffeta|silnylon|polyethylene|mylar|tissue\n"
    "                   the lines' weight: --line-weight G_M (their mass counts with the "
    "canopy's)\n"
    "                   every number may carry its unit: 5.3oz, 100ft, 15ft/s, 59F\n";

// The options one command takes: the design's, the flight names and a family's. The flight names
// get an empty default, so whether one was typed is learned from `given`, not from its value. A
// name left out here is unknown to the command: "cd" has no drop-height, "descent" no
// descent-rate.
OptionTable FlightOptionTable(std::string_view command) {
  OptionTable table{DesignOptionDefaults(), {"json", "no-canopy-mass"}};
  NameSet names = {"thickness", "density",  "locale",        "payload-mass",
                   "cd-area",   "altitude", "temperature",   "air-density",
                   "units",     "fabric",   "fabric-weight", "line-weight"};
  // cd works the Cd out from a rate, so it takes no --cd, and none of the options for the drop,
  // the opening, the wind or the limits.
  if (command == "cd") {
    names.insert("measured-rate");
  } else {
    names.insert({"cd", "drop-height", "deploy-speed", "cx", "line-factor", "wind", "wind-height",
                  "wind-profile", "max-energy", "max-drift", "time-window"});
  }
  if (command == "descent") {
    names.insert("trajectory");
  }
  if (command == "size") {
    names.insert({"descent-rate", "descent-time"});
  }
  // Assigning replaces a default the design table may already hold for the name, while the merge
  // below adds only names that are still absent. Swapping the two would change which default
  // stands.
  for (const std::string& name : names) {
    table.defaults[name] = "";
  }
  table.defaults.merge(CanopyOptionDefaults());
  return table;
}

// Copies the typed flight options into the entries and returns the refusal, empty when there is
// none. The entries may be partly changed when it refuses, so a caller must drop them then. The
// Cd's area, the wind profile and the time window are left to the caller.
std::string TakeFlightTexts(const CommandOptions& options, EntryTexts& entries) {
  for (const EntryRow& row : EntryRows()) {
    // Only typed options are copied, so the rest keep what the caller put there: a design file's
    // values for save, the defaults for a flight command. Rows that apply only under a condition
    // are passed over.
    if (row.group == std::string_view(kFlightGroup) && row.option != nullptr &&
        IsNumber(row.kind) && row.applies == nullptr && options.given.contains(row.option)) {
      row.place.set(entries, options.values.at(row.option));
    }
  }
  FlightTexts& texts = entries.flight.texts;
  // The flag can only switch the mass off. Without it the entries keep their own setting, so a
  // file that leaves the canopy's mass out still does.
  if (options.flags.contains("no-canopy-mass")) {
    texts.includeCanopyMass = false;
  }
  const bool named = options.given.contains("fabric");
  const bool weighed = options.given.contains("fabric-weight");
  // Both options end up in texts.fabric, so with the two given one would silently win.
  if (named && weighed) {
    return "give --fabric NAME or --fabric-weight G_M2, not both";
  }
  if (named) {
    texts.fabric = options.values.at("fabric");
    // The name is stored before it is looked up, so after this refusal the texts hold a fabric
    // that does not exist.
    if (!FabricNamed(texts.fabric)) {
      return "--fabric takes " + FabricNamesText();
    }
  } else if (weighed) {
    // A marker in place of a fabric's name: it tells later readers, AddFlightOptions among them,
    // that the weight counts and not a named fabric.
    texts.fabric = kTypedFabricWeight;
  }
  return {};
}

// Splits the window into the texts' shortest and longest time aloft, and returns the refusal or an
// empty string. It needs the locale, so it can run only once that is known.
std::string TakeTimeWindow(const CommandOptions& options, const NumberLocale& locale,
                           FlightTexts& texts) {
  if (options.given.contains("time-window") &&
      !SplitTimeWindow(options.values.at("time-window"), locale, texts)) {
    // The message shows the separator that fits the locale. Where the comma is the decimal
    // separator, "1,5,3" could be split in two ways, so the window is shown with a semicolon, as
    // in "1,5;3".
    return std::string("--time-window takes MIN") + (locale.decimalSeparator == "," ? ";" : ",") +
           "MAX in seconds, either may be left out";
  }
  return {};
}

namespace {

// JSON has one number form, with a point, so no locale is passed here, unlike for the text lines.
std::string JsonNumber(double v) {
  return ExactNumberText(v);
}

// An absent number becomes null rather than a missing member, so the keys stay the same from one
// answer to the next.
std::string JsonNumber(const std::optional<double>& v) {
  return v ? JsonNumber(*v) : "null";
}

// One JSON object from its members, in order; each value already JSON.
std::string JsonObject(const std::vector<std::pair<const char*, std::string>>& members,
                       const std::string& indent = "") {
  // `indent` is that of the line the object opens on: members stand two spaces deeper and the
  // closing brace lines up with it. No line break follows the brace, so the object can be nested
  // as a value, and the printers add the last one.
  std::string text = "{\n";
  for (std::size_t i = 0; i < members.size(); ++i) {
    // JSON allows no comma after the last member, so three members get two. The values go in
    // unquoted and unescaped, as the caller made them.
    text += indent + "  \"" + members[i].first + "\": " + members[i].second +
            (i + 1 < members.size() ? ",\n" : "\n");
  }
  return text + indent + "}";
}

// Adds quotes and escapes nothing, so it suits only fixed names such as those of the Cd areas and
// wind profiles. Free text, such as a warning, goes through JsonString.
std::string Quoted(const char* text) {
  return std::string("\"") + text + "\"";
}

// A JSON string of UTF-8 text: its quotes, backslashes and control
// characters escaped.
std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      json += "\\u00";
      json += kHex[(c >> 4) & 0xf];
      json += kHex[c & 0xf];
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// {"min": a, "max": b} of the two ends of the Cd range.
std::string RangeJson(double a, double b) {
  // Callers pass the slow end first for each quantity, but the slow end is not the smaller one for
  // all of them. From 24 m, 4 m/s takes 6 s and 6 m/s takes 4 s: the rates arrive in order, the
  // times as 6 and 4, and sorting gives min 4, max 6.
  return "{\"min\": " + JsonNumber(std::min(a, b)) + ", \"max\": " + JsonNumber(std::max(a, b)) +
         "}";
}

// The JSON key of a limit, with its unit at the end. Programs that read the output look for these
// words, so changing one breaks them.
const char* LimitName(LimitKind kind) {
  switch (kind) {
    case LimitKind::kMaxLandingEnergy:
      return "max_landing_energy_j";
    case LimitKind::kMaxDrift:
      return "max_drift_m";
    case LimitKind::kMinTimeAloft:
      return "min_time_aloft_s";
    case LimitKind::kMaxTimeAloft:
      return "max_time_aloft_s";
  }
  // Reached only by a value without a case above. A new LimitKind needs a case of its own, or its
  // key in the JSON would be empty.
  return "";
}

std::string JsonBool(bool b) {
  return b ? "true" : "false";
}

// An object with one member for each limit that was checked, keyed by its kind. With an empty
// `indent` the limits' names stand four spaces in and their numbers six, which fits a "limits"
// member written two spaces in by DescentJson.
std::string LimitsJson(const Descent& d, const std::string& indent) {
  std::vector<std::pair<const char*, std::string>> members;
  for (const LimitCheck& c : d.limits) {
    members.emplace_back(LimitName(c.kind),
                         JsonObject({{"limit", JsonNumber(c.limit)},
                                     {"value", JsonNumber(c.value)},
                                     {"margin", JsonNumber(c.margin)},
                                     {"met", JsonBool(c.met)},
                                     {"worst_over_range", JsonNumber(c.worstOverRange)},
                                     {"margin_over_range", JsonNumber(c.marginOverRange)},
                                     {"met_over_range", JsonBool(c.metOverRange)}},
                                    indent + "    "));
  }
  // With no limits the short form is written, as JsonObject would put a line break between the
  // braces.
  return members.empty() ? "{}" : JsonObject(members, indent + "  ");
}

// The whole descent as JSON, in the units its keys name: --units is not passed in and changes only
// the text output. `indent` is empty for an answer of its own and two spaces where the sizing
// commands nest it under "descent".
std::string DescentJson(const Descent& d, const std::string& indent = "") {
  return JsonObject(
      {{"payload_mass_g", JsonNumber(d.payloadMassG)},
       {"canopy_mass_g", JsonNumber(d.canopyMassG)},
       {"total_mass_g", JsonNumber(d.totalMassG)},
       {"air_density_kg_m3", JsonNumber(d.airDensityKgM3)},
       {"air_temperature_c", JsonNumber(d.airTemperatureC)},
       {"fabric_area_m2", JsonNumber(d.areas.fabricM2)},
       {"opening_area_m2", JsonNumber(d.areas.openingM2)},
       {"nominal_diameter_m", JsonNumber(d.areas.nominalDiameterM)},
       {"cd", JsonNumber(d.cd)},
       {"cd_area", Quoted(CdAreaName(d.cdArea))},
       {"drag_area_m2", JsonNumber(d.dragAreaM2)},
       {"descent_rate_m_s", JsonNumber(d.descentRateMS)},
       {"drop_height_m", JsonNumber(d.dropHeightM)},
       {"time_to_ground_s", JsonNumber(d.timeToGroundS)},
       {"landing_energy_j", JsonNumber(d.landingEnergyJ)},
       {"deploy_speed_m_s", JsonNumber(d.deploySpeedMS)},
       {"opening_force_n", JsonNumber(d.openingForceN)},
       {"suspension_lines", std::to_string(d.suspensionLines)},
       {"suspension_line_length_m", JsonNumber(d.suspensionLineLengthM)},
       {"total_line_length_m", JsonNumber(d.totalLineLengthM)},
       {"line_mass_g", JsonNumber(d.lineMassG)},
       {"wind", JsonObject({{"speed_m_s", JsonNumber(d.wind.speedMS)},
                            {"height_m", JsonNumber(d.wind.heightM)},
                            {"profile", Quoted(WindProfileName(d.wind.profile))}},
                           indent + "  ")},
       {"drift_m", JsonNumber(d.driftM)},
       {"cd_range", JsonObject({{"low", JsonNumber(d.cdRange.low)},
                                {"high", JsonNumber(d.cdRange.high)},
                                {"area", Quoted(CdAreaName(d.cdRange.area))}},
                               indent + "  ")},
       {"descent_rate_range_m_s", RangeJson(d.slowEnd.descentRateMS, d.fastEnd.descentRateMS)},
       {"time_to_ground_range_s", RangeJson(d.slowEnd.timeToGroundS, d.fastEnd.timeToGroundS)},
       {"landing_energy_range_j", RangeJson(d.slowEnd.landingEnergyJ, d.fastEnd.landingEnergyJ)},
       {"drift_range_m", RangeJson(d.slowEnd.driftM, d.fastEnd.driftM)},
       {"limits", LimitsJson(d, indent)}},
      indent);
}

// Each line ends in a line break and an empty list gives an empty text, so a descent without
// limits prints nothing extra.
std::string LinesText(const std::vector<ReportLine>& lines) {
  std::string text;
  for (const ReportLine& line : lines) {
    text += line.label + ": " + line.value + "\n";
  }
  return text;
}

// The value of an option as typed, or the texts' own default.
std::string Given(const CommandOptions& options, const char* name, const std::string& fallback) {
  // `values` also holds the table's defaults, empty for the flight options, so `given` decides and
  // not the text.
  return options.given.contains(name) ? options.values.at(name) : fallback;
}

// Through the one checked road to a file, which needs Qt.
int WriteTrajectory(const std::string& path, const std::string& csv, std::ostream& err,
                    const volatile std::sig_atomic_t* interrupted) {
#ifdef VELGORA_WITH_QT
  // The CSV is complete before the file is opened, so the callback has nothing to report or cancel
  // and leaves both of its parameters unused.
  return WriteOutputFile(
      path, [&](std::string&, const WriteCancel&) { return QByteArray::fromStdString(csv); }, err,
      interrupted);
#else
  // The two parameters are used only in the Qt build; the casts keep the compiler from warning
  // about them here.
  static_cast<void>(csv);
  static_cast<void>(interrupted);
  err << "velgora-cli: cannot write " << ShownName(path)
      << ": this build of velgora-cli writes no files\n";
  // The same kind of failure as a file that cannot be written, not a usage error, since the option
  // itself is a known one.
  return kExitWriteFailed;
#endif
}

}  // namespace

namespace {

// "Canopy: Flat circular" ahead of a family's lines; nothing for the dome.
std::string CanopyHeading(const std::optional<CanopyParameters>& canopy) {
  return canopy ? "Canopy: " + std::string(FamilyTitle(canopy->family)) + "\n" : "";
}

// The descent lines, saying so where no opening area is known.
std::vector<ReportLine> CanopyDescentLines(const Descent& d, FlightUnits units,
                                           const NumberLocale& locale) {
  // The lines are found by their DescentLine value used as an index, so DescentLines must return
  // them in the order of that enum, with none left out.
  std::vector<ReportLine> lines = DescentLines(d, units, locale);
  // An area of zero stands for one that is not known. Only the text is replaced; DescentJson
  // writes the number as it is.
  if (d.areas.openingM2 == 0) {
    lines[static_cast<std::size_t>(DescentLine::kOpeningArea)].value =
        "not known: no inflated diameter is published";
  }
  return lines;
}

}  // namespace

// RunDesignFileOptions asks this too, to decide whether a file's flight entries are passed on as
// options. A command added here also needs its branches in FlightOptionTable and RunFlightCommand.
bool IsFlightCommand(std::string_view command) {
  return command == "descent" || command == "size" || command == "cd";
}

namespace {

// The message, then the flight commands' usage; the status of a usage error.
int FlightUsage(const std::string& message, std::ostream& err) {
  err << "velgora-cli: " << message << "\nusage:\n" << kFlightUsage;
  return kExitUsage;
}

// A refusal's one message; the status of an input that cannot be used.
int Refused(const std::string& message, std::ostream& err) {
  // No usage follows, unlike in FlightUsage: the command line was well formed and only a value in
  // it cannot be used.
  err << message << "\n";
  return kExitRefused;
}

// What the command line asks for, once the options that need nothing else
// have been checked.
struct FlightRequest {
  std::string command;  // "descent", "size" or "cd"
  // ReadFlightCanopy rewrites these values in place: "100ft" for --drop-height becomes 30.48, in
  // metres. Steps that take numbers from here must run after it.
  CommandOptions options;
  bool json = false;
  // Only for the printed text; the options are read in their own units whatever this says.
  FlightUnits units = FlightUnits::kMetric;
  CdArea cdArea = kDefaultCdArea;
  // False also for descent and cd, which do not take --descent-rate, so it means "by time" only
  // for size.
  bool byRate = false;  // size: for a descent rate, not a time
  WindProfile windProfile = WindProfile::kUniform;
  // Kept as a name, because the locale itself is looked up only when the canopy is read. Empty
  // means that --locale was not given.
  std::optional<std::string> localeName;
};

// The options read and their words checked; nothing once err has said why
// (a usage error).
std::optional<FlightRequest> ReadFlightRequest(const std::vector<CliToken>& tokens,
                                               std::string_view command, std::ostream& err) {
  // Checks what can be judged from the words alone: missing options, options that exclude each
  // other, and names from a fixed list. Numbers wait, since reading them needs the locale.
  FlightRequest request;
  request.command = command;
  std::optional<CommandOptions> parsed =
      ReadCommandOptions(tokens, request.command, FlightOptionTable(command), err);
  // ReadCommandOptions has already written its own message, so only the usage is added here.
  if (!parsed) {
    err << "usage:\n" << kFlightUsage;
    return std::nullopt;
  }
  request.options = std::move(*parsed);
  const CommandOptions& options = request.options;
  // Returns nullopt so that a check can report and leave in one statement.
  const auto usage = [&](const std::string& message) {
    FlightUsage(message, err);
    return std::nullopt;
  };
  request.json = options.flags.contains("json");
  if (!options.given.contains("payload-mass")) {
    return usage(request.command + " needs --payload-mass G");
  }
  // An option that was not typed falls back to a valid name, so the lookup fails only for a name
  // the user gave. The Cd's area and the wind profile below work the same way.
  const std::optional<UnitSystem> units =
      kUnitSystemNames.Named(Given(options, "units", kUnitSystemNames.Name(UnitSystem::kMetric)));
  if (!units) {
    return usage("--units takes " + ChoiceListText(kUnitSystemNames.All()));
  }
  request.units = *units;
  const std::optional<CdArea> cdArea =
      kCdAreaNames.Named(Given(options, "cd-area", CdAreaName(kDefaultCdArea)));
  if (!cdArea) {
    return usage("--cd-area takes " + ChoiceListText(kCdAreaNames.All()));
  }
  request.cdArea = *cdArea;
  request.byRate = options.given.contains("descent-rate");
  const bool byTime = options.given.contains("descent-time");
  // One comparison catches both mistakes: with neither option given both sides are false, with
  // both given both are true.
  if (command == "size" && request.byRate == byTime) {
    return usage("size needs either --descent-rate M_S or --descent-time S");
  }
  if (command == "cd" && !options.given.contains("measured-rate")) {
    return usage("cd needs --measured-rate M_S");
  }
  // cd does not take --wind-profile, so there this settles on the uniform one.
  const std::optional<WindProfile> windProfile = kWindProfileNames.Named(
      Given(options, "wind-profile", WindProfileName(WindProfile::kUniform)));
  if (!windProfile) {
    return usage("--wind-profile takes " + ChoiceListText(kWindProfileNames.All()));
  }
  request.windProfile = *windProfile;
  if (options.given.contains("locale")) {
    request.localeName = options.values.at("locale");
  }
  return request;
}

// The canopy the options describe: a family's, or the dome's checked design
// (not yet generated).
struct FlightCanopy {
  // Once ReadFlightCanopy succeeds, exactly one of `canopy` and `design` is set, and later steps
  // tell a family from the dome by testing `canopy`.
  std::optional<CanopyParameters> canopy;
  std::optional<CheckedDesign> design;
  NumberLocale locale;
};

// Nothing once `status` is set and err has said why.
std::optional<FlightCanopy> ReadFlightCanopy(FlightRequest& request, std::ostream& err,
                                             int& status) {
  // Reads the units first, then asks for a family, and falls back to the dome when none was
  // requested.
  CommandOptions& options = request.options;
  // Must come before the reads below, which take the options' texts as plain numbers in the
  // options' own units.
  if (!ReadOptionUnitsIn(options.values, request.localeName, err)) {
    status = kExitUsage;
    return std::nullopt;
  }
  FlightCanopy made;
  std::optional<NumberLocale> familyLocale;
  // False means a failure. Success with made.canopy still empty means that the dome is asked for.
  if (!ReadRequestedCanopy(options, request.localeName, made.canopy, familyLocale, err, status)) {
    return std::nullopt;
  }
  // The option table depends on the command alone and so lets --vent-diameter through for the dome
  // as well; it can be refused only now that the canopy is known.
  if (!made.canopy && options.given.contains("vent-diameter")) {
    status = FlightUsage("--vent-diameter does not apply to the dome canopy", err);
    return std::nullopt;
  }
  if (!made.canopy) {
    made.design = CheckDesign(options.values, request.localeName, err, status);
    if (!made.design) {
      return std::nullopt;
    }
  }
  // A family has no CheckedDesign to take the locale from, so ReadRequestedCanopy must have filled
  // familyLocale whenever it filled the canopy.
  made.locale = made.canopy ? *familyLocale : made.design->locale;
  return made;
}

// The flight's texts as the options give them over the defaults; nothing
// once err has said why (a usage error).
std::optional<FlightTexts> RequestedFlightTexts(const FlightRequest& request,
                                                const NumberLocale& locale, std::ostream& err) {
  const CommandOptions& options = request.options;
  const auto usage = [&](const std::string& message) {
    FlightUsage(message, err);
    return std::nullopt;
  };
  // TakeFlightTexts writes through the rows of the entry table, which need a whole EntryTexts;
  // only the flight's texts are used from it.
  EntryTexts entries;
  entries.flight.texts = DefaultFlightTexts(locale);
  // Without --cd, the default Cd on whichever area --cd-area names.
  entries.flight.texts.cd.clear();
  // Runs after the Cd was cleared, so a typed --cd is put back and only the default stays empty.
  if (const std::string refusal = TakeFlightTexts(options, entries); !refusal.empty()) {
    return usage(refusal);
  }
  FlightTexts& texts = entries.flight.texts;
  // TakeFlightTexts copies numbers, not choices, so the area and the profile come from the
  // request, where their names were already checked.
  texts.cdArea = request.cdArea;
  texts.windProfile = request.windProfile;
  if (const std::string refusal = TakeTimeWindow(options, locale, texts); !refusal.empty()) {
    return usage(refusal);
  }
  return texts;
}

// size's descent rate or time, or cd's measured rate; nothing for descent,
// and nothing with `refusal` filled for a number that cannot be used.
std::optional<double> ReadFlightTarget(const FlightRequest& request, const NumberLocale& locale,
                                       FlightRefusal& refusal) {
  // The caller asks only for size and cd. The table of descent has none of the three names, and
  // values.at would throw for it.
  const bool cd = request.command == "cd";
  // The field and the option's name below are picked by the same tests and must stay in step, or
  // the wrong option's text would be read as this field.
  const FlightField field = cd               ? FlightField::kMeasuredRate
                            : request.byRate ? FlightField::kDescentRate
                                             : FlightField::kDescentTime;
  const char* name = cd ? "measured-rate" : request.byRate ? "descent-rate" : "descent-time";
  return ReadFlightNumber(field, request.options.values.at(name), locale, refusal);
}

// The canopy's own mass: the dome's generated design and its fabric, or a
// family's cloth per area.
struct CanopyMass {
  // Filled by WeighDome alone; for a family it stays as constructed and is not read.
  DesignRecord record;  // the dome's generated design
  // Zero with --no-canopy-mass.
  double fabricMassG = 0;
  // Kept per area because sizing changes the area of the cloth, and its mass with it.
  double clothGPerCm2 = 0;  // a family's
};

// The cloth the canopy is made of: its weight per area (--fabric,
// --fabric-weight), else its thickness x density.
struct Cloth {
  std::optional<double> gPerM2;
  std::string thickness;
  std::string density;
};

// Nothing once `status` is set and err has said why.
std::optional<Cloth> ReadCloth(const FlightRequest& request, const FlightTexts& texts,
                               const FlightInputs& inputs, const NumberLocale& locale,
                               std::ostream& err, int& status) {
  // The texts stay as typed, or as the locale's defaults; they become numbers only when the mass
  // is worked out.
  Cloth cloth{std::nullopt, Given(request.options, "thickness", DefaultThicknessText(locale)),
              Given(request.options, "density", DefaultDensityText(locale))};
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  FlightRefusal refusal;
  if (!ReadFabricChoice(texts, locale, refusal, UnitSystem::kMetric, cloth.gPerM2)) {
    status = Refused(refusal.message, err);
    return std::nullopt;
  }
  // Thickness and density are checked only where they count: not with --no-canopy-mass, and not
  // when the fabric's weight per area is known.
  if (inputs.includeCanopyMass && !cloth.gPerM2 &&
      !CheckMaterialTexts(cloth.thickness, cloth.density, locale, show)) {
    status = kExitRefused;
    return std::nullopt;
  }
  return cloth;
}

// A family's cloth per area and fabric mass; false once `status` is set and
// err has said why.
bool WeighFamily(const CanopyParameters& canopy, const FlightInputs& inputs, const Cloth& cloth,
                 const NumberLocale& locale, CanopyMass& mass, std::ostream& err, int& status) {
  // Asked first, so that a --cd-area this family cannot be worked with is refused before the
  // weighing.
  if (const std::optional<std::string> area = CanopyCdAreaRefusal(canopy, inputs.cdArea)) {
    status = Refused(*area, err);
    return false;
  }
  // A square metre has 10,000 cm2, so a fabric of 37.3 g/m2 weighs 0.00373 g per cm2. Without a
  // known weight, the mass of 1 cm2 at the given thickness and density is that same figure.
  // Nothing comes back when it is too large.
  const std::optional<double> perCm2 =
      !inputs.includeCanopyMass ? 0.0
      : cloth.gPerM2            ? *cloth.gPerM2 / 1e4
                                : FabricMassOfArea(1, cloth.thickness, cloth.density, locale);
  if (!perCm2) {
    status = Refused(kMaterialTooLarge, err);
    return false;
  }
  mass.clothGPerCm2 = *perCm2;
  // The cloth's area is in cm2, to match the mass per cm2: 20,000 cm2 at 0.00373 g make 74.6 g.
  mass.fabricMassG = mass.clothGPerCm2 * BuildCanopy(canopy).dClothArea;
  return true;
}

// The dome generated and its fabric's mass; false once `status` is set and
// err has said why.
bool WeighDome(const CheckedDesign& design, const FlightInputs& inputs, const Cloth& cloth,
               const NumberLocale& locale, CanopyMass& mass, std::ostream& err,
               const volatile std::sig_atomic_t* interrupted,
               std::optional<GeneratedDesign>* earlier, int& status) {
  CliProgress progress(mass.record, err, false, interrupted);
  // `earlier` may hold the generation made when a design file was checked, which is taken if it is
  // of the same design. It may also be null.
  GenerateCheckedDesign(design, mass.record, progress, earlier);
  // A cancelled generation leaves the record incomplete, so this has to be tested before an area
  // or a mass is taken from it.
  if (mass.record.bCancel) {
    status = InterruptedStatus(*interrupted);
    return false;
  }
  // A design whose area cannot be used is refused here, ahead of the mass that is worked out from
  // that area.
  if (const std::optional<std::string> flat = DesignAreaRefusal(mass.record)) {
    status = Refused(*flat, err);
    return false;
  }
  // The same three cases as for a family, but for the whole canopy: nothing, weight per cm2 times
  // the fabric's area, or thickness and density.
  const std::optional<double> fabricMassG =
      !inputs.includeCanopyMass ? 0.0
      : cloth.gPerM2            ? *cloth.gPerM2 / 1e4 * FabricAreaCm2(mass.record)
                                : FabricMass(mass.record, cloth.thickness, cloth.density, locale);
  if (!fabricMassG) {
    status = Refused(kMaterialTooLarge, err);
    return false;
  }
  mass.fabricMassG = *fabricMassG;
  return true;
}

// False once `status` is set and err has said why.
bool WeighCanopy(const FlightRequest& request, const FlightCanopy& subject,
                 const FlightTexts& texts, const FlightInputs& inputs, CanopyMass& mass,
                 std::ostream& err, const volatile std::sig_atomic_t* interrupted,
                 std::optional<GeneratedDesign>* earlier, int& status) {
  const NumberLocale& locale = subject.locale;
  const std::optional<Cloth> cloth = ReadCloth(request, texts, inputs, locale, err, status);
  if (!cloth) {
    return false;
  }
  // Both branches set `status` and write their message when they fail, so a false is simply passed
  // on.
  const bool weighed = subject.canopy
                           ? WeighFamily(*subject.canopy, inputs, *cloth, locale, mass, err, status)
                           : WeighDome(*subject.design, inputs, *cloth, locale, mass, err,
                                       interrupted, earlier, status);
  if (!weighed) {
    return false;
  }
  // Checked on the finished mass, once for both kinds of canopy, since the weight and the area
  // only show together whether it is too heavy.
  if (const std::optional<std::string> heavy = FabricMassRefusal(mass.fabricMassG, locale)) {
    status = Refused(*heavy, err);
    return false;
  }
  return true;
}

// Everything a flight command's answer is worked from.
struct FlightRun {
  // The members are references, so the run owns nothing and must not outlive the locals of
  // RunFlightCommand that it is made from.
  const FlightRequest& request;
  const FlightCanopy& subject;
  const FlightInputs& inputs;
  const CanopyMass& mass;

  // Works the descent out anew on each call. A family goes by its cloth per area, the dome by its
  // generated record and whole fabric mass.
  Descent Descend() const {
    return subject.canopy ? CalcCanopyDescent(*subject.canopy, inputs, mass.clothGPerCm2)
                          : CalcDescent(mass.record, inputs, mass.fabricMassG);
  }
};

int PrintDescent(const FlightRun& run, std::ostream& out, std::ostream& err,
                 const volatile std::sig_atomic_t* interrupted) {
  const FlightRequest& request = run.request;
  const NumberLocale& locale = run.subject.locale;
  const Descent d = run.Descend();
  // The file is written before anything is printed, so when that fails `out` stays empty and the
  // status is the file's.
  if (request.options.given.contains("trajectory")) {
    if (const int status = WriteTrajectory(request.options.values.at("trajectory"),
                                           TrajectoryCsv(Trajectory(d)), err, interrupted);
        status != 0) {
      return status;
    }
  }
  // The JSON carries the limits inside the descent; the text adds them as lines of their own after
  // it.
  out << (request.json ? DescentJson(d) + "\n"
                       : CanopyHeading(run.subject.canopy) +
                             LinesText(CanopyDescentLines(d, request.units, locale)) +
                             LinesText(LimitLines(d, request.units, locale)));
  return 0;
}

int PrintMeasuredCd(const FlightRun& run, double measuredRate, std::ostream& out) {
  const FlightInputs& inputs = run.inputs;
  const NumberLocale& locale = run.subject.locale;
  // A family has a Cd range of its own, which the warning is judged by; the dome uses the one in
  // the inputs.
  const FlightInputs rangeInputs =
      run.subject.canopy ? CanopyFlightInputs(*run.subject.canopy, inputs) : inputs;
  // The Cd in this descent is only the default, as the command takes no --cd. It supplies the
  // mass, the air and the areas that the measured Cd is worked from.
  const Descent d = run.Descend();
  const double cd = MeasuredCd(d, inputs.cdArea, measuredRate);
  // A Cd of 0.75 on a reference area of 2 m2 gives a drag area of 1.5 m2.
  const double dragAreaM2 = cd * ReferenceArea(d.areas, inputs.cdArea);
  const std::optional<std::string> warning =
      ImplausibleCdWarning(cd, inputs.cdArea, d.areas, rangeInputs.cdRange, locale);
  if (run.request.json) {
    out << JsonObject({{"cd", JsonNumber(cd)},
                       {"cd_area", Quoted(CdAreaName(inputs.cdArea))},
                       {"air_density_kg_m3", JsonNumber(d.airDensityKgM3)},
                       {"drag_area_m2", JsonNumber(dragAreaM2)},
                       {"total_mass_g", JsonNumber(d.totalMassG)},
                       {"warning", warning ? JsonString(*warning) : "null"}})
        << "\n";
    return 0;
  }
  // A copy with the measured Cd put in, so that DescentLines can format it. Its rate, time and
  // energy still belong to the default Cd, so only the four lines picked below may be printed.
  Descent measured = d;
  measured.cd = cd;
  measured.dragAreaM2 = dragAreaM2;
  const std::vector<ReportLine> lines = DescentLines(measured, run.request.units, locale);
  for (const DescentLine line : {DescentLine::kDragCoefficient, DescentLine::kDragArea,
                                 DescentLine::kAirDensity, DescentLine::kTotalMass}) {
    const ReportLine& l = lines[static_cast<std::size_t>(line)];
    out << l.label << ": " << l.value << "\n";
  }
  if (warning) {
    out << *warning << "\n";
  }
  return 0;
}

int PrintFamilySizing(const FlightRun& run, const SizingTarget& target, std::ostream& out,
                      std::ostream& err) {
  const FlightUnits units = run.request.units;
  const NumberLocale& locale = run.subject.locale;
  std::string message;
  // Takes the cloth per area rather than a fixed mass, because a larger canopy of the family is
  // also a heavier one.
  const std::optional<CanopySizing> sized = SizeCanopyFamily(
      *run.subject.canopy, run.mass.clothGPerCm2, run.inputs, target, locale, message);
  if (!sized) {
    return Refused(message, err);
  }
  // The sizing gives the nominal diameter; the natural size is found by building the canopy at
  // that diameter.
  const double naturalCm = BuildCanopy(sized->parameters).dNaturalSize;
  if (run.request.json) {
    out << JsonObject({{"family", JsonString(std::string(FamilyName(sized->parameters.family)))},
                       {"nominal_diameter_cm", JsonNumber(sized->parameters.dNominalDiameter)},
                       {"natural_size_cm", JsonNumber(naturalCm)},
                       {"descent", DescentJson(sized->descent, "  ")}})
        << "\n";
    return 0;
  }
  std::string natural(NaturalSizeName(sized->parameters));
  // Makes the first letter a capital by its distance from 'a': 'b' is one past 'a' and becomes
  // 'B'. The name must not be empty and must start with a small ASCII letter.
  natural[0] = static_cast<char>(natural[0] - 'a' + 'A');
  out << "Nominal diameter (D0): "
      << LengthCmText(sized->parameters.dNominalDiameter, units, locale) << "\n"
      << natural << ": " << LengthCmText(naturalCm, units, locale) << "\n"
      << CanopyHeading(run.subject.canopy)
      << LinesText(CanopyDescentLines(sized->descent, units, locale));
  return 0;
}

int PrintDomeSizing(const FlightRun& run, const SizingTarget& target, std::ostream& out,
                    std::ostream& err) {
  const FlightUnits units = run.request.units;
  const NumberLocale& locale = run.subject.locale;
  std::string message;
  DesignRecord sized;
  // A dome of another size has to be generated again, so the sizing gets a generator that keeps
  // the algorithm of the design asked for. `sized` receives the resulting design, of which only
  // the sizing's numbers are printed.
  const std::optional<Sizing> sizing =
      SizeCanopy(run.mass.record, run.mass.fabricMassG, run.inputs, target,
                 EngineGenerator(run.mass.record, ListIndex(run.subject.design->algorithm)), locale,
                 sized, message);
  if (!sizing) {
    return Refused(message, err);
  }
  if (run.request.json) {
    out << JsonObject({{"diameter_cm", JsonNumber(sizing->diameterCm)},
                       {"height_cm", JsonNumber(sizing->heightCm)},
                       {"overhang_cm", JsonNumber(sizing->overhangCm)},
                       {"descent", DescentJson(sizing->descent, "  ")}})
        << "\n";
    return 0;
  }
  out << "Diameter: " << LengthCmText(sizing->diameterCm, units, locale) << "\n"
      << "Height: " << LengthCmText(sizing->heightCm, units, locale) << "\n"
      << "Overhang: " << LengthCmText(sizing->overhangCm, units, locale) << "\n"
      << LinesText(DescentLines(sizing->descent, units, locale));
  return 0;
}

}  // namespace

// `command` must be one that IsFlightCommand accepts, since the last branch treats whatever is
// left as size. Returns 0 or the status of the step that failed.
int RunFlightCommand(const std::vector<CliToken>& tokens, std::string_view command,
                     std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted,
                     std::optional<GeneratedDesign>* earlier) {
  std::optional<FlightRequest> request = ReadFlightRequest(tokens, command, err);
  if (!request) {
    return kExitUsage;
  }
  int status = 0;
  const std::optional<FlightCanopy> subject = ReadFlightCanopy(*request, err, status);
  if (!subject) {
    return status;
  }
  // Comes after the canopy, whose locale decides how the default texts are written and the time
  // window is split.
  const std::optional<FlightTexts> texts = RequestedFlightTexts(*request, subject->locale, err);
  if (!texts) {
    return kExitUsage;
  }
  FlightRefusal refusal;
  const std::optional<FlightInputs> inputs = ReadFlightTexts(*texts, subject->locale, refusal);
  if (!inputs) {
    return Refused(refusal.message, err);
  }
  // Read before the weighing, so that a bad target is refused without generating a dome first. It
  // stays empty for descent.
  std::optional<double> target;
  if (command != "descent") {
    target = ReadFlightTarget(*request, subject->locale, refusal);
    if (!target) {
      return Refused(refusal.message, err);
    }
  }
  CanopyMass mass;
  if (!WeighCanopy(*request, *subject, *texts, *inputs, mass, err, interrupted, earlier, status)) {
    return status;
  }
  const FlightRun run{*request, *subject, *inputs, mass};
  if (command == "descent") {
    return PrintDescent(run, out, err, interrupted);
  }
  if (command == "cd") {
    // The target is set here: each command but descent has passed the check above.
    return PrintMeasuredCd(run, *target, out);
  }
  const SizingTarget sizingTarget{
      request->byRate ? SizingTarget::Kind::kDescentRate : SizingTarget::Kind::kDescentTime,
      *target};
  return subject->canopy ? PrintFamilySizing(run, sizingTarget, out, err)
                         : PrintDomeSizing(run, sizingTarget, out, err);
}
