// Separability of trained classes, accuracy against the marked areas and
// the training hints of the statistics window.
#include "training/class_quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

// Two channels with full covariance: the Bhattacharyya distance through the
// closed-form 2 x 2 inverse and determinant.
double ReferenceJm2(std::array<double, 2> ma, std::array<std::array<double, 2>, 2> sa, std::array<double, 2> mb,
                    std::array<std::array<double, 2>, 2> sb)
{
  const auto det = [](const std::array<std::array<double, 2>, 2>& s) { return s[0][0] * s[1][1] - s[0][1] * s[1][0]; };
  std::array<std::array<double, 2>, 2> s{};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) s[i][j] = (sa[i][j] + sb[i][j]) / 2;
  const double d0 = ma[0] - mb[0], d1 = ma[1] - mb[1], ds = det(s);
  const double quad = (d0 * d0 * s[1][1] - 2 * d0 * d1 * s[0][1] + d1 * d1 * s[0][0]) / ds;
  const double b = quad / 8 + 0.5 * std::log(ds / std::sqrt(det(sa) * det(sb)));
  return 2 * (1 - std::exp(-b));
}

ClassMoments Moments2(std::array<double, 2> m, std::array<std::array<double, 2>, 2> s)
{
  ClassMoments c;
  for (int i = 0; i < 2; ++i) {
    c.Mean[i + 1] = m[i];
    for (int j = 0; j < 2; ++j) c.Covariance[i + 1][j + 1] = s[i][j];
  }
  return c;
}

TEST(JeffriesMatusitaTest, AgreesWithTheClosedFormForTwoChannels)
{
  struct Case {
    std::array<double, 2> ma;
    std::array<std::array<double, 2>, 2> sa;
    std::array<double, 2> mb;
    std::array<std::array<double, 2>, 2> sb;
  };
  const std::vector<Case> cases{
      {{10, 20}, {{{4, 1}, {1, 3}}}, {12, 19}, {{{5, -2}, {-2, 6}}}},
      {{50, 50}, {{{9, 0}, {0, 9}}}, {50, 50}, {{{1, 0}, {0, 1}}}},  // same mean, different spread
      {{0, 0}, {{{2, 1.5}, {1.5, 2}}}, {3, -3}, {{{2, 1.5}, {1.5, 2}}}},
  };
  for (const Case& c : cases) {
    const auto jm = JeffriesMatusita(2, Moments2(c.ma, c.sa), Moments2(c.mb, c.sb));
    ASSERT_TRUE(jm);
    EXPECT_NEAR(*jm, ReferenceJm2(c.ma, c.sa, c.mb, c.sb), 1e-12);
  }
}

// Training samples of one class: base plus spread times a pseudo-random
// 0..9 in every channel slot, so that the covariance is regular (spread 0:
// all samples equal). The same count and spread give the same samples.
void Train(TrainingData& t, int k, int count, int base, int spread)
{
  t.TrainCount[k] = static_cast<std::uint16_t>(count);
  std::uint32_t state = 12345;
  for (int i = 1; i <= count; ++i)
    for (int s = 1; s <= 5; ++s) {
      state = state * 1103515245u + 12345u;
      t.TrainSamples[k][s][i] = static_cast<std::uint16_t>(base + spread * static_cast<int>((state >> 16) % 10));
    }
}

TEST(SeparabilityTest, IdenticalFarAndUntrainableClasses)
{
  TrainingData t;
  Train(t, 1, 30, 40, 1);
  Train(t, 2, 30, 40, 1);   // the same samples as class 1
  Train(t, 4, 30, 200, 1);  // far away
  Train(t, 5, 4, 100, 2);   // too few samples
  Train(t, 6, 10, 90, 0);   // identical samples: determinant 0
  t.ClassMatrix[1][1][1] = 12345.0;  // stands for the inverted matrices, which must stay
  const SeparabilityTable table = ComputeSeparability(t);
  ASSERT_EQ(table.Classes, (std::vector<int>{1, 2, 4, 5, 6}));
  ASSERT_TRUE(table.Distance[0][1] && table.Distance[0][2]);
  EXPECT_NEAR(*table.Distance[0][1], 0.0, 1e-9);
  EXPECT_NEAR(*table.Distance[0][2], 2.0, 1e-6);
  EXPECT_EQ(table.Distance[0][2], table.Distance[2][0]);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_FALSE(table.Distance[i][3]);
    EXPECT_FALSE(table.Distance[4][i]);
    EXPECT_FALSE(table.Distance[i][i]);
  }
  EXPECT_EQ(t.ClassMatrix[1][1][1], 12345.0);

  std::array<std::string, 9> names{};
  names[1] = "Wasser";
  names[5] = "W\xE4ldchen";
  const std::vector<std::string> lines = SeparabilityLines(table, names);
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_EQ(all.find("nan"), std::string::npos) << all;
  EXPECT_NE(all.find("1 Wasser / 2: 0,000 schwer trennbar"), std::string::npos) << all;
  EXPECT_NE(all.find("5 Wäldchen"), std::string::npos) << all;
  EXPECT_NE(all.find("2,000"), std::string::npos) << all;
  EXPECT_EQ(lines.back(), SeparabilityExplanation);
}

TEST(SeparabilityTest, TextsAndJudgements)
{
  struct Case {
    std::optional<double> d;
    std::string text, judgement;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, "–", ""},
                                         {0.9995, "1,000", "schwer trennbar"},
                                         {1.0, "1,000", "unsicher"},
                                         {1.4994, "1,499", "unsicher"},
                                         {1.5, "1,500", ""},
                                         {2.0, "2,000", ""}}) {
    EXPECT_EQ(DistanceText(c.d), c.text);
    EXPECT_EQ(SeparabilityJudgement(c.d), c.judgement);
  }
}

// Builds the two rasters from (object, class, pixel count) triples.
struct Block {
  int Object, Class, Count;
};
ConfusionTable Table(const std::vector<Block>& blocks)
{
  std::vector<std::uint8_t> marking, classes;
  for (const Block& b : blocks)
    for (int i = 0; i < b.Count; ++i) {
      marking.push_back(static_cast<std::uint8_t>(b.Object));
      classes.push_back(static_cast<std::uint8_t>(b.Class));
    }
  return ComputeConfusion(marking, classes);
}

TEST(AccuracyTest, HandComputedTables)
{
  struct Case {
    std::vector<Block> blocks;  // codes as in the rasters
    std::string overall, kappa, producers1, users1;
  };
  const std::vector<Case> cases{
      // po = 0.85, pe = (50*55 + 50*45) / 100^2 = 0.5: kappa 0.7
      {{{10, 10, 45}, {10, 20, 5}, {20, 10, 10}, {20, 20, 40}}, "85,0 %", "0,700", "90,0 %", "81,8 %"},
      // five unclassified pixels: po = 0.8, pe = 0.475, kappa 0.325 / 0.525
      {{{10, 10, 40}, {10, 20, 5}, {10, 0, 5}, {20, 10, 10}, {20, 20, 40}}, "80,0 %", "0,619", "80,0 %", "80,0 %"},
      // pixels outside every marking (0, 5, 90) and class codes that are no class do not change it
      {{{10, 10, 45}, {10, 20, 5}, {20, 10, 10}, {20, 20, 40}, {0, 10, 99}, {5, 20, 7}, {90, 10, 3}},
       "85,0 %", "0,700", "90,0 %", "81,8 %"},
      // everything in the wrong class: kappa below 0
      {{{10, 20, 50}, {20, 10, 50}}, "0,0 %", "-1,000", "0,0 %", "0,0 %"},
      // one object, all agreeing: chance agreement is complete, kappa cannot be told
      {{{30, 30, 20}}, "100,0 %", "–", "–", "–"},
      // nothing marked
      {{{0, 10, 20}}, "–", "–", "–", "–"},
  };
  for (const Case& c : cases) {
    const ConfusionTable t = Table(c.blocks);
    EXPECT_EQ(PerMilleText(OverallAccuracy(t)), c.overall);
    EXPECT_EQ(KappaText(KappaThousandths(t)), c.kappa);
    EXPECT_EQ(PerMilleText(ProducersAccuracy(t, 1)), c.producers1);
    EXPECT_EQ(PerMilleText(UsersAccuracy(t, 1)), c.users1);
  }
  const ConfusionTable t = Table(cases[1].blocks);
  EXPECT_EQ(t.Counts[1][0], 5);
  EXPECT_EQ(t.ColumnTotal(0), 5);
  EXPECT_EQ(PerMilleText(UsersAccuracy(t, 2)), "88,9 %");
}

TEST(AccuracyTest, ClassesThatAreTheMarkedAreasAgreeCompletely)
{
  const ConfusionTable t = Table({{10, 10, 300}, {20, 20, 120}, {40, 40, 77}, {0, 30, 1000}});
  EXPECT_EQ(PerMilleText(OverallAccuracy(t)), "100,0 %");
  EXPECT_EQ(KappaText(KappaThousandths(t)), "1,000");
  std::array<std::string, 9> names{};
  const std::vector<std::string> lines = AccuracyLines(t, names);
  EXPECT_EQ(lines.back(), "Kappa: 1,000");
  EXPECT_EQ(lines[lines.size() - 2], "Gesamtgenauigkeit: 100,0 %");
}

TEST(TrainingHintsTest, NamesEveryClassMaximumLikelihoodCannotJudge)
{
  TrainingData t;
  std::array<std::string, 9> names{};
  names[3] = "Wasser      ";  // padded as the statistics file pads it
  Train(t, 1, 30, 40, 1);  // good
  Train(t, 3, 4, 40, 1);
  Train(t, 5, 1, 40, 1);
  Train(t, 6, 12, 90, 0);  // identical samples
  const std::vector<std::string> hints = TrainingHints(t, names);
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_EQ(hints[0], "Klasse 3 (Wasser): nur 4 Trainingspunkte – für Maxlik mindestens 6 sammeln");
  EXPECT_EQ(hints[1], "Klasse 5: nur 1 Trainingspunkt – für Maxlik mindestens 6 sammeln");
  EXPECT_EQ(hints[2].rfind("Klasse 6: Trainingspunkte zu gleichförmig (Determinante 0)", 0), 0u) << hints[2];
}

TEST(QualitySpreadsheetTest, WritesBothTablesWithoutTemporaries)
{
  const test::TempDir dir;
  TrainingData t;
  Train(t, 1, 30, 40, 1);
  Train(t, 2, 3, 40, 1);
  const SeparabilityTable s = ComputeSeparability(t);
  const ConfusionTable c = Table({{10, 10, 45}, {10, 20, 5}, {20, 10, 10}, {20, 20, 40}});
  std::array<std::string, 9> names{};
  const std::string file = dir / "Genauigkeit.xls";
  WriteQualitySpreadsheet(file, &s, &c, names);
  const std::string bytes = files::ReadAll(file);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x09\x08", 2));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x0A\x00\x00\x00", 4));
  EXPECT_NE(bytes.find("Herstellergenauigkeit"), std::string::npos);
  int entries = 0;
  for (const files::DirEntry& e : files::List(dir / "*")) entries += e.Directory ? 0 : 1;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace velumbra
