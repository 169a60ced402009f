// The canopy family options of velgora-cli: --family and each family's own,
// on every command that makes a canopy (pattern, layout, descent, size,
// save). Without --family (or with --family dome) a command works on the
// dome of the design options, exactly as it did before families.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "canopy/canopy_entries.h"
#include "canopy/canopy_family.h"
#include "design/number_locale.h"
#include "tools/cli_options.h"

// The family options with their starting texts (empty: not given), for a
// command's option table; --vent-diameter is the pattern's where it has one.
OptionValues CanopyOptionDefaults();

// What --family and its options name: nothing for the dome. False, with the
// message on err and the status (kExitUsage for an option that does not go
// with the family, kExitRefused for a value the family refuses), when they
// do not make a canopy.
bool ReadCanopyOptions(const CommandOptions& options, const NumberLocale& locale,
                       std::optional<CanopyParameters>& canopy, std::ostream& err, int& status);

// The same, the family's numbers read in --locale's form, which is looked up
// only where --family is given (the dome's options are read by the design's
// own check). An unknown locale is a usage error. familyLocale holds the
// locale used, for a family.
bool ReadRequestedCanopy(const CommandOptions& options,
                         const std::optional<std::string>& localeName,
                         std::optional<CanopyParameters>& canopy,
                         std::optional<NumberLocale>& familyLocale, std::ostream& err, int& status);

// The options as the design file's canopy entries; the dome's starting
// texts where no family is given.
CanopyTexts CanopyTextsOf(const CommandOptions& options);
