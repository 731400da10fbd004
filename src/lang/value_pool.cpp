#include "lang/value_pool.h"

#include <cstdint>
#include <new>
#include <vector>

namespace valdore::pool_valeurs {

namespace {

constexpr std::size_t TAILLE_PAGE = 64 * 1024;
constexpr std::size_t PAGES_PAR_LOT = 16;
constexpr std::size_t MOTS_MAX = TAILLE_PAGE / PAS / 64;

// The head of a page; its blocks follow it. The free blocks are bits of a map, not a list
// through the blocks: a page's blocks are made in the order of their addresses whatever the
// order in which they were freed, and finding a free block never chases a pointer.
struct Page {
  std::uint64_t inverse;           // (offset * inverse) >> 32 is offset / bloc for a page offset
  Page* suivante;                  // next page of the size's list of pages with free blocks
  std::uint32_t bloc;              // block size
  std::uint32_t mots;              // words of the map in use
  std::uint32_t curseur;           // no free block lies in a word before this one
  std::uint32_t utilises;          // blocks made (or in the reserve) and not given back
  bool listee;                     // in that list
  std::uint64_t libres[MOTS_MAX];  // one bit a block, set while the block is free
};
// The blocks start on a cache line, so that a block of 64 bytes (a text, a symbol) lies on
// one line and the smaller sizes never straddle more lines than they must.
constexpr std::size_t LIGNE_CACHE = 64;
constexpr std::size_t ENTETE = (sizeof(Page) + LIGNE_CACHE - 1) / LIGNE_CACHE * LIGNE_CACHE;

// One size of blocks: the page blocks are taken from, the other pages that have free
// blocks, most recently freed into first, and the pages found with every block free.
struct Classe {
  Page* courante;
  Page* disponibles;
  Page* vides;
};

constinit Classe classes[NB_CLASSES]{};
// Pages carved from the current lot, and what is left of it.
constinit char* lot_suivant = nullptr;
constinit char* lot_fin = nullptr;
constinit std::size_t nb_pages = 0;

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
    char* brut = static_cast<char*>(::operator new(TAILLE_PAGE*(PAGES_PAR_LOT + 1)));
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
  // Every block free: whole words of ones, then the bits of the last blocks.
  for (std::size_t w = 0; w < nb / 64; ++w) p->libres[w] = ~std::uint64_t{0};
  if (nb % 64) p->libres[nb / 64] = (std::uint64_t{1} << (nb % 64)) - 1;
  VALDORE_EMPOISONNER(premier_bloc(p), nb * bloc);
  return p;
}

// While values are made together (GardeValeursGroupees), the pages passed over for them but
// fit for other values, given back to their lists when the group ends.
constinit int groupes_ouverts = 0;
constinit Page* mises_de_cote[NB_CLASSES]{};

inline Page* prendre(Page*& liste) {
  Page* p = liste;
  if (p) {
    liste = p->suivante;
    p->suivante = nullptr;
    p->listee = false;
  }
  return p;
}
inline void poser(Page*& liste, Page* p) {
  p->listee = true;
  p->suivante = liste;
  liste = p;
}

// The current page of the size is full: another page, or a new one. Ordinary values fill
// the pages that have some blocks free (a page with less than a quarter of its blocks free
// is passed over, and listed again at its next freed block: values made there would lie
// scattered among older ones), then the empty pages. Values made together take the empty
// pages first, then pages with at most an eighth of their blocks in use, so that they lie
// side by side rather than among the survivors of other work.
Page* changer_page(Classe& c, std::uint32_t bloc) {
  const bool groupe = groupes_ouverts > 0;
  if (groupe && c.vides) return c.courante = prendre(c.vides);
  while (Page* d = prendre(c.disponibles)) {
    if (d->utilises == 0) {
      if (groupe) return c.courante = d;
      poser(c.vides, d);
      continue;
    }
    std::size_t libres = 0;
    for (std::uint32_t w = d->curseur; w < d->mots; ++w)
      libres += static_cast<std::size_t>(__builtin_popcountll(d->libres[w]));
    const std::size_t places = static_cast<std::size_t>(d->mots) * 64;
    if (groupe ? libres * 8 >= places * 7 : libres * 4 >= places) return c.courante = d;
    if (groupe && libres * 4 >= places) poser(mises_de_cote[bloc / PAS - 1], d);
  }
  if (c.vides) return c.courante = prendre(c.vides);
  return c.courante = nouvelle_page(bloc);
}

inline Page* page_de(void* bloc) {
  return reinterpret_cast<Page*>(reinterpret_cast<std::uintptr_t>(bloc) & ~(TAILLE_PAGE - 1));
}

}  // namespace

namespace detail {
constinit Reserve reserves[NB_CLASSES]{};
}  // namespace detail

void* allouer_lent(std::size_t taille) {
  if (taille - 1 >= TAILLE_MAX) return ::operator new(taille);
  const std::size_t i = (taille - 1) / PAS;
  const auto bloc = static_cast<std::uint32_t>((i + 1) * PAS);
  Classe& c = classes[i];
  detail::Reserve& r = detail::reserves[i];
  Page* p = c.courante;
  if (!p) p = changer_page(c, bloc);
  // The reserve is empty: the next word of the current page with free blocks becomes it.
  for (;;) {
    std::uint32_t w = p->curseur;
    while (w < p->mots && p->libres[w] == 0) ++w;
    p->curseur = w;
    if (w < p->mots) {
      r.libres = p->libres[w];
      p->libres[w] = 0;
      p->utilises += static_cast<std::uint32_t>(__builtin_popcountll(r.libres));
      r.base = premier_bloc(p) + static_cast<std::size_t>(w) * 64 * bloc;
      break;
    }
    // Every block of the page is in use: it is listed again when one is given back.
    p = changer_page(c, bloc);
  }
  return allouer(taille);
}

void rendre(void* b, std::size_t taille) noexcept {
  if (!b || est_permanent(b)) return;
  if (taille - 1 >= TAILLE_MAX) {
    ::operator delete(b);
    return;
  }
  Page* p = page_de(b);
  const std::uint64_t decalage =
      static_cast<std::uint64_t>(static_cast<char*>(b) - premier_bloc(p));
  const auto k = static_cast<std::uint32_t>((decalage * p->inverse) >> 32);
  const std::uint32_t w = k >> 6;
  p->libres[w] |= std::uint64_t{1} << (k & 63);
  if (w < p->curseur) p->curseur = w;
  --p->utilises;
  VALDORE_EMPOISONNER(b, p->bloc);
  Classe& c = classes[p->bloc / PAS - 1];
  if (!p->listee && p != c.courante) poser(c.disponibles, p);
}

namespace detail {
constinit std::uintptr_t zones[ZONES_MAX]{};
constinit std::size_t nb_zones = 0;
}  // namespace detail

namespace {
constexpr std::size_t TAILLE_ZONE = std::size_t{1} << detail::DECALAGE_ZONE;
// What is left of the current zone of permanent blocks.
constinit char* permanent_suivant = nullptr;
constinit char* permanent_fin = nullptr;
}  // namespace

void* allouer_permanent(std::size_t taille) {
  // Blocks of up to a line start on a line of their own when they fill it, never across two.
  const std::size_t t = (taille + PAS - 1) / PAS * PAS;
  const std::size_t alignement = t >= LIGNE_CACHE ? LIGNE_CACHE : PAS;
  // Past the zones' limit a value is made as any other (and is told permanent by its count).
  if (t > TAILLE_ZONE / 16 || detail::nb_zones == detail::ZONES_MAX) return allouer(taille);
  auto debut =
      (reinterpret_cast<std::uintptr_t>(permanent_suivant) + alignement - 1) & ~(alignement - 1);
  if (!permanent_suivant || debut + t > reinterpret_cast<std::uintptr_t>(permanent_fin)) {
    // Twice the size reserved so that a zone aligned on its size lies inside; the pages of
    // the part not used are never touched.
    lots().reserve(lots().size() + 1);
    char* brut = static_cast<char*>(::operator new(2 * TAILLE_ZONE));
    lots().push_back(brut);
    const auto zone =
        (reinterpret_cast<std::uintptr_t>(brut) + TAILLE_ZONE - 1) & ~(TAILLE_ZONE - 1);
    detail::zones[detail::nb_zones++] = zone >> detail::DECALAGE_ZONE;
    permanent_suivant = reinterpret_cast<char*>(zone);
    permanent_fin = permanent_suivant + TAILLE_ZONE;
    debut = zone;
  }
  permanent_suivant = reinterpret_cast<char*>(debut + t);
  return reinterpret_cast<void*>(debut);
}

GardeValeursGroupees::GardeValeursGroupees() { ++groupes_ouverts; }

GardeValeursGroupees::~GardeValeursGroupees() {
  if (--groupes_ouverts > 0) return;
  for (std::size_t i = 0; i < NB_CLASSES; ++i) {
    while (Page* p = prendre(mises_de_cote[i])) poser(classes[i].disponibles, p);
  }
}

Statistiques statistiques() { return Statistiques{nb_pages}; }

}  // namespace valdore::pool_valeurs
