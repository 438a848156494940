/*
 * Zeroes one plane or the whole raster, which leaves each cleared plane counted as not loaded.
 */
#include "workspace/channel_cube.h"

#include <algorithm>

namespace velumbra {

void ChannelCubeRaster::ClearPlane(int plane)
{
  // Plane numbers outside 0..10 are ignored without error.
  if (plane < 0 || plane >= PlaneCount) return;
  std::uint8_t* first = Plane(plane);
  std::fill(first, first + PlaneSize, std::uint8_t{0});
}

void ChannelCubeRaster::Clear()
{
  std::fill(cells_.begin(), cells_.end(), std::uint8_t{0});
}

}  // namespace velumbra
