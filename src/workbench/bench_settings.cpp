/*
 * Moves the workbench settings between three places: the spin-edit array BenchSpins, the
 * workspace's analysis fields and ws.SettingsBlock, which the settings file reads and writes.
 * KeepSettings copies spins and fields into the block, RestoreSettings copies them back, clamping
 * only the spin values, and SaveSettingsFile and LoadSettingsFile move the block to and from the
 * file.
 */
#include "workbench/bench_settings.h"

#include <algorithm>

#include "cutter/viewer_settings.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {
// The stretch spin edits (lower, upper) of channels 1..8.
constexpr int LimitSpins[9][2] = {{0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {17, 18}, {19, 20}, {21, 22}};
}  // namespace

BenchSpins SpinsAfterLoading(const Workspace& ws)
{
  BenchSpins spins{};
  // Spin indices come from LimitSpins: channel 6 maps to 17 and 18 because 11..16 hold the channel
  // choices.
  for (std::size_t k = 1; k <= 8; ++k) {
    spins[static_cast<std::size_t>(LimitSpins[k][0])] = ws.Bench.StretchLimits[k].Lower;
    spins[static_cast<std::size_t>(LimitSpins[k][1])] = ws.Bench.StretchLimits[k].Upper;
  }
  spins[11] = 1;
  spins[12] = 4;
  spins[13] = 3;
  spins[14] = 3;
  spins[15] = 2;
  spins[16] = 1;
  return spins;
}

std::array<LimitPair, 9> StretchLimitsOf(const BenchSpins& spins)
{
  std::array<LimitPair, 9> limits{};
  for (std::size_t k = 1; k <= 8; ++k)
    limits[k] = {spins[static_cast<std::size_t>(LimitSpins[k][0])], spins[static_cast<std::size_t>(LimitSpins[k][1])]};
  return limits;
}

int BenchSpinValue(int spin, int entry)
{
  // SpinEdit11..16 choose channels; the others are stretch limits.
  const bool channel = spin >= 11 && spin <= 16;
  // Entry 0 becomes 1 in every spin; 300 becomes 8 in spin 12 and 255 in spin 3.
  return std::clamp(entry, 1, channel ? 8 : 255);
}

void KeepSettings(Workspace& ws, const BenchSpins& spins)
{
  auto& block = ws.SettingsBlock;
  // Spin k lands in entry k - 1, so SpinEdit1 is entry 0 and SpinEdit22 is entry 21.
  for (int k = 1; k <= 22; ++k) block[static_cast<std::size_t>(k - 1)] = spins[static_cast<std::size_t>(k)];
  block[22] = ws.ThresholdMiDi;
  block[23] = ws.ThresholdMaxLik;
  block[24] = ws.ThresholdMaha;
  block[25] = ws.Bench.ClusterMax;
  block[26] = ws.Bench.ClusterRadius;
  for (std::size_t c = 1; c <= 5; ++c) block[26 + c] = ws.ClassifyChannels[c];
  block[49] = ws.Bench.PaletteNumber;
}

BenchSpins RestoreSettings(Workspace& ws)
{
  const auto& block = ws.SettingsBlock;
  BenchSpins spins{};
  for (int k = 1; k <= 22; ++k) spins[static_cast<std::size_t>(k)] = BenchSpinValue(k, block[static_cast<std::size_t>(k - 1)]);
  // Unlike the spin values, these entries are taken as they stand, without clamping.
  ws.ThresholdMiDi = block[22];
  ws.ThresholdMaxLik = block[23];
  ws.ThresholdMaha = block[24];
  ws.Bench.ClusterMax = block[25];
  ws.Bench.ClusterRadius = block[26];
  for (std::size_t c = 1; c <= 5; ++c) ws.ClassifyChannels[c] = block[26 + c];
  ws.Bench.PaletteNumber = block[49];
  return spins;
}

void SaveSettingsFile(const Workspace& ws, const std::string& fileName)
{
  ClearReadOnlyAttribute(ws, fileName);
  WriteSettingsFile(fileName, ws.SettingsBlock);
}

void LoadSettingsFile(Workspace& ws, const std::string& fileName)
{
  ClearReadOnlyAttribute(ws, fileName);
  ReadSettingsFile(fileName, ws.SettingsBlock);
}

}  // namespace velumbra
