#include "app/program_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "workspace/cursor_setup.h"

namespace velumbra {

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
  RegisterProgramCursors();
}

}  // namespace velumbra
