#pragma once
// The folder the program works in: the start pictures "bild1.bmp" and
// "bild2.bmp", the TIFF template "Dini.res" and the "Projekte" folder lie
// there, and the start window takes it as its start folder. No widgets here.
#include <string>
#include <vector>

namespace velumbra {

// The data files every working folder holds.
extern const std::vector<std::string> DataFileNames;

// The folder that holds the program's data files: beside the executable (the
// build tree) or in "../share/velumbra" beside its "bin" folder (an
// installed program). Empty when neither holds all of them.
std::string FindDataFolder(const std::string& programFolder);

struct WorkingFolderRequest {
  std::string CurrentFolder;  // where the program was started
  std::string ChosenFolder;   // --arbeitsordner; empty when not given
  std::string HomeFolder;
  std::string DataFolder;     // FindDataFolder's answer; may be empty
};

// The folder to work in, made ready:
// - the chosen folder, when one is given;
// - else the current folder when it holds "Dini.res", used as it is (a
//   classroom's shared folder, a prepared folder);
// - else the user's own folder HOME/VELUMBRA.
// The chosen folder and the user's own folder are created when missing and
// get copies of the data files they lack and an empty "Projekte"; files that
// are there already are kept as they are. Throws IoError when a folder
// cannot be made or a data file cannot be copied.
std::string PrepareWorkingFolder(const WorkingFolderRequest& request);

// What the program's command line asks for.
struct StartOptions {
  std::string ChosenFolder;  // --arbeitsordner DIR
  bool Help = false;         // --hilfe, --help
  bool SelfCheck = false;    // --selbsttest: report the start window and end
  std::string Error;         // German text of a wrong command line; empty when fine
};
// The arguments after the program's name (Qt's own are taken out already).
StartOptions ReadStartOptions(const std::vector<std::string>& arguments);

// The text of --hilfe.
extern const char* const StartUsage;

}  // namespace velumbra
