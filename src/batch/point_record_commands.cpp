// velumbra-batch records and xls: the point records of a set and their
// spreadsheet, as the point-record window and the attribute table show and
// write them.
#include <array>
#include <ostream>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "platform/files.h"
#include "tools/point_records.h"
#include "training/attribute_table.h"
#include "workspace/workspace.h"

namespace velumbra::batch {

namespace {

constexpr std::string_view RecordsHelp =
    "Aufruf: velumbra-batch records SATZ\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört, wie die Arbeitsfläche\n"
    "und listet seine Punktdatei („…0.doc“): die Namen und Datentypen der\n"
    "acht Felder aus der Kopfzeile und jeden Punkteintrag mit seinen Werten.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei oder keine Punktdatei gefunden wird.\n"
    "\n"
    "Optionen:\n"
    "  --help   diese Hilfe\n";

constexpr std::string_view XlsHelp =
    "Aufruf: velumbra-batch xls SATZ [--out DATEI]\n"
    "\n"
    "Schreibt die Punkteinträge des Kanalsatzes als Tabellendatei, Byte für Byte\n"
    "wie „Speichern->EXCEL“ der Tabelle: Zeile 0 die Überschriften, dann je\n"
    "Punkt sein Schlüssel als Text und seine Werte nach den Datentypen der\n"
    "Kopfzeile (Text, ganze Zahl, Dezimalzahl; leere Felder ohne Zelle).\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei oder keine Punktdatei gefunden wird\n"
    "oder die Datei nicht geschrieben werden kann.\n"
    "\n"
    "Optionen:\n"
    "  --out DATEI   Zieldatei (sonst „doku/ExlDatei.xls“ im Ordner des Satzes)\n"
    "  --help        diese Hilfe\n";

const char* TypeName(int type)
{
  static const char* const names[] = {"leer", "Text", "ganze Zahl", "Dezimalzahl"};
  // Any type outside 0 to 3 is named like type 0.
  return names[type >= 0 && type <= 3 ? type : 0];
}

// The set with its point records and the header's names, as the point-record
// window takes them on opening.
LoadedSet LoadWithRecords(const std::string& setArgument, std::string_view command, std::ostream& err)
{
  // Loaded with automatic false, the way the point-record window opens a set.
  LoadedSet loaded = LoadSet(setArgument, command, false, err);
  // Slot 0 of the description names holds the set's point file, which is also printed in the
  // message.
  if (!PointRecordFileExists(*loaded.Ws))
    throw InputError{"keine Punktdatei „" + Latin1ToUtf8(loaded.Ws->ChannelDocNames[0]) + "“"};
  TakeHeaderNames(*loaded.Ws);
  return loaded;
}

int RunRecords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  const std::string setArgument = SingleArgument(args, {}, "SATZ");
  const LoadedSet loaded = LoadWithRecords(setArgument, "records", err);
  const Workspace& ws = *loaded.Ws;
  // Slot 0 of the records is the header; entries 1 to PointCount follow it.
  const std::string& header = ws.PointRecords[0];
  out << "Punktdatei: „" << Latin1ToUtf8(files::Resolve(ws.ChannelDocNames[0])) << "“\n"
      << "Kopfzeile: " << Latin1ToUtf8(header) << "\n";
  const auto types = HeaderTypes(header);
  const auto names = HeaderNames(header);
  if (!types) out << "Datentypen: keine (das 18. Zeichen der Kopfzeile ist kein „=“)\n";
  if (!names) out << "Namen: keine (weniger als neun „=“ in der Kopfzeile)\n";
  for (std::size_t j = 0; j < 8; ++j) {
    // Without names each field is shown as Daten_1= to Daten_8=.
    out << "  Feld " << j + 1 << ": " << (names ? Latin1ToUtf8((*names)[j]) : std::string("Daten_") + std::to_string(j + 1) + "=");
    if (types) out << " (" << TypeName((*types)[j]) << ")";
    out << "\n";
  }
  out << "Punkteinträge: " << ws.PointCount << "\n";
  for (int r = 1; r <= ws.PointCount; ++r) out << Latin1ToUtf8(ws.PointRecords[static_cast<std::size_t>(r)]) << "\n";
  return ExitSuccess;
}

int RunXls(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  std::string outArgument;
  const std::array options{Option{"out", 0, 0, nullptr, nullptr, &outArgument}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  const LoadedSet loaded = LoadWithRecords(setArgument, "xls", err);
  const std::string target = outArgument.empty() ? SpreadsheetFileName(*loaded.Ws) : ProgramPath(outArgument);
  // The set's own "doku" folder is made when missing, as the table makes it.
  if (outArgument.empty()) files::MakeDirectories(files::FolderOf(target));
  // Runs after the folder is made, so the default target passes this check.
  RequireOutputFolder(target);
  WriteAttributeSpreadsheet(*loaded.Ws, target);
  out << "Tabelle: „" << Latin1ToUtf8(target) << "“ (" << loaded.Ws->PointCount << " Punkteinträge)\n";
  return ExitSuccess;
}

}  // namespace

// The table entry for records, with the help text and the handler above.
Command RecordsCommand()
{
  return {"records", "die Punkteinträge eines Kanalsatzes mit Namen und Datentypen listen", RecordsHelp,
          RunRecords};
}

// The table entry for xls, with the help text and the handler above.
Command XlsCommand()
{
  return {"xls", "die Punkteinträge als Tabellendatei (ExlDatei.xls) schreiben", XlsHelp, RunXls};
}

}  // namespace velumbra::batch
