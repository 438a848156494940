#pragma once
// Reading and writing pictures: JPEG through the libjpeg API (every JPEG the
// program writes has quality 95 in best-quality mode), PNG written through
// libpng for speed (no row filter, stored blocks: larger files, same pixels),
// BMP and PNG read and BMP written through Qt. Failures throw IoError naming
// the file.
#include <string>

#include "platform/surface.h"

namespace velumbra {

Surface ReadJpeg(const std::string& path);
void WriteJpeg(const std::string& path, const Surface& picture);

Surface ReadBmp(const std::string& path);
void WriteBmp(const std::string& path, const Surface& picture);

void WritePng(const std::string& path, const Surface& picture);

// BMP, JPEG or PNG by the file's first bytes.
Surface ReadPicture(const std::string& path);

}  // namespace velumbra
