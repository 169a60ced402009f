/*
 * Checks the step from the texts typed into the input fields to the numbers of a design. The texts
 * start with defaults, an algorithm maps to its list index and caption and back, and
 * ReadDesignNumbers turns the texts into one optional result. That result is all or nothing: one
 * bad text among those it reads empties it. The precision text is not among them, so it can hold
 * anything without spoiling the rest.
 */
#include "design/inputs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(InputTextsTest, StartAsTheMainWindowsFields) {
  const InputTexts texts;
  EXPECT_EQ(texts.diameter, "100");
  EXPECT_EQ(texts.height, "50");
  EXPECT_EQ(texts.overhang, "10");
  EXPECT_EQ(texts.panels, "8");
  EXPECT_EQ(texts.points, "10");
  EXPECT_EQ(texts.precision, "3");
}

TEST(ProfileAlgorithmTest, ListIndexCaptionAndDefault) {
  struct Case {
    ProfileAlgorithm algorithm;
    int index;
    const char* caption;
  };
  const Case cases[] = {{ProfileAlgorithm::kAngleRepetition, 0, "Angle Repetition (3/99)"},
                        {ProfileAlgorithm::kTangentPoints, 1, "Tangent Points (10/99)"}};
  // Stops the test on a size mismatch, because the loop indexes both arrays with the same i.
  ASSERT_EQ(std::size(kAlgorithms), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(kAlgorithms[i], c.algorithm) << c.caption;
    EXPECT_EQ(ListIndex(c.algorithm), c.index) << c.caption;
    EXPECT_EQ(AlgorithmAtIndex(c.index), c.algorithm) << c.caption;
    EXPECT_STREQ(AlgorithmCaption(c.algorithm), c.caption);
  }
  EXPECT_EQ(kDefaultAlgorithm, ProfileAlgorithm::kTangentPoints);
}

TEST(ProfileAlgorithmTest, EveryIndexButZeroRunsTangentPoints) {
  // Includes both ends of the 16-bit range. Index 0 is left out because it selects
  // kAngleRepetition; index 1 is covered by the table above.
  for (const int index : {-32768, -1, 2, 99, 32767}) {
    EXPECT_EQ(AlgorithmAtIndex(index), ProfileAlgorithm::kTangentPoints) << index;
  }
}

TEST(ReadDesignNumbersTest, ReadsTheTextsAndRoundsTheCountsDown) {
  struct Case {
    const char* name;
    InputTexts texts;
    NumberLocale locale;
    DesignNumbers expected;
  };
  // Counts are floored, not cut toward zero: "8.9" gives 8, but "-0.5" gives -1. The floor comes
  // before the 16-bit check, so "32767.9" passes as 32767. The lengths keep their fractions and
  // may be negative here.
  const Case cases[] = {
      {"ReadDesignNumbers(defaults)", InputTexts{}, {}, {100, 50, 10, 8, 10}},
      {"ReadDesignNumbers(fractions)",
       {"61.5", "30.25", "-4.5", "8.9", "10.5", "2.5"},
       {},
       {61.5, 30.25, -4.5, 8, 10}},
      {"ReadDesignNumbers(decimal comma)",
       {"61,5", "30,25", "4,5", "6,99", "25", "4"},
       {","},
       {61.5, 30.25, 4.5, 6, 25}},
      {"ReadDesignNumbers(largest counts)",
       {"1", "1", "0", "32767.9", "32767", "0"},
       {},
       {1, 1, 0, 32767, 32767}},
      {"ReadDesignNumbers(negative counts)",
       {"1", "1", "0", "-0.5", "-32768", "0"},
       {},
       {1, 1, 0, -1, -32768}},
  };
  for (const Case& c : cases) {
    const std::optional<DesignNumbers> numbers = ReadDesignNumbers(c.texts, c.locale);
    ASSERT_TRUE(numbers) << c.name;
    EXPECT_EQ(numbers->diameter, c.expected.diameter) << c.name;
    EXPECT_EQ(numbers->height, c.expected.height) << c.name;
    EXPECT_EQ(numbers->overhang, c.expected.overhang) << c.name;
    EXPECT_EQ(numbers->panels, c.expected.panels) << c.name;
    EXPECT_EQ(numbers->points, c.expected.points) << c.name;
  }
}

TEST(ReadDesignNumbersTest, NothingForATextThatIsNotANumberOrACountBeyond16Bits) {
  struct Case {
    const char* name;
    // A member pointer lets a row spoil one field while the others keep their readable defaults,
    // so a refusal can only come from that field.
    std::string InputTexts::*field;
    const char* text;
  };
  // "1,5" fails because the default locale reads a point. 32768 and -32769 lie one step outside
  // the 16-bit range.
  const Case cases[] = {
      {"diameter", &InputTexts::diameter, "abc"}, {"height", &InputTexts::height, ""},
      {"overhang", &InputTexts::overhang, "1,5"}, {"panels", &InputTexts::panels, "8x"},
      {"points", &InputTexts::points, "32768"},   {"panels", &InputTexts::panels, "-32769"},
  };
  for (const Case& c : cases) {
    InputTexts texts;
    texts.*c.field = c.text;
    EXPECT_FALSE(ReadDesignNumbers(texts, {})) << c.name << " \"" << c.text << "\"";
  }
  InputTexts noPrecision;
  noPrecision.precision = "not read here";
  EXPECT_TRUE(ReadDesignNumbers(noPrecision, {})) << "the run reads the precision itself";
}

}  // namespace
