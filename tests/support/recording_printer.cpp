/*
 * Stands in for a real printer: the Do* overrides only move counters for documents, pages and
 * finished documents and keep each title. TextOut and DrawPicture append a PrintedItem stamped
 * with the current document number, the page within it and a copy of the active font. Lines()
 * filters the recorded items back to their texts.
 */
#include "support/recording_printer.h"

#include <algorithm>

namespace velumbra::test {

int RecordingPrinter::LineHeight() const
{
  const FontSpec& font = Font();
  // A positive pixel height is returned unchanged; otherwise point size 12 gives 120 dots, and a
  // point size of 0 or below still yields 1.
  if (font.PixelHeight > 0) return font.PixelHeight;
  // points * 600 / 72 * 1.2 = points * 10
  return std::max(1, font.PointSize * 10);
}

void RecordingPrinter::TextOut(int x, int y, const std::string& latin1Text)
{
  if (!Printing()) return;
  PrintedItem item;
  // documents_ already counts the current document, so the first document's items carry 1.
  item.Document = documents_;
  item.Page = page_;
  item.What = PrintedItem::Kind::Text;
  item.X = x;
  item.Y = y;
  item.Text = latin1Text;
  item.Font = Font();
  items_.push_back(std::move(item));
}

void RecordingPrinter::DrawPicture(const Rect& dest, const Surface& picture)
{
  if (!Printing()) return;
  PrintedItem item;
  item.Document = documents_;
  item.Page = page_;
  item.What = PrintedItem::Kind::Picture;
  item.X = dest.Left;
  item.Y = dest.Top;
  item.Dest = dest;
  item.PictureWidth = picture.Width();
  item.PictureHeight = picture.Height();
  item.Font = Font();
  items_.push_back(std::move(item));
}

std::vector<std::string> RecordingPrinter::Lines() const
{
  std::vector<std::string> lines;
  for (const PrintedItem& item : items_)
    if (item.What == PrintedItem::Kind::Text) lines.push_back(item.Text);
  return lines;
}

bool RecordingPrinter::DoBegin(const std::string& title)
{
  // A cancelled dialog returns before any counter moves, so Documents, Pages and Titles stay as
  // they were.
  if (CancelDialog) return false;
  ++documents_;
  // The first page of each document is counted here; DoNewPage adds only the pages after it.
  ++pages_;
  page_ = 1;
  titles_.push_back(title);
  return true;
}

void RecordingPrinter::DoEnd()
{
  ++finished_;
}

void RecordingPrinter::DoNewPage()
{
  ++pages_;
  // pages_ runs over all documents, while page_ starts again at 1 in each DoBegin.
  ++page_;
}

}  // namespace velumbra::test
