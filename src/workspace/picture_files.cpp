/*
 * Both public writers pass through one routine that makes the target's folder, clears a read-only
 * attribute as the workspace setting allows, and writes the chosen format into a temporary file
 * that then replaces the target; the extension test stands apart.
 */
#include "workspace/picture_files.h"

#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "workspace/file_helpers.h"

namespace velumbra {

namespace {

void WritePicture(const Workspace& ws, const std::string& path, const Surface& picture, bool jpeg)
{
  const std::string folder = files::FolderOf(path);
  // An empty folder means a bare file name, so there is nothing to create.
  if (!folder.empty()) files::MakeDirectory(folder);
  ClearReadOnlyAttribute(ws, path);
  files::WriteReplacing(path, [&](const std::string& temporary) {
    if (jpeg)
      WriteJpeg(temporary, picture);
    else
      WriteBmp(temporary, picture);
  });
}

}  // namespace

void WriteJpegFile(const Workspace& ws, const std::string& path, const Surface& picture)
{
  WritePicture(ws, path, picture, true);
}

void WriteBmpFile(const Workspace& ws, const std::string& path, const Surface& picture)
{
  WritePicture(ws, path, picture, false);
}

bool HasBmpExtension(const std::string& path)
{
  const std::string ext = files::ExtensionOf(path);
  // Only these two spellings match, so a mixed-case ending such as "Bmp" returns false.
  return ext == "BMP" || ext == "bmp";
}

}  // namespace velumbra
