#pragma once
// The workbench's settings: "Merken" keeps the spin edits and the analysis
// values in the settings block, "Holen" gives them back, "Speichern" and
// "Laden" write and read the block as a settings file (".EIN", 50 lines of
// entry + 1000).
//
// Entries: 0..21 SpinEdit1..SpinEdit22 (stretch limits, histogram channel,
// channels A and B, composite R, G, B), 22..24 the MiDi, Maxlik and Maha
// thresholds, 25 and 26 the clustering's most clusters and radius, 27..31
// the five classification channels, 49 the palette number.
#include <array>
#include <string>

#include "workspace/workbench_state.h"

namespace velumbra {

struct Workspace;

// The values of SpinEdit1..SpinEdit22 at [1..22]; [0] unused.
using BenchSpins = std::array<int, 23>;

// The spin edits as the workbench shows them right after loading a set: the
// set's stretch limits, histogram channel 1, channels A and B 4 and 3, the
// composite 3, 2, 1.
BenchSpins SpinsAfterLoading(const Workspace& ws);
// The stretch limits of channels 1..8 that the spin edits hold.
std::array<LimitPair, 9> StretchLimitsOf(const BenchSpins& spins);

// The range of the workbench's spin edit number: a value from the settings
// is held to it, as the spin edit holds what it is given.
int BenchSpinValue(int spin, int entry);

// "Merken": entries 0..31 and 49 from the spin edits and the workspace.
void KeepSettings(Workspace& ws, const BenchSpins& spins);
// "Holen": the workspace values take their entries; returns the spin edits'
// new values (held to their ranges). The cluster spin edits (23, 24) are not
// among them, so the next clustering reads its spin edits again.
BenchSpins RestoreSettings(Workspace& ws);

// "Speichern": the whole block into the file (replaced as a whole).
void SaveSettingsFile(const Workspace& ws, const std::string& fileName);
// "Laden": reads the file into the block; a line that is not a whole number
// keeps its entry. Throws IoError when the file cannot be read.
void LoadSettingsFile(Workspace& ws, const std::string& fileName);

}  // namespace velumbra
