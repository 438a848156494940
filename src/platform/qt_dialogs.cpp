#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/desktop_printer.h"
#include "platform/files.h"
#include "platform/latin1.h"

namespace velumbra {

namespace {
QWidget* Owner() { return QApplication::activeWindow(); }

QString Caption() { return QApplication::applicationDisplayName(); }

// Masks match regardless of case, as they did on the file system the
// program was made for: "*.img" also shows "SCENE1.IMG".
QString CaseVariants(const std::string& masks)
{
  QStringList out;
  for (const QString& mask : ToQt(masks).split(';', Qt::SkipEmptyParts)) {
    const QString m = mask.trimmed();
    out << m;
    if (m.toLower() != m) out << m.toLower();
    if (m.toUpper() != m) out << m.toUpper();
  }
  out.removeDuplicates();
  return out.join(' ');
}

std::optional<std::string> Accept(const QString& chosen)
{
  if (chosen.isEmpty()) return std::nullopt;
  if (!IsLatin1(chosen)) {
    QMessageBox::warning(Owner(), Caption(),
                         QString::fromUtf8("Der Dateiname enthält Zeichen, die das Programm nicht "
                                           "verarbeiten kann. Bitte einen anderen Namen wählen."));
    return std::nullopt;
  }
  return FromQt(chosen);
}

QFileDialog* MakeFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
  auto* dialog = new QFileDialog(Owner(), ToQt(request.Title));
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  const QString filter = ToQtFilter(request.Filter);
  if (!filter.isEmpty()) {
    dialog->setNameFilter(filter);
    const QStringList filters = dialog->nameFilters();
    const int index = request.FilterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog->selectNameFilter(filters[index]);
  }
  if (!request.InitialDir.empty())
    dialog->setDirectory(QFile::decodeName(files::ToNative(request.InitialDir).c_str()));
  if (!request.DefaultExt.empty()) dialog->setDefaultSuffix(ToQt(request.DefaultExt));
  if (!request.FileName.empty() && request.FileName.find('*') == std::string::npos)
    dialog->selectFile(ToQt(request.FileName));
  return dialog;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
  std::unique_ptr<QFileDialog> dialog(MakeFileDialog(request, mode));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return Accept(dialog->selectedFiles().front());
}
}  // namespace

QString ToQtFilter(const std::string& filter)
{
  QStringList parts;
  for (const FilterPair& pair : ParseFilter(filter))
    parts << ToQt(pair.Description) + " (" + CaseVariants(pair.Mask) + ")";
  return parts.join(";;");
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest& request)
{
  return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest& request)
{
  return RunFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<std::string> QtDialogs::OpenPicture(const FileDialogRequest& request)
{
  return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::string QtDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                const std::string& defaultValue)
{
  bool ok = false;
  const QString text = QInputDialog::getText(Owner(), ToQt(caption), ToQt(prompt), QLineEdit::Normal,
                                             ToQt(defaultValue), &ok);
  if (!ok) return defaultValue;
  return FromQt(text);
}

void QtDialogs::Message(const std::string& text)
{
  QMessageBox box(QMessageBox::NoIcon, Caption(), ToQt(text), QMessageBox::Ok, Owner());
  box.exec();
}

bool QtDialogs::Question(const std::string& text)
{
  QMessageBox box(QMessageBox::Question, Caption(), ToQt(text), QMessageBox::NoButton, Owner());
  QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
  box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.exec();
  return box.clickedButton() == yes;
}

std::optional<TColor> QtDialogs::ChooseColour(TColor initial)
{
  const QColor chosen = QColorDialog::getColor(QColor::fromRgb(ToArgb(initial)), Owner());
  if (!chosen.isValid()) return std::nullopt;
  return RGB(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<FontSpec> QtDialogs::ChooseFont(const FontSpec& initial)
{
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, ToQFont(initial), Owner());
  if (!ok) return std::nullopt;
  FontSpec fontSpec = initial;
  fontSpec.Name = FromQt(font.family());
  if (font.pixelSize() > 0) {
    fontSpec.PixelHeight = font.pixelSize();
  } else {
    fontSpec.PixelHeight = 0;
    fontSpec.PointSize = font.pointSize();
  }
  fontSpec.Bold = font.bold();
  fontSpec.Italic = font.italic();
  return fontSpec;
}

bool QtDialogs::PrinterSetup()
{
  QPageSetupDialog dialog(&DesktopPrinter(), Owner());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace velumbra
