#pragma once
// The channel raster of the loaded set: 11 planes of 480 x 480 bytes in one
// contiguous block. Plane p, column x, row y (x, y = 1..480) lies at
// p * 230400 + (x - 1) * 480 + (y - 1): a plane is stored column by column.
//   plane 0      PointPlane  markers of point records and photographs
//   planes 1..8  the channels of the loaded set
//   plane 9      MarkPlane   marking raster
//   plane 10     ClassPlane  result of the supervised classifiers
// A plane whose first cell (1, 1) is 0 counts as not loaded.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velumbra {

class ChannelCubeRaster {
 public:
  static constexpr int Side = 480;
  static constexpr int PlaneCount = 11;
  static constexpr std::size_t PlaneSize = 230400;
  static constexpr int PointPlane = 0;
  static constexpr int MarkPlane = 9;
  static constexpr int ClassPlane = 10;

  ChannelCubeRaster() : cells_(PlaneCount * PlaneSize, 0) {}

  static constexpr std::size_t Offset(int plane, int x, int y)
  {
    return static_cast<std::size_t>(plane) * PlaneSize +
           static_cast<std::size_t>(x - 1) * Side + static_cast<std::size_t>(y - 1);
  }
  static constexpr bool InRaster(int x, int y) { return x >= 1 && x <= Side && y >= 1 && y <= Side; }

  std::uint8_t& At(int plane, int x, int y) { return cells_[Offset(plane, x, y)]; }
  std::uint8_t At(int plane, int x, int y) const { return cells_[Offset(plane, x, y)]; }

  std::uint8_t* Plane(int plane) { return cells_.data() + static_cast<std::size_t>(plane) * PlaneSize; }
  const std::uint8_t* Plane(int plane) const
  {
    return cells_.data() + static_cast<std::size_t>(plane) * PlaneSize;
  }
  std::uint8_t* Data() { return cells_.data(); }
  const std::uint8_t* Data() const { return cells_.data(); }

  bool PlaneLoaded(int plane) const { return At(plane, 1, 1) != 0; }
  void ClearPlane(int plane);
  void Clear();

 private:
  std::vector<std::uint8_t> cells_;
};

}  // namespace velumbra
