#pragma once
// Controls placed at fixed positions, named as the windows name them.
#include <QString>

#include "platform/colour.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace velumbra {

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent, int x, int y, int w,
                        int h = 28, bool checkable = false);
QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int w, int h = 22);
QLabel* MakeNamedLabel(const QString& name, const QString& text, QWidget* parent, int x, int y, int w, int h = 22);
QSpinBox* MakeSpin(const QString& name, int low, int high, int value, QWidget* parent, int x, int y, int w = 64,
                   int h = 24);
// A colour as a style-sheet colour "#rrggbb".
QString CssColour(TColor colour);
// Shows a control flat in exactly this colour, with its text in the colour
// that reads on it. The style's shading (gradients, hover and press tints)
// stays off, so the screen and every picture taken of the window show the
// colour itself.
void SetFaceColour(QWidget* widget, TColor colour);
// Gives the control back its style's own face.
void ClearFaceColour(QWidget* widget);
// A line edit named "Edit" + number.
QLineEdit* MakeEdit(int number, QWidget* parent, int x, int y, int w, bool readOnly);

}  // namespace velumbra
