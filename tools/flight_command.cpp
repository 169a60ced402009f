#include "tools/flight_command.h"

#include <algorithm>
#include <ostream>
#include <string_view>

#include "design/design_record.h"
#include "design/number_text.h"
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
#include "tools/cli_locale.h"
#include "tools/cli_progress.h"
#include "tools/cli_units.h"

#ifdef VELGORA_WITH_QT
#include <QByteArray>

#include "pattern_files/pattern_files.h"
#endif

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

namespace {

// The flight options each command takes, beside the design's, the
// material's and the locale, all starting empty: `given` tells what was typed.
OptionTable FlightTable(std::string_view command) {
  OptionTable table{DesignOptionDefaults(), {"json", "no-canopy-mass"}};
  NameSet names = {"thickness", "density",  "locale",        "payload-mass",
                   "cd-area",   "altitude", "temperature",   "air-density",
                   "units",     "fabric",   "fabric-weight", "line-weight"};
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
  for (const std::string& name : names) {
    table.defaults[name] = "";
  }
  table.defaults.merge(CanopyOptionDefaults());
  return table;
}

std::string JsonNumber(double v) {
  return ExactNumberText(v);
}

std::string JsonNumber(const std::optional<double>& v) {
  return v ? JsonNumber(*v) : "null";
}

// One JSON object from its members, in order; each value already JSON.
std::string JsonObject(const std::vector<std::pair<const char*, std::string>>& members,
                       const std::string& indent = "") {
  std::string text = "{\n";
  for (std::size_t i = 0; i < members.size(); ++i) {
    text += indent + "  \"" + members[i].first + "\": " + members[i].second +
            (i + 1 < members.size() ? ",\n" : "\n");
  }
  return text + indent + "}";
}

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
  return "{\"min\": " + JsonNumber(std::min(a, b)) + ", \"max\": " + JsonNumber(std::max(a, b)) +
         "}";
}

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
  return "";
}

std::string JsonBool(bool b) {
  return b ? "true" : "false";
}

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
  return members.empty() ? "{}" : JsonObject(members, indent + "  ");
}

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

std::string LinesText(const std::vector<ReportLine>& lines) {
  std::string text;
  for (const ReportLine& line : lines) {
    text += line.label + ": " + line.value + "\n";
  }
  return text;
}

// The value of an option as typed, or the texts' own default.
std::string Given(const CommandOptions& options, const char* name, const std::string& fallback) {
  return options.given.contains(name) ? options.values.at(name) : fallback;
}

// Through the one checked road to a file, which needs Qt.
bool WriteTrajectory(const std::string& path, const std::string& csv, std::string& error) {
#ifdef VELGORA_WITH_QT
  return WriteFileBytes(path, QByteArray::fromStdString(csv), error);
#else
  (void)path;
  (void)csv;
  error = "this build of velgora-cli writes no files";
  return false;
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
  std::vector<ReportLine> lines = DescentLines(d, units, locale);
  if (d.areas.openingM2 == 0) {
    lines[static_cast<std::size_t>(DescentLine::kOpeningArea)].value =
        "not known: no inflated diameter is published";
  }
  return lines;
}

}  // namespace

bool IsFlightCommand(std::string_view command) {
  return command == "descent" || command == "size" || command == "cd";
}

int RunFlightCommand(const std::vector<CliToken>& tokens, std::string_view commandWord,
                     std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted) {
  const std::string command(commandWord);
  std::optional<CommandOptions> parsed =
      ReadCommandOptions(tokens, command, FlightTable(command), err);
  if (!parsed) {
    err << "usage:\n" << kFlightUsage;
    return kExitUsage;
  }
  CommandOptions& options = *parsed;
  const bool json = options.flags.contains("json");
  const auto usage = [&](const std::string& message) {
    err << "velgora-cli: " << message << "\nusage:\n" << kFlightUsage;
    return kExitUsage;
  };
  if (!options.given.contains("payload-mass")) {
    return usage(command + " needs --payload-mass G");
  }
  const std::string units = Given(options, "units", "metric");
  if (units != "metric" && units != "imperial") {
    return usage("--units takes metric or imperial");
  }
  const std::string cdArea = Given(options, "cd-area", CdAreaName(kDefaultCdArea));
  if (cdArea != "fabric" && cdArea != "opening") {
    return usage("--cd-area takes fabric or opening");
  }
  const bool byRate = options.given.contains("descent-rate");
  const bool byTime = options.given.contains("descent-time");
  if (command == "size" && byRate == byTime) {
    return usage("size needs either --descent-rate M_S or --descent-time S");
  }
  if (command == "cd" && !options.given.contains("measured-rate")) {
    return usage("cd needs --measured-rate M_S");
  }
  const std::string windProfile =
      Given(options, "wind-profile", WindProfileName(WindProfile::kUniform));
  if (windProfile != "uniform" && windProfile != "power") {
    return usage("--wind-profile takes uniform or power");
  }

  int status = 0;
  const std::optional<std::string> localeName =
      options.given.contains("locale") ? std::optional(options.values.at("locale")) : std::nullopt;
  // Every unit suffix read before any option's text is taken; an unknown
  // locale is named below.
  if (const std::optional<NumberLocale> typedIn = CliLocale(localeName)) {
    if (!ReadOptionUnits(options.values, *typedIn, err)) {
      return kExitUsage;
    }
  }
  std::optional<CanopyParameters> canopy;
  std::optional<NumberLocale> familyLocale;
  if (!ReadRequestedCanopy(options, localeName, canopy, familyLocale, err, status)) {
    return status;
  }
  if (!canopy && options.given.contains("vent-diameter")) {
    return usage("--vent-diameter does not apply to the dome canopy");
  }
  std::optional<CheckedDesign> design;
  if (!canopy) {
    design = CheckDesign(options.values, localeName, err, status);
    if (!design) {
      return status;
    }
  }
  const NumberLocale locale = canopy ? *familyLocale : design->locale;
  const FlightUnits flightUnits =
      units == "imperial" ? FlightUnits::kImperial : FlightUnits::kMetric;
  const auto refuse = [&](const std::string& message) {
    err << message << "\n";
    return kExitRefused;
  };

  FlightTexts texts = DefaultFlightTexts(locale);
  texts.payloadMass = Given(options, "payload-mass", "");
  texts.includeCanopyMass = !options.flags.contains("no-canopy-mass");
  if (options.given.contains("fabric") && options.given.contains("fabric-weight")) {
    return usage("give --fabric NAME or --fabric-weight G_M2, not both");
  }
  if (options.given.contains("fabric")) {
    texts.fabric = options.values.at("fabric");
    if (!FabricNamed(texts.fabric)) {
      return usage("--fabric takes " + FabricNamesText());
    }
  } else if (options.given.contains("fabric-weight")) {
    texts.fabric = kTypedFabricWeight;
    texts.fabricWeight = options.values.at("fabric-weight");
  }
  texts.cdArea = cdArea == "fabric" ? CdArea::kFabric : CdArea::kOpening;
  // Without --cd, the default Cd on whichever area --cd-area names.
  texts.cd = Given(options, "cd", "");
  texts.altitude = Given(options, "altitude", texts.altitude);
  texts.temperature = Given(options, "temperature", texts.temperature);
  texts.airDensity = Given(options, "air-density", texts.airDensity);
  texts.dropHeight = Given(options, "drop-height", texts.dropHeight);
  texts.deploySpeed = Given(options, "deploy-speed", texts.deploySpeed);
  texts.cx = Given(options, "cx", texts.cx);
  texts.lineFactor = Given(options, "line-factor", texts.lineFactor);
  texts.lineWeight = Given(options, "line-weight", "");
  texts.windSpeed = Given(options, "wind", texts.windSpeed);
  texts.windHeight = Given(options, "wind-height", texts.windHeight);
  texts.windProfile = windProfile == "power" ? WindProfile::kPowerLaw : WindProfile::kUniform;
  texts.maxLandingEnergy = Given(options, "max-energy", "");
  texts.maxDrift = Given(options, "max-drift", "");
  if (options.given.contains("time-window")) {
    if (!SplitTimeWindow(options.values.at("time-window"), locale, texts)) {
      return usage(locale.decimalSeparator == ","
                       ? "--time-window takes MIN;MAX in seconds, either may be left out"
                       : "--time-window takes MIN,MAX in seconds, either may be left out");
    }
  }
  FlightRefusal refusal;
  const std::optional<FlightInputs> inputs = ReadFlightTexts(texts, locale, refusal);
  if (!inputs) {
    return refuse(refusal.message);
  }
  std::optional<double> target;
  if (command != "descent") {
    const FlightField field = command == "cd" ? FlightField::kMeasuredRate
                              : byRate        ? FlightField::kDescentRate
                                              : FlightField::kDescentTime;
    const char* name = command == "cd" ? "measured-rate" : byRate ? "descent-rate" : "descent-time";
    target = ReadFlightNumber(field, options.values.at(name), locale, refusal);
    if (!target) {
      return refuse(refusal.message);
    }
  }
  const std::string thickness = Given(options, "thickness", DefaultThicknessText(locale));
  const std::string density = Given(options, "density", DefaultDensityText(locale));
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  // The fabric by its weight per area (--fabric, --fabric-weight), else the
  // thickness x density.
  std::optional<double> clothGPerM2;
  if (!ReadFabricChoice(texts, locale, refusal, UnitSystem::kMetric, clothGPerM2)) {
    return refuse(refusal.message);
  }
  if (inputs->includeCanopyMass && !clothGPerM2 &&
      !CheckMaterialTexts(thickness, density, locale, show)) {
    return kExitRefused;
  }

  DesignRecord record;
  std::optional<double> fabricMassG;
  double clothGPerCm2 = 0;
  if (canopy) {
    if (const std::optional<std::string> refusal = CanopyCdAreaRefusal(*canopy, inputs->cdArea)) {
      return refuse(*refusal);
    }
    const std::optional<double> cloth = !inputs->includeCanopyMass ? 0.0
                                        : clothGPerM2
                                            ? *clothGPerM2 / 1e4
                                            : FabricMassOfArea(1, thickness, density, locale);
    if (!cloth) {
      return refuse(kMaterialTooLarge);
    }
    clothGPerCm2 = *cloth;
    fabricMassG = clothGPerCm2 * BuildCanopy(*canopy).dClothArea;
  } else {
    CliProgress progress(record, err, false, interrupted);
    GenerateCheckedDesign(*design, record, progress);
    if (record.bCancel) {
      return InterruptedStatus(*interrupted);
    }
    if (const std::optional<std::string> flat = DesignAreaRefusal(record)) {
      return refuse(*flat);
    }
    fabricMassG = !inputs->includeCanopyMass ? 0.0
                  : clothGPerM2              ? *clothGPerM2 / 1e4 * FabricAreaCm2(record)
                                             : FabricMass(record, thickness, density, locale);
    if (!fabricMassG) {
      return refuse(kMaterialTooLarge);
    }
  }
  if (const std::optional<std::string> heavy = FabricMassRefusal(*fabricMassG, locale)) {
    return refuse(*heavy);
  }
  const auto descend = [&] {
    return canopy ? CalcCanopyDescent(*canopy, *inputs, clothGPerCm2)
                  : CalcDescent(record, *inputs, *fabricMassG);
  };
  const FlightInputs rangeInputs = canopy ? CanopyFlightInputs(*canopy, *inputs) : *inputs;

  if (command == "descent") {
    const Descent d = descend();
    if (options.given.contains("trajectory")) {
      const std::string& path = options.values.at("trajectory");
      std::string error;
      if (!WriteTrajectory(path, TrajectoryCsv(Trajectory(d)), error)) {
        err << "velgora-cli: cannot write " << path << ": " << error << "\n";
        return kExitWriteFailed;
      }
    }
    out << (json ? DescentJson(d) + "\n"
                 : CanopyHeading(canopy) + LinesText(CanopyDescentLines(d, flightUnits, locale)) +
                       LinesText(LimitLines(d, flightUnits, locale)));
    return 0;
  }
  if (command == "cd") {
    const Descent d = descend();
    const double cd = MeasuredCd(d, inputs->cdArea, *target);
    const double dragAreaM2 = cd * ReferenceArea(d.areas, inputs->cdArea);
    const std::optional<std::string> warning =
        ImplausibleCdWarning(cd, inputs->cdArea, d.areas, rangeInputs.cdRange, locale);
    if (json) {
      out << JsonObject({{"cd", JsonNumber(cd)},
                         {"cd_area", Quoted(CdAreaName(inputs->cdArea))},
                         {"air_density_kg_m3", JsonNumber(d.airDensityKgM3)},
                         {"drag_area_m2", JsonNumber(dragAreaM2)},
                         {"total_mass_g", JsonNumber(d.totalMassG)},
                         {"warning", warning ? JsonString(*warning) : "null"}})
          << "\n";
    } else {
      Descent measured = d;
      measured.cd = cd;
      measured.dragAreaM2 = dragAreaM2;
      const std::vector<ReportLine> lines = DescentLines(measured, flightUnits, locale);
      for (const DescentLine line : {DescentLine::kDragCoefficient, DescentLine::kDragArea,
                                     DescentLine::kAirDensity, DescentLine::kTotalMass}) {
        const ReportLine& l = lines[static_cast<std::size_t>(line)];
        out << l.label << ": " << l.value << "\n";
      }
      if (warning) {
        out << *warning << "\n";
      }
    }
    return 0;
  }

  const SizingTarget sizingTarget{
      byRate ? SizingTarget::Kind::kDescentRate : SizingTarget::Kind::kDescentTime, *target};
  std::string message;
  if (canopy) {
    const std::optional<CanopySizing> sized =
        SizeCanopyFamily(*canopy, clothGPerCm2, *inputs, sizingTarget, locale, message);
    if (!sized) {
      return refuse(message);
    }
    const double naturalCm = BuildCanopy(sized->parameters).dNaturalSize;
    if (json) {
      out << JsonObject({{"family", JsonString(std::string(FamilyName(sized->parameters.family)))},
                         {"nominal_diameter_cm", JsonNumber(sized->parameters.dNominalDiameter)},
                         {"natural_size_cm", JsonNumber(naturalCm)},
                         {"descent", DescentJson(sized->descent, "  ")}})
          << "\n";
    } else {
      std::string natural(NaturalSizeName(sized->parameters));
      natural[0] = static_cast<char>(natural[0] - 'a' + 'A');
      out << "Nominal diameter (D0): "
          << LengthCmText(sized->parameters.dNominalDiameter, flightUnits, locale) << "\n"
          << natural << ": " << LengthCmText(naturalCm, flightUnits, locale) << "\n"
          << CanopyHeading(canopy)
          << LinesText(CanopyDescentLines(sized->descent, flightUnits, locale));
    }
    return 0;
  }
  DesignRecord sized;
  const std::optional<Sizing> sizing =
      SizeCanopy(record, *fabricMassG, *inputs, sizingTarget,
                 EngineGenerator(record, ListIndex(design->algorithm)), locale, sized, message);
  if (!sizing) {
    return refuse(message);
  }
  if (json) {
    out << JsonObject({{"diameter_cm", JsonNumber(sizing->diameterCm)},
                       {"height_cm", JsonNumber(sizing->heightCm)},
                       {"overhang_cm", JsonNumber(sizing->overhangCm)},
                       {"descent", DescentJson(sizing->descent, "  ")}})
        << "\n";
  } else {
    out << "Diameter: " << LengthCmText(sizing->diameterCm, flightUnits, locale) << "\n"
        << "Height: " << LengthCmText(sizing->heightCm, flightUnits, locale) << "\n"
        << "Overhang: " << LengthCmText(sizing->overhangCm, flightUnits, locale) << "\n"
        << LinesText(DescentLines(sizing->descent, flightUnits, locale));
  }
  return 0;
}
