#pragma once
// Settings files (".ein", "muster.ein"): exactly 50 lines, line i holding
// entry i of the settings block plus 1000 as a plain decimal number.
#include <array>
#include <cstdint>
#include <string>

namespace velumbra {

using SettingsArray = std::array<std::int32_t, 50>;

// Reads up to 50 lines; a line that is not a number, and a missing line,
// leave their entry unchanged. Throws IoError when the file cannot be read.
void ReadSettingsFile(const std::string& fileName, SettingsArray& block);
void WriteSettingsFile(const std::string& fileName, const SettingsArray& block);

}  // namespace velumbra
