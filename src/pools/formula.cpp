// The formula's lookups, table names, numbers and texts, and the phase state.
#include "pools/formula.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "pools/formula_keys.h"
#include "services/table_services.h"
#include "services/web_services.h"

namespace valdore {

// Answers questions about the formula by reading the formula object and the entity tables again at
// each lookup, so a lookup sees an edit as soon as the row holds it. A table may be given as a
// name, a description or sometimes a series letter; it is first reduced to a series letter and a
// name, the letter finds the series row, and the row's LesTableaux list supplies the order of the
// tables. The phase is read from three keys of the formula and written back through one function
// that stores and signals differences. Small helpers split table names, round to powers of two and
// build the display texts.
const ClesFormule& cles_formule() {
  static const ClesFormule k;
  return k;
}

namespace {

const ClesFormule& k() { return cles_formule(); }

// The rows of a formula class in grid order, without making a list.
template <class F>
void pour_chaque_ligne(Alo* classe, F f) {
  // The row count is taken once, before the loop, so the callback must not add or remove rows. Row
  // 0 is skipped, and the callback returns false to stop the walk early.
  TFicheEntites* t = fiche_table(classe);
  if (!t) return;
  const int n = t->nb_lignes();
  for (int i = 1; i < n; ++i)
    if (Alo* e = t->entite(i)) {
      if (!f(e)) return;
    }
}

// The letter of a series row: its nomSy, or before any check its nom in lower case.
Alo* lettre_suite(Alo* s) {
  if (Alo* l = get_prop(s, k().nomSy)) return l;
  Alo* nom = get_prop(s, sym_nom());
  return nom ? StrToSym(minuscules(AloToTexte(nom))) : nullptr;
}

// The series letter of a value: a series row (its nomSy), a description (its suite), a
// table name (its first character) or a letter.
Alo* lettre_de(Alo* v) {
  if (!v) return nullptr;
  if (est_objet(v)) {
    // A series row is recognised by its class, or by a nomSy when the class does not tell. It must
    // be tested before the description case, because both are objects and both carry a nom.
    if (get_prop(v, sym_classe()) == k().suite_tableaux || get_prop(v, k().nomSy))
      return lettre_suite(v);
    if (Alo* s = get_prop(v, k().suite)) return s;
    // A description whose suite has not been written yet still yields a letter, taken from its
    // name: a32 gives a.
    return suite_du_nom_tableau(get_prop(v, sym_nom()));
  }
  return suite_du_nom_tableau(v);
}

// The name symbol of a table name or description.
Alo* nom_de(Alo* t) {
  if (est_objet(t)) return get_prop(t, sym_nom());
  return t;
}

bool meme_nom(Alo* a, Alo* b) {
  if (!a || !b) return false;
  // The pointer test answers at once for the same symbol; the text comparison lets A32 match a32
  // and a text match a symbol. Two absent names do not count as equal, so a failed lookup cannot
  // match another one.
  return a == b || minuscules(AloToTexte(a)) == minuscules(AloToTexte(b));
}

// The cell of LesTableaux holding the table; nil when absent.
Alo* cellule_dans(Alo* tableaux, Alo* nom) {
  // The cell is returned rather than its value, so that callers can go on along the list from it:
  // tableau_suivant takes the next element, and comparer_tableaux searches what follows.
  for (Alo* c = tableaux; c; c = cdr(c))
    if (meme_nom(car(c), nom)) return c;
  return nullptr;
}

bool est_actif(Alo* nom, Alo* actifs) {
  for (Alo* c = actifs; c; c = cdr(c))
    if (meme_nom(car(c), nom)) return true;
  return false;
}

std::string texte_minuscule_competition(Alo* cle) {
  // Trimming and lower case let the callers compare with plain lower-case literals such as "fie".
  return minuscule_trim(AloToTexte(get_prop(competition_courante(), cle)));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The formula object

Alo* formule_courante() {
  Alo* f = val_symbole(k().ma_formule);
  return est_objet(f) ? f : nullptr;
}

Alo* nouvelle_formule() {
  Alo* f = nouvel_objet(k().formule);
  // The value comes before the key in put_prop, here and throughout.
  put_prop(f, k().debut, k().etat);
  setqq(k().ma_formule, f);
  return f;
}

// ---------------------------------------------------------------------------------------
// Phase state

void etat_formule(Alo*& phase, Alo*& etape, int& tour) {
  Alo* f = formule_courante();
  phase = get_prop(f, k().etat);
  // An absent etat is replaced for the caller but not stored; etat_courant still answers nil in
  // that case, which is why dernier_tour_par_niveau_courant tests for both.
  if (!phase) phase = k().debut;
  etape = get_prop(f, k().etatTour);
  tour = get_prop_entier(f, k().nutour);
  if (!etape && (phase == k().poules || phase == k().tableaux)) tracer("### etatTour=nil");
}

void etat_formule(Symbole*& phase, Symbole*& etape, int& tour) {
  Alo* p = nullptr;
  Alo* e = nullptr;
  etat_formule(p, e, tour);
  // A stored value that is not a symbol comes out as nil, so the cast is made on real symbols.
  phase = est_symbole(p) ? static_cast<Symbole*>(p) : nullptr;
  etape = est_symbole(e) ? static_cast<Symbole*>(e) : nullptr;
}

Alo* etat_courant() { return get_prop(formule_courante(), k().etat); }

bool en_phase_poules() { return etat_courant() == k().poules; }

int tour_courant() { return get_prop_entier(formule_courante(), k().nutour); }

int tour_ou_dernier() {
  Alo* e = etat_courant();
  // Once the pools are over, nutour no longer says which round of pools to look at, so the last
  // round stands in for it.
  if (e == k().tableaux || e == k().termine) return nb_tours_poules();
  return tour_courant();
}

bool fixer_etat_formule(Alo* phase, Alo* etape, int tour) {
  // This answer comes before any look at the formula, so such a station gets true even without a
  // formula object.
  if (estAuxiliaireOuDiapo()) return true;
  Alo* f = formule_courante();
  if (!f) return false;
  bool ecrit = false;
  if (get_prop(f, k().etat) != phase) {
    put_prop(f, phase, k().etat);
    ecrit = true;
  }
  if (get_prop(f, k().etatTour) != etape) {
    put_prop(f, etape, k().etatTour);
    ecrit = true;
  }
  // A nutour that is missing or not an integer is rewritten, except when it is missing and the
  // wanted round is 0: absent already reads as 0, and storing it would signal a change that is
  // none.
  if (!est_entier(get_prop(f, k().nutour)) || get_prop_entier(f, k().nutour) != tour) {
    if (get_prop(f, k().nutour) || tour != 0) {
      put_prop(f, IntToEnt(tour), k().nutour);
      ecrit = true;
    }
  }
  if (!ecrit) return false;
  // The marks come after the three writes, so whatever reacts to the signal finds the complete
  // triple, and a call that changes nothing signals nothing.
  marquer_modifiee();
  signaler_changement_etat();
  return true;
}

// ---------------------------------------------------------------------------------------
// Rounds

int nb_tours_poules() { return nb_entites(k().tour_de_poules); }

Alo* tour_de_poules_no(int n) {
  if (n < 1 || n > nb_tours_poules()) return nullptr;
  return entite_ligne(k().tour_de_poules, n);
}

int nb_poules_tour(int n) { return get_prop_entier(tour_de_poules_no(n), k().nombre_poules); }

int nb_entites_fin_poules() {
  const int n = nb_tours_poules();
  // Without rounds nobody is eliminated in pools, so the number entered in the formula is also the
  // number leaving them.
  if (n == 0) return get_prop_entier(formule_courante(), k().nombre_entites);
  return get_prop_entier(tour_de_poules_no(n), k().entites_fin);
}

bool avec_dernier_tour_par_niveau() {
  return get_prop(formule_courante(), k().dernier_tour_par_niveau) == k().oui;
}

bool est_dernier_tour_par_niveau(int n) {
  return avec_dernier_tour_par_niveau() && n == nb_tours_poules();
}

bool dernier_tour_par_niveau_courant() {
  if (!avec_dernier_tour_par_niveau()) return false;
  Alo* e = etat_courant();
  const int tours = nb_tours_poules();
  if (e == k().poules) return tour_courant() == tours;
  // Before the start, the round to come is the first one, which is the last one exactly when there
  // is a single round.
  if (!e || e == k().debut) return tours == 1;
  return false;
}

std::string texte_dernier_tour_par_niveau() { return texte("dernier_tour_par_niveau"); }

bool formule_vide() { return nb_tours_poules() == 0 && nb_suites_tableaux() == 0; }

// ---------------------------------------------------------------------------------------
// Series and tables

int nb_suites_tableaux() { return nb_entites(k().suite_tableaux); }

Alo* suite_tableaux_de(Alo* lettre) {
  if (!lettre) return nullptr;
  Alo* trouvee = nullptr;
  pour_chaque_ligne(k().suite_tableaux, [&](Alo* s) {
    // The letters are compared loosely, not by pointer. Returning false ends the walk, so the
    // first match in grid order wins when two series share a letter.
    if (egal_souple_alo(lettre_suite(s), lettre)) {
      trouvee = s;
      return false;
    }
    return true;
  });
  return trouvee;
}

int ligne_suite_tableaux(Alo* lettre) {
  int ligne = 0, trouvee = -1;
  pour_chaque_ligne(k().suite_tableaux, [&](Alo* s) {
    // The count goes up before the test, so the first series gives 1, in line with grid rows that
    // start at 1.
    ++ligne;
    if (lettre && egal_souple_alo(lettre_suite(s), lettre)) {
      trouvee = ligne;
      return false;
    }
    return true;
  });
  return trouvee;
}

int nb_suites_non_naturelles() {
  int n = 0;
  pour_chaque_ligne(k().suite_tableaux, [&](Alo* s) {
    // A series with no criterion at all also counts here, since nil differs from
    // progression_naturelle.
    if (get_prop(s, k().critere_constitution) != k().progression_naturelle) ++n;
    return true;
  });
  return n;
}

Alo* description_tableau_de(Alo* nom) {
  if (!nom) return nullptr;
  if (est_objet(nom)) return nom;
  TFicheEntites* t = fiche_table(k().description_tableau);
  if (!t) return nullptr;
  return t->entite(t->ligne_index_nom(AloToTexte(nom)));
}

Alo* suite_du_tableau(Alo* tableau) { return suite_tableaux_de(lettre_de(tableau)); }

Alo* tableau_suivant(Alo* tableau) {
  // The table itself may be a name or a description; both its series and its place in the list are
  // found from it. A table missing from the list has no successor.
  Alo* c = cellule_dans(get_prop(suite_du_tableau(tableau), k().LesTableaux), nom_de(tableau));
  return c ? car(cdr(c)) : nullptr;
}

Alo* tableau_suivant_actif(Alo* tableau) {
  Alo* s = tableau_suivant(tableau);
  return s && est_actif(s, services_tableaux().tableaux_actifs()) ? s : nullptr;
}

Alo* premier_tableau_actif(Alo* suite) {
  // The active list is fetched once and scanned for each table of the series; the series order
  // decides which one is first, not the order of the active list.
  Alo* actifs = services_tableaux().tableaux_actifs();
  for (Alo* c = get_prop(suite, k().LesTableaux); c; c = cdr(c))
    if (est_actif(car(c), actifs)) return car(c);
  return nullptr;
}

Alo* premier_tableau_actif_de_suite(Alo* lettre_ou_nom) {
  return premier_tableau_actif(suite_tableaux_de(lettre_de(lettre_ou_nom)));
}

bool est_premier_tableau_actif(Alo* tableau) {
  // False when the series has no active table, because meme_nom refuses an absent name.
  return meme_nom(premier_tableau_actif_de_suite(tableau), nom_de(tableau));
}

Alo* tableau_actif_precedent(Alo* tableau) {
  Alo* actifs = services_tableaux().tableaux_actifs();
  Alo* nom = nom_de(tableau);
  if (!est_actif(nom, actifs)) return nullptr;
  Alo* precedent = nullptr;
  // The match is tested before precedent is updated, so a table is never its own predecessor. With
  // LesTableaux (a32 a16 a8) and a32 and a8 active, a8 gives a32, since a16 is passed over, and
  // a32 gives nil.
  for (Alo* c = get_prop(suite_du_tableau(tableau), k().LesTableaux); c; c = cdr(c)) {
    if (meme_nom(car(c), nom)) return precedent;
    if (est_actif(car(c), actifs)) precedent = car(c);
  }
  return nullptr;
}

Alo* dernier_tableau_de_suite(Alo* lettre_ou_nom) {
  return dernier(get_prop(suite_tableaux_de(lettre_de(lettre_ou_nom)), k().LesTableaux));
}

bool est_dernier_tableau(Alo* tableau) {
  return meme_nom(dernier_tableau_de_suite(tableau), nom_de(tableau));
}

void exemptes_et_qualifies_tableau(Alo* tableau, int& exemptes, int& qualifies) {
  Alo* s = suite_du_tableau(tableau);
  // The last table sends out what the series qualifies, which need not be half its size. A
  // qualifies of 0 counts as 1, since a final still has a winner.
  if (s && meme_nom(dernier(get_prop(s, k().LesTableaux)), nom_de(tableau))) {
    exemptes = get_prop_entier(s, k().entites_exemptees);
    qualifies = std::max(get_prop_entier(s, k().qualifies), 1);
    return;
  }
  Alo* nom = nullptr;
  int taille = 0;
  // The size is read from the name, not from the taille key: a16 gives 0 exempted and 8 qualified.
  decomposer_nom_tableau(nom_de(tableau), nom, taille);
  exemptes = 0;
  qualifies = taille / 2;
}

Alo* premier_tableau_des_battus(Alo* tableau) {
  Alo* d = description_tableau_de(tableau);
  Alo* battus = get_prop(d, k().destination_battus);
  if (!battus || !suite_naturelle(battus)) return nullptr;
  // The answer is the head of the receiving series, which can differ from the destination stored
  // on the table.
  return car(get_prop(suite_du_tableau(battus), k().LesTableaux));
}

bool suite_naturelle(Alo* tableau) {
  Alo* s = suite_du_tableau(tableau);
  return s && get_prop(s, k().critere_constitution) == k().progression_naturelle;
}

int comparer_tableaux(Alo* t1, Alo* t2) {
  Alo* n1 = nom_de(t1);
  Alo* n2 = nom_de(t2);
  if (meme_nom(n1, n2)) return 0;
  Alo* s1 = lettre_de(n1);
  Alo* s2 = lettre_de(n2);
  // The magnitude tells the two cases apart: 2 means different series, 1 means the same series.
  if (!egal_souple_alo(s1, s2)) return inf(s1, s2) ? -2 : 2;
  Alo* c1 = cellule_dans(get_prop(suite_tableaux_de(s1), k().LesTableaux), n1);
  // The search for t2 starts at t1's cell, so finding it means t2 comes later. With (a32 a16 a8),
  // a32 against a8 gives -1 and a8 against a32 gives 1.
  return c1 && cellule_dans(c1, n2) ? -1 : 1;
}

std::string nom_phase_tableau(Alo* tableau) {
  if (!tableau) return std::string();
  if (avec_tableaux_par_niveau()) {
    Alo* nom = nom_de(tableau);
    if (!nom) return std::string();
    int numero = 0;
    Alo* premier = car(services_tableaux().tableaux_actifs());
    Alo* s = suite_du_tableau(nom);
    Alo* depuis = cellule_dans(get_prop(s, k().LesTableaux), premier);
    // Phases are counted from the first active table, over at most nb_niveaux_tableaux tables.
    // With 8 tables per level the limit is 3; if a32 is the first active table, a32, a16 and a8
    // are phases 1, 2 and 3. The number stays 0 for a table outside that span or in another series
    // than the first active table.
    const int max = nb_niveaux_tableaux();
    int position = 0;
    for (Alo* c = depuis; c && position < max; c = cdr(c), ++position)
      if (meme_nom(car(c), nom)) {
        numero = position + 1;
        break;
      }
    return texte_maj("phase") + " " + std::to_string(numero);
  }
  Alo* d = description_tableau_de(tableau);
  return majuscule_initiale(AloToTexte(get_prop(d, k().nom_etendu)));
}

int nb_classes_fin() {
  int n = 0;
  if (nb_suites_tableaux() > 0) {
    // The active table whose winners form ranking group 1 gives the count; if several do, the last
    // one in the list decides. The groups and counts are those written by the formula checks.
    for (Alo* c = get_prop(competition_courante(), k().tableauxActifs); c; c = cdr(c)) {
      Alo* d = description_tableau_de(car(c));
      if (get_prop_entier(d, k().groupe_clasmt_vainqueur) == 1)
        n = get_prop_entier(d, k().nb_vainqueurs_clas);
    }
  } else if (const int tours = nb_tours_poules(); tours > 0) {
    n = get_prop_entier(tour_de_poules_no(tours), k().entites_fin);
  }
  return std::max(n, 1);
}

bool avec_tableaux_par_niveau() {
  // The presence of the key decides, not its value.
  return get_prop(formule_courante(), k().tableaux_par_niveau) != nullptr;
}

int nb_tableaux_par_niveau() {
  return get_prop_entier(formule_courante(), k().tableaux_par_niveau);
}

int nb_tab_niveaux() { return get_prop_entier(formule_courante(), k().nb_tab_niveaux); }

int nb_niveaux_tableaux() {
  return avec_tableaux_par_niveau() ? log2_superieur(nb_tableaux_par_niveau()) : 100;
}

int taille_max_par_niveau(int n) {
  // Halving keeps the result a divisor of the product: 8 tables by 2 levels give 16, and for n =
  // 10 the answer is 8. The test on t ends the loop at 0 when n is negative.
  int t = nb_tableaux_par_niveau() * nb_tab_niveaux();
  while (t > n && t > 0) t /= 2;
  return t;
}

std::string texte_tableaux_par_niveau() {
  return message("tableaux_par_niveau", IntToEnt(nb_tableaux_par_niveau()));
}

// ---------------------------------------------------------------------------------------
// Table names

Symbole* nom_tableau(Alo* suite, int taille) {
  return StrToSym(AloToStr(suite) + std::to_string(taille));
}

void decomposer_nom_tableau(Alo* nom, Alo*& suite, int& taille) {
  const std::string t = AloToTexte(nom);
  suite = nullptr;
  taille = 0;
  if (t.empty()) return;
  suite = StrToSym(t.substr(0, 1));
  // The position passed to entier_de_texte counts from 1, so 2 is the character after the letter.
  taille = t.size() > 1 ? entier_de_texte(t, 2) : 0;
}

void decomposer_nom_tableau(Alo* nom, Symbole*& suite, int& taille) {
  Alo* s = nullptr;
  decomposer_nom_tableau(nom, s, taille);
  // The cast holds because the other overload sets either nil or a symbol made by StrToSym.
  suite = static_cast<Symbole*>(s);
}

Symbole* suite_du_nom_tableau(Alo* nom) {
  Symbole* suite = nullptr;
  int taille = 0;
  decomposer_nom_tableau(nom, suite, taille);
  return suite;
}

// ---------------------------------------------------------------------------------------
// Texts

std::string texte_il_y_a(int dans_poules, int entites, int exemptes) {
  std::string r = message_nombre("il_y_a", table_competiteurs(), dans_poules, nullptr);
  if (exemptes > 0)
    r += " (" + message("au_depart", IntToEnt(entites)) + ", " +
         message_nombre("il_y_a", k().exempte, exemptes, nullptr) + ")";
  return r;
}

std::string texte_repartition_poules(Alo* tour) {
  const int p = get_prop_entier(tour, k().nombre_poules);
  const int e = get_prop_entier(tour, k().entites_dans_poules);
  if (p <= 0) return std::string();
  // The size is rounded up, and d is the number of places left unfilled, one in each of d smaller
  // pools. With 26 entities in 5 pools, s is 6 and d is 30 - 26 = 4, which gives 1 pool of 6 and 4
  // pools of 5.
  const int s = (e + p - 1) / p;
  auto poules_de = [](int nombre, int taille) {
    Alo* args = liste2(IntToEnt(nombre), IntToEnt(taille));
    std::string r = message("x_poule_de", args);
    // The argument list belongs to this function and is freed once the text is made.
    liberer(args);
    return r;
  };
  if (p * s == e) return poules_de(p, s);
  const int d = p * s - e;
  return message("x_poule", IntToEnt(p)) + " (" + poules_de(p - d, s) + ", " + poules_de(d, s - 1) +
         ")";
}

std::string texte_critere_decalage(Alo* ligne, Alo* critere) {
  if (est_ffe() && critere == k().ligue) {
    // For this criterion the row's own ligue value names the level to separate by; a value other
    // than the two tested falls to departments.
    const std::string niveau = minuscule_trim(AloToTexte(get_prop(ligne, k().ligue)));
    if (niveau == "cid") return texte("critere_cid");
    if (niveau == "region") return texte("critere_regions");
    return texte("critere_departements");
  }
  return texte_pluriel(AloToTexte(critere));
}

std::string texte_decalage(Alo* ligne) {
  std::string r;
  for (Symbole* c : {k().critere_decal_1, k().critere_decal_2, k().critere_decal_3})
    if (Alo* critere = get_prop(ligne, c)) r += ", " + texte_critere_decalage(ligne, critere);
  Alo* limite = get_prop(ligne, k().limite_decal);
  const int l = EntToInt(limite);
  if (!r.empty() && (!limite || l >= 2)) {
    // The criteria were joined with a comma before each one; dropping the first character removes
    // the leading comma and keeps the space after the colon.
    r = texte_maj("decalage_par") + " :" + r.substr(1);
    if (l >= 2) r += ", " + message("limite_a", IntToEnt(l));
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Numbers

int puissance2_superieure(int n) {
  // The bound on p stops the doubling at 2^30, the largest power of two an int holds; a larger n
  // also gets 2^30. For n = 20 the result is 32.
  int p = 1;
  while (p < n && p < (1 << 30)) p *= 2;
  return p;
}

// The shift is kept within 0 to 30: a negative n gives 1, and 31 or more gives 2^30.
int puissance2(int n) { return n <= 0 ? 1 : (n >= 31 ? (1 << 30) : (1 << n)); }

int log2_superieur(int n) {
  int d = 0;
  // For n = 20, p passes 1, 2, 4, 8 and 16, which makes 5 doublings.
  for (int p = 1; p < n && d < 31; p *= 2) ++d;
  return d;
}

// Zero and negative numbers give false, because the rounded value is at least 1.
bool est_puissance2(int n) { return n == puissance2_superieure(n); }

// ---------------------------------------------------------------------------------------
// Championship kind

std::string championnat() { return texte_minuscule_competition(k().championnat); }
bool championnat_fie() { return championnat() == "fie"; }
bool championnat_efc() { return championnat() == "efc"; }
bool championnat_fie_ou_efc() { return championnat_fie() || championnat_efc(); }
bool compe_internationale() {
  return championnat_fie_ou_efc() ||
         texte_minuscule_competition(k().domaine_compe) == "international";
}
std::string texte_prop_competition() { return texte_minuscule_competition(k().categorie); }

// ---------------------------------------------------------------------------------------
// Lists for other subsystems

Alo* tables_formule() {
  // The static initialiser runs on the first call, and the list is then shared by all callers, so
  // they must neither change nor free it.
  static Alo* liste = [] {
    Alo* l = liste4(k().tour_de_poules, k().suite_tableaux, k().description_tableau,
                    k().multi_affichage);
    rendre_permanent(l);
    return l;
  }();
  return liste;
}

void rafraichir_grilles_formule(const std::string& lettres) {
  // The letters are looked for in upper case and in any order. The rows are stamped before the
  // formula is republished, and the competition is marked modified even when no letter matches.
  if (lettres.find('P') != std::string::npos) marquer_modification(k().tour_de_poules, k().tous);
  if (lettres.find('S') != std::string::npos) marquer_modification(k().suite_tableaux, k().tous);
  if (lettres.find('T') != std::string::npos)
    marquer_modification(k().description_tableau, k().tous);
  services_web().republier_formule_si_publiee();
  marquer_modifiee();
}

void rafraichir_formule() { rafraichir_grilles_formule("PST"); }

}  // namespace valdore
