// The classifier parameters as the statistics window shows and hands them
// over: values outside the spin edits' ranges arrive as the ends of the
// ranges, the same in the window and in the core that velumbra-batch uses.
#include "training/classifier_parameters.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <cmath>
#include <limits>

#include "support/test_context.h"
#include "training/statistics_window.h"

namespace velumbra {
namespace {

// One row of the table: the values put into the workspace (the factor as a double) and the
// ClassifierParameters expected back, where the factor is shown in tenths, so 2.2 becomes 22.
struct ParameterCase {
  const char* Label;
  double QuadFactor;
  int MiDi, MaxLik, Maha;
  ClassifierParameters Shown;
};

// gtest uses this overload to print a failing parameter by its label instead of its raw bytes.
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.Label; }

class ShownParametersTest : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ShownParametersTest, CoreShowsWhatTheSpinEditsShowAndReturnHandsThatOver)
{
  const ParameterCase& c = GetParam();
  test::TestContext app;
  Workspace& ws = *app.ws_;
  ws.Training.QuadFactor = c.QuadFactor;
  ws.ThresholdMiDi = c.MiDi;
  ws.ThresholdMaxLik = c.MaxLik;
  ws.ThresholdMaha = c.Maha;
  // A trained count in class 3 lets the end of the test check that handing over copies TrainCount
  // into TrainCountCopy.
  ws.Training.TrainCount[3] = 12;

  // Per the cases, the factor is clamped to 10..35 tenths, with NaN giving 10 and 1e300 giving 35.
  // Each threshold is clamped to 1..255. 1.25 gives 12 because 12.5 tenths rounds to even.
  const ClassifierParameters shown = ShownParameters(ws);
  EXPECT_EQ(shown.QuadFactorTenths, c.Shown.QuadFactorTenths);
  EXPECT_EQ(shown.ThresholdMiDi, c.Shown.ThresholdMiDi);
  EXPECT_EQ(shown.ThresholdMaxLik, c.Shown.ThresholdMaxLik);
  EXPECT_EQ(shown.ThresholdMaha, c.Shown.ThresholdMaha);

  // The window built on the same context must start with exactly the values the core computed.
  TSTATIS window(app.ctx_);
  EXPECT_EQ(window.SpinEdit1->value(), shown.QuadFactorTenths);
  EXPECT_EQ(window.SpinEdit2->value(), shown.ThresholdMiDi);
  EXPECT_EQ(window.SpinEdit3->value(), shown.ThresholdMaxLik);
  EXPECT_EQ(window.SpinEdit4->value(), shown.ThresholdMaha);

  // Leaving the window writes its spin edits back into ws. Doing the same through
  // TakeOverParameters on a fresh workspace must give equal results, so both paths keep one rule.
  window.OnButton4Click();  // zurück
  Workspace direct;
  direct.Training.TrainCount[3] = 12;
  TakeOverParameters(direct, shown);
  EXPECT_DOUBLE_EQ(ws.Training.QuadFactor, direct.Training.QuadFactor);
  EXPECT_DOUBLE_EQ(direct.Training.QuadFactor, shown.QuadFactorTenths / 10.0);
  EXPECT_EQ(ws.ThresholdMaha, direct.ThresholdMaha);
  EXPECT_EQ(direct.TrainCountCopy[3], 12);
  EXPECT_EQ(ws.TrainCountCopy, direct.TrainCountCopy);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShownParametersTest,
    ::testing::Values(ParameterCase{"InsideTheRanges", 2.2, 1, 128, 255, {22, 1, 128, 255}},
                      ParameterCase{"HalfTenthRoundsToEven", 1.25, 20, 20, 20, {12, 20, 20, 20}},
                      ParameterCase{"BelowTheRanges", 0.5, 0, -3, 0, {10, 1, 1, 1}},
                      ParameterCase{"AboveTheRanges", 25.5, 300, 256, 65535, {35, 255, 255, 255}},
                      ParameterCase{"FactorNotANumber", std::numeric_limits<double>::quiet_NaN(), 20, 20, 20,
                                    {10, 20, 20, 20}},
                      ParameterCase{"FactorHuge", 1e300, 20, 20, 20, {35, 20, 20, 20}}),
    [](const auto& info) { return info.param.Label; });

}  // namespace
}  // namespace velumbra
