// The allocator of the values: every Alo (cells, properties, objects, texts, decimals,
// dates ...) is made in pages of 64 KiB that hold blocks of one size, and a freed block goes
// back to its own page. Making and freeing a value is then a few instructions whatever the
// state of the heap, and a read that follows much earlier work takes its blocks one page at
// a time rather than from all over memory.
//
// The free blocks of a page are kept as a bit map, so that a page hands out its blocks in
// the order of their addresses, however they were freed. Pages are never given back; a page
// whose blocks are all free serves the next values of its size. Blocks larger than the
// biggest size class go to the global operator new.
//
// Values belong to the main thread (as the interning tables do): the pool takes no lock.
//
// Under AddressSanitizer a freed block is poisoned until it is made again, so that a value
// used after it was freed is still reported.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VALDORE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDORE_POOL_ASAN 1
#endif
#endif

#ifdef VALDORE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define VALDORE_EMPOISONNER(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VALDORE_DESEMPOISONNER(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VALDORE_EMPOISONNER(p, n) ((void)(p), (void)(n))
#define VALDORE_DESEMPOISONNER(p, n) ((void)(p), (void)(n))
#endif

namespace valdore::pool_valeurs {

// Sizes are rounded up to a multiple of this: a property (40 bytes) takes 40, an object or
// a decimal 24, so that a read document lies in as few lines as its values need.
constexpr std::size_t PAS = 8;
constexpr std::size_t NB_CLASSES = 12;
constexpr std::size_t TAILLE_MAX = PAS * NB_CLASSES;  // larger blocks: the global operator new

namespace detail {
// Free blocks of one size taken from one word of its current page's map: one bit a block
// from `base`, made first.
struct Reserve {
  std::uint64_t libres;
  char* base;
};
extern Reserve reserves[NB_CLASSES];
}  // namespace detail

// The same as allouer when the size's reserve is empty.
void* allouer_lent(std::size_t taille);

// A block of at least `taille` bytes, aligned for any value class; raises std::bad_alloc
// when the memory is exhausted.
inline void* allouer(std::size_t taille) {
  if (taille - 1 < TAILLE_MAX) {
    const std::size_t i = (taille - 1) / PAS;
    detail::Reserve& r = detail::reserves[i];
    if (r.libres) {
      const auto t = static_cast<std::size_t>(__builtin_ctzll(r.libres));
      r.libres &= r.libres - 1;
      void* b = r.base + t * (i + 1) * PAS;
      VALDORE_DESEMPOISONNER(b, (i + 1) * PAS);
      return b;
    }
  }
  return allouer_lent(taille);
}

// Gives back a block made by allouer with the same size.
void rendre(void* bloc, std::size_t taille) noexcept;

// A block for a value that is never given back (an interned text or integer), made in
// zones of their own so that est_permanent knows such a value by its address alone: freeing
// an object then passes over its interned values without reading them. Raises
// std::bad_alloc when the memory is exhausted.
void* allouer_permanent(std::size_t taille);

namespace detail {
constexpr unsigned DECALAGE_ZONE = 22;  // zones of 4 MiB, aligned on their size
constexpr std::size_t ZONES_MAX = 64;
extern std::uintptr_t zones[ZONES_MAX];
extern std::size_t nb_zones;
}  // namespace detail

// The block was made by allouer_permanent.
inline bool est_permanent(const void* bloc) noexcept {
  const std::uintptr_t z = reinterpret_cast<std::uintptr_t>(bloc) >> detail::DECALAGE_ZONE;
  for (std::size_t i = 0; i < detail::nb_zones; ++i)
    if (detail::zones[i] == z) return true;
  return false;
}

// While one lives, the values made are placed in pages with at most an eighth of their
// blocks in use (or new ones): a reader makes a file's values together, and they are then
// read together, rather than scattered among the survivors of earlier work. The pages passed
// over serve other values again when the last guard ends.
class GardeValeursGroupees {
 public:
  GardeValeursGroupees();
  ~GardeValeursGroupees();
  GardeValeursGroupees(const GardeValeursGroupees&) = delete;
  GardeValeursGroupees& operator=(const GardeValeursGroupees&) = delete;
};

// For measurement and tests: the pages made so far.
struct Statistiques {
  std::size_t pages = 0;
};
Statistiques statistiques();

}  // namespace valdore::pool_valeurs
