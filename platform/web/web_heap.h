// The web module's heap, behind malloc and the rest of the C library's
// allocation functions (web_malloc.cpp). The core allocates at start-up and on
// scene changes and never in a steady frame, so the heap is built for little
// code that stays sound over a long session rather than for speed:
// - every block is its bytes behind an 8-byte header, its size a multiple of
//   16 and its bytes on a 16-byte boundary;
// - requests of up to 4 KiB get a block of the power of two at or above them,
//   cut in runs of 1 KiB or more so that they lie together; a freed one waits
//   in its size's list for the next request of that size;
// - larger blocks are cut from the smallest free block that holds them; the
//   free blocks are one list in address order, and a freed block joins its
//   free neighbours there, so the space one scene gives back serves the next,
//   whatever the sizes. Blocks cut to a small size (by realloc or an
//   alignment) go back there too.
// The memory comes from a grow function: the module's memory in the browser, a
// fixed buffer in the tests. Single-threaded, like the module.
#pragma once
#include <cstddef>
#include <cstdint>

namespace web {

class Heap {
 public:
  // Memory handed to the heap for good; size 0 when there is no more. A span
  // that starts where the previous one ended joins it.
  struct Span {
    void* begin;
    std::size_t size;
  };
  // At least `bytes` more memory, or a smaller span (the heap asks again), or
  // size 0: out of memory.
  using Grow = Span (*)(std::size_t bytes);

  constexpr explicit Heap(Grow grow) : grow_(grow) {}

  // malloc: 16-aligned bytes, null when out of memory. 0 bytes still get a
  // block of their own.
  void* allocate(std::size_t bytes);
  // calloc: count * size zeroed bytes; null when that product overflows.
  void* allocate_zeroed(std::size_t count, std::size_t size);
  // aligned_alloc: bytes on a multiple of `alignment`, which must be a power
  // of two (null otherwise).
  void* allocate_aligned(std::size_t alignment, std::size_t bytes);
  // realloc: null p allocates; otherwise the block keeps its leading bytes,
  // in place when they fit. 0 bytes leave the smallest block, never a freed
  // one. Null when out of memory, p then untouched.
  void* resize(void* p, std::size_t bytes);
  // free: null is ignored.
  void release(void* p);
  // malloc_usable_size: how many bytes p's block holds.
  static std::size_t usable(const void* p);

 private:
  struct Block;
  static constexpr std::size_t small_sizes = 9;  // 16 B .. 4 KiB

  Block* take(std::size_t size);
  bool extend(std::size_t bytes);
  void give_back(Block* b);
  void trim(Block* b, std::size_t size);

  Grow grow_;
  Block* small_[small_sizes] = {};
  Block* free_ = nullptr;        // the large free blocks, in address order
  std::uintptr_t end_ = 0;       // where the last span's blocks end
  std::uintptr_t span_end_ = 0;  // where the last span ends
};

}  // namespace web
