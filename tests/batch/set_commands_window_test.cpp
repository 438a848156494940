// The set commands of velumbra-batch against the workbench window: the same
// operation through the window's buttons and through the command line gives
// the same files byte for byte and the same pictures pixel for pixel.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "batch/batch_commands.h"
#include "batch_tool.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workbench/pca_dialog.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra::batch {
namespace {

// Eight textured 480 x 480 channels with descriptions, as a cut set is.
void MakeSet(const test::TempDir& dir)
{
  // Writes ug01 to ug08, each an .img with a two-line .doc. Values stay in 1..250. Example: k = 1,
  // x = 2, y = 3 gives 4 + 24 + (6 % 6) * 7 = 28, so 29.
  for (int k = 1; k <= 8; ++k) {
    const std::string base = dir / ("ug0" + std::to_string(k));
    test::MakeRawImg(base + ".img", 480, 480, [k](int x, int y) {
      return std::uint8_t(1 + (x * (k + 1) + y * (9 - k) + (x * y) % (5 + k) * 7) % 250);
    });
    files::WriteLines(base + ".doc", {"satellit: LS8      04-08-2015 KAN" + std::to_string(k), "kanal   : 1"});
  }
}

// EXPECT, so a failed run is reported and the test still goes on to its comparisons.
void RunOk(const std::vector<std::string>& args)
{
  const Outcome o = RunTool(args);
  EXPECT_EQ(o.Code, ExitSuccess) << o.Err;
}

// One copy of the set for the window, one for the command line, so that the
// files each writes can be compared.
class BatchAgainstWorkbenchTest : public ::testing::Test, protected test::TestContext {
 protected:
  // Both folders get identical sets. The workbench opens the window copy, and the start folder
  // points there, so the window's output is read from that folder.
  void SetUp() override
  {
    MakeSet(windowDir_);
    MakeSet(batchDir_);
    ws_->StartDir = windowDir_.Path();
    bench_ = std::make_unique<Thrpt>(ctx_);
    dialogs_.AnswerOpen(windowDir_ / "ug01.img");
    bench_->OnDateiClick();
    ASSERT_TRUE(ws_->Bench.SetLoaded);
  }

  // Both files must exist before their bytes are compared; == inside EXPECT_TRUE keeps the
  // contents out of the failure message.
  void ExpectSameFile(const std::string& name)
  {
    ASSERT_TRUE(files::IsFile(windowDir_ / name)) << name;
    ASSERT_TRUE(files::IsFile(batchDir_ / name)) << name;
    EXPECT_TRUE(files::ReadAll(windowDir_ / name) == files::ReadAll(batchDir_ / name)) << name << " byte for byte";
  }

  test::TempDir windowDir_, batchDir_;
  std::unique_ptr<Thrpt> bench_;
};

TEST_F(BatchAgainstWorkbenchTest, NdviFileEqualsTheWindowsButton)
{
  // Spin edits 12 and 13 pair with --a 5 --b 2.
  bench_->SpinEdit(12)->setValue(5);
  bench_->SpinEdit(13)->setValue(2);
  bench_->Button("Button30")->click();  // "NDVI>IMGN"
  // The name is read from the workspace after the button has run, then looked up in both folders.
  const std::string nFile = files::NameOf(ws_->ChannelFileNames[10]);

  RunOk({"ndvi", batchDir_ / "ug01.img", "--a", "5", "--b", "2"});
  ExpectSameFile(nFile);
}

TEST_F(BatchAgainstWorkbenchTest, ComponentSetAndReportEqualTheWindowsTransformAndPrintout)
{
  // "HKTein": stretch the data, print the matrices, SKAL 5.
  THKTeingabe options(ctx_);
  // OnStart, the two checks and the spin edit, then Onreture, set the options the batch gets as
  // --stretch and --skal 5; the printout goes to printer_.
  options.OnStart();
  options.CheckBox1->setChecked(true);
  options.CheckBox2->setChecked(true);
  options.SpinEdit1->setValue(5);
  options.Onreture();
  bench_->Button("Button24")->click();  // "HaKoTrans"
  ASSERT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages().front();

  RunOk({"pca", batchDir_ / "ug01.img", "--stretch", "--skal", "5", "--report", batchDir_ / "bericht.txt"});
  int compared = 0;
  // Every HK* file the window wrote is compared; the count shows that the listing found all
  // fourteen.
  for (const auto& entry : files::List(windowDir_ / "HK*")) {
    ExpectSameFile(entry.Name);
    ++compared;
  }
  EXPECT_EQ(compared, 14) << "seven components and their descriptions";

  // The report holds the printout line for line, apart from the set's folder.
  std::vector<std::string> printed = printer_.Lines();
  std::vector<std::string> report = files::ReadLines(batchDir_ / "bericht.txt");
  ASSERT_EQ(report.size(), printed.size());
  // More than 40 lines are required, so a nearly empty printout on both sides cannot pass.
  ASSERT_GT(report.size(), 40u);
  for (std::size_t i = 0; i < report.size(); ++i) {
    // Only the first occurrence in a line is replaced.
    const std::size_t at = printed[i].find(windowDir_.Path());
    if (at != std::string::npos) printed[i].replace(at, windowDir_.Path().size(), batchDir_.Path());
    EXPECT_EQ(report[i], printed[i]) << "line " << i + 1;
  }
}

// A view through the window's controls and the same through the command line.
struct ViewCase {
  const char* Label;
  std::vector<std::string> Options;
  std::function<void(Thrpt&)> Press;
};

class ViewAgainstWorkbenchTest : public BatchAgainstWorkbenchTest,
                                 public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewAgainstWorkbenchTest, PictureEqualsTheWindowsPixelForPixel)
{
  const ViewCase& c = GetParam();
  // The window steps run first; shown is a reference to the paint box's picture, read after the
  // tool has run.
  c.Press(*bench_);
  const Surface& shown = bench_->PaintBox6->Picture();

  // The case's options come after --out.
  std::vector<std::string> args{"view", batchDir_ / "ug01.img", "--out", batchDir_ / "bild.png"};
  args.insert(args.end(), c.Options.begin(), c.Options.end());
  RunOk(args);
  EXPECT_EQ(DifferingPixels(ReadPicture(batchDir_ / "bild.png"), shown), 0);
}

// Each case pairs window steps with options. For example, Ndvi's spin edits 12 and 13 at 5 and 4
// match --a 5 --b 4, and palette 7 matches --palette 7.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewAgainstWorkbenchTest,
    ::testing::Values(
        ViewCase{"ChannelThroughPalette",
                 {"--channel", "2", "--palette", "5"},
                 [](Thrpt& b) {
                   b.OnPalClick(5);
                   b.OnPAnel4Click();  // "G" -> "P"
                   b.OnChannelClick(2);
                 }},
        ViewCase{"ChannelInGrey",
                 {"--channel", "6", "--grey"},
                 [](Thrpt& b) {
                   b.OnPalClick(3);
                   b.OnChannelClick(6);
                 }},
        ViewCase{"Composite",
                 {"--composite", "5,4,3"},
                 [](Thrpt& b) {
                   b.SpinEdit(14)->setValue(5);
                   b.SpinEdit(15)->setValue(4);
                   b.SpinEdit(16)->setValue(3);
                   b.On3KanClick();
                 }},
        ViewCase{"Ndvi",
                 {"--index", "ndvi", "--a", "5", "--b", "4", "--palette", "7"},
                 [](Thrpt& b) {
                   b.OnPalClick(7);
                   b.SpinEdit(12)->setValue(5);
                   b.SpinEdit(13)->setValue(4);
                   b.Button("ndvi")->click();
                 }},
        ViewCase{"RatioWithStartChannels",
                 {"--index", "A/B"},
                 [](Thrpt& b) {
                   // Neither side is given the ratio's channels, so both use the ones they start
                   // with.
                   b.OnPalClick(3);
                   b.Button("Button13")->click();
                 }},
        ViewCase{"Histogram",
                 {"--histogram", "3"},
                 [](Thrpt& b) {
                   b.OnPalClick(3);
                   // Spin edit 11 at 3 pairs with --histogram 3.
                   b.SpinEdit(11)->setValue(3);
                   b.OnHistoClick();
                 }},
        ViewCase{"HistogramOnWhite",
                 {"--histogram", "1", "--white", "--palette", "9"},
                 [](Thrpt& b) {
                   // OnSchirmweiss pairs with --white; spin edit 11 is left untouched here,
                   // against --histogram 1.
                   b.OnSchirmweiss();
                   b.OnPalClick(9);
                   b.OnHistoClick();
                 }},
        ViewCase{"Scatter",
                 {"--scatter", "4,3", "--palette", "2"},
                 [](Thrpt& b) {
                   b.OnPalClick(2);
                   b.SpinEdit(12)->setValue(4);
                   b.SpinEdit(13)->setValue(3);
                   b.OnHisxyClick();
                 }}),
    [](const auto& info) { return info.param.Label; });

}  // namespace
}  // namespace velumbra::batch
