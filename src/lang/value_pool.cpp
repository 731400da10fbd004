#include "lang/value_pool.h"

#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VALDORE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDORE_POOL_ASAN 1
#endif
#endif

#ifdef VALDORE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define EMPOISONNER(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define DESEMPOISONNER(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define EMPOISONNER(p, n) ((void)(p), (void)(n))
#define DESEMPOISONNER(p, n) ((void)(p), (void)(n))
#endif

namespace valdore::pool_valeurs {

namespace {

constexpr std::size_t TAILLE_PAGE = 64 * 1024;
constexpr std::size_t PAGES_PAR_LOT = 16;
constexpr std::size_t PAS = 16;
constexpr std::size_t NB_CLASSES = 6;
constexpr std::size_t TAILLE_MAX = PAS * NB_CLASSES;
constexpr std::size_t MOTS_MAX = TAILLE_PAGE / PAS / 64;

// The head of a page; its blocks follow it. The free blocks are bits of a map, not a list
// through the blocks: a page's blocks are made in the order of their addresses whatever the
// order in which they were freed, and finding a free block never chases a pointer.
struct Page {
  std::uint64_t inverse;    // (offset * inverse) >> 32 is offset / bloc for a page offset
  Page* suivante;           // next page of the size's list of pages with free blocks
  std::uint32_t bloc;       // block size
  std::uint32_t mots;       // words of the map in use
  std::uint32_t curseur;    // no free block lies in a word before this one
  std::uint32_t utilises;   // blocks made and not given back
  bool listee;              // in that list
  std::uint64_t libres[MOTS_MAX];  // one bit a block, set while the block is free
};
constexpr std::size_t ENTETE = (sizeof(Page) + PAS - 1) / PAS * PAS;

// One size of blocks: the page blocks are taken from, and the other pages that have free
// blocks, most recently freed into first.
struct Classe {
  Page* courante;
  Page* disponibles;
};

constinit Classe classes[NB_CLASSES]{};
// Pages carved from the current lot, and what is left of it.
constinit char* lot_suivant = nullptr;
constinit char* lot_fin = nullptr;
constinit std::size_t nb_pages = 0;
constinit std::size_t nb_utilises = 0;

// Every lot ever made, so that leak checkers see the pages as reachable. Never freed.
std::vector<void*>& lots() {
  static auto* v = new std::vector<void*>();
  return *v;
}

inline char* premier_bloc(Page* p) { return reinterpret_cast<char*>(p) + ENTETE; }

Page* nouvelle_page(std::uint32_t bloc) {
  if (lot_suivant == lot_fin) {
    // One allocation for several pages, aligned on the page size inside it, so that the
    // page of a block is found by masking its address.
    lots().reserve(lots().size() + 1);
    char* brut = static_cast<char*>(::operator new(TAILLE_PAGE * (PAGES_PAR_LOT + 1)));
    lots().push_back(brut);
    const auto adresse = reinterpret_cast<std::uintptr_t>(brut);
    lot_suivant = reinterpret_cast<char*>((adresse + TAILLE_PAGE - 1) & ~(TAILLE_PAGE - 1));
    lot_fin = lot_suivant + TAILLE_PAGE * PAGES_PAR_LOT;
  }
  char* debut = lot_suivant;
  lot_suivant += TAILLE_PAGE;
  ++nb_pages;
  Page* p = ::new (debut) Page{};
  const std::size_t nb = (TAILLE_PAGE - ENTETE) / bloc;
  p->bloc = bloc;
  p->inverse = ((std::uint64_t{1} << 32) + bloc - 1) / bloc;
  p->mots = static_cast<std::uint32_t>((nb + 63) / 64);
  for (std::size_t k = 0; k < nb; ++k) p->libres[k >> 6] |= std::uint64_t{1} << (k & 63);
  EMPOISONNER(premier_bloc(p), nb * bloc);
  return p;
}

// The current page of the size is full: the next page with free blocks, or a new page.
Page* changer_page(Classe& c, std::uint32_t bloc) {
  if (Page* d = c.disponibles) {
    c.disponibles = d->suivante;
    d->suivante = nullptr;
    d->listee = false;
    return c.courante = d;
  }
  return c.courante = nouvelle_page(bloc);
}

inline Page* page_de(void* bloc) {
  return reinterpret_cast<Page*>(reinterpret_cast<std::uintptr_t>(bloc) & ~(TAILLE_PAGE - 1));
}

}  // namespace

void* allouer(std::size_t taille) {
  if (taille > TAILLE_MAX) return ::operator new(taille);
  const std::size_t i = taille == 0 ? 0 : (taille - 1) / PAS;
  const auto bloc = static_cast<std::uint32_t>((i + 1) * PAS);
  Classe& c = classes[i];
  Page* p = c.courante;
  if (!p) p = changer_page(c, bloc);
  for (;;) {
    std::uint32_t w = p->curseur;
    while (w < p->mots && p->libres[w] == 0) ++w;
    p->curseur = w;
    if (w < p->mots) {
      const std::uint64_t m = p->libres[w];
      p->libres[w] = m & (m - 1);
      const auto k = static_cast<std::size_t>(w) * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
      void* b = premier_bloc(p) + k * bloc;
      DESEMPOISONNER(b, bloc);
      ++p->utilises;
      ++nb_utilises;
      return b;
    }
    // Every block of the page is in use: it is listed again when one is given back.
    p = changer_page(c, bloc);
  }
}

void rendre(void* b, std::size_t taille) noexcept {
  if (!b) return;
  if (taille > TAILLE_MAX) {
    ::operator delete(b);
    return;
  }
  Page* p = page_de(b);
  const std::uint64_t decalage = static_cast<std::uint64_t>(static_cast<char*>(b) - premier_bloc(p));
  const auto k = static_cast<std::uint32_t>((decalage * p->inverse) >> 32);
  const std::uint32_t w = k >> 6;
  p->libres[w] |= std::uint64_t{1} << (k & 63);
  if (w < p->curseur) p->curseur = w;
  EMPOISONNER(b, p->bloc);
  --p->utilises;
  --nb_utilises;
  Classe& c = classes[p->bloc / PAS - 1];
  if (!p->listee && p != c.courante) {
    p->listee = true;
    p->suivante = c.disponibles;
    c.disponibles = p;
  }
}

Statistiques statistiques() { return Statistiques{nb_pages, nb_utilises}; }

}  // namespace valdore::pool_valeurs
