#pragma once
// "Dateien kopieren": pupils copy result files between folders and drives,
// delete files and make a target folder without leaving the program. The
// "drives" are the places a pupil's files live: the home folder, the
// program's working folder and mounted removable media.
#include <QDialog>
#include <string>
#include <vector>

#include "workspace/app_context.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace velumbra {

class TKopier : public QDialog {
  Q_OBJECT
 public:
  explicit TKopier(AppContext context, QWidget* parent = nullptr);

  // Source side [0] and target side [1].
  QComboBox* DriveComboBox[2] = {};
  QLabel* FolderLabel[2] = {};
  QListWidget* DirectoryListBox[2] = {};
  QListWidget* FileListBox[2] = {};
  QPushButton* Button1 = nullptr;  // "-- Kopiere -->"
  QPushButton* Button2 = nullptr;  // "Lösche"
  QPushButton* Button3 = nullptr;  // "zurück"
  QPushButton* Button4 = nullptr;  // "Neuer_ZielOrdner"

  const std::string& Folder(int side) const { return folder_[side]; }
  // Shows a folder on one side: its subfolders and its files.
  void SetFolder(int side, const std::string& folder);
  // The selected names of a file list, in list order.
  std::vector<std::string> SelectedFiles(int side) const;

  void OnButton1Click();  // copy
  void OnButton2Click();  // delete
  void OnButton4Click();  // new target folder
  void OnButton3Click();  // close

 private:
  void BuildControls();
  void Run(const std::function<void()>& command);
  void RefreshFiles(int side);
  void RefreshFolders(int side);
  void Report(const std::string& heading, const std::vector<std::string>& failures);

  AppContext ctx_;
  std::string folder_[2];
};

}  // namespace velumbra
