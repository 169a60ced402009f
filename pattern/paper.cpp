/*
 * Finds a paper in the kPapers table by kind, name or measured size, and picks a default paper
 * from a locale name. The locale that PaperLocaleFromEnvironment returns can be handed to
 * DefaultPaperFor, which falls back to A4.
 */
#include "pattern/paper.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

// A printer reports its paper in its own units, rounded.
constexpr double kSamePaperMm = 0.5;

}  // namespace

const PaperSpec& PaperOf(PaperKind kind) {
  return kPapers[static_cast<std::size_t>(PaperIndex(kind))];
}

int PaperIndex(PaperKind kind) {
  // A kind without a row ends at index 0, so PaperOf never indexes outside the table.
  for (std::size_t i = 0; i < kPapers.size(); ++i) {
    if (kPapers[i].kind == kind) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

PaperSize PaperSizeOf(PaperKind kind) {
  return PaperOf(kind).size;
}

std::optional<PaperKind> PaperKindNamed(const std::string& name) {
  for (const PaperSpec& paper : kPapers) {
    // The match is exact and case-sensitive: "a4" is found, "A4" is not.
    if (name == paper.name) {
      return paper.kind;
    }
  }
  return std::nullopt;
}

std::optional<PaperKind> PaperKindOfSize(double widthMm, double heightMm) {
  const double shortSide = std::fmin(widthMm, heightMm);
  const double longSide = std::fmax(widthMm, heightMm);
  for (const PaperSpec& paper : kPapers) {
    // Letter reported as 279 x 216 is sorted to 216 x 279, off by 0.1 and 0.4 mm, and matches.
    // Single is skipped because its 0 x 0 would match a size near zero.
    if (paper.kind != PaperKind::Single &&
        std::fabs(paper.size.widthMm - shortSide) < kSamePaperMm &&
        std::fabs(paper.size.heightMm - longSide) < kSamePaperMm) {
      return paper.kind;
    }
  }
  return std::nullopt;
}

PaperKind DefaultPaperFor(const std::string& localeName) {
  // The territory: two letters after the language, "en_US.UTF-8" or "es-MX".
  const std::size_t sep = localeName.find_first_of("_-");
  // Needs two characters after the separator: "C" and "en_U" end here.
  if (sep == std::string::npos || sep + 3 > localeName.size()) {
    return PaperKind::A4;
  }
  std::string territory = localeName.substr(sep + 1, 2);
  if (sep + 3 < localeName.size() &&
      std::isalpha(static_cast<unsigned char>(localeName[sep + 3]))) {
    return PaperKind::A4;  // a script such as "sr_Latn", not a territory
  }
  for (char& ch : territory) {
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  // Where Letter is the common paper, as the C library's locales have it.
  static const char* const kLetter[] = {"US", "CA", "MX", "PH", "PR", "BO", "CL",
                                        "CO", "CR", "GT", "NI", "PA", "SV", "VE"};
  for (const char* code : kLetter) {
    if (territory == code) {
      return PaperKind::Letter;
    }
  }
  return PaperKind::A4;
}

std::optional<std::string> PaperLocaleFromEnvironment() {
  // A set "C" also ends the search: LC_ALL=C gives A4 even when LANG is "en_US.UTF-8".
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != 0) {
      return value;
    }
  }
  return std::nullopt;
}
