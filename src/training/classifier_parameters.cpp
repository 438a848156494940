#include "training/classifier_parameters.h"

#include <algorithm>
#include <cmath>

namespace velumbra {

namespace {

int Threshold(int value) { return std::clamp(value, ThresholdMin, ThresholdMax); }

}  // namespace

ClassifierParameters ShownParameters(const Workspace& ws)
{
  // A factor far outside the range (or not a number at all) must not
  // overflow the conversion; the spin edit shows one of its ends then.
  const double tenths = std::nearbyint(ws.Training.QuadFactor * 10.0);
  const int factor = !(tenths >= QuadFactorTenthsMin) ? QuadFactorTenthsMin
                     : tenths > QuadFactorTenthsMax   ? QuadFactorTenthsMax
                                                      : static_cast<int>(tenths);
  return {factor, Threshold(ws.ThresholdMiDi), Threshold(ws.ThresholdMaxLik), Threshold(ws.ThresholdMaha)};
}

void TakeOverParameters(Workspace& ws, const ClassifierParameters& parameters)
{
  for (std::size_t k = 1; k <= 8; ++k) ws.TrainCountCopy[k] = ws.Training.TrainCount[k];
  ws.ThresholdMiDi = parameters.ThresholdMiDi;
  ws.ThresholdMaxLik = parameters.ThresholdMaxLik;
  ws.ThresholdMaha = parameters.ThresholdMaha;
  ws.Training.QuadFactor = parameters.QuadFactorTenths / 10.0;
}

}  // namespace velumbra
