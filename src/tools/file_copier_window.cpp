/*
 * Shows two folder views side by side, source left and target right, each with a drive list, a
 * folder list and a multi-select file list, and hands the chosen file names to the copier
 * functions. Every path change goes through SetFolder, which stores the folder in folder_ and
 * refills both lists of that side. The button handlers read folder_ and the selection, call the
 * copier, show failures with Report and refill the lists afterwards. All button, list and drive
 * signals are routed through Run, so each command executes inside Guarded with the dialog service.
 */
#include "tools/file_copier_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/widget_makers.h"
#include "tools/file_copier.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {
// With these values the left folder column starts at x 10 and its file column at 250; the right
// folder column starts at 640 and its file column at 880. The 150 extra pixels between the two
// sides hold the buttons, placed at x 490 and 140 wide.
constexpr int ColumnWidth = 230;
constexpr int Gap = 10;
constexpr int ListTop = 76;
constexpr int ListHeight = 380;
// The x of the folder and file columns of each side.
constexpr int FolderX[2] = {Gap, Gap + 2 * (ColumnWidth + Gap) + 150};
constexpr int FileX[2] = {Gap + ColumnWidth + Gap, FolderX[1] + ColumnWidth + Gap};
}  // namespace

TKopier::TKopier(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TKopier");
  setWindowTitle(QStringLiteral("Dateien kopieren"));
  BuildControls();
  // The working folder is the workspace's start folder, or the process's current folder when none
  // is set; it is also offered as a drive.
  const std::string working = ctx_.Ws.StartDir.empty() ? files::CurrentDirectory() : ctx_.Ws.StartDir;
  const std::vector<CopierPlace> places = CopierPlaces(working);
  for (int side = 0; side < 2; ++side) {
    for (const CopierPlace& place : places)
      DriveComboBox[side]->addItem(ToQt(place.Label + "  (" + place.Path + ")"), ToQt(place.Path));
    connect(DriveComboBox[side], &QComboBox::activated, this, [this, side](int index) {
      Run([this, side, index] { SetFolder(side, FromQt(DriveComboBox[side]->itemData(index).toString())); });
    });
  }
  // Both sides start in the set's folder when one is loaded, else in the working folder.
  const std::string start = !ctx_.Ws.SetDir.empty() && files::IsDirectory(ctx_.Ws.SetDir) ? ctx_.Ws.SetDir : working;
  SetFolder(0, start);
  SetFolder(1, start);
}

void TKopier::Run(const std::function<void()>& command) { Guarded(ctx_.Dlg, command); }

void TKopier::BuildControls()
{
  // 1120 x 516: the right file column ends at 880 + 230, plus one gap.
  resize(FileX[1] + ColumnWidth + Gap, ListTop + ListHeight + 60);
  QLabel* heading = MakeLabel(QStringLiteral("Kopiere  von:             Datei(en)                    nach:"), this, Gap,
                              6, FileX[1] + ColumnWidth - Gap, 24);
  // A fixed-width face spreads the heading's words over the three columns.
  QFont fixed = ToQFont(FontSpec{"Courier New", 8, 18, true});
  fixed.setStyleHint(QFont::Monospace);
  heading->setFont(fixed);
  for (int side = 0; side < 2; ++side) {
    const QString n = QString::number(side + 1);
    DriveComboBox[side] = new QComboBox(this);
    DriveComboBox[side]->setObjectName("DriveComboBox" + n);
    DriveComboBox[side]->setGeometry(FolderX[side], 36, 2 * ColumnWidth + Gap, 28);
    // The folder label takes the top 22 pixels of the folder column and the folder list takes the
    // rest, so both columns end at ListTop + ListHeight.
    FolderLabel[side] = MakeLabel(QString(), this, FolderX[side], ListTop - 2, ColumnWidth, 22);
    FolderLabel[side]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    DirectoryListBox[side] = new QListWidget(this);
    DirectoryListBox[side]->setObjectName("DirectoryListBox" + n);
    DirectoryListBox[side]->setGeometry(FolderX[side], ListTop + 22, ColumnWidth, ListHeight - 22);
    FileListBox[side] = new QListWidget(this);
    FileListBox[side]->setObjectName("FileListBox" + n);
    FileListBox[side]->setGeometry(FileX[side], ListTop, ColumnWidth, ListHeight);
    FileListBox[side]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(DirectoryListBox[side], &QListWidget::itemActivated, this, [this, side](QListWidgetItem* item) {
      const std::string name = FromQt(item->data(Qt::UserRole).toString());
      Run([this, side, name] {
        // The item's data decides, not its shown text: the "[..]" entry carries ".." and leads to
        // the parent folder.
        SetFolder(side, name == ".." ? files::FolderOf(folder_[side]) : files::Join(folder_[side], name));
      });
    });
  }
  const int middle = FileX[0] + ColumnWidth + Gap;
  Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("-- Kopiere -->"), this, middle, ListTop + 40, 140, 34);
  Button2 = MakeButton(QStringLiteral("Button2"), ToQt("L\xF6sche"), this, middle, ListTop + 100, 140, 34);
  Button4 = MakeButton(QStringLiteral("Button4"), QStringLiteral("Neuer_ZielOrdner"), this, middle, ListTop + 160, 140, 34);
  Button3 = MakeButton(QStringLiteral("Button3"), ToQt("zur\xFC" "ck"), this, middle, ListTop + ListHeight - 34, 140, 34);
  connect(Button1, &QPushButton::clicked, this, [this] { Run([this] { OnButton1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Run([this] { OnButton2Click(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { Run([this] { OnButton4Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { Run([this] { OnButton3Click(); }); });
}

void TKopier::SetFolder(int side, const std::string& folder)
{
  // A path that is not a directory leaves the side unchanged, including a drive entry whose folder
  // no longer exists.
  if (!files::IsDirectory(folder)) return;
  std::string shown = folder;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  folder_[side] = shown;
  FolderLabel[side]->setText(ToQt(folder_[side]));
  FolderLabel[side]->setToolTip(ToQt(folder_[side]));
  RefreshFolders(side);
  RefreshFiles(side);
}

void TKopier::RefreshFolders(int side)
{
  QListWidget* list = DirectoryListBox[side];
  list->clear();
  std::vector<std::string> names;
  for (const files::DirEntry& e : files::List(files::Join(folder_[side], "*")))
    if (e.Directory && !e.Hidden && e.Name != "." && e.Name != "..") names.push_back(e.Name);
  std::sort(names.begin(), names.end());
  if (folder_[side] != "/") names.insert(names.begin(), "..");
  const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(icon, ToQt(name == ".." ? "[..]" : name), list);
    item->setData(Qt::UserRole, ToQt(name));
  }
}

void TKopier::RefreshFiles(int side)
{
  QListWidget* list = FileListBox[side];
  list->clear();
  std::vector<std::string> names = ListFiles(files::Join(folder_[side], "*"));
  // Names starting with a dot are dropped; std::sort then orders by byte value, so capital letters
  // come before small ones.
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n.front() == '.'; }),
              names.end());
  std::sort(names.begin(), names.end());
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const std::string& name : names) new QListWidgetItem(icon, ToQt(name), list);
}

std::vector<std::string> TKopier::SelectedFiles(int side) const
{
  std::vector<std::string> names;
  const QListWidget* list = FileListBox[side];
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->isSelected()) names.push_back(FromQt(list->item(row)->text()));
  return names;
}

void TKopier::Report(const std::string& heading, const std::vector<std::string>& failures)
{
  // With no failures no message is shown at all.
  if (failures.empty()) return;
  std::string text = heading;
  for (const std::string& line : failures) text += "\n" + line;
  ctx_.Dlg.Message(text);
}

void TKopier::OnButton1Click()
{
  // Chosen: every selected file is copied, however many; copying a folder
  // onto itself is refused.
  const CopierOutcome outcome = CopyFiles(ctx_.Ws, folder_[0], folder_[1], SelectedFiles(0));
  // The same-folder refusal is the only outcome with no file done and one failure starting
  // "Quelle". It is shown on its own; any other failures are shown under the heading.
  if (outcome.Done == 0 && outcome.Failures.size() == 1 && outcome.Failures[0].rfind("Quelle", 0) == 0)
    ctx_.Dlg.Message(outcome.Failures[0]);
  else
    Report("Nicht kopiert:", outcome.Failures);
  // Both file lists are refilled, since the target gained files and both sides can show the same
  // folder.
  RefreshFiles(0);
  RefreshFiles(1);
}

void TKopier::OnButton2Click()
{
  const std::vector<std::string> names = SelectedFiles(0);
  // With nothing selected no question is asked; after a "no" nothing is deleted, but the lists are
  // still refilled.
  if (!names.empty() && ctx_.Dlg.Question(DeleteQuestion(folder_[0], names)))
    Report("Nicht gel\xF6scht:", DeleteFiles(folder_[0], names).Failures);
  RefreshFiles(0);
  RefreshFiles(1);
}

void TKopier::OnButton4Click()
{
  const std::string name = ctx_.Dlg.InputBox("Neues Verzeichnis :", "Name:", "Neuer_Ordner");
  // The new folder goes into the target side's folder. Both folder lists are refilled because the
  // source side may show that same folder.
  if (auto refusal = MakeFolderIn(folder_[1], name)) ctx_.Dlg.Message(*refusal);
  RefreshFolders(0);
  RefreshFolders(1);
}

void TKopier::OnButton3Click() { close(); }

}  // namespace velumbra
