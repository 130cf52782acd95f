#include "platform/web/web_heap.h"

#include <bit>
#include <cstring>

namespace web {
namespace {

using Address = std::uintptr_t;
constexpr std::size_t header = 8;
constexpr std::size_t alignment = 16;
constexpr std::size_t small_max = 4096;
constexpr std::size_t small_run = 1024;
// Larger requests are refused, which keeps every sum below from wrapping.
constexpr std::size_t request_max = SIZE_MAX / 4;

constexpr Address round_up(Address a, std::size_t to) { return (a + to - 1) & ~(to - 1); }

// The block that holds n bytes, a multiple of 16; 0 for a refused request.
constexpr std::size_t exact_size(std::size_t n) {
  return n > request_max ? 0 : round_up(n + header, alignment);
}

// A small block is the power of two at or above its need.
constexpr std::size_t block_size(std::size_t n) {
  std::size_t s = exact_size(n);
  return s == 0 || s > small_max ? s : std::bit_ceil(s);
}

// The list of a small block: blocks in list k hold at least 16 << k bytes.
constexpr int small_list(std::size_t size) { return std::bit_width(size) - 5; }

}  // namespace

// A block starts 8 bytes past a multiple of 16, so its bytes start on one.
struct Heap::Block {
  // A small block's list, below 16; any other's size, from this block to the next.
  std::size_t size;
  alignas(8) Block* next;  // a free block's successor in its list; a live block's bytes

  static Block* at(Address a) { return reinterpret_cast<Block*>(a); }
  static Block* of(const void* bytes) { return at(reinterpret_cast<Address>(bytes) - header); }
  Address begin() const { return reinterpret_cast<Address>(this); }
  Address end() const { return begin() + size; }
  std::size_t length() const { return size < small_sizes ? std::size_t{16} << size : size; }
  void* bytes() { return &next; }
};

void* Heap::allocate(std::size_t bytes) {
  static_assert(offsetof(Block, next) == header);
  std::size_t size = block_size(bytes);
  if (size == 0 || size > small_max) {
    Block* b = size ? take(size) : nullptr;
    return b ? b->bytes() : nullptr;
  }
  Block*& list = small_[small_list(size)];
  if (!list) {
    // A run of blocks of this size at once, so that the small blocks lie
    // together rather than scattered between the large ones.
    std::size_t run = size < small_run ? small_run : size;
    Block* r = take(run);
    if (!r) r = take(run = size);
    if (!r) return nullptr;
    for (Address a = r->begin(); a < r->begin() + run; a += size) {
      Block* b = Block::at(a);
      b->size = static_cast<std::size_t>(small_list(size));
      b->next = list;
      list = b;
    }
  }
  Block* b = list;
  list = b->next;
  return b->bytes();
}

void* Heap::allocate_zeroed(std::size_t count, std::size_t size) {
  std::size_t bytes;
  if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
  void* p = allocate(bytes);
  if (p) std::memset(p, 0, bytes);
  return p;
}

// Cuts a block big enough to move its start up to the alignment, then gives
// back the space before and after it.
void* Heap::allocate_aligned(std::size_t align, std::size_t bytes) {
  if (!std::has_single_bit(align) || align > request_max) return nullptr;
  if (align <= alignment) return allocate(bytes);
  std::size_t size = exact_size(bytes);
  if (size == 0) return nullptr;
  Block* b = take(size + align - alignment);
  if (!b) return nullptr;
  Address start = round_up(b->begin() + header, align) - header;
  if (std::size_t before = start - b->begin()) {
    Block* front = b;
    b = Block::at(start);
    b->size = front->size - before;
    front->size = before;
    give_back(front);
  }
  trim(b, size);
  return b->bytes();
}

void* Heap::resize(void* p, std::size_t bytes) {
  if (!p) return allocate(bytes);
  Block* b = Block::of(p);
  std::size_t size = exact_size(bytes);
  if (size == 0) return nullptr;
  if (size <= b->length()) {
    if (b->size >= small_sizes) trim(b, size);
    return p;
  }
  void* moved = allocate(bytes);
  if (moved) {
    std::memcpy(moved, p, b->length() - header);
    release(p);
  }
  return moved;
}

// A small block goes back to its list; any other, to the free space.
void Heap::release(void* p) {
  if (!p) return;
  Block* b = Block::of(p);
  if (b->size >= small_sizes) return give_back(b);
  b->next = small_[b->size];
  small_[b->size] = b;
}

std::size_t Heap::usable(const void* p) { return Block::of(p)->length() - header; }

// Best fit, which leaves the large free blocks whole for large requests; cut
// from the front of the free block, so that a free block ending the heap
// still does and grows with it.
Heap::Block* Heap::take(std::size_t size) {
  for (bool grown = false;; grown = true) {
    Block *last = nullptr, *best = nullptr, *before_best = nullptr;
    for (Block* f = free_; f; last = f, f = f->next) {
      if (f->size >= size && (!best || f->size < best->size)) {
        best = f;
        before_best = last;
      }
    }
    if (best) {
      Block* rest = best->next;
      if (best->size > size) {
        rest = Block::at(best->begin() + size);
        rest->size = best->size - size;
        rest->next = best->next;
      }
      (before_best ? before_best->next : free_) = rest;
      best->size = size;
      return best;
    }
    // Only the shortfall when the last free block ends the heap and so grows
    // with it; the whole size if growing once did not join it.
    bool at_end = !grown && last && last->end() == end_;
    if (!extend(at_end ? size - last->size : size)) return nullptr;
  }
}

// Adds a span from the grow function as one free block.
bool Heap::extend(std::size_t bytes) {
  Span span = grow_(bytes + alignment);
  if (span.size == 0) return false;
  Address from = reinterpret_cast<Address>(span.begin);
  Address to = from + span.size;
  Address first = from == span_end_ ? end_ : round_up(from + header, alignment) - header;
  Address last = ((to - header) & ~(alignment - 1)) + header;
  span_end_ = to;
  end_ = first;
  if (last > first) {
    end_ = last;
    Block* b = Block::at(first);
    b->size = last - first;
    give_back(b);
  }
  return true;
}

// Puts a block into the free list in address order, joined with the free
// blocks just before and after it.
void Heap::give_back(Block* b) {
  Block* before = nullptr;
  Block* after = free_;
  while (after && after->begin() < b->begin()) {
    before = after;
    after = after->next;
  }
  if (after && b->end() == after->begin()) {
    b->size += after->size;
    after = after->next;
  }
  if (before && before->end() == b->begin()) {
    before->size += b->size;
    before->next = after;
  } else {
    b->next = after;
    (before ? before->next : free_) = b;
  }
}

// Gives back what a block holds past `size`.
void Heap::trim(Block* b, std::size_t size) {
  if (b->size == size) return;
  Block* rest = Block::at(b->begin() + size);
  rest->size = b->size - size;
  b->size = size;
  give_back(rest);
}

}  // namespace web
