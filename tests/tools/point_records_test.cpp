/*
 * Tests the fixed-width point records and the "=" header above them. It checks how records and
 * headers are built and read back, and how the record mark in the channel cube is added and taken.
 * It also checks that loading, storing, deleting and creating the record file keep the file,
 * PointRecords, PointCount and the marks in step. The fixture points channel document 0 into a
 * temporary folder. The file tests write that file and call LoadPointRecords before any store or
 * delete. PointRecords holds the header at index 0 and the records from index 1 on.
 */
#include "tools/point_records.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Nine "=" in all: one as the 18th character, after the eight type digits, then one closing each
// of the eight names.
const std::string DefaultHeader =
    "P000_000x12300000=Daten_1=Daten_2=Daten_3=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8=";

class PointRecordsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so dir_ already exists when the document name is
  // formed from it.
  PointRecordsTest() { ws_->ChannelDocNames[0] = dir_ / "scene0.DOC"; }
  Workspace& Ws() { return *ws_; }
  std::string FileName() const { return ws_->ChannelDocNames[0]; }
  void WriteFile(const std::vector<std::string>& lines) { files::WriteLines(FileName(), lines); }
  std::vector<std::string> FileLines() const { return files::ReadLines(FileName()); }
  // Only the first value is given; the other seven are empty and come out as "0".
  std::string Record(int column, int row, const std::string& first)
  {
    return BuildPointRecord(PointRecordKey(column, row), {first});
  }

  // dir_ is declared before ws_, so the temporary folder is removed only after the workspace is
  // gone.
  test::TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
};

TEST(PointRecordLayout, ValuesAreCutPaddedAndEmptyBecomesZero)
{
  const std::string record =
      BuildPointRecord(PointRecordKey(7, 45), {"", "Wiese", "twelve chars", "1,5", "", "", "", "x"});
  // The size works out as the 8-character key, a blank, then eight fields of ten characters with a
  // blank between each: 9 + 8 * 10 + 7 = 96.
  ASSERT_EQ(record.size(), 96u);
  EXPECT_EQ(record.substr(0, 9), "P007_045 ");
  const std::vector<std::string> expected = {"0         ", "Wiese     ", "twelve cha", "1,5       ",
                                             "0         ", "0         ", "0         ", "x         "};
  // PointRecordField counts fields from 1, so expected is indexed with f - 1.
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(PointRecordField(record, f), expected[static_cast<std::size_t>(f - 1)]) << f;
  for (const std::size_t blank : {19u, 30u, 41u, 52u, 63u, 74u, 85u}) EXPECT_EQ(record[blank], ' ');
  EXPECT_EQ(PixelOfRecordKey(record), std::make_pair(7, 45));
}

TEST(PointRecordHeader, TypesNamesAndDefaults)
{
  const std::array<std::string, 8> defaults = {"Daten_1=", "Daten_2=", "Daten_3=", "Daten_4=",
                                               "Daten_5=", "Daten_6=", "Daten_7=", "Daten_8="};
  EXPECT_EQ(BuildPointHeader({1, 2, 3, 0, 0, 0, 0, 0}, defaults), DefaultHeader);
  EXPECT_EQ(HeaderTypes(DefaultHeader), (PointTypes{1, 2, 3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(HeaderNames(DefaultHeader), defaults);
  // Not a digit 0..3: empty.
  EXPECT_EQ(HeaderTypes("P000_000x1x94----="), (PointTypes{1, 0, 0, 0, 0, 0, 0, 0}));
  // The 18th character is not "=": no types at all (all edits stay white).
  EXPECT_EQ(HeaderTypes("P000_000x123000000=Daten_1="), std::nullopt);
  // Eight "=" are not enough for names.
  EXPECT_EQ(HeaderNames("P000_000x11111111=a=b=c=d=e=f=g="), std::nullopt);
}

TEST(PointRecordHeader, NamesThatWouldBreakTheHeaderAreRefused)
{
  // nullopt means no refusal text; a name holding "=" or twenty characters gets one.
  EXPECT_EQ(RefuseAttributeName("Boden"), std::nullopt);
  EXPECT_NE(RefuseAttributeName("pH=7"), std::nullopt);
  EXPECT_NE(RefuseAttributeName(std::string(20, 'a')), std::nullopt);
}

TEST(PointRecordMarks, RecordMarkIsAddedAndTakenOnce)
{
  struct Case { int Code, With, Without; };
  // Adding puts 10 on where code / 10 is even (0 to 10, 20 to 30, 5 to 15) and leaves 10, 30 and
  // 70 as they are; taking goes down to the multiple of 20, dropping a units digit too (30 to 20,
  // 5 to 0).
  for (const Case c : {Case{0, 10, 0}, Case{10, 10, 0}, Case{20, 30, 20}, Case{30, 30, 20}, Case{60, 70, 60},
                       Case{70, 70, 60}, Case{5, 15, 0}, Case{240, 250, 240}}) {
    EXPECT_EQ(WithRecordMark(static_cast<std::uint8_t>(c.Code)), c.With) << c.Code;
    EXPECT_EQ(WithoutRecordMark(static_cast<std::uint8_t>(c.Code)), c.Without) << c.Code;
  }
}

TEST_F(PointRecordsTest, LoadingMarksOnlyUsableCoordinates)
{
  // 209 characters, of which loading keeps the first 120.
  const std::string longRecord = "P007_045 " + std::string(200, 'x');
  // All six lines after the header count as records, but only (7,45) and (480,480) parse to
  // pixels; the test checks that these two are marked.
  WriteFile({DefaultHeader, longRecord, "P480_480 0         ", "P999_001 outside", "Pabc_0x1 garbage",
             "P-01_010 negative", "P"});
  // Loading must clear marks of an earlier set and set PointCount afresh instead of adding to 17.
  Ws().ChannelCube.At(0, 300, 300) = 10;  // a mark of the previous set
  Ws().PointCount = 17;
  LoadPointRecords(Ws());

  EXPECT_EQ(Ws().PointCount, 6);
  EXPECT_EQ(Ws().PointRecords[1], longRecord.substr(0, 120));
  EXPECT_EQ(Ws().PointRecords[4], "Pabc_0x1 garbage");
  EXPECT_EQ(Ws().ChannelCube.At(0, 7, 45), 10);
  EXPECT_EQ(Ws().ChannelCube.At(0, 480, 480), 10);
  EXPECT_EQ(Ws().ChannelCube.At(0, 300, 300), 0);
  EXPECT_EQ(Ws().PointClassNames[8], "Daten_8=");

  // With no file, loading empties the count, the marks and the class names.
  files::Remove(FileName());
  LoadPointRecords(Ws());
  EXPECT_EQ(Ws().PointCount, 0);
  EXPECT_EQ(Ws().ChannelCube.At(0, 7, 45), 0);
  EXPECT_EQ(Ws().PointClassNames[8], "");
}

TEST_F(PointRecordsTest, StoringReplacesInPlaceOrAppends)
{
  WriteFile({DefaultHeader, Record(1, 2, "a"), Record(3, 4, "b"), Record(5, 6, "c")});
  LoadPointRecords(Ws());

  // Replacing keeps the record at its index; a new key is appended after the last and its pixel
  // gets mark 10.
  ASSERT_TRUE(StorePointRecord(Ws(), Record(3, 4, "new")).Done);
  ASSERT_TRUE(StorePointRecord(Ws(), Record(7, 8, "d")).Done);
  const std::vector<std::string> expected = {DefaultHeader, Record(1, 2, "a"), Record(3, 4, "new"),
                                             Record(5, 6, "c"), Record(7, 8, "d")};
  EXPECT_EQ(FileLines(), expected);
  ASSERT_EQ(Ws().PointCount, 4);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Ws().PointRecords[i], expected[i]);
  EXPECT_EQ(Ws().ChannelCube.At(0, 7, 8), 10);
  // The result is the index in PointRecords, where 0 is the header, so 0 means not found.
  EXPECT_EQ(FindPointRecord(Ws(), "P005_006"), 3);
  EXPECT_EQ(FindPointRecord(Ws(), "P009_009"), 0);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(files::List(dir_ / "*").size(), 1u + 2u /* . and .. */);
}

TEST_F(PointRecordsTest, DeletingRemovesOneRecordOrRewritesUnchanged)
{
  const std::vector<std::string> lines = {DefaultHeader, Record(1, 2, "a"), Record(3, 4, "b")};
  WriteFile(lines);
  LoadPointRecords(Ws());
  Ws().ChannelCube.At(0, 1, 2) = 30;  // record and photograph

  // An unknown key reports not Done; the file keeps the same lines and nothing in memory moves.
  EXPECT_FALSE(DeletePointRecord(Ws(), "P009_009").Done);
  EXPECT_EQ(FileLines(), lines);
  EXPECT_EQ(Ws().PointCount, 2);

  // Later records move down one index, and the pixel loses only its record part, 30 to 20.
  EXPECT_TRUE(DeletePointRecord(Ws(), "P001_002").Done);
  EXPECT_EQ(FileLines(), (std::vector<std::string>{DefaultHeader, Record(3, 4, "b")}));
  EXPECT_EQ(Ws().PointRecords[1], Record(3, 4, "b"));
  EXPECT_EQ(Ws().PointCount, 1);
  EXPECT_EQ(Ws().ChannelCube.At(0, 1, 2), 20);  // the photograph's mark stays
}

TEST_F(PointRecordsTest, WithoutFileOrBeyond999NothingChanges)
{
  // Without a file, storing is refused and no file is created.
  EXPECT_FALSE(StorePointRecord(Ws(), Record(1, 1, "a")).Refusal.empty());
  EXPECT_FALSE(files::Exists(FileName()));
  EXPECT_EQ(Ws().PointCount, 0);

  std::vector<std::string> lines = {DefaultHeader};
  // Keys run (2,1) to (480,1), then (1,2) onward, up to (40,3) for i = 999, so all keys differ and
  // Record(2,1) sits at index 1.
  for (int i = 1; i <= MaxPointRecords; ++i) lines.push_back(Record(i % 480 + 1, i / 480 + 1, "v"));
  WriteFile(lines);
  LoadPointRecords(Ws());
  ASSERT_EQ(Ws().PointCount, 999);
  // A 1000th key is refused and the file stays as written.
  EXPECT_FALSE(StorePointRecord(Ws(), Record(400, 400, "one more")).Refusal.empty());
  EXPECT_EQ(FileLines(), lines);
  // Replacing one of them still works.
  EXPECT_TRUE(StorePointRecord(Ws(), Record(2, 1, "new")).Done);
  EXPECT_EQ(Ws().PointRecords[1], Record(2, 1, "new"));
}

TEST_F(PointRecordsTest, FailedWriteLeavesTheOldFileByteForByte)
{
  WriteFile({DefaultHeader, Record(1, 2, "a")});
  LoadPointRecords(Ws());
  const std::string before = files::ReadAll(FileName());
  // With the file read-only both calls throw IoError, and neither the bytes on disk nor
  // PointRecords and PointCount may change.
  files::SetReadOnly(FileName(), true);
  EXPECT_THROW(StorePointRecord(Ws(), Record(1, 2, "b")), IoError);
  EXPECT_THROW(DeletePointRecord(Ws(), "P001_002"), IoError);
  files::SetReadOnly(FileName(), false);
  EXPECT_EQ(files::ReadAll(FileName()), before);
  EXPECT_EQ(Ws().PointRecords[1], Record(1, 2, "a"));
  EXPECT_EQ(Ws().PointCount, 1);
}

TEST_F(PointRecordsTest, CreatingTheFileOnce)
{
  std::array<std::string, 8> names = {"Boden=", "pH=", "Daten_3=", "Daten_4=",
                                      "Daten_5=", "Daten_6=", "Daten_7=", "Daten_8="};
  // PointClassNames is filled from index 1, so the second name "pH=" lands at 2.
  ASSERT_TRUE(CreatePointRecordFile(Ws(), {1, 3, 0, 0, 0, 0, 0, 0}, names).Done);
  EXPECT_EQ(FileLines(), (std::vector<std::string>{
                             "P000_000x13000000=Boden=pH=Daten_3=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8="}));
  EXPECT_EQ(Ws().PointClassNames[2], "pH=");
  // A file that already exists is not created again.
  EXPECT_FALSE(CreatePointRecordFile(Ws(), {}, names).Refusal.empty());

  files::Remove(FileName());
  names[0] = std::string(19, 'a') + "=";
  names[1] = std::string(19, 'b') + "=";
  names[2] = std::string(19, 'c') + "=";
  names[3] = std::string(19, 'd') + "=";
  // Each of these five names is 20 characters with its "="; the refusal comes before any file is
  // written.
  names[4] = std::string(19, 'e') + "=";  // 100 + 3 * 8 characters: too long together
  EXPECT_FALSE(CreatePointRecordFile(Ws(), {}, names).Refusal.empty());
  EXPECT_FALSE(files::Exists(FileName()));
}

}  // namespace
}  // namespace velumbra
