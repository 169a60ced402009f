// The papers a pattern is tiled on: one table for the window, the command
// line and the printer's paper.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "design/choice_names.h"
#include "design/units.h"

enum class PaperKind { A4, Letter, A3, Legal, Single };

// Portrait size in millimetres; Single has none of its own.
struct PaperSize {
  double widthMm = 0;
  double heightMm = 0;
};

struct PaperSpec {
  PaperKind kind;
  const char* name;     // as the command line and the settings name it: "a4"
  const char* caption;  // as the window lists it and the summaries name it: "A4"
  PaperSize size;
};

inline constexpr std::array<PaperSpec, 5> kPapers = {{
    {PaperKind::A4, "a4", "A4", {210, 297}},
    {PaperKind::Letter, "letter", "Letter", {8.5 * kMmPerInch, 11 * kMmPerInch}},
    {PaperKind::A3, "a3", "A3", {297, 420}},
    {PaperKind::Legal, "legal", "Legal", {8.5 * kMmPerInch, 14 * kMmPerInch}},
    {PaperKind::Single, "single", "One sheet (true size)", {0, 0}},
}};

// As the design file and velgora-cli name them, in the enum's order.
inline constexpr auto kPaperNames = ChoiceNamesOf<PaperKind>(kPapers);
static_assert(InChoiceOrder(kPapers, &PaperSpec::kind), "kPapers is in PaperKind's order");

// The kind's row of kPapers, and its place there.
const PaperSpec& PaperOf(PaperKind kind);
int PaperIndex(PaperKind kind);
PaperSize PaperSizeOf(PaperKind kind);
// "a4", "letter", "a3", "legal", "single"
std::optional<PaperKind> PaperKindNamed(const std::string& name);
// The kind (not Single) of a paper size in either orientation, within half a
// millimetre on each side; nothing for a size that is none of them.
std::optional<PaperKind> PaperKindOfSize(double widthMm, double heightMm);
// Letter where the locale measures in inches (the United States, Canada,
// Mexico, the Philippines...), A4 elsewhere. Takes a locale name such as
// "en_US.UTF-8" or "de-DE".
PaperKind DefaultPaperFor(const std::string& localeName);
// The locale name that decides the paper as the environment gives it: the
// first of LC_ALL, LC_PAPER and LANG that is set and not empty.
std::optional<std::string> PaperLocaleFromEnvironment();
