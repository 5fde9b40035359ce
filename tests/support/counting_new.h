#pragma once
// A replacement of the global operator new that counts the allocations made while
// `countingNew::on` is set, for tests and benchmarks that show code allocating nothing. Include
// it in exactly one source file of a program: it defines the program's operator new.

#include <atomic>
#include <cstdlib>
#include <new>

namespace countingNew {
inline std::atomic<bool> on{false};
inline std::atomic<long long> count{0};

// Counts the allocations of one scope.
struct Scope {
    Scope() { on = true; }
    ~Scope() { on = false; }
};
}  // namespace countingNew

void* operator new(std::size_t size) {
    if (countingNew::on.load(std::memory_order_relaxed))
        countingNew::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The compiler sees this operator new beside the frees below and cannot tell it uses malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
