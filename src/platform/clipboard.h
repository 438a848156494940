#pragma once
// The clipboard with bitmap pictures.
#include "platform/surface.h"

namespace velumbra {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool HasBitmap() const = 0;
  // The clipboard's picture; empty when it holds none.
  virtual Surface GetBitmap() const = 0;
  virtual void SetBitmap(const Surface& picture) = 0;
  virtual void Clear() = 0;
};

// A clipboard of its own, for tests and runs without a desktop.
class MemoryClipboard : public Clipboard {
 public:
  bool HasBitmap() const override { return !picture_.IsEmpty(); }
  Surface GetBitmap() const override { return picture_; }
  void SetBitmap(const Surface& picture) override { picture_ = picture; }
  void Clear() override { picture_.Reset(); }

 private:
  Surface picture_;
};

// The desktop's clipboard.
class QtClipboard : public Clipboard {
 public:
  bool HasBitmap() const override;
  Surface GetBitmap() const override;
  void SetBitmap(const Surface& picture) override;
  void Clear() override;
};

}  // namespace velumbra
