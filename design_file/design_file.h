// A design saved with every choice made for it: NAME.velgora.
//
//   DesignEntries: what the windows hold, as the texts a user types (numbers
//   in the user's locale), plus the file's own JSON object so that members
//   this version does not know survive a save.
//   OpenDesignFile: bytes -> JSON -> DesignEntries, every value through the
//   checks that typing it meets (CheckDesignEntries); the first refusal
//   refuses the whole file with one message naming it.
//   SaveDesignFile: the same checks, then the numbers as JSON numbers that
//   read back to the same double, written by the pattern files' one road to
//   a file (WriteFileBytes).
//
// The file is UTF-8 JSON: {"format": "velgora-design", "version": 1} and the
// groups design, material, pattern, flight and fabric. A missing group or
// member takes its default, so files of older versions open.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "design/design_record.h"
#include "design/inputs.h"
#include "design/number_locale.h"
#include "design/number_text.h"
#include "design/show_message.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"
#include "entries/entry_texts.h"
#include "flight/flight_inputs.h"
#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"

inline constexpr const char* kDesignFileFormat = "velgora-design";
// Version 2 files hold a canopy family (group canopy); a file of the dome
// alone is written as version 1, as before families.
inline constexpr int kDesignFileVersion = 2;
inline constexpr const char* kDesignFileSuffix = ".velgora";
// The one rule of a design file's name, for opening, saving and dropping
// alike: it ends in kDesignFileSuffix, in any case. Takes the system's bytes
// of the name.
bool IsDesignFileName(std::string_view path);
// Far above any design this version writes (a few kilobytes); a larger file
// is not read into memory at all.
inline constexpr qint64 kMaxDesignFileBytes = 1024 * 1024;

// Every entry of a design, as the windows show them (EntryTexts), with the
// whole object as the file had it (empty for a new design), so that members
// this version does not know survive a save.
struct DesignEntries : EntryTexts {
  QJsonObject source;
};

// A new design: the main window's starting texts and every other window's
// defaults, the calculator's written in the locale.
DesignEntries DefaultDesignEntries(const NumberLocale& locale);

// The JSON of a design file, as a file holds it, into entries for the locale:
// nothing, with the reason in `reason`, when it is not JSON (with the line and
// column), not a Velgora design, of a newer version, or a member has the
// wrong kind of value. The values themselves are not checked here.
std::optional<DesignEntries> ParseDesignFile(const QByteArray& bytes, const NumberLocale& locale,
                                             std::string& reason);

// The entries as a file holds them: the source object with every known member
// written over it. Nothing, with the reason, when a number text does not read
// as a number in the locale.
std::optional<QByteArray> DesignFileBytes(const DesignEntries& entries, const NumberLocale& locale,
                                          std::string& reason);

enum class EntriesCheck { kAccepted, kRefused, kCancelled };

// Generates the design of entries into record for their checks: the caller's
// Generator over its own sink, so that the caller shows that generation's
// progress, can cancel it and may keep the record. The entries are those the
// design's checks have passed.
using DesignGeneration = std::function<void(const DesignEntries& entries, DesignRecord& record)>;

// A DesignGeneration through sink; a sink of a final type keeps the calls it
// takes at every step inline.
template <std::derived_from<ProgressSink> Sink>
DesignGeneration GenerationThrough(Sink& sink, const NumberLocale& locale) {
  return [&sink, locale](const DesignEntries& entries, DesignRecord& record) {
    GenerateCheckedTexts(entries.design, entries.algorithm, locale, record, sink);
  };
}

// Every check that the windows run on these entries when they are typed, in
// the order the windows run them: the design's (RunInputChecks), the
// calculator's (CheckMaterialTexts), then on a generation of the design into
// `record` the pattern's (ReadPatternOptions) and the fabric's on its pattern
// (ReadFabricOptions), then the flight's (ReadFlightNumber) on every entry
// that is given. Shows the first refusal and
// stops there. kCancelled: the generation was cancelled; nothing shown.
EntriesCheck CheckDesignEntries(const DesignEntries& entries, const NumberLocale& locale,
                                DesignRecord& record, const DesignGeneration& generate,
                                const ShowMessage& show);
template <std::derived_from<ProgressSink> Sink>
EntriesCheck CheckDesignEntries(const DesignEntries& entries, const NumberLocale& locale,
                                DesignRecord& record, Sink& sink, const ShowMessage& show) {
  return CheckDesignEntries(entries, locale, record, GenerationThrough(sink, locale), show);
}

// What opening or saving a file came to: the entries (on opening), or the one
// message that names the file and what is wrong. Neither for a cancelled
// check, which has not succeeded either.
struct DesignFileOutcome {
  std::optional<DesignEntries> entries;
  std::string message;
  bool cancelled = false;
  bool Succeeded() const { return message.empty() && !cancelled; }
};

// Reads and checks the file at path (the system's bytes of the name, as
// the command line gives them); record holds the checked design's
// generation afterwards. Reading never waits: a FIFO, a device or a folder
// is refused with what it is, before a byte is read.
DesignFileOutcome OpenDesignFile(const std::string& path, const NumberLocale& locale,
                                 DesignRecord& record, const DesignGeneration& generate);
template <std::derived_from<ProgressSink> Sink>
DesignFileOutcome OpenDesignFile(const std::string& path, const NumberLocale& locale,
                                 DesignRecord& record, Sink& sink) {
  return OpenDesignFile(path, locale, record, GenerationThrough(sink, locale));
}

// Writes entries that have passed CheckDesignEntries to path, under a
// temporary name beside it renamed over the old file only once complete,
// which keeps the old file's permissions (WriteFileBytes). A failure leaves
// the old file as it was and gives the reason ("Permission denied").
// `cancelled` is asked while a FIFO's reader is awaited.
bool WriteDesignFile(const std::string& path, const DesignEntries& entries,
                     const NumberLocale& locale, std::string& error,
                     const std::function<bool()>& cancelled = {});

// Checks the entries, then writes them (WriteDesignFile).
DesignFileOutcome SaveDesignFile(const std::string& path, const DesignEntries& entries,
                                 const NumberLocale& locale, DesignRecord& record,
                                 const DesignGeneration& generate);
template <std::derived_from<ProgressSink> Sink>
DesignFileOutcome SaveDesignFile(const std::string& path, const DesignEntries& entries,
                                 const NumberLocale& locale, DesignRecord& record, Sink& sink) {
  return SaveDesignFile(path, entries, locale, record, GenerationThrough(sink, locale));
}
