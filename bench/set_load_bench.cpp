// Loading a full eight-channel 480 x 480 set with automatic stretch limits,
// against a floor of reading the same eight files into one buffer with
// plain read().
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "workbench/set_loader.h"
#include "workspace/workspace.h"

namespace {

// Each channel file holds 480 * 480 = 230,400 bytes, one per pixel, with nothing before them.
constexpr int Side = 480;

// The set is written once, in lower case as cut sets are, with its title line.
class SetFolder {
 public:
  // Writes bench1.img to bench8.img and a bench1.doc title file into a temporary folder kept alive
  // by the object; names_ keeps the eight paths in channel order for the floor.
  SetFolder()
  {
    std::string rows(static_cast<std::size_t>(Side) * Side, '\0');
    for (int k = 1; k <= 8; ++k) {
      // The value (x*7 + y*3 + k*29) % 250 + 1 lies in 1..250, never 0; for example x=0, y=0, k=1
      // gives 30.
      for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
          rows[static_cast<std::size_t>(y) * Side + static_cast<std::size_t>(x)] =
              static_cast<char>((x * 7 + y * 3 + k * 29) % 250 + 1);
      const std::string name = Path() + "/bench" + std::to_string(k) + ".img";
      velumbra::files::WriteAll(name, rows);
      names_.push_back(name);
    }
    velumbra::files::WriteLines(Path() + "/bench1.doc", {"satellit: LANDSAT5 12-05-2003 KAN1", "kanal   : 1"});
  }
  std::string Path() const { return dir_.path().toStdString(); }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  QTemporaryDir dir_;
  std::vector<std::string> names_;
};

const SetFolder& Folder()
{
  // Built on the first call and shared by all four benchmarks, so the files are written once.
  static const SetFolder folder;
  return folder;
}

void BM_LoadSetWithAutoStretch(benchmark::State& state)
{
  const std::string chosen = Folder().Path() + "/bench1.img";
  // Every iteration loads into this same workspace rather than a fresh one.
  auto ws = std::make_unique<velumbra::Workspace>();
  for (auto _ : state) {
    const velumbra::SetLoadOutcome outcome = velumbra::LoadChannelSet(*ws, chosen);
    // The limits are computed from the outcome's kind, so they must follow the load.
    velumbra::ComputeStretchLimits(*ws, outcome.Kind, true);
    benchmark::DoNotOptimize(ws->Bench.StretchLimits);
  }
}
BENCHMARK(BM_LoadSetWithAutoStretch)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The parts: the load alone, and the histogram of one plane.
void BM_LoadSetOnly(benchmark::State& state)
{
  const std::string chosen = Folder().Path() + "/bench1.img";
  auto ws = std::make_unique<velumbra::Workspace>();
  for (auto _ : state) {
    const velumbra::SetLoadOutcome outcome = velumbra::LoadChannelSet(*ws, chosen);
    benchmark::DoNotOptimize(outcome.ChannelFilesFound);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadSetOnly)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_AutoStretchOnePlane(benchmark::State& state)
{
  auto ws = std::make_unique<velumbra::Workspace>();
  // Loaded once, outside the loop, so only the histogram of plane 1 is timed.
  velumbra::LoadChannelSet(*ws, Folder().Path() + "/bench1.img");
  for (auto _ : state) benchmark::DoNotOptimize(velumbra::AutoStretch(ws->ChannelCube, 1, 3).Lower);
}
BENCHMARK(BM_AutoStretchOnePlane)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReadEightFilesFloor(benchmark::State& state)
{
  // One buffer for all eight files, 8 * 230,400 = 1,843,200 bytes, each file placed after the
  // previous one.
  std::vector<char> buffer(static_cast<std::size_t>(8) * Side * Side);
  const std::vector<std::string>& names = Folder().Names();
  for (auto _ : state) {
    char* at = buffer.data();
    for (const std::string& name : names) {
      const int fd = ::open(name.c_str(), O_RDONLY);
      if (fd < 0) {
        // A file that cannot be opened ends the benchmark with an error instead of timing partial
        // reads.
        state.SkipWithError("cannot open a channel file");
        return;
      }
      std::size_t left = static_cast<std::size_t>(Side) * Side;
      // read may return fewer bytes than asked, so this loops until the file's share is filled; 0
      // or an error ends it early, and the next file starts where this one stopped.
      while (left > 0) {
        const ssize_t got = ::read(fd, at, left);
        if (got <= 0) break;
        at += got;
        left -= static_cast<std::size_t>(got);
      }
      ::close(fd);
    }
    // Keeps the compiler from dropping the reads as unused.
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadEightFilesFloor)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
