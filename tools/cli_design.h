// What every command of velgora-cli shares: the exit statuses, the design's
// options with the main window's starting texts, and the road from the options to a generated
// design (algorithm and locale named, the input checks, the generation).
#pragma once

#include <concepts>
#include <csignal>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "design/design_record.h"
#include "design/inputs.h"
#include "design/number_locale.h"
#include "design/shown_name.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"
#include "tools/cli_options.h"

inline constexpr int kExitWriteFailed = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitInterrupted = 130;

// The exit status of a run stopped by the signal whose number `signal` holds:
// 128 and the number for SIGINT, SIGTERM and SIGHUP, as a shell reports a
// program ended by it; SIGINT's for any other non-zero value.
int InterruptedStatus(std::sig_atomic_t signal);

// The options of an entries group (entry_table.h) with a new design's
// texts.
OptionValues EntryOptionDefaults(const char* group);

// The six input texts and the algorithm, as the main window starts.
OptionValues DesignOptionDefaults();

// The algorithm by its place in the main window's list or by its name.
std::optional<ProfileAlgorithm> AlgorithmNamed(std::string_view text);
// "0, angle, 1 or tangent"
std::string AlgorithmNamesText();

struct CheckedDesign {
  InputTexts texts;
  ProfileAlgorithm algorithm;
  NumberLocale locale;
};

// The design the options name, once the input checks have passed it. Nothing
// when the algorithm or the locale is unknown or an option's unit suffix does
// not fit it (status kExitUsage), or a check refuses an input (kExitRefused);
// the message is on err. Every option with a unit suffix in `values` is
// rewritten in its own unit first (ReadOptionUnits), for the command to read.
std::optional<CheckedDesign> CheckDesign(OptionValues& values,
                                         const std::optional<std::string>& localeName,
                                         std::ostream& err, int& status);

// A generation made before the command reads its options: a design file's,
// generated to check the file. A command that asks for the same design takes
// it in place of a generation of its own.
struct GeneratedDesign {
  CheckedDesign design;
  DesignRecord record;
};

// Whether two checked designs generate the same record: the same numbers, the
// same precision factor and algorithm, however their texts are written.
bool SameGeneration(const CheckedDesign& a, const CheckedDesign& b);

// One generation of a checked design; bCancel tells whether the sink
// cancelled it. An earlier generation of the same design is moved into
// record instead, and is gone from `earlier` afterwards; the sink then sees
// nothing.
template <std::derived_from<ProgressSink> Sink>
void GenerateCheckedDesign(const CheckedDesign& design, DesignRecord& record, Sink& sink,
                           std::optional<GeneratedDesign>* earlier = nullptr) {
  if (earlier != nullptr && earlier->has_value() && SameGeneration((*earlier)->design, design)) {
    record = std::move((*earlier)->record);
    earlier->reset();
    return;
  }
  GenerateCheckedTexts(design.texts, design.algorithm, design.locale, record, sink);
}
