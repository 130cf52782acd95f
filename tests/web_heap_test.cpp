// The web module's heap, driven over a fixed buffer standing in for the
// module's memory, handed out in 64 KiB pages the way the module's memory
// grows. Every block is filled with a pattern of its own and checked when it
// is freed or moved, so blocks that overlap, or a heap that writes into a live
// block, show up as a changed byte.
#include "platform/web/web_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::size_t page = 64 << 10;
constexpr std::size_t arena_size = 4 << 20;
alignas(16) unsigned char arena[arena_size];

// The memory handed out so far: [start, used). With a gap, that many bytes are
// skipped before each span after the first: another owner's, never touched.
struct {
  std::size_t start = 4;  // like the module's, on no boundary of the heap's
  std::size_t used = 0;
  std::size_t limit = 0;
  std::size_t gap = 0;
  std::vector<std::size_t> gaps;  // where each gap starts
} memory;

constexpr unsigned char canary = 0xA5;

web::Heap::Span grow(std::size_t bytes) {
  std::size_t gap = memory.used > memory.start ? memory.gap : 0;
  std::size_t size = (bytes + page - 1) / page * page;
  if (gap + size > memory.limit - memory.used) return {nullptr, 0};
  if (gap) memory.gaps.push_back(memory.used);
  std::fill(arena + memory.used, arena + memory.used + gap, canary);
  memory.used += gap + size;
  return {arena + memory.used - size, size};
}

unsigned char pattern(std::uint32_t tag, std::size_t i) {
  return static_cast<unsigned char>(
      (tag * 2654435761u + static_cast<std::uint32_t>(i)) * 2246822519u >> 24);
}

struct Block {
  unsigned char* p;
  std::size_t size;
  std::uint32_t tag;
};

class Heap : public ::testing::Test {
 protected:
  void SetUp() override {
    memory = {.start = 4, .used = 4, .limit = arena_size, .gap = 0, .gaps = {}};
  }

  Block fill(void* p, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(p);
    std::uint32_t tag = next_tag_++;
    for (std::size_t i = 0; i < size; ++i) bytes[i] = pattern(tag, i);
    return {bytes, size, tag};
  }

  // The first `size` bytes are still the block's own (all of them by default).
  static bool intact(const Block& b, std::size_t size = SIZE_MAX) {
    size = std::min(size, b.size);
    for (std::size_t i = 0; i < size; ++i)
      if (b.p[i] != pattern(b.tag, i)) return false;
    return true;
  }

  static bool sound(const void* p, std::size_t size, std::size_t align = 16) {
    auto a = reinterpret_cast<std::uintptr_t>(p);
    auto lo = reinterpret_cast<std::uintptr_t>(arena);
    return p && a % align == 0 && a >= lo && a + size <= lo + memory.used &&
           web::Heap::usable(p) >= size;
  }

  web::Heap heap{grow};
  std::uint32_t next_tag_ = 1;
};

// Blocks of every kind live at once: small, at the size limits, large,
// over-aligned. None overlaps another; bad alignments are refused.
TEST_F(Heap, BlocksAreAlignedAndApart) {
  std::vector<Block> live;
  for (std::size_t size :
       {0, 1, 8, 9, 16, 17, 24, 25, 100, 2040, 4088, 4089, 5000, 65536, 200000}) {
    void* p = heap.allocate(size);
    ASSERT_TRUE(sound(p, size)) << size;
    live.push_back(fill(p, size));
  }
  struct Aligned {
    std::size_t align, size;
  };
  for (auto [align, size] : {Aligned{1, 10},
                             {8, 3},
                             {16, 0},
                             {32, 1},
                             {64, 100},
                             {4096, 10},
                             {4096, 5000},
                             {65536, 1},
                             {65536, 70000}}) {
    void* p = heap.allocate_aligned(align, size);
    ASSERT_TRUE(sound(p, size, align)) << align << " " << size;
    live.push_back(fill(p, size));
  }
  for (std::size_t align : {0, 3, 24, 48}) EXPECT_EQ(heap.allocate_aligned(align, 8), nullptr);
  for (const Block& b : live) {
    EXPECT_TRUE(intact(b)) << b.size;
    heap.release(b.p);
  }
  heap.release(nullptr);
}

TEST_F(Heap, ResizeKeepsTheBytes) {
  void* p = heap.resize(nullptr, 40);
  ASSERT_TRUE(sound(p, 40));
  Block b = fill(p, 40);
  // Small to large and back: moved, then shrunk in place.
  for (std::size_t size : {100, 5000, 300000, 20000, 3000, 10}) {
    void* q = heap.resize(b.p, size);
    ASSERT_TRUE(sound(q, size)) << size;
    EXPECT_TRUE(intact({static_cast<unsigned char*>(q), b.size, b.tag}, size)) << size;
    if (size < b.size) {
      EXPECT_EQ(q, b.p) << size;
    }
    b = fill(q, size);
  }
  // Refused: null, and the block is as it was.
  EXPECT_EQ(heap.resize(b.p, SIZE_MAX), nullptr);
  EXPECT_EQ(heap.resize(b.p, SIZE_MAX / 2), nullptr);
  EXPECT_TRUE(intact(b));
  // To 0 bytes: the smallest block, still live and the caller's to free.
  void* z = heap.resize(b.p, 0);
  EXPECT_TRUE(sound(z, 0));
  heap.release(z);
}

TEST_F(Heap, ZeroedBlocksAreZeroAndOverflowIsRefused) {
  for (std::size_t size : {24, 3000, 9000}) {
    heap.release(fill(heap.allocate(size), size).p);
    auto* p = static_cast<unsigned char*>(heap.allocate_zeroed(size / 8, 8));
    ASSERT_TRUE(sound(p, size));
    EXPECT_TRUE(std::all_of(p, p + size, [](unsigned char c) { return c == 0; })) << size;
    heap.release(p);
  }
  EXPECT_NE(heap.allocate_zeroed(0, 5), nullptr);
  struct Product {
    std::size_t count, size;
  };
  for (auto [count, size] : {Product{SIZE_MAX, 2},
                             {2, SIZE_MAX},
                             {SIZE_MAX / 2 + 1, 2},
                             {std::size_t{1} << 32, std::size_t{1} << 32},
                             {SIZE_MAX / 3 + 1, 3}})
    EXPECT_EQ(heap.allocate_zeroed(count, size), nullptr) << count << " * " << size;
}

// Out of memory: null, every live block untouched, and all of it usable again
// once freed, the freed blocks joined back into one.
TEST_F(Heap, OutOfMemoryLosesNothing) {
  memory.limit = 1 << 20;
  std::vector<Block> live;
  for (std::size_t size = 5000;; size = size * 5 / 4) {
    void* p = heap.allocate(size % 60000 + 4097);
    if (!p) break;
    live.push_back(fill(p, size % 60000 + 4097));
  }
  ASSERT_GT(live.size(), 10u);
  for (std::size_t size : {memory.limit, SIZE_MAX / 2, SIZE_MAX})
    EXPECT_EQ(heap.allocate(size), nullptr) << size;
  EXPECT_EQ(heap.allocate_aligned(65536, 65536), nullptr);
  EXPECT_EQ(heap.resize(live[0].p, memory.limit), nullptr);
  for (const Block& b : live) EXPECT_TRUE(intact(b));
  for (std::size_t i = 0; i < live.size(); i += 2) heap.release(live[i].p);
  for (std::size_t i = 1; i < live.size(); i += 2) heap.release(live[i].p);
  std::size_t used = memory.used;
  void* whole = heap.allocate(used - 64);
  EXPECT_TRUE(sound(whole, used - 64));
  EXPECT_EQ(memory.used, used);
  heap.release(whole);
  // Small blocks to the last one, then the same.
  live.clear();
  while (void* p = heap.allocate(live.size() % 700)) live.push_back(fill(p, live.size() % 700));
  ASSERT_GT(live.size(), 1000u);
  EXPECT_EQ(heap.allocate(5000), nullptr);
  for (const Block& b : live) EXPECT_TRUE(intact(b));
}

// A long session: scenes of random allocations, frees and resizes, a few
// blocks kept across scenes, the rest dropped at each change. Run once on
// contiguous memory and once with another owner's bytes between the spans.
// The memory taken stays within twice the most ever live at once: freed
// space is found again, not left in pieces.
TEST_F(Heap, LongSessionStaysSoundAndReusesMemory) {
  for (std::size_t gap : {0, 40}) {
    SetUp();
    memory.gap = gap;
    web::Heap h{grow};
    std::mt19937 random(7);
    auto size_of = [&] {
      // Mostly small, now and then up to 64 KiB.
      int bits = std::uniform_int_distribution<int>(0, random() % 8 ? 9 : 16)(random);
      return std::uniform_int_distribution<std::size_t>(0, std::size_t{1} << bits)(random);
    };
    std::vector<Block> kept, live;
    std::size_t in_use = 0, peak = 0;
    auto add = [&](std::vector<Block>& to, void* p, std::size_t size) {
      to.push_back(fill(p, size));
      peak = std::max(peak, in_use += size);
    };
    auto drop = [&](const Block& b) {
      ASSERT_TRUE(intact(b)) << b.size;
      h.release(b.p);
      in_use -= b.size;
    };
    // After a small block, one larger than a span: the spans join, or else a
    // span large enough comes.
    for (std::size_t size : {std::size_t{100}, 3 * page}) {
      void* p = h.allocate(size);
      ASSERT_TRUE(sound(p, size)) << size;
      add(live, p, size);
    }
    for (int scene = 0; scene < 30; ++scene) {
      for (int op = 0; op < 400; ++op) {
        int what = std::uniform_int_distribution<int>(0, 9)(random);
        if (what < 4 || live.empty()) {
          std::size_t size = size_of();
          std::size_t align = what == 0 ? std::size_t{16} << random() % 9 : 16;
          void* p = what == 0 ? h.allocate_aligned(align, size) : h.allocate(size);
          ASSERT_TRUE(sound(p, size, align)) << size << " at " << align;
          add(what == 3 && random() % 16 == 0 ? kept : live, p, size);
          continue;
        }
        std::size_t pick = random() % live.size();
        Block b = live[pick];
        live[pick] = live.back();
        live.pop_back();
        if (what < 7) {
          std::size_t size = size_of();
          void* q = h.resize(b.p, size);
          ASSERT_TRUE(sound(q, size)) << size;
          ASSERT_TRUE(intact({static_cast<unsigned char*>(q), b.size, b.tag}, size)) << size;
          in_use -= b.size;
          add(live, q, size);
        } else {
          drop(b);
        }
      }
      for (const Block& b : live) drop(b);
      live.clear();
      for (; kept.size() > 20; kept.erase(kept.begin())) drop(kept.front());
    }
    for (const Block& b : kept) EXPECT_TRUE(intact(b));
    EXPECT_LE(memory.used, 2 * peak + 2 * page) << "gap " << gap;
    for (std::size_t at : memory.gaps)
      for (std::size_t i = at; i < at + gap; ++i) ASSERT_EQ(arena[i], canary) << i;
  }
}

}  // namespace
