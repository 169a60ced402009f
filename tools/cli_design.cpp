/*
 * Turns a command's option texts into a design that has passed the input checks. CheckDesign
 * settles algorithm, locale, unit suffixes and input checks in that order and stops at the first
 * refusal, with a status for the exit code. SameGeneration compares two such designs by their
 * numbers, so that a record already made can serve again.
 */
#include "tools/cli_design.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "design/input_checks.h"
#include "design/number_reading.h"
#include "entries/entry_table.h"
#include "tools/cli_locale.h"
#include "tools/cli_units.h"

OptionValues EntryOptionDefaults(const char* group) {
  const EntryTexts defaults;
  OptionValues values;
  for (const EntryRow& row : EntryRows()) {
    // The string_view compares the group's characters, not the addresses of two names.
    if (row.option != nullptr && row.group == std::string_view(group)) {
      values[row.option] = row.place.get(defaults);
    }
  }
  return values;
}

OptionValues DesignOptionDefaults() {
  return EntryOptionDefaults(kDesignGroup);
}

int InterruptedStatus(std::sig_atomic_t signal) {
#ifdef SIGHUP
  // Windows has no SIGHUP, hence the guard. With the usual numbers, SIGHUP (1) gives 129 and
  // SIGTERM (15) gives 143.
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
  for (const ProfileAlgorithm algorithm : kAlgorithms) {
    if (text == std::to_string(ListIndex(algorithm))) {
      return algorithm;
    }
  }
  return kAlgorithmNames.Named(text);
}

std::string AlgorithmNamesText() {
  std::vector<std::string> names;
  for (const ProfileAlgorithm algorithm : kAlgorithms) {
    names.push_back(std::to_string(ListIndex(algorithm)));
    names.push_back(kAlgorithmNames.Name(algorithm));
  }
  // Collected only once names is complete: a push_back there can move the strings and leave
  // earlier pointers dangling.
  std::vector<const char*> list;
  for (const std::string& name : names) {
    list.push_back(name.c_str());
  }
  return ChoiceListText(list);
}

std::optional<CheckedDesign> CheckDesign(OptionValues& values,
                                         const std::optional<std::string>& localeName,
                                         std::ostream& err, int& status) {
  const std::optional<ProfileAlgorithm> algorithm = AlgorithmNamed(values.at("algorithm"));
  if (!algorithm) {
    err << "velgora-cli: --algorithm takes " << AlgorithmNamesText() << "\n";
    status = kExitUsage;
    return std::nullopt;
  }
  const std::optional<NumberLocale> locale = CliLocale(localeName);
  if (!locale) {
    // CliLocale gives nothing only for a name it was given, so localeName holds one here.
    err << "velgora-cli: unknown locale " << *localeName << "\n";
    status = kExitUsage;
    return std::nullopt;
  }
  // Must come before the texts are copied below, so that a diameter of "2 m" reaches the checks as
  // 200.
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

bool SameGeneration(const CheckedDesign& a, const CheckedDesign& b) {
  const std::optional<DesignNumbers> x = ReadDesignNumbers(a.texts, a.locale);
  const std::optional<DesignNumbers> y = ReadDesignNumbers(b.texts, b.locale);
  const std::optional<double> p = ReadNumber(a.texts.precision, a.locale);
  const std::optional<double> q = ReadNumber(b.texts.precision, b.locale);
  // A text that does not read as a number makes the designs differ, which costs a new generation
  // but never reuses a wrong record.
  return x && y && p && q && *x == *y && *p == *q && a.algorithm == b.algorithm;
}
