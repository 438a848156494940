// Text helpers for the fixed layouts of the program's texts and files.
#include "workspace/text_format.h"

#include <gtest/gtest.h>

// Latin-1 letters are written as octal escapes (\344 ä, \366 ö, \374 ü, \304 Ä, \326 Ö,
// \334 Ü, \337 ß, \260 °): a hex escape would swallow the letters that follow.

namespace velumbra {
namespace {

TEST(TextFormatTest, CopyCountsFromOneAndToleratesShortTexts)
{
  struct Case {
    std::string Text;
    int Pos, Count;
    std::string Expected;
  };
  const Case cases[] = {
      {"abcdef", 2, 3, "bcd"}, {"abc", 2, 10, "bc"}, {"abc", 4, 1, ""},
      {"abc", 9, 2, ""},       {"abc", 0, 2, "ab"},  {"abc", -3, 2, "ab"},
      {"abc", 1, 0, ""},       {"abc", 2, -1, ""},   {"", 1, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Copy(c.Text, c.Pos, c.Count), c.Expected) << c.Text << " " << c.Pos << " " << c.Count;
  }
}

TEST(TextFormatTest, FixedWidthNumbers)
{
  EXPECT_EQ(RightAligned(42, 6), "    42");
  EXPECT_EQ(RightAligned(-42, 4), " -42");
  EXPECT_EQ(RightAligned(123456, 3), "123456");
  EXPECT_EQ(RightAligned("Wald", 6), "  Wald");
  EXPECT_EQ(RightAligned("Siedlung", 4), "Siedlung");

  EXPECT_EQ(FixedDecimals(3.14159, 8, 2), "    3.14");
  EXPECT_EQ(FixedDecimals(-0.5, 6, 3), "-0.500");
  EXPECT_EQ(FixedDecimals(1234.56, 3, 1), "1234.6");
  EXPECT_EQ(FixedDecimals(7, 0, 0), "7");

  struct Case {
    long long Value;
    int Digits;
    std::string Expected;
  };
  const Case padded[] = {
      {7, 3, "007"}, {0, 3, "000"},   {999, 3, "999"}, {1234, 3, "234"},
      {5, 2, "05"},  {-7, 3, "-007"}, {42, 0, ""},     {123456789012LL, 12, "123456789012"},
  };
  for (const Case& c : padded) EXPECT_EQ(ZeroPadded(c.Value, c.Digits), c.Expected) << c.Value;
}

TEST(TextFormatTest, CaseMappingCoversTheUmlauts)
{
  EXPECT_EQ(UpperCase("gr\344ser \366l \374ber stra\337e 1a"),
            "GR\304SER \326L \334BER STRA\337E 1A");
  EXPECT_EQ(LowerCase("GR\304SER \326L \334BER STRA\337E"), "gr\344ser \366l \374ber stra\337e");
  EXPECT_EQ(UpperCase("\xB0\xE9"), "\xB0\xE9");  // other characters stay
}

TEST(TextFormatTest, TrimRemovesBlanksAndControlCharacters)
{
  EXPECT_EQ(Trim("  Wald \t\r\n"), "Wald");
  EXPECT_EQ(Trim("a b"), "a b");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(FormatDegreesTest, DegreesMinutesSeconds)
{
  struct Case {
    double Angle;
    std::string Expected;
  };
  const Case cases[] = {
      {9.5, "009\26030m00s"},
      {0.0, "000\26000m00s"},
      {8.0625, "008\26003m45s"},  // 3.75 minutes
      {180.875, "180\26052m30s"},
      {52.25, "052\26015m00s"},
      {1234.5, "234\26030m00s"},  // only three places for the degrees
      // West and south keep their sign in front of the magnitude.
      {-87.25, "-087\26015m00s"},
      {-0.5, "-000\26030m00s"},
      {-13.0625, "-013\26003m45s"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDegrees(c.Angle), c.Expected) << c.Angle;
}

}  // namespace
}  // namespace velumbra
