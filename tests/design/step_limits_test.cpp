/*
 * Checks that a number of points and a precision are accepted only while the step counts they lead
 * to fit in 32 bits, with cases close to both sides of the limit.
 */
#include "design/step_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct StepCase {
  const char* name;
  int16_t points;
  double precision;
  bool fits;
};

class StepCountsFitTest : public testing::TestWithParam<StepCase> {};

// Three points divide the limit by 2, giving 1,073,741,823: 10^9.03 is about 1,071,519,305 and
// fits, 10^9.04 is about 1,096,478,196 and does not. NaN and infinity must answer false.
TEST_P(StepCountsFitTest, AnswersWhetherBothCountsFitIn32Bits) {
  const StepCase& c = GetParam();
  EXPECT_EQ(StepCountsFit(c.points, c.precision), c.fits);
}

// 2,147,483,647 / 9 = 238,609,294.1 -> 10 points fit while floor(10^p) <= 238,609,294.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepCountsFitTest,
    testing::Values(StepCase{"Default_10_3", 10, 3, true}, StepCase{"Ten_8_37", 10, 8.37, true},
                    StepCase{"Ten_8_38", 10, 8.38, false}, StepCase{"Three_9_03", 3, 9.03, true},
                    StepCase{"Three_9_04", 3, 9.04, false}, StepCase{"Three_10", 3, 10, false},
                    StepCase{"Max_Points_Precision_4", 32767, 4, true},
                    StepCase{"Max_Points_Precision_5", 32767, 5, false},
                    StepCase{"Nan", 10, std::nan(""), false},
                    StepCase{"Infinite", 10, std::numeric_limits<double>::infinity(), false}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
