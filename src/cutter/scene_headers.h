#pragma once
// Looking into a scene file's header: the inspector's lines ("AnaTIF" and
// the button "H") for LAN, PGM and TIFF files, written onto the picture, and
// the printout of a TIFF file's layout ("TIFKoDru").
#include <string>
#include <vector>

#include "platform/surface.h"

namespace velumbra {

class Printer;

struct InspectorLine {
  int X = 0;
  int Y = 0;
  std::string Text;  // Latin-1
};

struct Inspection {
  std::vector<InspectorLine> Lines;
  std::string Message;  // for the user instead of lines, e.g. "Keine brauchbare TIF-Datei!"
};

// The lines for the file, chosen by its extension (LAN, PGM, TIF); other
// extensions give nothing. Read errors throw IoError.
Inspection InspectSceneFile(const std::string& fileName);

// Writes the lines onto the picture in the canvas's default font on white.
void DrawInspection(const Inspection& inspection, Surface& picture);

// The lines of the TIFF layout printout, beginning with an empty line; none
// with Message "Keine gültige TIF-Datei!" for a file that is not TIFF.
Inspection TiffLayoutLines(const std::string& fileName);

// Prints the layout's lines as plain text lines; false when the printer's
// dialog was cancelled.
bool PrintTiffLayout(const Inspection& layout, Printer& printer);

}  // namespace velumbra
