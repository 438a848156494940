// The satellite import dialog: from the viewer's "EINGABE" menu through the
// band list to the new scene open in the viewer, and "Abbrechen" while the
// import runs.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "cutter/satellite_import_dialog.h"
#include "cutter/viewer_window.h"
#include "geotiff_fixture.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Deriving from TestContext gives each test ctx_ and the scripted dialogs_.
class SatelliteImportDialogTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    // Each test gets two single-band 600 × 500 GeoTIFFs in "in" and one file that is not a
    // readable raster.
    files::MakeDirectory(dir_ / "in");
    test::GeoTiffSpec s;
    s.Width = 600;
    s.Height = 500;
    for (const char* band : {"B04", "B08"}) {
      std::vector<double> v;
      // band[2] is the digit 4 or 8, so the two bands hold different values in 100..3099.
      for (int i = 0; i < s.Width * s.Height; ++i) v.push_back(100 + (i * (band[2] - '0')) % 3000);
      s.Bands = {v};
      test::WriteGeoTiff(dir_ / ("in/T33_" + std::string(band) + ".tif"), s);
    }
    files::WriteAll(dir_ / "in/kaputt.tif", "II*\0");
  }
  // Sorted, and without "." and "..", so the comparison does not depend on listing order.
  std::vector<std::string> OutNames()
  {
    std::vector<std::string> names;
    for (const files::DirEntry& e : files::List(dir_ / "out/*"))
      if (e.Name != "." && e.Name != "..") names.push_back(e.Name);
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir dir_;
};

TEST_F(SatelliteImportDialogTest, MenuItemImportsInTheChosenOrderAndOpensChannelOne)
{
  files::MakeDirectory(dir_ / "out");
  test::CurrentFolder here(dir_.Path());
  THRPX viewer(ctx_);
  QAction* item = viewer.MenuItem(THRPX::SatelliteImportItem);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(qobject_cast<QMenu*>(item->parent())->title(), "EINGABE");

  // The queued answers serve the three AddButton clicks in order, then the TargetButton save.
  dialogs_.AnswerOpen(dir_ / "in/T33_B04.tif");
  dialogs_.AnswerOpen(dir_ / "in/kaputt.tif");
  dialogs_.AnswerOpen(dir_ / "in/T33_B08.tif");
  dialogs_.AnswerSave(dir_ / "out/rotnir1.lan");
  QStringList bands;
  // The timer fires inside the modal dialog's event loop that trigger() starts below, so the
  // lambda drives the dialog while trigger() has not yet returned.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<SatelliteImportDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    // Three adds, but the unreadable file is rejected, so the list ends with two rows.
    for (int i = 0; i < 3; ++i) d->AddButton->click();
    for (int row = 0; row < d->BandList->count(); ++row) bands << d->BandList->item(row)->text();
    // Moving row 1 up puts B08 first, so it becomes channel 1: rotnir1.DOC names B08.
    d->BandList->setCurrentRow(1);
    d->UpButton->click();
    d->TargetButton->click();
    d->StartButton->click();
    // If the import did not close the dialog, Cancel ends the modal loop so that trigger()
    // returns.
    if (d->isVisible()) d->CancelButton->click();
  });
  item->trigger();

  // bands was read before the reordering, so it shows the order in which the files were added.
  EXPECT_EQ(bands, (QStringList{"B04 Rot   (T33_B04.tif)", "B08 Nahes Infrarot   (T33_B08.tif)"}));
  // The unreadable file is reported and left out.
  EXPECT_NE(dialogs_.Messages().back().find("kaputt.tif"), std::string::npos);
  // Two channels give two .lan/.DOC pairs, numbered from the name chosen in the save dialog.
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"rotnir1.DOC", "rotnir1.lan", "rotnir2.DOC", "rotnir2.lan"}));
  EXPECT_EQ(files::ReadLines(dir_ / "out/rotnir1.DOC")[4], "band    : B08 Nahes Infrarot");
  EXPECT_TRUE(ctx_.Ws.Viewer.SceneLoaded);
  EXPECT_EQ(ctx_.Ws.Viewer.PixelsPerLine, 600);
  // After the import, the viewer holds channel 1 of the new scene.
  EXPECT_EQ(files::NameOf(ctx_.Ws.Viewer.SceneFileName), "rotnir1.lan");
}

TEST_F(SatelliteImportDialogTest, CancelWhileRunningWritesNothingAndKeepsTheDialog)
{
  files::MakeDirectory(dir_ / "out");
  SatelliteImportDialog d(ctx_);
  d.AddFiles({dir_ / "in/T33_B04.tif", dir_ / "in/T33_B08.tif"});
  // Before any edit, the window spans the whole first band.
  EXPECT_EQ(d.WindowWidth->value(), 600);  // the window starts as the whole first band
  EXPECT_EQ(d.WindowHeight->value(), 500);
  d.FolderEdit->setText(QString::fromStdString(dir_ / "out"));
  bool sawRunning = false;
  // Runs inside the import's first hand-back of control.
  QTimer::singleShot(0, [&] {
    sawRunning = d.Running() && !d.StartButton->isEnabled();
    d.CancelButton->click();
  });
  // click() returns only after the import has ended, here through the cancel.
  d.StartButton->click();
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(d.Running());
  EXPECT_TRUE(d.StartButton->isEnabled());
  // A cancelled import reports no scene, says that nothing was written and leaves "out" empty.
  EXPECT_TRUE(d.ImportedScene().empty());
  EXPECT_NE(d.StatusLabel->text().indexOf("nichts geschrieben"), -1);
  EXPECT_TRUE(OutNames().empty());
}

}  // namespace
}  // namespace velumbra
