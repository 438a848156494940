// The workbench's settings block and its ".EIN" file.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "workbench/bench_settings.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(BenchSettingsTest, FileRoundTripKeepsEntriesThatAreNoNumbers)
{
  test::TempDir dir;
  Workspace ws;
  BenchSpins spins{};
  // Spins 1..22 hold 41..62, so each file line can be traced to its spin; spin 11 is set apart to
  // 2.
  for (int k = 1; k <= 22; ++k) spins[static_cast<std::size_t>(k)] = k + 40;
  spins[11] = 2;
  ws.ThresholdMiDi = 21;
  ws.ThresholdMaxLik = 22;
  ws.ThresholdMaha = 23;
  ws.Bench.ClusterMax = 9;
  ws.Bench.ClusterRadius = 11;
  ws.ClassifyChannels = {0, 7, 6, 5, 4, 3, 0, 0, 0};
  ws.Bench.PaletteNumber = 5;
  KeepSettings(ws, spins);
  // Set after KeepSettings, so the file shows how a negative entry is stored.
  ws.SettingsBlock[40] = -5;
  const std::string file = dir / "klasse.EIN";
  SaveSettingsFile(ws, file);
  const auto lines = files::ReadLines(file);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0], "1041");
  EXPECT_EQ(lines[23], "1022");
  EXPECT_EQ(lines[40], "995");
  EXPECT_EQ(lines[49], "1005");

  // Line 24 holds 1030, line 1 no number: ThresholdMaxLik 30, entry 0 kept.
  auto edited = lines;
  edited[23] = "1030";
  edited[0] = "zehn";
  files::WriteLines(file, edited);
  Workspace other;
  // Preset so that the line "zehn", which is no number, can be seen to leave entry 0 unchanged.
  other.SettingsBlock[0] = 77;
  LoadSettingsFile(other, file);
  // Spin 1 is read from entry 0, so it restores as the kept 77.
  const BenchSpins restored = RestoreSettings(other);
  EXPECT_EQ(other.ThresholdMaxLik, 30);
  EXPECT_EQ(restored[1], 77);
  EXPECT_EQ(restored[11], 2);
  EXPECT_EQ(restored[22], 62);
  EXPECT_EQ(other.Bench.ClusterRadius, 11);
  EXPECT_EQ(other.ClassifyChannels[1], 7);
  EXPECT_EQ(other.ClassifyChannels[5], 3);
  EXPECT_EQ(other.Bench.PaletteNumber, 5);
  EXPECT_EQ(other.SettingsBlock[40], -5);
}

TEST(BenchSettingsTest, RestoredSpinValuesKeepTheirRanges)
{
  // Each spin value is clamped to its own range: 0 rises to 1 for spin 1, 300 falls to 255 for
  // spin 2, 9 falls to 8 for spin 12, and 120 passes unchanged for spin 17.
  EXPECT_EQ(BenchSpinValue(1, 0), 1);
  EXPECT_EQ(BenchSpinValue(2, 300), 255);
  EXPECT_EQ(BenchSpinValue(12, 9), 8);
  EXPECT_EQ(BenchSpinValue(17, 120), 120);
}

}  // namespace
}  // namespace velumbra
