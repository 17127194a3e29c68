// Large blocks on 2 MiB pages.
//
// Opening a network of 100 000 points touches some 250 MB of fresh tables,
// indexes and file buffer once, front to back. With 4 KiB pages that is one
// page fault per 4 KiB, and on a virtual machine each fault costs several
// microseconds: about a quarter of the open went into faults. Blocks of 2 MiB
// and more are therefore aligned to 2 MiB and advised as huge pages, which
// cuts their faults by 512. Smaller blocks take the usual path. The program
// and the benchmarks that stand in for it link this; libraries and tests keep
// the standard allocator, and the default operator delete frees both kinds
// with free().
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t kGrosseSeite = std::size_t{2} << 20;
constexpr std::size_t kAb = std::size_t{4} << 20;

void* Belege(std::size_t n) noexcept {
    if (n < kAb) return std::malloc(n == 0 ? 1 : n);
    const std::size_t gerundet = (n + kGrosseSeite - 1) & ~(kGrosseSeite - 1);
    if (gerundet < n) return nullptr;
    void* p = std::aligned_alloc(kGrosseSeite, gerundet);
    // Advice only: where the kernel has no huge pages the block works as before.
    if (p != nullptr) ::madvise(p, gerundet, MADV_HUGEPAGE);
    return p;
}

}  // namespace

void* operator new(std::size_t n) {
    for (;;) {
        if (void* p = Belege(n)) return p;
        std::new_handler h = std::get_new_handler();
        if (h == nullptr) throw std::bad_alloc();
        h();
    }
}
