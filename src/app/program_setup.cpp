#include "app/program_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>
#include <clocale>

#include "workspace/cursor_setup.h"

namespace velumbra {

void PrepareGermanLocale()
{
  // Qt reads the system locale from these variables once, when the
  // application starts; LC_ALL would override them, so it goes. Numbers are
  // not touched: files are written with the decimal point of the C locale.
  qunsetenv("LC_ALL");
  qputenv("LC_TIME", "de_DE.UTF-8");
  qputenv("LC_MESSAGES", "de_DE.UTF-8");
}

void SetUpProgram(QApplication& app)
{
  QApplication::setApplicationName(QStringLiteral("VELUMBRA"));
  QApplication::setApplicationDisplayName(QStringLiteral("VELUMBRA"));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Qt's own dialogs (files, colours, printing) in German, where the
  // translations are installed.
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  // The application set the C library's locale from the environment; the
  // decimal point of number conversions stays that of the C locale.
  std::setlocale(LC_NUMERIC, "C");
  RegisterProgramCursors();
}

}  // namespace velumbra
