/*
 * Collects training samples and builds marking objects for the workspace. A sample copies the five
 * classification channels at one pixel into a class. A marking object is built from clicked
 * vertices that are connected, closed and filled twice: on a picture surface in the object's
 * colour, and in the cube's MarkPlane as ObjectCode(k). CountMarkPixels derives MarkPixelCount
 * from MarkPlane alone, and DeleteMarking undoes an object in both places. Connecting needs two
 * vertices, closing three, and filling also needs the caller's borderClosed flag. CommitTraining
 * and CommitMarkings end a session by copying TrainCount into TrainCountCopy and setting
 * MarkingsPresent false or true.
 */
#include "training/training_input.h"

#include <cmath>
#include <cstdlib>

#include "platform/canvas.h"
#include "training/matrix_routines.h"
#include "workspace/object_colours.h"
#include "workspace/whole_numbers.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// The five slots match the five ClassifyChannels slots that AddTrainingSample reads.
constexpr int StatisticsSlots = 5;

bool IsObject(int k) { return k >= 1 && k <= 8; }

// Draws the polyline through the vertices of object k in its colour; the
// closing line back to vertex 1 when closed.
void DrawPolyline(const Workspace& ws, Surface& picture, int k, bool closed)
{
  const auto kk = static_cast<std::size_t>(k);
  const int n = ws.MarkPointCount[kk];
  Canvas canvas(picture);
  canvas.PenColour = ObjectColour(k);
  canvas.MoveTo(ws.MarkPointX[kk][1], ws.MarkPointY[kk][1]);
  for (std::size_t i = 2; i <= static_cast<std::size_t>(n); ++i) canvas.LineTo(ws.MarkPointX[kk][i], ws.MarkPointY[kk][i]);
  if (closed) canvas.LineTo(ws.MarkPointX[kk][1], ws.MarkPointY[kk][1]);
}

// Writes the segments vertex i -> i + 1 of object k into MarkPlane.
void WritePolyline(Workspace& ws, int k)
{
  const auto kk = static_cast<std::size_t>(k);
  const int n = ws.MarkPointCount[kk];
  // Only segments 1→2 … (n−1)→n are written here; CloseMarkBorder adds the segment back to vertex
  // 1.
  for (int i = 1; i < n; ++i) {
    const auto a = static_cast<std::size_t>(i);
    WriteRasterLine(ws.ChannelCube, ws.MarkPointX[kk][a], ws.MarkPointY[kk][a], ws.MarkPointX[kk][a + 1],
                    ws.MarkPointY[kk][a + 1], ObjectCode(k));
  }
}

int VertexCount(const Workspace& ws, int k)
{
  // The count may come from anywhere in the workspace; only the stored
  // vertices are ever used.
  const int n = ws.MarkPointCount[static_cast<std::size_t>(k)];
  // For example, a count of −3 gives 0, and a count above MaxMarkVertices gives MaxMarkVertices.
  return n < 0 ? 0 : (n > MaxMarkVertices ? MaxMarkVertices : n);
}

}  // namespace

TColor ObjectColour(int k)
{
  return IsObject(k) ? ObjectColours[static_cast<std::size_t>(k)] : clBlack;
}

std::string CutObjectName(const std::string& name) { return name.substr(0, MaxObjectNameLength); }

Surface MakeWorkPicture(const Surface& screen)
{
  Surface picture(WorkPictureWidth, WorkPictureHeight, clWhite);
  // An empty screen leaves the picture plain white.
  if (!screen.IsEmpty()) Canvas(picture).Draw(0, 0, screen);
  return picture;
}

void WriteRasterLine(ChannelCubeRaster& cube, int x1, int y1, int x2, int y2, std::uint8_t value)
{
  const int dx = std::abs(x1 - x2);
  const int dy = std::abs(y1 - y2);
  // A zero-length line writes nothing, not even its single point.
  if (dx + dy == 0) return;

  int x = 0;
  int y = 0;
  int step = 0;
  if (x1 < x2) {
    x = x1;
    y = y1;
    step = y1 > y2 ? -1 : 1;
  } else {
    x = x2;
    y = y2;
    step = y1 < y2 ? -1 : 1;
  }
  auto write = [&] {
    // Each point is clipped on its own, so a line that leaves the raster still writes its
    // in-raster part.
    if (ChannelCubeRaster::InRaster(x, y)) cube.At(ChannelCubeRaster::MarkPlane, x, y) = value;
  };

  const int n = dx > dy ? dx : dy;
  write();
  // For a vertical line with x1 == x2 the walk starts at (x2, y2) and steps toward y1.
  if (dx == 0 || dy == 0) {
    for (int i = 0; i < n; ++i) {
      if (dx == 0) y += step;
      else ++x;
      write();
    }
    return;
  }
  // Error term on the longer axis: the column advances while the error lies
  // below dx, the row whenever it has reached dx.
  int e = n / 2;
  // For a line from (1,1) to (5,3): dx = 4, dy = 2, e = 2. The walk writes (1,1), (2,2), (3,2),
  // (4,3) and (5,3), ending exactly at the far endpoint.
  for (int i = 0; i < n; ++i) {
    if (e < dx) {
      ++x;
      e += dy;
    }
    if (e >= dx) {
      y += step;
      e -= dx;
    }
    write();
  }
}

bool AddTrainingSample(Workspace& ws, int k, int x, int y)
{
  if (!IsObject(k) || !ChannelCubeRaster::InRaster(x, y)) return false;
  auto& training = ws.Training;
  const auto kk = static_cast<std::size_t>(k);
  // A full class rejects further samples instead of overwriting stored ones.
  if (training.TrainCount[kk] >= MaxTrainSamples) return false;

  std::array<std::uint16_t, 6> values{};
  for (std::size_t s = 1; s <= 5; ++s) {
    const int channel = ws.ClassifyChannels[s];
    // A slot whose channel lies outside 1..8 stores 0, which keeps all five slots of a sample
    // filled.
    values[s] = channel >= 1 && channel <= 8 ? ws.ChannelCube.At(channel, x, y) : 0;
  }
  // The count is raised first, so samples are stored 1-based at the new count.
  const auto n = static_cast<std::size_t>(++training.TrainCount[kk]);
  for (std::size_t s = 1; s <= 5; ++s) training.TrainSamples[kk][s][n] = values[s];
  return true;
}

void DiscardTraining(Workspace& ws)
{
  // TrainCountCopy is not touched here; only CopyTrainCounts changes it.
  ClearTrainCounts(ws.Training);
  ClearClassStatistics(ws.Training, StatisticsSlots);
}

void CommitTraining(Workspace& ws, const ObjectNames& names, bool computeStatistics)
{
  if (computeStatistics) {
    ClassCounts counts{};
    for (std::size_t k = 1; k <= 8; ++k) counts[k] = ws.Training.TrainCount[k];
    int error = MatrixOk;
    // The previous statistics are cleared before recomputing, so classes without samples are left
    // with nothing stale.
    ClearClassStatistics(ws.Training, StatisticsSlots);
    ComputeClassStatistics(ws.Training, StatisticsSlots, counts, error);
  }
  ws.ChannelListText.clear();
  CopyTrainCounts(ws);
  for (std::size_t k = 1; k <= 8; ++k) ws.ClassNames[k] = CutObjectName(names[k]);
  // Committing training marks the markings as no longer current, even though MarkPlane keeps its
  // cells.
  ws.MarkingsPresent = false;
}

bool AddMarkVertex(Workspace& ws, Surface& picture, int k, int x, int y)
{
  if (!IsObject(k) || !ChannelCubeRaster::InRaster(x, y)) return false;
  const auto kk = static_cast<std::size_t>(k);
  const int stored = VertexCount(ws, k);
  if (stored >= MaxMarkVertices) return false;
  const auto n = static_cast<std::size_t>(stored + 1);
  // A new vertex marks its own cell in MarkPlane and its pixel in the picture, even before any
  // line is drawn.
  ws.MarkPointCount[kk] = static_cast<std::int32_t>(n);
  ws.MarkPointX[kk][n] = x;
  ws.MarkPointY[kk][n] = y;
  ws.ChannelCube.At(ChannelCubeRaster::MarkPlane, x, y) = ObjectCode(k);
  picture.SetPixel(x, y, ObjectColour(k));
  return true;
}

bool ConnectMarkVertices(Workspace& ws, Surface& picture, int k)
{
  if (!IsObject(k) || VertexCount(ws, k) < 2) return false;
  DrawPolyline(ws, picture, k, false);
  WritePolyline(ws, k);
  return true;
}

bool CloseMarkBorder(Workspace& ws, Surface& picture, int k)
{
  if (!IsObject(k)) return false;
  const int n = VertexCount(ws, k);
  // With exactly two vertices, the raster gets segment 1→2 twice and the picture gets nothing, and
  // the result is false. That result keeps FillMarkArea from running.
  const bool closed = n >= 3;
  if (closed) DrawPolyline(ws, picture, k, true);
  if (n >= 2) {
    WritePolyline(ws, k);
    const auto kk = static_cast<std::size_t>(k);
    const auto last = static_cast<std::size_t>(n);
    WriteRasterLine(ws.ChannelCube, ws.MarkPointX[kk][1], ws.MarkPointY[kk][1], ws.MarkPointX[kk][last],
                    ws.MarkPointY[kk][last], ObjectCode(k));
  }
  return closed;
}

bool FillMarkArea(Workspace& ws, Surface& picture, int k, bool borderClosed)
{
  if (!IsObject(k) || !borderClosed) return false;
  const int n = VertexCount(ws, k);
  if (n <= 2) return false;

  const auto kk = static_cast<std::size_t>(k);
  long long sumX = 0;
  long long sumY = 0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    sumX += ws.MarkPointX[kk][i];
    sumY += ws.MarkPointY[kk][i];
  }
  // Round half to even, as the rest of the program rounds.
  const int cx = static_cast<int>(RoundQuotient(sumX, n));
  const int cy = static_cast<int>(RoundQuotient(sumY, n));

  const TColor colour = ObjectColour(k);
  Canvas canvas(picture);
  canvas.Brush = BrushStyle::Solid;
  canvas.BrushColour = colour;
  canvas.FloodFill(cx, cy, colour, FillStyle::Border);

  const std::uint8_t code = ObjectCode(k);
  // Every in-raster picture pixel of the object's colour becomes its code, including border,
  // vertex and earlier pixels of that colour, not just the newly filled area.
  for (int y = 1; y <= ChannelCubeRaster::Side; ++y) {
    for (int x = 1; x <= ChannelCubeRaster::Side; ++x) {
      if (picture.Pixel(x, y) == colour) ws.ChannelCube.At(ChannelCubeRaster::MarkPlane, x, y) = code;
    }
  }
  return true;
}

void CountMarkPixels(Workspace& ws)
{
  std::array<std::int32_t, 256> histogram{};
  const std::uint8_t* plane = ws.ChannelCube.Plane(ChannelCubeRaster::MarkPlane);
  // One pass over the plane counts every code; each object then reads the count of its own code.
  for (std::size_t i = 0; i < ChannelCubeRaster::PlaneSize; ++i) ++histogram[plane[i]];
  for (std::size_t k = 1; k <= 8; ++k) ws.MarkPixelCount[k] = histogram[ObjectCode(static_cast<int>(k))];
}

void DeleteMarking(Workspace& ws, Surface& picture, const Surface& screen, int k)
{
  if (!IsObject(k)) return;
  const std::uint8_t code = ObjectCode(k);
  std::uint8_t* plane = ws.ChannelCube.Plane(ChannelCubeRaster::MarkPlane);
  for (std::size_t i = 0; i < ChannelCubeRaster::PlaneSize; ++i) {
    if (plane[i] == code) plane[i] = 0;
  }
  // The vertices are discarded too, so a new polygon for this object starts again from vertex 1.
  ws.MarkPointCount[static_cast<std::size_t>(k)] = 0;

  // Row and column 0 lie outside the image raster and keep what they show.
  const TColor colour = ObjectColour(k);
  for (int y = 1; y < picture.Height(); ++y) {
    for (int x = 1; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != colour) continue;
      // Pixels of the object's colour get back the screen image's pixel, or white where the screen
      // does not cover them.
      picture.SetPixel(x, y, screen.Contains(x, y) ? screen.Pixel(x, y) : clWhite);
    }
  }
}

void DiscardMarkings(Workspace& ws)
{
  ws.ChannelCube.ClearPlane(ChannelCubeRaster::MarkPlane);
  for (std::size_t k = 1; k <= 8; ++k) {
    ws.MarkPointCount[k] = 0;
    ws.MarkPixelCount[k] = 0;
    ws.MarkNames[k].clear();
  }
  ws.MarkingsPresent = false;
}

void CommitMarkings(Workspace& ws, const ObjectNames& names)
{
  // TrainCount is copied here as well, so TrainCountCopy stays current after a marking session.
  CopyTrainCounts(ws);
  for (std::size_t k = 1; k <= 8; ++k) ws.MarkNames[k] = CutObjectName(names[k]);
  CountMarkPixels(ws);
  ws.MarkingsPresent = true;
}

void CopyTrainCounts(Workspace& ws)
{
  for (std::size_t k = 1; k <= 8; ++k) ws.TrainCountCopy[k] = ws.Training.TrainCount[k];
}

}  // namespace velumbra
