#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <QTemporaryDir>
#include <string>

namespace velumbra::test {

class TempDir {
 public:
  TempDir() : dir_(QDir::tempPath() + "/velumbra-test-XXXXXX") {}
  // The folder's name as the program spells names (Latin-1, "/").
  std::string Path() const { return dir_.path().toStdString(); }
  std::string operator/(const std::string& name) const { return Path() + "/" + name; }

 private:
  QTemporaryDir dir_;
};

}  // namespace velumbra::test
