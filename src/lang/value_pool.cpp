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

// The head of a page; its blocks follow it. A free block holds the next free block of its
// page in its first word.
struct Page {
  void* libre;        // free blocks given back to this page
  char* neuf;         // the next block never made
  char* fin;          // end of the last whole block
  Page* suivante;     // next page of the size's list of pages with free blocks
  std::uint32_t bloc; // block size
  bool listee;        // in that list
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
  p->neuf = debut + ENTETE;
  p->fin = p->neuf + (TAILLE_PAGE - ENTETE) / bloc * bloc;
  p->bloc = bloc;
  return p;
}

// The current page of the size is full: the next page with free blocks, or a new page.
Page* changer_page(Classe& c, std::uint32_t bloc) {
  while (Page* d = c.disponibles) {
    c.disponibles = d->suivante;
    d->suivante = nullptr;
    d->listee = false;
    if (d->libre) return c.courante = d;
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
  if (!p || (!p->libre && p->neuf == p->fin)) p = changer_page(c, bloc);
  void* b;
  if (p->libre) {
    b = p->libre;
    DESEMPOISONNER(b, bloc);
    p->libre = *static_cast<void**>(b);
  } else {
    b = p->neuf;
    p->neuf += bloc;
  }
  ++nb_utilises;
  return b;
}

void rendre(void* b, std::size_t taille) noexcept {
  if (!b) return;
  if (taille > TAILLE_MAX) {
    ::operator delete(b);
    return;
  }
  const std::size_t i = taille == 0 ? 0 : (taille - 1) / PAS;
  Page* p = page_de(b);
  *static_cast<void**>(b) = p->libre;
  p->libre = b;
  EMPOISONNER(b, p->bloc);
  --nb_utilises;
  Classe& c = classes[i];
  if (!p->listee && p != c.courante) {
    p->listee = true;
    p->suivante = c.disponibles;
    c.disponibles = p;
  }
}

Statistiques statistiques() { return Statistiques{nb_pages, nb_utilises}; }

}  // namespace valdore::pool_valeurs
