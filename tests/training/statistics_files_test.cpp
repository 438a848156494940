// The class statistics file, the marking file pair and the number formats of
// the statistics display and report.
#include "training/statistics_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "support/temp_dir.h"
#include "training/matrix_routines.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

using test::TempDir;

// Reads 16-bit word number `word` little-endian, low byte first, from the raw file bytes.
std::uint16_t WordAt(const std::string& bytes, std::size_t word)
{
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * word]) |
                                    (static_cast<unsigned char>(bytes[2 * word + 1]) << 8));
}

// Class k gets `count` samples; the values differ from slot to slot in a
// way no linear relation ties together, so that the covariance is regular.
std::uint16_t SampleValue(int k, int s, int i)
{
  // Multiplies i, s and k by large odd constants and XORs the products. (mixed >> 8) % 256 gives
  // values 0..255 that differ between classes, slots and samples.
  const unsigned mixed = (static_cast<unsigned>(i) * 73856093u) ^ (static_cast<unsigned>(s) * 19349663u) ^
                         (static_cast<unsigned>(k) * 83492791u);
  return static_cast<std::uint16_t>((mixed >> 8) % 256);
}

void Train(Workspace& ws, int k, int count, const std::string& name)
{
  // Fills slots 1..5 for samples 1..count. All indices are 1-based, as in TrainSamples.
  ws.Training.TrainCount[k] = static_cast<std::uint16_t>(count);
  for (int s = 1; s <= 5; ++s)
    for (int i = 1; i <= count; ++i) ws.Training.TrainSamples[k][s][i] = SampleValue(k, s, i);
  ws.ClassNames[k] = name;
}

// Writes with source_ and loads into target_, so only what passes through the file reaches
// target_.
class StatisticsFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<Workspace> source_ = std::make_unique<Workspace>();
  std::unique_ptr<Workspace> target_ = std::make_unique<Workspace>();
};

TEST_F(StatisticsFileTest, ThreeClassesOfTwentySamplesComeBackWithPaddedNamesAndParameters)
{
  Train(*source_, 1, 20, "Wasser");
  Train(*source_, 2, 20, "Wald");
  Train(*source_, 5, 20, "Siedlungsfl\xE4" "che Nord");  // 21 characters: cut to 12
  source_->Training.QuadFactor = 2.3;
  source_->ThresholdMiDi = 30;
  source_->ThresholdMaxLik = 40;
  source_->ThresholdMaha = 50;
  const std::string name = dir_ / "klassen.sta";
  WriteClassStatisticsFile(*source_, name);

  const std::string bytes = files::ReadAll(name);
  // 20480 bytes hold 40 blocks of 256 words, one block per class and slot. The block number is (k
  // - 1) * 5 + (s - 1).
  ASSERT_EQ(bytes.size(), 20480u);
  // Class 2, slot 3 is block 7: count, first sample, first name letter, parameters.
  EXPECT_EQ(WordAt(bytes, 7 * 256), 20);
  EXPECT_EQ(WordAt(bytes, 7 * 256 + 1), SampleValue(2, 3, 1));
  // Name letters take one word each from word 240 on.
  EXPECT_EQ(WordAt(bytes, 7 * 256 + 240), 'W');
  // Word 252 holds 23 for QuadFactor 2.3, word 253 holds ThresholdMiDi and word 255 holds
  // ThresholdMaha.
  EXPECT_EQ(WordAt(bytes, 7 * 256 + 252), 23);
  EXPECT_EQ(WordAt(bytes, 7 * 256 + 255), 50);
  // An empty class (class 3, slot 1 is block 10) has no name but the parameters.
  EXPECT_EQ(WordAt(bytes, 10 * 256 + 240), 0);
  EXPECT_EQ(WordAt(bytes, 10 * 256 + 253), 30);

  // A value differing from the file shows that the parameters are really taken.
  target_->ThresholdMiDi = 1;
  const StatisticsLoadResult result = LoadClassStatisticsFile(*target_, name);
  ASSERT_TRUE(result.Loaded);
  EXPECT_TRUE(result.ParametersTaken);
  // A full load records the file name.
  EXPECT_EQ(target_->Statistics.StatFileName, name);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(target_->Training.TrainCount[k], source_->Training.TrainCount[k]) << "class " << k;
    for (int s = 1; s <= 5; ++s)
      for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(target_->Training.TrainSamples[k][s][i], source_->Training.TrainSamples[k][s][i]);
  }
  // Loaded names are padded with spaces to 12 characters.
  EXPECT_EQ(target_->ClassNames[1], "Wasser      ");
  EXPECT_EQ(target_->ClassNames[2], "Wald        ");
  // "Siedlungsfl\xE4" "che Nord" is cut to its first 12 characters, "Siedlungsfl\xE4", which need
  // no padding.
  EXPECT_EQ(target_->ClassNames[5], "Siedlungsfl\xE4");
  EXPECT_DOUBLE_EQ(target_->Training.QuadFactor, 2.3);
  EXPECT_EQ(target_->ThresholdMiDi, 30);
  EXPECT_EQ(target_->ThresholdMaxLik, 40);
  EXPECT_EQ(target_->ThresholdMaha, 50);

  // The statistics were computed and the display texts formatted from them.
  double sum = 0;
  for (int i = 1; i <= 20; ++i) sum += SampleValue(2, 4, i);
  // ClassMean is 0-based in the slot: index 3 is slot 4. MeanTexts uses the 1-based slot 4.
  EXPECT_NEAR(target_->Training.ClassMean[2][3], sum / 20, 1e-9);
  EXPECT_EQ(target_->Statistics.MeanTexts[2][4], MeanText(sum / 20));
  // The class-5 covariance is regular, so its determinant is not zero.
  EXPECT_NE(target_->Training.ClassDet[5], 0.0);
}

TEST_F(StatisticsFileTest, OneSampleClassLoadsItsCountWithoutSamplesNameOrStatistics)
{
  Train(*source_, 4, 1, "Einzeln");
  Train(*source_, 6, 5, "Acker");
  const std::string name = dir_ / "eins.sta";
  WriteClassStatisticsFile(*source_, name);

  target_->ClassNames[4] = "vorher";
  // Stale values show that loading clears the one-sample class rather than leaving old data.
  target_->Training.TrainSamples[4][1][1] = 99;
  ASSERT_TRUE(LoadClassStatisticsFile(*target_, name).Loaded);
  EXPECT_EQ(target_->Training.TrainCount[4], 1);
  // The count 1 is taken, but the samples are zeroed.
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(target_->Training.TrainSamples[4][s][1], 0);
  EXPECT_EQ(target_->ClassNames[4], "vorher");
  // No statistics are computed for a class with a single sample, so its means stay 0.
  for (int j = 0; j < 5; ++j) EXPECT_EQ(target_->Training.ClassMean[4][j], 0.0);
  // Class 6 with five samples is loaded with its name as usual.
  EXPECT_EQ(target_->ClassNames[6], "Acker       ");
}

TEST_F(StatisticsFileTest, ZeroParameterWordsInTheLastBlockKeepTheCurrentParameters)
{
  Train(*source_, 1, 4, "A");
  source_->Training.QuadFactor = 3.0;
  source_->ThresholdMiDi = 9;
  const std::string name = dir_ / "ohne.sta";
  WriteClassStatisticsFile(*source_, name);
  std::string bytes = files::ReadAll(name);
  // Zeroes words 252..255 of block 39, the last block. Load then reads no parameters, which shows
  // they come from that block.
  for (std::size_t byte = 2 * (39 * 256 + 252); byte < bytes.size(); ++byte) bytes[byte] = '\0';
  files::WriteAll(name, bytes);

  target_->Training.QuadFactor = 1.5;
  target_->ThresholdMiDi = target_->ThresholdMaxLik = target_->ThresholdMaha = 20;
  const StatisticsLoadResult result = LoadClassStatisticsFile(*target_, name);
  ASSERT_TRUE(result.Loaded);
  // All-zero parameter words leave QuadFactor and the three thresholds as they were.
  EXPECT_FALSE(result.ParametersTaken);
  EXPECT_EQ(target_->Training.TrainCount[1], 4);
  EXPECT_DOUBLE_EQ(target_->Training.QuadFactor, 1.5);
  EXPECT_EQ(target_->ThresholdMiDi, 20);
  EXPECT_EQ(target_->ThresholdMaxLik, 20);
  EXPECT_EQ(target_->ThresholdMaha, 20);
}

TEST_F(StatisticsFileTest, AddingNeverReplacesATrainedClass)
{
  Train(*source_, 1, 20, "Datei1");
  Train(*source_, 2, 20, "Datei2");
  Train(*source_, 3, 1, "Datei3");  // one sample: never taken
  source_->ThresholdMaha = 77;
  const std::string name = dir_ / "zu.sta";
  WriteClassStatisticsFile(*source_, name);

  Train(*target_, 1, 10, "Eigen1");
  // Sets every class-1 sample in slot 1 to 200, so its mean shows which samples won.
  for (int i = 1; i <= 10; ++i) target_->Training.TrainSamples[1][1][i] = 200;
  target_->ThresholdMaha = 5;
  ASSERT_TRUE(AddClassStatisticsFile(*target_, name).Loaded);

  // Class 1 is already trained in target_, so adding leaves its ten samples and no more.
  EXPECT_EQ(target_->Training.TrainCount[1], 10);
  EXPECT_EQ(target_->Training.TrainSamples[1][1][1], 200);
  EXPECT_EQ(target_->Training.TrainSamples[1][1][11], 0);
  EXPECT_EQ(target_->ClassNames[1], "Eigen1");
  // The statistics are recomputed from the kept samples, so the mean of slot 1 is exactly 200.
  EXPECT_DOUBLE_EQ(target_->Training.ClassMean[1][0], 200.0);

  EXPECT_EQ(target_->Training.TrainCount[2], 20);
  // Class 2 is untrained in target_ and is taken whole from the file, last sample included.
  EXPECT_EQ(target_->Training.TrainSamples[2][5][20], SampleValue(2, 5, 20));
  EXPECT_EQ(target_->ClassNames[2], "");  // names are not read when adding
  // Class 3 with a single sample in the file is not taken, so its count stays 0.
  EXPECT_EQ(target_->Training.TrainCount[3], 0);
  EXPECT_EQ(target_->ThresholdMaha, 5);  // nor parameters
  EXPECT_NE(target_->Training.ClassDet[2], 0.0);
  // Adding does not record the file name.
  EXPECT_TRUE(target_->Statistics.StatFileName.empty());
}

TEST_F(StatisticsFileTest, WrongSizeGivesOnlyTheErrorText)
{
  struct Case {
    std::size_t bytes;
    const char* text;
  };
  // The error text is "Fehler=" followed by the file size in 16-bit words, right-aligned in seven
  // places: 20478 bytes give 10239 and 40960 bytes give 20480.
  for (const Case& c : {Case{0, "Fehler=      0"}, Case{20478, "Fehler=  10239"}, Case{40960, "Fehler=  20480"}}) {
    SCOPED_TRACE(c.bytes);
    const std::string name = dir_ / "falsch.sta";
    files::WriteAll(name, std::string(c.bytes, '\x05'));
    auto ws = std::make_unique<Workspace>();
    Train(*ws, 2, 6, "Bleibt");
    int error = 0;
    // Computes statistics first, so means and matrices have content that a failed load could
    // spoil.
    ComputeClassStatistics(ws->Training, 5, {0, 0, 6, 0, 0, 0, 0, 0, 0}, error);
    // A copy of the training data taken before the load, used to check that nothing changed.
    const auto before = std::make_unique<TrainingData>(ws->Training);

    // Both the full load and the add refuse a wrongly sized file without touching training data or
    // names.
    for (bool add : {false, true}) {
      const StatisticsLoadResult result = add ? AddClassStatisticsFile(*ws, name) : LoadClassStatisticsFile(*ws, name);
      EXPECT_FALSE(result.Loaded);
      EXPECT_EQ(result.ErrorText, c.text);
      EXPECT_EQ(ws->Training.TrainCount, before->TrainCount);
      EXPECT_EQ(ws->Training.TrainSamples, before->TrainSamples);
      EXPECT_EQ(ws->Training.ClassMean, before->ClassMean);
      EXPECT_EQ(ws->Training.ClassMatrix, before->ClassMatrix);
      EXPECT_EQ(ws->ClassNames[2], "Bleibt");
    }
  }
}

TEST_F(StatisticsFileTest, ClassWithMoreThan239SamplesKeepsItsNameAndTheParameters)
{
  Train(*source_, 8, 250, "Gross");
  source_->Training.QuadFactor = 2.0;
  source_->ThresholdMiDi = 11;
  source_->ThresholdMaxLik = 12;
  source_->ThresholdMaha = 13;
  const std::string name = dir_ / "voll.sta";
  WriteClassStatisticsFile(*source_, name);
  const std::string bytes = files::ReadAll(name);
  // Word 0 holds at most 239, since words 1..239 are the only sample slots before the name begins
  // at word 240.
  EXPECT_EQ(WordAt(bytes, 39 * 256), 239);
  EXPECT_EQ(WordAt(bytes, 39 * 256 + 239), SampleValue(8, 5, 239));

  ASSERT_TRUE(LoadClassStatisticsFile(*target_, name).Loaded);
  EXPECT_EQ(target_->Training.TrainCount[8], 239);
  EXPECT_EQ(target_->Training.TrainSamples[8][5][239], SampleValue(8, 5, 239));
  // Samples beyond 239 are not stored, so slot 240 loads as 0.
  EXPECT_EQ(target_->Training.TrainSamples[8][5][240], 0);
  // The 250 samples do not spill into the name or parameter words.
  EXPECT_EQ(target_->ClassNames[8], "Gross       ");
  EXPECT_DOUBLE_EQ(target_->Training.QuadFactor, 2.0);
  EXPECT_EQ(target_->ThresholdMiDi, 11);
  EXPECT_EQ(target_->ThresholdMaha, 13);
}

// ------------------------------------------------------------ marking files

class MarkingFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();

  // Returns a reference into the mark plane at 1-based (x, y), for reading or setting.
  std::uint8_t& Mark(Workspace& ws, int x, int y) { return ws.ChannelCube.At(ChannelCubeRaster::MarkPlane, x, y); }

  // A ".mak" text with counts 0 and no names, followed by the given lines.
  std::string WriteMak(const std::vector<std::string>& tail)
  {
    // Writes the fixed heading and eight count lines of zero with no names, then appends the
    // polygon lines under test.
    std::vector<std::string> lines{"Gebiete : Pixelzahlen/ Bezeichnungen"};
    for (int k = 1; k <= 8; ++k) lines.push_back("gebiet" + std::to_string(k) + " :      0 ");
    lines.insert(lines.end(), tail.begin(), tail.end());
    // The raster roh.img is never written, so every load reports it missing.
    const std::string name = dir_ / "roh.mak";
    files::WriteLines(name, lines);
    return name;
  }
};

TEST_F(MarkingFileTest, SavedPairHasTheLayoutAndLoadsBack)
{
  ws_->MarkPixelCount[3] = 123;
  ws_->MarkNames[3] = "Wiese";
  ws_->MarkPointCount[3] = 2;
  ws_->MarkPointX[3][1] = 5;
  ws_->MarkPointY[3][1] = 123;
  ws_->MarkPointX[3][2] = 480;
  ws_->MarkPointY[3][2] = 1;
  // Object 5 has a single vertex, so it writes no polygon lines.
  ws_->MarkPointCount[5] = 1;  // a single vertex is no polygon: not written
  Mark(*ws_, 2, 7) = 30;
  Mark(*ws_, 480, 480) = 80;
  const std::string name = dir_ / "gebiet.mak";
  SaveMarkingFiles(*ws_, name);

  const std::vector<std::string> lines = files::ReadLines(name);
  // After the eight count lines, each polygon starts with a line made of the object digit and a
  // three-digit vertex count ("3002" is object 3 with two vertices). Each vertex is a line with x
  // and y in three digits each, and "0000" ends the list.
  const std::vector<std::string> expected{"Gebiete : Pixelzahlen/ Bezeichnungen",
                                          "gebiet1 :      0 ",
                                          "gebiet2 :      0 ",
                                          "gebiet3 :    123 Wiese",
                                          "gebiet4 :      0 ",
                                          "gebiet5 :      0 ",
                                          "gebiet6 :      0 ",
                                          "gebiet7 :      0 ",
                                          "gebiet8 :      0 ",
                                          "3002",
                                          "005123",
                                          "480001",
                                          "0000"};
  EXPECT_EQ(lines, expected);
  // The text file uses CRLF line ends.
  EXPECT_NE(files::ReadAll(name).find("\r\n"), std::string::npos);
  const std::string raster = files::ReadAll(dir_ / "gebiet.img");
  ASSERT_EQ(raster.size(), 230400u);
  // The raster is 480 x 480 bytes, row by row, so cell (x, y) lies at (y - 1) * 480 + (x - 1).
  EXPECT_EQ(raster[(7 - 1) * 480 + (2 - 1)], 30);  // row 7, column 2
  EXPECT_EQ(raster[230399], 80);

  auto loaded = std::make_unique<Workspace>();
  loaded->MarkPixelCount[3] = 4;
  Mark(*loaded, 100, 100) = 10;
  // An empty message list means both files were read.
  EXPECT_TRUE(LoadMarkingFiles(*loaded, name, false).empty());
  EXPECT_EQ(Mark(*loaded, 2, 7), 30);
  EXPECT_EQ(Mark(*loaded, 480, 480), 80);
  EXPECT_EQ(Mark(*loaded, 100, 100), 0);  // loading replaces every cell
  EXPECT_EQ(loaded->MarkPointCount[3], 2);
  EXPECT_EQ(loaded->MarkPointX[3][1], 5);
  EXPECT_EQ(loaded->MarkPointY[3][1], 123);
  EXPECT_EQ(loaded->MarkPointX[3][2], 480);
  EXPECT_EQ(loaded->MarkNames[3], "Wiese");
  // Counts from the file go to Statistics and to its count and name texts, while MarkPixelCount is
  // kept.
  EXPECT_EQ(loaded->Statistics.MarkFileCount[3], 123);
  EXPECT_EQ(loaded->Statistics.CountTexts[3], "123");
  EXPECT_EQ(loaded->Statistics.NameTexts[3], "Wiese");
  EXPECT_EQ(loaded->MarkPixelCount[3], 4);  // not changed by loading
  EXPECT_TRUE(loaded->MarkingsPresent);
}

TEST_F(MarkingFileTest, GarbageLinesLoadWhatIsSoundAndSkipTheRest)
{
  struct Case {
    const char* what;
    std::vector<std::string> tail;
    int object;
    int vertices;                      // MarkPointCount[object] afterwards
    std::vector<std::pair<int, int>> first;  // its first vertices
  };
  // Each case has one faulty part and checks the object read after it: invalid object numbers 9
  // and 0 and an over-large count skip their vertex lines; an out-of-range or broken vertex line
  // is dropped or stops the list; a new object line or the end of the file ends a list early.
  const std::vector<Case> cases{
      {"object number 9", {"9003", "001001", "002002", "003003", "1002", "010020", "030040", "0000"}, 1, 2,
       {{10, 20}, {30, 40}}},
      {"object 0 with vertices", {"0002", "001001", "002002", "2002", "004005", "006007"}, 2, 2, {{4, 5}, {6, 7}}},
      {"vertex count above 999", {"41200", "001001", "4002", "011012", "013014", "0000"}, 4, 2, {{11, 12}, {13, 14}}},
      {"not a number", {"abcd", "x", "", "5002", "100200", "300400"}, 5, 2, {{100, 200}, {300, 400}}},
      {"coordinates outside 1..480", {"6004", "000010", "481001", "010481", "009008", "0000"}, 6, 1, {{9, 8}}},
      {"vertex list cut by the next object", {"7005", "001002", "003004", "8002", "005006", "007008"}, 8, 2,
       {{5, 6}, {7, 8}}},
      {"vertex list cut by the end", {"7005", "001002", "003004"}, 7, 2, {{1, 2}, {3, 4}}},
      {"vertex list with a broken line", {"3004", "001002", "03x004", "005006", "007008"}, 3, 1, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ws = std::make_unique<Workspace>();
    const std::string name = WriteMak(c.tail);
    const auto messages = LoadMarkingFiles(*ws, name, false);
    ASSERT_EQ(messages.size(), 1u);  // the raster is missing
    // The message names the .img file next to the .mak file.
    EXPECT_EQ(messages[0], dir_ / "roh.img nicht gefunden!");
    EXPECT_EQ(ws->MarkPointCount[c.object], c.vertices);
    for (std::size_t v = 0; v < c.first.size(); ++v) {
      EXPECT_EQ(ws->MarkPointX[c.object][v + 1], c.first[v].first);
      EXPECT_EQ(ws->MarkPointY[c.object][v + 1], c.first[v].second);
    }
    EXPECT_TRUE(ws->MarkingsPresent);
  }
}

TEST_F(MarkingFileTest, BadCountLinesGiveZeroAndNamesAreCutTo20)
{
  const std::string name = dir_ / "zahl.mak";
  // The line for gebiet3 is too short and the lines for gebiet4..8 are missing.
  files::WriteLines(name, {"Gebiete : Pixelzahlen/ Bezeichnungen", "gebiet1 :    abc Wald",
                           "gebiet2 :     42 Ein sehr langer Gebietsname", "kurz"});
  auto ws = std::make_unique<Workspace>();
  ws->MarkNames[4] = "alt";
  LoadMarkingFiles(*ws, name, false);
  // "abc" is no number, so the count is 0, but the name after it is still read.
  EXPECT_EQ(ws->Statistics.MarkFileCount[1], 0);
  EXPECT_EQ(ws->MarkNames[1], "Wald");
  EXPECT_EQ(ws->Statistics.MarkFileCount[2], 42);
  // Names longer than 20 characters are cut to 20.
  EXPECT_EQ(ws->MarkNames[2], "Ein sehr langer Gebi");
  EXPECT_EQ(ws->Statistics.MarkFileCount[3], 0);
  EXPECT_EQ(ws->MarkNames[4], "");  // a missing line loads as empty
}

TEST_F(MarkingFileTest, RasterOfTheWrongSizeIsRefusedAndTheTextStillRead)
{
  const std::string name = WriteMak({"1002", "001001", "002002", "0000"});
  // 480 x 479 bytes is one row short of a full raster.
  files::WriteAll(dir_ / "roh.img", std::string(480 * 479, '\x0A'));
  Mark(*ws_, 3, 3) = 20;
  const auto messages = LoadMarkingFiles(*ws_, name, false);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(dir_ / "roh.img", 0), 0u) << messages[0];
  // The refused raster leaves the mark plane untouched.
  EXPECT_EQ(Mark(*ws_, 3, 3), 20);
  EXPECT_EQ(Mark(*ws_, 1, 1), 0);
  // The polygon text is still loaded although the raster was refused.
  EXPECT_EQ(ws_->MarkPointCount[1], 2);
}

TEST_F(MarkingFileTest, AddingKeepsUnmarkedCellsAddsCountsAndKeepsNamesTheFileLacks)
{
  ws_->MarkPixelCount[1] = 10;
  ws_->MarkNames[1] = "Feld";
  ws_->MarkNames[2] = "Wald";
  Mark(*ws_, 1, 1) = 10;
  Mark(*ws_, 5, 5) = 20;
  auto other = std::make_unique<Workspace>();
  other->MarkPixelCount[1] = 7;
  other->MarkNames[2] = "See";
  other->ChannelCube.At(ChannelCubeRaster::MarkPlane, 5, 5) = 40;
  // 77 is no object code, so adding leaves the cell at (9, 1) as it was.
  other->ChannelCube.At(ChannelCubeRaster::MarkPlane, 9, 1) = 77;  // no object code: counts as unmarked
  other->ChannelCube.At(ChannelCubeRaster::MarkPlane, 9, 2) = 30;
  const std::string name = dir_ / "dazu.mak";
  SaveMarkingFiles(*other, name);

  // With adding on, marked cells of the file overwrite, unmarked ones keep the old value, and
  // counts are summed.
  EXPECT_TRUE(LoadMarkingFiles(*ws_, name, true).empty());
  EXPECT_EQ(Mark(*ws_, 1, 1), 10);
  EXPECT_EQ(Mark(*ws_, 5, 5), 40);
  EXPECT_EQ(Mark(*ws_, 9, 1), 0);
  EXPECT_EQ(Mark(*ws_, 9, 2), 30);
  // 10 + 7 = 17 pixels.
  EXPECT_EQ(ws_->MarkPixelCount[1], 17);
  EXPECT_EQ(ws_->Statistics.CountTexts[1], "17");
  // Object 1 has no name in the file, so "Feld" stays. Object 2 has one, so "See" replaces "Wald".
  EXPECT_EQ(ws_->MarkNames[1], "Feld");
  EXPECT_EQ(ws_->MarkNames[2], "See");
}

TEST_F(MarkingFileTest, APairThatCannotBeWrittenWholeLeavesTheOldPair)
{
  Mark(*ws_, 4, 4) = 20;
  const std::string name = dir_ / "paar.mak";
  SaveMarkingFiles(*ws_, name);
  const std::string raster = files::ReadAll(dir_ / "paar.img");
  const std::string text = files::ReadAll(name);
  Mark(*ws_, 4, 4) = 30;
  ws_->MarkNames[1] = "Acker";

  files::SetReadOnly(name, true);  // the text may not be replaced
  // The write fails because the text file is read-only, and the old raster must stay as it was.
  EXPECT_THROW(SaveMarkingFiles(*ws_, name), IoError);
  EXPECT_EQ(files::ReadAll(dir_ / "paar.img"), raster) << "the raster was replaced without its text";
  EXPECT_EQ(files::ReadAll(name), text);
  // Only paar.mak and paar.img match the pattern.
  EXPECT_EQ(files::List(dir_ / "*paar*").size(), 2u) << "no temporary file stays";

  ws_->ClearReadOnly = true;  // the user allowed read-only files to be replaced
  SaveMarkingFiles(*ws_, name);
  // Offset 3 * 480 + 3 is cell (4, 4), now 30.
  EXPECT_EQ(files::ReadAll(dir_ / "paar.img")[3 * 480 + 3], 30);
  EXPECT_NE(files::ReadAll(name).find("Acker"), std::string::npos);
}

TEST_F(MarkingFileTest, DeleteRemovesThePairAndClearsTheNames)
{
  ws_->MarkNames[2] = "Wald";
  ws_->MarkPixelCount[2] = 5;
  ws_->MarkingsPresent = true;
  Mark(*ws_, 4, 4) = 20;
  const std::string name = dir_ / "weg.mak";
  SaveMarkingFiles(*ws_, name);

  // Deleting removes both files, clears the names and resets MarkingsPresent.
  EXPECT_TRUE(DeleteMarkingFiles(*ws_, name).empty());
  EXPECT_FALSE(files::Exists(name));
  EXPECT_FALSE(files::Exists(dir_ / "weg.img"));
  EXPECT_EQ(ws_->MarkNames[2], "");
  EXPECT_FALSE(ws_->MarkingsPresent);
  EXPECT_EQ(ws_->MarkPixelCount[2], 5);
  // Pixel counts and raster cells in memory are left as they were.
  EXPECT_EQ(Mark(*ws_, 4, 4), 20);

  const auto messages = DeleteMarkingFiles(*ws_, name);
  // A second delete finds neither file and reports each one, the text file first.
  EXPECT_EQ(messages, (std::vector<std::string>{name + " nicht gefunden!", dir_ / "weg.img nicht gefunden!"}));
}

// ------------------------------------------------------------ number formats

TEST(StatisticsFormatTest, DisplayAndReportNumbers)
{
  // Mean display texts are zero-padded to seven characters with three decimals.
  EXPECT_EQ(MeanText(45.1234), "045.123");
  EXPECT_EQ(MeanText(0.0), "000.000");
  // Sigma texts are six characters wide with three decimals.
  EXPECT_EQ(SigmaText(5.5), "05.500");
  EXPECT_EQ(SigmaText(0.0), "00.000");

  struct Case {
    std::string (*format)(double);
    double value;
    const char* text;
  };
  // Report formats widen when a value needs more room: 1234.5 becomes "1234.500" and -123.5
  // becomes "-123.50". A sign counts toward the width, as in "-0012.50", and -0.001 rounds to zero
  // and is printed without a minus.
  for (const Case& c : {Case{ReportMeanText, 45.1234, "045.123"}, Case{ReportMeanText, 1234.5, "1234.500"},
                        Case{ReportDetText, 123.456, "00123.46"}, Case{ReportDetText, -12.5, "-0012.50"},
                        Case{ReportDetText, 0.0, "00000.00"}, Case{ReportMatrixText, 2.25, "002.25"},
                        Case{ReportMatrixText, -1.5, "-01.50"}, Case{ReportMatrixText, -0.001, "000.00"},
                        Case{ReportMatrixText, -123.5, "-123.50"}}) {
    EXPECT_EQ(c.format(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace velumbra
