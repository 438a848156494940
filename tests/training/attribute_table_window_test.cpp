// The attribute table as a user types into it: the cell editor only where
// values may be edited, Enter checking the column's type.
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "support/test_context.h"
#include "tools/point_records.h"
#include "training/attribute_table_window.h"

namespace velumbra {
namespace {

class AttributeTableWindowTest : public test::TestContext, public ::testing::Test {
 protected:
  AttributeTableWindowTest()
  {
    ws_->PointRecords[0] = "P000_000x12300000=Name=Zahl=Dez=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8=";
    TakeHeaderNames(*ws_);
    ws_->PointRecords[1] = BuildPointRecord("P007_045", {"Wiese", "5", "1,5"});
    ws_->PointCount = 1;
  }
};

TEST_F(AttributeTableWindowTest, TypingAndEnterInTheGrid)
{
  TTabel table(ctx_);
  table.show();
  QTableWidget* grid = table.StringGrid1;
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(1, 0)->text(), "1");
  EXPECT_EQ(grid->item(1, 1)->text(), "P007_045");
  EXPECT_FALSE(grid->item(1, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(grid->item(1, 2)->flags() & Qt::ItemIsEditable) << "the first attribute";
  EXPECT_TRUE(grid->item(1, 3)->flags() & Qt::ItemIsEditable);

  // A whole number typed into column 3 passes: on to column 4.
  grid->setFocus();
  grid->setCurrentCell(1, 3);
  grid->editItem(grid->item(1, 3));
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "42");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->item(1, 3)->text(), "42");
  EXPECT_EQ(grid->currentColumn(), 4);

  // Text in the decimal column fails: the cursor stays.
  grid->item(1, 4)->setText("viel");
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentColumn(), 4);
  grid->item(1, 4)->setText("2.5");
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentColumn(), 5);
  // Type 0 never passes.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentColumn(), 5);
}

}  // namespace
}  // namespace velumbra
