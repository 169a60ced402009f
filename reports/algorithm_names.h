#pragma once

// The algorithm selector's captions, by algorithm index.
inline constexpr const char* kAlgorithmCaptions[] = {"Angle Repetition (3/99)",
                                                     "Tangent Points (10/99)"};
inline constexpr int kDefaultAlgorithmIndex = 1;
