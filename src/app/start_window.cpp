#include "app/start_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "cutter/viewer_window.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/io_error.h"
#include "platform/latin1.h"
#include "platform/picture_codecs.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra {

const char* const VersionLine = "VELUMBRA Version 1.0 (2026)";

namespace {
QFont ButtonFont()
{
  QFont font = ToQFont(FontSpec{"MS Sans Serif", 8, 19, true});
  return font;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setFont(ButtonFont());
  return button;
}
}  // namespace

TForm1::TForm1(AppContext context, QWidget* parent)
    : QWidget(parent), ctx_(context)
{
  setObjectName("TForm1");
  setWindowTitle(QStringLiteral("VELUMBRA/MSG -Ortavel"));
  setFont(ToQFont(FontSpec{}));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor::fromRgb(ToArgb(clBtnFace)));
  setPalette(pal);
  setMinimumSize(800, 640);

  Label1 = new QLabel(QStringLiteral("          VELUMBRA / MSG"), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(56, 32, 678, 77);
  // A decorative serif with 64-pixel glyphs; where the font on this machine
  // runs wider than the label, its size steps down until the title fits.
  QFont title = ToQFont(FontSpec{"Times New Roman", 8, 64, true, true});
  title.setStyleHint(QFont::Serif);
  while (title.pixelSize() > 40 && QFontMetrics(title).horizontalAdvance(Label1->text()) > 678)
    title.setPixelSize(title.pixelSize() - 2);
  Label1->setFont(title);
  Label1->setStyleSheet("color: #000080;");

  Panel1 = new QLabel(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(376, 120, 185, 25);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setAlignment(Qt::AlignCenter);

  PaintBox1 = new PaintBox(this, "PaintBox1", 240, 241);
  PaintBox1->move(208, 160);
  PaintBox2 = new PaintBox(this, "PaintBox2", 240, 241);
  PaintBox2->move(488, 160);
  PaintBox4 = new PaintBox(this, "PaintBox4", 521, 89);
  PaintBox4->move(208, 464);
  PaintBox4->Draw().Font = FontSpec{"MS Sans Serif", 8, 0, true};

  Button1 = MakeButton(this, "Button1", "IMG/LAN/TIF/PGM-Bild", QRect(208, 416, 241, 41));
  Button2 = MakeButton(this, "Button2", "ORTAVEL", QRect(488, 416, 241, 41));
  Button4 = MakeButton(this, "Button4", "ENDE", QRect(352, 560, 241, 57));
  connect(Button1, &QPushButton::clicked, this, [this] { Guarded(ctx_.Dlg, [this] { OnBut1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Guarded(ctx_.Dlg, [this] { OnBut2Click(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { OnBut4Click(); });

  Terminate = [] {
    QApplication::closeAllWindows();
    QApplication::quit();
  };

  // OnCreate: the start folder, and the private bitmap sized to PaintBox1.
  ctx_.Ws.StartDir = files::CurrentDirectory();
  picture_ = Surface(PaintBox1->width(), PaintBox1->height());
}

void TForm1::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  // The pictures are loaded after the paint event, so that a failure message
  // is not shown from inside the window system's painting.
  if (!paintQueued_) {
    paintQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      paintQueued_ = false;
      OnFormPaint();
    });
  }
}

void TForm1::OnFormPaint()
{
  try {
    PaintPictures();
    lastFailure_.clear();
  } catch (const IoError& error) {
    // The rest of this paint is skipped. Each repaint would fail again, and a
    // message box on every repaint would lock the window, so the same
    // failure is reported only once.
    if (error.UserText() != lastFailure_) {
      lastFailure_ = error.UserText();
      ctx_.Dlg.Message(lastFailure_);
    }
  }
}

void TForm1::PaintPictures()
{
  files::SetCurrentDirectory(ctx_.Ws.StartDir);
  picture_ = ReadBmp("bild1.bmp");
  PaintBox1->Draw().Draw(0, 0, picture_);
  picture_ = ReadBmp("bild2.bmp");
  PaintBox2->Draw().Draw(0, 0, picture_);
  Canvas& text = PaintBox4->Draw();
  text.Brush = BrushStyle::Solid;
  text.BrushColour = clBtnFace;
  text.TextOut(0, 0, "Das Programm VELUMBRA besteht aus zwei Komponenten:");
  text.TextOut(0, 13, "1. IMG/LAN/TIF/RAW/PGM-Bild : Ausschneiden von IMG-Dateien aus dem Rohformat");
  text.TextOut(0, 26, "2. ORTAVEL : Bearbeitung der ausgeschnittenen IMG-Bilddateien");
  Panel1->setText(QString::fromLatin1(VersionLine));
}

void TForm1::OnBut1Click()
{
  auto* viewer = new THRPX(ctx_);
  viewer->setWindowTitle(QString::fromLatin1(VersionLine));
  viewer->show();
}

void TForm1::OnBut2Click()
{
  auto* workbench = new Thrpt(ctx_);
  workbench->setWindowTitle(QString::fromLatin1(VersionLine));
  workbench->showMaximized();  // the workbench is one maximised window
}

void TForm1::OnBut4Click()
{
  if (Terminate) Terminate();
}

void TForm1::closeEvent(QCloseEvent* event)
{
  // Closing the start window ends the program, as ENDE does.
  event->accept();
  OnBut4Click();
}

}  // namespace velumbra
