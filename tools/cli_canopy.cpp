/*
 * Reads the options that describe a canopy other than the dome and turns them into parameters.
 * ReadRequestedCanopy settles the locale and hands on to ReadCanopyOptions, which refuses options
 * that do not fit the family before CanopyTextsOf gathers the texts to be read. What counts is
 * whether an option was given, since the defaults are empty. Success with an empty canopy means
 * the dome.
 */
#include "tools/cli_canopy.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "tools/cli_design.h"
#include "tools/cli_locale.h"

namespace {

// The command line's names of the entries that are not kCanopyFields' own
// keys: the size comes as one of two options.
constexpr std::array<const char*, 7> kFamilyOptions = {
    "gores", "sides", "across", "cone-angle", "arm-ratio", "cut", "vent-diameter"};

// The dome's own options, which a family does not read.
constexpr std::array<const char*, 7> kDomeOptions = {"diameter", "height",    "overhang", "panels",
                                                     "points",   "precision", "algorithm"};

}  // namespace

OptionValues CanopyOptionDefaults() {
  OptionValues values{{"family", ""}, {"nominal-diameter", ""}, {"natural-size", ""}};
  for (const char* name : kFamilyOptions) {
    values.insert({name, ""});
  }
  return values;
}

// Without --family the texts keep their initial values, whatever else was given. If both sizes are
// given the natural one wins here, but ReadCanopyOptions refuses that pair before it calls this.
CanopyTexts CanopyTextsOf(const CommandOptions& options) {
  CanopyTexts texts;
  const auto given = [&](const char* name) { return options.given.contains(name); };
  if (!given("family")) {
    return texts;
  }
  texts.family = options.values.at("family");
  if (given("natural-size")) {
    texts.sizeBy = "natural";
    texts.size = options.values.at("natural-size");
  } else if (given("nominal-diameter")) {
    texts.size = options.values.at("nominal-diameter");
  }
  for (const CanopyField& field : kCanopyFields) {
    const std::string_view key(field.key);
    // These three were settled above; the size comes from one of two options, not from an option
    // named after its key.
    if (key != "family" && key != "size-by" && key != "size" && given(field.key)) {
      texts.*field.text = options.values.at(field.key);
    }
  }
  return texts;
}

bool ReadCanopyOptions(const CommandOptions& options, const NumberLocale& locale,
                       std::optional<CanopyParameters>& canopy, std::ostream& err, int& status) {
  // Cleared first, so that a failure or the dome never leaves a caller's earlier canopy in place.
  canopy.reset();
  const auto given = [&](const char* name) { return options.given.contains(name); };
  const auto usage = [&](const std::string& message) {
    err << "velgora-cli: " << message << "\n";
    status = kExitUsage;
    return false;
  };
  std::optional<CanopyFamily> family = CanopyFamily::Dome;
  if (given("family")) {
    family = FamilyFromName(options.values.at("family"));
    if (!family) {
      return usage("--family takes " + ChoiceListText(kFamilyNames.All()));
    }
  }
  const std::string name(FamilyName(*family));
  for (const char* option : {"nominal-diameter", "natural-size"}) {
    if (*family == CanopyFamily::Dome && given(option)) {
      return usage(std::string("--") + option + " needs --family flat, parasheet, conical, " +
                   "cross or annular");
    }
  }
  for (const char* option : kFamilyOptions) {
    if (!given(option) || FamilyReads(*family, option)) {
      continue;
    }
    // The dome's pattern has a vent of its own.
    if (*family == CanopyFamily::Dome && std::string_view(option) == "vent-diameter") {
      continue;
    }
    return usage(std::string("--") + option + " does not apply to the " + name + " canopy");
  }
  if (*family == CanopyFamily::Dome) {
    // The canopy stays empty here, and no number has been read with the locale.
    return true;
  }
  // Refused instead of ignored: --family flat with --height 3 ends as a usage error.
  for (const char* option : kDomeOptions) {
    if (given(option)) {
      return usage(std::string("--") + option + " is the dome's; the " + name +
                   " canopy takes --nominal-diameter or --natural-size");
    }
  }
  if (given("nominal-diameter") && given("natural-size")) {
    return usage("give --nominal-diameter or --natural-size, not both");
  }
  std::string refusal;
  // From here a failure concerns the values, not the choice of options, so it returns kExitRefused
  // with the reader's own message.
  canopy = ReadCanopyTexts(CanopyTextsOf(options), locale, refusal);
  if (!canopy) {
    err << refusal << "\n";
    status = kExitRefused;
    return false;
  }
  return true;
}

bool ReadRequestedCanopy(const CommandOptions& options,
                         const std::optional<std::string>& localeName,
                         std::optional<CanopyParameters>& canopy,
                         std::optional<NumberLocale>& familyLocale, std::ostream& err,
                         int& status) {
  // The locale is looked up only for a given --family. Without one the default NumberLocale passed
  // below is never used, because the dome returns before any text is read.
  familyLocale.reset();
  if (options.given.contains("family")) {
    familyLocale = CliLocale(localeName);
    if (!familyLocale) {
      err << "velgora-cli: unknown locale " << *localeName << "\n";
      status = kExitUsage;
      return false;
    }
  }
  return ReadCanopyOptions(options, familyLocale.value_or(NumberLocale{}), canopy, err, status);
}
