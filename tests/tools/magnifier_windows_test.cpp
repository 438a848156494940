// The position magnifier, the comparison magnifier and the point-record
// window on a scripted context: read-outs, task material, boxes, records and
// the worksheet.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "platform/printer.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/compare_lupe_window.h"
#include "tools/lupe_window.h"
#include "tools/point_record_window.h"

namespace velumbra {
namespace {

// Goes through Latin-1 so that read-outs with characters such as the umlaut compare byte for byte
// with std::string literals.
std::string Text(const QString& text) { return text.toLatin1().toStdString(); }

// TestContext provides ctx_ together with the scripted dialogs_, clipboard_ and printer_ that the
// tests inspect after each handler call.
class MagnifierWindowsTest : public test::TestContext, public ::testing::Test {
 protected:
  // Channels k = 1..8 hold (x + y + k) % 200 + 1; channels 3 and 4 are 0 at (20, 30).
  MagnifierWindowsTest()
  {
    Workspace& ws = *ws_;
    ws.SetDir = dir_.Path();
    ws.SetFileName = dir_ / "rhein1.img";
    ws.ChannelDocNames[0] = dir_ / "rhein0.DOC";
    // Every value lies in 1..200. Only the two cells zeroed below can give NDVI a zero sum.
    for (int k = 1; k <= 8; ++k)
      for (int x = 1; x <= 480; ++x)
        for (int y = 1; y <= 480; ++y) ws.ChannelCube.At(k, x, y) = static_cast<std::uint8_t>((x + y + k) % 200 + 1);
    ws.ChannelCube.At(3, 20, 30) = 0;
    ws.ChannelCube.At(4, 20, 30) = 0;
    ws.ImageScale = 1;
    // The square starts at (10, 20), so cell (10, 10) is pixel (20, 30), and the centre, 16 cells
    // in, is pixel (26, 36).
    ws.LupeCol = 10;
    ws.LupeRow = 20;
    // A uniform grey picture lets the test detect any drawing pixel by pixel.
    ws.LupeBitmap = Surface(320, 320, RGB(90, 90, 90));
    ws.ProductTitle = "Kanal 1";
  }
  test::TempDir dir_;
};

TEST_F(MagnifierWindowsTest, PositionMagnifierReadsOutCellsAndMarksTheTarget)
{
  TLupe lupe(ctx_);
  EXPECT_EQ(lupe.windowTitle(), "ORTAVEL-Lupepos");
  // Channel 1 at (20, 30) is (20 + 30 + 1) % 200 + 1 = 52. Channels 3 and 4 are zero there, so
  // NDVI reads -1.000.
  lupe.OnPaintBox1MouseDown(105, 109);  // cell (10, 10): pixel (20, 30)
  EXPECT_EQ(Text(lupe.Buttons[25]->text()), " 20");
  EXPECT_EQ(Text(lupe.Buttons[26]->text()), " 30");
  EXPECT_EQ(Text(lupe.Buttons[15]->text()), " 52");
  EXPECT_EQ(Text(lupe.Buttons[23]->text()), "-1.000");
  // (0, 0) is cell (0, 0), which is the origin pixel (10, 20).
  lupe.OnPaintBox1MouseDown(0, 0);
  EXPECT_EQ(Text(lupe.Buttons[25]->text()), " 10");
  lupe.OnPaintBox1MouseDown(340, 20);  // the margin names no cell
  EXPECT_EQ(Text(lupe.Buttons[25]->text()), " 10");
  EXPECT_EQ(Text(lupe.Buttons[23]->text()), "0.014");  // K3 = 34, K4 = 35

  lupe.OnButton13Click();
  lupe.OnButton13Click();
  EXPECT_EQ(lupe.Buttons[13]->text(), "File:");
  lupe.OnButton1Click();
  const Surface& box = lupe.PaintBox1->Picture();
  EXPECT_EQ(box.Pixel(130, 164), clRed);
  EXPECT_NE(box.Pixel(323, 45), RGB(90, 90, 90));  // the margin text "Zx=026"
  // CLR repaints the margin in the button face colour, while the picture up to column 319 keeps
  // its grey.
  lupe.OnCLRClick();
  EXPECT_EQ(box.Pixel(323, 45), clBtnFace);
  EXPECT_EQ(box.Pixel(319, 45), RGB(90, 90, 90));
}

TEST_F(MagnifierWindowsTest, TaskMaterialAndTheTenOccupiedSlots)
{
  TLupe lupe(ctx_);
  // The centre (26, 36) names the pixel-task folder P026_036. The plain picture is 320 wide and
  // the framed one 368.
  lupe.OnButton10Click();
  const std::string folder = dir_ / "aufgaben/P026_036";
  EXPECT_EQ(files::ReadLines(folder + "/PL026_036.txt"), (std::vector<std::string>{"PL026_036"}));
  EXPECT_EQ(ReadJpeg(folder + "/ridarov.jpg").Width(), 320);
  EXPECT_EQ(ReadJpeg(folder + "/Zadururo.jpg").Width(), 368);
  EXPECT_EQ(lupe.PaintBox1->Picture().Pixel(130, 164), RGB(90, 90, 90));  // the clean copy is back

  // Slot 1 is free, so the first store lands there and is named after the centre's coordinates.
  lupe.OnButton28Click();
  EXPECT_EQ(files::ReadLines(dir_ / "aufgaben/zadururo_01/SL026_036.txt"), (std::vector<std::string>{"SL026_036"}));
  for (int k = 2; k <= 10; ++k) {
    const std::string slot = dir_ / ("aufgaben/zadururo_" + std::string(k < 10 ? "0" : "") + std::to_string(k));
    files::MakeDirectories(slot);
    files::WriteAll(slot + "/SL.txt", "x");
  }
  // With all ten slots taken, the store reports once and creates nothing: the folder count stays
  // the same and slot 2 gets no JPEG.
  const auto before = files::List(dir_ / "aufgaben/*").size();
  lupe.OnButton28Click();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], "Die Lupe konnte nicht abgelegt werden,\rda alle 10 Lupenpl\xE4tze besetzt sind!");
  EXPECT_EQ(files::List(dir_ / "aufgaben/*").size(), before);
  EXPECT_EQ(files::List(dir_ / "aufgaben/zadururo_02/*.jpg").size(), 0u);
}

TEST_F(MagnifierWindowsTest, ComparisonBoxesShowChannelPhotoProfileAndMarks)
{
  Workspace& ws = *ws_;
  // The digits after x give fields 1 and 2 type 2, printed as GANZZAHL on the worksheet, so the
  // record values 12 and 7 are read as numbers.
  files::WriteLines(ws.ChannelDocNames[0], {"P000_000x22000000=Daten_1=Daten_2=Daten_3=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8="});
  LoadPointRecords(ws);
  ws.PointRecords[1] = BuildPointRecord(PointRecordKey(20, 30), {"12", "7"});
  ws.PointCount = 1;
  // Mark code 30 at (20, 30) is what later paints cell (10, 10) green.
  ws.ChannelCube.At(0, 20, 30) = 30;
  files::MakeDirectory(dir_ / "region");
  // The photo file name carries the pixel's coordinates: L020_030 for (20, 30).
  WriteJpeg(dir_ / "region/L020_030.jpg", Surface(64, 48, clBlue));
  // Object 2 runs along row 30 from column 10 to 41, which is 32 cells inside the square, and
  // ProfileStep(32) is 9. Column 20, where the record lies, is the eleventh cell, so it is drawn
  // at x = 9 x 11.
  ws.MarkPointCount[2] = 2;
  ws.MarkPointX[2][1] = 10;
  ws.MarkPointY[2][1] = 30;
  ws.MarkPointX[2][2] = 41;
  ws.MarkPointY[2][2] = 30;

  TLupeNeu lupe(ctx_);
  EXPECT_EQ(lupe.windowTitle(), "ORTAVEL-Lupe");
  // Over columns 10..41 and rows 20..51, channel 1 is smallest at the origin: (10 + 20 + 1) % 200
  // + 1 = 32.
  EXPECT_EQ(lupe.Ranges()[1].Minimum, 32);
  lupe.OnPaintBox1MouseDown(105, 109);
  EXPECT_EQ(Text(lupe.Buttons[25]->text()), "020");
  // The record's text is padded to ten characters.
  EXPECT_EQ(Text(lupe.Panels[1]->text()), "12        ");
  EXPECT_EQ(Text(lupe.Buttons[23]->text()), "-1.000");
  lupe.OnPaintBox1MouseDown(0, 0);
  // Pixel (10, 20) has no record, so the panel is emptied.
  EXPECT_EQ(lupe.Panels[1]->text(), "");

  // Channel 1 into box 2: the darkest cell black, the brightest white.
  lupe.SpinEdit1->setValue(2);
  lupe.OnButton13Click();
  EXPECT_EQ(lupe.BoxPicture(2).Pixel(5, 5), clBlack);   // (10, 20): 31 + 1 = 32, the minimum
  // The brightest cell is the far corner (41, 51), with (41 + 51 + 1) % 200 + 1 = 94.
  EXPECT_EQ(lupe.BoxPicture(2).Pixel(315, 315), clWhite);

  // The magnifier photograph of the clicked pixel into box 1, through the clipboard.
  lupe.OnPaintBox1MouseDown(105, 109);
  lupe.SpinEdit1->setValue(1);
  lupe.SpeedButtons[3]->setChecked(true);
  lupe.OnButton13Click();
  const TColor photo = lupe.BoxPicture(1).Pixel(160, 160);
  // JPEG compression shifts the colour slightly, hence the tolerances.
  EXPECT_TRUE(BlueOf(photo) > 240 && RedOf(photo) < 16 && GreenOf(photo) < 16) << photo;
  EXPECT_TRUE(clipboard_.HasBitmap());

  // The attribute profile along object 2 into box 3: 32 cells, step 9.
  lupe.SpinEdit1->setValue(3);
  lupe.SpeedButtons[5]->setChecked(true);
  lupe.SpinEdit4->setValue(2);
  lupe.RadioButton2->setChecked(true);
  lupe.OnButton13Click();
  EXPECT_EQ(lupe.BoxPicture(3).Pixel(100, 300), clBlack);
  EXPECT_EQ(lupe.BoxPicture(3).Pixel(9 * 11, 100), clBlue);  // 12 of 0..12 scaled to 200

  lupe.OnButton2Click();
  // (105, 105) is cell (10, 10), which is pixel (20, 30), where code 30 was set.
  EXPECT_EQ(lupe.BoxPicture(3).Pixel(105, 105), clGreen);  // code 30
  lupe.OnButton27Click();
  lupe.OnButton30Click();
  // After button 30 the comparison window holds a point-record window that is shown.
  ASSERT_NE(lupe.PointRecordWindow(), nullptr);
  EXPECT_TRUE(lupe.PointRecordWindow()->isVisible());
}

TEST_F(MagnifierWindowsTest, PointRecordWindowDefinesStoresDeletesAndPrints)
{
  Workspace& ws = *ws_;
  TEinPix records(ctx_);
  // Storing first fails because no pixel is chosen, then because no point-record file exists. Each
  // failure only reports, so two messages and no file.
  records.OnButton2Click();  // no pixel selected yet
  records.OnPaintBox1MouseDown(105, 109);
  EXPECT_EQ(Text(records.Panels[11]->text()), "020");
  EXPECT_EQ(Text(records.Panels[12]->text()), "030");
  records.OnButton2Click();  // no point-record file yet
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_FALSE(files::Exists(ws.ChannelDocNames[0]));

  // Types by dragging, names typed; "=" is refused.
  EXPECT_FALSE(records.OnTypePanelMouseDown(13));
  records.OnButton5Click();
  ASSERT_TRUE(records.OnTypePanelMouseDown(13));
  // Panel 13 carries type 1 and panel 14 type 2. The saved header reads x12 for fields 1 and 2,
  // and the worksheet prints TEXT and GANZZAHL.
  records.OnTypePanelDrop(13, 1);
  records.OnTypePanelDrop(14, 2);
  records.OnTypePanelDrop(15, 0);  // outside any edit: nothing
  records.Edits[1]->setText("Boden");
  // pH=7 contains the = that separates the header's fields, so saving writes nothing.
  records.Edits[2]->setText("pH=7");
  records.OnButton6Click();
  EXPECT_FALSE(files::Exists(ws.ChannelDocNames[0]));
  records.Edits[2]->setText("pH");
  records.OnButton6Click();
  EXPECT_EQ(files::ReadLines(ws.ChannelDocNames[0]),
            (std::vector<std::string>{"P000_000x12000000=Boden=pH=Daten_3=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8="}));
  EXPECT_EQ(Text(records.Labels[12]->text()), "pH=");
  EXPECT_EQ(records.EditType(2), 2);
  records.OnButton5Click();
  // Once the header file exists, button 5 no longer starts a definition.
  EXPECT_FALSE(records.DefiningTypes());  // only once per project

  records.Edits[1]->setText("Wiese");
  records.Edits[2]->setText("6");
  // Storing adds one record and marks its cell red. Clicking another cell clears the edits, and
  // clicking back shows the stored name padded to ten characters.
  records.OnButton2Click();
  EXPECT_EQ(ws.PointCount, 1);
  EXPECT_EQ(records.MarksPicture().Pixel(105, 105), clRed);
  records.OnPaintBox1MouseDown(0, 0);
  EXPECT_EQ(records.Edits[1]->text(), "");
  records.OnPaintBox1MouseDown(105, 109);
  EXPECT_EQ(Text(records.Edits[1]->text()), "Wiese     ");

  records.OnButton7Click();
  const std::vector<std::string> printed = printer_.Lines();
  ASSERT_EQ(printed.size(), 7u + 16u);
  EXPECT_EQ(printed[1], "ARBEITSBLATT ZUR ERFASSUNG VON ZUSATZDATEN");
  // The worksheet names the square's centre, (26, 36), as the target point.
  EXPECT_EQ(printed[3], "Koordinaten des Zielpunktes: Zx= 26  Zy= 36");
  EXPECT_EQ(printed[5], "xxx yyy     TEXT     GANZZAHL leer     leer     leer     leer     leer     leer     ");
  EXPECT_EQ(printed[6], "            Boden=   pH=      Daten_3= Daten_4= Daten_5= Daten_6= Daten_7= Daten_8= ");
  EXPECT_EQ(printed.back(), std::string(82, '_'));
  // The sheet is laid out for a page 2480 units wide; the recorder's page is twice as wide.
  EXPECT_EQ(printer_.Items()[3].Dest, (Rect{1200, 600, 3200, 2600}));

  // A pixel with a photograph shows it, through the clipboard.
  ws.LupeMarks[0][2][2] = 20;
  files::MakeDirectory(dir_ / "region");
  WriteJpeg(dir_ / "region/F011_021.jpg", Surface(40, 30, clYellow));
  records.OnPaintBox1MouseDown(15, 15);
  EXPECT_EQ(RedOf(records.PhotoPicture().Pixel(200, 200)), 255);
  EXPECT_LT(BlueOf(records.PhotoPicture().Pixel(200, 200)), 16);
  EXPECT_TRUE(clipboard_.HasBitmap());

  records.OnPaintBox1MouseDown(105, 109);
  // Deleting the selected record drops the count to 0, repaints its cell white and clears the
  // edits.
  records.OnButton3Click();
  EXPECT_EQ(ws.PointCount, 0);
  EXPECT_EQ(records.MarksPicture().Pixel(105, 105), clWhite);
  EXPECT_EQ(records.Edits[1]->text(), "");
}

TEST_F(MagnifierWindowsTest, WorksheetIntoAPdfFile)
{
  Workspace& ws = *ws_;
  files::WriteLines(ws.ChannelDocNames[0], {"P000_000x12000000=Boden=pH=Daten_3=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8="});
  const std::string path = dir_ / "blatt.pdf";
  // The worksheet goes to a PDF printer instead of the recording one. The file must start as a
  // PDF, hold one page and embed an image.
  auto pdf = MakePdfPrinter(path);
  AppContext toPdf{ws, dialogs_, clipboard_, *pdf};
  TEinPix records(toPdf);
  records.OnButton7Click();
  const std::string bytes = files::ReadAll(path);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
  EXPECT_NE(bytes.find("/Subtype /Image"), std::string::npos);
}

}  // namespace
}  // namespace velumbra
