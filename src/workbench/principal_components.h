#pragma once
// "HaKoTrans": the principal-component transform of channels 1..7 of the
// loaded IMG set. Works on the channel files on disk, not on ChannelCube:
// one pass accumulates means and covariance, a threshold Jacobi method
// diagonalises the covariance, and a second pass projects every pixel onto
// the sorted, normalised eigenvectors and writes the seven components as a
// new IMG set "HK" + name + k + ".img" beside the loaded one. No widgets here.
//
// Vectors and matrices are 0-based here: index k stands for channel or
// component k + 1.
#include <array>
#include <string>
#include <vector>

#include "workspace/workbench_state.h"

namespace velumbra {

struct Workspace;
class Printer;

constexpr int PcaChannels = 7;
constexpr int PcaSide = 480;
constexpr int PcaPixels = PcaSide * PcaSide;  // the N of the means, whatever the files hold

using PcaVector = std::array<double, PcaChannels>;
using PcaMatrix = std::array<PcaVector, PcaChannels>;

enum class PcaStatus {
  Done,
  NoSetLoaded,     // no set loaded: nothing done
  WrongExtension,  // channel file 1 is not an "img"/"IMG" file: nothing written
  InputMissing,    // one of the seven channel files cannot be opened: nothing written
};

struct PcaResult {
  PcaStatus Status = PcaStatus::NoSetLoaded;
  std::string MissingInput;  // the input that could not be opened

  PcaVector Means{};                // m, over N = 230400 pixels
  PcaMatrix Covariance{};           // C
  PcaMatrix Correlation{};          // R; 0 in the rows and columns of zero-variance channels
  PcaVector UnsortedEigenvalues{};  // the diagonal the rotations leave, channel order
  PcaVector Eigenvalues{};          // sorted, largest first
  PcaMatrix Eigenvectors{};         // [k][i]: component k of the normalised eigenvector i
  PcaVector TransformedMeans{};     // m'
  std::vector<int> ZeroVarianceChannels;  // 1..7, channels whose values never vary

  int RowsRead = 0;                       // rows of channel file 1 taken (at most 480)
  std::vector<std::string> FilesWritten;  // the seven component files, then the description copies
  bool Printed = false;                   // the matrices went to the printer
};

// The threshold Jacobi method (epsilon 1.0E-9) on the symmetric matrix a:
// a ends (nearly) diagonal with the eigenvalues on its diagonal, v (started
// as the identity) holds the eigenvectors as columns, in the order of the
// diagonal. Returns the number of rotations.
int DiagonaliseJacobi(PcaMatrix& a, PcaMatrix& v);

// The base the seven input files share: ChannelFileNames[1] without its
// last five characters ("…/scene1.IMG" -> "…/scene").
std::string PcaInputStem(const Workspace& ws);
// Output file k (1..7): SetDir + "HK" + name + k + ".img".
std::string PcaOutputName(const Workspace& ws, int k);

// Runs the transform with the options in ws.Bench.Pca. stretchLimits are the
// channels' lower/upper stretch values (slots 1..7 used), the workbench's
// stretch spin edits; they only matter with the stretch option on. With the
// print option on the matrices are printed; a cancelled print dialog prints
// nothing but the files stay written. I/O errors throw IoError.
PcaResult RunPrincipalComponents(Workspace& ws, Printer& printer, const std::array<LimitPair, 9>& stretchLimits);
// The same with the stretch limits set when the set was loaded.
PcaResult RunPrincipalComponents(Workspace& ws, Printer& printer);

}  // namespace velumbra
