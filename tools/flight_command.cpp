#include "tools/flight_command.h"

#include <ostream>
#include <string_view>

#include "design/design_record.h"
#include "design/number_text.h"
#include "flight/descent.h"
#include "flight/flight_inputs.h"
#include "flight/flight_report.h"
#include "flight/sizing.h"
#include "reports/material_calculator.h"
#include "tools/cli_design.h"
#include "tools/cli_progress.h"

const char* const kFlightUsage =
    "       velgora-cli descent --payload-mass G [--cd 0.75] [--cd-area fabric|opening]\n"
    "                   [--altitude M] [--temperature C] [--air-density KG_M3]\n"
    "                   [--drop-height M] [--deploy-speed M_S] [--cx 1.6] [--line-factor 1.0]\n"
    "                   [--no-canopy-mass] [--units metric|imperial] [--json]\n"
    "       velgora-cli size --payload-mass G (--descent-rate M_S | --descent-time S\n"
    "                   --drop-height M) [the descent options] [--json]\n"
    "       velgora-cli cd --payload-mass G --measured-rate M_S [--cd-area fabric|opening]\n"
    "                   [--altitude M] [--temperature C] [--air-density KG_M3]\n"
    "                   [--no-canopy-mass] [--units metric|imperial] [--json]\n"
    "                   each with the design options, --thickness, --density and --locale\n";

namespace {

// The flight options each command takes, beside the design's, the
// material's and the locale, all starting empty: `given` tells what was typed.
OptionTable FlightTable(std::string_view command) {
  OptionTable table{DesignOptionDefaults(), {"json", "no-canopy-mass"}};
  NameSet names = {"thickness", "density",     "locale",      "payload-mass", "cd-area",
                   "altitude",  "temperature", "air-density", "units"};
  if (command == "cd") {
    names.insert("measured-rate");
  } else {
    names.insert({"cd", "drop-height", "deploy-speed", "cx", "line-factor"});
  }
  if (command == "size") {
    names.insert({"descent-rate", "descent-time"});
  }
  for (const std::string& name : names) {
    table.defaults[name] = "";
  }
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

std::string DescentJson(const Descent& d, const std::string& indent = "") {
  return JsonObject({{"payload_mass_g", JsonNumber(d.payloadMassG)},
                     {"canopy_mass_g", JsonNumber(d.canopyMassG)},
                     {"total_mass_g", JsonNumber(d.totalMassG)},
                     {"air_density_kg_m3", JsonNumber(d.airDensityKgM3)},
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
                     {"suspension_line_length_m", JsonNumber(d.suspensionLineLengthM)}},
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

}  // namespace

bool IsFlightCommand(std::string_view command) {
  return command == "descent" || command == "size" || command == "cd";
}

int RunFlightCommand(const std::vector<CliToken>& tokens, std::string_view commandWord,
                     std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted) {
  const std::string command(commandWord);
  const std::optional<CommandOptions> parsed =
      ReadCommandOptions(tokens, command, FlightTable(command), err);
  if (!parsed) {
    err << "usage:\n" << kFlightUsage;
    return kExitUsage;
  }
  const CommandOptions& options = *parsed;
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

  int status = 0;
  const std::optional<std::string> localeName =
      options.given.contains("locale") ? std::optional(options.values.at("locale")) : std::nullopt;
  const std::optional<CheckedDesign> design = CheckDesign(options.values, localeName, err, status);
  if (!design) {
    return status;
  }
  const NumberLocale& locale = design->locale;
  const FlightUnits flightUnits =
      units == "imperial" ? FlightUnits::kImperial : FlightUnits::kMetric;
  const auto refuse = [&](const std::string& message) {
    err << message << "\n";
    return kExitRefused;
  };

  FlightTexts texts = DefaultFlightTexts(locale);
  texts.payloadMass = Given(options, "payload-mass", "");
  texts.includeCanopyMass = !options.flags.contains("no-canopy-mass");
  texts.cdArea = cdArea == "fabric" ? CdArea::kFabric : CdArea::kOpening;
  texts.cd = Given(options, "cd", texts.cd);
  texts.altitude = Given(options, "altitude", texts.altitude);
  texts.temperature = Given(options, "temperature", texts.temperature);
  texts.airDensity = Given(options, "air-density", texts.airDensity);
  texts.dropHeight = Given(options, "drop-height", texts.dropHeight);
  texts.deploySpeed = Given(options, "deploy-speed", texts.deploySpeed);
  texts.cx = Given(options, "cx", texts.cx);
  texts.lineFactor = Given(options, "line-factor", texts.lineFactor);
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
  if (inputs->includeCanopyMass && !CheckMaterialTexts(thickness, density, locale, show)) {
    return kExitRefused;
  }

  DesignRecord record;
  CliProgress progress(record, err, false, interrupted);
  GenerateCheckedDesign(*design, record, progress);
  if (record.bCancel) {
    return InterruptedStatus(*interrupted);
  }
  if (const std::optional<std::string> flat = DesignAreaRefusal(record)) {
    return refuse(*flat);
  }
  const std::optional<double> fabricMassG =
      inputs->includeCanopyMass ? FabricMass(record, thickness, density, locale) : 0.0;
  if (!fabricMassG) {
    return refuse(kMaterialTooLarge);
  }
  if (const std::optional<std::string> heavy = FabricMassRefusal(*fabricMassG, locale)) {
    return refuse(*heavy);
  }

  if (command == "descent") {
    const Descent d = CalcDescent(record, *inputs, *fabricMassG);
    out << (json ? DescentJson(d) + "\n" : LinesText(DescentLines(d, flightUnits, locale)));
    return 0;
  }
  if (command == "cd") {
    const Descent d = CalcDescent(record, *inputs, *fabricMassG);
    const double cd = DragCoefficientFromRate(d.totalMassG / 1000, d.airDensityKgM3,
                                              ReferenceArea(d.areas, inputs->cdArea), *target);
    const double dragAreaM2 = cd * ReferenceArea(d.areas, inputs->cdArea);
    if (json) {
      out << JsonObject({{"cd", JsonNumber(cd)},
                         {"cd_area", Quoted(CdAreaName(inputs->cdArea))},
                         {"air_density_kg_m3", JsonNumber(d.airDensityKgM3)},
                         {"drag_area_m2", JsonNumber(dragAreaM2)},
                         {"total_mass_g", JsonNumber(d.totalMassG)}})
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
    }
    return 0;
  }

  const SizingTarget sizingTarget{
      byRate ? SizingTarget::Kind::kDescentRate : SizingTarget::Kind::kDescentTime, *target};
  DesignRecord sized;
  std::string message;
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
