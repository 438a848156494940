// The printer: the text stream shared by every device. The Qt printer that
// draws on a QPrinter lives in qt_printer.cpp, so that a program which only
// writes text through a Printer (the batch tool's reports) needs neither Qt's
// print support nor its widgets.
#include "platform/printer.h"

#include <algorithm>
#include <string>

namespace velumbra {

// ---------------------------------------------------------------- the text stream

bool Printer::BeginDoc(const std::string& title)
{
  // A document left open (its command ended early) is finished first, so
  // what it holds is not lost and the new one starts on a fresh page.
  if (printing_) EndDoc();
  if (!DoBegin(title)) return false;
  printing_ = true;
  lineY_ = 0;
  DoSetFont(font_);
  return true;
}

void Printer::EndDoc()
{
  if (!printing_) return;
  printing_ = false;
  DoEnd();
}

void Printer::NewPage()
{
  if (!printing_) return;
  DoNewPage();
  lineY_ = 0;
}

void Printer::SetFont(const FontSpec& font)
{
  font_ = font;
  DoSetFont(font);
}

void Printer::WriteLine(const std::string& latin1Text)
{
  if (!printing_) return;
  const int height = std::max(1, LineHeight());
  // A line that does not fit below the previous one goes to the next page;
  // the first line of a page is always printed, even when taller than the page.
  if (lineY_ > 0 && lineY_ + height > PageHeight()) NewPage();
  TextOut(0, lineY_, latin1Text);
  lineY_ += height;
}

}  // namespace velumbra
