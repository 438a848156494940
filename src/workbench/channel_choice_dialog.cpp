/*
 * Shows five spin boxes, one per classification channel: the constructor lays them out and
 * OnKlaCreate fills them from ClassifyChannels, and the zurück button runs OnReturClick, which
 * writes their values back and closes the dialog.
 */
#include "workbench/channel_choice_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "workspace/workspace.h"

namespace velumbra {

TKanwa::TKanwa(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TKanwa");
  setWindowTitle(QStringLiteral("Kanalwahl "));
  setFixedSize(240, 330);
  // The lines are read with fromLatin1, so the escaped byte in the third line is one character.
  const char* lines[3] = {"  Geben Sie bitte 5", "VERSCHIEDENE", "Kan\xE4le ein !"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromLatin1(lines[i]), this);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setGeometry(20, 10 + i * 24, 200, 22);
  }
  for (int k = 1; k <= 5; ++k) {
    auto* label = new QLabel(QStringLiteral("Kanal%1").arg(k), this);
    label->setGeometry(40, 90 + (k - 1) * 36, 70, 26);
    SpinEdit[k] = new QSpinBox(this);
    SpinEdit[k]->setObjectName(QStringLiteral("SpinEdit%1").arg(k));
    // A stored channel outside 1..8 is pulled into this range by setValue, so OnReturClick writes
    // back the clamped value.
    SpinEdit[k]->setRange(1, 8);
    // These defaults are overwritten by OnKlaCreate at the end of the constructor.
    SpinEdit[k]->setValue(k);
    SpinEdit[k]->setGeometry(120, 90 + (k - 1) * 36, 60, 26);
  }
  auto* back = new QPushButton(QString::fromUtf8("zurück"), this);
  back->setObjectName("Button1");
  back->setGeometry(70, 280, 100, 32);
  connect(back, &QPushButton::clicked, this, [this] { OnReturClick(); });
  OnKlaCreate();
}

void TKanwa::OnKlaCreate()
{
  // The dialog asks for five different channels but, as the form always
  // did, leaves that to the user.
  for (int k = 1; k <= 5; ++k) SpinEdit[k]->setValue(ctx_.Ws.ClassifyChannels[static_cast<std::size_t>(k)]);
}

void TKanwa::OnReturClick()
{
  for (int k = 1; k <= 5; ++k) ctx_.Ws.ClassifyChannels[static_cast<std::size_t>(k)] = SpinEdit[k]->value();
  close();
}

}  // namespace velumbra
