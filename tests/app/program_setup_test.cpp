// What the program sets up before its first window.
#include "app/program_setup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <gtest/gtest.h>

namespace velumbra {
namespace {

// Qt's own dialogs speak German: their buttons come from Qt's German
// translations, dates and month names from the German locale; numbers keep
// the decimal point that files are written with.
TEST(ProgramSetupTest, QtsOwnDialogsSpeakGermanAndNumbersKeepTheirPoint)
{
  SetUpProgram(*qApp);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
  EXPECT_EQ(QLocale().monthName(3), QString::fromUtf8("März"));
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", 1.5);
  EXPECT_STREQ(text, "1.50");
}

}  // namespace
}  // namespace velumbra
