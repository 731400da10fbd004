/*
 * Modal dialog that picks one bout of a pool, either in a pool the caller gives or in one the user
 * selects among the pools of a round. Both entry points set the round, then share executer, which
 * fills the lists, shows the window and turns the selected line back into numbers. The displayed
 * pool is held in poule_ only while the dialog runs.
 */
#include "pools/windows/pool_bout_choice.h"

#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/pool_store.h"

#include <cstdlib>

namespace valdore {

namespace {}  // namespace

TFicheChoixMatchPoule::TFicheChoixMatchPoule() : Fiche("TFicheChoixMatchPoule") {
  fixer_legende("Choix d'un match");
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(440, 150);
  Label1.fixer_position(10, 8);
  ComboPoule.fixer_limites(10, 28, 150, 23);
  ComboPoule.fixer_liste_seule(true);
  LabelMatchPou.fixer_position(10, 62);
  ComboNoMatch.fixer_limites(80, 58, 340, 23);
  ComboNoMatch.fixer_liste_seule(true);
  Label3.fixer_position(10, 90);
  Button1.fixer_limites(250, 115, 80, 25);
  Button2.fixer_limites(340, 115, 80, 25);
  Button1.fixer_defaut(true);
  Button1.resultat_modal = resultats::ok;
  Button2.fixer_annulation(true);
  Button2.resultat_modal = resultats::annuler;
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &ComboPoule, &LabelMatchPou,
                                                      &ComboNoMatch, &Label3, &Button1, &Button2})
    ajouter(*c);
  // List indices start at 0 and pools at 1, so index 0 fetches pool 1. The bout list is rebuilt at
  // once, since its lines belong to the previous pool.
  ComboPoule.sur_changement = [this] {
    const int i = ComboPoule.indice();
    poule_ = i >= 0 ? get_poule(tour_, i + 1, "ComboPouleChange") : nullptr;
    remplir_bouts();
  };
  ComboNoMatch.sur_changement = [this] {
    const int i = ComboNoMatch.indice();
    Label3.fixer_legende(i >= 0 ? ComboNoMatch.elements()[static_cast<size_t>(i)] : std::string());
  };
}

TFicheChoixMatchPoule& fiche_choix_match_poule() {
  static TFicheChoixMatchPoule f;
  return f;
}

// The order is a flat list of places taken two by two: (1 4 2 5) gives lines starting "1 1-4" and
// "2 2-5". Places count from 1, hence the i - 1 into the fencer list. executer parses this layout,
// so change both together.
std::vector<std::string> TFicheChoixMatchPoule::textes_bouts(Alo* poule) {
  std::vector<std::string> r;
  if (!poule) return r;
  Alo* feuille = get_prop(poule, sym("les_tir_feuille"));
  Alo* ordre = ordre_des_matches_de(poule, "*");
  int k = 0;
  for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
    const int i = EntToInt(car(c)), j = EntToInt(cadr(c));
    r.push_back(std::to_string(++k) + " " + std::to_string(i) + "-" + std::to_string(j) + " " +
                nom_et_nation(nieme(feuille, i - 1)) + "/" + nom_et_nation(nieme(feuille, j - 1)));
  }
  liberer(ordre);
  return r;
}

void TFicheChoixMatchPoule::remplir_bouts() {
  ComboNoMatch.vider();
  for (const std::string& t : textes_bouts(poule_)) ComboNoMatch.ajouter_element(t);
  ComboNoMatch.fixer_indice(-1);
  Label3.fixer_legende("");
}

BoutChoisi TFicheChoixMatchPoule::executer(const std::string& libelle, bool libre) {
  fixer_legende(titre_fenetre(texte_maj("Choixmatch"), false));
  Button1.fixer_legende(texte_maj("ok"));
  Button2.fixer_legende(texte_maj("annuler"));
  Label1.fixer_legende(libelle);
  LabelMatchPou.fixer_legende(texte_maj("match"));
  ComboPoule.fixer_visible(libre);
  if (libre) {
    ComboPoule.vider();
    const int n = nb_poules_tour(tour_);
    for (int p = 1; p <= n; ++p) ComboPoule.ajouter_element(message("poule_no", IntToEnt(p)));
    ComboPoule.fixer_indice(n > 0 ? 0 : -1);
    // Set directly, so that the bouts filled below match the preselected first pool without
    // relying on the change handler.
    poule_ = n > 0 ? get_poule(tour_, 1, "ComboPouleChange") : nullptr;
  }
  remplir_bouts();
  BoutChoisi r;
  r.accepte = montrer_modal() == resultats::ok;
  const int i = ComboNoMatch.indice();
  if (r.accepte && i >= 0) {
    const std::string& t = ComboNoMatch.elements()[static_cast<size_t>(i)];
    r.numero = i + 1;
    // For "3 2-5 ...", the first blank is at 1 and the first hyphen at 3, giving places 2 and 5.
    // Hyphens inside names come later and do not matter, and atoi stops at the first non-digit.
    const size_t blanc = t.find(' ');
    const size_t tiret = t.find('-');
    r.place1 = std::atoi(t.c_str() + blanc + 1);
    r.place2 = std::atoi(t.c_str() + tiret + 1);
  }
  // In free choice a round without pools gives index -1, hence pool 0.
  r.poule = libre ? ComboPoule.indice() + 1 : get_prop_entier(poule_, sym("numero"));
  poule_ = nullptr;
  return r;
}

BoutChoisi TFicheChoixMatchPoule::choisir(const std::string& libelle, Alo* poule, int tour) {
  tour_ = tour;
  poule_ = poule;
  return executer(libelle, false);
}

BoutChoisi TFicheChoixMatchPoule::choisir_libre(const std::string& libelle, int tour) {
  // A round of zero or less stands for the current round.
  tour_ = tour > 0 ? tour : tour_courant();
  return executer(libelle, true);
}

// The window is not built here but when one of these functions is first called.
void installer_choix_match_poule_fenetre() {
  ChoixMatchPoule c;
  c.donne = [](const std::string& l, Alo* p, int t) {
    return fiche_choix_match_poule().choisir(l, p, t);
  };
  c.libre = [](const std::string& l, int t) {
    return fiche_choix_match_poule().choisir_libre(l, t);
  };
  installer_choix_match_poule(c);
}

}  // namespace valdore
