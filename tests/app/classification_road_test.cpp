// The road of one classification through the windows: a generated scene,
// cut with the viewer, loaded in the workbench, trained by mouse, its
// statistics and thresholds, each classifier, and the results window with
// its documentation pictures.
#include <QApplication>
#include <cstdlib>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "cutter/demo_scene.h"
#include "cutter/viewer_window.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "training/results_window.h"
#include "training/statistics_window.h"
#include "training/training_window.h"
#include "workbench/workbench_window.h"

namespace velumbra {
namespace {

constexpr int SceneWidth = 1000;
constexpr int SceneHeight = 800;

void Click(PaintBox* box, int x, int y)
{
  const QPointF local(x, y);
  QMouseEvent move(QEvent::MouseMove, local, box->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(box, &move);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

int LeadingNumber(const QString& text) { return text.trimmed().section(' ', 0, 0).toInt(); }

// With VELUMBRA_SHOT_DIR set, the windows along the road are saved as PNG
// files for looking at them.
void Shoot(QWidget* window, const char* name)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  if (shots == nullptr) return;
  window->show();
  QApplication::processEvents();
  window->grab().save(QString::fromLocal8Bit(shots) + "/" + name + ".png");
}

TEST(ClassificationRoadTest, FromARawSceneToTheResultsPictures)
{
  test::TempDir start;
  test::CurrentFolder here(start.Path());
  files::CopyFile(std::string(VELUMBRA_DATA_DIR) + "/Dini.res", start / "Dini.res");
  test::TestContext app;
  Workspace& ws = *app.ws_;
  ws.StartDir = start.Path();
  WriteDemoScene(start / "szene", SceneWidth, SceneHeight);

  // 1. Cut a set around picture point (300, 200) at zoom 2.
  {
    THRPX viewer(app.ctx_);
    app.dialogs_.AnswerOpen(start / "szene/demo1.lan");
    viewer.OnDateiClick();
    ASSERT_EQ(ws.Viewer.ZoomFactor, 2);
    viewer.OnButton15Click();
    for (const char* answer : {"DEMO", "01-08-2026", "Feld"}) app.dialogs_.AnswerInput(std::string(answer));
    QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
  }
  const int top = 200 * 2 - 240, left = 300 * 2 - 240;

  // 2. Load it and show a composite.
  Thrpt bench(app.ctx_);
  app.dialogs_.AnswerOpen(start / "Projekte/vb_01-08-2026_Feld/Feld01.img");
  bench.OnDateiClick();
  ASSERT_TRUE(ws.Bench.SetLoaded);
  bench.On3KanClick();

  // 3. Three classes trained by mouse, from pixels the scene generator says
  //    belong to water, forest and meadow.
  const DemoClass classes[3] = {DemoClass::Water, DemoClass::Forest, DemoClass::Meadow};
  std::array<std::vector<std::pair<int, int>>, 3> samples;
  for (int y = 5; y <= 475; y += 7)
    for (int x = 5; x <= 475; x += 7)
      for (int c = 0; c < 3; ++c)
        if (samples[static_cast<std::size_t>(c)].size() < 12 &&
            DemoClassAt(left + x - 1, top + y - 1, SceneWidth, SceneHeight) == classes[c])
          samples[static_cast<std::size_t>(c)].emplace_back(x, y);
  for (const auto& s : samples) ASSERT_GE(s.size(), 6u) << "the cut must hold all three classes";
  bench.Button("Button15")->click();
  auto* training = bench.findChild<TZOOMER*>();
  ASSERT_NE(training, nullptr);
  training->Button9->click();       // Klassifizieren
  training->SpeedButton1->click();  // 1.Training
  for (int c = 0; c < 3; ++c) {
    training->obj[static_cast<std::size_t>(c + 1)]->click();
    for (auto [x, y] : samples[static_cast<std::size_t>(c)]) Click(training->PaintBox1, x, y);
  }
  Shoot(training, "training");
  training->Button3->click();  // 2.FERTIG
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(ws.TrainCountCopy[static_cast<std::size_t>(k)],
              static_cast<int>(samples[static_cast<std::size_t>(k - 1)].size()));

  // 4. Thresholds in the statistics window.
  bench.Button("Button16")->click();
  auto* statistics = bench.findChild<TSTATIS*>();
  ASSERT_NE(statistics, nullptr);
  Shoot(statistics, "statistics");
  statistics->SpinEdit2->setValue(40);
  statistics->SpinEdit3->setValue(60);
  statistics->SpinEdit4->setValue(200);
  statistics->Button4->click();  // zurück
  EXPECT_EQ(ws.ThresholdMiDi, 40);
  EXPECT_EQ(ws.ThresholdMaha, 200);

  // 5. Each classifier; the trained pixels themselves end in their class.
  for (const char* button : {"Button19", "Button25", "Button26", "Button27"}) {
    bench.Button(button)->click();
    int classified = 0;
    for (int k = 1; k <= 3; ++k) classified += ws.Bench.ClassifiedCount[static_cast<std::size_t>(k)];
    EXPECT_GT(classified, 1000) << button;
  }
  for (int c = 0; c < 3; ++c) {
    const auto [x, y] = samples[static_cast<std::size_t>(c)][0];
    EXPECT_EQ(ws.ChannelCube.At(ChannelCubeRaster::ClassPlane, x, y), 10 * (c + 1)) << "class " << c + 1;
  }

  // 6. The results window shows the counts that ClassPlane holds.
  bench.Button("Button22")->click();
  auto* results = bench.findChild<Tergeb*>();
  ASSERT_NE(results, nullptr);
  Shoot(results, "results");
  Shoot(&bench, "workbench_classified");
  const int countEdit[4] = {0, 1, 2, 3};
  for (int k = 1; k <= 3; ++k) {
    int inPlane = 0;
    for (int x = 1; x <= 480; ++x)
      for (int y = 1; y <= 480; ++y) inPlane += ws.ChannelCube.At(ChannelCubeRaster::ClassPlane, x, y) == 10 * k;
    EXPECT_EQ(ws.Bench.ClassifiedCount[static_cast<std::size_t>(k)], inPlane) << k;
    EXPECT_EQ(LeadingNumber(results->Edits[static_cast<std::size_t>(countEdit[k])]->text()), inPlane) << k;
  }
  const std::string before = files::CurrentDirectory();
  results->Button3->click();  // Bild480->Doku
  results->Button2->click();  // Legende->Doku
  EXPECT_TRUE(app.dialogs_.Messages().empty()) << app.dialogs_.Messages().front();
  int pictures = 0;
  for (const char* folder : {"satbild", "doku"})
    for (const auto& entry : files::List(start / ("Projekte/vb_01-08-2026_Feld/" + std::string(folder) + "/*.jpg"))) {
      EXPECT_FALSE(ReadJpeg(start / ("Projekte/vb_01-08-2026_Feld/" + std::string(folder) + "/" + entry.Name)).IsEmpty());
      ++pictures;
    }
  EXPECT_GE(pictures, 2);
  EXPECT_EQ(files::CurrentDirectory(), before);
}

}  // namespace
}  // namespace velumbra
