// What a design starts from: the six input texts with the main window's
// starting texts, the two profile algorithms of the main window's list, and
// the step from texts the checks have accepted (input_checks.h) to the
// numbers that GenerateParachute takes. The main window, the command-line
// tool, the tests and the benchmarks all take them from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "design/choice_names.h"
#include "design/number_locale.h"

// The texts as typed; by default the main window's starting texts.
struct InputTexts {
  std::string diameter = "100";
  std::string height = "50";
  std::string overhang = "10";
  std::string panels = "8";
  std::string points = "10";
  std::string precision = "3";
};

// The profile algorithms, in the order of the main window's list.
enum class ProfileAlgorithm { kAngleRepetition, kTangentPoints };

inline constexpr ProfileAlgorithm kAlgorithms[] = {ProfileAlgorithm::kAngleRepetition,
                                                   ProfileAlgorithm::kTangentPoints};
// As the design file names them.
inline constexpr ChoiceNames<ProfileAlgorithm, 2> kAlgorithmNames{{"angle", "tangent"}};
// The list starts on Tangent Points.
inline constexpr ProfileAlgorithm kDefaultAlgorithm = ProfileAlgorithm::kTangentPoints;

// The algorithm's place in the list.
constexpr int ListIndex(ProfileAlgorithm algorithm) {
  return algorithm == ProfileAlgorithm::kAngleRepetition ? 0 : 1;
}
// Index 0 runs Angle Repetition; any other index runs Tangent Points.
constexpr ProfileAlgorithm AlgorithmAtIndex(int index) {
  return index == 0 ? ProfileAlgorithm::kAngleRepetition : ProfileAlgorithm::kTangentPoints;
}
// The list's caption, which the analysis names too.
constexpr const char* AlgorithmCaption(ProfileAlgorithm algorithm) {
  return algorithm == ProfileAlgorithm::kAngleRepetition ? "Angle Repetition (3/99)"
                                                         : "Tangent Points (10/99)";
}

// The five numbers of a generation; the precision factor is read by the run.
struct DesignNumbers {
  double diameter = 0;
  double height = 0;
  double overhang = 0;
  int16_t panels = 0;
  int16_t points = 0;
  bool operator==(const DesignNumbers&) const = default;
};

// The texts as numbers, the counts rounded down. Nothing when a text is not a
// number or a count does not fit in 16 bits, which the checks have refused.
std::optional<DesignNumbers> ReadDesignNumbers(const InputTexts& texts, const NumberLocale& locale);
