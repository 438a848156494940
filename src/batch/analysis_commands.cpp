// The commands that classify a loaded set as the workbench does:
// classify, cluster.
#include <ostream>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"

namespace velumbra::batch {

namespace {

constexpr std::string_view ClassifyHelp = "Aufruf: velumbra-batch classify SATZ\n";
constexpr std::string_view ClusterHelp = "Aufruf: velumbra-batch cluster SATZ\n";

int NotYet(const std::vector<std::string>&, std::ostream&, std::ostream&)
{
  throw InputError{"Dieser Befehl ist noch nicht fertig."};
}

}  // namespace

Command ClassifyCommand() { return {"classify", "einen Satz überwacht klassifizieren (Quad, MiDi, Maxlik, Maha)", ClassifyHelp, NotYet}; }
Command ClusterCommand() { return {"cluster", "einen Satz ohne Training gruppieren (Cluster)", ClusterHelp, NotYet}; }

}  // namespace velumbra::batch
