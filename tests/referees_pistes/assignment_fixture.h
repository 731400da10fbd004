// Seeded assignment contexts in plain data, for the engine tests, the benchmarks and the
// thread-checked run: pools or bouts with fencers from 25 nations (three leagues each, two
// clubs a league) and referees from the same nations. Affiliations are small integers.
#pragma once

#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "referees_pistes/assignment_data.h"

#include <random>

namespace valdore::essai {

// A bout of a table between the two (the winner, or nil), numbered, at the hour on piste "numero".
inline Alo* match_a_heure(Alo* t1, Alo* t2, Alo* vainqueur, int numero, int heures) {
  Alo* m = creer_objet();
  put_prop(m, liste5(t1, t2, nullptr, nullptr, vainqueur), StrToSym("match"));
  put_prop(m, IntToEnt(numero), StrToSym("numero"));
  put_prop(m, nouveau_moment(heures, 0), StrToSym("heure"));
  put_prop(m, StrToChaine(std::to_string(numero)), StrToSym("piste_no"));
  return m;
}

inline TripleAffil affiliation_tiree(std::mt19937_64& g) {
  const int n = static_cast<int>(g() % 25), l = static_cast<int>(g() % 3),
            c = static_cast<int>(g() % 2);
  return {static_cast<Affil>(1000 + n), static_cast<Affil>(2000 + n * 3 + l),
          static_cast<Affil>(3000 + (n * 3 + l) * 2 + c)};
}

inline void ajouter_arbitres(ContexteAffect& c, int nb, std::mt19937_64& g) {
  for (int i = 0; i < nb; ++i) {
    ArbitreAffect a;
    const TripleAffil t = affiliation_tiree(g);
    a.nation1 = t.nation;
    a.ligue1 = t.ligue;
    a.club1 = t.club;
    a.nom = "Arbitre " + std::to_string(i + 1);
    a.affil_courte[0] = "N" + std::to_string(t.nation - 1000);
    c.arbitres.push_back(a);
    c.liste.push_back(i);
  }
}

// 60 pools of 7 at two hours (30 pistes), 80 referees, 2 a pool.
inline ContexteAffect contexte_poules(uint64_t graine, int nb_poules = 60, int nb_arbitres = 80) {
  std::mt19937_64 g(graine);
  ContexteAffect c;
  c.modes.poules = true;
  c.modes.nb_par_match = 2;
  for (int p = 0; p < nb_poules; ++p) {
    LigneAffect l;
    l.id_poule = p + 1;
    l.heure = p < nb_poules / 2 ? 9 * 60 : 10 * 60 + 30;
    l.piste = std::to_string(p % (nb_poules / 2) + 1);
    for (int f = 0; f < 7; ++f) l.cotes[0].push_back(affiliation_tiree(g));
    c.lignes.push_back(l);
  }
  ajouter_arbitres(c, nb_arbitres, g);
  c.calculer_heures();
  return c;
}

// The 190 bouts of an A256 (126 bouts, two byes) and an A128 (64), at ten hours on 19 pistes,
// 60 referees, individual bouts with 2 referees.
inline ContexteAffect contexte_matchs(uint64_t graine) {
  std::mt19937_64 g(graine);
  ContexteAffect c;
  c.modes.poules = false;
  c.modes.nb_par_match = 2;
  int k = 0;
  for (int t = 0; t < 2; ++t) {
    const int bouts = t == 0 ? 126 : 64;
    for (int b = 0; b < bouts; ++b, ++k) {
      LigneAffect l;
      l.tableau = t == 0 ? "A256" : "A128";
      l.numero = b + 1;
      l.taille = t == 0 ? 256 : 128;
      l.heure = 9 * 60 + (k / 19) * 20;
      l.piste = std::to_string(k % 19 + 1);
      l.cotes[0].push_back(affiliation_tiree(g));
      l.cotes[1].push_back(affiliation_tiree(g));
      c.lignes.push_back(l);
    }
  }
  ajouter_arbitres(c, 60, g);
  c.calculer_heures();
  return c;
}

inline EtatAffect etat_vide(const ContexteAffect& c) {
  EtatAffect e;
  e.numero = 1;
  e.entrees.resize(c.lignes.size());
  for (size_t i = 0; i < c.lignes.size(); ++i)
    e.entrees[i].presente = c.lignes[i].etat == a_affecter;
  return e;
}

}  // namespace valdore::essai
