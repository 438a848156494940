// The paint box: a persistent picture that Invalidate erases and the owner's
// paint handler redraws; mouse events in paint-box coordinates.
#include <QTest>
#include <gtest/gtest.h>

#include "platform/paint_box.h"

namespace velumbra {
namespace {

TEST(PaintBoxTest, InvalidateErasesAndRunsThePaintHandler)
{
  PaintBox box(nullptr, "PaintBox6", 30, 20);
  EXPECT_EQ(box.objectName(), "PaintBox6");
  EXPECT_EQ(box.Picture().Width(), 30);
  int paints = 0;
  box.OnPaint = [&] {
    ++paints;
    box.Draw().SetPixel(1, 1, clRed);
  };
  box.Draw().SetPixel(5, 5, clBlue);  // a drawing the handler does not redo
  EXPECT_EQ(box.Picture().Pixel(5, 5), clBlue);
  box.Invalidate();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(box.Picture().Pixel(5, 5), box.Background());
  EXPECT_EQ(box.Picture().Pixel(1, 1), clRed);

  // The first showing paints once; later shows keep the picture.
  PaintBox shown(nullptr, "PaintBox1", 10, 10);
  int shownPaints = 0;
  shown.OnPaint = [&] { ++shownPaints; };
  shown.show();
  shown.hide();
  shown.show();
  EXPECT_EQ(shownPaints, 1);
}

TEST(PaintBoxTest, MouseEventsArriveInPaintBoxCoordinates)
{
  QWidget window;
  window.resize(200, 200);
  auto* box = new PaintBox(&window, "PaintBox1", 100, 80);
  box->move(50, 40);
  window.show();
  std::vector<MouseEvent> downs, ups;
  box->OnMouseDown = [&](const MouseEvent& e) { downs.push_back(e); };
  box->OnMouseUp = [&](const MouseEvent& e) { ups.push_back(e); };
  QTest::mousePress(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
  QTest::mouseRelease(box, Qt::RightButton, Qt::NoModifier, QPoint(12, 3));
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].X, 7);
  EXPECT_EQ(downs[0].Y, 9);
  EXPECT_EQ(downs[0].Button, MouseButton::Left);
  EXPECT_TRUE(downs[0].Shift);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].Button, MouseButton::Right);
  EXPECT_EQ(ups[0].X, 12);
}

}  // namespace
}  // namespace velumbra
