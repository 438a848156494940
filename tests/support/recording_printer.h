#pragma once
// A printer for tests: records every text and picture it is given, with the
// page it landed on, instead of printing. The page is A4 at 600 dots per inch.
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/printer.h"

namespace velumbra::test {

struct PrintedItem {
  enum class Kind { Text, Picture };
  int Document = 0;  // 1 for the first document begun, and so on
  int Page = 0;      // 1-based within its document
  Kind What = Kind::Text;
  int X = 0;
  int Y = 0;
  std::string Text;  // Latin-1, for Text
  Rect Dest;         // for Picture: where it was drawn
  int PictureWidth = 0;
  int PictureHeight = 0;
  FontSpec Font;  // the font in use when the item was printed
};

class RecordingPrinter : public Printer {
 public:
  static constexpr int A4Width = 4960;
  static constexpr int A4Height = 7016;

  // When set, BeginDoc answers false, as when the user cancels the print dialog.
  bool CancelDialog = false;

  int PageWidth() const override { return A4Width; }
  int PageHeight() const override { return A4Height; }
  // The font's height at 600 dpi with 20 % line spacing; a pixel height is taken as it is.
  int LineHeight() const override;

  // Outside a document (never begun, cancelled or ended) output is dropped,
  // as on a real printer.
  void TextOut(int x, int y, const std::string& latin1Text) override;
  void DrawPicture(const Rect& dest, const Surface& picture) override;

  const std::vector<PrintedItem>& Items() const { return items_; }
  // The texts printed, in order.
  std::vector<std::string> Lines() const;
  // Pages begun over all documents.
  int Pages() const { return pages_; }
  int Documents() const { return documents_; }
  int FinishedDocuments() const { return finished_; }
  const std::vector<std::string>& Titles() const { return titles_; }

 protected:
  bool DoBegin(const std::string& title) override;
  void DoEnd() override;
  void DoNewPage() override;
  void DoSetFont(const FontSpec&) override {}

 private:
  std::vector<PrintedItem> items_;
  std::vector<std::string> titles_;
  int documents_ = 0;
  int finished_ = 0;
  int pages_ = 0;
  int page_ = 0;  // within the current document
};

}  // namespace velumbra::test
