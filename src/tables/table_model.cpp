/*
 * Builds elimination tables as property objects holding numbered matches, works out their state,
 * and tells which tables of the formula's series are active, ready to be made or open to being
 * redone. The names sit in one static store that initialisation_donnees_tableaux fills and
 * charger_suites_tableaux refreshes, guided by the inactif flag of the descriptions.
 * init_si_besoin fills that store on first use and propagates results when tables had to be
 * created. The active names are also written to the competition, where tableaux_actifs reads them
 * when ouvertDuReseau() holds. The last functions turn table names stored on a document model into
 * table objects.
 */
#include "tables/table_model.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "tables/formula_access.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_store.h"

#include <algorithm>

namespace valdore {

Symbole* sym_nobody() { return TSYM(nobody); }

// ---- matches ----

Alo* matches_tableau(Alo* tableau) { return get_prop(tableau, TSYM(les_matches)); }

// Match numbers count from 1 while list positions count from 0; a number below 1 gives nil.
Alo* match_no(Alo* tableau, int n) {
  return n >= 1 ? nieme(matches_tableau(tableau), n - 1) : nullptr;
}

Alo* liste_match(Alo* match) { return get_prop(match, TSYM(match)); }

// The head of the list is held in a local, so a replaced head would not reach the caller: use it
// on a match list that already has its cells.
void poser(Alo* liste, int position, Alo* valeur) {
  Alo* l = liste;
  mettre_nieme(l, position, valeur);
}

// Stricter than match_sans_exempt: both places must hold a competitor, whereas the other only asks
// that neither holds nobody.
bool match_a_deux_tireurs(Alo* liste) {
  return est_competiteur(nieme(liste, M_TIREUR1)) && est_competiteur(nieme(liste, M_TIREUR2));
}

bool match_sans_exempt(Alo* liste) {
  return !est_nobody(nieme(liste, M_TIREUR1)) && !est_nobody(nieme(liste, M_TIREUR2));
}

Alo* vainqueur_match(Alo* liste) { return nieme(liste, M_VAINQUEUR); }

// Gives nil both for a match without a winner and for one won by nobody. calcul_etat_tableau uses
// the raw winner instead, so that a match won by nobody still counts as decided.
Alo* vainqueur_reel(Alo* liste) {
  Alo* v = vainqueur_match(liste);
  return est_nobody(v) ? nullptr : v;
}

// Three answers to tell apart: nil while there is no winner, the loser when his own result is an
// integer, and nobody otherwise. A loser whose result is not a number is therefore not returned as
// a competitor.
Alo* battu_match(Alo* liste) {
  Alo* v = nieme(liste, M_VAINQUEUR);
  if (!v) return nullptr;
  Alo* a = nieme(liste, M_TIREUR1);
  Alo* b = nieme(liste, M_TIREUR2);
  if (v == a && est_entier(nieme(liste, M_RESULTAT2))) return b;
  if (v == b && est_entier(nieme(liste, M_RESULTAT1))) return a;
  return sym_nobody();
}

// ---- seeding ----

std::vector<int> ordre_placement(int n) {
  // The order has at least two places, so the loop starts from a valid pair even for n of 0 or 1.
  const int total = std::max(2, puissance2_superieure(n));
  std::vector<int> ordre{1, 2};
  // Each pass doubles the order by giving every seed s the opponent 2 * taille + 1 - s, so both
  // ranks of a first-round match have the same sum. From 1, 2 comes 1, 4, 3, 2, then 1, 8, 5, 4,
  // 3, 6, 7, 2, where each pair adds up to 9. Swapping the pair on every second place puts seeds 1
  // and 2 at opposite ends.
  for (int taille = 2; taille < total; taille *= 2) {
    std::vector<int> suivant;
    suivant.reserve(static_cast<size_t>(taille) * 2);
    for (size_t k = 0; k < ordre.size(); ++k) {
      const int s = ordre[k];
      const int autre = 2 * taille + 1 - s;
      // Places are counted from 1: place k+1 is odd when k is even.
      if (k % 2 == 0) {
        suivant.push_back(s);
        suivant.push_back(autre);
      } else {
        suivant.push_back(autre);
        suivant.push_back(s);
      }
    }
    ordre.swap(suivant);
  }
  return ordre;
}

// With tables by level, the seeding pattern of one block is repeated down the table, shifted by
// the block size, so that a block holds consecutive ranks. For 8 places in blocks of 4 the order
// is 1, 4, 3, 2, 5, 8, 7, 6. A level of fewer than two tables falls back to the plain order.
std::vector<int> ordre_placement_par_niveau(int n) {
  if (!avec_tableaux_par_niveau() || nb_tableaux_par_niveau() < 2) return ordre_placement(n);
  const int total = std::max(2, puissance2_superieure(n));
  const int b = std::min(total, puissance2_superieure(nb_tableaux_par_niveau()));
  const std::vector<int> bloc = ordre_placement(b);
  std::vector<int> ordre;
  ordre.reserve(static_cast<size_t>(total));
  for (int c = 0; c < total; c += b)
    for (int s : bloc) ordre.push_back(c + s);
  return ordre;
}

Alo* creer_matches_tableau(int n) {
  const std::vector<int> ordre = ordre_placement_par_niveau(n);
  Alo* r = nullptr;
  // Going from the last pair to the first lets cons build the list in playing order. The order has
  // an even number of places, so the unsigned index lands exactly on 0 and does not wrap.
  for (size_t i = ordre.size(); i >= 2; i -= 2) {
    Alo* m = liste7(nullptr, nullptr, nullptr, nullptr, nullptr, IntToEnt(ordre[i - 2]),
                    IntToEnt(ordre[i - 1]));
    r = cons(m, r);
  }
  return r;
}

// ---- tables ----

Alo* matches_vides_tableau(int taille) {
  Alo* listes = creer_matches_tableau(taille);
  Alo* matches = nullptr;
  int numero = 0;
  bool sans_rang = false;
  for (Alo* c = listes; c; c = cdr(c)) {
    Alo* m = creer_objet();
    put_prop(m, TSYM(match_tableau), sym_classe());
    put_prop(m, car(c), TSYM(match));
    put_prop(m, IntToEnt(++numero), TSYM(numero));
    if (!nieme(car(c), M_RANG1) || !nieme(car(c), M_RANG2)) sans_rang = true;
    matches = add(matches, m);
  }
  // The match objects now hold the inner seven-element lists; only the outer list that carried
  // them is given up here.
  liberer_cellules(listes);
  // Fills in the ranks if any was absent: match k, counted from 0, takes places 2k and 2k + 1 of
  // the order. With an order of 1, 4, 3, 2 the second match gets ranks 3 and 2.
  if (sans_rang) {
    const std::vector<int> ordre = ordre_placement_par_niveau(taille);
    int k = 0;
    for (Alo* c = matches; c; c = cdr(c), ++k) {
      poser(liste_match(car(c)), M_RANG1, IntToEnt(ordre[static_cast<size_t>(2 * k)]));
      poser(liste_match(car(c)), M_RANG2, IntToEnt(ordre[static_cast<size_t>(2 * k + 1)]));
    }
  }
  return matches;
}

// The size comes from the description or, when that is zero or less, from the table's name. Gives
// nil for a size outside 2..taille_max, so callers must test the result; creer_tableaux_vides does
// so before caching it.
Alo* creer_tableau(Alo* description, int taille_max) {
  Alo* nom = get_prop(description, sym_nom());
  int taille = get_prop_entier(description, TSYM(taille));
  if (taille <= 0) {
    Symbole* s = nullptr;
    decomposer_nom_tableau(nom, s, taille);
  }
  if (taille < 2 || taille > taille_max) return nullptr;
  Alo* t = creer_objet();
  put_prop(t, IntToEnt(1), TSYM(numSave));
  put_prop(t, IntToEnt(1), TSYM(numSaveCopie));
  put_prop(t, AloToSym(nom), sym_nom());
  put_prop(t, IntToEnt(taille), TSYM(taille));
  put_prop(t, TSYM(vide), TSYM(etat));
  put_prop(t, matches_vides_tableau(taille), TSYM(les_matches));
  // The matches are attached before these two calls, so whatever reacts to them finds a complete
  // table.
  tableau_modifie(t, "creer_tableau");
  crochets_tableaux().creer_matchs_gen_tableau(t, -1);
  return t;
}

// Not a pure query even when stocker is false: it clears outdated bloque marks and rewrites the
// percentages on the table. stocker only decides whether the state itself is saved.
EtatTableau calcul_etat_tableau(Alo* tableau, bool stocker) {
  int bloques = 0, verifies = 0, avec_exempt = 0, non_finis = 0, compositions = 0, sans_exempt = 0;
  bool tous_gagnes = true, rien_place = true, aucun_reel = true;
  Symbole* k_bloque = TSYM(bloque);
  Symbole* k_tireur = TSYM(tireur);
  const bool equipes = est_par_equipes();
  for (Alo* c = matches_tableau(tableau); c; c = cdr(c)) {
    Alo* m = car(c);
    Alo* l = liste_match(m);
    const bool reel = match_a_deux_tireurs(l);
    Alo* v = nieme(l, M_VAINQUEUR);
    const int b = get_prop_entier(m, k_bloque);
    // A bloque mark holds only for a match with two competitors and a winner; once either is gone,
    // the mark is reset so that it does not come back with a later result.
    if ((!reel || !v) && b != 0) put_prop(m, IntToEnt(0), k_bloque);
    const int bloc = (!reel || !v) ? 0 : b;
    if (bloc == 1) ++bloques;
    if (bloc == 2) ++verifies;
    Alo* a = nieme(l, M_TIREUR1);
    Alo* d = nieme(l, M_TIREUR2);
    if (est_nobody(a) || est_nobody(d)) {
      ++avec_exempt;
    } else {
      ++sans_exempt;
      if (!v) ++non_finis;
      if (equipes) {
        // The tireur property holds one entry per side, so a match adds up to two line-ups to the
        // count.
        Alo* t = get_prop(m, k_tireur);
        if (car(t)) ++compositions;
        if (car(cdr(t))) ++compositions;
      }
    }
    if (!v) tous_gagnes = false;
    if (est_competiteur(a) || est_competiteur(d)) rien_place = false;
    if (reel) aucun_reel = false;
  }
  EtatTableau r;
  // The tests run from weakest to strongest and the last that holds wins. A table whose matches
  // were all won by nobody is thus termine, while etat_place still says vide because no competitor
  // was placed.
  r.etat = TSYM(vide);
  if (!rien_place) r.etat = TSYM(preparation);
  if (!aucun_reel) r.etat = TSYM(en_cours);
  if (tous_gagnes) r.etat = TSYM(termine);
  r.etat_place = rien_place ? TSYM(vide) : r.etat;
  const int n = sans_exempt;
  // Percentages leave out matches against nobody, and n of 0 gives 0 instead of a division by
  // zero. With 8 matches, 2 of them against nobody and 3 of the others unfinished, plein is (6 -
  // 3) * 100 / 6 = 50.
  put_prop(tableau, IntToEnt(n ? (n - non_finis) * 100 / n : 0), TSYM(plein));
  put_prop(tableau, IntToEnt(n ? bloques * 100 / n : 0), TSYM(nbBloques));
  put_prop(tableau, IntToEnt(n ? verifies * 100 / n : 0), TSYM(nbVerifies));
  // The factor is 50 because a match has two line-ups: 6 matches with all 12 line-ups give 12 * 50
  // / 6 = 100.
  if (equipes) put_prop(tableau, IntToEnt(n ? compositions * 50 / n : 0), TSYM(nbEquipesComposees));
  Alo* etat = get_prop(tableau, TSYM(etat));
  Alo* copie = get_prop(tableau, TSYM(etatcopie));
  // The state is kept twice, in etat and etatcopie, and a difference in either counts as a change.
  // If etat is termine but etatcopie is en_cours, a newly computed termine still sets both
  // etat_change and fini_change, and storing brings the two back together.
  r.etat_change = etat != r.etat || copie != r.etat;
  const bool etait_fini = etat == TSYM(termine) && copie == TSYM(termine);
  const bool etait_un_peu_fini = etat == TSYM(termine) || copie == TSYM(termine);
  r.fini_change = r.etat == TSYM(termine) ? !etait_fini : etait_un_peu_fini;
  if (stocker && r.etat_change) {
    put_prop(tableau, r.etat, TSYM(etat));
    put_prop(tableau, r.etat, TSYM(etatcopie));
    tableau_modifie(tableau, "calcul_etat_tableau");
  }
  return r;
}

// Accepts a table name or an object carrying one, and reads the state stored on the table without
// computing it again.
Alo* etat_tableau(Alo* nom_ou_description) {
  Alo* nom =
      est_objet(nom_ou_description) ? get_prop(nom_ou_description, sym_nom()) : nom_ou_description;
  return get_prop(get_tableau(nom), TSYM(etat));
}

// ---- the tables data ----

namespace {

// tous is filled only by initialisation_donnees_tableaux, and being empty is what tells
// init_si_besoin to run. actifs can be filled earlier, by charger_suites_tableaux alone.
struct DonneesTableaux {
  std::vector<Alo*> tous;    // every table name of the formula (symbols)
  std::vector<Alo*> actifs;  // the active table names
};

DonneesTableaux& donnees() {
  static DonneesTableaux d;
  return d;
}

bool inactif(Alo* description) { return get_prop(description, TSYM(inactif)) != nullptr; }

// Walks backwards because cons adds at the front; the new list keeps the order of the vector.
Alo* liste_de(const std::vector<Alo*>& noms) {
  Alo* l = nullptr;
  for (auto it = noms.rbegin(); it != noms.rend(); ++it) l = cons(*it, l);
  return l;
}

void ecrire_actifs_competition() {
  Alo* c = competition_courante();
  if (!c) return;
  put_prop(c, liste_de(donnees().actifs), TSYM(tableauxActifs));
}

}  // namespace

Alo* clastab_initial() { return classement_stocke("clastab_initial"); }

// The max_min list holds the maximum first. With (64 8), 8 to 64 are accepted, bounds included; an
// object without such a list sets no limit.
bool dans_max_min(Alo* objet, int n) {
  Alo* mm = get_prop(objet, StrToSym("max_min"));
  if (!consp(mm)) return true;
  const int max = nieme_entier(mm, 0);
  const int min = nieme_entier(mm, 1);
  return n >= min && n <= max;
}

std::vector<Alo*> tableaux_actifs() {
  if (ouvertDuReseau()) {
    std::vector<Alo*> r;
    for (Alo* c = get_prop(competition_courante(), TSYM(tableauxActifs)); c; c = cdr(c))
      r.push_back(car(c));
    return r;
  }
  // Loads on first use; the argument 0 keeps any table from being made inactive for its size.
  if (donnees().actifs.empty()) charger_suites_tableaux(0);
  return donnees().actifs;
}

const std::vector<Alo*>& tous_les_tableaux() { return donnees().tous; }

bool est_tableau_actif(Alo* nom) {
  for (Alo* a : tableaux_actifs())
    if (memes_noms(a, nom)) return true;
  return false;
}

// n is the number of entities to place, or 0 to leave sizes out of it. Tables too large for n
// become inactive, but smaller ones keep the flag they had: a larger n on a later call does not
// reactivate them.
void charger_suites_tableaux(int n) {
  std::vector<Alo*> retenus;
  std::vector<std::string> incoherents;
  bool inactif_change = false;
  bool premiere = true;
  for (Alo* serie : suites_tableaux()) {
    // Entities exempted from the first series are taken off before rounding: 50 entities with 4
    // exempted leave 46, rounded to 64, so a table of 128 becomes inactive. The rounded value also
    // serves for the series that follow.
    if (premiere && n > 0)
      n = puissance2_superieure(std::max(n - get_prop_entier(serie, TSYM(entites_exemptees)), 2));
    Alo* noms = tableaux_suite(serie);
    for (Alo* c = noms; c; c = cdr(c)) {
      Alo* d = description_tableau_de(car(c));
      if (!d) {
        // A name without a description is left out and collected for the message below; the rest
        // of the series still loads.
        incoherents.push_back(nom_majuscule(car(c)));
        continue;
      }
      const bool avant = inactif(d);
      if (n > 0 && get_prop_entier(d, TSYM(taille)) > n) put_prop(d, sym_vrai(), TSYM(inactif));
      // Comes after the size test so that it has the last word: the final table of the first
      // series stays active however few entities there are.
      if (premiere && !cdr(c)) put_prop(d, nullptr, TSYM(inactif));
      // Compared after both writes, so a flag set and then cleared in the same pass does not
      // refresh the grids.
      if (avant != inactif(d)) inactif_change = true;
      if (!inactif(d)) retenus.push_back(d);
    }
    premiere = false;
  }
  // Description order: series ascending, then the larger table first.
  std::vector<Alo*> ordre = descriptions_tableaux();
  std::vector<Alo*> actifs;
  // Descriptions are matched by pointer, so the series and descriptions_tableaux() must give the
  // same objects.
  for (Alo* d : ordre)
    if (std::find(retenus.begin(), retenus.end(), d) != retenus.end())
      actifs.push_back(AloToSym(get_prop(d, sym_nom())));
  if (actifs != donnees().actifs) {
    donnees().actifs = actifs;
    ecrire_actifs_competition();
  }
  if (!incoherents.empty() && estPosteSeul()) {
    std::string liste;
    for (const std::string& i : incoherents) liste += (liste.empty() ? "" : " ") + i;
    const std::string l1 = "ERROR, " + texte("incoherence_formule") + " : " + liste;
    const std::string l2 =
        "### >>> " + texte(avant_tableaux() ? "charger_nouv_formule" : "retour_poule_par_svg");
    erreur_console(l1);
    console(l2);
    afficher_texte_aide_rouge(l1 + "\r" + l2);
  }
  if (inactif_change) crochets_tableaux().rafraichir_grilles_formule("T");
}

// Returns true when at least one table had to be created, which tells init_si_besoin to propagate.
// The entity count comes from the end of the pools before the tables, and from the initial ranking
// afterwards.
bool initialisation_donnees_tableaux(const std::string& appelant) {
  if (ouvertDuReseau()) return false;
  bool cree_global = false;
  if (avant_tableaux()) {
    charger_suites_tableaux(nb_entites_fin_poules());
  } else {
    charger_suites_tableaux(longueur(clastab_initial()));
  }
  donnees().tous.clear();
  std::vector<Alo*> actifs;
  // Relies on the inactif flags just updated by charger_suites_tableaux. The active list is then
  // built again to keep only names whose table object was obtained.
  for (Alo* d : descriptions_tableaux()) {
    Alo* nom = AloToSym(get_prop(d, sym_nom()));
    donnees().tous.push_back(nom);
    if (inactif(d)) continue;
    bool cree = false;
    Alo* t =
        get_tableau_via_cache_suite(nom, 300, appelant + " initialisation_donnees_tableaux", cree);
    if (cree) {
      cree_global = true;
      dvpt("initialisation_donnees_tableaux, création spéciale du tableau " + nom_majuscule(nom));
    }
    if (t) actifs.push_back(nom);
  }
  donnees().actifs = actifs;
  Alo* c = competition_courante();
  if (c) put_prop(c, liste_de(donnees().tous), TSYM(LesTableaux));
  ecrire_actifs_competition();
  return cree_global;
}

// The list of names is already filled when the propagation starts, so a nested call returns at
// once.
void init_si_besoin(const std::string& appelant) {
  if (!donnees().tous.empty()) return;
  if (initialisation_donnees_tableaux(appelant + " init_si_besoin")) {
    propager_tous_tableaux(false, false);
    marquer_modifiee();
  }
}

// Names and objects are emptied together; with tous empty, the next init_si_besoin builds
// everything again.
void vider_cache_tableaux() {
  donnees().tous.clear();
  donnees().actifs.clear();
  vider_objets_tableaux();
}

void creer_tableaux_vides() {
  vider_objets_tableaux();
  if (nb_suites_tableaux() == 0) return;
  for (Alo* d : descriptions_tableaux()) {
    // A description whose size is not within 2..256 yields no table and is skipped.
    Alo* t = creer_tableau(d, 256);
    if (t) mettre_tableau_en_cache(t);
  }
}

// Inactive tables are ignored. A series without an active table is vide, since that test comes
// first; one finished table beside an empty one gives en_cours.
Symbole* EtatSuiteTableau(Alo* serie) {
  if (avant_tableaux()) return TSYM(vide);
  init_si_besoin("EtatSuiteTableau");
  Alo* s = est_objet(serie) ? serie : suite_tableaux_de(serie);
  bool tous_vides = true, tous_finis = true;
  for (Alo* c = tableaux_suite(s); c; c = cdr(c)) {
    if (!est_tableau_actif(car(c))) continue;
    Alo* e = get_prop(get_tableau(car(c)), TSYM(etat));
    if (e != TSYM(vide) && e) tous_vides = false;
    if (e != TSYM(termine)) tous_finis = false;
  }
  if (tous_vides) return TSYM(vide);
  if (tous_finis) return TSYM(termine);
  return TSYM(en_cours);
}

// ---- series queries ----

std::vector<Alo*> suite_depuis_tableau(Alo* nom) {
  // The given table is included; the result is empty if its series does not contain it.
  std::vector<Alo*> r;
  bool vu = false;
  for (Alo* c = tableaux_suite(suite_du_tableau(nom)); c; c = cdr(c)) {
    if (memes_noms(car(c), nom)) vu = true;
    if (vu) r.push_back(car(c));
  }
  return r;
}

// Only the inactive tables at the start are skipped; later ones stay in. arret is included, but if
// it is one of those skipped, the list runs to the end of the series.
std::vector<Alo*> suite_a_partir_de(Alo* nom, Alo* arret) {
  std::vector<Alo*> r;
  for (Alo* n : suite_depuis_tableau(nom)) {
    if (r.empty() && inactif(description_tableau_de(n))) continue;
    r.push_back(n);
    if (arret && memes_noms(n, arret)) break;
  }
  return r;
}

std::vector<Alo*> tableaux_de_la_suite(Alo* nom) {
  std::vector<Alo*> r;
  for (Alo* c = tableaux_suite(suite_du_tableau(nom)); c; c = cdr(c)) r.push_back(car(c));
  return r;
}

std::vector<Alo*> premiers_tableaux_des_suites() {
  std::vector<Alo*> r;
  for (Alo* s : suites_tableaux()) {
    // A natural series gives its first table whether active or not, the others their first active
    // one.
    Alo* t = suite_naturelle(s) ? car(tableaux_suite(s)) : premier_tableau_actif(s);
    if (t) r.push_back(t);
  }
  return r;
}

namespace {

bool tableau_termine(Alo* nom) {
  return nom && get_prop(get_tableau(nom), TSYM(etat)) == TSYM(termine);
}

// Winners of a series are known once its last table is finished, losers of a table once that table
// is. Other kinds of origin do not hold the series back, and an origin without a table counts as
// unfinished.
bool origines_finies(Alo* serie) {
  for (Alo* c = get_prop(serie, TSYM(origines)); c; c = cdr(c)) {
    Alo* o = car(c);
    Alo* genre = car(o);
    if (genre == TSYM(vainqueurs_suite)) {
      if (!tableau_termine(dernier(tableaux_suite(suite_tableaux_de(cadr(o)))))) return false;
    } else if (genre == TSYM(battus_tableau)) {
      if (!tableau_termine(cadr(o))) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<Alo*> tableaux_a_faire() {
  std::vector<Alo*> r;
  for (Alo* s : suites_tableaux()) {
    if (suite_naturelle(s) || !tableaux_suite(s)) continue;
    Alo* t = premier_tableau_actif(s);
    if (!t) continue;
    // A table that was not loaded has no state, which differs from vide, so it is not offered
    // either.
    if (get_prop(get_tableau(t), TSYM(etat)) != TSYM(vide)) continue;
    if (origines_finies(s)) r.push_back(t);
  }
  return r;
}

std::vector<Alo*> tableaux_refaisables() {
  std::vector<Alo*> candidats;
  for (Alo* s : suites_tableaux()) {
    if (suite_naturelle(s)) continue;
    Alo* t = premier_tableau_actif(s);
    if (t && get_prop(get_tableau(t), TSYM(etat)) != TSYM(vide)) candidats.push_back(t);
  }
  std::vector<Alo*> r;
  for (Alo* t : candidats) {
    // A started table is dropped when its classe_Apres list names a started table: if A names B
    // and both have begun, only B is returned. When this would drop them all, the full list of
    // candidates is returned instead.
    Alo* apres = get_prop(description_tableau_de(t), TSYM(classe_Apres));
    bool nomme = false;
    for (Alo* autre : candidats)
      for (Alo* c = apres; c; c = cdr(c))
        if (memes_noms(car(c), autre)) nomme = true;
    if (!nomme) r.push_back(t);
  }
  return r.empty() ? candidats : r;
}

// courant is both read and updated. In a series 32, 16, 8 with nom the 16, a current 16 or 8
// stays, while 32 moves on to 8; after the last table, nom itself is shown. False leaves courant
// untouched.
bool tableau_suivant_a_montrer(Alo* nom, Alo*& courant) {
  if (!est_tableau_actif(nom)) return false;
  for (Alo* n : suite_depuis_tableau(nom))
    if (memes_noms(n, courant)) return true;
  Alo* suivant = tableau_suivant(nom);
  courant = suivant ? suivant : nom;
  return true;
}

// Reads the losers' destination on the table twice the size of b in the same series: for a b of
// 16, that of the 32. a serves only to rule out the case where both are the same table.
Alo* destination_battus_du_precedent(Alo* a, Alo* b) {
  if (memes_noms(a, b)) return nullptr;
  Alo* db = description_tableau_de(b);
  if (!get_prop(db, TSYM(rang_premier_vainqueur))) return nullptr;
  Symbole* serie = nullptr;
  int taille = 0;
  decomposer_nom_tableau(b, serie, taille);
  return get_prop(description_tableau_de(nom_tableau(serie, taille * 2)), TSYM(destination_battus));
}

void activer_a_partir_de(Alo* nom) {
  bool vu = false;
  for (Alo* n : tableaux_de_la_suite(nom)) {
    if (memes_noms(n, nom)) vu = true;
    put_prop(description_tableau_de(n), vu ? nullptr : sym_vrai(), TSYM(inactif));
  }
  crochets_tableaux().rafraichir_grilles_formule("T");
  // Called after the flags are set, with 0 so that no size test overrides them, to rebuild the
  // active list from them.
  charger_suites_tableaux(0);
}

// ---- document support ----

void preparer_liste_tableaux_a_imprimer(Alo* modele) {
  Alo* blocs = get_prop(modele, TSYM(liste_tab_a_imp));
  // At least one block is handled even without a block list. Keys end in the block number: block 2
  // reads nomsTableauxGauche2 and writes tableauxGauche2.
  const int c = std::max(1, consp(blocs) ? longueur(blocs) : 1);
  static const char* const paires[4][2] = {{"lesNomstableaux", "lesTableaux"},
                                           {"nomsTableauxGauche", "tableauxGauche"},
                                           {"nomsTableauxDessous", "tableauxDessous"},
                                           {"nomsTableauxDessousGauche", "tableauxDessousGauche"}};
  for (int k = 1; k <= c; ++k)
    for (const auto& p : paires)
      charger_liste_tableaux_document(modele, StrToSym(p[0] + std::to_string(k)),
                                      StrToSym(p[1] + std::to_string(k)), false,
                                      get_prop(modele, TSYM(arbitre)) != nullptr);
}

// Names may be a list or a text of words; a table that cannot be obtained is skipped. The list of
// objects ends with a summary of the round after the last table, and is stored even when nil,
// replacing the previous one.
void charger_liste_tableaux_document(Alo* modele, Alo* cle_noms, Alo* cle_objets, bool drapeau,
                                     bool arbitres) {
  std::vector<Alo*> noms;
  Alo* v = get_prop(modele, cle_noms);
  if (consp(v)) {
    for (Alo* c = v; c; c = cdr(c)) noms.push_back(car(c));
  } else if (v) {
    Alo* mots = StrToListeMots(AloToTexte(v));
    for (Alo* c = mots; c; c = cdr(c)) noms.push_back(AloToSym(car(c)));
    liberer(mots);
  }
  Alo* objets = nullptr;
  Alo* dernier_tableau = nullptr;
  for (Alo* n : noms) {
    Alo* t = get_tableau_via_cache(n, 5, "relit_tableaux");
    if (!t) continue;
    objets = add(objets, t);
    dernier_tableau = t;
  }
  if (dernier_tableau) {
    Alo* resume = creer_objet();
    Alo* paires = nullptr;
    // Absent winners are kept as nil so that the pairs stay aligned with the bracket. Four matches
    // give pairs 1 and 2; a single match gives one pair completed by non_match.
    std::vector<Alo*> elements;
    for (Alo* c = matches_tableau(dernier_tableau); c; c = cdr(c))
      elements.push_back(arbitres ? car(c) : vainqueur_match(liste_match(car(c))));
    for (size_t i = 0; i < elements.size(); i += 2) {
      Alo* m = creer_objet();
      Alo* second = i + 1 < elements.size() ? elements[i + 1] : static_cast<Alo*>(TSYM(non_match));
      put_prop(m, liste2(elements[i], second), TSYM(match));
      put_prop(m, IntToEnt(static_cast<int>(i / 2) + 1), TSYM(numero));
      paires = add(paires, m);
    }
    put_prop(resume, paires, TSYM(les_matches));
    objets = add(objets, resume);
  }
  put_prop(modele, objets, cle_objets);
}

}  // namespace valdore
