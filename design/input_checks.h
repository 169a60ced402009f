// The checks that stand between the six typed inputs and a generation.
//
// Each check reads its field texts as numbers (number_reading.h), shows one
// message through ShowMessage and returns false when the input cannot be
// generated, or returns true and shows nothing. RunInputChecks runs them in
// the fixed order and stops at the first failure; the caller generates only
// when it returns true. The checks keep no state and touch no design record.
#pragma once

#include <functional>
#include <string>

#include "design/inputs.h"
#include "design/number_locale.h"
#include "design/show_message.h"

// Bounds that no real parachute comes near, well inside what the arithmetic
// survives: lengths below about 1e-150 cm put their squares in the subnormal
// range, where Angle Repetition sweeps forever and Tangent Points stalls, and
// lengths above about 1e100 cm overflow the volume. The tighter upper bound
// and the smallest overhang bound the overhang area's rounding error, with a
// panel at most 10472 cm wide (10000 cm, three panels). At 0.1 cm the area is
// the small difference of two terms of about w^3 / (16 * overhang), off by
// about 1e-5 cm^2. Just short of half the width the arcsine of an argument
// near 1 loses digits: 43064272.315 cm^2 where the exact value of the same
// formula is 43064272.619, 0.30 cm^2 or a relative 7e-9, more than the
// 0.01 cm^2 the reports show.
inline constexpr double kMinLength = 0.0001;
inline constexpr double kMaxLength = 10000;
inline constexpr double kMinOverhang = 0.1;

// Why a generated design cannot be cut or flown: a profile so coarse that
// the panel's outline crosses its centre line, which leaves areas of no
// sign to trust.
inline constexpr const char* kOutlineCrossesCentreLine =
    "the panel's outline crosses its centre line.  Generate the design again with a higher "
    "precision factor.";

// The sentence that follows "... is not a number." when the text would read
// as a number with the other decimal separator: two spaces, then
// Use "," as the decimal separator. (with the locale's). Empty otherwise.
std::string SeparatorAdvice(const std::string& text, const NumberLocale& locale);

bool CheckDiameter(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show);
bool CheckHeight(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show);
bool CheckPanels(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show);
// Reads the diameter and panels texts too: run it after their checks.
bool CheckOverhang(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show);
bool CheckPoints(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show);
bool CheckPrecision(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show);

// Tangent Points counts its steps in 32 bits; any algorithm index other than
// 0 runs it. Angle Repetition always passes.
bool CheckStepCounts(const InputTexts& texts, const NumberLocale& locale, int algorithmIndex,
                     const ShowMessage& show);

// Diameter, height, panels, overhang, points, precision, then the step
// counts; stops at the first that fails, so at most one message is shown.
bool RunInputChecks(const InputTexts& texts, const NumberLocale& locale, int algorithmIndex,
                    const ShowMessage& show);
