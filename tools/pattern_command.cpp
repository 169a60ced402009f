#include "tools/pattern_command.h"

#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#ifdef VELGORA_WITH_QT
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "design/design_record.h"
#include "design/input_checks.h"
#include "design/inputs.h"
#include "engine/generation.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"
#include "tools/cli_locale.h"
#endif

namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitRefused = 2;
constexpr int kExitUsage = 64;
constexpr int kExitInterrupted = 130;

// Options that take no value.
bool IsFlag(std::string_view word) {
  return word == "--progress";
}

}  // namespace

bool IsPatternCommand(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (word.starts_with("--")) {
      // As the other commands read them: a value never starts with "--".
      if (!IsFlag(word) && word.find('=') == std::string_view::npos && i + 1 < args.size() &&
          !args[i + 1].starts_with("--")) {
        ++i;
      }
      continue;
    }
    return word == "pattern";
  }
  return false;
}

#ifndef VELGORA_WITH_QT

int RunPatternCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err,
                      const volatile std::sig_atomic_t*) {
  err << "velgora-cli: the pattern command needs the Qt build of Velgora\n";
  return kExitUsage;
}

#else

namespace {

// The main window's starting texts and the pattern's defaults.
std::map<std::string, std::string, std::less<> > DefaultValues() {
  const InputTexts design;
  const PatternTexts pattern;
  return {{"diameter", design.diameter},
          {"height", design.height},
          {"overhang", design.overhang},
          {"panels", design.panels},
          {"points", design.points},
          {"precision", design.precision},
          {"algorithm", std::to_string(ListIndex(kDefaultAlgorithm))},
          {"seam-allowance", pattern.seamAllowance},
          {"hem-allowance", pattern.hemAllowance},
          {"vent-diameter", pattern.ventDiameter},
          {"vent-allowance", pattern.ventAllowance},
          {"units", "mm"}};
}

struct PatternCommandOptions {
  std::map<std::string, std::string, std::less<> > values = DefaultValues();
  std::optional<std::string> output;
  std::optional<std::string> paper;
  std::optional<std::string> locale;
};

std::optional<PatternCommandOptions> ParsePatternOptions(const std::vector<std::string>& args,
                                                         std::ostream& err) {
  PatternCommandOptions options;
  bool commandSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (word == "pattern" && !commandSeen) {
      commandSeen = true;
      continue;
    }
    if (!word.starts_with("--")) {
      err << "velgora-cli: unknown command " << word << "\n";
      return std::nullopt;
    }
    std::string name(word.substr(2));
    std::string value;
    // The progress line is the report commands' option.
    if (IsFlag(word)) {
      err << "velgora-cli: unknown option " << word << "\n";
      return std::nullopt;
    }
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      value = args[++i];
    } else {
      err << "velgora-cli: --" << name << " needs a value\n";
      return std::nullopt;
    }
    if (name == "output") {
      options.output = value;
    } else if (name == "paper") {
      options.paper = value;
    } else if (name == "locale") {
      options.locale = value;
    } else if (options.values.contains(name)) {
      options.values[name] = value;
    } else {
      err << "velgora-cli: unknown option --" << name << "\n";
      return std::nullopt;
    }
  }
  return options;
}

std::optional<ProfileAlgorithm> AlgorithmNamed(std::string_view text) {
  if (text == "0" || text == "angle") {
    return ProfileAlgorithm::kAngleRepetition;
  }
  if (text == "1" || text == "tangent") {
    return ProfileAlgorithm::kTangentPoints;
  }
  return std::nullopt;
}

// The locale that decides the paper: the named one, else the environment's.
std::string PaperLocaleName(const std::optional<std::string>& name) {
  if (name) {
    return *name;
  }
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != 0) {
      return value;
    }
  }
  return "C";
}

// Turns an interrupt into a cancel at the engine's next look.
class InterruptSink final : public ProgressSink {
 public:
  InterruptSink(DesignRecord& record, const volatile std::sig_atomic_t* interrupted)
      : record_(record), interrupted_(interrupted) {}
  void SetPoints(const int16_t&) override {}
  void Show() override {}
  void UpdateProgress(const int32_t&, const int16_t&) override {}
  void LetEventsRun() override {
    if (interrupted_ != nullptr && *interrupted_ != 0) {
      record_.bCancel = true;
    }
  }
  void Hide() override {}

 private:
  DesignRecord& record_;
  const volatile std::sig_atomic_t* interrupted_;
};

// The PDF's fonts need a GUI application: one is made here, while the
// command runs, unless there is one. Without a display it runs on the
// offscreen platform, asked for by argument so that the environment stays.
class GuiApplicationIfNone {
 public:
  GuiApplicationIfNone() {
    if (QCoreApplication::instance() != nullptr) {
      return;
    }
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                           qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    argc_ = noDisplay ? 3 : 1;
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

 private:
  char name_[12] = "velgora-cli";
  char platform_[10] = "-platform";
  char offscreen_[10] = "offscreen";
  char* argv_[4] = {name_, platform_, offscreen_, nullptr};
  int argc_ = 1;
  std::unique_ptr<QGuiApplication> application_;
};

std::string PaperName(const PatternTiling& tiling) {
  switch (tiling.paper) {
    case PaperKind::A4:
      return "A4";
    case PaperKind::Letter:
      return "Letter";
    case PaperKind::A3:
      return "A3";
    case PaperKind::Legal:
      return "Legal";
    case PaperKind::Single:
      return "one sheet";
  }
  return {};
}

}  // namespace

int RunPatternCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const volatile std::sig_atomic_t* interrupted) {
  const std::optional<PatternCommandOptions> options = ParsePatternOptions(args, err);
  if (!options) {
    return kExitUsage;
  }
  const auto& v = options->values;
  if (!options->output) {
    err << "velgora-cli: pattern needs --output FILE\n";
    return kExitUsage;
  }
  const std::string& path = *options->output;
  const std::optional<PatternFormat> format = PatternFormatFor(path);
  if (!format) {
    err << "velgora-cli: " << path << ": the pattern is written as .pdf, .svg or .dxf\n";
    return kExitUsage;
  }
  std::optional<PaperKind> paper;
  if (options->paper) {
    paper = PaperKindNamed(*options->paper);
    if (!paper) {
      err << "velgora-cli: --paper takes a4, letter, a3, legal or single\n";
      return kExitUsage;
    }
  }
  const std::string& units = v.at("units");
  if (units != "mm" && units != "in") {
    err << "velgora-cli: --units takes mm or in\n";
    return kExitUsage;
  }
  const std::optional<ProfileAlgorithm> algorithm = AlgorithmNamed(v.at("algorithm"));
  if (!algorithm) {
    err << "velgora-cli: --algorithm takes 0, angle, 1 or tangent\n";
    return kExitUsage;
  }
  const std::optional<NumberLocale> locale = CliLocale(options->locale);
  if (!locale) {
    err << "velgora-cli: unknown locale " << *options->locale << "\n";
    return kExitUsage;
  }

  const InputTexts texts{v.at("diameter"), v.at("height"), v.at("overhang"),
                         v.at("panels"),   v.at("points"), v.at("precision")};
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  if (!RunInputChecks(texts, *locale, ListIndex(*algorithm), show)) {
    return kExitRefused;
  }
  DesignRecord record;
  InterruptSink sink(record, interrupted);
  FixedRunSettings settings(texts.precision, ListIndex(*algorithm), *locale);
  Generator generator(record, sink, settings);
  // The checks have read every text already and bounded the counts.
  const DesignNumbers numbers = *ReadDesignNumbers(texts, *locale);
  generator.GenerateParachute(numbers.diameter, numbers.height, numbers.overhang, numbers.panels,
                              numbers.points);
  if (record.bCancel) {
    return kExitInterrupted;
  }

  const PatternTexts patternTexts{v.at("seam-allowance"), v.at("hem-allowance"),
                                  v.at("vent-diameter"), v.at("vent-allowance")};
  const std::optional<PatternOptions> patternOptions =
      ReadPatternOptions(patternTexts, record, *locale, show);
  if (!patternOptions) {
    return kExitRefused;
  }
  const GorePattern pattern = BuildPattern(record, *patternOptions);
  const std::optional<PatternTiling> tiling = TilePattern(
      pattern, paper ? *paper : DefaultPaperFor(PaperLocaleName(options->locale)), show);
  if (!tiling) {
    return kExitRefused;
  }

  PatternInfo info;
  info.algorithmCaption = AlgorithmCaption(*algorithm);
  info.date = PatternDate();
  info.units = units == "in" ? PatternUnits::Inches : PatternUnits::Metric;
  info.locale = *locale;
  std::optional<GuiApplicationIfNone> application;
  if (*format == PatternFormat::Pdf) {
    application.emplace();
  }
  std::string error;
  if (!WritePatternFile(path, *format, record, pattern, *tiling, info, error)) {
    err << "velgora-cli: cannot write " << path << ": " << error << "\n";
    return kExitWriteFailed;
  }
  if (*format == PatternFormat::Pdf) {
    const std::size_t pages = tiling->tiles.size();
    out << path << ": " << pages << (pages == 1 ? " page" : " pages") << ", " << PaperName(*tiling)
        << (tiling->paper == PaperKind::Single ? ""
            : tiling->landscape                ? " landscape"
                                               : " portrait")
        << "\n";
  } else {
    out << path << ": 1 sheet\n";
  }
  return 0;
}

#endif
