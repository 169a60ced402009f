#pragma once

#include <csignal>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/number_locale.h"
#include "entries/entry_texts.h"
#include "flight/flight_inputs.h"
#include "tools/cli_options.h"

struct GeneratedDesign;

// velgora-cli descent, size and cd: one generation, then the canopy's
// descent (flight/descent.h), the design sized for a descent rate or time
// (flight/sizing.h), or the drag coefficient from a drop test's rate.

extern const char* const kFlightUsage;

// True for "descent", "size" and "cd".
bool IsFlightCommand(std::string_view command);

// The options the command takes: the design's, the material's, the locale,
// the family's and the flight's, all starting empty (`given` tells what was
// typed).
OptionTable FlightOptionTable(std::string_view command);

// The flight's entries as the options give them over `entries`: each number
// given, the canopy's mass and the fabric. The usage error's message, or "".
std::string TakeFlightTexts(const CommandOptions& options, EntryTexts& entries);
// The time window, where --time-window is given; the usage error's message,
// or "".
std::string TakeTimeWindow(const CommandOptions& options, const NumberLocale& locale,
                           FlightTexts& texts);

// Runs the command on the command line's tokens; the exit status as RunCli's:
// 2 for an input that cannot be used (its one message on err, nothing on
// out), 64 for a usage error.
int RunFlightCommand(const std::vector<CliToken>& tokens, std::string_view command,
                     std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted = nullptr,
                     std::optional<GeneratedDesign>* earlier = nullptr);
