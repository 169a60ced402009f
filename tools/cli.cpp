/*
 * Turns a command line into one run of the tool. The words are split into tokens once, help and
 * version are answered first, the design file options may then finish the run, and otherwise the
 * tokens go on to the pattern, flight, layout or report command. The report commands are carried
 * out here: options are read, the design and the material's texts are checked, the design is
 * generated into a record, and the texts are built from that record. Their reports go to out,
 * while usage errors, refusals and progress go to err, so a redirected report stays free of
 * messages.
 */
#include "tools/cli.h"

#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include "design/design_record.h"
#include "design/input_checks.h"
#include "design/inputs.h"
#include "design/number_reading.h"
#include "design/number_text.h"
#include "engine/generation.h"
#include "reports/material_calculator.h"
#include "reports/report_texts.h"
#include "tools/cli_design.h"
#include "tools/cli_options.h"
#include "tools/cli_progress.h"
#include "tools/design_file_command.h"
#include "tools/flight_command.h"
#include "tools/layout_command.h"
#include "tools/pattern_command.h"

namespace {

// The report, pattern and layout commands' usage; --help prints it with the flight
// commands' and kHelpUsage on standard output, a usage error of a report
// command with kHelpUsage on standard error.
const char* const kUsage =
    "usage: velgora-cli [all|coordinates|analysis|material|record]\n"
    "                   [--diameter N] [--height N] [--overhang N] [--panels N]\n"
    "                   [--points N] [--precision N] [--algorithm 0|angle|1|tangent]\n"
    "                   [--thickness N] [--density N] [--locale NAME] [--progress]\n"
    "       velgora-cli pattern --output FILE.pdf|.svg|.dxf|- [--format pdf|svg|dxf]\n"
    "                   [--paper a4|letter|a3|legal|single]\n"
    "                   [--units mm|in] [--seam-allowance CM] [--hem-allowance CM]\n"
    "                   [--vent-diameter CM] [--vent-allowance CM] [--grain along|across|bias]\n"
    "                   [--profile print|cutter [--kerf MM] [--calibration-square]]\n"
    "                   [the design options]\n"
    "       velgora-cli layout --roll-width CM [--grain along|across|bias] [--gap MM]\n"
    "                   [--pieces N] [--output FILE.svg|.dxf|.pdf|- [--format svg|dxf|pdf]]\n"
    "                   [--json]\n"
    "                   [the pattern's and the design's options]\n";
// Last, after the flight commands: save takes their options too.
const char* const kHelpUsage =
    "       velgora-cli save --output FILE.velgora [the options of every command]\n"
    "       every command also takes --design FILE.velgora: its values, the options over them\n"
    "       pattern, layout, descent, size, cd and save take, in place of the design options,\n"
    "                   --family flat|parasheet|conical|cross|annular\n"
    "                   [--nominal-diameter CM | --natural-size CM] [--gores N]\n"
    "                   [--sides 6|8] [--across flats|corners] [--cone-angle DEGREES]\n"
    "                   [--arm-ratio 3..5] [--cut one-piece|two-strips] [--vent-diameter CM]\n"
    "       velgora-cli --help|-h|--version\n";

// RunCli and ShowsReportProgress share this set. A word that is neither here nor another command's
// reaches RunReportCommand as an empty command.
const NameSet kCommands = {"all", "coordinates", "analysis", "material", "record"};

// The report texts keep the results window's CR LF line breaks; the record
// listing keeps plain newlines.
constexpr const char* kLineBreak = "\r\n";

// The report commands' table: the design's options, the material's (whose
// defaults are written in the run's locale once that is known), the locale
// and the progress line.
OptionTable ReportTable() {
  // The second list holds options that take no value; they are looked up in flags, the others in
  // values and given.
  OptionTable table{DesignOptionDefaults(), {"progress"}};
  // The empty texts are placeholders: RunReportCommand asks whether the option was given before it
  // uses the value, and otherwise works out the default from the checked design's locale.
  table.defaults["thickness"] = "";
  table.defaults["density"] = "";
  table.defaults["locale"] = "";
  return table;
}

// Indices count from 0, so two values give name[0] and name[1]; an empty vector prints no line at
// all.
void PrintArray(std::ostream& out, const char* name, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << name << "[" << i << "] = " << ExactNumberText(values[i]) << "\n";
  }
}

// Doubles go through ExactNumberText because a stream's default of six significant digits would
// shorten 1234.5678 to 1234.57. No locale is involved, so the listing does not change with
// --locale.
void PrintRecord(std::ostream& out, const DesignRecord& r) {
  PrintArray(out, "dPointArrayX", r.dPointArrayX);
  PrintArray(out, "dPointArrayY", r.dPointArrayY);
  PrintArray(out, "dPanelPointArrayX", r.dPanelPointArrayX);
  PrintArray(out, "dPanelPointArrayY", r.dPanelPointArrayY);
  out << "nPoints = " << r.nPoints << "\n";
  out << "dDiameter = " << ExactNumberText(r.dDiameter) << "\n";
  out << "dHeight = " << ExactNumberText(r.dHeight) << "\n";
  out << "dOverhang = " << ExactNumberText(r.dOverhang) << "\n";
  out << "nPanels = " << r.nPanels << "\n";
  out << "dPrecisionFactor = " << ExactNumberText(r.dPrecisionFactor) << "\n";
  out << "dRadius = " << ExactNumberText(r.dRadius) << "\n";
  out << "dPerimeter = " << ExactNumberText(r.dPerimeter) << "\n";
  out << "dPanelWidth = " << ExactNumberText(r.dPanelWidth) << "\n";
  out << "dPanelLength = " << ExactNumberText(r.dPanelLength) << "\n";
  out << "dPanelSurfaceArea = " << ExactNumberText(r.dPanelSurfaceArea) << "\n";
  out << "dOverhangRadius = " << ExactNumberText(r.dOverhangRadius) << "\n";
  out << "dOverhangAngle = " << ExactNumberText(r.dOverhangAngle) << "\n";
  out << "dOverhangSurfaceArea = " << ExactNumberText(r.dOverhangSurfaceArea) << "\n";
  out << "dPercentError = " << ExactNumberText(r.dPercentError) << "\n";
  out << "bCancel = " << (r.bCancel ? "true" : "false") << "\n";
}

// Only a full CR LF counts as an ending: a text ending in a lone LF still gets CR LF added, and an
// empty text becomes a single line break.
std::string WithLineBreak(std::string text) {
  if (!text.ends_with(kLineBreak)) {
    text += kLineBreak;
  }
  return text;
}

// One of the commands that print reports of the design: "all" (also
// when `command` is empty), "coordinates", "analysis", "material", "record".
int RunReportCommand(const std::vector<CliToken>& tokens, std::string_view command,
                     std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted,
                     std::optional<GeneratedDesign>* earlier) {
  std::optional<CommandOptions> options = ReadCommandOptions(tokens, command, ReportTable(), err);
  if (!options) {
    err << kUsage << kHelpUsage;
    return kExitUsage;
  }
  // Done after the options are read, which are given the word as RunCli passed it; from here on
  // the comparisons need not treat an empty command separately.
  if (command.empty()) {
    command = "all";
  }
  auto& v = options->values;
  const std::optional<std::string> localeName =
      options->given.contains("locale") ? std::optional(v.at("locale")) : std::nullopt;
  int status = 0;
  // On failure CheckDesign has set the status, which is handed back unchanged; 0 is only its
  // starting value.
  const std::optional<CheckedDesign> design = CheckDesign(v, localeName, err, status);
  if (!design) {
    return status;
  }
  const NumberLocale& locale = design->locale;
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  const bool printsMaterial = command == "material" || command == "all";
  // Being given decides, not being empty: an empty text given by the user goes on to the check
  // instead of being replaced by the default.
  const std::string thickness =
      options->given.contains("thickness") ? v.at("thickness") : DefaultThicknessText(locale);
  const std::string density =
      options->given.contains("density") ? v.at("density") : DefaultDensityText(locale);
  // Only a command that prints the material reads its texts.
  if (printsMaterial && !CheckMaterialTexts(thickness, density, locale, show)) {
    return kExitRefused;
  }

  // Generation starts only after every text has been checked, so a refused input costs no run. The
  // progress object works on the same record that the generation fills.
  DesignRecord record;
  CliProgress progress(record, err, options->flags.contains("progress"), interrupted);
  GenerateCheckedDesign(*design, record, progress, earlier);
  // Comes before the cancel test, so that the progress line is ended on a cancelled run too.
  progress.EndLine();
  // A cancelled run prints nothing of its record; the exit status is derived from the value held
  // in interrupted.
  if (record.bCancel) {
    return InterruptedStatus(*interrupted);
  }

  if (command == "record") {
    PrintRecord(out, record);
    return 0;
  }
  std::string material;
  // The material is worked out before anything is written to out, so a refusal here leaves no half
  // report behind, even for "all".
  if (printsMaterial) {
    const MaterialTexts fabric = CalculateMaterial(record, thickness, density, locale);
    // An empty volume text is how the calculation reports a result it cannot give.
    if (fabric.volume.empty()) {
      err << kMaterialTooLarge << "\n";
      return kExitRefused;
    }
    material = fabric.volume + kLineBreak + fabric.mass + kLineBreak;
  }
  std::string coordinates;
  std::string analysis;
  if (command == "coordinates" || command == "all") {
    coordinates = WithLineBreak(PanelCoordinatesText(record, locale));
  }
  if (command == "analysis" || command == "all") {
    analysis = WithLineBreak(AnalysisText(record, AlgorithmCaption(design->algorithm), locale));
  }
  // For "all" each section already ends in a line break, so the extra one leaves a blank line
  // between sections: coordinates, blank, analysis, blank, material.
  if (command == "all") {
    out << coordinates << kLineBreak << analysis << kLineBreak << material;
  } else {
    // A single command has filled just one of the three strings, so the empty ones add nothing.
    out << coordinates << analysis << material;
  }
  return 0;
}

}  // namespace

// An empty word counts as well, since it runs "all". Another command's word gives false even with
// the flag present.
bool ShowsReportProgress(const std::vector<CliToken>& tokens) {
  const std::string_view word = CommandWord(tokens);
  return (word.empty() || kCommands.contains(word)) && HasFlag(tokens, "progress");
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const volatile std::sig_atomic_t* interrupted, std::optional<GeneratedDesign>* earlier) {
  const std::vector<CliToken> tokens = TokenizeCommandLine(args);
  // Tested before any option is read, so help is shown even beside options that would be refused,
  // and it wins over --version.
  if (HasFlag(tokens, "help") || HasFlag(tokens, "h")) {
    out << kUsage << kFlightUsage << kHelpUsage;
    return 0;
  }
  if (HasFlag(tokens, "version")) {
    out << "velgora-cli " << VELGORA_VERSION << "\n";
    return 0;
  }
  // The optional is tested, not the number: a status of 0 also ends the run here, and only an
  // empty result lets the tokens go on to their command.
  if (const std::optional<int> status = RunDesignFileOptions(tokens, out, err, interrupted)) {
    return *status;
  }
  const std::string_view word = CommandWord(tokens);
  if (word == "pattern") {
    return RunPatternCommand(tokens, out, err, interrupted, earlier);
  }
  if (IsFlightCommand(word)) {
    return RunFlightCommand(tokens, word, out, err, interrupted, earlier);
  }
  if (word == "layout") {
    return RunLayoutCommand(tokens, out, err, interrupted, earlier);
  }
  // The tokens still hold the original word, although the command passed beside them may be empty.
  return RunReportCommand(tokens, kCommands.contains(word) ? word : "", out, err, interrupted,
                          earlier);
}
