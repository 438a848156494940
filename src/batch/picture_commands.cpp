// The command on pictures from outside: tiff.
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "tools/tiff_reader.h"

namespace velumbra::batch {

namespace {

// The command's --help text, returned with the command entry.
constexpr std::string_view TiffHelp =
    "Aufruf: velumbra-batch tiff DATEI --out BILD.png\n"
    "\n"
    "Liest die TIFF-Datei DATEI mit dem TIFF-Leser von VELUMBRA, so wie\n"
    "„TIF->BitMap“ im Fenster „Bild-Schneiden“ und das TIF-Bild der Werkbank\n"
    "sie lesen: unkomprimierte Bilder in Streifen, Byte-Reihenfolge II oder MM,\n"
    "zweifarbig, Graustufen mit 4 oder 8 Bit, Farbpalette und RGB mit 8 Bit je\n"
    "Farbe. Hat die Datei mehrere Seiten, bleibt die letzte, die sich lesen\n"
    "lässt. Dieses Bild wird als PNG-Datei BILD.png geschrieben; eine vorhandene\n"
    "Datei wird ersetzt, bei einem Fehler bleibt sie unberührt.\n"
    "\n"
    "Die Meldungen des Lesers (englisch, wie das Programm sie zeigt) stehen auf\n"
    "der Standardfehlerausgabe.\n"
    "\n"
    "Rückgabewert 0, wenn ein Bild geschrieben ist; 1, wenn sich keine Seite\n"
    "lesen lässt oder die Datei nicht geschrieben werden kann; 2 bei falschem\n"
    "Aufruf.\n"
    "\n"
    "Optionen:\n"
    "  --out DATEI   die PNG-Datei, die geschrieben wird\n"
    "  --help        diese Hilfe\n";

// The reader's messages break lines with carriage returns; on the terminal
// each message stays on one line.
std::string OneLine(const std::string& message)
{
  std::string line;
  for (char c : message) {
    // Each carriage return becomes one space, but not at the start and not after a space: "a\r\rb"
    // gives "a b".
    if (c != '\r') {
      line.push_back(c);
    } else if (!line.empty() && line.back() != ' ') {
      line.push_back(' ');
    }
  }
  return line;
}

int RunTiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  std::string outArgument;
  const std::vector<Option> options{Option{"out", 0, 0, nullptr, nullptr, &outArgument}};
  const std::string fileArgument = SingleArgument(args, options, "DATEI");
  if (outArgument.empty()) throw UsageError{"--out fehlt"};
  const std::string outPath = ProgramPath(outArgument);
  // Checked before the TIFF is read, so an unwritable target fails before the reading work.
  RequireOutputFolder(outPath);

  TiffReadResult read = ReadTiffPicture(ProgramPath(fileArgument));
  Surface picture;
  if (read.Picture) {
    picture = TiffPictureSurface(*read.Picture);
    // The decoded picture is dropped once converted, so only one copy remains while the PNG is
    // written.
    read.Picture.reset();
    // An empty surface after conversion is reported as out of memory, among the reader's own
    // messages.
    if (picture.IsEmpty()) read.Messages.push_back(TiffOutOfMemoryMessage);
  }
  // The messages are printed before the check below, so they also appear when no picture could be
  // read.
  for (const std::string& message : read.Messages)
    err << Program << " tiff: Meldung des TIFF-Lesers: " << Latin1ToUtf8(OneLine(message)) << "\n";
  if (picture.IsEmpty()) throw InputError{"In „" + fileArgument + "“ ließ sich kein Bild lesen."};

  WritePngFile(outPath, picture);
  // The names are printed as given on the command line, not as converted paths.
  out << "Bild " << picture.Width() << " × " << picture.Height() << " aus „" << fileArgument
      << "“ geschrieben: „" << outArgument << "“\n";
  return ExitSuccess;
}

}  // namespace

// The table entry for tiff, with the help text and the handler above.
Command TiffCommand()
{
  return {"tiff", "ein TIFF-Bild mit dem TIFF-Leser lesen und als PNG schreiben", TiffHelp, RunTiff};
}

}  // namespace velumbra::batch
