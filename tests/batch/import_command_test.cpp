// velumbra-batch import: the same files byte for byte as the import core,
// one line per channel with its band and limits, and wrong calls refused
// before anything is written.
#include <gtest/gtest.h>

#include "batch_tool.h"
#include "cutter/geotiff_fixture.h"
#include "cutter/satellite_import.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra::batch {
namespace {

// Used to prove that the output folder holds exactly the expected files, or nothing at all.
std::vector<std::string> Names(const std::string& folder)
{
  std::vector<std::string> names;
  for (const files::DirEntry& e : files::List(folder + "/*"))
    if (e.Name != "." && e.Name != "..") names.push_back(e.Name);
  std::sort(names.begin(), names.end());
  return names;
}

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    test::GeoTiffSpec s;
    s.Width = 5;
    s.Height = 4;
    s.Bands = {{}, {}, {}};
    // 5 x 4 gives 20 pixels per band: band 1 runs 100, 107, … 233; band 2 is 0 at every third
    // pixel (0, 3, 6, …) and 3000 - 11i elsewhere; band 3 runs 40000 to 40019.
    for (int i = 0; i < 20; ++i) {
      s.Bands[0].push_back(100 + i * 7);
      s.Bands[1].push_back(i % 3 == 0 ? 0 : 3000 - i * 11);
      s.Bands[2].push_back(40000 + i);
    }
    // Source and target are separate folders, so the empty check on out is not disturbed by
    // multi.tif or kaputt.tif.
    files::MakeDirectory(dir / "in");
    files::MakeDirectory(dir / "out");
    test::WriteGeoTiff(dir / "in/multi.tif", s);
  }
  test::TempDir dir;
};

TEST_F(ImportCommandTest, WritesTheCoreFilesAndReportsEachChannel)
{
  const Outcome o =
      RunTool({"import", dir / "in/multi.tif", "--out", dir / "out", "--name", "MB", "--bands", "3,2", "--percent",
               "0.5,99.5", "--window", "1,0,4,3", "--date", "12-01-2016", "--satellite", "Testsat"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  // Channels follow the --bands order, so band 3 becomes MB1. The limits fit a window of left 1,
  // top 0, 4 wide, 3 high, holding pixels 1–4, 6–9 and 11–14: band 3 spans 40001 to 40014, and
  // band 2 without its zeros at 3, 6, 9 and 12 spans 2846 (pixel 14) to 2989 (pixel 1).
  EXPECT_EQ(o.Out,
            "Kanal 1: Band 3 aus „multi.tif“, unten 40001, oben 40014 → „MB1.lan“\n"
            "Kanal 2: Band 2 aus „multi.tif“, unten 2846, oben 2989 → „MB2.lan“\n");

  files::MakeDirectory(dir / "core");
  ImportOptions opt;
  opt.Folder = dir / "core";
  opt.Name = "MB";
  opt.Bands = {3, 2};
  // The core takes percentiles in hundredths of a percent: 0.5 and 99.5 on the command line are 50
  // and 9950 here.
  opt.LowPercentile = 50;
  opt.HighPercentile = 9950;
  opt.Window = ImportWindow{1, 0, 4, 3};
  opt.Date = "12-01-2016";
  opt.Satellite = "Testsat";
  ImportScene(ListSourceBands({dir / "in/multi.tif"}), opt);
  // Each file must match the core's byte for byte, and out must hold nothing else.
  for (const char* f : {"MB1.lan", "MB1.DOC", "MB2.lan", "MB2.DOC"})
    EXPECT_EQ(files::ReadAll(dir / ("out/" + std::string(f))), files::ReadAll(dir / ("core/" + std::string(f)))) << f;
  EXPECT_EQ(Names(dir / "out"), (std::vector<std::string>{"MB1.DOC", "MB1.lan", "MB2.DOC", "MB2.lan"}));
}

TEST_F(ImportCommandTest, WrongCallsAndBadInputWriteNothing)
{
  files::WriteAll(dir / "in/kaputt.tif", "MM\0*kaputt");
  const std::string in = dir / "in/multi.tif", out = dir / "out";
  struct Case {
    std::vector<std::string> Args;
    int Code;
    const char* Says;
  } cases[] = {
      {{"import", in, "--name", "X"}, ExitUsage, "--out fehlt"},
      {{"import", in, "--out", out}, ExitUsage, "--name fehlt"},
      {{"import", in, "--out", out, "--name", "X", "--percent", "99,1"}, ExitUsage, "--percent"},
      {{"import", in, "--out", out, "--name", "X", "--percent", "1"}, ExitUsage, "--percent"},
      {{"import", in, "--out", out, "--name", "X", "--date", "2016-01-12"}, ExitUsage, "--date"},
      {{"import", in, "--out", out, "--name", "X", "--window", "1,2,3"}, ExitUsage, "--window"},
      {{"import", in, "--out", out, "--name", "X", "--bands", "1,x"}, ExitUsage, "--bands"},
      {{"import", in, "--out", out, "--name", "X", "--bands", "4"}, ExitFailure, "Band 4 gibt es nicht"},
      {{"import", in, "--out", out, "--name", "X", "--bands", "1,2,3,1,2,3,1,2,3"}, ExitFailure, "8 Kan"},
      {{"import", dir / "in/kaputt.tif", "--out", out, "--name", "X"}, ExitFailure, "kein lesbares Rasterbild"},
      {{"import", in, "--out", dir / "fehlt", "--name", "X"}, ExitFailure, "Zielordner"},
  };
  // Mistakes in the call itself (a missing option, a reversed or single percent value, a
  // year-first date, a three-number window, a non-numeric band) exit with ExitUsage; a band the
  // file lacks, nine channels, an unreadable file and a missing target folder exit with
  // ExitFailure. After every case out must still be empty.
  for (const Case& c : cases) {
    const Outcome o = RunTool(c.Args);
    EXPECT_EQ(o.Code, c.Code) << c.Says << "\n" << o.Err;
    EXPECT_NE(o.Err.find(c.Says), std::string::npos) << o.Err;
    EXPECT_TRUE(Names(out).empty()) << c.Says;
  }
}

}  // namespace
}  // namespace velumbra::batch
