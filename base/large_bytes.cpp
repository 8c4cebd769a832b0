#include "large_bytes.h"

#include <sys/mman.h>

#include <cstdlib>

namespace tandor {

namespace {

// Bytes rounded up to whole huge pages; 0 when that does not fit a size_t.
size_t WholeHugePages(size_t Bytes) {
  if (Bytes > static_cast<size_t>(-1) - (HugePageBytes - 1)) return 0;
  return (Bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
}

}  // namespace

void* AllocateLargeBlock(size_t Bytes) {
  if (Bytes < HugePageBytes) return ::operator new(Bytes);
  const size_t whole = WholeHugePages(Bytes);
  // aligned_alloc wants a size that is a multiple of the alignment.
  void* block = whole == 0 ? nullptr : std::aligned_alloc(HugePageBytes, whole);
  if (block == nullptr) throw std::bad_alloc();
  // Advice only: where huge pages are off, small pages serve as before.
  (void)::madvise(block, whole, MADV_HUGEPAGE);
  return block;
}

void FreeLargeBlock(void* Block, size_t Bytes) noexcept {
  if (Bytes < HugePageBytes)
    ::operator delete(Block);
  else
    std::free(Block);
}

}  // namespace tandor
