/*
 * Replaces the global operator new and delete so that heap allocations can be counted between
 * Start and Stop. The new operators go through Allocate or AllocateAligned, which call Count
 * before taking memory from the C heap, and the deletes hand it back with free. The switch and the
 * total are process-wide, so allocations on other threads count too.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};
// GLIMB_TRAP_ON_ALLOCATION=1 stops in the debugger at the first counted allocation, to find it.
const bool trapOnAllocation = std::getenv("GLIMB_TRAP_ON_ALLOCATION") != nullptr;

void Count() {
  if (!counting.load(std::memory_order_relaxed)) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (trapOnAllocation) __builtin_trap();
}

void* Allocate(std::size_t size) {
  Count();
  // malloc(0) may return null, which would look like a failure here and throw, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count();
  const auto align = static_cast<std::size_t>(alignment);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at
  // alignment 64 give 163 / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void AllocationCounter::Start() {
  // Zeroed before counting goes on; the other way round, the reset could wipe out an allocation
  // already counted.
  allocations.store(0);
  counting.store(true);
}

std::size_t AllocationCounter::Stop() {
  counting.store(false);
  return allocations.load();
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
