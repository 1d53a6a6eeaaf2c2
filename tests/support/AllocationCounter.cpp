/*
 * Counts heap allocations between the construction and destruction of an AllocationCounter. Each
 * allocation route ends in Note, which adds to a global total only while the counting flag is set.
 * Sanitizer builds reach Note through a malloc hook, other builds through replaced operators new.
 * The flag and total are shared by the whole process, so use one counter at a time: a second one
 * resets the first one's total and stops its counting when it ends.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
const bool trapOnAllocation = std::getenv("GLIMB_TRAP_ON_ALLOCATION") != nullptr;

// Runs inside the allocator, so it must not allocate itself or it would call itself without end.
void Note() {
  if (!counting.load(std::memory_order_relaxed)) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (trapOnAllocation) __builtin_trap();
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t) { Note(); }
void OnFree(const volatile void*) {}

void Listen() {
  // The static makes this happen once per process; otherwise each counter would add another pair
  // of hooks and allocations would be counted several times.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  (void)installed;
}

}  // namespace

#else

namespace {

void Listen() {}

void* Allocate(std::size_t size) {
  Note();
  // malloc(0) may return null, which would look like running out of memory, so at least one byte
  // is requested.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Note();
  const auto align = static_cast<std::size_t>(alignment);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc may require: 40 bytes
  // at 32 become 64.
  if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// Memory from malloc and from aligned_alloc is both released by free, so all forms of delete can
// share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#endif

namespace Testing {

AllocationCounter::AllocationCounter() {
  // Listening and clearing come before the flag is set, so the setup is not counted.
  Listen();
  allocations.store(0);
  counting.store(true);
}

AllocationCounter::~AllocationCounter() { counting.store(false); }

long AllocationCounter::Count() const { return allocations.load(); }

}  // namespace Testing
