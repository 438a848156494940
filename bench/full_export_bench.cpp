// The full-resolution export ("MSG-->JPG") of a 3712 x 3712 composite from a
// seven-channel RAW scene: the scene drawn at every pixel and written as a
// JPEG file of quality 95, beside its floor: the same RGB picture encoded
// with libjpeg at the same settings into memory, nothing drawn, no file.
// With VELUMBRA_EXPORT_PPM set, the picture is also written there as a PPM
// file, for comparing with other encoders.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench_support.h"
#include "cutter/scene_files.h"
#include "cutter/viewer_outputs.h"
#include "platform/files.h"
#include "workspace/workspace.h"

namespace {

using namespace velumbra;

// Side of the square export and of every channel file: 3712 x 3712 = 13,778,944 bytes per channel.
constexpr int Size = 3712;

// Builds the test scene once: seven RAW channel files in a temporary folder, opened into a
// workspace shown as a composite, with fixed viewer controls; the folder lives as long as the
// object.
class MsgScene {
 public:
  MsgScene()
  {
    velumbra::bench::EnsureGuiApplication();
    // Nothing can be written without the folder, so construction stops here.
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    folder_ = dir_.path().toStdString();
    std::string bytes(static_cast<std::size_t>(Size) * Size, '\0');
    // Each byte is 1 + (...) % 250, so 1..250, never 0; the (x/64 + y/48) blocks give each channel
    // a coarse pattern scaled by k.
    for (int k = 1; k <= 7; ++k) {
      for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
          bytes[static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)] =
              static_cast<char>(1 + (x * k / 7 + y * (8 - k) / 5 + ((x / 64 + y / 48) % 5) * 17 * k +
                                     ((x * 31 + y * 17) % 13)) % 250);
      files::WriteAll(files::Join(folder_, "msg0" + std::to_string(k) + ".raw"), bytes);
    }
    ::sync();
    // The sync before this flushes the seven files, about 96 MB, so their write-back does not fall
    // into the timings; the scene is opened by its first file, msg01.raw, in the same 880 x 608
    // box as the scene-drawing benchmark.
    OpenScene(*ws_, files::Join(folder_, "msg01.raw"), 880, 608);
    if (!ws_->Viewer.SceneLoaded) throw std::runtime_error("scene not loaded");
    ws_->Viewer.ViewMode = ViewComposite;
    for (auto [spin, value] : {std::pair{14, 3}, std::pair{15, 2}, std::pair{16, 1}, std::pair{2, 250},
                               std::pair{4, 250}, std::pair{6, 250}})
      controls_.Set(spin, value);
  }
  const Workspace& Ws() const { return *ws_; }
  const ViewerControls& Controls() const { return controls_; }
  std::string Output() const { return files::Join(folder_, "export.jpg"); }

 private:
  QTemporaryDir dir_;
  std::string folder_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  ViewerControls controls_;
};

const MsgScene& Scene()
{
  // Built on first use and shared by both benchmarks, so the files are written once per run.
  static const MsgScene scene;
  return scene;
}

void BM_FullResolutionExport(benchmark::State& state)
{
  const MsgScene& scene = Scene();
  const ExportSize size{Size, Size};
  // The start is found once, outside the loop, so each iteration times only drawing and saving.
  const ExportStart start = *ExportStartFor(scene.Ws().Viewer, size, 400, 300);
  for (auto _ : state) {
    const Surface picture = DrawFullResolution(scene.Ws(), scene.Controls(), start, size);
    SaveJpegPicture(scene.Output(), picture);
  }
  // Every iteration overwrites the same export.jpg, so this is the size of the last file, or 0 if
  // it cannot be read.
  state.counters["bytes"] = static_cast<double>(files::SizeOf(scene.Output()).value_or(0));
}
BENCHMARK(BM_FullResolutionExport)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The floor: libjpeg on a packed RGB buffer, quality 95 (baseline tables),
// the accurate integer DCT, optimised Huffman tables, into memory.
void BM_JpegFloor(benchmark::State& state)
{
  const MsgScene& scene = Scene();
  // The picture is drawn once, outside the timing, so only the encoding is measured.
  const Surface picture = DrawFullResolution(scene.Ws(), scene.Controls(), ExportStart{}, ExportSize{Size, Size});
  std::vector<unsigned char> rgb(static_cast<std::size_t>(Size) * Size * 3);
  for (int y = 0; y < Size; ++y) {
    const std::uint32_t* row = picture.ConstScanLine(y);
    unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * Size * 3;
    for (int x = 0; x < Size; ++x, out += 3) {
      // Each 32-bit pixel is unpacked as red from bits 16..23, green from 8..15 and blue from
      // 0..7; the top byte is dropped.
      out[0] = static_cast<unsigned char>(row[x] >> 16);
      out[1] = static_cast<unsigned char>(row[x] >> 8);
      out[2] = static_cast<unsigned char>(row[x]);
    }
  }
  // A failed open is skipped without a message.
  if (const char* ppm = std::getenv("VELUMBRA_EXPORT_PPM")) {
    if (std::FILE* f = std::fopen(ppm, "wb")) {
      std::fprintf(f, "P6\n%d %d\n255\n", Size, Size);
      std::fwrite(rgb.data(), 1, rgb.size(), f);
      std::fclose(f);
    }
  }
  // Declared outside the loop so the counter reports the size of the last encoded image.
  unsigned long length = 0;
  for (auto _ : state) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    length = 0;
    // libjpeg allocates the buffer itself and sets length when compression finishes; the buffer is
    // freed after destroy in each iteration.
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = Size;
    info.image_height = Size;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      // Rows are fed one at a time from the packed buffer, 3 * 3712 = 11,136 bytes apart.
      JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * Size * 3;
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
  state.counters["bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_JpegFloor)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
