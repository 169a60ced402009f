#include "tools/cli.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include "design/design_record.h"
#include "design/input_checks.h"
#include "design/inputs.h"
#include "design/number_reading.h"
#include "engine/generation.h"
#include "reports/material_calculator.h"
#include "reports/report_texts.h"
#include "tools/cli_design.h"
#include "tools/pattern_command.h"

namespace {

const char* const kUsage =
    "usage: velgora-cli [all|coordinates|analysis|material|record]\n"
    "                   [--diameter N] [--height N] [--overhang N] [--panels N]\n"
    "                   [--points N] [--precision N] [--algorithm 0|angle|1|tangent]\n"
    "                   [--thickness N] [--density N] [--locale NAME] [--progress]\n"
    "       velgora-cli pattern --output FILE.pdf|.svg|.dxf [--paper a4|letter|a3|legal|single]\n"
    "                   [--units mm|in] [--seam-allowance CM] [--hem-allowance CM]\n"
    "                   [--vent-diameter CM] [--vent-allowance CM] [the design options]\n";

const std::set<std::string, std::less<>> kCommands = {"all", "coordinates", "analysis", "material",
                                                      "record"};

// The report texts keep the results window's CR LF line breaks; the record
// listing keeps plain newlines.
constexpr const char* kLineBreak = "\r\n";

// The design's options, and the material's, whose defaults are written in
// the run's locale once that is known.
OptionValues DefaultValues() {
  OptionValues values = DesignOptionDefaults();
  values["thickness"] = "";
  values["density"] = "";
  return values;
}

struct Options {
  OptionValues values = DefaultValues();
  std::set<std::string, std::less<>> given;
  // Unset: the environment's locale.
  std::optional<std::string> locale;
  std::string command = "all";
  bool progress = false;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
  Options options;
  bool commandSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    if (word == "--progress") {
      options.progress = true;
      continue;
    }
    if (word.starts_with("--")) {
      std::string name;
      std::string value;
      if (!ReadOption(args, i, name, value, err)) {
        err << kUsage;
        return std::nullopt;
      }
      if (name == "locale") {
        options.locale = value;
        continue;
      }
      if (!options.values.contains(name)) {
        err << "velgora-cli: unknown option --" << name << "\n" << kUsage;
        return std::nullopt;
      }
      options.values[name] = value;
      options.given.insert(name);
      continue;
    }
    if (commandSeen || !kCommands.contains(word)) {
      err << "velgora-cli: unknown command " << word << "\n" << kUsage;
      return std::nullopt;
    }
    options.command = std::string(word);
    commandSeen = true;
  }
  return options;
}

// Draws the run's progress on one line of standard error and turns an
// interrupt into a cancel.
class CliProgress final : public ProgressSink {
 public:
  CliProgress(DesignRecord& record, std::ostream& err, bool visible,
              const volatile std::sig_atomic_t* interrupted)
      : record_(record), err_(err), visible_(visible), interrupted_(interrupted) {}

  void SetPoints(const int16_t& nPoints) override { points_ = nPoints; }
  void Show() override {}
  void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) override {
    if (!visible_ || nPoint > points_ || nPercent > 100) {
      return;
    }
    if (nPoint == shownPoint_ && nPercent == shownPercent_) {
      return;
    }
    shownPoint_ = nPoint;
    shownPercent_ = nPercent;
    constexpr int kWidth = 40;
    const int filled = nPercent * kWidth / 100;
    err_ << "\rpoint " << nPoint << "/" << points_ << " [" << std::string(filled, '#')
         << std::string(kWidth - filled, ' ') << "] " << nPercent << "%" << std::flush;
    drawn_ = true;
  }
  void LetEventsRun() override {
    if (interrupted_ != nullptr && *interrupted_ != 0) {
      record_.bCancel = true;
    }
  }
  void Hide() override { EndLine(); }
  void EndLine() {
    if (drawn_) {
      err_ << "\n";
      drawn_ = false;
    }
  }

 private:
  DesignRecord& record_;
  std::ostream& err_;
  bool visible_;
  const volatile std::sig_atomic_t* interrupted_;
  int16_t points_ = 0;
  int32_t shownPoint_ = -1;
  int16_t shownPercent_ = -1;
  bool drawn_ = false;
};

// %.17g, written by to_chars so that no C library's printf (some write three
// exponent digits) or C locale changes the bytes.
std::string Exact(double v) {
  char buffer[40];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 17);
  return std::string(buffer, written.ptr);
}

void PrintArray(std::ostream& out, const char* name, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << name << "[" << i << "] = " << Exact(values[i]) << "\n";
  }
}

void PrintRecord(std::ostream& out, const DesignRecord& r) {
  PrintArray(out, "dPointArrayX", r.dPointArrayX);
  PrintArray(out, "dPointArrayY", r.dPointArrayY);
  PrintArray(out, "dPanelPointArrayX", r.dPanelPointArrayX);
  PrintArray(out, "dPanelPointArrayY", r.dPanelPointArrayY);
  out << "nPoints = " << r.nPoints << "\n";
  out << "dDiameter = " << Exact(r.dDiameter) << "\n";
  out << "dHeight = " << Exact(r.dHeight) << "\n";
  out << "dOverhang = " << Exact(r.dOverhang) << "\n";
  out << "nPanels = " << r.nPanels << "\n";
  out << "dPrecisionFactor = " << Exact(r.dPrecisionFactor) << "\n";
  out << "dRadius = " << Exact(r.dRadius) << "\n";
  out << "dPerimeter = " << Exact(r.dPerimeter) << "\n";
  out << "dPanelWidth = " << Exact(r.dPanelWidth) << "\n";
  out << "dPanelLength = " << Exact(r.dPanelLength) << "\n";
  out << "dPanelSurfaceArea = " << Exact(r.dPanelSurfaceArea) << "\n";
  out << "dOverhangRadius = " << Exact(r.dOverhangRadius) << "\n";
  out << "dOverhangAngle = " << Exact(r.dOverhangAngle) << "\n";
  out << "dOverhangSurfaceArea = " << Exact(r.dOverhangSurfaceArea) << "\n";
  out << "dPercentError = " << Exact(r.dPercentError) << "\n";
  out << "bCancel = " << (r.bCancel ? "true" : "false") << "\n";
}

std::string WithLineBreak(std::string text) {
  if (!text.ends_with(kLineBreak)) {
    text += kLineBreak;
  }
  return text;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const volatile std::sig_atomic_t* interrupted) {
  if (IsPatternCommand(args)) {
    return RunPatternCommand(args, out, err, interrupted);
  }
  const std::optional<Options> options = ParseOptions(args, err);
  if (!options) {
    return kExitUsage;
  }
  const auto& v = options->values;
  int status = 0;
  const std::optional<CheckedDesign> design = CheckDesign(v, options->locale, err, status);
  if (!design) {
    return status;
  }
  const NumberLocale& locale = design->locale;
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  const std::string& command = options->command;
  const bool printsMaterial = command == "material" || command == "all";
  const std::string thickness =
      options->given.contains("thickness") ? v.at("thickness") : DefaultThicknessText(locale);
  const std::string density =
      options->given.contains("density") ? v.at("density") : DefaultDensityText(locale);
  // Only a command that prints the material reads its texts.
  if (printsMaterial && !CheckMaterialTexts(thickness, density, locale, show)) {
    return kExitRefused;
  }

  DesignRecord record;
  CliProgress progress(record, err, options->progress, interrupted);
  GenerateCheckedDesign(*design, record, progress);
  progress.EndLine();
  if (record.bCancel) {
    return kExitInterrupted;
  }

  if (command == "record") {
    PrintRecord(out, record);
    return 0;
  }
  std::string material;
  if (printsMaterial) {
    const MaterialTexts fabric = CalculateMaterial(record, thickness, density, locale);
    if (fabric.volume.empty()) {
      err << "The volume and mass cannot be calculated because they are too large for this "
             "thickness and density.\n";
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
  if (command == "all") {
    out << coordinates << kLineBreak << analysis << kLineBreak << material;
  } else {
    out << coordinates << analysis << material;
  }
  return 0;
}
