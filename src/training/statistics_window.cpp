/*
 * The TSTATIS dialog shows the class means and deviations, the classifier parameters and the
 * counts and names of the marking objects, and hands every file action to the functions of
 * statistics_files. The constructor first formats the texts in ws.Statistics and then copies them
 * into the widgets. Each button handler opens a file dialog, calls one load, save, delete or print
 * function inside Guarded, and then refreshes the affected widgets from the workspace. QuadFactor
 * follows SpinEdit1 on every change except while ShowParameters fills the spin edits. The three
 * thresholds reach the workspace only when "zurück" is pressed.
 */
#include "training/statistics_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/handler_guard.h"
#include "platform/widget_makers.h"
#include "platform/latin1.h"
#include "platform/printer.h"
#include "training/classifier_parameters.h"
#include "training/statistics_files.h"
#include "workspace/object_colours.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// The file dialogs of this window: one kind of file each, ".sta" or ".mak".
FileDialogRequest FileRequest(const std::string& title, const std::string& extension)
{
  // For "sta" this gives the filter UpperCase("sta") + "|*.sta", the default extension "sta" and
  // the starting name "*.sta".
  FileDialogRequest request;
  request.Title = title;
  request.Filter = UpperCase(extension) + "|*." + extension;
  request.DefaultExt = extension;
  request.FileName = "*." + extension;
  return request;
}

}  // namespace

TSTATIS::TSTATIS(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TSTATIS");
  setWindowTitle(QStringLiteral("Statistik"));
  BuildControls();

  // Opening: the display texts come from the current class statistics, the
  // marking group from the workspace's markings when there are any.
  Workspace& ws = ctx_.Ws;
  // The 64 texts are rebuilt from the current ClassMean and ClassSigma before ShowStatisticsTexts
  // reads them, so the boxes match the workspace's statistics.
  FormatStatisticsTexts(ws);
  // Without markings, CountTexts and NameTexts keep whatever ws.Statistics already held, because
  // those texts outlive the window.
  if (ws.MarkingsPresent) {
    for (std::size_t k = 1; k <= 8; ++k) {
      // The pixel count is shown right-aligned in five places, next to the marking object's name.
      ws.Statistics.CountTexts[k] = RightAligned(ws.MarkPixelCount[k], 5);
      ws.Statistics.NameTexts[k] = ws.MarkNames[k];
    }
  }
  ShowStatisticsTexts();
  ShowMarkingTexts();
  ShowParameters();
}

void TSTATIS::BuildControls()
{
  setFixedSize(1052, 560);

  // --- means and deviations: one row per class, one column per channel slot
  auto* means = new QGroupBox(QStringLiteral("Mittelwerte der Klassen"), this);
  means->setGeometry(10, 8, 560, 268);
  auto* sigmas = new QGroupBox(QStringLiteral("Streuung der Klassen"), this);
  sigmas->setGeometry(580, 8, 462, 268);
  // The column headings use the same steps as the edits below them: mean columns are 58 px apart
  // from x 78, and deviation columns are 50 px apart from x 60.
  for (int j = 1; j <= 8; ++j) {
    MakeLabel(QStringLiteral("Kanal %1").arg(j), means, 78 + (j - 1) * 58, 20, 56)->setAlignment(Qt::AlignCenter);
    MakeLabel(QStringLiteral("K%1").arg(j), sigmas, 60 + (j - 1) * 50, 20, 48)->setAlignment(Qt::AlignCenter);
  }
  for (int k = 1; k <= 8; ++k) {
    // Rows are 27 px apart from y 42, so class 8 sits at y 231, inside the 268 px high group
    // boxes.
    const int y = 42 + (k - 1) * 27;
    auto* classLabel = MakeLabel(QStringLiteral("Klasse %1").arg(k), means, 8, y, 66, 22);
    // The coloured left border ties each class row to its object colour; ObjectColours is indexed
    // 1..8 like the classes.
    classLabel->setStyleSheet(QStringLiteral("border-left: 6px solid %1; padding-left: 3px;").arg(CssColour(ObjectColours[static_cast<std::size_t>(k)])));
    MakeLabel(QStringLiteral("Kl. %1").arg(k), sigmas, 8, y, 50, 22);
    for (int j = 1; j <= 8; ++j) {
      auto* mean = new QLineEdit(QStringLiteral("000.000"), means);
      mean->setObjectName(QStringLiteral("o%1d%2").arg(k).arg(j));
      mean->setGeometry(78 + (j - 1) * 58, y, 56, 22);
      mean->setReadOnly(true);
      // Index 0 of both arrays stays nullptr; the Show functions only ever touch indices 1..8.
      MeanEdits[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = mean;
      auto* sigma = new QLineEdit(QStringLiteral("00.000"), sigmas);
      sigma->setObjectName(QStringLiteral("o%1s%2").arg(k).arg(j));
      sigma->setGeometry(60 + (j - 1) * 50, y, 48, 22);
      sigma->setReadOnly(true);
      SigmaEdits[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = sigma;
    }
  }

  // --- parameters of the supervised classifiers
  auto* params = new QGroupBox(QStringLiteral("Parameter der Klassifikation"), this);
  params->setGeometry(10, 284, 290, 200);
  MakeLabel(QStringLiteral("Schwelle Min-Dis"), params, 12, 32, 140);
  SpinEdit2 = MakeSpin("SpinEdit2", ThresholdMin, ThresholdMax, 1, params, 160, 30);
  MakeLabel(QStringLiteral("Schwelle Max-Lik"), params, 12, 68, 140);
  SpinEdit3 = MakeSpin("SpinEdit3", ThresholdMin, ThresholdMax, 1, params, 160, 66);
  MakeLabel(QStringLiteral("Schwelle Maha"), params, 12, 104, 140);
  SpinEdit4 = MakeSpin("SpinEdit4", ThresholdMin, ThresholdMax, 1, params, 160, 102);
  MakeLabel(QStringLiteral("Faktor f. QUAD"), params, 12, 140, 140);
  // SpinEdit1 holds QuadFactor in tenths, within QuadFactorTenthsMin..QuadFactorTenthsMax.
  SpinEdit1 = MakeSpin("SpinEdit1", QuadFactorTenthsMin, QuadFactorTenthsMax, 15, params, 160, 138);
  MakeLabel(QStringLiteral("/10"), params, 230, 140, 40);
  // SpinEdit1 is the only spin edit that is connected; the three thresholds are read only in
  // OnButton4Click.
  connect(SpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnSpinEdit1Change(); });

  // --- class statistics files
  auto* classes = new QGroupBox(QStringLiteral("Klassen"), this);
  classes->setGeometry(310, 284, 180, 200);
  Button1 = MakeButton("Button1", QStringLiteral("NEULADEN"), classes, 14, 26, 152);
  Button5 = MakeButton("Button5", QStringLiteral("ZULADEN"), classes, 14, 60, 152);
  Button2 = MakeButton("Button2", QStringLiteral("SPEICHERN"), classes, 14, 94, 152);
  // This flat, textless button is used as a label for the ErrorText of the last class load.
  Button6 = MakeButton("Button6", QString(), classes, 14, 150, 152);
  Button6->setFlat(true);
  connect(Button1, &QPushButton::clicked, this, [this] { OnButton1Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { OnButton5Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { OnButton2Click(); });

  // --- marking files and the marking objects' counts and names
  auto* marks = new QGroupBox(QStringLiteral("Marken"), this);
  marks->setGeometry(500, 284, 500, 266);
  MakeLabel(QStringLiteral("Pixel"), marks, 40, 20, 60);
  MakeLabel(QStringLiteral("Bezeichnung"), marks, 110, 20, 160);
  for (int k = 1; k <= 8; ++k) {
    const int y = 40 + (k - 1) * 27;
    auto* key = MakeLabel(QStringLiteral("%1").arg(k), marks, 10, y, 24, 22);
    key->setAlignment(Qt::AlignCenter);
    SetFaceColour(key, ObjectColours[static_cast<std::size_t>(k)]);
    auto* count = new QLineEdit(marks);
    count->setObjectName(QStringLiteral("Edit%1").arg(k));
    count->setGeometry(40, y, 64, 22);
    count->setReadOnly(true);
    // Edits 1..8 hold the pixel counts and Edits 9..16 the names of the same objects; index 0 is
    // unused.
    Edits[static_cast<std::size_t>(k)] = count;
    auto* name = new QLineEdit(marks);
    name->setObjectName(QStringLiteral("Edit%1").arg(k + 8));
    name->setGeometry(110, y, 190, 22);
    name->setReadOnly(true);
    Edits[static_cast<std::size_t>(k + 8)] = name;
  }
  Button7 = MakeButton("Button7", QStringLiteral("NEULADEN"), marks, 320, 40, 164);
  Button10 = MakeButton("Button10", QStringLiteral("ZULADEN"), marks, 320, 74, 164);
  Button9 = MakeButton("Button9", QStringLiteral("SPEICHERN"), marks, 320, 108, 164);
  Button8 = MakeButton("Button8", QString::fromUtf8("LÖSCHEN"), marks, 320, 160, 164);
  connect(Button7, &QPushButton::clicked, this, [this] { OnButton7Click(); });
  connect(Button10, &QPushButton::clicked, this, [this] { OnButton10Click(); });
  connect(Button9, &QPushButton::clicked, this, [this] { OnButton9Click(); });
  connect(Button8, &QPushButton::clicked, this, [this] { OnButton8Click(); });

  // --- report and leaving
  Button3 = MakeButton("Button3", QStringLiteral("DRUCKEN"), this, 10, 500, 140, 40);
  Button4 = MakeButton("Button4", QString::fromUtf8("zurück"), this, 310, 500, 180, 40);
  connect(Button3, &QPushButton::clicked, this, [this] { OnButton3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { OnButton4Click(); });
}

void TSTATIS::ShowStatisticsTexts()
{
  const StatisticsState& st = ctx_.Ws.Statistics;
  for (std::size_t k = 1; k <= 8; ++k) {
    for (std::size_t j = 1; j <= 8; ++j) {
      MeanEdits[k][j]->setText(ToQt(st.MeanTexts[k][j]));
      SigmaEdits[k][j]->setText(ToQt(st.SigmaTexts[k][j]));
    }
  }
}

void TSTATIS::ShowMarkingTexts()
{
  const StatisticsState& st = ctx_.Ws.Statistics;
  for (std::size_t k = 1; k <= 8; ++k) {
    Edits[k]->setText(ToQt(st.CountTexts[k]));
    Edits[k + 8]->setText(ToQt(st.NameTexts[k]));
  }
}

void TSTATIS::ShowParameters()
{
  const ClassifierParameters shown = ShownParameters(ctx_.Ws);
  // setValue emits valueChanged when the value differs, and OnSpinEdit1Change would then write the
  // possibly clamped value back into QuadFactor; the flag suppresses that for the four setValue
  // calls.
  showing_ = true;
  SpinEdit1->setValue(shown.QuadFactorTenths);
  SpinEdit2->setValue(shown.ThresholdMiDi);
  SpinEdit3->setValue(shown.ThresholdMaxLik);
  SpinEdit4->setValue(shown.ThresholdMaha);
  showing_ = false;
}

void TSTATIS::ShowMessages(const std::vector<std::string>& messages)
{
  for (const std::string& message : messages) ctx_.Dlg.Message(message);
}

void TSTATIS::OnSpinEdit1Change()
{
  // Filling the spin edit from the workspace must not turn a value that the
  // spin edit had to clamp into a new factor.
  if (showing_) return;
  // For example, a spin value of 15 sets QuadFactor to 1.5.
  ctx_.Ws.Training.QuadFactor = SpinEdit1->value() / 10.0;
}

void TSTATIS::LoadClasses(bool add)
{
  // NEULADEN and ZULADEN share this path; add selects AddClassStatisticsFile instead of
  // LoadClassStatisticsFile.
  Guarded(ctx_.Dlg, [&] {
    const FileDialogRequest request =
        FileRequest(add ? "Klassenstatistik zuladen" : "Klassenstatistik laden", "sta");
    const auto fileName = ctx_.Dlg.OpenFile(request);
    // Cancelling the dialog changes nothing, including Button6's text.
    if (!fileName) return;
    const StatisticsLoadResult result =
        add ? AddClassStatisticsFile(ctx_.Ws, *fileName) : LoadClassStatisticsFile(ctx_.Ws, *fileName);
    // The text is set before the Loaded check, so a wrong-sized file shows its error, and a later
    // successful load replaces an old error with its own ErrorText.
    Button6->setText(ToQt(result.ErrorText));
    if (!result.Loaded) return;
    // The spin edits are refilled only when the file supplied the parameters; otherwise they keep
    // what the user set.
    if (result.ParametersTaken) ShowParameters();
    ShowStatisticsTexts();
  });
}

void TSTATIS::OnButton1Click() { LoadClasses(false); }

void TSTATIS::OnButton5Click() { LoadClasses(true); }

void TSTATIS::OnButton2Click()
{
  Guarded(ctx_.Dlg, [&] {
    const FileDialogRequest request = FileRequest("Klassenstatistik speichern", "sta");
    const auto fileName = ctx_.Dlg.SaveFile(request);
    if (!fileName) return;
    WriteClassStatisticsFile(ctx_.Ws, *fileName);
  });
}

void TSTATIS::OnButton3Click()
{
  Guarded(ctx_.Dlg, [&] {
    Printer& printer = ctx_.Print;
    // If the print job cannot begin, nothing is printed and the statistics are not recomputed.
    if (!printer.BeginDoc("Statistik")) return;
    FontSpec font;
    font.Name = "Courier New";
    font.PointSize = 8;
    font.Bold = true;
    // A fixed-width font keeps the report's number columns and 22-space indentation aligned.
    printer.SetFont(font);
    // StatisticsReportLines recomputes the statistics and leaves ClassMatrix changed, so printing
    // alters the workspace, not just the paper.
    for (const std::string& line : StatisticsReportLines(ctx_.Ws)) printer.WriteLine(line);
    printer.EndDoc();
  });
}

void TSTATIS::OnButton4Click()
{
  // The values are passed in the order quad factor in tenths, Min-Dis, Max-Lik, Maha.
  // TakeOverParameters is called from no other handler in this window.
  TakeOverParameters(ctx_.Ws, {SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value(), SpinEdit4->value()});
  close();
}

void TSTATIS::LoadMarkings(bool add)
{
  Guarded(ctx_.Dlg, [&] {
    const FileDialogRequest request = FileRequest(add ? "Markierungen zuladen" : "Markierungen laden", "mak");
    const auto fileName = ctx_.Dlg.OpenFile(request);
    if (!fileName) return;
    // The texts are shown even when a file of the pair was missing or the
    // load stopped at a read error: they show what the workspace now holds.
    struct Refresh {
      // The destructor runs whenever the lambda is left, whether it returns or an exception
      // propagates, so the boxes are refreshed before Guarded receives any error.
      TSTATIS* window;
      ~Refresh() { window->ShowMarkingTexts(); }
    } refresh{this};
    // Each returned message is shown in its own dialog, in order.
    ShowMessages(LoadMarkingFiles(ctx_.Ws, *fileName, add));
  });
}

void TSTATIS::OnButton7Click() { LoadMarkings(false); }

void TSTATIS::OnButton10Click() { LoadMarkings(true); }

void TSTATIS::OnButton9Click()
{
  Guarded(ctx_.Dlg, [&] {
    const FileDialogRequest request = FileRequest("Markierungen speichern", "mak");
    const auto fileName = ctx_.Dlg.SaveFile(request);
    if (!fileName) return;
    // The hourglass lasts until the handler returns, which covers writing both the raster file and
    // the text file.
    ScopedHourglass busy;
    SaveMarkingFiles(ctx_.Ws, *fileName);
  });
}

void TSTATIS::OnButton8Click()
{
  Guarded(ctx_.Dlg, [&] {
    const FileDialogRequest request = FileRequest("Markierungen l\xF6schen", "mak");
    const auto fileName = ctx_.Dlg.OpenFile(request);
    if (!fileName) return;
    // As when loading, the destructor refreshes the boxes even if deleting throws, so any names
    // and counts already cleared are shown.
    struct Refresh {
      TSTATIS* window;
      ~Refresh() { window->ShowMarkingTexts(); }
    } refresh{this};
    ShowMessages(DeleteMarkingFiles(ctx_.Ws, *fileName));
  });
}

}  // namespace velumbra
