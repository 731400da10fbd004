// The set-up of the tests of a round of pools being fenced and closed: fencers of a known
// strength, round rows, pools in the store filled with results the stronger always wins,
// withdrawals, and the rows of a ranking as a short text.
#pragma once

#include "pool_fixture.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/ranking_rows.h"
#include "pools/round_closing.h"

#include <map>
#include <string>
#include <vector>

namespace valdore::essai {

class TourEssai : public PoulesEssai {
 protected:
  void TearDown() override { PoulesEssai::TearDown(); }

  // Fencers named A, B, C ... in order of strength: the first beats every later one.
  std::vector<Alo*> tireurs(int n) {
    std::vector<Alo*> r;
    for (int i = 0; i < n; ++i) {
      const int cle = static_cast<int>(force_.size()) + 1;
      Alo* e = tireur(cle, std::string(1, static_cast<char>('A' + cle - 1)));
      force_[e] = cle;
      r.push_back(e);
    }
    return r;
  }

  // A round row with its pools, qualifiers per pool, through the ranking and exempted.
  Alo* ligne_tour(int nombre_poules, int par_poule, int indice, int dans_poules, int exemptes = 0) {
    Alo* t = tour(nombre_poules);
    put_prop(t, IntToEnt(par_poule), StrToSym("qualifies_par_poule"));
    put_prop(t, IntToEnt(indice), StrToSym("qualifies_indice"));
    put_prop(t, IntToEnt(dans_poules), StrToSym("entites_dans_poules"));
    put_prop(t, IntToEnt(exemptes), StrToSym("entites_exemptees"));
    return t;
  }

  // Pool n of round t with the fencers, in the store.
  Alo* poule_de(int t, int n, const std::vector<Alo*>& membres) {
    Alo* l = nullptr;
    for (auto it = membres.rbegin(); it != membres.rend(); ++it) l = cons(*it, l);
    Alo* p = poule(t, n, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    mettre_poule_cache(t, n, p);
    return p;
  }

  // The bout of two sheet places (from 0): the stronger wins 5 to `touches`.
  void bout(Alo* p, int i, int j, int touches) {
    Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
    const bool i_gagne = force_[nieme(feuille, i)] < force_[nieme(feuille, j)];
    Alo* ri = nieme(grille_poule(p), i);
    set_nieme(ri, j, liste2(StrToSym(i_gagne ? "v" : "d"), IntToEnt(i_gagne ? 5 : touches)));
    Alo* rj = nieme(grille_poule(p), j);
    set_nieme(rj, i, liste2(StrToSym(i_gagne ? "d" : "v"), IntToEnt(i_gagne ? touches : 5)));
  }
  // Every bout of the pool, then the pool computed as the entry grid does.
  void remplir(Alo* p, int t, int n, int touches = 2) {
    const int k = longueur(get_prop(p, StrToSym("les_tir_feuille")));
    for (int i = 0; i < k; ++i)
      for (int j = i + 1; j < k; ++j) bout(p, i, j, touches);
    maj_complete_poule(p, tour_de_poules_formule(t), n);
  }
  // The sheet place (from 0) of the fencer.
  static int place(Alo* p, Alo* e) {
    int i = 0;
    for (Alo* c = get_prop(p, StrToSym("les_tir_feuille")); consp(c); c = cdr(c), ++i)
      if (car(c) == e) return i;
    return -1;
  }
  // A withdrawal of the fencer in one cell of its row.
  static void retrait(Alo* p, Alo* e, const char* statut) {
    const int i = place(p, e);
    Alo* r = nieme(grille_poule(p), i);
    set_nieme(r, i == 0 ? 1 : 0, liste2(StrToSym(statut), nullptr));
  }

  // "status rank name" for each row, blank-separated ("q1A e3C").
  static std::string rangs(Alo* lignes) {
    std::string t;
    for (Alo* c = lignes; consp(c); c = cdr(c)) {
      Alo* l = car(c);
      t += (t.empty() ? "" : " ") + AloToStr(nieme(l, COL_STATUT)) + AloToStr(nieme(l, COL_RANG)) +
           get_prop_texte(nieme(l, COL_ENTITE), sym_nom());
    }
    return t;
  }
  static std::string stocke(const std::string& nom) { return rangs(get_fic_clas(nom)); }
  static std::string phase() {
    return AloToStr(etat_phase()) + " " + AloToStr(etape_phase()) + " " +
           std::to_string(tour_phase());
  }
  Alo* fermer(bool final = true, bool special = false) {
    int n = 0;
    Alo* l = classement_des_poules(final, special, n);
    nombre_ = n;
    return l;
  }
  void fermer_tour() {
    Alo* l = fermer();
    liberer(l);
  }

  std::map<Alo*, int> force_;
  int nombre_ = 0;
};

}  // namespace valdore::essai
