#include "tools/pattern_command.h"

#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#include "tools/cli_design.h"

#ifdef VELGORA_WITH_QT
#include <QGuiApplication>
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
OptionValues DefaultValues() {
  const PatternTexts pattern;
  OptionValues values = DesignOptionDefaults();
  values.insert({{"seam-allowance", pattern.seamAllowance},
                 {"hem-allowance", pattern.hemAllowance},
                 {"vent-diameter", pattern.ventDiameter},
                 {"vent-allowance", pattern.ventAllowance},
                 {"units", "mm"}});
  return values;
}

struct PatternCommandOptions {
  OptionValues values = DefaultValues();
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
    std::string name;
    std::string value;
    // The progress line is the report commands' option.
    if (IsFlag(word)) {
      err << "velgora-cli: unknown option " << word << "\n";
      return std::nullopt;
    }
    if (!ReadOption(args, i, name, value, err)) {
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
  int status = 0;
  const std::optional<CheckedDesign> design = CheckDesign(v, options->locale, err, status);
  if (!design) {
    return status;
  }
  const NumberLocale& locale = design->locale;
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  DesignRecord record;
  InterruptSink sink(record, interrupted);
  GenerateCheckedDesign(*design, record, sink);
  if (record.bCancel) {
    return kExitInterrupted;
  }

  const PatternTexts patternTexts{v.at("seam-allowance"), v.at("hem-allowance"),
                                  v.at("vent-diameter"), v.at("vent-allowance")};
  const std::optional<PatternOptions> patternOptions =
      ReadPatternOptions(patternTexts, record, locale, show);
  if (!patternOptions) {
    return kExitRefused;
  }
  const GorePattern pattern = BuildPattern(record, *patternOptions);
  const std::optional<PatternTiling> tiling = TilePattern(
      pattern,
      paper ? *paper
            : DefaultPaperFor(options->locale ? *options->locale
                                              : PaperLocaleFromEnvironment().value_or("C")),
      show);
  if (!tiling) {
    return kExitRefused;
  }

  PatternInfo info;
  info.algorithmCaption = AlgorithmCaption(design->algorithm);
  info.date = PatternDate();
  info.units = units == "in" ? PatternUnits::Inches : PatternUnits::Metric;
  info.locale = locale;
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
