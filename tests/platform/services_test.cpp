// The handler guard, filter strings and cursor slots.
#include <QCursor>
#include <gtest/gtest.h>

#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/handler_guard.h"
#include "platform/io_error.h"
#include "platform/qt_dialogs.h"
#include "support/scripted_dialogs.h"

namespace velumbra {
namespace {

// Guarded runs the handler and catches what it throws: the IoError stops the handler at the throw,
// the call returns false, and exactly one message is shown that holds both the file name and the
// reason.
TEST(HandlerGuardTest, AnIoErrorBecomesAMessageNamingTheFileAndEndsTheCommand)
{
  test::ScriptedDialogs dialogs;
  bool after = false;
  const bool ok = Guarded(dialogs, [&] {
    throw IoError("/tmp/satbild/ug.jpg", "Zugriff verweigert");
    after = true;
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(after);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_NE(dialogs.Messages()[0].find("/tmp/satbild/ug.jpg"), std::string::npos);
  EXPECT_NE(dialogs.Messages()[0].find("Zugriff verweigert"), std::string::npos);

  // A handler that returns normally yields true and adds no message; a std::runtime_error also
  // yields false and adds a message, bringing the count from one to two.
  EXPECT_TRUE(Guarded(dialogs, [] {}));
  EXPECT_FALSE(Guarded(dialogs, [] { throw std::runtime_error("kaputt"); }));
  EXPECT_EQ(dialogs.Messages().size(), 2u);
}

TEST(DialogFilterTest, FilterStringsBecomePairsAndQtFilters)
{
  const auto pairs = ParseFilter("IMG|*.img|LAN|*.lan|TIF|*.tif");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[1].Description, "LAN");
  EXPECT_EQ(pairs[1].Mask, "*.lan");
  // Each mask gains an upper-case copy, so "*.img" becomes "*.img *.IMG", while "*.*" stays as it
  // is; the pairs are joined with ";;".
  EXPECT_EQ(ToQtFilter("IMG|*.img|Alle|*.*"), "IMG (*.img *.IMG);;Alle (*.*)");
  EXPECT_TRUE(ParseFilter("").empty());
}

TEST(CursorTest, SlotsHoldTheirRegisteredCursor)
{
  // Slot 40 is given resource 6; the unregistered slot 41 falls back to the arrow cursor, while
  // the registered slot yields a bitmap cursor.
  RegisterCursorSlot(40, 6);
  EXPECT_TRUE(HasCursorSlot(40));
  EXPECT_EQ(CursorSlotResource(40), 6);
  EXPECT_FALSE(HasCursorSlot(41));
  EXPECT_EQ(CursorOfSlot(41).shape(), Qt::ArrowCursor);
  EXPECT_EQ(CursorOfSlot(40).shape(), Qt::BitmapCursor);
  { ScopedHourglass busy; }
}

}  // namespace
}  // namespace velumbra
