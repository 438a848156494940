#pragma once
// The printer as a device for pages of text lines and pictures. The old
// line-printer text stream is WriteLine: lines flow down the page in the
// current font and a full page starts a new one.
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/surface.h"

namespace velumbra {

class Printer {
 public:
  virtual ~Printer() = default;

  // Starts a document; shows the print dialog where the device has one.
  // False when the user cancels: nothing is printed then.
  bool BeginDoc(const std::string& title);
  // Ends the document (sends it to the printer or writes the PDF file).
  void EndDoc();
  bool Printing() const { return printing_; }

  void NewPage();
  void SetFont(const FontSpec& font);
  const FontSpec& Font() const { return font_; }
  virtual int PageWidth() const = 0;   // in device units
  virtual int PageHeight() const = 0;  // in device units
  virtual int LineHeight() const = 0;  // of the current font, in device units

  virtual void TextOut(int x, int y, const std::string& latin1Text) = 0;
  virtual void DrawPicture(const Rect& dest, const Surface& picture) = 0;

  // Text stream: one line at the left margin below the previous one.
  void WriteLine(const std::string& latin1Text = {});

 protected:
  virtual bool DoBegin(const std::string& title) = 0;
  virtual void DoEnd() = 0;
  virtual void DoNewPage() = 0;
  virtual void DoSetFont(const FontSpec& font) = 0;

 private:
  bool printing_ = false;
  int lineY_ = 0;
  FontSpec font_;
};

// Prints through the desktop's print dialog to a printer or a PDF file.
std::unique_ptr<Printer> MakeQtPrinter();
// Prints straight into a PDF file, without a dialog (for runs without a desktop).
std::unique_ptr<Printer> MakePdfPrinter(const std::string& pdfPath);

}  // namespace velumbra
