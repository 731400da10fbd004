#include "tables/table_rankings.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "services/pool_services.h"
#include "tables/bout_formula.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <map>
#include <vector>

namespace valdore {

namespace {

bool hors_combat(Alo* s) {
  return s == TSYM(abandon) || s == TSYM(forfait) || s == TSYM(exclusion) ||
         services_poules().est_hors_combat(s);
}
bool abandon_ou_forfait(Alo* s) {
  return s == TSYM(abandon) || s == TSYM(forfait) || s == TSYM(a) || s == TSYM(f) ||
         s == TSYM(abandon1) || s == TSYM(forfait1);
}

using Lignes = std::vector<Alo*>;

// The rows of a list, each copied (the list itself is freed).
Lignes prendre(Alo* liste) {
  Lignes r;
  for (Alo* c = liste; consp(c); c = cdr(c)) r.push_back(copylist(car(c)));
  liberer(liste);
  return r;
}

bool a_rang(Alo* l) { return nieme(l, 3) != nullptr && nieme_entier(l, 3) != 0; }

// The seed of the competitor in the tables (the second value of his RangInitClas): among
// competitors equal after the pools, the order their draw gave them; 0 when none.
int tete_de_serie(Alo* e) {
  Alo* r = get_prop(e, TSYM(RangInitClas));
  Alo* t = consp(r) ? cadr(r) : nullptr;
  return est_entier(t) ? EntToInt(t) : 0;
}

// Ranked first, then smaller group, then smaller column 3, then (equal after the pools) the
// better seed, nobody last, then names.
bool avant_groupe(Alo* x, Alo* y) {
  const bool rx = a_rang(x), ry = a_rang(y);
  if (rx != ry) return rx;
  Alo* gx = nieme(x, 0);
  Alo* gy = nieme(y, 0);
  if (!egal_alo(gx, gy)) return inf(gx, gy);
  const int cx = nieme_entier(x, 3), cy = nieme_entier(y, 3);
  if (cx != cy) return cx < cy;
  const int tx = tete_de_serie(nieme(x, 2)), ty = tete_de_serie(nieme(y, 2));
  if (tx != ty && tx > 0 && ty > 0) return tx < ty;
  const bool nx = est_nobody(nieme(x, 2)), ny = est_nobody(nieme(y, 2));
  if (nx != ny) return ny;
  return get_prop_texte(nieme(x, 2), sym_nom()) < get_prop_texte(nieme(y, 2), sym_nom());
}

void trier(Lignes& l) { std::stable_sort(l.begin(), l.end(), avant_groupe); }

// The rows of a group (sorted) numbered from r. The rules of fencing place the losers of one
// round by their seed in the table, which the draw between competitors equal after the pools
// has made distinct: every row takes its own place, even when its initial rank equals the one
// before. Only the two losing semi-finalists share a place, the third, unless a bout for the
// third place is fenced.
void numeroter_groupe(Alo* g, Lignes& lignes, Alo* abandons, int r) {
  int p = r;
  const bool trois = get_prop(competition_courante(), TSYM(Svainqueur)) &&
                     !get_prop(competition_courante(), TSYM(troisieme_place));
  for (Alo* l : lignes) {
    int rang = p;
    if (trois && rang == 4) rang = 3;
    Alo* x = l;
    set_nieme(x, 3, IntToEnt(rang));
    ++p;
  }
  for (Alo* c = abandons; consp(c); c = cdr(c)) {
    Alo* e = car(c);
    bool deja = false;
    for (Alo* l : lignes)
      if (nieme(l, 2) == e) deja = true;
    if (!deja) lignes.push_back(liste5(g, IntToEnt(p), e, IntToEnt(p), TSYM(e)));
  }
}

struct Groupe {
  Alo* g;
  Lignes lignes;
};

void classer_groupe(std::vector<Groupe>& groupes, Alo* g, int r, Lignes a, Lignes b,
                    Alo* abandons) {
  for (Lignes* v : {&a, &b})
    for (Alo* l : *v) {
      Alo* x = l;
      set_nieme(x, 4, nieme(l, 0));
      set_nieme(x, 0, g);
    }
  for (Groupe& gr : groupes) {
    if (!egal_alo(gr.g, g)) continue;
    const int premier = gr.lignes.empty() ? r : nieme_entier(gr.lignes.front(), 3);
    if (premier != r) {
      Alo* args = liste3(g, IntToEnt(r), IntToEnt(premier));
      attention(message("gpe_clas_diff", args));
      liberer(args);
    }
    gr.lignes.insert(gr.lignes.end(), a.begin(), a.end());
    gr.lignes.insert(gr.lignes.end(), b.begin(), b.end());
    trier(gr.lignes);
    numeroter_groupe(g, gr.lignes, abandons, r);
    return;
  }
  trier(a);
  numeroter_groupe(g, a, nullptr, r);
  trier(b);
  numeroter_groupe(g, b, abandons, r + static_cast<int>(a.size()));
  Groupe n{g, a};
  n.lignes.insert(n.lignes.end(), b.begin(), b.end());
  groupes.push_back(std::move(n));
}

Alo* rang_initial(Alo* e, Alo* initial) {
  for (Alo* c = initial; consp(c); c = cdr(c))
    if (nieme(car(c), 2) == e) return nieme(car(c), 1);
  return nullptr;
}

// The ranking by level: within each level the competitors who went furthest first, each
// round's group ordered by initial rank.
Alo* clasmt_tab_par_niveau() {
  Alo* initial = clastab_initial();
  const int n = longueur(initial);
  const int b = nb_tableaux_par_niveau();
  int c = b / 2;
  if (c <= 0 || n == 0) return nullptr;
  const int niveaux = ((n + 1) / 2 + c - 1) / c;
  const std::vector<Alo*> actifs = tableaux_actifs();
  if (actifs.empty()) return nullptr;
  Alo* nom = actifs.front();
  std::vector<Lignes> groupes;
  auto prendre_tour = [&](Alo* tab, int par_niveau, int tour, bool vainqueurs) {
    for (int k = 0; k < niveaux; ++k) {
      Lignes g;
      for (int m = k * par_niveau + 1; m <= (k + 1) * par_niveau; ++m) {
        Alo* l = liste_match(match_no(tab, m));
        Alo* e = vainqueurs ? vainqueur_reel(l) : battu_match(l);
        if (!est_competiteur(e)) continue;
        const int p = nieme(l, M_TIREUR1) == e ? 0 : 1;
        if (nieme(l, p + 2) == TSYM(exclusion)) continue;
        Alo* r = rang_initial(e, initial);
        g.push_back(liste4(sym(vainqueurs ? "q" : "e"), r, e, r));
      }
      trier(g);
      if (tour == 0)
        groupes.push_back(std::move(g));
      else {
        const size_t pos = std::min(groupes.size(), static_cast<size_t>(k * (tour + 1)));
        groupes.insert(groupes.begin() + static_cast<long>(pos), std::move(g));
      }
    }
  };
  for (int tour = 0; c > 0 && nom; ++tour) {
    Alo* tab = get_tableau(nom);
    if (!tab) break;
    prendre_tour(tab, c, tour, false);
    if (c == 1) prendre_tour(tab, c, tour + 1, true);
    Symbole* serie = nullptr;
    int taille = 0;
    decomposer_nom_tableau(nom, serie, taille);
    nom = taille > 2 ? static_cast<Alo*>(nom_tableau(serie, taille / 2)) : nullptr;
    c /= 2;
  }
  Lignes tout;
  int position = 1;
  for (Lignes& g : groupes) {
    Alo* initial_precedent = nullptr;
    int rang_precedent = 0;
    for (Alo* l : g) {
      int rang = position;
      Alo* init = nieme(l, 1);
      if (rang_precedent && init && egal_alo(init, initial_precedent)) rang = rang_precedent;
      initial_precedent = init;
      rang_precedent = rang;
      set_nieme_so(l, 3, IntToEnt(rang));
      set_nieme_so(l, 1, IntToEnt(rang));
      tout.push_back(l);
      ++position;
    }
  }
  Alo* lignes = TListToListe(tout);
  completer_classement(lignes, TSYM(t));
  if (!estAuxiliaireOuDiapo() || mode_envoi_aux())
    bouts::ranger_classement("clastab_prov", 100, lignes);
  return lignes;
}

}  // namespace

void maj_matchs_tires() {
  TFicheEntites* t = fiche_table(table_competiteurs());
  if (t)
    for (int i = 1; i < t->nb_lignes(); ++i) {
      put_prop(t->entite(i), nullptr, TSYM(un_match_tire));
      put_prop(t->entite(i), nullptr, TSYM(un_match_a_tirer));
    }
  for (Alo* nom : tableaux_actifs()) {
    Alo* tab = get_tableau(nom);
    int n = 0;
    for (Alo* c = matches_tableau(tab); c; c = cdr(c)) {
      ++n;
      Alo* l = liste_match(car(c));
      if (!match_a_deux_tireurs(l)) continue;
      for (int p : {0, 1}) put_prop(nieme(l, p), sym_vrai(), TSYM(un_match_a_tirer));
      if (!nieme(l, M_VAINQUEUR)) continue;
      for (int p : {0, 1}) {
        Alo* r = nieme(l, p + 2);
        if (hors_combat(r))
          put_prop(nieme(l, p), liste3(r, nom, IntToEnt(n)), TSYM(afe_ici));
        else
          put_prop(nieme(l, p), sym_vrai(), TSYM(un_match_tire));
      }
    }
  }
}

std::map<Alo*, Alo*> sorties_par_statut_tableaux() {
  std::map<Alo*, Alo*> r;
  for (Alo* nom : tableaux_actifs())
    for (Alo* c = matches_tableau(get_tableau(nom)); c; c = cdr(c)) {
      Alo* l = liste_match(car(c));
      if (!nieme(l, M_VAINQUEUR)) continue;
      for (int p : {M_TIREUR1, M_TIREUR2}) {
        Alo* res = nieme(l, p + 2);
        if (est_competiteur(nieme(l, p)) && hors_combat(res)) r[nieme(l, p)] = res;
      }
    }
  return r;
}

bool match_tirable(Alo* e) {
  if (get_prop(e, TSYM(no_premier_tour_entier))) return true;
  if (!get_prop(e, TSYM(un_match_a_tirer))) return true;
  if (get_prop(e, TSYM(un_match_tire))) return true;
  Alo* afe = car(get_prop(e, TSYM(afe_ici)));
  return afe == TSYM(abandon) || afe == TSYM(a);
}

void verifier_rangs_classement(Alo* lignes, int a, int b) {
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    if (nieme(l, 4) == TSYM(x) || nieme(l, 3) == TSYM(t) || nieme(l, 3) == TSYM(p)) continue;
    if (nieme(l, b) && !match_tirable(nieme(l, a))) {
      set_nieme_so(l, b, nullptr);
      console("Rang nil for " + get_prop_texte(nieme(l, a), sym_nom()));
    }
  }
}

Alo* clasmt_tab() {
  if (avec_tableaux_par_niveau()) {
    Symbole *etat, *etape;
    int tour;
    etat_formule(etat, etape, tour);
    return etat == TSYM(termine) ? clasmt_tab_par_niveau() : nullptr;
  }
  Alo* initial = clastab_initial();
  const std::vector<Alo*> actifs = tableaux_actifs();
  for (Alo* nom : actifs) put_prop(get_tableau(nom), nullptr, TSYM(AbandonClasserIci));
  // Abandons and forfeits of a table whose losers end in a later table are ranked with that
  // table's losers.
  for (Alo* nom : actifs) {
    Alo* x = description_tableau_de(nom);
    for (int garde = 0; garde < 100; ++garde) {
      Alo* d = description_tableau_de(get_prop(x, TSYM(destination_battus)));
      if (!d) break;
      x = d;
    }
    Alo* nom_x = get_prop(x, sym_nom());
    if (memes_noms(nom_x, nom) || !get_prop(x, TSYM(groupe_clasmt_battus)) ||
        etat_tableau(nom_x) != TSYM(termine))
      continue;
    Alo* tx = get_tableau(nom_x);
    for (Alo* c = matches_tableau(get_tableau(nom)); c; c = cdr(c)) {
      Alo* l = liste_match(car(c));
      if (!match_a_deux_tireurs(l)) continue;
      for (int p : {0, 1})
        if (abandon_ou_forfait(nieme(l, p + 2)) &&
            !memq(nieme(l, p), get_prop(tx, TSYM(AbandonClasserIci))))
          put_prop(tx, add(copylist(get_prop(tx, TSYM(AbandonClasserIci))), nieme(l, p)),
                   TSYM(AbandonClasserIci));
    }
  }
  std::vector<Groupe> groupes;
  bool participe = false;
  for (Alo* nom : actifs) {
    Alo* d = description_tableau_de(nom);
    Alo* gv = get_prop(d, TSYM(groupe_clasmt_vainqueur));
    Alo* gb = get_prop(d, TSYM(groupe_clasmt_battus));
    if (!gv && !gb) continue;
    participe = true;
    Alo* t = get_tableau(nom);
    if (etat_tableau(nom) != TSYM(termine)) continue;
    Alo *el, *cu, *qu, *ex;
    qualifies_du_tableau(false, nom, el, cu, qu, ex, true);
    if (gv)
      classer_groupe(groupes, gv, get_prop_entier(d, TSYM(rang_premier_vainqueur)), prendre(ex),
                     prendre(qu), nullptr);
    else {
      liberer(ex);
      liberer(qu);
    }
    if (gb) {
      Lignes battus = prendre(el);
      // A competitor who abandoned or forfeited here, and whose place goes to no later
      // table, keeps the place of this round among its losers: the rules of fencing say that
      // a fencer who withdraws during the tables keeps the place of the round where he
      // withdrew ("did not finish"), rather than being left out of the ranking of the tables.
      // Only an excluded fencer has no place.
      Alo* dest = description_tableau_de(get_prop(d, TSYM(destination_battus)));
      if (!dest) {
        for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
          Alo* l = liste_match(car(c));
          if (!match_a_deux_tireurs(l)) continue;
          for (int p : {0, 1})
            if (abandon_ou_forfait(nieme(l, p + 2))) {
              Alo* e = nieme(l, p);
              Alo* r = rang_initial(e, initial);
              battus.push_back(liste4(TSYM(e), r, e, r));
            }
        }
      }
      classer_groupe(groupes, gb, get_prop_entier(d, TSYM(rang_premier_battu)), prendre(cu), battus,
                     get_prop(t, TSYM(AbandonClasserIci)));
    } else {
      liberer(cu);
      liberer(el);
    }
  }
  if (!participe) return nullptr;
  Lignes tout;
  for (Groupe& g : groupes) tout.insert(tout.end(), g.lignes.begin(), g.lignes.end());
  maj_matchs_tires();
  Alo* temp = TListToListe(tout);
  incr_compte(temp);
  verifier_rangs_classement(temp, 2, 3);
  trier(tout);
  Lignes ranges, autres;
  for (Alo* l : tout) {
    Alo* x = l;
    set_nieme(x, 1, nieme(l, 3));
    set_nieme(x, 0, nieme(l, 4));
    (nieme(l, 1) ? ranges : autres).push_back(l);
  }
  Alo* lignes = TListToListe(ranges);
  Symbole *etat, *etape;
  int tour;
  etat_formule(etat, etape, tour);
  if (etat == TSYM(termine) && !ranges.empty())
    preparer_lignes_classement(lignes, nieme_entier(ranges.front(), 1), 'T');
  lignes = nconc(lignes, TListToListe(autres));
  dereferencer(temp);
  completer_classement(lignes, TSYM(t));
  if (!estAuxiliaireOuDiapo() || mode_envoi_aux())
    bouts::ranger_classement("clastab_prov", 100, lignes);
  return lignes;
}

}  // namespace valdore
