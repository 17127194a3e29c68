#include "kalmor/seitenspeicher.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace kalmor {

namespace {

std::size_t Aufgerundet(std::size_t bytes) {
    if (bytes > SIZE_MAX - kGrossseite) throw std::bad_alloc();
    return (bytes + kGrossseite - 1) / kGrossseite * kGrossseite;
}

}  // namespace

void* Hole_Seiten(std::size_t bytes, bool fuellen) {
    if (bytes == 0) bytes = 1;
    const std::size_t laenge = Aufgerundet(bytes);
    // Mapped one huge page longer, so that a 2 MiB boundary lies within;
    // the ends around the aligned part go back at once.
    if (laenge > SIZE_MAX - kGrossseite) throw std::bad_alloc();
    const std::size_t gemappt = laenge + kGrossseite;
    void* roh = ::mmap(nullptr, gemappt, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED) throw std::bad_alloc();
    const auto anfang = reinterpret_cast<std::uintptr_t>(roh);
    const std::uintptr_t ausgerichtet = (anfang + kGrossseite - 1) / kGrossseite * kGrossseite;
    if (ausgerichtet > anfang) ::munmap(roh, ausgerichtet - anfang);
    const std::uintptr_t ende = anfang + gemappt;
    if (ende > ausgerichtet + laenge) ::munmap(reinterpret_cast<void*>(ausgerichtet + laenge), ende - ausgerichtet - laenge);
    void* block = reinterpret_cast<void*>(ausgerichtet);
    // Advice only: a kernel without huge pages, or with them switched off,
    // refuses it and the block works on small pages.
#ifdef MADV_HUGEPAGE
    ::madvise(block, laenge, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    if (fuellen) ::madvise(block, bytes, MADV_POPULATE_WRITE);
#else
    (void)fuellen;
#endif
    return block;
}

void Gib_Seiten(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    ::munmap(block, Aufgerundet(bytes));  // cannot overflow: Hole_Seiten rounded it up already
}

}  // namespace kalmor
