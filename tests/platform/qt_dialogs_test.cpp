// The real dialogs: where they open, and the file dialog's details list.
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

// Runs `ask` (which opens a modal dialog) and hands the dialog to `look` once
// it shows; then the dialog is cancelled.
void WhenShown(const std::function<void()>& ask, const std::function<void(QDialog&)>& look)
{
  bool seen = false;
  std::function<void()> poll = [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    look(*dialog);
    dialog->reject();
  };
  QTimer::singleShot(10, poll);
  ask();
  EXPECT_TRUE(seen);
}

// Every question box opens centred over the window that asked, also when the
// window system has not yet made that window active again after the
// previous box (the second and third of a row of input boxes).
TEST(QtDialogsTest, BoxesOpenCentredOverTheAskingWindow)
{
  QWidget owner;
  owner.setGeometry(90, 70, 560, 420);
  owner.show();
  owner.activateWindow();
  QApplication::setActiveWindow(&owner);
  QtDialogs dialogs;
  const std::function<void()> asks[] = {
      [&] { dialogs.InputBox("Eingabe Satellitenname", "Name:", " "); },
      [&] { dialogs.InputBox("Eingabe Aufnahmedatum ", "Datum:", " "); },
      [&] { dialogs.Message("Keine Dini.res-Datei gefunden!"); },
      [&] { dialogs.Question("Als Projekt anlegen?"); },
  };
  for (const auto& ask : asks) {
    WhenShown(ask, [&](QDialog& dialog) {
      const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
      EXPECT_LE(offset.manhattanLength(), 2) << dialog.windowTitle().toStdString();
    });
    QApplication::setActiveWindow(nullptr);
  }
}

// The details list shows size, type and date whole as the dialog opens: each
// of these columns is wider than its contents and lies inside the list.
TEST(QtDialogsTest, FileDialogColumnsShowTheirContentsWhole)
{
  test::TempDir dir;
  files::WriteAll(dir / "kanal1.img", "x");
  QtDialogs dialogs;
  FileDialogRequest request;
  request.Filter = "IMG|*.img";
  request.InitialDir = dir.Path();
  WhenShown([&] { dialogs.OpenFile(request); }, [&](QDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>();
    ASSERT_NE(list, nullptr);
    for (int wait = 0; wait < 100 && list->model()->rowCount(list->rootIndex()) == 0; ++wait)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(list->model()->rowCount(list->rootIndex()), 0);
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QAbstractItemModel& model = *list->model();
    const QHeaderView& header = *list->header();
    for (int column = 1; column < header.count(); ++column) {
      EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column), list->viewport()->width())
          << "column " << column;
      for (int row = 0; row < model.rowCount(list->rootIndex()); ++row) {
        const QString text = model.index(row, column, list->rootIndex()).data().toString();
        EXPECT_GT(header.sectionSize(column), list->fontMetrics().horizontalAdvance(text)) << text.toStdString();
      }
    }
  });
}

}  // namespace
}  // namespace velumbra
