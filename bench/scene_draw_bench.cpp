// Drawing a large scene (9000 x 8000 pixels, seven channels) straight from
// its channel files at zoom 1, 3 and 6, each beside a floor: plain POSIX
// reads of exactly the lines the drawing reads, into one buffer, nothing
// drawn. Both run warm (the files sit in the page cache after writing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cutter/demo_scene.h"
#include "cutter/scene_draw.h"
#include "cutter/scene_files.h"
#include "platform/files.h"
#include "workspace/workspace.h"

namespace {

using namespace velumbra;

constexpr int SceneWidth = 9000;
constexpr int SceneHeight = 8000;
constexpr int BoxWidth = 880;
constexpr int BoxHeight = 608;
constexpr int FirstLine = 1000;
constexpr int FirstPixel = 1000;

// The scene, written once per run into a temporary folder and opened as the
// viewer opens it.
class LargeScene {
 public:
  LargeScene()
  {
    // The index picture writes its count as text, which needs fonts.
    velumbra::bench::EnsureGuiApplication();
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    folder_ = dir_.path().toStdString();
    WriteDemoScene(folder_, SceneWidth, SceneHeight);
    // Write-back of half a gigabyte would otherwise run during the timings.
    ::sync();
    OpenScene(*ws_, files::Join(folder_, "demo1.lan"), BoxWidth, BoxHeight);
    if (!ws_->Viewer.SceneLoaded) throw std::runtime_error("scene not loaded");
  }
  const ViewerState& Viewer() const { return ws_->Viewer; }
  const std::string& Channel(int k) const { return ws_->ChannelFileNames[static_cast<std::size_t>(k)]; }

 private:
  QTemporaryDir dir_;
  std::string folder_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
};

const LargeScene& Scene()
{
  static const LargeScene scene;
  return scene;
}

SceneWindow WindowAt(int zoom) { return SceneWindow{FirstLine, FirstPixel, zoom}; }

// --- Floors ---

// Channel files opened once for plain reads.
class RawFiles {
 public:
  explicit RawFiles(std::initializer_list<int> channels)
  {
    for (int k : channels) {
      const std::string native = files::ToNative(files::Resolve(Scene().Channel(k)));
      const int fd = ::open(native.c_str(), O_RDONLY);
      if (fd < 0) throw std::runtime_error("cannot open " + native);
      fds_.push_back(fd);
    }
  }
  ~RawFiles()
  {
    for (int fd : fds_) ::close(fd);
  }
  RawFiles(const RawFiles&) = delete;
  RawFiles& operator=(const RawFiles&) = delete;
  const std::vector<int>& Fds() const { return fds_; }

 private:
  std::vector<int> fds_;
};

// Reads the lines the drawing reads: picture row y (from 1) shows scene line
// FirstLine + (y - 1) * zoom, for rows y <= box height while
// FirstLine + y * zoom <= LineCount - zoom; every line whole, from each file.
void ReadShownLines(const ViewerState& v, const std::vector<int>& fds, int zoom,
                    std::vector<unsigned char>& line)
{
  const auto bytes = static_cast<std::size_t>(v.PixelsPerLine);
  for (int y = 1; y <= BoxHeight; ++y) {
    if (FirstLine + y * zoom > v.LineCount - zoom) break;
    const off_t at = static_cast<off_t>(FirstLine + (y - 1) * zoom) * v.PixelsPerLine + v.HeaderLength;
    for (int fd : fds) {
      if (::pread(fd, line.data(), bytes, at) != static_cast<ssize_t>(bytes)) std::abort();
      benchmark::DoNotOptimize(line.data());
      benchmark::ClobberMemory();
    }
  }
}

void RunFloor(benchmark::State& state, std::initializer_list<int> channels)
{
  const ViewerState& v = Scene().Viewer();
  const RawFiles raw(channels);
  std::vector<unsigned char> line(static_cast<std::size_t>(v.PixelsPerLine));
  const int zoom = static_cast<int>(state.range(0));
  for (auto _ : state) ReadShownLines(v, raw.Fds(), zoom, line);
}

void BM_FloorChannel(benchmark::State& state) { RunFloor(state, {5}); }
void BM_FloorComposite(benchmark::State& state) { RunFloor(state, {5, 4, 3}); }
void BM_FloorIndex(benchmark::State& state) { RunFloor(state, {4, 3}); }

// --- Drawings ---

void BM_DrawChannel(benchmark::State& state)
{
  const LargeScene& scene = Scene();
  PaletteTable palette{};
  GreyStretchPalette(1, 128, palette);
  Surface picture(BoxWidth, BoxHeight, clWhite);
  const SceneWindow at = WindowAt(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DrawChannel(scene.Viewer(), scene.Channel(5), at, palette, picture);
    benchmark::DoNotOptimize(picture.ScanLine(0));
  }
}

void BM_DrawComposite(benchmark::State& state)
{
  const LargeScene& scene = Scene();
  StretchLut red{}, green{}, blue{};
  StretchTable(1, 128, red);
  StretchTable(1, 128, green);
  StretchTable(1, 128, blue);
  Surface picture(BoxWidth, BoxHeight, clWhite);
  const SceneWindow at = WindowAt(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DrawComposite(scene.Viewer(), scene.Channel(5), scene.Channel(4), scene.Channel(3), at, red, green,
                  blue, picture);
    benchmark::DoNotOptimize(picture.ScanLine(0));
  }
}

void BM_DrawIndex(benchmark::State& state)
{
  const LargeScene& scene = Scene();
  PaletteTable palette{};
  BuildPalette(0, palette);
  Surface picture(BoxWidth, BoxHeight, clWhite);
  const SceneWindow at = WindowAt(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const long count =
        DrawIndex(scene.Viewer(), 1, 45.0f, scene.Channel(4), scene.Channel(3), 180, palette, at, picture);
    benchmark::DoNotOptimize(count);
  }
}

void Zooms(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond); }
BENCHMARK(BM_DrawChannel)->Apply(Zooms);
BENCHMARK(BM_FloorChannel)->Apply(Zooms);
BENCHMARK(BM_DrawComposite)->Apply(Zooms);
BENCHMARK(BM_FloorComposite)->Apply(Zooms);
BENCHMARK(BM_DrawIndex)->Apply(Zooms);
BENCHMARK(BM_FloorIndex)->Apply(Zooms);

}  // namespace
