#include "tools/pattern_command.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "tools/cli_canopy.h"
#include "tools/cli_design.h"
#include "tools/cli_units.h"

#ifdef VELGORA_WITH_QT
#include "design/design_record.h"
#include "design/input_checks.h"
#include "design/inputs.h"
#include "design/number_reading.h"
#include "engine/generation.h"
#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_texts.h"
#include "tools/cli_files.h"
#include "tools/cli_progress.h"
#endif

#ifndef VELGORA_WITH_QT

int RunPatternCommand(const std::vector<CliToken>&, std::ostream&, std::ostream& err,
                      const volatile std::sig_atomic_t*, std::optional<GeneratedDesign>*) {
  err << "velgora-cli: the pattern command needs the Qt build of Velgora\n";
  return kExitUsage;
}

#else

namespace {

// The design's options with the main window's starting texts, the
// pattern's with its defaults, and the file's.
OptionTable PatternTable() {
  OptionTable table{DesignOptionDefaults(), {"calibration-square"}};
  table.defaults.merge(SheetFileOptionDefaults());
  table.defaults.insert({{"grain", "along"},
                         {"profile", kPatternProfiles.front().name},
                         {"kerf", "0"},
                         {"locale", ""}});
  table.defaults.merge(CanopyOptionDefaults());
  return table;
}

// What the command line asks for, once the options that need no design have
// been checked.
struct PatternRequest {
  CommandOptions options;
  OutputFile output;
  std::optional<PaperKind> paper;  // unset: the locale's
  std::optional<std::string> localeName;
  PatternUnits units = PatternUnits::Metric;
  PatternProfile profile = PatternProfile::Print;
  bool calibrationSquare = false;
  FabricGrain grain = FabricGrain::Along;
};

// The options read and checked as far as they can be before any work.
std::optional<PatternRequest> ReadPatternRequest(const std::vector<CliToken>& tokens,
                                                 std::ostream& err) {
  const std::optional<CommandOptions> options =
      ReadCommandOptions(tokens, "pattern", PatternTable(), err);
  if (!options) {
    return std::nullopt;
  }
  PatternRequest request;
  request.options = *options;
  const auto& v = request.options.values;
  if (!options->given.contains("output")) {
    err << "velgora-cli: pattern needs --output FILE\n";
    return std::nullopt;
  }
  std::optional<OutputFile> output;
  if (!ReadOutputFile(*options, "pattern", output, err) ||
      !ReadPaperOption(*options, PaperChoice::kAnyPaper, request.paper, err)) {
    return std::nullopt;
  }
  request.output = *output;
  const std::optional<PatternUnits> units = ReadUnitsOption(*options, err);
  if (!units) {
    return std::nullopt;
  }
  request.units = *units;
  const std::optional<FabricGrain> grain = FabricGrainNamed(v.at("grain"));
  if (!grain) {
    err << "velgora-cli: --grain takes " << ChoiceListText(kGrainNames.All()) << "\n";
    return std::nullopt;
  }
  request.grain = *grain;
  const std::optional<PatternProfile> profile = PatternProfileNamed(v.at("profile"));
  if (!profile) {
    err << "velgora-cli: --profile takes " << ChoiceListText(kPatternProfileNames.All()) << "\n";
    return std::nullopt;
  }
  request.profile = *profile;
  request.calibrationSquare = options->flags.contains("calibration-square");
  const bool cutterOnly = options->given.contains("kerf") || request.calibrationSquare;
  if (cutterOnly && request.profile != PatternProfile::Cutter) {
    err << "velgora-cli: --kerf and --calibration-square need --profile cutter\n";
    return std::nullopt;
  }
  if (request.profile == PatternProfile::Cutter && request.output.format == PatternFormat::Pdf) {
    err << "velgora-cli: --profile cutter is for .svg and .dxf\n";
    return std::nullopt;
  }
  if (options->given.contains("locale")) {
    request.localeName = v.at("locale");
  }
  return request;
}

// tiling.paper must be set, since it is dereferenced for any paper but Single. WrittenSummary
// keeps to this by calling it for PDFs only, whose tiling comes from TilePattern.
std::string PaperName(const PatternTiling& tiling) {
  return tiling.paper == PaperKind::Single ? "one sheet" : PaperOf(*tiling.paper).caption;
}

// The tiling stays default-constructed for SVG and DXF, so its tiles and paper mean something only
// for a PDF.
struct TiledPattern {
  GorePattern pattern;
  PatternTiling tiling;
};

// --kerf, read in the design's locale once that is known; nothing once err
// has said why it cannot be used.
std::optional<double> ReadKerf(const PatternRequest& request, const NumberLocale& locale,
                               std::ostream& err) {
  const std::optional<double> kerf = ReadNumber(request.options.values.at("kerf"), locale);
  if (!kerf || !(*kerf >= 0 && *kerf <= kMaxKerfMm)) {
    err << "The pattern cannot be made because the kerf must be a number from 0 to 1 mm.\n";
    return std::nullopt;
  }
  return *kerf + 0.0;
}

// What the file says beside the pattern, as the request asks.
PatternInfo RequestedInfo(const PatternRequest& request, const NumberLocale& locale,
                          double kerfMm) {
  PatternInfo info;
  info.date = PatternDate();
  info.units = request.units;
  info.locale = locale;
  info.profile = request.profile;
  info.kerfMm = kerfMm;
  info.calibrationSquare = request.calibrationSquare;
  return info;
}

// The pattern's four texts read against a design.
std::optional<PatternOptions> ReadRequestedOptions(const PatternRequest& request,
                                                   const DesignRecord& record,
                                                   const NumberLocale& locale,
                                                   const ShowMessage& show) {
  return ReadPatternOptions(RequestedPatternTexts(request.options.values), record, locale, show);
}

// The pattern tiled for the request's paper; nothing once a message has said
// why it cannot be.
std::optional<TiledPattern> TileForRequest(const PatternRequest& request, GorePattern pattern,
                                           const ShowMessage& show) {
  // The grain line in the direction the fabric layout lays along the selvage.
  OrientGrainLine(pattern, GrainAngleOnPattern(request.grain));
  TiledPattern made{std::move(pattern), {}};
  // Only the PDF is printed on paper; the SVG and the DXF are one sheet of
  // the pattern's own size, which no paper limits.
  if (request.output.format != PatternFormat::Pdf) {
    return made;
  }
  const std::optional<PatternTiling> tiling =
      TilePattern(made.pattern, RequestedPaper(request.paper, request.localeName), show);
  if (!tiling) {
    return std::nullopt;
  }
  if (const std::optional<std::string> refusal = TiledPageRefusal(*tiling)) {
    show(*refusal);
    return std::nullopt;
  }
  made.tiling = *tiling;
  return made;
}

// The pattern of the generated design, tiled for the request's paper; nothing
// once a message has said why it cannot be made.
std::optional<TiledPattern> MakeTiledPattern(const PatternRequest& request,
                                             const DesignRecord& record, const NumberLocale& locale,
                                             const ShowMessage& show) {
  const std::optional<PatternOptions> options = ReadRequestedOptions(request, record, locale, show);
  if (!options) {
    return std::nullopt;
  }
  return TileForRequest(request, BuildPattern(record, *options), show);
}

// The line that says what was written: "gore.pdf: 12 pages, A4 portrait".
std::string WrittenSummary(const PatternRequest& request, const PatternTiling& tiling) {
  const std::string name = ShownName(request.output.path);
  if (request.output.format != PatternFormat::Pdf) {
    return name + ": 1 sheet";
  }
  const std::size_t pages = tiling.tiles.size();
  const std::string count = PageCountText(tiling);
  if (tiling.paper == PaperKind::Single) {
    // The info block can need a sheet of its own beside the pattern's.
    return name + ": " + count + ", " +
           (pages == 1 ? "one sheet" : count.substr(0, count.find(' ')) + " sheets");
  }
  return name + ": " + count + ", " + PaperName(tiling) +
         (tiling.landscape ? " landscape" : " portrait");
}

// Writes the made pattern where the request says, with the line that says
// what was written.
int WriteMade(const PatternRequest& request, const DesignRecord& record, const TiledPattern& made,
              const PatternInfo& info, std::ostream& out, std::ostream& err,
              const volatile std::sig_atomic_t* interrupted) {
  const FileMaking making(request.output.format);
  return WriteOutput(
      request.output.path,
      [&](std::string& error, const WriteCancel& stopped) {
        return PatternFileBytes(request.output.format, record, made.pattern, made.tiling, info,
                                error, stopped);
      },
      WrittenSummary(request, made.tiling) + "\n", out, err, interrupted);
}

// A family's pattern: no design to generate, the allowances read against
// its nominal diameter.
int WriteCanopyPattern(const PatternRequest& request, const CanopyParameters& canopy,
                       const NumberLocale& locale, std::ostream& out, std::ostream& err,
                       const volatile std::sig_atomic_t* interrupted) {
  PatternTexts texts = RequestedPatternTexts(request.options.values);
  texts.ventDiameter = "0";
  PatternRefusal refusal;
  const std::optional<PatternOptions> options =
      ReadCanopyPatternOptions(texts, canopy, locale, refusal);
  if (!options) {
    err << refusal.message << "\n";
    return kExitRefused;
  }
  const std::optional<double> kerf = ReadKerf(request, locale, err);
  if (!kerf) {
    return kExitRefused;
  }
  if (!CheckOutputFolder(request.output.path, err)) {
    return kExitWriteFailed;
  }
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  const std::optional<TiledPattern> made =
      TileForRequest(request, BuildCanopyPattern(canopy, *options), show);
  if (!made) {
    return kExitRefused;
  }
  return WriteMade(request, DesignRecord{}, *made, RequestedInfo(request, locale, *kerf), out, err,
                   interrupted);
}

}  // namespace

int RunPatternCommand(const std::vector<CliToken>& tokens, std::ostream& out, std::ostream& err,
                      const volatile std::sig_atomic_t* interrupted,
                      std::optional<GeneratedDesign>* earlier) {
  std::optional<PatternRequest> request = ReadPatternRequest(tokens, err);
  if (!request) {
    return kExitUsage;
  }
  if (!ReadOptionUnitsIn(request->options.values, request->localeName, err)) {
    return kExitUsage;
  }
  const auto show = [&](const std::string& message) { err << message << "\n"; };

  // Everything that needs no generated design is checked before the
  // generation.
  int status = 0;
  std::optional<CanopyParameters> canopy;
  std::optional<NumberLocale> familyLocale;
  if (!ReadRequestedCanopy(request->options, request->localeName, canopy, familyLocale, err,
                           status)) {
    return status;
  }
  if (canopy) {
    return WriteCanopyPattern(*request, *canopy, *familyLocale, out, err, interrupted);
  }
  const std::optional<CheckedDesign> design =
      CheckDesign(request->options.values, request->localeName, err, status);
  if (!design) {
    return status;
  }
  if (!CheckTypedPatternTexts(*design, RequestedPatternTexts(request->options.values), show)) {
    return kExitRefused;
  }
  const std::optional<double> kerf = ReadKerf(*request, design->locale, err);
  if (!kerf) {
    return kExitRefused;
  }
  if (!CheckOutputFolder(request->output.path, err)) {
    return kExitWriteFailed;
  }

  DesignRecord record;
  CliProgress sink(record, err, false, interrupted);
  GenerateCheckedDesign(*design, record, sink, earlier);
  if (record.bCancel) {
    return InterruptedStatus(*interrupted);
  }
  const std::optional<TiledPattern> made = MakeTiledPattern(*request, record, design->locale, show);
  if (!made) {
    return kExitRefused;
  }
  PatternInfo info = RequestedInfo(*request, design->locale, *kerf);
  info.algorithmCaption = AlgorithmCaption(design->algorithm);
  return WriteMade(*request, record, *made, info, out, err, interrupted);
}

#endif
