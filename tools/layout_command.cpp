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
#include "entries/entry_table.h"
#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "pattern_files/layout_files.h"
#include "pattern_files/pattern_files.h"
#include "tools/cli_files.h"
#include "tools/cli_progress.h"
#endif

#ifndef VELGORA_WITH_QT

int RunLayoutCommand(const std::vector<CliToken>&, std::ostream&, std::ostream& err,
                     const volatile std::sig_atomic_t*, std::optional<GeneratedDesign>*) {
  err << "velgora-cli: the layout command needs the Qt build of Velgora\n";
  return kExitUsage;
}

#else

namespace {

OptionTable LayoutTable() {
  OptionTable table{DesignOptionDefaults(), {"json"}};
  table.defaults.merge(SheetFileOptionDefaults());
  table.defaults.merge(EntryOptionDefaults(kFabricGroup));
  // The roll has no width until one is given.
  table.defaults["roll-width"] = "";
  table.defaults.insert({"locale", ""});
  table.defaults.merge(CanopyOptionDefaults());
  return table;
}

struct LayoutRequest {
  CommandOptions options;
  FabricGrain grain = FabricGrain::Along;
  std::optional<OutputFile> output;  // unset: no file, only the line
  std::optional<PaperKind> paper;    // unset: the locale's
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
  const auto& v = request.options.values;
  request.json = options->flags.contains("json");
  if (!options->given.contains("roll-width")) {
    err << "velgora-cli: layout needs --roll-width CM (or with its unit: 60in)\n";
    return std::nullopt;
  }
  const std::optional<FabricGrain> grain = FabricGrainNamed(v.at("grain"));
  if (!grain) {
    err << "velgora-cli: --grain takes " << ChoiceListText(kGrainNames.All()) << "\n";
    return std::nullopt;
  }
  request.grain = *grain;
  if (!ReadOutputFile(*options, "layout", request.output, err) ||
      !ReadPaperOption(*options, PaperChoice::kPrinterPaper, request.paper, err)) {
    return std::nullopt;
  }
  const std::optional<PatternUnits> units = ReadUnitsOption(*options, err);
  if (!units) {
    return std::nullopt;
  }
  request.units = *units;
  if (options->given.contains("locale")) {
    request.localeName = v.at("locale");
  }
  return request;
}

// Lengths arrive in millimetres and leave in centimetres, so a roll of 1500 mm is given as 150.
// used_percent is passed on as it stands. The placements keep the layout's order, and a layout
// without any gives a count of 0 and an empty array.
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

// The pieces to lay out, in the locale their texts are read in.
struct LayoutPieces {
  GorePattern pattern;
  NumberLocale locale;
  std::string algorithmCaption;  // empty for a family, which has no generation
};

// A family's pattern: no design to generate. Nothing once `status` is set
// and err has said why.
std::optional<LayoutPieces> CanopyPieces(const LayoutRequest& request,
                                         const CanopyParameters& canopy, const NumberLocale& locale,
                                         std::ostream& err, int& status) {
  PatternRefusal refusal;
  const std::optional<PatternOptions> options = ReadCanopyPatternOptions(
      RequestedPatternTexts(request.options.values), canopy, locale, refusal);
  if (!options) {
    err << refusal.message << "\n";
    status = kExitRefused;
    return std::nullopt;
  }
  if (request.output && !CheckOutputFolder(request.output->path, err)) {
    status = kExitWriteFailed;
    return std::nullopt;
  }
  return LayoutPieces{BuildCanopyPattern(canopy, *options), locale, ""};
}

// The dome's pattern, of the design the options give, generated once what
// needs no generation has passed. Nothing once `status` is set and err has
// said why.
std::optional<LayoutPieces> DomePieces(LayoutRequest& request, std::ostream& err,
                                       const volatile std::sig_atomic_t* interrupted,
                                       std::optional<GeneratedDesign>* earlier, int& status) {
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  const std::optional<CheckedDesign> design =
      CheckDesign(request.options.values, request.localeName, err, status);
  if (!design) {
    return std::nullopt;
  }
  const PatternTexts texts = RequestedPatternTexts(request.options.values);
  if (!CheckTypedPatternTexts(*design, texts, show)) {
    status = kExitRefused;
    return std::nullopt;
  }
  if (request.output && !CheckOutputFolder(request.output->path, err)) {
    status = kExitWriteFailed;
    return std::nullopt;
  }
  DesignRecord record;
  CliProgress sink(record, err, false, interrupted);
  GenerateCheckedDesign(*design, record, sink, earlier);
  if (record.bCancel) {
    status = InterruptedStatus(*interrupted);
    return std::nullopt;
  }
  const std::optional<PatternOptions> options =
      ReadPatternOptions(texts, record, design->locale, show);
  if (!options) {
    status = kExitRefused;
    return std::nullopt;
  }
  return LayoutPieces{BuildPattern(record, *options), design->locale,
                      AlgorithmCaption(design->algorithm)};
}

// The pieces of the family or of the dome the options give; what needs no
// generated design is checked before the generation, as the pattern command
// does.
std::optional<LayoutPieces> RequestedPieces(LayoutRequest& request, std::ostream& err,
                                            const volatile std::sig_atomic_t* interrupted,
                                            std::optional<GeneratedDesign>* earlier, int& status) {
  std::optional<CanopyParameters> canopy;
  std::optional<NumberLocale> familyLocale;
  if (!ReadRequestedCanopy(request.options, request.localeName, canopy, familyLocale, err,
                           status)) {
    return std::nullopt;
  }
  std::optional<LayoutPieces> pieces =
      canopy ? CanopyPieces(request, *canopy, *familyLocale, err, status)
             : DomePieces(request, err, interrupted, earlier, status);
  if (pieces) {
    // The marker's grain lines along the selvage, as the pattern draws them.
    OrientGrainLine(pieces->pattern, GrainAngleOnPattern(request.grain));
  }
  return pieces;
}

// The roll's options read against the pieces; nothing once err has said
// why they cannot be used, or why the file would be too large to make (which
// is refused before the layout is searched for).
std::optional<FabricOptions> RequestedFabric(const LayoutRequest& request,
                                             const LayoutPieces& pieces, std::ostream& err) {
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  const auto& v = request.options.values;
  const std::optional<FabricOptions> fabric =
      ReadFabricOptions({v.at("roll-width"), v.at("gap"), v.at("pieces")}, request.grain,
                        FabricWidthUnit::Centimetres, pieces.pattern, pieces.locale, show);
  if (!fabric || !request.output) {
    return fabric;
  }
  if (const std::optional<std::string> tooLarge =
          LayoutFileSizeRefusal(request.output->format, pieces.pattern, fabric->pieces)) {
    show(*tooLarge);
    return std::nullopt;
  }
  return fabric;
}

// The line for people, or the JSON, with its line break.
std::string LayoutSummary(const LayoutRequest& request, const FabricLayout& layout,
                          const NumberLocale& locale) {
  if (request.json) {
    return LayoutJson(layout).toStdString();
  }
  const FabricWidthUnit unit = request.units == PatternUnits::Inches ? FabricWidthUnit::Inches
                                                                     : FabricWidthUnit::Centimetres;
  return FabricSummary(layout, unit, locale) + "\n";
}

// The marker or the map written where the request says, and the summary.
int WriteLayoutFile(const LayoutRequest& request, const LayoutPieces& pieces,
                    const FabricLayout& layout, const std::string& summary, std::ostream& out,
                    std::ostream& err, const volatile std::sig_atomic_t* interrupted) {
  PatternInfo info;
  info.algorithmCaption = pieces.algorithmCaption;
  info.date = PatternDate();
  info.units = request.units;
  info.locale = pieces.locale;
  const PaperSize paper = PaperSizeOf(RequestedPaper(request.paper, request.localeName));
  const FileMaking making(request.output->format);
  return WriteOutput(
      request.output->path,
      [&](std::string& error, const WriteCancel&) {
        return FabricLayoutBytes(request.output->format, pieces.pattern, layout, info, paper,
                                 error);
      },
      summary, out, err, interrupted);
}

}  // namespace

int RunLayoutCommand(const std::vector<CliToken>& tokens, std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted,
                     std::optional<GeneratedDesign>* earlier) {
  std::optional<LayoutRequest> request = ReadLayoutRequest(tokens, err);
  if (!request) {
    return kExitUsage;
  }
  if (!ReadOptionUnitsIn(request->options.values, request->localeName, err)) {
    return kExitUsage;
  }
  int status = 0;
  const std::optional<LayoutPieces> pieces =
      RequestedPieces(*request, err, interrupted, earlier, status);
  if (!pieces) {
    return status;
  }
  const std::optional<FabricOptions> fabric = RequestedFabric(*request, *pieces, err);
  if (!fabric) {
    return kExitRefused;
  }
  // The search asks between its steps, so that a signal ends it at once.
  const auto stopped = [&] { return interrupted != nullptr && *interrupted != 0; };
  const std::optional<FabricLayout> layout =
      LayOutFabric(pieces->pattern, *fabric, [&](double) { return !stopped(); });
  if (!layout || stopped()) {
    return InterruptedStatus(*interrupted);
  }
  const std::string summary = LayoutSummary(*request, *layout, pieces->locale);
  if (!request->output) {
    out << summary;
    return 0;
  }
  return WriteLayoutFile(*request, *pieces, *layout, summary, out, err, interrupted);
}

#endif
