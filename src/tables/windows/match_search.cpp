/*
 * Finds a bout in two passes over the shown lists: the first gathers candidate competitors for the
 * entity search, the second starts from the chosen one and walks the same tables or pools again to
 * get the bout's numbers. The candidate lists are made for one dialog and their cells are released
 * right after it, while the competitors and the table names stay borrowed. The chooser window
 * works by position instead: its combo lines follow the order of the names and matches, so a line
 * index plus one is the match number. Its table and names are set before the modal display and
 * cleared after it.
 */
#include "tables/windows/match_search.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "entities/windows/search_dialog.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <vector>

namespace valdore {

namespace {

// The same test serves when candidates are gathered and when the chosen one is looked up again, so
// a competitor offered by the pending search has a match that the lookup accepts.
bool en_attente(Alo* liste) { return match_a_deux_tireurs(liste) && !nieme(liste, M_VAINQUEUR); }

Alo* tableaux_en_cours() { return get_prop(competition_courante(), sym("tableaux_en_cours")); }

// The competitors of every pool of the round, in pool order; the pools themselves beside.
std::vector<Alo*> poules_du_tour(int tour) {
  // Index k holds pool k + 1; chercher_match_poule turns the index back into a pool number, so no
  // pool may be skipped or reordered here.
  std::vector<Alo*> r;
  for (int p = 1; p <= nb_poules_tour(tour); ++p)
    r.push_back(get_poule(tour, p, "chercher_match_poule"));
  return r;
}

}  // namespace

Alo* competiteurs_en_attente(Alo* noms, bool tous) {
  // Competitors already taken, compared by pointer: someone present in several matches or tables
  // is the same object each time.
  std::vector<Alo*> vus;
  Alo* r = nullptr;
  for (Alo* n = noms; consp(n); n = cdr(n)) {
    Alo* t = get_tableau(car(n));
    for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) {
      Alo* l = liste_match(car(m));
      if (!tous && !en_attente(l)) continue;
      for (int p = 0; p < 2; ++p) {
        Alo* e = nieme(l, p);
        // Needed above all when tous is true, because matches with a bye or an unfilled place then
        // get past the pending test.
        if (!est_competiteur(e)) continue;
        bool deja = false;
        for (Alo* v : vus) deja = deja || v == e;
        if (deja) continue;
        vus.push_back(e);
        r = add(r, e);
      }
    }
  }
  return r;
}

// The counter advances on every match, pending or not, so the result is the position in the table.
// If match 1 is decided, match 2 has a bye and match 3 is pending with the competitor, the answer
// is 3.
int numero_match_en_attente(Alo* competiteur, Alo* nom) {
  int k = 0;
  for (Alo* m = matches_tableau(get_tableau(nom)); consp(m); m = cdr(m)) {
    ++k;
    Alo* l = liste_match(car(m));
    if (en_attente(l) && (nieme(l, 0) == competiteur || nieme(l, 1) == competiteur)) return k;
  }
  return -1;
}

// Both outputs are reset first, so a cancelled or fruitless search leaves null and 0. When the
// competitor has pending matches in several tables, the first table in list order wins.
bool chercher_match_tableau(Alo*& nom_tableau, int& numero) {
  nom_tableau = nullptr;
  numero = 0;
  Alo* noms = tableaux_en_cours();
  Alo* candidats = competiteurs_en_attente(noms, false);
  if (!candidats) {
    information(texte("pas_match_en_cours"));
    return false;
  }
  Alo* choisi = chercher_entite("cherche_match", table_competiteurs(), candidats);
  // Only the list cells go; the chosen competitor is borrowed from the tables and is still used
  // below.
  liberer_cellules(candidats);
  if (!choisi) return false;
  for (Alo* n = noms; consp(n); n = cdr(n)) {
    const int k = numero_match_en_attente(choisi, car(n));
    if (k != -1) {
      nom_tableau = car(n);
      numero = k;
      return true;
    }
  }
  console("ERROR, tableau non trouv\xE9");
  return false;
}

// Asks twice: first for a competitor among all pools of the round, then for the opponent among the
// others of that pool's sheet. With a sheet A, B, C, D in the second pool, choosing C then A gives
// poule 2, place 3 and place_adversaire 1.
void chercher_match_poule(int tour, int& poule, int& place, int& place_adversaire) {
  poule = place = place_adversaire = 0;
  const std::vector<Alo*> poules = poules_du_tour(tour);
  Alo* tous = nullptr;
  for (Alo* p : poules)
    for (Alo* c = get_prop(p, sym("les_tir_feuille")); consp(c); c = cdr(c))
      tous = add(tous, car(c));
  Alo* choisi = tous ? chercher_entite("cherche_match", table_competiteurs(), tous) : nullptr;
  liberer_cellules(tous);
  if (!choisi) return;
  for (size_t k = 0; k < poules.size(); ++k) {
    Alo* feuille = get_prop(poules[k], sym("les_tir_feuille"));
    // i runs along the sheet from 1; ici stays 0 as long as the chosen competitor has not been met
    // in this pool.
    int i = 1, ici = 0;
    Alo* autres = nullptr;
    for (Alo* c = feuille; consp(c); c = cdr(c), ++i) {
      if (car(c) == choisi)
        ici = i;
      else
        autres = add(autres, car(c));
    }
    // Not in this pool: autres then holds the whole sheet and must be released before going on to
    // the next one.
    if (!ici) {
      liberer_cellules(autres);
      continue;
    }
    Alo* adversaire =
        autres ? chercher_entite("rec_adversaire", table_competiteurs(), autres) : nullptr;
    liberer_cellules(autres);
    // The outputs are written only after this point, so giving up on the opponent leaves all three
    // at 0.
    if (!adversaire) return;
    int j = 1;
    for (Alo* c = feuille; consp(c); c = cdr(c), ++j)
      if (car(c) == adversaire) place_adversaire = j;
    place = ici;
    poule = static_cast<int>(k) + 1;
    return;
  }
  console(
      "ERROR, poule non trouv\xE9"
      "e");
}

void chercher_match_poule_tour(int& poule, int& place, int& place_adversaire) {
  chercher_match_poule(tour_courant(), poule, place, place_adversaire);
}

// ---- the table-match chooser ----

TFicheChoixMatchTab::TFicheChoixMatchTab() : Fiche("TFicheChoixMatchTab") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(420, 150);
  Label1.fixer_position(10, 8);
  ComboTab.fixer_limites(10, 30, 180, 23);
  ComboTab.fixer_liste_seule(true);
  LabelMatchTab.fixer_position(10, 62);
  ComboNoMatch.fixer_limites(80, 58, 320, 23);
  ComboNoMatch.fixer_liste_seule(true);
  Label3.fixer_position(10, 90);
  Button1.fixer_limites(230, 115, 80, 25);
  Button2.fixer_limites(320, 115, 80, 25);
  Button1.fixer_defaut(true);
  Button2.fixer_annulation(true);
  // Cancel closes through its modal result alone, whereas OK has none set here and goes through
  // Button1Click, which decides whether the window may close.
  Button2.resultat_modal = resultats::annuler;
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &ComboTab, &LabelMatchTab,
                                                      &ComboNoMatch, &Label3, &Button1, &Button2})
    ajouter(*c);
  // The combo is filled in the order of noms_, so its index picks the table name directly.
  // Refilling the matches also drops the selected match, which belonged to the previous table.
  ComboTab.sur_changement = [this] {
    const int i = ComboTab.indice();
    tableau_ = i >= 0 ? get_tableau(nieme(noms_, i)) : nullptr;
    remplir_matches();
  };
  ComboNoMatch.sur_changement = [this] {
    const int i = ComboNoMatch.indice();
    Alo* l = i >= 0 ? liste_match(match_no(tableau_, i + 1)) : nullptr;
    Label3.fixer_legende(l ? nom_et_nation(nieme(l, 0)) + " / " + nom_et_nation(nieme(l, 1))
                           : std::string());
  };
  Button1.sur_clic = [this] { Button1Click(); };
}

TFicheChoixMatchTab& fiche_choix_match_tab() {
  static TFicheChoixMatchTab f;
  return f;
}

// Lists every match, even those with a bye or an empty place, because skipping one would shift the
// following lines away from their match numbers. Unsuitable matches are refused at OK instead.
// Team events show the bare name, individual ones the name with the nation.
void TFicheChoixMatchTab::remplir_matches() {
  ComboNoMatch.vider();
  Label3.fixer_legende("");
  int k = 0;
  const bool equipes = !est_individuelle();
  for (Alo* m = matches_tableau(tableau_); consp(m); m = cdr(m)) {
    Alo* l = liste_match(car(m));
    auto nom = [&](Alo* e) {
      return equipes ? AloToTexte(get_prop(e, sym_nom())) : nom_et_nation(e);
    };
    ComboNoMatch.ajouter_element(std::to_string(++k) + " : " + nom(nieme(l, 0)) + " / " +
                                 nom(nieme(l, 1)));
  }
  ComboNoMatch.fixer_indice(-1);
}

// Accepts only a selected line whose match has two real competitors; otherwise a message is shown
// and the window stays open for another choice.
void TFicheChoixMatchTab::Button1Click() {
  const int i = ComboNoMatch.indice();
  Alo* l = i >= 0 ? liste_match(match_no(tableau_, i + 1)) : nullptr;
  if (l && match_a_deux_tireurs(l)) {
    fixer_resultat_modal(resultats::ok);
    return;
  }
  Alo* mot = StrToChaine(texte("match"));
  // The reference taken here keeps the word alive while the message is built, and is given back
  // once it has been shown.
  incr_compte(mot);
  information(message("existe_pas", mot));
  dereferencer(mot);
}

bool TFicheChoixMatchTab::choisir(const std::string& legende, Alo* tableau, int& numero) {
  fixer_legende(titre_fenetre(texte_maj("Choixmatch"), false));
  Button1.fixer_legende(texte_maj("ok"));
  Button2.fixer_legende(texte_maj("annuler"));
  LabelMatchTab.fixer_legende(texte_maj("match"));
  Label1.fixer_legende(legende);
  // Without a list of names the table combo is hidden and tableau_ comes straight from the caller.
  noms_ = nullptr;
  ComboTab.fixer_visible(false);
  tableau_ = tableau;
  remplir_matches();
  const bool ok = montrer_modal() == resultats::ok;
  numero = ok ? ComboNoMatch.indice() + 1 : 0;
  tableau_ = nullptr;
  return ok;
}

// Same display as choisir, but the table can be changed in the window, so its name is read back
// from the combo afterwards. Cancelling gives number 0 and a null name.
bool TFicheChoixMatchTab::choisir_liste(const std::string& legende, Alo* noms, Alo*& nom_tableau,
                                        int& numero) {
  fixer_legende(titre_fenetre(texte_maj("Choixmatch"), false));
  Button1.fixer_legende(texte_maj("ok"));
  Button2.fixer_legende(texte_maj("annuler"));
  LabelMatchTab.fixer_legende(texte_maj("match"));
  Label1.fixer_legende(legende);
  noms_ = noms;
  ComboTab.fixer_visible(true);
  ComboTab.vider();
  for (Alo* n = noms; consp(n); n = cdr(n)) ComboTab.ajouter_element(nom_phase_tableau(car(n)));
  ComboTab.fixer_indice(noms ? 0 : -1);
  // Matches the combo's initial index 0, so the matches of the first table are listed before the
  // operator touches anything.
  tableau_ = noms ? get_tableau(car(noms)) : nullptr;
  remplir_matches();
  const bool ok = montrer_modal() == resultats::ok;
  numero = ok ? ComboNoMatch.indice() + 1 : 0;
  nom_tableau = ok && ComboTab.indice() >= 0 ? nieme(noms, ComboTab.indice()) : nullptr;
  tableau_ = nullptr;
  noms_ = nullptr;
  return ok;
}

bool choisir_match_tableau(const std::string& legende, Alo* tableau, int& numero) {
  return fiche_choix_match_tab().choisir(legende, tableau, numero);
}

bool choisir_match_tableau_liste(const std::string& legende, Alo* noms, Alo*& nom_tableau,
                                 int& numero) {
  return fiche_choix_match_tab().choisir_liste(legende, noms, nom_tableau, numero);
}

}  // namespace valdore
