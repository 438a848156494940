#pragma once
// Writing the program's pictures: a read-only file is made writable first
// when the user allowed it ("SchreibEntEIN"), a missing last folder (a set's
// "satbild" or "doku") is made, and the file is written under a temporary
// name and then replaces the old one, so a failed write destroys nothing.
#include <string>

namespace velumbra {

class Surface;
struct Workspace;

void WriteJpegFile(const Workspace& ws, const std::string& path, const Surface& picture);
void WriteBmpFile(const Workspace& ws, const std::string& path, const Surface& picture);

// True for a name ending in ".BMP" or ".bmp" (the only BMP names the
// picture commands take).
bool HasBmpExtension(const std::string& path);

}  // namespace velumbra
