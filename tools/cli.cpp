#include "tools/cli.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#include "design/design_record.h"
#include "design/number_reading.h"
#include "engine/generation.h"

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitInterrupted = 130;

const char* const kUsage =
    "usage: velgora-cli [record] [--diameter N] [--height N] [--overhang N] [--panels N]\n"
    "                   [--points N] [--precision N] [--algorithm 0|angle|1|tangent]\n"
    "                   [--progress]\n";

struct Options {
  std::map<std::string, std::string> values{
      {"diameter", "100"}, {"height", "50"},   {"overhang", "10"}, {"panels", "8"},
      {"points", "10"},    {"precision", "3"}, {"algorithm", "1"}};
  std::string command = "record";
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
      std::string name(word.substr(2));
      std::string value;
      if (const auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        err << "velgora-cli: --" << name << " needs a value\n" << kUsage;
        return std::nullopt;
      }
      if (!options.values.contains(name)) {
        err << "velgora-cli: unknown option --" << name << "\n" << kUsage;
        return std::nullopt;
      }
      options.values[name] = value;
      continue;
    }
    if (commandSeen || word != "record") {
      err << "velgora-cli: unknown command " << word << "\n" << kUsage;
      return std::nullopt;
    }
    options.command = std::string(word);
    commandSeen = true;
  }
  return options;
}

std::optional<int> AlgorithmIndex(std::string_view text) {
  if (text == "0" || text == "angle") {
    return 0;
  }
  if (text == "1" || text == "tangent") {
    return 1;
  }
  return std::nullopt;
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

class CliSettings final : public RunSettings {
 public:
  CliSettings(std::string precision, int algorithm)
      : precision_(std::move(precision)), algorithm_(algorithm) {}
  std::string PrecisionText() override { return precision_; }
  int AlgorithmIndex() override { return algorithm_; }
  NumberLocale Locale() override { return {}; }

 private:
  std::string precision_;
  int algorithm_;
};

std::string Exact(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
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

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const volatile std::sig_atomic_t* interrupted) {
  const std::optional<Options> options = ParseOptions(args, err);
  if (!options) {
    return kExitUsage;
  }
  const auto& v = options->values;
  const std::optional<int> algorithm = AlgorithmIndex(v.at("algorithm"));
  if (!algorithm) {
    err << "velgora-cli: --algorithm takes 0, angle, 1 or tangent\n";
    return kExitUsage;
  }
  const NumberLocale locale;
  std::optional<double> numbers[5];
  const char* const names[5] = {"diameter", "height", "overhang", "panels", "points"};
  for (int i = 0; i < 5; ++i) {
    numbers[i] = ReadNumber(v.at(names[i]), locale);
    if (!numbers[i]) {
      err << "velgora-cli: --" << names[i] << " is not a number\n";
      return kExitUsage;
    }
  }

  DesignRecord record;
  CliProgress progress(record, err, options->progress, interrupted);
  CliSettings settings(v.at("precision"), *algorithm);
  Generator generator(record, progress, settings);
  generator.GenerateParachute(*numbers[0], *numbers[1], *numbers[2],
                              static_cast<int16_t>(std::floor(*numbers[3])),
                              static_cast<int16_t>(std::floor(*numbers[4])));
  progress.EndLine();
  if (record.bCancel) {
    return kExitInterrupted;
  }
  PrintRecord(out, record);
  return 0;
}
