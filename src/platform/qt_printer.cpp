// The Qt printer that draws on a QPrinter: a real printer chosen in the
// print dialog, or a PDF file.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/desktop_printer.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/latin1.h"
#include "platform/printer.h"
#include "platform/qt_dialogs.h"

namespace velumbra {

// ---------------------------------------------------------------- the Qt printer

namespace {

// Device units: pixels at this resolution.
constexpr int PrintResolution = 600;

class QtPrinter final : public Printer {
 public:
  // With a dialog: every document asks for the printer (or a PDF file).
  // Without: every document goes to pdfPath.
  QtPrinter(bool withDialog, std::string pdfPath)
      : withDialog_(withDialog), pdfPath_(std::move(pdfPath))
  {
  }

  int PageWidth() const override { return Device().width(); }
  int PageHeight() const override { return Device().height(); }
  int LineHeight() const override
  {
    return std::max(1, QFontMetrics(ToQFont(Font()), &Device()).height());
  }

  void TextOut(int x, int y, const std::string& latin1Text) override
  {
    if (!Active()) return;
    // y is the top of the text, as on the window canvas.
    painter_->drawText(x, y + painter_->fontMetrics().ascent(), ToQt(latin1Text));
  }

  void DrawPicture(const Rect& dest, const Surface& picture) override
  {
    if (!Active() || picture.IsEmpty() || dest.Width() <= 0 || dest.Height() <= 0) return;
    painter_->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), picture.Image());
  }

 protected:
  bool DoBegin(const std::string& title) override
  {
    QPrinter& printer = Device();
    if (withDialog_) {
      QPrintDialog dialog(&printer, DialogOwner());
      if (RunCentred(dialog) != QDialog::Accepted) return false;
    } else {
      // A new file: only the folders on the way are looked up without regard to case.
      printer.setOutputFileName(QString::fromLocal8Bit(files::ToNative(files::Resolve(pdfPath_))));
    }
    printer.setDocName(ToQt(title));
    printer.setResolution(PrintResolution);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer)) {
      painter_.reset();
      throw IoError(TargetName(), "Der Druck konnte nicht begonnen werden");
    }
    return true;
  }

  void DoEnd() override
  {
    if (!painter_) return;
    const bool ok = painter_->end();
    painter_.reset();
    if (!ok) throw IoError(TargetName(), "Der Druck konnte nicht abgeschlossen werden");
  }

  void DoNewPage() override
  {
    if (Active()) Device().newPage();
  }

  void DoSetFont(const FontSpec& font) override
  {
    if (!Active()) return;
    painter_->setFont(ToQFont(font));
    painter_->setPen(QColor::fromRgb(ToArgb(font.Colour)));
  }

 private:
  bool Active() const { return painter_ && painter_->isActive(); }

  // Made on first use: asking the system for its printers takes a moment,
  // and a program run that never prints need not wait for it.
  QPrinter& Device() const
  {
    if (withDialog_) return DesktopPrinter();
    if (!printer_) {
      printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer_->setResolution(PrintResolution);
      if (!withDialog_) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
      }
    }
    return *printer_;
  }

  // The name an error message shows: the output file, else the printer.
  std::string TargetName() const
  {
    const QString file = Device().outputFileName();
    if (!file.isEmpty()) return files::FromNative(file.toLocal8Bit().toStdString());
    return FromQt(Device().printerName());
  }

  bool withDialog_;
  std::string pdfPath_;
  mutable std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;  // declared after printer_: ends before it goes
};

}  // namespace

QPrinter& DesktopPrinter()
{
  // One printer for the whole run, so the printer set-up dialog's choices
  // reach every later print.
  static QPrinter printer(QPrinter::HighResolution);
  static const bool ready = [] {
    printer.setResolution(PrintResolution);
    return true;
  }();
  (void)ready;
  return printer;
}

std::unique_ptr<Printer> MakeQtPrinter()
{
  return std::make_unique<QtPrinter>(true, std::string());
}

std::unique_ptr<Printer> MakePdfPrinter(const std::string& pdfPath)
{
  return std::make_unique<QtPrinter>(false, pdfPath);
}

}  // namespace velumbra
