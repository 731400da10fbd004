/*
 * Checks and reads typed bout orders, replaces a pool changed by hand, and settles fencers, work
 * lists and phase when the editing ends. Order texts pass through one word splitter and one bout
 * reader, so checking and reading share the same i-j form. A changed pool enters the store first;
 * its grid, results and network matches are then made on the stored object. The pool functions
 * work on the round tour_phase gives at the moment of the call. A static flag and a static guard
 * counter together answer whether a modification is in progress.
 */
#include "pools/pool_modification.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/competitor_status.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace valdore {

namespace {

// One "(" at the start and one ")" at the end taken off, then trimmed.
std::string sans_parentheses(std::string t) {
  // Each outer bracket is optional on its own: "(1-2 3-4" gives "1-2 3-4". Any further bracket
  // stays and fails later as a bout.
  t = trim_espaces(t);
  if (!t.empty() && t.front() == '(') t.erase(0, 1);
  if (!t.empty() && t.back() == ')') t.pop_back();
  return trim_espaces(t);
}

std::vector<std::string> mots(const std::string& t) {
  std::vector<std::string> r;
  std::istringstream in(t);
  for (std::string m; in >> m;) r.push_back(m);
  return r;
}

bool chiffres(const std::string& t) {
  return !t.empty() &&
         std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A bout i-j of places 1..n, different; false otherwise.
bool lire_match(const std::string& m, int n, int& i, int& j) {
  const size_t tiret = m.find('-');
  if (tiret == std::string::npos) return false;
  const std::string a = m.substr(0, tiret), b = m.substr(tiret + 1);
  // The split is at the first dash, so "1-2-3" leaves "2-3" and fails the digit test. Four digits
  // at most keep std::stoi from overflowing.
  if (!chiffres(a) || !chiffres(b) || a.size() > 4 || b.size() > 4) return false;
  i = std::stoi(a);
  j = std::stoi(b);
  return i >= 1 && i <= n && j >= 1 && j <= n && i != j;
}

// Words that are not bouts are dropped without a message, and 1000 is only a loose bound because
// the pool size is not known here. The strict check is verifier_ordre_matches.
std::vector<std::pair<int, int>> paires_texte(const std::string& texte) {
  std::vector<std::pair<int, int>> r;
  for (const std::string& m : mots(sans_parentheses(texte))) {
    int i = 0, j = 0;
    if (lire_match(m, 1000, i, j)) r.emplace_back(i, j);
  }
  return r;
}

std::string couper(const std::string& t, size_t n) { return t.size() > n ? t.substr(0, n) : t; }

FenetreModificationPoules& fenetre_installee() {
  static FenetreModificationPoules f;
  return f;
}

}  // namespace

void installer_modification_poules(FenetreModificationPoules f) {
  noter_couture("installer_modification_poules", static_cast<bool>(f));
  fenetre_installee() = std::move(f);
}

// Nothing here reads this constant; its initialiser runs at program start and registers the stored
// window function under the seam's name.
[[maybe_unused]] const bool instantane_modification_poules = enregistrer_instantane_couture(
    "installer_modification_poules", instantane_stockage(&fenetre_installee));

bool modifier_poules() {
  if (estAuxiliaireOuDiapo() || !etat_est("poules", "en_cours") || !fenetre_installee())
    return false;
  const bool r = fenetre_installee()();
  services_poules().poules_actualiser();
  return r;
}

std::string texte_ordre_matches(Alo* places) {
  std::string r;
  int k = 0;
  for (Alo* c = places; consp(c); c = cdr(c), ++k) {
    if (k > 0) r += k % 2 ? "-" : " ";
    r += AloToTexte(car(c));
  }
  return r;
}

// Two passes: each word must first be a bout within 1..n, then every pair i < j is ticked off
// against the words. For n = 3, "1-2 3-1 1-2 2-3" passes the first, and the second leaves one
// "1-2" over, reported as a double.
bool verifier_ordre_matches(int n, const std::string& ordre) {
  if (PanneauConsole* p = panneau_console_installe()) {
    p->cacher();
    p->vider();
  }
  bool ok = true;
  const std::vector<std::string> bouts = mots(sans_parentheses(ordre));
  for (const std::string& m : bouts) {
    int i = 0, j = 0;
    if (!lire_match(m, n, i, j)) {
      console(texte("incorrect") + ": " + m);
      ok = false;
    }
  }
  // A malformed word ends the check here, as it would otherwise be reported again among the
  // doubles.
  if (!ok) return false;
  std::vector<std::string> reste = bouts;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      const std::string a = std::to_string(i) + "-" + std::to_string(j),
                        b = std::to_string(j) + "-" + std::to_string(i);
      auto it = std::find_if(reste.begin(), reste.end(),
                             [&](const std::string& m) { return m == a || m == b; });
      if (it == reste.end()) {
        console(texte("il_manque") + ": " + a);
        ok = false;
      } else {
        reste.erase(it);
      }
    }
  if (!reste.empty()) {
    std::string t;
    for (const std::string& m : reste) t += (t.empty() ? "" : " ") + m;
    console(texte("matchs_en_double") + ": " + t);
    ok = false;
  }
  return ok;
}

bool verifier_ordres_dedoubles(int n, const std::string& piste_a, const std::string& piste_b) {
  // Both pistes are checked as one text, so a bout typed on each counts as a double and one on
  // neither as missing. Only a complete order reaches the row check.
  if (!verifier_ordre_matches(n, sans_parentheses(piste_a) + " " + sans_parentheses(piste_b)))
    return false;
  return verifier_colonnes_ordre({paires_texte(piste_a), paires_texte(piste_b)}, n, 2);
}

Alo* lire_ordre_matches(const std::string& texte) {
  Alo* r = nullptr;
  for (const auto& [i, j] : paires_texte(texte)) {
    r = add(r, IntToEnt(i));
    r = add(r, IntToEnt(j));
  }
  return r;
}

bool lire_fichier_ordre(const std::string& chemin, std::string& ordre_a, std::string& ordre_b) {
  const std::optional<std::string> contenu = lire_fichier(chemin);
  if (!contenu) return false;
  std::string t;
  std::istringstream in(*contenu);
  for (std::string l; std::getline(in, l);) {
    // getline leaves the carriage return of the CRLF line ends that ecrire_fichier_ordre writes.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    t += (t.empty() ? "" : " ") + l;
  }
  const size_t barre = t.find('/');
  if (barre == std::string::npos) {
    ordre_a = couper(trim_espaces(t), 600);
    ordre_b.clear();
  } else {
    ordre_a = couper(trim_espaces(t.substr(0, barre)), 600);
    ordre_b = couper(couper(trim_espaces(t.substr(barre + 1)), 1000), 600);
  }
  return true;
}

bool ecrire_fichier_ordre(const std::string& chemin, const std::string& ordre_a,
                          const std::string& ordre_b, bool dedouble) {
  std::string t = ordre_a + "\r\n";
  // The slash is the separator lire_fichier_ordre cuts at; without dedouble, ordre_b is not
  // written.
  if (dedouble) t += "/\r\n" + ordre_b + "\r\n";
  return ecrire_fichier_sur(chemin, t);
}

bool& modification_poules_ouverte() {
  static bool ouverte = false;
  return ouverte;
}

namespace {
// A counter rather than a flag, so closing an inner window does not end the state while an outer
// guard is alive.
int& gardes_modification() {
  static int n = 0;
  return n;
}
}  // namespace

bool modification_en_cours() { return gardes_modification() > 0 || modification_poules_ouverte(); }
GardeModificationEnCours::GardeModificationEnCours() { ++gardes_modification(); }
GardeModificationEnCours::~GardeModificationEnCours() { --gardes_modification(); }

bool poule_avec_resultats(Alo* p) {
  const int n = longueur(get_prop(p, sym("les_tir_feuille")));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      Alo* c = cellule_poule(p, i, j);
      if (nieme(c, 0) || nieme(c, 1)) return true;
    }
  return false;
}

// Compares the request with the stored pool before building anything. The old pool is passed to
// poule() when a change is found, so the new one can draw on it.
Alo* stocker_poule_modifiee(int numero, const std::vector<Alo*>& tireurs, char dedoublement,
                            Alo* ordre, bool reordonner) {
  const int tour = tour_phase();
  Alo* ancienne = get_poule(tour, numero, "modif_poule");
  Alo* liste = nullptr;
  for (auto it = tireurs.rbegin(); it != tireurs.rend(); ++it) liste = cons(*it, liste);
  if (ancienne) {
    // Unchanged: the same fencers in the same sheet order, no other split, no other typed
    // order. The pool keeps its object and its results.
    const bool memes_tireurs = egal_alo(liste, get_prop(ancienne, sym("les_tir_feuille")));
    const bool dedoublee = nb_ordres_poule(ancienne) > 1;
    // '?' agrees with either state of the pool; 'O' needs a pool with more than one order, and any
    // other letter one that is not split.
    const bool meme_dedoublement = dedoublement == '?' || (dedoublement == 'O') == dedoublee;
    const bool meme_ordre = !ordre || egal_alo(ordre, get_prop(ancienne, sym("ordre_des_matches")));
    if (memes_tireurs && meme_dedoublement && meme_ordre) {
      liberer_cellules(liste);
      return nullptr;
    }
  }
  Alo* p = poule(tour, numero, liste, false, dedoublement, ordre, ancienne, reordonner);
  // Without reordering, the sheet keeps exactly the order of tireurs. It gets its own copy because
  // the cells of liste are freed next.
  if (!reordonner) put_prop(p, copylist(liste), sym("les_tir_feuille"));
  liberer_cellules(liste);
  mettre_poule_cache(tour, numero, p);
  liberer(p);
  // p has been released, so the pool is read back; the steps below must work on the object the
  // store holds.
  p = poule_en_cache(tour, numero);
  grille_poule(p);
  calcule_poule(p, tour_de_poules_formule(tour), false);
  marquer_modifie(p, "modif_poule");
  services_tableaux().maj_poule_entiere_TO_match_gen(
      tour, numero, p, static_cast<int>(services_reseau().date_OED_de(p)));
  return p;
}

std::vector<Alo*> candidats_hors_poules() {
  const int tour = tour_phase();
  std::vector<Alo*> dans;
  for (int k = 1; k <= nb_poules_tour_formule(tour); ++k)
    if (Alo* p = get_poule(tour, k, "FichModPoule"))
      for (Alo* c = get_prop(p, sym("les_tir_cons")); consp(c); c = cdr(c)) dans.push_back(car(c));
  std::vector<Alo*> r;
  Alo* tous = liste_entites(table_competiteurs());
  for (Alo* c = tous; consp(c); c = cdr(c))
    if (std::find(dans.begin(), dans.end(), car(c)) == dans.end()) r.push_back(car(c));
  liberer_cellules(tous);
  return r;
}

bool ajouter_tireur_hors_poule(Alo* e) {
  const int tour = tour_phase();
  const std::string nom = "claspou_init_" + std::to_string(tour) + ".txt";
  Alo* entree = entree_classement(nom);
  // When the store has no entry, get_fic_clas is tried and the lookup repeated. A round still
  // without one stops before the fencer's status is touched.
  if (!entree) entree = get_fic_clas(nom) ? entree_classement(nom) : nullptr;
  if (!entree) {
    console("Error ModifPoule ajout");
    return false;
  }
  changer_statut(e, sym("normal"));
  put_prop(e, sym("present"), sym("presence"));
  Alo* lignes = get_prop(entree, sym("classement"));
  for (Alo* c = lignes; consp(c); c = cdr(c))
    if (nieme(car(c), COL_ENTITE) == e) return true;
  // The row goes into a deep copy, leaving the stored ranking as it is until
  // enregistrer_classement. With 24 rows the newcomer gets rank 25.
  Alo* copie = copytree(lignes);
  const int rang = longueur(copie) + 1;
  // Rows of round 1 have three elements; later rounds use the full ranking row, with zero counts.
  Alo* ligne =
      tour > 1 ? nouvelle_ligne_classement(sym("q"), IntToEnt(rang), e, 0, 0, 0, 0, nullptr, 0, 0)
               : liste3(sym("q"), IntToEnt(rang), e);
  copie = add(copie, ligne);
  enregistrer_classement(nom, tour, copie);
  return true;
}

void fermer_modification_poules(const std::vector<Alo*>& reserve,
                                const std::vector<int>& modifiees) {
  const int tour = tour_phase();
  for (Alo* e : reserve) {
    bool avant = false;
    // In round 1 this loop does not run, so each fencer of the reserve gets forfeit. Otherwise the
    // first pool found ends the search.
    for (int t = 1; t < tour && !avant; ++t)
      for (int k = 1; k <= nb_poules_tour_formule(t) && !avant; ++k)
        if (Alo* p = get_poule(t, k, "FichModPoule"))
          avant = memq(e, get_prop(p, sym("les_tir_cons"))) != nullptr;
    if (avant)
      dialogue_statut(true, sym("a"), e, false, true, false);
    else
      changer_statut(e, sym("forfait"));
  }
  Alo* competition = competition_courante();
  for (const char* cle : {"poules_a_saisir", "poules_a_imprimer"}) {
    std::vector<int> numeros;
    for (Alo* c = get_prop(competition, sym(cle)); consp(c); c = cdr(c))
      numeros.push_back(EntToInt(car(c)));
    // Merges without duplicates: a stored (2 5) and modified {3, 5} give (2 3 5) after the sort.
    for (int n : modifiees)
      if (std::find(numeros.begin(), numeros.end(), n) == numeros.end()) numeros.push_back(n);
    std::sort(numeros.begin(), numeros.end());
    Alo* l = nullptr;
    for (auto it = numeros.rbegin(); it != numeros.rend(); ++it) l = cons(IntToEnt(*it), l);
    put_prop(competition, l, sym(cle));
  }
  fixer_etat_formule(sym("poules"), sym("en_cours"), tour);
  marquer_modifiee();
}

}  // namespace valdore
