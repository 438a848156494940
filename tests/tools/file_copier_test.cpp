// The file copier's copying, deleting and folder making.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "tools/file_copier.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

class FileCopierTest : public ::testing::Test {
 protected:
  // Each test gets quelle and ziel in a fresh temporary folder; each file in quelle holds "inhalt
  // " plus its own name, so a copy can be checked by its content.
  void SetUp() override
  {
    files::MakeDirectory(from_);
    files::MakeDirectory(to_);
    for (const char* name : {"a.jpg", "b.doc", "c.img"}) files::WriteAll(from_ + "/" + name, std::string("inhalt ") + name);
  }
  test::TempDir dir_;
  // Relies on dir_ being declared above: members are initialised in declaration order.
  std::string from_ = dir_ / "quelle";
  std::string to_ = dir_ / "ziel";
  Workspace ws_;
};

TEST_F(FileCopierTest, CopiesTheSelectionAndReplacesOldCopies)
{
  // The old target is longer than the new content, so reading back exactly "inhalt b.doc" shows it
  // was replaced whole and no tail was left.
  files::WriteAll(to_ + "/b.doc", "alt und lang, viel l\xE4nger");
  // fehlt.txt is not in quelle, so it becomes the single failure while the other two count as
  // done.
  const CopierOutcome outcome = CopyFiles(ws_, from_, to_, {"a.jpg", "b.doc", "fehlt.txt"});
  EXPECT_EQ(outcome.Done, 2);
  ASSERT_EQ(outcome.Failures.size(), 1u);
  EXPECT_EQ(outcome.Failures[0], "fehlt.txt: keine Datei");
  EXPECT_EQ(files::ReadAll(to_ + "/a.jpg"), "inhalt a.jpg");
  EXPECT_EQ(files::ReadAll(to_ + "/b.doc"), "inhalt b.doc");
  EXPECT_FALSE(files::Exists(to_ + "/c.img"));
  EXPECT_EQ(files::List(to_ + "/*").size(), 4u);  // no temporary file left
  // More than 50 files are all copied.
  std::vector<std::string> many;
  // Only the 60 named files are copied, and Done counts exactly them.
  for (int i = 0; i < 60; ++i) {
    many.push_back("f" + std::to_string(i));
    files::WriteAll(from_ + "/" + many.back(), "x");
  }
  EXPECT_EQ(CopyFiles(ws_, from_, to_, many).Done, 60);
}

TEST_F(FileCopierTest, CopyOntoItselfIsRefusedAndKeepsTheFile)
{
  // quelle/. names the source folder by another spelling; the copier is expected to see it as the
  // same folder and copy nothing.
  const CopierOutcome outcome = CopyFiles(ws_, from_, dir_ / "quelle/.", {"a.jpg"});
  EXPECT_EQ(outcome.Done, 0);
  ASSERT_EQ(outcome.Failures.size(), 1u);
  EXPECT_EQ(outcome.Failures[0], "Quelle und Ziel sind derselbe Ordner: nichts kopiert.");
  EXPECT_EQ(files::ReadAll(from_ + "/a.jpg"), "inhalt a.jpg");
  // A read-only target stays whole and is reported.
  files::WriteAll(to_ + "/a.jpg", "gesch\xFCtzt");
  // With the target read-only, the one file is reported as failed and its content is unchanged.
  files::SetReadOnly(to_ + "/a.jpg", true);
  EXPECT_EQ(CopyFiles(ws_, from_, to_, {"a.jpg"}).Failures.size(), 1u);
  EXPECT_EQ(files::ReadAll(to_ + "/a.jpg"), "gesch\xFCtzt");
}

TEST_F(FileCopierTest, DeletesExactlyTheSelectionOfTheSourceFolder)
{
  files::WriteAll(to_ + "/a.jpg", "im Ziel");
  // The question lists each chosen name on its own line, in the given order.
  const std::string question = DeleteQuestion(from_, {"a.jpg", "c.img"});
  EXPECT_NE(question.find("\na.jpg\nc.img"), std::string::npos);
  // Of four names only the two plain files in quelle are deleted: ../ziel/a.jpg points outside the
  // source folder and fehlt does not exist, giving the two failures.
  const CopierOutcome outcome = DeleteFiles(from_, {"a.jpg", "c.img", "../ziel/a.jpg", "fehlt"});
  EXPECT_EQ(outcome.Done, 2);
  EXPECT_EQ(outcome.Failures.size(), 2u);
  EXPECT_FALSE(files::Exists(from_ + "/a.jpg"));
  EXPECT_TRUE(files::Exists(from_ + "/b.doc"));
  // The file of the same name in the target survives.
  EXPECT_TRUE(files::Exists(to_ + "/a.jpg"));
  EXPECT_EQ(DeleteFiles(from_, {}).Done, 0);
}

TEST_F(FileCopierTest, NewFolderInsideTheTarget)
{
  // nullopt means the folder was made or already exists.
  EXPECT_EQ(MakeFolderIn(to_, "Neuer_Ordner"), std::nullopt);
  EXPECT_TRUE(files::IsDirectory(to_ + "/Neuer_Ordner"));
  EXPECT_EQ(MakeFolderIn(to_, "Neuer_Ordner"), std::nullopt);  // exists: nothing, no error
  // A filled optional marks a refused name: one climbing out with .. or made of a blank.
  EXPECT_TRUE(MakeFolderIn(to_, "../weg"));
  EXPECT_TRUE(MakeFolderIn(to_, " "));
  // The refused ../weg was not created beside the target.
  EXPECT_FALSE(files::Exists(dir_ / "weg"));
  // The places offered for a working folder are expected to include that folder itself.
  const auto places = CopierPlaces(dir_.Path());
  ASSERT_FALSE(places.empty());
  bool working = false;
  for (const CopierPlace& p : places) working = working || p.Path == dir_.Path();
  EXPECT_TRUE(working);
}

}  // namespace
}  // namespace velumbra
