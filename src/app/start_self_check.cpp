#include "app/start_self_check.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/start_window.h"
#include "cutter/viewer_views.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/picture_codecs.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr int PatienceMs = 20000;

// What is missing; empty when the window shows both pictures and the version
// line and the viewer would find "Dini.res".
std::string WhatIsMissing(TForm1& window, Workspace& ws)
{
  try {
    const Surface left = ReadBmp(files::Join(ws.StartDir, "bild1.bmp"));
    const Surface right = ReadBmp(files::Join(ws.StartDir, "bild2.bmp"));
    // The version line is set last in the window's paint, after both pictures.
    if (window.Panel1->text() != QString::fromLatin1(VersionLine)) return "das Startfenster ist nicht fertig gezeichnet";
    if (!(window.PaintBox1->Picture() == left)) return "das linke Bild ist nicht bild1.bmp";
    if (!(window.PaintBox2->Picture() == right)) return "das rechte Bild ist nicht bild2.bmp";
    ViewerState viewer;
    if (!LoadTiffTemplate(viewer)) return "Keine Dini.res-Datei gefunden!";
  } catch (const IoError& error) {
    return error.UserText();
  }
  return {};
}

}  // namespace

void CheckStartWindow(TForm1& window, Workspace& ws)
{
  auto* timer = new QTimer(&window);
  QElapsedTimer clock;
  clock.start();
  QObject::connect(timer, &QTimer::timeout, &window, [&window, &ws, timer, clock] {
    const std::string missing = WhatIsMissing(window, ws);
    if (!missing.empty() && clock.elapsed() < PatienceMs) return;
    timer->stop();
    const std::string folder = files::ToNative(ws.StartDir);
    if (missing.empty()) {
      std::printf("Selbsttest bestanden: Startfenster mit bild1.bmp und bild2.bmp, Dini.res gefunden, "
                  "Arbeitsordner %s\n", folder.c_str());
    } else {
      std::printf("Selbsttest nicht bestanden (Arbeitsordner %s): %s\n", folder.c_str(),
                  files::ToNative(missing).c_str());
    }
    std::fflush(stdout);
    // Also ends a message box's loop that a failure may have opened.
    QCoreApplication::exit(missing.empty() ? 0 : 1);
  });
  timer->start(100);
}

}  // namespace velumbra
