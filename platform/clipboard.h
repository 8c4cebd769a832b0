// The system clipboard as the editor uses it: one picture, exchanged as a
// PNG stream (the MIME type image/png), so that other programs paste what
// the editor copies and the other way round. The platform moves plain
// bytes; encoding and decoding is the document's PNG codec's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tandor {

// The largest clipboard stream read: more is refused before it is kept,
// so that another program cannot make us hold an absurd amount.
constexpr size_t MaxClipboardBytes = size_t{64} << 20;

class IClipboard {
public:
  virtual ~IClipboard() = default;
  // Offers Png as the clipboard's image/png; the program holds the
  // clipboard until another takes it.
  virtual void SetPng(std::vector<uint8_t> Png) = 0;
  // The clipboard's image/png; empty when it holds none, when its owner
  // did not answer in time, or when it is larger than MaxClipboardBytes.
  virtual std::vector<uint8_t> GetPng() = 0;
};

// The clipboard of the headless backend (and of a program without a
// window system): held in memory.
class TMemoryClipboard : public IClipboard {
public:
  void SetPng(std::vector<uint8_t> Png) override { FPng = std::move(Png); }
  std::vector<uint8_t> GetPng() override { return FPng; }

private:
  std::vector<uint8_t> FPng;
};

}  // namespace tandor
