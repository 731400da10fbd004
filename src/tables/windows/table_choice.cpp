/*
 * Lets the operator choose one table or a range, clears the referees of a table, and finds the
 * fencer of a relay. choisir_tableaux offers what liste_tableaux filters, and raz_arbitres offers
 * what tableaux_avec_arbitres finds; both return without a choice when the list is empty or the
 * operator cancels. The tables are read from the active ones at each call, so no list is kept
 * here.
 */
#include "tables/windows/table_choice.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/ranking_store.h"
#include "pools/round_redo.h"
#include "tables/formula_access.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "ui/help_window.h"

#include <algorithm>

namespace valdore {

namespace {

int taille_de(Alo* nom) {
  Alo* serie = nullptr;
  int taille = 0;
  decomposer_nom_tableau(nom, serie, taille);
  return taille;
}

// The counters of the referees' activity.
void raz_compteurs_arbitres() {
  fixer_prop_entites(StrToSym("arbitre"), StrToSym("nombre"), IntToEnt(0));
  fixer_prop_entites(StrToSym("arbitre"), StrToSym("nombreLocal"), IntToEnt(0));
}

}  // namespace

std::vector<Alo*> liste_tableaux(bool premiers, bool sans_naturelle, int max_n, int plus_grande,
                                 int plus_petite) {
  std::vector<Alo*> r;
  std::vector<Alo*> vus;  // the series already given their first table
  for (Alo* nom : tableaux_actifs()) {
    // The limit counts the tables accepted so far, not those looked at.
    if (static_cast<int>(r.size()) >= max_n) break;
    Alo* serie = suite_du_tableau(nom);
    if (sans_naturelle && suite_naturelle(nom)) continue;
    if (premiers) {
      if (std::find(vus.begin(), vus.end(), serie) != vus.end()) continue;
      // The series is marked before the state is tested. If its first table is empty or has no
      // state, the whole series is left out rather than represented by a later table.
      vus.push_back(serie);
      Alo* etat = get_prop(get_tableau(nom), StrToSym("etat"));
      if (!etat || etat == StrToSym("vide")) continue;
    }
    const int t = taille_de(nom);
    if (t < plus_petite || t > plus_grande) continue;
    r.push_back(nom);
  }
  return r;
}

// Returns ok only after a complete choice. Without plage the end is the chosen table, or the last
// of its suite when plus_longue exceeds 1; with plage the operator may choose the end as well.
ChoixTableaux choisir_tableaux(bool plage, bool premiers, int plus_longue, int plus_grande,
                               int plus_petite, bool sans_naturelle) {
  ChoixTableaux r;
  const int limite = avec_tableaux_par_niveau() ? nb_niveaux_tableaux() : 100;
  // With tables by level, the length cannot exceed the number of levels, which also limits the
  // candidates.
  if (avec_tableaux_par_niveau()) plus_longue = std::min(plus_longue, limite);
  const std::vector<Alo*> candidats =
      liste_tableaux(premiers, sans_naturelle, limite, plus_grande, plus_petite);
  if (candidats.empty()) {
    information(texte("pasTableau"));
    return r;
  }
  const std::string titre = texte_maj(plage ? "depuis" : "tableau") + " : ";
  const std::optional<int> i = choix_parmi(
      titre,
      [&] {
        std::vector<std::string> v;
        for (Alo* t : candidats) v.push_back(nom_phase_tableau(t));
        return v;
      }(),
      0);
  if (!i) return r;
  r.tableau = candidats[*i];
  r.fin = r.tableau;
  if (!plage) {
    if (plus_longue > 1) {
      const std::vector<Alo*> suite = suite_depuis_tableau(r.tableau);
      if (!suite.empty()) r.fin = suite.back();
    }
    r.ok = true;
    return r;
  }
  // The possible ends: the chosen table's series from the first candidate on, the chosen one
  // and those after it.
  const std::vector<Alo*> serie = tableaux_de_la_suite(r.tableau);
  std::vector<Alo*> fins;
  auto debut = std::find_if(serie.begin(), serie.end(),
                            [&](Alo* t) { return memes_noms(t, candidats.front()); });
  bool apres = false;
  int pris = 0;
  // pris counts from the first candidate, not from the chosen table. For a series 32, 16, 8, 4
  // starting at 32 with 16 chosen, the ends are 16, 8 and 4; a limit of 3 would leave 16 and 8.
  for (auto it = debut; it != serie.end() && pris < limite; ++it, ++pris) {
    if (memes_noms(*it, r.tableau)) apres = true;
    if (apres) fins.push_back(*it);
  }
  const int n = std::min(plus_longue, static_cast<int>(fins.size()));
  // With fewer than two possible ends there is nothing to ask, and fin stays the chosen table.
  if (n >= 2) {
    const std::optional<int> j = choix_parmi(
        texte_maj("depuis") + " : " + nom_phase_tableau(r.tableau) + "\r" + texte_maj("jusqua") +
            " : ",
        [&] {
          std::vector<std::string> v;
          for (Alo* t : fins) v.push_back(nom_phase_tableau(t));
          return v;
        }(),
        n - 1);
    // A cancelled end drops the start too: a fresh result is returned, not the half-filled one.
    if (!j) return ChoixTableaux{};
    r.fin = fins[*j];
  }
  r.ok = true;
  return r;
}

std::vector<Alo*> tableaux_avec_arbitres() {
  std::vector<Alo*> r;
  for (Alo* nom : tableaux_actifs()) {
    Alo* t = get_tableau(nom);
    // Finished tables are passed over. In the others one undecided match without a bye and with a
    // referee is enough, and the break keeps the table from being listed twice.
    if (get_prop(t, StrToSym("etat")) == StrToSym("termine")) continue;
    for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) {
      Alo* l = liste_match(car(m));
      if (!match_sans_exempt(l) || nieme(l, M_VAINQUEUR)) continue;
      if (get_prop(car(m), StrToSym("arbitre"))) {
        r.push_back(nom);
        break;
      }
    }
  }
  return r;
}

// Removes the referees from one table after a confirmation and, where required, the directorate's
// agreement. Returns false, with nothing cleared, when no table qualifies or a step is declined.
// The choice is put only when several tables qualify.
bool raz_arbitres(const std::function<void()>& redessiner) {
  const std::vector<Alo*> avec = tableaux_avec_arbitres();
  if (avec.empty()) {
    information(texte("pas_arbi_ds_match"));
    return false;
  }
  Alo* nom = avec.front();
  if (avec.size() > 1) {
    std::vector<std::string> noms;
    for (Alo* t : avec) noms.push_back(nom_phase_tableau(t));
    const std::optional<int> i = choix_parmi(texte("raz_arbitres"), noms, 0);
    if (!i) return false;
    nom = avec[*i];
  }
  const std::string affiche = nom_phase_tableau(nom);
  if (!question_rouge(texte("raz_arbitres") + "\r" + affiche, false)) return false;
  const std::string action = "### Remise \xe0 z\xe9ro des arbitres : " + affiche;
  SuitesChangementCours& s = suites_changement_cours();
  // An unset autorisation_dt_requise means that no agreement is needed. When one is needed, an
  // unset autorisation_action_DT counts as a refusal.
  if (s.autorisation_dt_requise && s.autorisation_dt_requise()) {
    // The directorate decides; its answer is kept in the action history either way.
    const bool accorde =
        s.autorisation_action_DT &&
        s.autorisation_action_DT(action, texte_maj("Autorisation_action"),
                                 texte_maj("Objet") + ": " + texte("raz_arbitres"));
    historique_action(
        action + " - DT : " + texte(accorde ? "autorisation_accordee" : "autorisation_refusee"));
    if (!accorde) return false;
  } else {
    historique_action(action);
  }
  raz_compteurs_arbitres();
  Alo* t = get_tableau(nom);
  int numero = 0;
  for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) {
    Alo* l = liste_match(car(m));
    // A match between two fencers that has a winner keeps its referees; the others lose both the
    // referees and the video referees.
    if (match_a_deux_tireurs(l) && nieme(l, M_VAINQUEUR)) continue;
    put_prop(car(m), nullptr, StrToSym("arbitre"));
    put_prop(car(m), nullptr, StrToSym("arbitreVideo"));
  }
  tableau_modifie(t, "raz_arbitres");
  // Matches are renumbered from 1 over the whole table, including those left unchanged, because
  // the refresh takes the position in the table. This is skipped on an auxiliary station or a
  // slide show.
  if (!estAuxiliaireOuDiapo())
    for (Alo* m = matches_tableau(t); consp(m); m = cdr(m))
      crochets_tableaux().maj_match_gen(t, ++numero);
  if (redessiner) redessiner();
  // Zeroed again after the refreshes, so both counters are at 0 on return whatever the redrawing
  // did to them.
  raz_compteurs_arbitres();
  return true;
}

// Reads the character at a position counted from 1 and turns it into an index from 0 in membres.
// Null is returned for a position outside the string, an unknown character or a mixed-weapons team
// event.
Alo* tireur_du_relais(Alo* membres, int position, const std::string& relais) {
  if (est_equipes_armes_mixtes() || position < 1 || static_cast<int>(relais.size()) < position)
    return nullptr;
  // k is the number of ranked places before the reserves. With k = 3, '2' and '5' both give index
  // 1, R or M gives 3 and F gives 4; in a mixed event '5' gives 0, R or M 4 and F 5.
  const int k = est_equipes_mixtes() ? 4 : 3;
  const char c = relais[static_cast<size_t>(position) - 1];
  int index = -1;
  if (c == 'R' || c == 'r' || c == 'M' || c == 'm')
    index = k;
  else if (c == 'F' || c == 'f')
    index = k + 1;
  else if (c >= '1' && c <= '9')
    index = (c - '1') % k;
  return index < 0 ? nullptr : nieme(membres, index);
}

void texte_tableaux_actifs() {
  std::string t;
  for (Alo* nom : tableaux_actifs()) {
    std::string n = AloToTexte(nom);
    // Names are padded to 8 characters so that the phase names line up; a longer name is not cut.
    if (n.size() < 8) n.append(8 - n.size(), ' ');
    t += (t.empty() ? "" : "\r") + n + nom_phase_tableau(nom);
  }
  afficher_texte_aide(t);
}

}  // namespace valdore
