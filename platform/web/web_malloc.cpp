// The C library's allocation functions for the web module, on web::Heap: they
// stand in for wasi-libc's own malloc, which is several times the code. The
// heap's memory is what the module starts with past its data and stack, then
// pages the module's memory grows by. Nothing else in the module grows the
// memory (wasi-libc's sbrk served only its malloc), and the heap never takes
// pages it did not grow itself.
#include <bit>
#include <cerrno>
#include <cstdint>

#include "platform/web/web_heap.h"

extern "C" char __heap_base;  // where wasm-ld ends the data and the stack

namespace {

constexpr std::size_t page = 65536;
bool started = false;

web::Heap::Span more_memory(std::size_t bytes) {
  if (!started) {
    started = true;
    auto from = reinterpret_cast<std::uintptr_t>(&__heap_base);
    std::uintptr_t to = __builtin_wasm_memory_size(0) * page;
    if (to > from) return {&__heap_base, to - from};
  }
  std::size_t pages = bytes / page + (bytes % page != 0);
  std::size_t old = __builtin_wasm_memory_grow(0, pages);
  if (old == SIZE_MAX) return {nullptr, 0};
  return {reinterpret_cast<void*>(old * page), pages * page};
}

constinit web::Heap heap{more_memory};

void* or_no_memory(void* p) {
  if (!p) errno = ENOMEM;
  return p;
}

}  // namespace

extern "C" {

void* malloc(std::size_t bytes) { return or_no_memory(heap.allocate(bytes)); }
void free(void* p) { heap.release(p); }
void* calloc(std::size_t count, std::size_t size) {
  return or_no_memory(heap.allocate_zeroed(count, size));
}
void* realloc(void* p, std::size_t bytes) { return or_no_memory(heap.resize(p, bytes)); }

void* aligned_alloc(std::size_t alignment, std::size_t bytes) {
  if (!std::has_single_bit(alignment)) {
    errno = EINVAL;
    return nullptr;
  }
  return or_no_memory(heap.allocate_aligned(alignment, bytes));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t bytes) {
  if (!std::has_single_bit(alignment) || alignment % sizeof(void*)) return EINVAL;
  void* p = heap.allocate_aligned(alignment, bytes);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

std::size_t malloc_usable_size(void* p) { return p ? web::Heap::usable(p) : 0; }

// The names wasi-libc's own code calls (its atexit and locales).
void* __libc_malloc(std::size_t bytes) { return malloc(bytes); }
void* __libc_calloc(std::size_t count, std::size_t size) { return calloc(count, size); }
void __libc_free(void* p) { free(p); }
}
