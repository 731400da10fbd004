// The placement of a round's entrants into pools: the serpentine, the pool sizes, the
// separation of entrants of one club (and of one league text with the league variant), the
// criteria limit, the levels order, and over many seeded draws the properties that every
// composition keeps.
#include "lang/list_helpers.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/random_source.h"
#include "pools/composition.h"
#include "pools/composition_reference.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace valdore {
namespace {

class Composition : public TestValeurs {
 protected:
  void SetUp() override {
    TestValeurs::SetUp();
    init_atomes();
    SourceHasard::commune().semer(7);
  }
  void TearDown() override {
    liberer(lignes_);
    for (Alo*& o : objets_) dereferencer(o);
    TestValeurs::TearDown();
  }

  Alo* objet() {
    Objet* o = creer_objet();
    incr_compte(o);
    objets_.push_back(o);
    return o;
  }
  Alo* club(int n) {
    while (static_cast<int>(clubs_.size()) <= n) clubs_.push_back(objet());
    return clubs_[static_cast<size_t>(n)];
  }
  // An entrant of that rank and club (club < 0: none); its "nom" is its number of creation.
  Alo* entrant(int rang, int numero_club) {
    Alo* e = objet();
    put_prop(e, IntToEnt(static_cast<int>(entrants_.size()) + 1), StrToSym("nom"));
    if (numero_club >= 0) put_prop(e, club(numero_club), StrToSym("club1"));
    entrants_.push_back(e);
    lignes_ = append_sur(lignes_, liste3(StrToSym("q"), IntToEnt(rang), e));
    return e;
  }
  static Alo* append_sur(Alo* l, Alo* rangee) { return nconc(l, cons(rangee, nullptr)); }
  // The number of the pool (from 1) of each entrant, by creation order.
  std::vector<int> poules_des_entrants(const PoulesDeTravail& p) const {
    std::vector<int> r(entrants_.size(), 0);
    for (size_t i = 0; i < p.size(); ++i)
      for (Alo* e : p[i])
        for (size_t k = 0; k < entrants_.size(); ++k)
          if (entrants_[k] == e) r[k] = static_cast<int>(i) + 1;
    return r;
  }
  ParametresRepartition parametres(int poules, bool avec_club) {
    ParametresRepartition p;
    p.nombre_poules = poules;
    if (avec_club) p.criteres = {StrToSym("club1")};
    return p;
  }

  Alo* lignes_ = nullptr;
  std::vector<Alo*> objets_, clubs_, entrants_;
};

// The placement step by step over the pools' own cost functions, as the composition is
// defined: the composition's answers must be the same, draw for draw.
PoulesDeTravail repartir_pas_a_pas(Alo* lignes, const ParametresRepartition& p,
                                   std::vector<std::vector<Alo*>>& lignes_serpentin) {
  const int nombre = p.nombre_poules;
  std::vector<Alo*> rangees;
  for (Alo* l = lignes; consp(l); l = cdr(l)) rangees.push_back(car(l));
  const int n = static_cast<int>(rangees.size());
  const int j = taille_max_poules(n, nombre), grandes = nombre_grandes_poules(n, nombre);
  PoulesDeTravail poules(static_cast<size_t>(nombre));
  const std::vector<Alo*> aucun;
  std::vector<Alo*> groupe, places;
  size_t suivante = 0;
  for (int i = 1; i <= n; ++i) {
    if (groupe.empty()) {
      Alo* rang = nieme(rangees[suivante], 1);
      while (suivante < rangees.size() && egal_souple_alo(nieme(rangees[suivante], 1), rang))
        groupe.push_back(nieme(rangees[suivante++], 2));
      if (groupe.size() > 1)
        tirage_au_sort(groupe, 0, static_cast<int>(groupe.size()) - 1,
                       "composition rank " + AloToTexte(rang), false);
      places.clear();
    }
    const std::vector<Alo*>& actifs = p.limite > 0 && i > p.limite ? aucun : p.criteres;
    CoutPlacement naturel{};
    const int nat = cout_placement(nullptr, poules, grandes, j, actifs, p.variante, naturel);
    size_t g = 0;
    int pg = -1;
    CoutPlacement cg{};
    for (size_t k = 0; k < groupe.size(); ++k) {
      CoutPlacement c{};
      const int pk = cout_placement(groupe[k], poules, grandes, j, actifs, p.variante, c);
      if (pg < 0 || cout_inferieur(c, cg)) {
        g = k;
        pg = pk;
        cg = c;
      }
    }
    Alo* w = groupe[g];
    bool echange = false;
    if (!places.empty() && (pg != nat || cout_inferieur(naturel, cg)))
      echange = ameliorer_poules(true, poules, nombre, cg, pg, w, naturel, nat, p.variante, actifs,
                                 places);
    if (!echange) poules[static_cast<size_t>(pg)].push_back(w);
    groupe.erase(groupe.begin() + static_cast<std::ptrdiff_t>(g));
    places.push_back(w);
    if (p.limite == 0 || i <= p.limite) {
      const auto ligne = static_cast<size_t>((i - 1) / nombre);
      if (lignes_serpentin.size() <= ligne) lignes_serpentin.resize(ligne + 1);
      lignes_serpentin[ligne].push_back(w);
    }
  }
  return poules;
}

TEST_F(Composition, TheSameAnswersAsTheStepByStepPlacement) {
  for (int tirage = 0; tirage < 40; ++tirage) {
    liberer(lignes_);
    lignes_ = nullptr;
    entrants_.clear();
    SourceHasard::commune().semer(static_cast<uint64_t>(500 + tirage));
    const int n = 10 + tirage % 37, poules = 2 + tirage % 7;
    if (n / 2 < poules) continue;
    int rang = 1;
    for (int i = 0; i < n; ++i) {
      if (SourceHasard::commune().entier(4) == 0) rang = i + 1;  // long runs of equal rank
      entrant(rang, static_cast<int>(SourceHasard::commune().entier(5)));
    }
    ParametresRepartition p = parametres(poules, true);
    p.criteres.push_back(StrToSym("nom"));  // a second criterion that never repeats
    if (tirage % 3 == 0) p.limite = n / 2;
    SCOPED_TRACE("draw " + std::to_string(tirage));
    SourceHasard::commune().semer(static_cast<uint64_t>(tirage));
    std::vector<std::vector<Alo*>> lignes_rapides;
    const PoulesDeTravail rapide = repartir_dans_poules(lignes_, p, &lignes_rapides);
    SourceHasard::commune().semer(static_cast<uint64_t>(tirage));
    std::vector<std::vector<Alo*>> lignes_lentes;
    PoulesDeTravail lente = repartir_pas_a_pas(lignes_, p, lignes_lentes);
    EXPECT_EQ(lignes_rapides, lignes_lentes);
    reparer_lignes_serpentin(lente, lignes_lentes, p.criteres, p.variante);
    EXPECT_EQ(rapide, lente);
  }
}

// The composition against its first, slower writing (pools/composition_reference.h), over
// seeded draws of every size up to a few hundred, with three criteria of crowded clubs, long
// runs of equal rank and a criteria limit now and then: the same pools and the same lines.
TEST_F(Composition, TheSameAnswersAsTheFirstComposition) {
  std::vector<Alo*> ligues, nations;
  for (int i = 0; i < 12; ++i) ligues.push_back(objet());
  for (int i = 0; i < 6; ++i) nations.push_back(objet());
  for (int tirage = 0; tirage < 120; ++tirage) {
    liberer(lignes_);
    lignes_ = nullptr;
    entrants_.clear();
    SourceHasard::commune().semer(static_cast<uint64_t>(3000 + tirage));
    const int n = 8 + static_cast<int>(SourceHasard::commune().entier(tirage < 100 ? 90 : 400));
    const int poules = std::max(1, n / (5 + tirage % 3));
    int rang = 1;
    for (int i = 0; i < n; ++i) {
      if (SourceHasard::commune().entier(tirage % 2 == 0 ? 8 : 2) == 0) rang = i + 1;
      // A few crowded clubs, so that the placement meets conflicts it cannot avoid.
      const int c = SourceHasard::commune().entier(3) == 0
                        ? static_cast<int>(SourceHasard::commune().entier(3))
                        : static_cast<int>(SourceHasard::commune().entier(40));
      Alo* e = entrant(rang, c);
      put_prop(e, ligues[static_cast<size_t>(c % 12)], StrToSym("ligue1"));
      if (c % 5 != 0) put_prop(e, nations[static_cast<size_t>(c % 6)], StrToSym("nation1"));
    }
    ParametresRepartition p = parametres(poules, true);
    p.criteres.push_back(StrToSym("ligue1"));
    p.criteres.push_back(StrToSym("nation1"));
    if (tirage % 4 == 1) p.limite = n / 2;
    SCOPED_TRACE("draw " + std::to_string(tirage) + ": " + std::to_string(n) + " in " +
                 std::to_string(poules));
    SourceHasard::commune().semer(static_cast<uint64_t>(tirage));
    std::vector<std::vector<Alo*>> lignes_rapides, lignes_reference;
    const PoulesDeTravail rapide = repartir_dans_poules(lignes_, p, &lignes_rapides);
    SourceHasard::commune().semer(static_cast<uint64_t>(tirage));
    const PoulesDeTravail reference =
        essai::repartir_dans_poules_reference(lignes_, p, &lignes_reference);
    EXPECT_EQ(lignes_rapides, lignes_reference);
    EXPECT_EQ(rapide, reference);
  }
}

TEST_F(Composition, SizesAndTheSerpentine) {
  EXPECT_EQ(taille_max_poules(20, 3), 7);
  EXPECT_EQ(nombre_grandes_poules(20, 3), 2);
  EXPECT_EQ(nombre_grandes_poules(21, 3), 3);
  for (int r = 1; r <= 20; ++r) entrant(r, -1);
  const PoulesDeTravail p = repartir_dans_poules(lignes_, parametres(3, false));
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].size(), 7u);
  EXPECT_EQ(p[1].size(), 7u);
  EXPECT_EQ(p[2].size(), 6u);
  // Ranks 1, 2, 3 in pools 1, 2, 3, then 4, 5, 6 in pools 3, 2, 1.
  const std::vector<int> poules = poules_des_entrants(p);
  EXPECT_EQ(std::vector<int>(poules.begin(), poules.begin() + 6),
            (std::vector<int>{1, 2, 3, 3, 2, 1}));
}

TEST_F(Composition, AnEntrantIsKeptApartFromItsClub) {
  // Nine entrants of distinct ranks; ranks 1 and 6 of one club, the others of clubs of their own.
  for (int r = 1; r <= 9; ++r) entrant(r, r == 6 ? 1 : r);
  const std::vector<int> poules =
      poules_des_entrants(repartir_dans_poules(lignes_, parametres(3, true)));
  EXPECT_EQ(poules[5], 2);  // rank 6 goes to pool 2 instead of pool 1
  EXPECT_EQ(poules[6], 1);  // and rank 7 then to pool 1
  EXPECT_NE(poules[0], poules[5]);
}

TEST_F(Composition, CostsAndTheFullPools) {
  Alo* a = entrant(1, 1);
  Alo* b = entrant(2, 1);
  Alo* c = entrant(3, 2);
  PoulesDeTravail p{{a}, {c}};
  const std::vector<Alo*> criteres{StrToSym("club1")};
  EXPECT_EQ(nb_meme_critere(b, p[0], criteres[0], {}), 1);
  EXPECT_EQ(nb_meme_critere(nullptr, p[0], criteres[0], {}), 0);
  EXPECT_EQ(cout_placement_poule(b, p[0], 0, 2, criteres, {}), (CoutPlacement{0, 1, 0, 0, 2, 2}));
  EXPECT_EQ(cout_placement_poule(b, p[1], 1, 2, criteres, {}), (CoutPlacement{0, 0, 0, 0, 2, 1}));
  CoutPlacement cout{};
  EXPECT_EQ(cout_placement(b, p, 2, 2, criteres, {}, cout), 1);
  // With one large pool already full of 2, a pool of 1 is full too.
  PoulesDeTravail q{{a, c}, {b}};
  EXPECT_EQ(cout_placement(nullptr, q, 1, 2, criteres, {}, cout), 0);
  EXPECT_EQ(cout, (CoutPlacement{1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(cout_inferieur(cout, cout));
  EXPECT_TRUE(cout_inferieur({0, 0, 0, 0, 2, 3}, {0, 0, 0, 0, 3, 0}));
}

TEST_F(Composition, TheLeagueVariantComparesTheLeaguesTexts) {
  Alo* l1 = objet();
  Alo* l2 = objet();
  put_prop(l1, new Chaine(" Ile de France"), StrToSym("region"));
  put_prop(l2, new Chaine("ILE DE FRANCE "), StrToSym("region"));
  Alo* a = entrant(1, -1);
  Alo* b = entrant(2, -1);
  put_prop(a, l1, StrToSym("ligue1"));
  put_prop(b, l2, StrToSym("ligue1"));
  const std::vector<Alo*> poule{a};
  EXPECT_EQ(nb_meme_critere(b, poule, StrToSym("ligue1"), {}), 0);  // two league objects
  const VarianteLigue variante{StrToSym("ligue1"), StrToSym("region")};
  EXPECT_EQ(nb_meme_critere(b, poule, StrToSym("ligue1"), variante), 1);
}

TEST_F(Composition, PastTheLimitTheCriteriaAreIgnored) {
  // Two pools, every entrant of one club: within the limit the serpentine is bent by the
  // criteria only where it can be; past it the plain serpentine holds.
  for (int r = 1; r <= 8; ++r) entrant(r, 1);
  ParametresRepartition p = parametres(2, true);
  p.limite = 2;
  const std::vector<int> poules = poules_des_entrants(repartir_dans_poules(lignes_, p));
  EXPECT_EQ(poules, (std::vector<int>{1, 2, 2, 1, 1, 2, 2, 1}));
}

TEST_F(Composition, ARoundByLevelsIsFilledInRankingOrder) {
  for (int r = 1; r <= 7; ++r) entrant(r, r % 2);
  ParametresRepartition p = parametres(2, true);
  p.par_niveaux = true;
  EXPECT_EQ(poules_des_entrants(repartir_dans_poules(lignes_, p)),
            (std::vector<int>{1, 1, 1, 1, 2, 2, 2}));
}

// Over many seeded draws with runs of equal rank and crowded clubs: every entrant is in one
// pool, the sizes differ by at most one, and no two entrants of one club share a pool when a
// swap with an entrant of the same line of the serpentine would part them.
TEST_F(Composition, PropertiesOverManySeededDraws) {
  for (int tirage = 0; tirage < 60; ++tirage) {
    liberer(lignes_);
    lignes_ = nullptr;
    entrants_.clear();
    SourceHasard::commune().semer(static_cast<uint64_t>(1000 + tirage));
    const int n = 12 + tirage % 30, poules = 2 + tirage % 6;
    if (n / 2 < poules) continue;
    int rang = 1;
    for (int i = 0; i < n; ++i) {
      if (SourceHasard::commune().entier(3) != 0) rang = i + 1;  // runs of equal rank
      entrant(rang, static_cast<int>(SourceHasard::commune().entier(4)));
    }
    std::vector<std::vector<Alo*>> lignes_serpentin;
    const PoulesDeTravail p =
        repartir_dans_poules(lignes_, parametres(poules, true), &lignes_serpentin);
    SCOPED_TRACE("draw " + std::to_string(tirage));
    size_t plus_petite = p[0].size(), plus_grande = p[0].size(), total = 0;
    std::map<Alo*, int> vus;
    for (const auto& poule : p) {
      plus_petite = std::min(plus_petite, poule.size());
      plus_grande = std::max(plus_grande, poule.size());
      total += poule.size();
      for (Alo* e : poule) ++vus[e];
    }
    EXPECT_LE(plus_grande - plus_petite, 1u);
    EXPECT_EQ(total, entrants_.size());
    EXPECT_EQ(vus.size(), entrants_.size());
    // No swap of two entrants of one line sitting in two pools lowers their same-club pairs.
    auto paires = [](const std::vector<Alo*>& a) {
      int k = 0;
      for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i + 1; j < a.size(); ++j)
          if (get_prop(a[i], StrToSym("club1")) == get_prop(a[j], StrToSym("club1"))) ++k;
      return k;
    };
    PoulesDeTravail copie = p;
    auto place = [&copie](Alo* e) {
      for (size_t i = 0; i < copie.size(); ++i)
        for (size_t j = 0; j < copie[i].size(); ++j)
          if (copie[i][j] == e) return std::make_pair(i, j);
      return std::make_pair(copie.size(), size_t{0});
    };
    for (const auto& ligne : lignes_serpentin)
      for (size_t u = 0; u < ligne.size(); ++u)
        for (size_t v = u + 1; v < ligne.size(); ++v) {
          const auto [pa, sa] = place(ligne[u]);
          const auto [pb, sb] = place(ligne[v]);
          if (pa == pb) continue;
          const int avant = paires(copie[pa]) + paires(copie[pb]);
          std::swap(copie[pa][sa], copie[pb][sb]);
          const int apres = paires(copie[pa]) + paires(copie[pb]);
          std::swap(copie[pa][sa], copie[pb][sb]);
          EXPECT_GE(apres, avant);
        }
  }
}

}  // namespace
}  // namespace valdore
