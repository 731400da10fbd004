/*
 * Empties tables so that they can be fenced again, and fills matches with made-up results. The
 * redo command asks its questions, takes a backup, empties the chosen table with all that it
 * feeds, sets the phase back to the tables and then recomputes progress and ranking. The simulated
 * filling writes results in matches whose two places are taken, then propagates them to the
 * destination tables. Both rely on the table hooks to rebuild the general match objects after a
 * table changes.
 */
#include "tables/table_redo.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/team_checks.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/random_source.h"
#include "pools/formula.h"
#include "pools/round_redo.h"
#include "services/table_services.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"

#include <algorithm>

namespace valdore {

namespace {

// Depth first, the winners' side before the losers' side. If A sends its winners to B and its
// losers to C, and B sends its winners to C, the result is A, B, C: C is reached through B and
// skipped when A's losers lead to it again.
void aval(Alo* t, std::vector<Alo*>& r) {
  if (!t || std::find(r.begin(), r.end(), t) != r.end()) return;
  r.push_back(t);
  aval(tableau_destination(SorteTransfert::vainqueurs, t), r);
  aval(tableau_destination(SorteTransfert::battus, t), r);
}

std::string libelle_tableau(Alo* tableau) {
  if (avec_tableaux_par_niveau()) return texte_tableaux_par_niveau();
  return nom_phase_tableau(tableau);
}

// Built from the ninth value down because cons adds at the front, so the list reads upwards: a
// step of 5 gives 5, 10 and so on to 45.
Alo* liste_nombres(int pas) {
  Alo* l = nullptr;
  for (int k = 9; k >= 1; --k) l = cons(IntToEnt(k * pas), l);
  return l;
}

}  // namespace

std::vector<Alo*> tableaux_en_aval(Alo* tableau) {
  std::vector<Alo*> r;
  aval(tableau, r);
  return r;
}

// Does not move the competition's phase: RefaireTableauClick does that itself once the tables are
// empty.
void vider_tableau(Alo* t, bool effacer_d_abord) {
  if (!t) return;
  if (effacer_d_abord) put_prop(t, nullptr, sym("d_abord"));
  for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
    Alo* m = car(c);
    Alo* l = liste_match(m);
    for (int k = M_TIREUR1; k <= M_VAINQUEUR; ++k) poser(l, k, nullptr);
    // A list no longer than this has no card or later entries to cut.
    if (longueur(l) > M_CARTONS1) tronquer(l, M_CARTONS1);
    for (const char* cle :
         {"arbitre", "arbitreVideo", "arbitres_assauts", "appels_video", "tireur",
          "ordre_des_matches", "DateModif", "scores", "remplacement", "imprime", "avant"})
      if (get_prop(m, sym(cle))) put_prop(m, nullptr, sym(cle));
  }
  put_prop(t, nullptr, sym("exempte"));
  // Must precede tableau_modifie, which reopens the competition's phase for this caller unless the
  // state is already vide.
  put_prop(t, sym("vide"), sym("etat"));
  tableau_modifie(t, "vider_tableau");
  crochets_tableaux().creer_matchs_gen_tableau(t, -1);
}

void vider_tableau_et_suites(Alo* t, bool effacer_d_abord) {
  for (Alo* x : tableaux_en_aval(t)) vider_tableau(x, effacer_d_abord);
}

// The table itself is in the list, since the walk starts with it. A table with no state at all is
// also named, as nil differs from vide.
bool confirmer_perte_tableaux(Alo* nom) {
  std::string q = texte("perdre_tab");
  for (Alo* t : tableaux_en_aval(get_tableau(nom)))
    if (get_prop(t, sym("etat")) != sym("vide"))
      q += "\r" + nom_phase_tableau(get_prop(t, sym_nom()));
  return question_rouge(q, false);
}

// On cancel, indice and nom keep the values the caller gave them.
void choisir_tableau_liste(const std::string& titre, const std::vector<Alo*>& noms, int& indice,
                           bool& ok, Alo*& nom) {
  std::vector<std::string> lignes;
  for (Alo* n : noms) lignes.push_back(nom_phase_tableau(n));
  const std::optional<int> choisi = choix_parmi(titre, lignes, indice);
  ok = choisi.has_value();
  if (!ok) return;
  indice = *choisi;
  nom = noms[static_cast<size_t>(indice)];
}

// One shared list for the whole run, so a match must receive a copy. The last values, 45 and 36,
// are the team scores that remplir_tableau_simule writes.
Alo* scores_relais_simules() {
  static Alo* const scores = [] {
    Alo* l = liste2(liste_nombres(5), liste_nombres(4));
    return l;
  }();
  return scores;
}

// Nothing is written on the match until both line-ups are known, so it never holds the line-up of
// one team alone. Mixed-weapon events are left out because their line-ups are completed before
// this call.
void remplissageEquipe(Alo* nom_tableau, Alo* match, Alo* e0, Alo* e1) {
  if (!est_competiteur(e0) || !est_competiteur(e1)) return;
  if (est_equipes_armes_mixtes()) {
    if (!get_prop(match, sym("tireur")))
      console("remplissageEquipe compe_equipe_mixte_armes, error ordre equipes non fait");
    return;
  }
  int droitiers = 0, femmes = 0, hommes = 0;
  Alo* m0 = nullptr;
  Alo* m1 = nullptr;
  Alo* c0 = verifier_equipe(e0, true, true, droitiers, femmes, hommes, m0, 0);
  Alo* c1 = verifier_equipe(e1, true, true, droitiers, femmes, hommes, m1, 0);
  if (!c0 || !c1) {
    liberer(c0);
    liberer(c1);
    return;
  }
  put_prop(match, liste2(c0, c1), sym("tireur"));
  const bool mixte = sorte_equipes_courante() == SorteEquipes::mixte;
  bool filles = false;
  // Who starts is asked for mixed teams only; the other events use the relay orders obtained with
  // false.
  if (mixte) filles = qui_commence_tableau(nom_tableau, false, true, false) == sym("feminin");
  const auto ordres = ordres_relais(filles);
  put_prop(match, liste2(StrToChaine(ordres.first), StrToChaine(ordres.second)),
           sym("ordre_des_matches"));
  // Without the copy, editing the relay scores of one match would change those of the other
  // simulated matches.
  put_prop(match, copytree(scores_relais_simules()), sym("scores"));
}

bool remplir_tableau_simule(Alo* nom) {
  Alo* t = get_tableau(nom);
  if (!t) return false;
  const bool equipes = est_par_equipes();
  const bool armes_mixtes = est_equipes_armes_mixtes();
  int touches = 45;
  if (!equipes) {
    touches = get_prop_entier(formule_courante(), sym("nombre_touches_tableaux"));
    if (touches <= 0) touches = 15;
  }
  for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
    Alo* m = car(c);
    Alo* l = liste_match(m);
    Alo* a = nieme(l, M_TIREUR1);
    Alo* b = nieme(l, M_TIREUR2);
    // Only a match whose two places are decided: an empty place waits for its competitor.
    if (!a || !b || vainqueur_match(l)) continue;
    // Two byes give no winner, so the match stays as it is.
    if (est_nobody(a) && est_nobody(b)) continue;
    // Mixed weapons: the line-ups come from the table's who starts; without them, no fill.
    if (armes_mixtes && !completer_tireurs_armes_mixtes(m, t)) return false;
    // The first competitor wins unless he is the bye, so the second wins only against a bye. A bye
    // match also receives full scores.
    const bool zero_gagne = !est_nobody(a);
    const int perdant = equipes ? 36 : static_cast<int>(SourceHasard::commune().entier(touches));
    poser(l, zero_gagne ? M_RESULTAT1 : M_RESULTAT2, IntToEnt(touches));
    poser(l, zero_gagne ? M_RESULTAT2 : M_RESULTAT1, IntToEnt(perdant));
    poser(l, M_VAINQUEUR, zero_gagne ? a : b);
    if (equipes) remplissageEquipe(nom, m, a, b);
  }
  // The results are all in place before the propagation carries them to the next tables.
  tableau_modifie(t, "remplir_tableau_simule");
  crochets_tableaux().creer_matchs_gen_tableau(t, -1);
  propager_tableau_complet(t, true, false);
  return true;
}

namespace fiche_tableaux {

// Nothing is changed before the last refusal is possible: the choice, both questions and the
// authorisation come first.
bool RefaireTableauClick() {
  if (estAuxiliaireOuDiapo()) return false;
  const std::vector<Alo*> candidats = tableaux_refaisables();
  if (candidats.empty()) {
    information(texte("pas_tab_refaisable"));
    return false;
  }
  Alo* nom = candidats.front();
  if (candidats.size() > 1) {
    // The last candidate is preselected.
    int indice = static_cast<int>(candidats.size()) - 1;
    bool ok = false;
    choisir_tableau_liste(texte("tab_a_refaire"), candidats, indice, ok, nom);
    if (!ok) return false;
  }
  Alo* t = get_tableau(nom);
  if (!t) return false;
  const std::string libelle = libelle_tableau(nom);
  const std::string q = texte("refaire") + "\r" + libelle;
  if (!question(q, false)) return false;
  if (!confirmer_perte_tableaux(nom)) return false;
  if (!autoriser_changement("### REFAIRE LE TABLEAU " + libelle, q)) return false;
  // The backup has to come before the emptying, which erases results, officials and bout details.
  crochets_tableaux().sauvegarde_immediate("refaire_tableau");
  vider_tableau_et_suites(t, true);
  Alo* phase = nullptr;
  Alo* etape = nullptr;
  int tour = 0;
  // The step and round are read back so that only the phase changes.
  etat_formule(phase, etape, tour);
  fixer_etat_formule(sym("tableaux"), etape, tour);
  marquer_modifiee();
  actualiser_etat();
  services_tableaux().tableaux_actualiser();
  crochets_tableaux().demander_effacement_clastab_prov();
  calculer_clas_gene(true);
  return true;
}

int remplissageauto1Click() {
  if (estAuxiliaireOuDiapo()) return 0;
  std::vector<Alo*> en_cours;
  // Names are copied out of the property, so the loop does not depend on that list while the
  // filling changes the tables.
  const auto lire_en_cours = [&en_cours] {
    en_cours.clear();
    for (Alo* c = get_prop(competition_courante(), sym("tableaux_en_cours")); consp(c); c = cdr(c))
      en_cours.push_back(car(c));
  };
  lire_en_cours();
  if (en_cours.empty()) {
    // The progress may not have run since the last change: the user is told only when
    // there is really no table to fill.
    actualiser_etat();
    lire_en_cours();
    if (en_cours.empty()) {
      information(texte("pas_tableau_en_cours"));
      services_tableaux().tableaux_actualiser();
      return 0;
    }
  }
  int remplis = 0;
  for (Alo* nom : en_cours) {
    if (!question_rouge(
            texte("remplissageauto") + "\r" + nom_phase_tableau(nom) + "\r" + texte("simu"), false))
      continue;
    if (!remplir_tableau_simule(nom)) continue;
    ++remplis;
    Alo* t = get_tableau(nom);
    // The propagation may have placed competitors in the destination tables, so their general
    // match objects are made again too.
    for (SorteTransfert sorte : {SorteTransfert::vainqueurs, SorteTransfert::battus})
      if (Alo* d = tableau_destination(sorte, t))
        crochets_tableaux().creer_matchs_gen_tableau(d, -1);
    if (est_equipes_armes_mixtes()) break;
  }
  actualiser_etat();
  services_tableaux().tableaux_actualiser();
  return remplis;
}

}  // namespace fiche_tableaux

}  // namespace valdore
