/*
 * Creates Qt controls at fixed pixel positions under given object names, and gives controls flat
 * background colours through style sheets, or takes those colours away. The makers only build and
 * place each control; its parent widget owns it.
 */
#include "platform/widget_makers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace velumbra {

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent, int x, int y, int w, int h,
                        bool checkable)
{
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(x, y, w, h);
  button->setCheckable(checkable);
  return button;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int w, int h)
{
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, w, h);
  return label;
}

QLabel* MakeNamedLabel(const QString& name, const QString& text, QWidget* parent, int x, int y, int w, int h)
{
  QLabel* label = MakeLabel(text, parent, x, y, w, h);
  label->setObjectName(name);
  return label;
}

QSpinBox* MakeSpin(const QString& name, int low, int high, int value, QWidget* parent, int x, int y, int w, int h)
{
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(low, high);
  spin->setValue(value);
  spin->setGeometry(x, y, w, h);
  return spin;
}

QString CssColour(TColor colour)
{
  // Each channel is written as two lower-case hex digits with a leading zero where needed: red
  // 255, green 8, blue 0 gives "#ff0800".
  return QStringLiteral("#%1%2%3")
      .arg(RedOf(colour), 2, 16, QLatin1Char('0'))
      .arg(GreenOf(colour), 2, 16, QLatin1Char('0'))
      .arg(BlueOf(colour), 2, 16, QLatin1Char('0'));
}

void SetFaceColour(QWidget* widget, TColor colour)
{
  // A style sheet with a border of its own is drawn by the style sheet
  // alone: the background comes out flat, as given.
  widget->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border: 1px solid #808080;")
                            .arg(CssColour(colour), CssColour(TextColourOn(colour))));
}

// An empty style sheet drops the colours and border set by SetFaceColour.
void ClearFaceColour(QWidget* widget) { widget->setStyleSheet(QString()); }

QLineEdit* MakeEdit(int number, QWidget* parent, int x, int y, int w, bool readOnly)
{
  auto* edit = new QLineEdit(parent);
  // Number 3 names the edit "Edit3"; every edit is 24 pixels high.
  edit->setObjectName(QStringLiteral("Edit%1").arg(number));
  edit->setGeometry(x, y, w, 24);
  edit->setReadOnly(readOnly);
  return edit;
}

}  // namespace velumbra
