/*
 * Builds the quality dialog. The constructor computes the separability lines, the training hints
 * and the accuracy lines once, keeps them as UTF-8 in separability_ and accuracy_, and shows them
 * in two read-only boxes. Printing sends those same kept lines to the Latin-1 printer. The export
 * instead recomputes both tables from the workspace and writes them to the worksheet. Both button
 * handlers run inside Guarded with the context's dialogs.
 */
#include "training/quality_window.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/printer.h"
#include "platform/widget_makers.h"
#include "training/class_quality.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

QString Joined(const std::vector<std::string>& lines)
{
  QString text;
  // Every line ends with a newline, so an empty vector gives an empty text and a single line still
  // ends in "\n".
  for (const std::string& line : lines) text += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())) + "\n";
  return text;
}

// The printer writes Latin-1; the dash has no place there and becomes "-".
std::string PrintedLine(const std::string& utf8)
{
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // Only the dash is mapped; the umlauts in the texts exist in Latin-1 and convert unchanged.
  text.replace(QChar(0x2013), QLatin1Char('-'));
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QPlainTextEdit* MakeTable(const QString& name, QWidget* parent, int x, int y, int w, int h)
{
  auto* edit = new QPlainTextEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A fixed-width font keeps the columns of the text tables aligned under their heads.
  edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  edit->setGeometry(x, y, w, h);
  return edit;
}

}  // namespace

TQuality::TQuality(AppContext context, Focus focus, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TQuality");
  setWindowTitle(QStringLiteral("Trennbarkeit und Genauigkeit"));
  setFixedSize(1000, 640);
  Workspace& ws = ctx_.Ws;

  MakeLabel(QStringLiteral("Trennbarkeit der trainierten Klassen"), this, 10, 6, 400);
  SeparabilityText = MakeTable("SeparabilityText", this, 10, 30, 980, 250);
  MakeLabel(QStringLiteral("Genauigkeit gegen die markierten Flächen"), this, 10, 290, 400);
  AccuracyText = MakeTable("AccuracyText", this, 10, 314, 980, 260);

  separability_ = SeparabilityLines(ComputeSeparability(ws.Training), ws.ClassNames);
  // The hints go into the same box as the separability table, so they are also printed with it.
  for (const std::string& hint : TrainingHints(ws.Training, ws.ClassNames)) separability_.push_back(hint);
  const ConfusionTable confusion = ComputeConfusion(ws);
  // Without any marked pixel every accuracy would be "–", so a note on how to mark areas stands in
  // for the whole table.
  if (confusion.Total() == 0)
    accuracy_ = {"Keine markierten Pixel: erst Flächen markieren (Fenster „Statistik“, Markierung NEULADEN), "
                 "dann klassifizieren."};
  else
    accuracy_ = AccuracyLines(confusion, ws.ClassNames);
  SeparabilityText->setPlainText(Joined(separability_));
  AccuracyText->setPlainText(Joined(accuracy_));

  PrintButton = MakeButton("PrintButton", QStringLiteral("DRUCKEN"), this, 10, 590, 140, 40);
  ExportButton = MakeButton("ExportButton", QStringLiteral("Tabelle->Doku"), this, 160, 590, 160, 40);
  BackButton = MakeButton("BackButton", QString::fromUtf8("zurück"), this, 850, 590, 140, 40);
  connect(PrintButton, &QPushButton::clicked, this, [this] { OnPrintClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { OnExportClick(); });
  connect(BackButton, &QPushButton::clicked, this, [this] { close(); });
  (focus == Focus::Accuracy ? AccuracyText : SeparabilityText)->setFocus();
}

void TQuality::OnPrintClick()
{
  Guarded(ctx_.Dlg, [&] {
    Printer& printer = ctx_.Print;
    // When BeginDoc fails, nothing is printed and EndDoc is not called.
    if (!printer.BeginDoc("Trennbarkeit und Genauigkeit")) return;
    FontSpec font;
    font.Name = "Courier New";
    font.PointSize = 8;
    printer.SetFont(font);
    for (const std::string& line : separability_) printer.WriteLine(PrintedLine(line));
    // The empty line separates the two tables on paper.
    printer.WriteLine("");
    for (const std::string& line : accuracy_) printer.WriteLine(PrintedLine(line));
    printer.EndDoc();
  });
}

std::string TQuality::SpreadsheetPath(const Workspace& ws)
{
  return files::Join(files::Join(ws.SetDir, "doku"), "Genauigkeit.xls");
}

void TQuality::OnExportClick()
{
  Guarded(ctx_.Dlg, [&] {
    Workspace& ws = ctx_.Ws;
    // Without a loaded set there is no doku folder to write into, so the export stops with a
    // message.
    if (ws.SetDir.empty()) {
      ctx_.Dlg.Message("Kein Satz geladen: die Tabelle hat keinen doku-Ordner.");
      return;
    }
    // The worksheet needs the tables rather than the shown text lines, so both are computed afresh
    // from the workspace.
    const SeparabilityTable separability = ComputeSeparability(ws.Training);
    const ConfusionTable confusion = ComputeConfusion(ws);
    const std::string path = SpreadsheetPath(ws);
    files::MakeDirectory(files::FolderOf(path));
    // The confusion table is passed only when pixels are marked; otherwise the worksheet holds the
    // separability alone.
    WriteQualitySpreadsheet(path, &separability, confusion.Total() > 0 ? &confusion : nullptr, ws.ClassNames);
    ctx_.Dlg.Message("Tabelle gespeichert: " + path);
  });
}

}  // namespace velumbra
