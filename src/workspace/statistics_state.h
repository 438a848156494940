#pragma once
// The statistics window's state that outlives one window instance: a new
// window shows the texts the last one left.
#include <array>
#include <cstdint>
#include <string>

namespace velumbra {

struct StatisticsState {
  // Pixel counts read from the last marking file, objects 1..8.
  std::array<std::int32_t, 9> MarkFileCount{};
  // The class statistics file last loaded with "NEULADEN".
  std::string StatFileName;
  // Display texts of the means and deviations: [class 1..8][channel slot 1..8].
  std::array<std::array<std::string, 9>, 9> MeanTexts;
  std::array<std::array<std::string, 9>, 9> SigmaTexts;
  // The marking group: pixel count and name of objects 1..8.
  std::array<std::string, 9> CountTexts;
  std::array<std::string, 9> NameTexts;
};

}  // namespace velumbra
