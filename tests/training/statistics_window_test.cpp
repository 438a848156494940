// The statistics window: what it shows, the parameters it hands over, the
// printed report and the class statistics files through its dialogs.
#include "training/statistics_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "training/matrix_routines.h"

namespace velumbra {
namespace {

// Every report line the print test compares starts with this 22-space margin, so the covariance
// row check reads its first value from column 22, right after the margin.
const std::string Indent(22, ' ');

// The fixture supplies ctx_, ws_, printer_ and dialogs_ from the test context, and a temporary
// directory for the statistics files. Each test builds its own window on them.
class StatisticsWindowTest : public test::TestContext, public ::testing::Test {
 protected:
  // Class 1: seven samples whose slot 1 values give mean 20 and deviation
  // 10; the other slots vary so that the covariance matrix is regular.
  void TrainClassOne()
  {
    // The rows are slots 1..5 and the columns are samples 1..7. Slot 1 sums to 140, so its mean is
    // 20. Its squared deviations sum to 600, and 600 / (7 − 1) = 100 gives deviation 10. The
    // expected 10.000 therefore means the deviation divides by n − 1, not n. Slot 2 sums to 35,
    // which gives the mean 5 checked later.
    const int values[5][7] = {{10, 30, 10, 30, 10, 30, 20},
                              {4, 6, 1, 9, 3, 7, 5},
                              {7, 2, 5, 1, 8, 3, 6},
                              {1, 8, 2, 4, 9, 5, 3},
                              {9, 3, 7, 2, 6, 1, 8}};
    auto& t = ws_->Training;
    // TrainSamples is indexed [class][slot][sample], all from 1. The count of 7 must match the
    // seven columns copied below.
    t.TrainCount[1] = 7;
    for (int s = 1; s <= 5; ++s)
      for (int i = 1; i <= 7; ++i) t.TrainSamples[1][s][i] = static_cast<std::uint16_t>(values[s - 1][i - 1]);
    int error = 0;
    // The statistics are cleared before they are computed. In the count array, index 1 carries the
    // seven samples of class 1 and every other class has none. The error value is not examined by
    // these tests.
    ClearClassStatistics(t, 5);
    ComputeClassStatistics(t, 5, {0, 7, 0, 0, 0, 0, 0, 0, 0}, error);
  }

  test::TempDir dir_;
};

// Means show three integer digits and three decimals, deviations two. Slots and classes without
// data show zeros in the same width. Box names follow o<class>d<slot> for means and
// o<class>s<slot> for deviations.
TEST_F(StatisticsWindowTest, BoxesShowTheComputedMeansAndDeviations)
{
  TrainClassOne();
  TSTATIS window(ctx_);
  EXPECT_EQ(window.windowTitle(), "Statistik");
  EXPECT_EQ(window.MeanEdits[1][1]->text(), "020.000");
  EXPECT_EQ(window.SigmaEdits[1][1]->text(), "10.000");
  EXPECT_EQ(window.MeanEdits[1][2]->text(), "005.000");
  // Slot 6 lies beyond the five slots computed, so it stays zero.
  EXPECT_EQ(window.MeanEdits[1][6]->text(), "000.000");
  EXPECT_EQ(window.SigmaEdits[2][1]->text(), "00.000");
  EXPECT_EQ(window.MeanEdits[1][1]->objectName(), "o1d1");
  EXPECT_EQ(window.SigmaEdits[8][8]->objectName(), "o8s8");
}

// Pixel counts are right-aligned in five characters. The name of marking 2 appears in Edits[10],
// eight boxes after its count in Edits[2].
TEST_F(StatisticsWindowTest, MarkingGroupShowsThePresentMarkings)
{
  ws_->MarkingsPresent = true;
  ws_->MarkPixelCount[2] = 345;
  ws_->MarkNames[2] = "Wald";
  TSTATIS window(ctx_);
  EXPECT_EQ(window.Edits[2]->text(), "  345");
  EXPECT_EQ(window.Edits[10]->text(), "Wald");
  EXPECT_EQ(window.Edits[10]->objectName(), "Edit10");
}

// SpinEdit1 shows the cuboid factor times ten (1.5 → 15) and writes every change straight back (22
// → 2.2). The threshold spins 2..4 reach the workspace only through OnButton4Click, which also
// copies the training counts into TrainCountCopy.
TEST_F(StatisticsWindowTest, QuadFactorFollowsAtOnceThresholdsOnlyOnReturn)
{
  TrainClassOne();
  ws_->Training.QuadFactor = 1.5;
  ws_->ThresholdMiDi = ws_->ThresholdMaxLik = ws_->ThresholdMaha = 20;
  TSTATIS window(ctx_);
  EXPECT_EQ(window.SpinEdit1->value(), 15);
  EXPECT_EQ(window.SpinEdit2->value(), 20);

  window.SpinEdit1->setValue(22);
  EXPECT_DOUBLE_EQ(ws_->Training.QuadFactor, 2.2);
  window.SpinEdit2->setValue(33);
  window.SpinEdit3->setValue(44);
  window.SpinEdit4->setValue(55);
  EXPECT_EQ(ws_->ThresholdMiDi, 20);

  window.OnButton4Click();
  EXPECT_EQ(ws_->ThresholdMiDi, 33);
  EXPECT_EQ(ws_->ThresholdMaxLik, 44);
  EXPECT_EQ(ws_->ThresholdMaha, 55);
  EXPECT_EQ(ws_->TrainCountCopy[1], 7);
  EXPECT_DOUBLE_EQ(ws_->Training.QuadFactor, 2.2);
}

// The constructor puts the factor into the spin box, which clamps it, but that clamped value is
// not written back while the window opens.
TEST_F(StatisticsWindowTest, OpeningWithAFactorOutsideTheSpinRangeLeavesTheFactor)
{
  ws_->Training.QuadFactor = 0.0;  // the spin edit clamps to 10
  TSTATIS window(ctx_);
  EXPECT_EQ(window.SpinEdit1->value(), 10);
  EXPECT_DOUBLE_EQ(ws_->Training.QuadFactor, 0.0);
}

TEST_F(StatisticsWindowTest, PrintSendsTheReportLines)
{
  TrainClassOne();
  ws_->ChannelFileNames[1] = "/projekt/kanal1.img";
  ws_->Statistics.StatFileName = "/projekt/klassen.sta";
  ws_->Training.QuadFactor = 1.5;
  ws_->ThresholdMiDi = 20;
  ws_->ThresholdMaxLik = 21;
  ws_->ThresholdMaha = 22;
  // The copy is taken before printing. Afterwards each entry of the matrix must come back to
  // within 1e-9 of it.
  const ClassMatrixArray inverseBefore = ws_->Training.ClassMatrix[1];
  TSTATIS window(ctx_);
  window.OnButton3Click();

  ASSERT_EQ(printer_.FinishedDocuments(), 1);
  for (const auto& item : printer_.Items()) {
    EXPECT_EQ(item.Font.Name, "Courier New");
    EXPECT_TRUE(item.Font.Bold);
    EXPECT_EQ(item.Font.PointSize, 8);
  }
  const std::vector<std::string> lines = printer_.Lines();
  ASSERT_GE(lines.size(), 12u);
  const std::vector<std::string> head{"", "", Indent + "/projekt/kanal1.img", "", "", Indent + "/projekt/klassen.sta",
                                      "", "", Indent + "Statistik einer Klassifikation mit den Kan\xE4len 1..5 ",
                                      "", Indent + "Anzahl Pixel der Objekte :", ""};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), head);
  // Each pixel count takes eight characters, classes 1..8 in order. Only class 1 has samples.
  EXPECT_EQ(lines[12], Indent + "       7       0       0       0       0       0       0       0");
  // Means and deviations: slot 1 of class 1 first, classes 2..4 empty.
  const auto means = std::find(lines.begin(), lines.end(), Indent + "Mittelwerte und Streuung der Objektdateien :");
  ASSERT_NE(means, lines.end());
  // Two lines below the heading, each of classes 1..4 shows the slot 1 mean and deviation, seven
  // characters each with three decimals.
  EXPECT_EQ(*(means + 2), Indent + "020.000  010.000     000.000  000.000     000.000  000.000     000.000  000.000     ");
  const double det = ws_->Training.ClassDet[1];
  ASSERT_NE(det, 0.0);
  // Class 2 has no samples, and its determinant line prints as zero in this fixed width.
  EXPECT_NE(std::find(lines.begin(), lines.end(), Indent + "DET 2 = 00000.00"), lines.end());

  const auto header = std::find(lines.begin(), lines.end(),
                                Indent + "MATRIX zu Objekt 1                           INVERSE Matrix zu Objekt 1");
  ASSERT_NE(header, lines.end());
  // Row 1 of the covariance: the variance of slot 1 is 100.
  EXPECT_EQ((header + 1)->substr(22, 7), "100.00 ");
  // The five matrix rows are followed by one blank line.
  EXPECT_EQ(*(header + 6), "");
  // Only one matrix block appears in the report, the one for class 1.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("MATRIX zu Objekt") != std::string::npos; }),
            1);

  const std::vector<std::string> tail{Indent + "Schwellenwerte der \xFC" "berwachten Klassifikationen:", "",
                                      Indent + "Schwelle Quader  =  1.5", Indent + "Schwelle MIN-Dis =   20",
                                      Indent + "Schwelle Max-Lik =   21", Indent + "Schwelle Skalprod=   22", ""};
  // The report ends with the thresholds. The cuboid factor has one decimal and the other
  // thresholds are right-aligned in four characters, followed by a final blank line.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()), tail);

  // The printed class holds its inverse again.
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_NEAR(ws_->Training.ClassMatrix[1][r][c], inverseBefore[r][c], 1e-9);
}

TEST_F(StatisticsWindowTest, CancelledPrintPrintsAndChangesNothing)
{
  TrainClassOne();
  // A heap copy of all the training data is taken before the window opens, so the matrix can be
  // compared after the cancelled print.
  const auto before = std::make_unique<TrainingData>(ws_->Training);
  printer_.CancelDialog = true;
  TSTATIS window(ctx_);
  window.OnButton3Click();
  EXPECT_TRUE(printer_.Lines().empty());
  EXPECT_EQ(printer_.Documents(), 0);
  EXPECT_EQ(ws_->Training.ClassMatrix, before->ClassMatrix);
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// A saved statistics file has a fixed size of 20480 bytes, and the save dialog is asked for the
// STA filter and extension.
TEST_F(StatisticsWindowTest, SaveAndLoadThroughTheDialogs)
{
  TrainClassOne();
  ws_->ClassNames[1] = "Acker";
  ws_->Training.QuadFactor = 2.5;
  ws_->ThresholdMiDi = ws_->ThresholdMaxLik = ws_->ThresholdMaha = 30;
  const std::string name = dir_ / "klassen.sta";
  TSTATIS window(ctx_);
  dialogs_.AnswerSave(name);
  window.OnButton2Click();
  ASSERT_EQ(files::SizeOf(name), 20480);
  EXPECT_EQ(dialogs_.FileRequests().back().Filter, "STA|*.sta");
  EXPECT_EQ(dialogs_.FileRequests().back().DefaultExt, "sta");

  // A file of the wrong size shows the error on Button6 and nothing else.
  const std::string wrong = dir_ / "kurz.sta";
  files::WriteAll(wrong, std::string(100, '\0'));
  dialogs_.AnswerOpen(wrong);
  window.OnButton1Click();
  // Loading a 100-byte file fails with error 50, shown in a seven-character field on Button6. The
  // training data in memory stays as it was.
  EXPECT_EQ(window.Button6->text(), "Fehler=     50");
  EXPECT_EQ(ws_->Training.TrainCount[1], 7);

  // A fresh context starts from an empty workspace, so every value checked afterwards can only
  // have come from the file.
  auto other = std::make_unique<test::TestContext>();
  TSTATIS second(other->ctx_);
  other->dialogs_.AnswerOpen(name);
  second.OnButton1Click();
  EXPECT_EQ(second.Button6->text(), "");
  // 25 is the stored factor 2.5 times ten.
  EXPECT_EQ(second.SpinEdit1->value(), 25);
  EXPECT_EQ(second.SpinEdit4->value(), 30);
  EXPECT_EQ(second.MeanEdits[1][1]->text(), "020.000");
  // Class names come back padded with spaces to twelve characters.
  EXPECT_EQ(other->ws_->ClassNames[1], "Acker       ");
  EXPECT_TRUE(other->dialogs_.Messages().empty());
  // The open dialog was asked exactly as often as it was answered, and no message box appeared.
  EXPECT_TRUE(other->dialogs_.AllAnswersUsed());
}

TEST_F(StatisticsWindowTest, MissingMarkingFilesAreReported)
{
  TSTATIS window(ctx_);
  dialogs_.AnswerOpen(dir_ / "fehlt.mak");
  // Asking for the marking file fehlt.mak also looks for fehlt.img in the same place. Both are
  // reported missing, the image first, and no markings become present.
  window.OnButton7Click();
  EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{dir_ / "fehlt.img nicht gefunden!",
                                                           dir_ / "fehlt.mak nicht gefunden!"}));
  EXPECT_FALSE(ws_->MarkingsPresent);
}

}  // namespace
}  // namespace velumbra
