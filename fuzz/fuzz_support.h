#pragma once
// What the fuzz targets share. Each input is laid out as the files a user
// would open, in a folder of the run's own, and handed to the same core
// function the windows call. A failed file operation (IoError) is the
// answer the windows show in a message box; anything else that escapes, and
// every sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velumbra::fuzz {

// A Qt application without a screen: the drawing and text code needs one.
// LLVMFuzzerInitialize (in fuzz_support.cpp) starts it for every target.
void StartQt();

// The run's folder, emptied for every input. It is not made the current
// folder: libFuzzer reads its corpus by the names it was given.
class Folder {
 public:
  static Folder& Get();
  // The folder, emptied for the next input.
  static Folder& Fresh();
  ~Folder();
  void Clear();
  // Writes bytes under the name; returns the full path (Latin-1 program name).
  std::string Write(const std::string& name, std::string_view bytes);
  std::string Path(const std::string& name) const;

 private:
  Folder();
  std::string path_;
};

// An input split into a choice byte and two parts: byte 0 chooses, bytes 1
// and 2 give the length of the first part (little-endian, cut to what is
// there), the rest is the second part. The seed maker writes its seeds so.
struct Parts {
  std::uint8_t Choice = 0;
  std::string_view First;
  std::string_view Second;
};
Parts Split(const std::uint8_t* data, std::size_t size);
// The inverse, for the seed maker.
std::string Join(std::uint8_t choice, std::string_view first, std::string_view second);

}  // namespace velumbra::fuzz
