// The commands that draw and cut raw scenes as the scene viewer does:
// render, cut.
#include <ostream>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"

namespace velumbra::batch {

namespace {

constexpr std::string_view RenderHelp = "Aufruf: velumbra-batch render SZENE\n";
constexpr std::string_view CutHelp = "Aufruf: velumbra-batch cut SZENE\n";

int NotYet(const std::vector<std::string>&, std::ostream&, std::ostream&)
{
  throw InputError{"Dieser Befehl ist noch nicht fertig."};
}

}  // namespace

Command RenderCommand() { return {"render", "das Bild des Betrachters als PNG-Datei schreiben", RenderHelp, NotYet}; }
Command CutCommand() { return {"cut", "einen 480-UG-Satz ausschneiden wie der Betrachter", CutHelp, NotYet}; }

}  // namespace velumbra::batch
