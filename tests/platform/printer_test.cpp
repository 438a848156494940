// The printer: lines flowing down the page and onto the next, a cancelled
// print dialog, and printing into a PDF file.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/printer.h"
#include "support/recording_printer.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

using test::PrintedItem;
using test::RecordingPrinter;

FontSpec Points(int size)
{
  FontSpec font;
  font.Name = "Courier New";
  font.PointSize = size;
  return font;
}

FontSpec Pixels(int height)
{
  FontSpec font;
  font.PixelHeight = height;
  return font;
}

TEST(PrinterTest, LinesFlowDownThePageAndOntoTheNext)
{
  // The recording page is 7016 high; 10 point lines are 100 high, 12 point 120.
  struct Case {
    const char* what;
    FontSpec font;
    int lines;
    int pages;
    int lastY;
  };
  const Case cases[] = {
      {"no line", Points(10), 0, 1, -1},
      {"a full page", Points(10), 70, 1, 6900},
      {"one line more", Points(10), 71, 2, 0},
      {"larger font", Points(12), 59, 2, 0},
      {"two full pages and one", Points(12), 117, 3, 0},
      {"lines taller than the page", Pixels(8000), 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPrinter printer;
    printer.SetFont(c.font);
    ASSERT_TRUE(printer.BeginDoc("Liste"));
    for (int i = 0; i < c.lines; ++i) printer.WriteLine("Zeile " + std::to_string(i + 1));
    printer.EndDoc();

    EXPECT_EQ(printer.Pages(), c.pages);
    EXPECT_EQ(printer.FinishedDocuments(), 1);
    ASSERT_EQ(static_cast<int>(printer.Items().size()), c.lines);
    if (c.lines == 0) continue;
    const PrintedItem& last = printer.Items().back();
    EXPECT_EQ(last.Page, c.pages);
    EXPECT_EQ(last.Y, c.lastY);
    EXPECT_EQ(last.X, 0);
    EXPECT_EQ(last.Text, "Zeile " + std::to_string(c.lines));
    // Each page starts at its top, and no line crosses the page's lower edge
    // unless it is taller than the page.
    int page = 0, y = -1;
    for (const PrintedItem& item : printer.Items()) {
      if (item.Page != page) {
        EXPECT_EQ(item.Y, 0);
        page = item.Page;
      } else {
        EXPECT_GT(item.Y, y);
      }
      y = item.Y;
      if (printer.LineHeight() <= printer.PageHeight()) {
        EXPECT_LE(item.Y + printer.LineHeight(), printer.PageHeight());
      }
    }
  }
}

TEST(PrinterTest, NewPageAndFontChangeRestartTheFlow)
{
  RecordingPrinter printer;
  printer.SetFont(Points(10));
  ASSERT_TRUE(printer.BeginDoc("Statistik"));
  printer.WriteLine("Klasse 1");
  printer.WriteLine("Klasse 2");
  printer.NewPage();
  printer.SetFont(Points(20));
  printer.WriteLine("Gr\xFCnland");
  printer.WriteLine();
  printer.WriteLine("Ende");
  printer.EndDoc();

  ASSERT_EQ(printer.Items().size(), 5u);
  EXPECT_EQ(printer.Lines(),
            (std::vector<std::string>{"Klasse 1", "Klasse 2", "Gr\xFCnland", "", "Ende"}));
  EXPECT_EQ(printer.Items()[1].Y, 100);
  EXPECT_EQ(printer.Items()[2].Page, 2);
  EXPECT_EQ(printer.Items()[2].Y, 0);
  EXPECT_EQ(printer.Items()[2].Font.PointSize, 20);
  EXPECT_EQ(printer.Items()[4].Y, 400);
  EXPECT_EQ(printer.Pages(), 2);
}

TEST(PrinterTest, ANewDocumentStartsAtTheTopOfAFreshPage)
{
  RecordingPrinter printer;
  ASSERT_TRUE(printer.BeginDoc("Erste"));
  printer.WriteLine("a");
  printer.WriteLine("b");
  // Begun again without an end: the first document is finished, not lost.
  ASSERT_TRUE(printer.BeginDoc("Zweite"));
  printer.WriteLine("c");
  printer.EndDoc();
  printer.EndDoc();  // a second end does nothing

  EXPECT_EQ(printer.FinishedDocuments(), 2);
  EXPECT_EQ(printer.Titles(), (std::vector<std::string>{"Erste", "Zweite"}));
  const PrintedItem& c = printer.Items().back();
  EXPECT_EQ(c.Document, 2);
  EXPECT_EQ(c.Page, 1);
  EXPECT_EQ(c.Y, 0);
}

TEST(PrinterTest, CancelledPrintDialogPrintsNothing)
{
  RecordingPrinter printer;
  printer.CancelDialog = true;
  EXPECT_FALSE(printer.BeginDoc("Ergebnisse"));
  EXPECT_FALSE(printer.Printing());
  // A command that goes on regardless leaves no trace either.
  printer.WriteLine("Klasse 1");
  printer.TextOut(100, 100, "Legende");
  printer.DrawPicture(Rect{0, 0, 480, 480}, Surface(480, 480, clRed));
  printer.NewPage();
  printer.EndDoc();

  EXPECT_TRUE(printer.Items().empty());
  EXPECT_EQ(printer.Pages(), 0);
  EXPECT_EQ(printer.Documents(), 0);
  EXPECT_EQ(printer.FinishedDocuments(), 0);
}

TEST(PdfPrinterTest, WritesAPdfWithTheLinesAndPages)
{
  test::TempDir dir;
  const std::string path = dir / "bericht.pdf";
  auto printer = MakePdfPrinter(path);
  printer->SetFont(Points(12));
  ASSERT_TRUE(printer->BeginDoc("Klassenstatistik"));
  EXPECT_TRUE(printer->Printing());

  // An A4 page at 600 dots per inch, less the printer's margins.
  EXPECT_GT(printer->PageWidth(), 4000);
  EXPECT_LE(printer->PageWidth(), 4961);
  EXPECT_GT(printer->PageHeight(), 6000);
  EXPECT_LE(printer->PageHeight(), 7017);
  // 12 points are 100 device pixels at 600 dpi; a line is a little more.
  EXPECT_GE(printer->LineHeight(), 100);
  EXPECT_LE(printer->LineHeight(), 160);

  printer->WriteLine("Klasse 1  Wasser      1234");
  printer->WriteLine("Klasse 2  Gr\xFCnland    5678");
  printer->DrawPicture(Rect{0, 400, 480, 880}, Surface(240, 240, clBlue));
  printer->NewPage();
  printer->WriteLine("Seite 2");
  printer->EndDoc();
  EXPECT_FALSE(printer->Printing());

  const std::string pdf = files::ReadAll(path);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos) << "two pages";
  // The lines' font is embedded (only drawn glyphs bring it in) and the
  // picture is there as an image.
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
  EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
}

TEST(PdfPrinterTest, AFileThatCannotBeMadeIsAFileError)
{
  test::TempDir dir;
  const std::string path = dir / "fehlt/bericht.pdf";
  auto printer = MakePdfPrinter(path);
  try {
    printer->BeginDoc("Bericht");
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_NE(error.FileName().find("bericht.pdf"), std::string::npos);
  }
  EXPECT_FALSE(printer->Printing());
  printer->WriteLine("verloren");  // ignored, no crash
  printer->EndDoc();
}

}  // namespace
}  // namespace velumbra
