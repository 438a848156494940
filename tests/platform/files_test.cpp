// File access: case-insensitive names, Latin-1 text files with CR LF,
// wildcard listing, binary reading and the errors it raises.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/io_error.h"
#include "platform/latin1.h"
#include "support/temp_dir.h"

namespace velumbra::files {
namespace {

// Raw access that does not go through the code under test.
void WriteRaw(const std::string& nativePath, const std::string& bytes)
{
  // Binary mode writes the bytes unchanged, so CR LF and Latin-1 bytes reach the disk exactly as
  // given.
  std::ofstream out(nativePath, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << nativePath;
}

std::string ReadRaw(const std::string& nativePath)
{
  std::ifstream in(nativePath, std::ios::binary);
  // Reads the whole file, so byte-exact comparisons do not depend on the reading functions being
  // tested.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the list by value and returns it sorted, so the checks do not depend on the folder's
// listing order.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> NamesOf(const std::vector<DirEntry>& entries)
{
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.Name);
  return Sorted(names);
}

TEST(FileNamesTest, ANameBuiltInOtherCaseFindsTheFileWrittenByAnotherPart)
{
  test::TempDir dir;
  // The file is written in lower case and then reached through a name built with an upper-case
  // extension.
  WriteRaw(dir / "scene1.doc", "Kanal 1\r\n");

  const std::string built = dir / "scene1.DOC";
  EXPECT_TRUE(Exists(built));
  EXPECT_TRUE(IsFile(built));
  // "Kanal 1\r\n" is nine bytes: seven characters plus CR and LF.
  EXPECT_EQ(SizeOf(built), 9);
  EXPECT_EQ(ReadAll(built), "Kanal 1\r\n");
  // Resolve returns the spelling found on disk, not the one that was asked for.
  EXPECT_EQ(Resolve(built), dir / "scene1.doc");
}

TEST(FileNamesTest, FolderComponentsAreResolvedWithoutRegardToCaseAndBackslashesSeparate)
{
  test::TempDir dir;
  ASSERT_EQ(::mkdir((dir / "Projekte").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((dir / "Projekte/Set1").c_str(), 0777), 0);
  WriteRaw(dir / "Projekte/Set1/ug0.img", "abc");

  // Backslashes separate the components, and each folder and the file name are matched regardless
  // of case.
  EXPECT_EQ(ReadAll(dir.Path() + "\\PROJEKTE\\set1\\UG0.IMG"), "abc");
  EXPECT_TRUE(IsDirectory(dir / "projekte/SET1"));
  EXPECT_FALSE(IsFile(dir / "projekte/SET1"));

  // A new file keeps its name as built; the folders on the way are the ones
  // that exist.
  WriteAll(dir / "projekte/set1/Neu.DOC", "x");
  EXPECT_EQ(ReadRaw(dir / "Projekte/Set1/Neu.DOC"), "x");
  // Components that exist keep their spelling on disk. From the first missing folder onward, the
  // rest of the path stays as it was given.
  EXPECT_EQ(Resolve(dir / "PROJEKTE/neu/x.txt"), dir / "Projekte/neu/x.txt");

  // Writing an existing file under another spelling replaces it instead of
  // making a second file beside it.
  WriteAll(dir / "PROJEKTE/SET1/UG0.IMG", "new");
  EXPECT_EQ(ReadRaw(dir / "Projekte/Set1/ug0.img"), "new");
  // A *.* listing includes the "." and ".." entries. This shows the replaced file did not gain a
  // second spelling.
  EXPECT_EQ(NamesOf(List(dir / "Projekte/Set1/*.*")),
            (std::vector<std::string>{".", "..", "Neu.DOC", "ug0.img"}));
}

TEST(FileNamesTest, AnExactMatchIsPreferredAmongNamesThatDifferOnlyInCase)
{
  test::TempDir dir;
  WriteRaw(dir / "a.txt", "small");
  WriteRaw(dir / "A.TXT", "capital");

  EXPECT_EQ(ReadAll(dir / "a.txt"), "small");
  EXPECT_EQ(ReadAll(dir / "A.TXT"), "capital");
  // Neither is exact: the choice is the same however the folder lists them.
  EXPECT_EQ(Resolve(dir / "A.txt"), dir / "A.TXT");
}

TEST(FileNamesTest, Latin1NamesBecomeTheNativeEncodingAndBack)
{
  test::TempDir dir;
  // Names are Latin-1 in the program and UTF-8 on disk. The raw read shows that the single byte
  // \xE4 became the two bytes \xC3\xA4.
  WriteAll(dir / "Gr\xE4ser.txt", "x");
  EXPECT_EQ(ReadRaw(dir / "Gr\xC3\xA4ser.txt"), "x");
  EXPECT_EQ(ReadAll(dir / "GR\xC4SER.TXT"), "x");
  EXPECT_EQ(NamesOf(List(dir / "gr*")), std::vector<std::string>{"Gr\xE4ser.txt"});

  EXPECT_EQ(ToNative("B\xE4ume \xB0"), "B\xC3\xA4ume \xC2\xB0");
  EXPECT_EQ(FromNative("B\xC3\xA4ume"), "B\xE4ume");
  // A UTF-8 character outside Latin-1 becomes a single "?".
  EXPECT_EQ(FromNative("\xE6\x97\xA5.img"), "?.img");  // not Latin-1
  EXPECT_TRUE(IsLatin1(QString::fromUtf8("Gr\xC3\xA4ser 52\xC2\xB0")));
  EXPECT_FALSE(IsLatin1(QString::fromUtf8("\xE6\x97\xA5")));
}

TEST(PathPartsTest, SplitAndJoin)
{
  struct Case {
    std::string Path, Folder, Name, Extension;
  };
  // Backslashes turn into slashes in the folder. A trailing slash leaves an empty name. The
  // extension is whatever follows the last dot of the name, so ".hidden" has the extension
  // "hidden" and "/noext" has none.
  const Case cases[] = {
      {"C:\\daten\\scene1.lan", "C:/daten", "scene1.lan", "lan"},
      {"/tmp/set/ug.0.IMG", "/tmp/set", "ug.0.IMG", "IMG"},
      {"muster.ein", "", "muster.ein", "ein"},
      {"/tmp/satbild/", "/tmp/satbild", "", ""},
      {"/noext", "/", "noext", ""},
      {"doku/.hidden", "doku", ".hidden", "hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(FolderOf(c.Path), c.Folder);
    EXPECT_EQ(NameOf(c.Path), c.Name);
    EXPECT_EQ(ExtensionOf(c.Path), c.Extension);
  }
  EXPECT_EQ(NormaliseSeparators("a\\b/c\\"), "a/b/c/");
  EXPECT_EQ(Join("/tmp/set", "doku"), "/tmp/set/doku");
  // Join removes the doubled separator at the joint and converts backslashes. With an empty
  // folder, it returns the name alone.
  EXPECT_EQ(Join("/tmp/set/", "\\satbild\\ug.jpg"), "/tmp/set/satbild/ug.jpg");
  EXPECT_EQ(Join("", "x.img"), "x.img");
}

TEST(TextFilesTest, Latin1LinesAreWrittenWithCrLfByteForByte)
{
  test::TempDir dir;
  // \344 is the Latin-1 "ä", \260 the degree sign (octal, so no letter is swallowed).
  const std::vector<std::string> lines = {"Gr\344ser", "52\26030m00s", "", "Ende"};
  WriteLines(dir / "text.doc", lines);

  // Every line, the last included, ends in CR LF. The empty line still writes its CR LF.
  EXPECT_EQ(ReadRaw(dir / "text.doc"), "Gr\344ser\r\n52\26030m00s\r\n\r\nEnde\r\n");
  EXPECT_EQ(ReadLines(dir / "TEXT.DOC"), lines);

  // In append mode the writer continues after the existing lines. Write adds no line end, while
  // WriteLine with no argument writes an empty line.
  TextWriter writer(dir / "text.doc", /*append=*/true);
  writer.Write("Nr ");
  writer.WriteLine("7");
  writer.WriteLine();
  writer.Close();
  EXPECT_EQ(ReadLines(dir / "text.doc"),
            (std::vector<std::string>{"Gr\344ser", "52\26030m00s", "", "Ende", "Nr 7", ""}));
}

TEST(TextFilesTest, ReadingAcceptsCrLfAndLf)
{
  struct Case {
    const char* Label;
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  // A last line without a line end still counts, a lone "\r\n" is one empty line, and an empty
  // file has no lines. A CR that is not followed by LF stays inside the line.
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"mixed", "a\nb\r\nc", {"a", "b", "c"}},
      {"last line without line end", "a\r\nb", {"a", "b"}},
      {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
      {"only a line end", "\r\n", {""}},
      {"empty file", "", {}},
      {"carriage return inside a line", "a\rb\r\n", {"a\rb"}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    WriteRaw(dir / "lines.txt", c.Bytes);
    EXPECT_EQ(ReadLines(dir / "lines.txt"), c.Lines);
  }
}

TEST(FileErrorsTest, AMissingFileRaisesAnErrorNamingIt)
{
  test::TempDir dir;
  const std::string name = dir / "fehlt.img";
  try {
    ReadAll(name);
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.FileName(), name);
    EXPECT_EQ(error.Reason(), "Datei oder Verzeichnis nicht gefunden");
    // UserText combines the quoted file name and the reason on two lines.
    EXPECT_EQ(error.UserText(),
              "Dateifehler bei \"" + name + "\":\nDatei oder Verzeichnis nicht gefunden");
  }
  // Queries report a missing file as false or nullopt instead of raising an error. Writing into a
  // missing folder, removing, and changing into a missing folder do raise an IoError.
  EXPECT_FALSE(Exists(name));
  EXPECT_EQ(SizeOf(name), std::nullopt);
  EXPECT_EQ(ModificationTime(name), std::nullopt);
  EXPECT_FALSE(BinaryFile::TryOpen(name, BinaryFile::Mode::Read).has_value());
  EXPECT_THROW(WriteAll(dir / "kein/ordner.txt", "x"), IoError);
  EXPECT_THROW(Remove(name), IoError);
  EXPECT_THROW(SetCurrentDirectory(dir / "kein"), IoError);
}

TEST(FileErrorsTest, AFolderOrAnUnreadableFileCannotBeReadAsAFile)
{
  test::TempDir dir;
  ASSERT_EQ(::mkdir((dir / "doku").c_str(), 0777), 0);
  try {
    ReadAll(dir / "DOKU");
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.FileName(), dir / "DOKU");
    EXPECT_EQ(error.Reason(), "Ist ein Verzeichnis");
  }

  // The superuser can read a file even with mode 0, so the access-denied check would not hold for
  // it.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  WriteRaw(dir / "geheim.img", "x");
  ASSERT_EQ(::chmod((dir / "geheim.img").c_str(), 0), 0);
  try {
    ReadAll(dir / "geheim.img");
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Reason(), "Zugriff verweigert");
  }
}

TEST(FileErrorsTest, ReasonsAreGermanLatin1Texts)
{
  EXPECT_EQ(ErrnoReason(EACCES), "Zugriff verweigert");
  EXPECT_EQ(ErrnoReason(EPERM), "Zugriff verweigert");
  // The reasons are Latin-1 strings, so \xE4 stands for the German umlaut byte.
  EXPECT_EQ(ErrnoReason(ENOSPC), "Kein Speicherplatz mehr auf dem Datentr\xE4ger");
  EXPECT_EQ(ErrnoReason(EBUSY), "Das Ger\xE4t oder die Datei ist belegt");
  EXPECT_EQ(IoError::FromErrno("a.img", ENOENT).Reason(), ErrnoReason(ENOENT));
  // No errno value of the system comes out in the C library's English words.
  for (int number = 1; number < 134; ++number) {
    const std::string reason = ErrnoReason(number);
    EXPECT_EQ(reason.find(std::strerror(number)), std::string::npos) << number << ": " << reason;
  }
  // A number without a German text gets the generic fallback with its number.
  EXPECT_EQ(ErrnoReason(EHWPOISON), "Unbekannter Fehler (Nummer " + std::to_string(EHWPOISON) + ")");
}

// ---- Replacing a file through a temporary one ----

class WriteReplacingTest : public ::testing::Test {
 protected:
  // Lists every entry apart from "." and "..". Comparing the result shows whether a temporary file
  // was left behind.
  std::vector<std::string> Names() const
  {
    std::vector<std::string> names;
    for (const DirEntry& e : List(dir_ / "*"))
      if (e.Name != "." && e.Name != "..") names.push_back(e.Name);
    return Sorted(names);
  }
  test::TempDir dir_;
};

TEST_F(WriteReplacingTest, UsesAUniqueNameAndLeavesTheUsersFilesAlone)
{
  WriteRaw(dir_ / "v.png", "alt");
  WriteRaw(dir_ / "v.png.tmp", "meins");
  std::string used;
  // WriteReplacing gives the callback a temporary path to write and afterwards puts that file in
  // place of the target.
  WriteReplacing(dir_ / "v.png", [&](const std::string& temporary) {
    used = temporary;
    WriteAll(temporary, "neu");
  });
  // The user's own v.png.tmp must be neither used as the temporary nor removed. Only the two
  // original names remain.
  EXPECT_NE(used, dir_ / "v.png.tmp");
  EXPECT_EQ(ReadRaw(dir_ / "v.png"), "neu");
  EXPECT_EQ(ReadRaw(dir_ / "v.png.tmp"), "meins");
  EXPECT_EQ(Names(), (std::vector<std::string>{"v.png", "v.png.tmp"}));
}

TEST_F(WriteReplacingTest, AFailedWriteKeepsTheOldFileAndNamesTheOutput)
{
  WriteRaw(dir_ / "a.raw", "alt");
  try {
    WriteReplacing(dir_ / "a.raw", [&](const std::string& temporary) {
      WriteAll(temporary, "halb");
      throw IoError(temporary, "Kein Speicherplatz mehr auf dem Datentr\xE4ger");
    });
    FAIL() << "no error";
  } catch (const IoError& e) {
    // The error the callback raises about the temporary file comes back naming the target instead.
    EXPECT_EQ(e.FileName(), dir_ / "a.raw");
  }
  // The old contents survive and the temporary file is gone.
  EXPECT_EQ(ReadRaw(dir_ / "a.raw"), "alt");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.raw"});
}

TEST_F(WriteReplacingTest, ALinkIsWrittenThroughAndKept)
{
  WriteRaw(dir_ / "ziel.raw", "alt");
  ASSERT_EQ(::symlink("ziel.raw", (dir_ / "link.raw").c_str()), 0);
  WriteReplacing(dir_ / "link.raw", [](const std::string& temporary) { WriteAll(temporary, "neu"); });
  struct stat info {};
  // lstat shows that link.raw is still a link, and its target now holds the new contents.
  ASSERT_EQ(::lstat((dir_ / "link.raw").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadRaw(dir_ / "ziel.raw"), "neu");
}

TEST_F(WriteReplacingTest, WhatIsNotAPlainFileIsRefusedUntouched)
{
  MakeDirectory(dir_ / "ordner");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir_ / "geraet").c_str()), 0);
  struct Case {
    const char* Name;
    const char* Reason;
  };
  // Each case is checked twice: first with RequireReplaceable, then with WriteReplacing. Both must
  // raise the same reason, and the callback must never run.
  for (const Case& c : {Case{"ordner", "Ist ein Verzeichnis"},
                        Case{"pipe", "Ist keine gew\xF6hnliche Datei (ein Ger\xE4t, eine Pipe oder ein Socket)"},
                        Case{"geraet", "Ist keine gew\xF6hnliche Datei (ein Ger\xE4t, eine Pipe oder ein Socket)"},
                        Case{"fehlt/x.raw", "Datei oder Verzeichnis nicht gefunden"}}) {
    bool written = false;
    for (int check = 0; check < 2; ++check) {
      try {
        if (check == 0)
          RequireReplaceable(dir_ / c.Name);
        else
          WriteReplacing(dir_ / c.Name, [&](const std::string&) { written = true; });
        ADD_FAILURE() << c.Name << " accepted";
      } catch (const IoError& e) {
        EXPECT_EQ(e.FileName(), dir_ / c.Name);
        EXPECT_EQ(e.Reason(), c.Reason) << c.Name;
      }
    }
    EXPECT_FALSE(written) << c.Name;
  }
  EXPECT_TRUE(IsDirectory(dir_ / "ordner"));
  // Nothing was created, replaced or removed, and the folder is still a folder.
  EXPECT_EQ(Names(), (std::vector<std::string>{"geraet", "ordner", "pipe"}));
}

class BinaryFileTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh four-byte file "ABCD".
  void SetUp() override { WriteRaw(path_, "ABCD"); }
  test::TempDir dir_;
  std::string path_ = dir_ / "vier.raw";
};

TEST_F(BinaryFileTest, AShortReadReturnsWhatThereIsAndTouchesNothingBeyond)
{
  BinaryFile file(path_, BinaryFile::Mode::Read);
  EXPECT_EQ(file.Size(), 4);
  char buffer[10];
  std::memset(buffer, '#', sizeof buffer);
  file.Seek(1);
  // From offset 1 only three bytes remain. Read returns 3 and leaves the rest of the buffer as
  // '#'.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, sizeof buffer), "BCD#######");
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);

  file.Seek(2);
  EXPECT_FALSE(file.AtEnd());
  try {
    // Only two bytes remain after offset 2, so ReadExact for three raises an end-of-file error.
    // The file stays usable afterwards.
    file.ReadExact(buffer, 3);
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.FileName(), path_);
    EXPECT_EQ(error.Reason(), "Unerwartetes Dateiende");
  }
  file.Seek(0);
  file.ReadExact(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "ABCD");
}

TEST_F(BinaryFileTest, ReadHeadStopsAtTheEndOrAtTheCount)
{
  EXPECT_EQ(ReadHead(path_, 2), "AB");
  EXPECT_EQ(ReadHead(path_, 100), "ABCD");
  EXPECT_EQ(ReadHead(path_, 0), "");
}

TEST_F(BinaryFileTest, ReadingAndWritingTakeTurnsOnOneFile)
{
  BinaryFile file(path_, BinaryFile::Mode::ReadWrite);
  char two[2];
  file.ReadExact(two, 2);
  // After two bytes are read, the write lands at offset 2 and overwrites "CD" with "xy".
  file.Write("xy");
  file.Seek(0);
  char all[4];
  file.ReadExact(all, 4);
  EXPECT_EQ(std::string(all, 4), "ABxy");
  // Writing at the end grows the file to five bytes.
  file.Write("Z");
  EXPECT_EQ(file.Size(), 5);
  file.Close();
  EXPECT_EQ(ReadRaw(path_), "ABxyZ");

  BinaryFile appended(path_, BinaryFile::Mode::Append);
  appended.Write("!");
  // Moving the file hands the open handle over. The moved-from object reports that it is closed,
  // and closing the new one writes "!" at the end.
  BinaryFile moved = std::move(appended);
  EXPECT_FALSE(appended.IsOpen());
  moved.Close();
  EXPECT_EQ(ReadRaw(path_), "ABxyZ!");
}

TEST_F(BinaryFileTest, CopyingOntoItselfUnderAnotherSpellingKeepsTheContents)
{
  CopyFile(path_, dir_ / "kopie.raw");
  EXPECT_EQ(ReadRaw(dir_ / "kopie.raw"), "ABCD");
  // Copying a file onto itself under another spelling must not truncate it.
  CopyFile(path_, dir_ / "VIER.RAW");
  EXPECT_EQ(ReadRaw(path_), "ABCD");
}

TEST(ListTest, WildcardsMatchWithoutRegardToCase)
{
  struct Case {
    std::string Pattern, Name;
    bool Matches;
  };
  // "*" matches any run of characters, including an empty one, and "?" matches exactly one
  // character. The whole name must match, so "scene1.lan.bak" fails "*.lan". "*.*" also accepts
  // names without a dot, including "." and "..". Case is ignored for Latin-1 letters too.
  const Case cases[] = {
      {"*.lan", "scene1.LAN", true},
      {"*.lan", "scene1.lan.bak", false},
      {"scene?.lan", "SCENE7.lan", true},
      {"scene?.lan", "scene10.lan", false},
      {"*.*", "noext", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"ug.*", "ug", true},
      {"*", "", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"gr\xC4*", "gr\xE4ser", true},
      {"*.img", "ug.imgx", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.Pattern, c.Name), c.Matches) << c.Pattern << " / " << c.Name;
  }
}

TEST(ListTest, ListsTheMatchingEntriesOfAFolderFoundWithoutRegardToCase)
{
  test::TempDir dir;
  ASSERT_EQ(::mkdir((dir / "Scene").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((dir / "Scene/Doku").c_str(), 0777), 0);
  for (const char* name : {"scene1.lan", "SCENE2.LAN", "scene.doc", "noext", ".hidden"}) {
    WriteRaw(dir / "Scene/" + name, "x");
  }
  // Mode 0444 removes the owner's write permission, so this file should be listed as read-only.
  ASSERT_EQ(::chmod((dir / "Scene/scene.doc").c_str(), 0444), 0);

  // The folder part of the pattern is also found regardless of case.
  EXPECT_EQ(NamesOf(List(dir / "SCENE/*.lan")),
            (std::vector<std::string>{"SCENE2.LAN", "scene1.lan"}));
  EXPECT_EQ(NamesOf(List(dir.Path() + "\\scene\\scene?.LAN")),
            (std::vector<std::string>{"SCENE2.LAN", "scene1.lan"}));
  EXPECT_EQ(NamesOf(List(dir / "scene/*.*")),
            (std::vector<std::string>{".", "..", ".hidden", "Doku", "SCENE2.LAN", "noext",
                                      "scene.doc", "scene1.lan"}));
  // A missing folder or a pattern with no matches gives an empty list, not an error.
  EXPECT_TRUE(List(dir / "fehlt/*.*").empty());
  EXPECT_TRUE(List(dir / "scene/*.tif").empty());

  for (const DirEntry& entry : List(dir / "scene/*")) {
    SCOPED_TRACE(entry.Name);
    // Directory holds for Doku and for the "." and ".." entries. Hidden holds for the dot name.
    // ReadOnly holds for the file whose write permission was removed.
    EXPECT_EQ(entry.Directory, entry.Name == "Doku" || entry.Name == "." || entry.Name == "..");
    EXPECT_EQ(entry.Hidden, entry.Name == ".hidden");
    EXPECT_EQ(entry.ReadOnly, entry.Name == "scene.doc");
    EXPECT_FALSE(entry.Special);
  }
}

TEST(ListTest, LinksPointingNowhereAndPipesAreSpecialEntries)
{
  test::TempDir dir;
  ASSERT_EQ(::symlink((dir / "nirgends").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "rohr").c_str(), 0666), 0);
  const auto entries = List(dir / "*.*");
  for (const DirEntry& entry : entries) {
    // A link that points nowhere and a pipe are still listed, but are marked Special.
    EXPECT_EQ(entry.Special, entry.Name == "link" || entry.Name == "rohr") << entry.Name;
  }
  EXPECT_EQ(NamesOf(entries), (std::vector<std::string>{".", "..", "link", "rohr"}));
}

TEST(AttributesTest, ReadOnlyIsTheOwnersMissingWritePermission)
{
  test::TempDir dir;
  WriteRaw(dir / "ug.img", "x");
  EXPECT_FALSE(IsReadOnly(dir / "UG.IMG"));
  SetReadOnly(dir / "UG.IMG", true);
  EXPECT_TRUE(IsReadOnly(dir / "ug.img"));
  struct stat info {};
  ASSERT_EQ(::stat((dir / "ug.img").c_str(), &info), 0);
  // SetReadOnly clears the owner's write bit in the file's mode.
  EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
  SetReadOnly(dir / "ug.img", false);
  EXPECT_FALSE(IsReadOnly(dir / "ug.img"));
  // A missing file reads as not read-only, but trying to set the flag on it raises an error.
  EXPECT_FALSE(IsReadOnly(dir / "fehlt.img"));
  EXPECT_THROW(SetReadOnly(dir / "fehlt.img", true), IoError);
}

TEST(AttributesTest, HiddenMeansANameStartingWithADot)
{
  struct Case {
    std::string Path;
    bool Hidden;
  };
  // Only the last name component counts, and a backslash separates components too. "." and ".."
  // are not hidden, and a dot in a folder name such as "b.c" does not count.
  const Case cases[] = {{"/tmp/.versteckt", true}, {"doku\\.x", true}, {".", false},
                        {"/tmp/..", false},        {"ug.img", false},  {"a/b.c/d", false}};
  for (const Case& c : cases) EXPECT_EQ(IsHidden(c.Path), c.Hidden) << c.Path;
}

TEST(FoldersTest, MakeDirectoriesReusesExistingFoldersOfAnyCase)
{
  test::TempDir dir;
  ASSERT_EQ(::mkdir((dir / "Projekte").c_str(), 0777), 0);
  // The existing Projekte is reused for "projekte", and only Set1 and doku are created below it.
  MakeDirectories(dir / "projekte/Set1/doku");
  EXPECT_TRUE(IsDirectory(dir / "Projekte/Set1/doku"));
  EXPECT_EQ(NamesOf(List(dir / "*.*")), (std::vector<std::string>{".", "..", "Projekte"}));
  // MakeDirectory accepts a folder that already exists in any case, but raises an error where a
  // file has the name.
  MakeDirectory(dir / "PROJEKTE/set1");  // exists already: fine

  WriteRaw(dir / "datei", "x");
  EXPECT_THROW(MakeDirectory(dir / "datei"), IoError);

  const std::string before = CurrentDirectory();
  SetCurrentDirectory(dir / "PROJEKTE\\SET1");
  // CurrentDirectory reports the spelling found on disk. Relative names then resolve against that
  // folder.
  EXPECT_EQ(CurrentDirectory(), dir / "Projekte/Set1");
  EXPECT_TRUE(Exists("DOKU"));
  // The current directory belongs to the whole process, so it is set back before the test ends.
  SetCurrentDirectory(before);

  // Remove also finds the file regardless of case.
  Remove(dir / "DATEI");
  EXPECT_FALSE(Exists(dir / "datei"));
}

}  // namespace
}  // namespace velumbra::files
