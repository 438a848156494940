#pragma once
// Running velumbra-batch inside a test: the exit code and both outputs of
// one command line, and the comparison of a written picture with a shown one.
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "platform/surface.h"

namespace velumbra::batch {

struct Outcome {
  int Code = -1;
  std::string Out;
  std::string Err;
};

inline Outcome RunTool(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  Outcome o;
  o.Code = RunBatch(args, out, err);
  o.Out = out.str();
  o.Err = err.str();
  return o;
}

// Pixels that differ between two pictures of one size; -1 when the sizes differ.
inline int DifferingPixels(const Surface& a, const Surface& b)
{
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) ++differing;
  return differing;
}

}  // namespace velumbra::batch
