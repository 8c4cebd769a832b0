// Large arrays of bytes, as a file read whole: placed on huge-page
// boundaries, with the kernel asked for huge pages (madvise), and left
// unset when they grow, since they are about to be read into. A 10 MB file
// read into small pages costs 2,560 page faults, which on a virtual machine
// is most of the time spent opening it; in huge pages it costs five. And
// TBytesView, bytes seen without being owned, so that one reader serves
// every kind of array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace tandor {

// The huge page of x86-64 and arm64 Linux. Arrays of at least this size are
// placed on its boundaries; smaller ones come from the heap.
constexpr size_t HugePageBytes = size_t{2} << 20;

// Bytes aligned to HugePageBytes with huge pages asked for when Bytes is at
// least HugePageBytes, else from operator new; std::bad_alloc when neither
// can be had. FreeLargeBlock takes back a block with the same Bytes.
void* AllocateLargeBlock(size_t Bytes);
void FreeLargeBlock(void* Block, size_t Bytes) noexcept;

template <class T>
class THugePageAllocator {
public:
  using value_type = T;
  THugePageAllocator() = default;
  template <class U>
  THugePageAllocator(const THugePageAllocator<U>&) noexcept {}

  T* allocate(size_t Count) {
    // Counts whose bytes do not fit a size_t cannot be had.
    if (Count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateLargeBlock(Count * sizeof(T)));
  }
  void deallocate(T* Block, size_t Count) noexcept { FreeLargeBlock(Block, Count * sizeof(T)); }

  // Growing leaves new elements unset (default-initialised): the caller
  // reads into them at once, and clearing would touch every page twice.
  template <class U>
  void construct(U* At) noexcept(noexcept(::new (static_cast<void*>(At)) U)) {
    ::new (static_cast<void*>(At)) U;
  }
  template <class U, class... TArgs>
  void construct(U* At, TArgs&&... Args) {
    ::new (static_cast<void*>(At)) U(std::forward<TArgs>(Args)...);
  }

  template <class U>
  bool operator==(const THugePageAllocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const THugePageAllocator<U>&) const noexcept {
    return false;
  }
};

using TLargeBytes = std::vector<uint8_t, THugePageAllocator<uint8_t>>;

// Size bytes at Data, owned elsewhere; they must outlive the view.
struct TBytesView {
  const uint8_t* Data = nullptr;
  size_t Size = 0;

  TBytesView() = default;
  TBytesView(const uint8_t* Bytes, size_t Count) : Data(Bytes), Size(Count) {}
  // Any array of bytes (std::vector with any allocator, std::string...).
  template <class TArray, class = decltype(std::declval<const TArray&>().data())>
  TBytesView(const TArray& Array)  // NOLINT: views convert implicitly
      : Data(reinterpret_cast<const uint8_t*>(Array.data())), Size(Array.size()) {}

  const uint8_t* data() const { return Data; }
  size_t size() const { return Size; }
  bool empty() const { return Size == 0; }
  const uint8_t* begin() const { return Data; }
  const uint8_t* end() const { return Data + Size; }
  uint8_t operator[](size_t Index) const { return Data[Index]; }
};

inline bool operator==(TBytesView A, TBytesView B) {
  if (A.Size != B.Size) return false;
  for (size_t i = 0; i < A.Size; ++i)
    if (A.Data[i] != B.Data[i]) return false;
  return true;
}
inline bool operator!=(TBytesView A, TBytesView B) { return !(A == B); }

}  // namespace tandor
