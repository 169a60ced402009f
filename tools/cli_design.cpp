#include "tools/cli_design.h"

#include <ostream>

#include "design/input_checks.h"
#include "tools/cli_locale.h"
#include "tools/cli_units.h"

OptionValues DesignOptionDefaults() {
  const InputTexts texts;
  return {{"diameter", texts.diameter},
          {"height", texts.height},
          {"overhang", texts.overhang},
          {"panels", texts.panels},
          {"points", texts.points},
          {"precision", texts.precision},
          {"algorithm", std::to_string(ListIndex(kDefaultAlgorithm))}};
}

int InterruptedStatus(std::sig_atomic_t signal) {
#ifdef SIGHUP
  if (signal == SIGHUP) {
    return 128 + SIGHUP;
  }
#endif
  if (signal == SIGTERM) {
    return 128 + SIGTERM;
  }
  return kExitInterrupted;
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

std::optional<CheckedDesign> CheckDesign(OptionValues& values,
                                         const std::optional<std::string>& localeName,
                                         std::ostream& err, int& status) {
  const std::optional<ProfileAlgorithm> algorithm = AlgorithmNamed(values.at("algorithm"));
  if (!algorithm) {
    err << "velgora-cli: --algorithm takes 0, angle, 1 or tangent\n";
    status = kExitUsage;
    return std::nullopt;
  }
  const std::optional<NumberLocale> locale = CliLocale(localeName);
  if (!locale) {
    err << "velgora-cli: unknown locale " << *localeName << "\n";
    status = kExitUsage;
    return std::nullopt;
  }
  if (!ReadOptionUnits(values, *locale, err)) {
    status = kExitUsage;
    return std::nullopt;
  }
  const InputTexts texts{values.at("diameter"), values.at("height"), values.at("overhang"),
                         values.at("panels"),   values.at("points"), values.at("precision")};
  const auto show = [&](const std::string& message) { err << message << "\n"; };
  if (!RunInputChecks(texts, *locale, ListIndex(*algorithm), show)) {
    status = kExitRefused;
    return std::nullopt;
  }
  return CheckedDesign{texts, *algorithm, *locale};
}
