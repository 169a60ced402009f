#include "tools/layout_command.h"

#include <optional>
#include <ostream>
#include <string>

#include "tools/cli_canopy.h"
#include "tools/cli_design.h"
#include "tools/cli_units.h"

#ifdef VELGORA_WITH_QT
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "design/design_record.h"
#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "pattern_files/layout_files.h"
#include "pattern_files/pattern_files.h"
#include "tools/cli_files.h"
#include "tools/cli_locale.h"
#include "tools/cli_progress.h"
#include "tools/gui_application.h"
#include "tools/qt_messages.h"
#endif

#ifndef VELGORA_WITH_QT

int RunLayoutCommand(const std::vector<CliToken>&, std::ostream&, std::ostream& err,
                     const volatile std::sig_atomic_t*) {
  err << "velgora-cli: the layout command needs the Qt build of Velgora\n";
  return kExitUsage;
}

#else

namespace {

OptionTable LayoutTable() {
  const PatternTexts pattern;
  const FabricTexts fabric;
  OptionTable table{DesignOptionDefaults(), {"json"}};
  table.defaults.insert({{"seam-allowance", pattern.seamAllowance},
                         {"hem-allowance", pattern.hemAllowance},
                         {"vent-diameter", pattern.ventDiameter},
                         {"vent-allowance", pattern.ventAllowance},
                         {"units", "mm"},
                         {"roll-width", ""},
                         {"grain", "along"},
                         {"gap", fabric.gap},
                         {"pieces", ""},
                         {"output", ""},
                         {"format", ""},
                         {"paper", ""},
                         {"locale", ""}});
  table.defaults.merge(CanopyOptionDefaults());
  return table;
}

struct LayoutRequest {
  CommandOptions options;
  OptionValues values;
  FabricGrain grain = FabricGrain::Along;
  std::optional<std::string> path;
  PatternFormat format = PatternFormat::Pdf;
  std::optional<PaperKind> paper;  // unset: the locale's
  std::optional<std::string> localeName;
  PatternUnits units = PatternUnits::Metric;
  bool json = false;
};

std::optional<LayoutRequest> ReadLayoutRequest(const std::vector<CliToken>& tokens,
                                               std::ostream& err) {
  const std::optional<CommandOptions> options =
      ReadCommandOptions(tokens, "layout", LayoutTable(), err);
  if (!options) {
    return std::nullopt;
  }
  LayoutRequest request;
  request.options = *options;
  request.values = options->values;
  const auto& v = request.values;
  request.json = options->flags.contains("json");
  if (!options->given.contains("roll-width")) {
    err << "velgora-cli: layout needs --roll-width CM (or with its unit: 60in)\n";
    return std::nullopt;
  }
  const std::optional<FabricGrain> grain = FabricGrainNamed(v.at("grain"));
  if (!grain) {
    err << "velgora-cli: --grain takes along, across or bias\n";
    return std::nullopt;
  }
  request.grain = *grain;
  if (options->given.contains("output")) {
    request.path = v.at("output");
    std::optional<PatternFormat> format;
    if (options->given.contains("format")) {
      format = PatternFormatFor("." + v.at("format"));
      if (!format || v.at("format").find('.') != std::string::npos) {
        err << "velgora-cli: --format takes pdf, svg or dxf\n";
        return std::nullopt;
      }
    } else if (*request.path == "-") {
      err << "velgora-cli: --output - needs --format pdf, svg or dxf\n";
      return std::nullopt;
    } else {
      format = PatternFormatFor(*request.path);
    }
    if (!format) {
      err << "velgora-cli: " << ShownName(*request.path)
          << ": the layout is written as .pdf, .svg or .dxf\n";
      return std::nullopt;
    }
    request.format = *format;
  }
  if (options->given.contains("paper")) {
    request.paper = PaperKindNamed(v.at("paper"));
    if (!request.paper || *request.paper == PaperKind::Single) {
      err << "velgora-cli: --paper takes a4, letter, a3 or legal for the layout's map\n";
      return std::nullopt;
    }
  }
  const std::optional<PatternUnits> units = PatternUnitsNamed(v.at("units"));
  if (!units) {
    err << "velgora-cli: --units takes mm or in\n";
    return std::nullopt;
  }
  request.units = *units;
  if (options->given.contains("locale")) {
    request.localeName = v.at("locale");
  }
  return request;
}

QByteArray LayoutJson(const FabricLayout& layout) {
  QJsonArray placements;
  for (const FabricPlacement& p : layout.placements) {
    placements.append(QJsonObject{{"along_cm", p.alongMm / kMmPerCm},
                                  {"across_cm", p.acrossMm / kMmPerCm},
                                  {"turned", p.turned}});
  }
  const QJsonObject root{{"pieces", static_cast<int>(layout.placements.size())},
                         {"roll_width_cm", layout.rollWidthMm / kMmPerCm},
                         {"fabric_length_cm", layout.lengthMm / kMmPerCm},
                         {"lower_bound_cm", layout.lowerBoundMm / kMmPerCm},
                         {"used_percent", layout.usedPercent},
                         {"placements", placements}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace

int RunLayoutCommand(const std::vector<CliToken>& tokens, std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted) {
  std::optional<LayoutRequest> request = ReadLayoutRequest(tokens, err);
  if (!request) {
    return kExitUsage;
  }
  // Every unit suffix read before any option's text is taken; an unknown
  // locale is named below.
  if (const std::optional<NumberLocale> typedIn = CliLocale(request->localeName)) {
    if (!ReadOptionUnits(request->values, *typedIn, err) ||
        !ReadOptionUnits(request->options.values, *typedIn, err)) {
      return kExitUsage;
    }
  }
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  const auto stopped = [&] { return interrupted != nullptr && *interrupted != 0; };
  auto& v = request->values;
  const PatternTexts patternTexts{v.at("seam-allowance"), v.at("hem-allowance"),
                                  v.at("vent-diameter"), v.at("vent-allowance")};
  const auto cannotWrite = [&](const std::string& reason) {
    err << "velgora-cli: cannot write " << ShownName(*request->path) << ": " << reason << "\n";
    return kExitWriteFailed;
  };

  // What needs no generated design is checked before the generation, as the
  // pattern command does.
  int status = 0;
  std::optional<CanopyParameters> canopy;
  std::optional<NumberLocale> familyLocale;
  if (!ReadRequestedCanopy(request->options, request->localeName, canopy, familyLocale, err,
                           status)) {
    return status;
  }
  GorePattern pattern;
  NumberLocale locale;
  std::string algorithmCaption;
  if (canopy) {
    locale = *familyLocale;
    PatternRefusal refusal;
    const std::optional<PatternOptions> patternOptions =
        ReadCanopyPatternOptions(patternTexts, *canopy, locale, refusal);
    if (!patternOptions) {
      show(refusal.message);
      return kExitRefused;
    }
    if (request->path) {
      if (const std::optional<std::string> refusal = FolderRefusal(*request->path)) {
        return cannotWrite(*refusal);
      }
    }
    pattern = BuildCanopyPattern(*canopy, *patternOptions);
  } else {
    const std::optional<CheckedDesign> design = CheckDesign(v, request->localeName, err, status);
    if (!design) {
      return status;
    }
    {
      DesignRecord typed;
      SetTypedDesign(*design, typed);
      if (!ReadPatternOptions(patternTexts, typed, design->locale, show)) {
        return kExitRefused;
      }
    }
    if (request->path) {
      if (const std::optional<std::string> refusal = FolderRefusal(*request->path)) {
        return cannotWrite(*refusal);
      }
    }
    DesignRecord record;
    CliProgress sink(record, err, false, interrupted);
    GenerateCheckedDesign(*design, record, sink);
    if (record.bCancel) {
      return InterruptedStatus(*interrupted);
    }
    locale = design->locale;
    const std::optional<PatternOptions> patternOptions =
        ReadPatternOptions(patternTexts, record, locale, show);
    if (!patternOptions) {
      return kExitRefused;
    }
    pattern = BuildPattern(record, *patternOptions);
    algorithmCaption = AlgorithmCaption(design->algorithm);
  }
  // The marker's grain lines along the selvage, as the pattern draws them.
  OrientGrainLine(pattern, GrainAngleOnPattern(request->grain));
  const std::optional<FabricOptions> fabric =
      ReadFabricOptions({v.at("roll-width"), v.at("gap"), v.at("pieces")}, request->grain,
                        FabricWidthUnit::Centimetres, pattern, locale, show);
  if (!fabric) {
    return kExitRefused;
  }
  // A file too large to make is refused before the layout is searched for.
  if (request->path) {
    if (const std::optional<std::string> tooLarge =
            LayoutFileSizeRefusal(request->format, pattern, fabric->pieces)) {
      show(*tooLarge);
      return kExitRefused;
    }
  }
  // The search asks between its steps, so that a signal ends it at once.
  const std::optional<FabricLayout> laidOut =
      LayOutFabric(pattern, *fabric, [&](double) { return !stopped(); });
  if (!laidOut || stopped()) {
    return InterruptedStatus(*interrupted);
  }
  const FabricLayout& layout = *laidOut;

  const std::string summary = request->json ? LayoutJson(layout).toStdString()
                                            : FabricSummary(layout,
                                                            request->units == PatternUnits::Inches
                                                                ? FabricWidthUnit::Inches
                                                                : FabricWidthUnit::Centimetres,
                                                            locale) +
                                                  "\n";
  // Where the file goes to standard output, the figures go to standard error.
  bool toStandardOutput = false;
  if (request->path) {
    PatternInfo info;
    info.algorithmCaption = algorithmCaption;
    info.date = PatternDate();
    info.units = request->units;
    info.locale = locale;
    const PaperKind paper =
        request->paper
            ? *request->paper
            : DefaultPaperFor(request->localeName ? *request->localeName
                                                  : PaperLocaleFromEnvironment().value_or("C"));
    const ToolQtMessages quiet;
    std::optional<GuiApplicationIfNone> application;
    if (request->format == PatternFormat::Pdf) {
      application.emplace();
    }
    std::string error;
    const std::optional<QByteArray> bytes =
        FabricLayoutBytes(request->format, pattern, layout, info, PaperSizeOf(paper), error);
    if (!bytes) {
      return cannotWrite(error);
    }
    if (*request->path == "-") {
      out.write(bytes->constData(), bytes->size());
      // The line about the file only once it is written.
      if (!out.flush()) {
        return kExitWriteFailed;
      }
      err << summary;
      return 0;
    }
    toStandardOutput = IsStandardOutput(*request->path);
    if (!WriteFileBytes(*request->path, *bytes, error, stopped)) {
      if (stopped()) {
        return InterruptedStatus(*interrupted);
      }
      return cannotWrite(error);
    }
  }
  (toStandardOutput ? err : out) << summary;
  return 0;
}

#endif
