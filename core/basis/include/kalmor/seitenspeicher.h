// Memory for the large arrays an open builds: the bytes of the file, the
// line marks, the tables and the readers' indexes.
//
// Each page the program touches for the first time costs a trap into the
// kernel, and on a virtual machine that trap costs tens of microseconds; a
// large network's open touches some hundred thousand pages of 4 KiB. A large
// block here is mapped on its own, aligned to 2 MiB and advised as huge
// pages, so that the kernel, where it allows huge pages on request, fills
// it 2 MiB at a time; where it does not, nothing changes. A block below
// kAb_Seitenblock comes from the C++ heap as usual. Untouched parts of a
// reserved block stay unbacked either way, so a reservation larger than
// what is filled costs address space, not memory (at most the 2 MiB page
// at the end of what is filled).
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace kalmor {

// The size of a huge page on x86-64 and arm64 with 4 KiB base pages.
inline constexpr std::size_t kGrossseite = std::size_t{2} << 20;
// From this size on a block is mapped on its own; smaller blocks are many
// and short-lived, and the heap serves them better. Under AddressSanitizer
// every block comes from the heap, so that its overruns are still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KALMOR_ADRESSPRUEFUNG 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALMOR_ADRESSPRUEFUNG 1
#endif
#endif
inline constexpr std::size_t kAb_Seitenblock = std::size_t{4} << 20;
#ifdef KALMOR_ADRESSPRUEFUNG
inline constexpr bool kSeitenbloecke = false;
#else
inline constexpr bool kSeitenbloecke = true;
#endif
// Whether a block of this size is mapped on its own.
constexpr bool Eigener_Block(std::size_t bytes) noexcept { return kSeitenbloecke && bytes >= kAb_Seitenblock; }

// A block of at least `bytes` bytes, zero-filled (fresh pages are), 2 MiB
// aligned and advised as huge pages. `fuellen`: the caller is about to write
// every byte, so the pages are backed in one call rather than one trap per
// page. Throws std::bad_alloc when the system gives no memory.
void* Hole_Seiten(std::size_t bytes, bool fuellen);
// Gives back a block of Hole_Seiten with the same size.
void Gib_Seiten(void* block, std::size_t bytes) noexcept;

// The allocator of the large arrays: blocks of kAb_Seitenblock and more
// through Hole_Seiten, the rest through std::allocator.
template <class T>
struct Seitenallokator {
    using value_type = T;

    Seitenallokator() noexcept = default;
    template <class U>
    Seitenallokator(const Seitenallokator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (Eigener_Block(bytes)) return static_cast<T*>(Hole_Seiten(bytes, false));
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (Eigener_Block(bytes)) {
            Gib_Seiten(p, bytes);
        } else {
            std::allocator<T>{}.deallocate(p, n);
        }
    }
    template <class U>
    bool operator==(const Seitenallokator<U>&) const noexcept {
        return true;
    }
};

// A byte block of a fixed size that the owner fills at once (a file read
// whole): a large one backed in one call, a small one from the heap. Its
// bytes are undefined until written.
class Seitenblock {
public:
    Seitenblock() noexcept = default;
    explicit Seitenblock(std::size_t bytes)
        : daten_(Eigener_Block(bytes) ? static_cast<char*>(Hole_Seiten(bytes, true)) : new char[bytes]),
          groesse_(bytes) {}
    Seitenblock(Seitenblock&& o) noexcept : daten_(o.daten_), groesse_(o.groesse_) {
        o.daten_ = nullptr;
        o.groesse_ = 0;
    }
    Seitenblock& operator=(Seitenblock&& o) noexcept {
        if (this != &o) {
            reset();
            daten_ = o.daten_;
            groesse_ = o.groesse_;
            o.daten_ = nullptr;
            o.groesse_ = 0;
        }
        return *this;
    }
    Seitenblock(const Seitenblock&) = delete;
    Seitenblock& operator=(const Seitenblock&) = delete;
    ~Seitenblock() { reset(); }

    char* get() const noexcept { return daten_; }
    std::size_t size() const noexcept { return groesse_; }
    void reset() noexcept {
        if (daten_ && Eigener_Block(groesse_)) {
            Gib_Seiten(daten_, groesse_);
        } else {
            delete[] daten_;
        }
        daten_ = nullptr;
        groesse_ = 0;
    }

private:
    char* daten_ = nullptr;
    std::size_t groesse_ = 0;
};

}  // namespace kalmor
