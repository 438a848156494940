// The principal-component transform ("HaKoTrans") on a full textured
// seven-channel 480 x 480 set: both passes over the files, the eigen
// decomposition and the seven component files written; beside it the floor
// of one pass reading the seven files.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/printer.h"
#include "workbench/principal_components.h"
#include "workspace/workspace.h"
#include "bench_support.h"

namespace {

constexpr int Side = 480;

// Seven channels with texture and some correlation between them.
class PcaSetFolder {
 public:
  PcaSetFolder()
  {
    std::string rows(static_cast<std::size_t>(Side) * Side, '\0');
    for (int k = 1; k <= 7; ++k) {
      for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
          const int shared = (x * 7 + y * 3) % 97;
          const int own = (x * (k + 2) + y * (11 - k) + k * 29) % 61;
          rows[static_cast<std::size_t>(y) * Side + static_cast<std::size_t>(x)] =
              static_cast<char>(30 + shared + own * k / 7);
        }
      velumbra::files::WriteAll(Path() + "/bench" + std::to_string(k) + ".img", rows);
    }
  }
  std::string Path() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
};

// A printer that is never asked: the print option stays off.
class NoPrinter : public velumbra::Printer {
 public:
  int PageWidth() const override { return 1; }
  int PageHeight() const override { return 1; }
  int LineHeight() const override { return 1; }
  void TextOut(int, int, const std::string&) override {}
  void DrawPicture(const velumbra::Rect&, const velumbra::Surface&) override {}

 protected:
  bool DoBegin(const std::string&) override { return false; }
  void DoEnd() override {}
  void DoNewPage() override {}
  void DoSetFont(const velumbra::FontSpec&) override {}
};

// The floor: one pass that reads the seven files (whole, into one buffer,
// every byte looked at once).
long ReadSevenFiles(const std::string& folder)
{
  static std::string bytes(static_cast<std::size_t>(Side) * Side, '\0');
  long sum = 0;
  for (int k = 1; k <= 7; ++k) {
    velumbra::files::BinaryFile file(folder + "/bench" + std::to_string(k) + ".img", velumbra::files::BinaryFile::Mode::Read);
    const std::size_t got = file.Read(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < got; ++i) sum += static_cast<unsigned char>(bytes[i]);
  }
  return sum;
}

// The transform; the counter x_floor is its median CPU time over the
// floor's, both taken side by side.
void BM_PrincipalComponentTransform(benchmark::State& state)
{
  static const PcaSetFolder folder;
  auto ws = std::make_unique<velumbra::Workspace>();
  ws->Bench.SetLoaded = true;
  ws->Bench.Pca.Stretch = state.range(0) != 0;
  for (auto& pair : ws->Bench.StretchLimits) pair = {20, 220};
  ws->SetDir = folder.Path() + "/";
  ws->ChannelFileNames[1] = folder.Path() + "/bench1.IMG";
  NoPrinter printer;
  const auto transform = [&] {
    const velumbra::PcaResult result = velumbra::RunPrincipalComponents(*ws, printer);
    if (result.Status != velumbra::PcaStatus::Done) state.SkipWithError("transform refused");
    benchmark::DoNotOptimize(result.Eigenvalues);
  };
  for (auto _ : state) transform();
  const double run = velumbra::bench::MedianCpuSeconds(9, transform);
  const double floor = velumbra::bench::MedianCpuSeconds(9, [&] { benchmark::DoNotOptimize(ReadSevenFiles(folder.Path())); });
  state.counters["x_floor"] = run / floor;
}
BENCHMARK(BM_PrincipalComponentTransform)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrincipalComponentFloor(benchmark::State& state)
{
  static const PcaSetFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(ReadSevenFiles(folder.Path()));
}
BENCHMARK(BM_PrincipalComponentFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
