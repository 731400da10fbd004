#include "pools/provisional_ranking.h"

#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"

#include <vector>

namespace valdore {

namespace {

struct Cles {
  Symbole* poules = StrToSym("poules");
  Symbole* en_cours = StrToSym("en_cours");
  Symbole* constitution = StrToSym("constitution");
  Symbole* qualifies_par_poule = StrToSym("qualifies_par_poule");
  Symbole* qualifies_indice = StrToSym("qualifies_indice");
  Symbole* entites_dans_poules = StrToSym("entites_dans_poules");
  Symbole* entites_par_poule = StrToSym("entites_par_poule");
  Symbole* nombre_poules = StrToSym("nombre_poules");
  Symbole* qual_fin_poules_sur = StrToSym("qual_fin_poules_sur");
  Symbole* groupeG = StrToSym("groupeG");
  Symbole* raison = StrToSym("raison");
  Symbole* rangg = StrToSym("rangg");
  Symbole* rang = StrToSym("rang");
  Symbole* abandon = StrToSym("abandon");
  Symbole* exclusion = StrToSym("exclusion");
  Symbole* forfait = StrToSym("forfait");
  Symbole* indetermine = StrToSym("?");
  Symbole* tt = StrToSym("TT");
  Symbole* zero_defaite = StrToSym("0D");
  Symbole* zero_victoire = StrToSym("0V");
  Symbole* une_defaite = StrToSym("1D");
  Symbole* suivant = StrToSym("suivant");
  std::vector<Symbole*> groupe_et_raison = {groupeG, raison};
};

const Cles& k() {
  static const Cles c;
  return c;
}

const char* const NOM_PROVISOIRE = "claspou_prov.txt";

// The smallest number of bouts with a result that puts an unfinished fencer in the ranking.
constexpr int MINIMUM_TIRES = 1;

// The group read as an integer: a word, "?" and no group read as 0.
int groupe_entier(Alo* entite) {
  Alo* g = get_prop(entite, k().groupeG);
  return est_entier(g) ? EntToInt(g) : 0;
}

void fixer_groupe(Alo* entite, Alo* groupe, Alo* raison) {
  put_prop(entite, groupe, k().groupeG);
  put_prop(entite, raison, k().raison);
}

bool est_retire(Alo* ligne) { return est_hors_combat(nieme(ligne, COL_STATUT)); }

Alo* mot_du_retrait(Alo* statut) {
  if (est_abandon(statut)) return k().abandon;
  if (est_exclusion(statut)) return k().exclusion;
  return k().forfait;
}

bool round_en_cours() { return phase_poules() && etape_phase() != k().constitution; }

}  // namespace

bool classement_provisoire_du() { return poules_modifiees() && etat_est("poules", "en_cours"); }

void calculer_classement_provisoire() {
  const Cles& c = k();
  poules_modifiees() = false;
  if (!round_en_cours()) return;
  const int tour = tour_phase();
  Alo* ligne_tour = tour_de_poules_formule(tour);
  Alo* formule = formule_des_poules();
  if (!ligne_tour || !formule) return;
  Alo* qual_sur = get_prop(formule, c.qual_fin_poules_sur);
  if (tour == nb_tours_poules_formule() && qual_sur && EntToInt(qual_sur) != 1) return;
  if (get_prop_entier(ligne_tour, c.qualifies_par_poule) != 0) return;
  raz_rangs_entites();
  int nombre = 0;
  Alo* lignes = classement_des_poules(false, false, nombre);
  Alo* gardees = nullptr;
  for (Alo* r = lignes; consp(r); r = cdr(r)) {
    Alo* l = car(r);
    const int tires = colonne_entiere(l, COL_TIRES);
    // The row itself is kept (the fresh rows are this computation's own): freeing the others
    // leaves it to the kept list.
    if (nieme(l, COL_RANG_POULE) || tires == colonne_entiere(l, COL_DUS) || tires >= MINIMUM_TIRES)
      gardees = cons(l, gardees);
  }
  liberer(lignes);
  gardees = nreverse(gardees);
  numeroter_classement_complet(nullptr, gardees);
  enregistrer_classement(NOM_PROVISOIRE, 100, gardees);
}

namespace {

// The rows put on their entities (their group and its reason cleared); the rows of the fencers
// who fenced all their bouts.
std::vector<Alo*> lignes_sur_entites(Alo* lignes) {
  const Cles& c = k();
  std::vector<Alo*> finies;
  for (Alo* r = lignes; consp(r); r = cdr(r)) {
    Alo* l = car(r);
    copier_ligne_classement(l);
    Alo* ent = nieme(l, COL_ENTITE);
    // The group and its reason cleared in one walk of the entity's properties.
    if (ent) del_props(ent, c.groupe_et_raison);
    if (colonne_entiere(l, COL_TIRES) == colonne_entiere(l, COL_DUS)) finies.push_back(l);
  }
  return finies;
}

// The rank among the finished fencers alone decides for some of them: sure above the last
// qualifying rank, out below it; w and u count the withdrawn and the unbeaten among them.
void grouper_entre_finis(const std::vector<Alo*>& finies, int q, int e, bool tous, int& w, int& u) {
  const Cles& c = k();
  const int f = static_cast<int>(finies.size());
  Alo* entre_eux = nullptr;
  for (auto it = finies.rbegin(); it != finies.rend(); ++it)
    entre_eux = cons(copylist(*it), entre_eux);
  numeroter_classement_complet(nullptr, entre_eux);
  int dernier = 0, partages = 0, incompletes = 0;
  for (Alo* r = entre_eux; consp(r); r = cdr(r)) {
    Alo* l = car(r);
    const int rang = colonne_entiere(l, COL_RANG);
    if (nieme(l, COL_RANG) && rang <= q) {
      if (rang != dernier) {
        dernier = rang;
        partages = 1;
      } else {
        ++partages;
      }
    }
    if (!nieme(l, COL_RANG_POULE)) ++incompletes;
    if (est_retire(l))
      ++w;
    else if (colonne_entiere(l, COL_VICTOIRES) == colonne_entiere(l, COL_TIRES))
      ++u;
  }
  const bool sur = tous || incompletes == 0;
  Alo* positif = IntToEnt(sur ? 3 : 2);
  Alo* negatif = IntToEnt(sur ? -3 : -2);
  for (Alo* r = entre_eux; consp(r); r = cdr(r)) {
    Alo* l = car(r);
    if (!nieme(l, COL_RANG)) continue;
    const int rang = colonne_entiere(l, COL_RANG);
    Alo* groupe = nullptr;
    if (tous || rang + (e - f) < dernier)
      groupe = positif;
    else if (rang > dernier)
      groupe = negatif;
    else if (f == e && rang == dernier && dernier + partages - 1 <= q)
      groupe = positif;
    if (groupe) fixer_groupe(nieme(l, COL_ENTITE), groupe, c.rang);
  }
  liberer(entre_eux);
}

// The groups that a fencer's own results decide: withdrawn, all qualified, no defeat, no
// victory, one defeat.
void grouper_par_resultats(Alo* lignes, bool tous, int d, int q, int e, int s, int w, int u) {
  const Cles& c = k();
  for (Alo* r = lignes; consp(r); r = cdr(r)) {
    Alo* l = car(r);
    Alo* ent = nieme(l, COL_ENTITE);
    const int v = colonne_entiere(l, COL_VICTOIRES);
    const int m = colonne_entiere(l, COL_TIRES);
    const int b = colonne_entiere(l, COL_DUS);
    if (est_retire(l)) {
      Alo* mot = mot_du_retrait(nieme(l, COL_STATUT));
      fixer_groupe(ent, mot, mot);
    } else if (tous) {
      fixer_groupe(ent, IntToEnt(3), c.tt);
    } else if (d <= q && v == b) {
      fixer_groupe(ent, IntToEnt(3), c.zero_defaite);
    } else if (d + w <= e - q && v == 0 && m == b) {
      fixer_groupe(ent, IntToEnt(-2), c.zero_victoire);
    } else if (4 * d - 2 * u <= q && v == b - 1 && (s - 1) * v >= (s - 3) * b) {
      fixer_groupe(ent, IntToEnt(3), c.une_defaite);
    }
  }
}

// Each entity's rank and its side of the line at present (ligne places qualify); the entities
// in ranking order, their rows in rangees.
Alo* placer_sur_la_ligne(Alo* lignes, bool tous, int e, int f, int ligne,
                         std::vector<Alo*>& rangees) {
  const Cles& c = k();
  Alo* resultat = nullptr;
  {
    int p = 0;
    for (Alo* r = lignes; consp(r); r = cdr(r)) {
      Alo* l = car(r);
      Alo* ent = nieme(l, COL_ENTITE);
      ++p;
      put_prop(ent, nieme(l, COL_RANG), c.rangg);
      if (!tous && !est_retire(l)) {
        const int g = groupe_entier(ent);
        if (g >= -1 && g <= 1) {
          if (e > f)
            put_prop(ent, IntToEnt(p <= ligne ? 1 : -1), c.groupeG);
          else if (!get_prop(ent, c.groupeG))
            put_prop(ent, c.indetermine, c.groupeG);
        }
      }
      resultat = cons(ent, resultat);
      rangees.push_back(l);
    }
  }
  return nreverse(resultat);
}

// Ahead of a qualified fencer with a better victory ratio: qualified too.
void qualifier_par_ratio(const std::vector<Alo*>& rangees) {
  const Cles& c = k();
  int i = static_cast<int>(rangees.size()) - 1;
  for (; i >= 0; --i)
    if (groupe_entier(nieme(rangees[static_cast<size_t>(i)], COL_ENTITE)) >= 2) break;
  if (i >= 0) {
    Alo* ref = rangees[static_cast<size_t>(i)];
    const int64_t v0 = colonne_entiere(ref, COL_VICTOIRES), b0 = colonne_entiere(ref, COL_DUS);
    for (int j = i - 1; j >= 0; --j) {
      Alo* l = rangees[static_cast<size_t>(j)];
      Alo* ent = nieme(l, COL_ENTITE);
      if (est_retire(l) || groupe_entier(ent) >= 2) continue;
      if (colonne_entiere(l, COL_VICTOIRES) * b0 > v0 * colonne_entiere(l, COL_DUS))
        fixer_groupe(ent, IntToEnt(2), c.suivant);
    }
  }
}

// Fencers sharing one rank and standing on both sides of the line: undetermined.
void indeterminer_rangs_partages(const std::vector<Alo*>& rangees) {
  const Cles& c = k();
  size_t fin = rangees.size();
  while (fin > 0) {
    size_t debut = fin - 1;
    Alo* rang = nieme(rangees[debut], COL_RANG);
    while (debut > 0 && rang && egal_alo(nieme(rangees[debut - 1], COL_RANG), rang)) --debut;
    bool premier = true, differents = false;
    int valeur = 0;
    for (size_t j = debut; j < fin; ++j) {
      Alo* l = rangees[j];
      Alo* ent = nieme(l, COL_ENTITE);
      if (est_retire(l)) continue;
      const int g = groupe_entier(ent);
      if (g < -1 || g > 1) continue;
      if (premier) {
        valeur = g;
        premier = false;
      } else if (g != valeur) {
        differents = true;
      }
    }
    if (differents)
      for (size_t j = debut; j < fin; ++j) {
        Alo* l = rangees[j];
        Alo* ent = nieme(l, COL_ENTITE);
        if (est_retire(l)) continue;
        const int g = groupe_entier(ent);
        if (g >= -1 && g <= 1) put_prop(ent, c.indetermine, c.groupeG);
      }
    fin = debut;
  }
}

}  // namespace

Alo* classement_provisoire(int& entites_dans_poules, int& nombre_lignes) {
  const Cles& c = k();
  entites_dans_poules = 0;
  nombre_lignes = 0;
  if (!round_en_cours()) return nullptr;
  const int tour = tour_phase();
  Alo* ligne_tour = tour_de_poules_formule(tour);
  if (!ligne_tour) return nullptr;
  Alo* lignes = nullptr;
  for (Alo* r = get_fic_clas(NOM_PROVISOIRE); consp(r); r = cdr(r))
    lignes = cons(copylist(car(r)), lignes);
  lignes = nreverse(lignes);
  numeroter_classement_complet(nullptr, lignes);
  const int d = get_prop_entier(ligne_tour, c.nombre_poules);
  const int q = get_prop_entier(ligne_tour, c.qualifies_indice);
  const int e = get_prop_entier(ligne_tour, c.entites_dans_poules);
  const int s = get_prop_entier(ligne_tour, c.entites_par_poule);
  const bool tous = d * get_prop_entier(ligne_tour, c.qualifies_par_poule) + q >= e;
  entites_dans_poules = e;
  nombre_lignes = longueur(lignes);

  // The rows on their entities; the fencers who fenced all their bouts.
  const std::vector<Alo*> finies = lignes_sur_entites(lignes);
  const int f = static_cast<int>(finies.size());

  // The rank among the finished fencers alone decides for some of them.
  int w = 0, u = 0;
  if (f > 0) grouper_entre_finis(finies, q, e, tous, w, u);

  // Tests on the fencer's own results.
  grouper_par_resultats(lignes, tous, d, q, e, s, w, u);

  // The line at present: the share of the qualifying places the ranked fencers hold. A
  // withdrawn fencer keeps the word of the withdrawal: he is on neither side of the line.
  const int ligne = e > f ? (e > 0 ? q * nombre_lignes / e : 0) : q;
  std::vector<Alo*> rangees;
  Alo* resultat = placer_sur_la_ligne(lignes, tous, e, f, ligne, rangees);

  if (!tous) {
    qualifier_par_ratio(rangees);
    indeterminer_rangs_partages(rangees);
  }
  liberer(lignes);
  return resultat;
}

}  // namespace valdore
