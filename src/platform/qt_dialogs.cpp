/*
 * Shows the program's modal dialogs through Qt widgets: file choice, text input, messages, yes/no
 * questions, colour, font and page setup. Each dialog gets its owner from DialogOwner and runs
 * through RunCentred, which attaches a CentreOnShow filter so it appears centred on that owner,
 * inside its screen. File dialogs are built by MakeFileDialog from a FileDialogRequest. ToQtFilter
 * turns the request's filter into Qt's form, adding case variants of each mask. Accept refuses
 * chosen names outside Latin-1. Cancelling answers an empty optional, except in InputBox, which
 * answers its default.
 */
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

#include "platform/desktop_printer.h"
#include "platform/files.h"
#include "platform/latin1.h"

namespace velumbra {

namespace {
QWidget* Owner() { return DialogOwner(); }

QString Caption() { return QApplication::applicationDisplayName(); }

// Masks match regardless of case, as they did on the file system the
// program was made for: "*.img" also shows "SCENE1.IMG".
QString CaseVariants(const std::string& masks)
{
  QStringList out;
  // Each mask keeps its own spelling and gains its lower- and upper-case forms where they differ.
  // For example "*.img;*.IMG" first yields "*.img *.IMG *.IMG *.img", and removeDuplicates leaves
  // "*.img *.IMG".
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
  // A name outside Latin-1 is refused with a warning; the dialog is already closed, so the caller
  // gets the same empty answer as for a cancel.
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
  // Uses the Qt-drawn dialog, not the native one, so the detail view and the QTreeView lookup
  // below have widgets to act on.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  const QString filter = ToQtFilter(request.Filter);
  if (!filter.isEmpty()) {
    dialog->setNameFilter(filter);
    const QStringList filters = dialog->nameFilters();
    // FilterIndex counts from 1: 2 selects the second filter, while 0 or a number past the end
    // leaves Qt's default.
    const int index = request.FilterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog->selectNameFilter(filters[index]);
  }
  if (!request.InitialDir.empty())
    dialog->setDirectory(QFile::decodeName(files::ToNative(request.InitialDir).c_str()));
  if (!request.DefaultExt.empty()) dialog->setDefaultSuffix(ToQt(request.DefaultExt));
  // A name holding '*' is a mask rather than a file, so it is not preselected.
  if (!request.FileName.empty() && request.FileName.find('*') == std::string::npos)
    dialog->selectFile(ToQt(request.FileName));
  // The details list: size, type and date as wide as their contents (the
  // German dates were cut off at the default widths), the name takes the rest.
  dialog->setViewMode(QFileDialog::Detail);
  // Grows the dialog to at least 720 by 440 but never shrinks it.
  dialog->resize(std::max(dialog->width(), 720), std::max(dialog->height(), 440));
  if (auto* list = dialog->findChild<QTreeView*>()) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  return dialog;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
  // The unique_ptr deletes the dialog on return, although it also has a parent.
  std::unique_ptr<QFileDialog> dialog(MakeFileDialog(request, mode));
  if (RunCentred(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return Accept(dialog->selectedFiles().front());
}
}  // namespace

QWidget* DialogOwner()
{
  // QPointer turns null when the remembered window is destroyed, so a deleted window is never
  // answered.
  static QPointer<QWidget> lastOwner;
  QWidget* active = QApplication::activeModalWidget();
  if (active == nullptr || !active->isVisible()) active = QApplication::activeWindow();
  // Only a visible window found here replaces the remembered one; its top-level window is kept.
  if (active != nullptr && active->isVisible()) lastOwner = active->window();
  // While nothing is active, the previous owner still serves as long as it is visible; otherwise
  // the answer is null and the dialog has no owner.
  if (lastOwner != nullptr && lastOwner->isVisible()) return lastOwner;
  return nullptr;
}

namespace {

// Centres a dialog over its owner when it shows, with its final size, and
// keeps it on the owner's screen.
class CentreOnShow : public QObject {
 public:
  // Parented to the dialog, the filter is deleted with it; a destroyed owner makes it do nothing.
  CentreOnShow(QDialog& dialog, QWidget* owner) : QObject(&dialog), owner_(owner) { dialog.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* dialog = qobject_cast<QWidget*>(watched);
    // On Show the dialog already has its final size, so the centring uses the real frame.
    if (event->type() == QEvent::Show && dialog != nullptr && owner_ != nullptr) {
      QRect frame = dialog->frameGeometry();
      frame.moveCenter(owner_->frameGeometry().center());
      if (const QScreen* screen = owner_->screen()) {
        const QRect room = screen->availableGeometry();
        // Clamps the frame into the available area: with room 0 to 1919 and a frame 800 wide at
        // left 1500, min(1500, 1120) moves it to 1120.
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() - frame.width() + 1)));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() - frame.height() + 1)));
      }
      dialog->move(frame.topLeft());
    }
    return false;
  }

 private:
  QPointer<QWidget> owner_;
};

}  // namespace

int RunCentred(QDialog& dialog)
{
  // A dialog with a parent is centred on that parent's top-level window; one without is centred on
  // DialogOwner's window.
  QWidget* owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : DialogOwner();
  new CentreOnShow(dialog, owner);
  return dialog.exec();
}

QString ToQtFilter(const std::string& filter)
{
  QStringList parts;
  // Each part becomes "Description (masks)", joined by ";;", so an IMG part gives "IMG (*.img
  // *.IMG)".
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
  QInputDialog dialog(Owner());
  dialog.setWindowTitle(ToQt(caption));
  dialog.setLabelText(ToQt(prompt));
  dialog.setTextValue(ToQt(defaultValue));
  // Cancel answers the default, which the caller cannot tell apart from accepting the default
  // unchanged.
  if (RunCentred(dialog) != QDialog::Accepted) return defaultValue;
  return FromQt(dialog.textValue());
}

void QtDialogs::Message(const std::string& text)
{
  QMessageBox box(QMessageBox::NoIcon, Caption(), ToQt(text), QMessageBox::Ok, Owner());
  RunCentred(box);
}

bool QtDialogs::Question(const std::string& text)
{
  QMessageBox box(QMessageBox::Question, Caption(), ToQt(text), QMessageBox::NoButton, Owner());
  // Ja is the default button, so Enter answers yes.
  QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
  box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  RunCentred(box);
  // Only a click on Ja answers true; Nein, Escape or closing the box all answer false.
  return box.clickedButton() == yes;
}

std::optional<TColor> QtDialogs::ChooseColour(TColor initial)
{
  QColorDialog dialog(QColor::fromRgb(ToArgb(initial)), Owner());
  if (RunCentred(dialog) != QDialog::Accepted) return std::nullopt;
  const QColor chosen = dialog.selectedColor();
  // An invalid colour counts as no choice; RGB takes only red, green and blue.
  if (!chosen.isValid()) return std::nullopt;
  return RGB(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<FontSpec> QtDialogs::ChooseFont(const FontSpec& initial)
{
  QFontDialog dialog(ToQFont(initial), Owner());
  if (RunCentred(dialog) != QDialog::Accepted) return std::nullopt;
  const QFont font = dialog.selectedFont();
  // Starts from the initial spec, so fields the dialog does not set, such as Colour, are kept.
  FontSpec fontSpec = initial;
  fontSpec.Name = FromQt(font.family());
  // A positive pixel size is kept as PixelHeight; otherwise PixelHeight 0 marks a point-sized
  // font.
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
  // Edits the one printer DesktopPrinter answers, so the page choices reach later prints.
  QPageSetupDialog dialog(&DesktopPrinter(), Owner());
  return RunCentred(dialog) == QDialog::Accepted;
}

}  // namespace velumbra
