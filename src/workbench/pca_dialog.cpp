/*
 * A fixed-size dialog that edits the principal-component transform options held in
 * ctx_.Ws.Bench.Pca. The constructor builds two check boxes and a scale spin edit, then calls
 * OnStart to load them from the workspace. The "zurück" button runs Onreture, which writes them
 * back and closes. Only that button stores anything, so closing the window any other way leaves
 * the options unchanged.
 */
#include "workbench/pca_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "workspace/workspace.h"

namespace velumbra {

THKTeingabe::THKTeingabe(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("THKTeingabe");
  setWindowTitle(QStringLiteral("HKTeingabe"));
  setFixedSize(260, 250);

  Label1 = new QLabel(QStringLiteral("Eingaben zur HKT"), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(20, 10, 220, 24);
  CheckBox1 = new QCheckBox(QStringLiteral("Bilddaten strecken"), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(20, 44, 220, 24);
  CheckBox2 = new QCheckBox(QStringLiteral("Matrizen drucken"), this);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setGeometry(20, 74, 220, 24);
  Label2 = new QLabel(QStringLiteral("Skalierungsfaktor"), this);
  Label2->setObjectName("Label2");
  Label2->setGeometry(20, 110, 220, 22);
  Label3 = new QLabel(QStringLiteral(" 1  < SKAL <= 10"), this);
  Label3->setObjectName("Label3");
  Label3->setGeometry(20, 134, 130, 22);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setRange(1, 10);
  // OnStart replaces this start value straight away with the stored scale.
  SpinEdit1->setValue(3);
  SpinEdit1->setGeometry(160, 132, 60, 26);
  Button1 = new QPushButton(QString::fromUtf8("zurück"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(80, 190, 100, 32);
  connect(Button1, &QPushButton::clicked, this, [this] { Onreture(); });
  // OnStart reads every control, so it must come after all of them are created.
  OnStart();
}

void THKTeingabe::OnStart()
{
  const PcaOptions& options = ctx_.Ws.Bench.Pca;
  CheckBox1->setChecked(options.Stretch);
  CheckBox2->setChecked(options.Print);
  // The spin edit keeps a value outside 1..10 to its range.
  SpinEdit1->setValue(std::clamp(options.Scale, 1, 10));
}

void THKTeingabe::Onreture()
{
  PcaOptions& options = ctx_.Ws.Bench.Pca;
  options.Stretch = CheckBox1->isChecked();
  options.Print = CheckBox2->isChecked();
  // The spin range of 1..10 keeps the stored scale within those bounds.
  options.Scale = SpinEdit1->value();
  close();
}

}  // namespace velumbra
