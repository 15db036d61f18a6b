#pragma once
// Counts every heap allocation of the benchmark program, so a benchmark can report how
// many its timed work made. It replaces the global allocation functions: include it from
// exactly one source file of a program (each benchmark program is one file). Sanitizer
// builds keep their own allocator and count nothing (GLV_COUNTING_ALLOCATIONS stays 0).
#include <atomic>
#include <cstdlib>
#include <new>

namespace glv_bench {
inline std::atomic<long long> g_allocations{0};

// Allocations made so far by the whole program.
inline long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace glv_bench

#if defined(__SANITIZE_ADDRESS__)
#define GLV_COUNTING_ALLOCATIONS 0
#else
#define GLV_COUNTING_ALLOCATIONS 1

// The replaced pairs hand out and take back malloc memory; the compiler cannot see that they match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    glv_bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    glv_bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
