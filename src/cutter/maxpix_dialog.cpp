#include "cutter/maxpix_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "workspace/workspace.h"

namespace velumbra {

Tzeil::Tzeil(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("Tzeil");
  setWindowTitle(QStringLiteral("MaxpixZeil"));
  setFixedSize(260, 190);

  auto* head = new QLabel(QStringLiteral("Max.Pixel/Zeile"), this);
  head->setObjectName("Panel1");
  head->setGeometry(10, 8, 240, 24);
  head->setFrameStyle(QFrame::Panel | QFrame::Raised);
  head->setAlignment(Qt::AlignCenter);

  QSpinBox** digits[4] = {&SpinEdit1, &SpinEdit2, &SpinEdit3, &SpinEdit4};
  const auto& remembered = ctx_.Ws.Viewer.MaxPixDigits;
  // The remembered digits go into the spin edits once, before any change is
  // read, so restoring them can never undo what the user types.
  restoring_ = true;
  for (int i = 0; i < 4; ++i) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QStringLiteral("SpinEdit%1").arg(i + 1));
    spin->setRange(0, 9);
    spin->setValue(remembered[static_cast<std::size_t>(i)]);
    spin->setGeometry(30 + i * 52, 40, 46, 26);
    *digits[i] = spin;
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnDigitChange(); });
  }
  restoring_ = false;

  auto* lan = new QLabel(QStringLiteral(" LAN DLR : 8996 Pixel/z"), this);
  lan->setObjectName("Panel2");
  lan->setGeometry(10, 76, 240, 22);
  lan->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* noaa = new QLabel(QStringLiteral(" NOAA      : 2048 Pixel/z"), this);
  noaa->setObjectName("Panel3");
  noaa->setGeometry(10, 102, 240, 22);
  noaa->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  auto* back = new QPushButton(QString::fromUtf8("zurück"), this);
  back->setObjectName("Button1");
  back->setGeometry(80, 140, 100, 30);
  connect(back, &QPushButton::clicked, this, &QDialog::close);
}

void Tzeil::OnDigitChange()
{
  if (restoring_) return;
  // Every digit takes effect, not only the thousands: entering 2048 digit by
  // digit must give 2048 whichever digit is typed last.
  const int d[4] = {SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value(), SpinEdit4->value()};
  ctx_.Ws.Viewer.PixelsPerLine = 1000 * d[0] + 100 * d[1] + 10 * d[2] + d[3];
  for (int i = 0; i < 4; ++i) ctx_.Ws.Viewer.MaxPixDigits[static_cast<std::size_t>(i)] = d[i];
}

}  // namespace velumbra
