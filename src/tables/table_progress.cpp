/*
 * One pass over the active tables gathers flags and name lists, and these then decide the phase
 * stored in the formula, the rankings and callbacks to run, and the two texts kept for display. A
 * tie at a qualification cut ends the pass early with 0, because the series have been reloaded and
 * the pass must start again on the new tables. When the document comes from the network, table
 * states and name lists are still updated, but transfers, phase changes, rankings, saves and
 * publishing are skipped. The callbacks, both texts and the correction switch are static state
 * shared by the functions here.
 */
#include "tables/table_progress.h"

#include "base/console.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "tables/bout_formula.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"
#include "tables/match_codes.h"
#include "tables/propagation.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <vector>

namespace valdore {

namespace {

SuitesDeroulement suites;
std::string texte_courant, statut_courant;
bool correction = true;

// Changes the first byte only; the cast to unsigned char is needed because toupper is undefined
// for negative char values.
std::string capitale(std::string t) {
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return t;
}

std::string message1(const std::string& k, Alo* a) {
  Alo* l = liste1(a);
  std::string r = message(k, l);
  liberer(l);
  return r;
}

// Stores the list of names on the competition when it differs.
bool stocker_noms(const char* k, const std::vector<Alo*>& noms) {
  // The new list is freed here only when it equals the stored one; otherwise it is handed to the
  // competition and must not be freed. The result tells the caller whether anything was written.
  Alo* l = TListToListe(noms);
  Alo* compe = competition_courante();
  if (egal_alo(l, get_prop(compe, sym(k)))) {
    liberer(l);
    return false;
  }
  put_prop(compe, l, sym(k));
  return true;
}

// Adds the tables being fenced, their bouts to enter and to print, and the tables to create.
void texte_tableaux_en_cours(const std::vector<Alo*>& en_cours, Symbole* etape, std::string& t,
                             bool& marque) {
  std::vector<Alo*> a_imprimer;
  bool ecrit = false;
  for (Alo* nom : en_cours) {
    Alo* tab = get_tableau(nom);
    std::string codes;
    int nb = 0, n = 0;
    for (Alo* c = matches_tableau(tab); c; c = cdr(c)) {
      // Counted before the skips below, so the code keeps the bracket number: with match 1 already
      // won and match 2 open, the first code listed is that of match 2.
      ++n;
      Alo* m = car(c);
      Alo* l = liste_match(m);
      // A bout can be entered once both places are decided and no winner is recorded.
      if (!nieme(l, M_TIREUR1) || !nieme(l, M_TIREUR2) || nieme(l, M_VAINQUEUR)) continue;
      if (!match_a_deux_tireurs(l)) continue;
      ++nb;
      const std::string code = code_match(nom, n);
      codes += (codes.empty() ? "" : " ") + code;
      if (!get_prop(m, sym("imprime"))) a_imprimer.push_back(StrToSym(code));
    }
    // A bye counts as placed here, since only nil means undecided.
    bool tout_place = true;
    for (Alo* c = matches_tableau(tab); c; c = cdr(c))
      if (!nieme(liste_match(car(c)), M_TIREUR1) || !nieme(liste_match(car(c)), M_TIREUR2))
        tout_place = false;
    // Mixed teams: who starts must be settled once every place of the table is known.
    if (est_equipes_mixtes() && tout_place && !get_prop(tab, sym("d_abord")))
      t += " - " + nom_phase_tableau(nom) + " : " + texte("deter_qui_commence");
    else
      t += " - " + nom_phase_tableau(nom) + ", " + message1("matches_a_saisir", IntToEnt(nb)) +
           " : " + codes + "\r";
    ecrit = true;
  }
  if (!en_cours.empty())
    statut_courant = nom_phase_tableau(en_cours[0]) + " - " + capitale(texte("sais_matches"));
  if (!mode_diapo()) {
    // The list is stored even when empty, which clears the sheets left from an earlier run. Only a
    // real change sets marque, and so marks the competition as modified.
    marque |= stocker_noms("matches_a_imp", a_imprimer);
    if (!est_equipes_mixtes() && !a_imprimer.empty()) {
      std::string codes;
      for (Alo* c : a_imprimer) codes += (codes.empty() ? "" : " ") + AloToTexte(c);
      std::string titre = message1("matches_a_imp", IntToEnt(static_cast<int>(a_imprimer.size())));
      for (char& ch : titre) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      t += titre + " : " + codes;
    }
  }
  const std::vector<Alo*> a_faire = tableaux_a_faire();
  if (!a_faire.empty()) {
    if (ecrit) t += "\r" + std::string(39, '=') + "\r";
    std::string quoi;
    // During constitution one general text replaces the table names.
    if (etape == sym("constitution"))
      quoi = texte("creation_1er_tab");
    else
      for (Alo* n : a_faire)
        quoi += (quoi.empty() ? "" : " - ") +
                message1("creation_de", StrToChaine(nom_phase_tableau(n)));
    t += " - " + capitale(texte("on_en_est")) + " : " + quoi;
    // Tables waiting to be created take over the status line, even if a table in progress has just
    // set it.
    statut_courant = quoi;
  }
}

}  // namespace

void installer_suites_deroulement(SuitesDeroulement s) {
  // The members must be tested before the move below, which empties s. Installing again replaces
  // the whole set, so a callback left out the second time is no longer called.
  noter_couture("installer_suites_deroulement", true,
                membres_vides({{"message_compe_finie", static_cast<bool>(s.message_compe_finie)},
                               {"sauvegarder", static_cast<bool>(s.sauvegarder)},
                               {"publier", static_cast<bool>(s.publier)},
                               {"redessiner", static_cast<bool>(s.redessiner)}}));
  suites = std::move(s);
}

// The variable exists for the registration its initialiser performs at program start. It must stay
// below suites, which has to be constructed first.
[[maybe_unused]] const bool instantane_suites_deroulement =
    enregistrer_instantane_couture("installer_suites_deroulement", instantane_variable(suites));

const std::string& texte_deroulement() { return texte_courant; }
const std::string& texte_statut_deroulement() { return statut_courant; }
void fixer_correction_propagation(bool oui) { correction = oui; }

// Retries once only: if the second run also returns 0, that 0 goes to the caller.
int actualiser_etat() {
  const int r = deroulement_tableaux();
  return r == 0 ? deroulement_tableaux() : r;
}

int deroulement_tableaux() {
  Symbole *etat, *etape;
  int tour;
  etat_formule(etat, etape, tour);
  // With no pool rounds the competition goes straight from the start to the tables; the state is
  // read again so that the test on etat below sees the new phase.
  if (etat == sym("debut") && nb_tours_poules() == 0 && nb_suites_tableaux() > 0) {
    fixer_etat_formule(sym("tableaux"), sym("constitution"), 1);
    etat_formule(etat, etape, tour);
  }
  // Leaves both texts as the previous run set them.
  if (estAuxiliaireOuDiapoSurFichier()) return 1;
  const bool reseau = ouvertDuReseau();
  bool etat_change = false, nouveau_termine = false, fini_change = false, vient_de_finir = false,
       marque = false;
  bool tous_vides = true, tous_termines = true;
  std::vector<Alo*> en_cours;
  if (etat == sym("tableaux") || etat == sym("termine")) {
    const std::vector<Alo*> actifs = tableaux_actifs();
    const int l_max =
        avec_tableaux_par_niveau() ? bouts::doublements(nb_tableaux_par_niveau()) : 100;
    int vus = 0;
    for (Alo* nom : actifs) {
      // vus also counts names that yield no table, so l_max limits the active names looked at, not
      // the tables found.
      if (vus++ >= l_max) break;
      Alo* t = get_tableau(nom);
      if (!t) continue;
      // The state is computed before the correction below, so e does not reflect what that
      // correction changes in this table.
      const EtatTableau e = calcul_etat_tableau(t, true);
      if (!reseau) {
        if (correction) {
          const int n = propager_tableau_complet(t, false, false);
          if (n > 0) console("PROPAGATION CORRECTION : " + std::to_string(n));
        }
        if (e.etat == sym("termine") && e.fini_change) {
          Alo *el, *cu, *qu, *ex;
          // Only the count matters here; the four lists filled by the call belong to this code and
          // are freed at once.
          const int q = qualifies_du_tableau(true, nom, el, cu, qu, ex, true);
          liberer(el);
          liberer(cu);
          liberer(qu);
          liberer(ex);
          if (q == 0) {
            // actifs was read before this reload and may no longer match the formula, so the loop
            // cannot go on. Name lists, phase and texts are left for the next run.
            charger_suites_tableaux(longueur(clastab_initial()));
            return 0;
          }
        }
      }
      etat_change |= e.etat_change;
      if (e.etat == sym("termine") && e.fini_change) nouveau_termine = true;
      fini_change |= e.fini_change;
      if (e.etat == sym("en_cours")) en_cours.push_back(nom);
      if (e.etat != sym("vide")) tous_vides = false;
      if (e.etat != sym("termine")) tous_termines = false;
    }
    // Asked after the loop, so that it takes account of the transfers just corrected.
    const std::vector<Alo*> a_faire = tableaux_a_faire();
    stocker_noms("tableaux_en_cours", en_cours);
    stocker_noms("tableaux_a_faire", a_faire);
    if (!reseau) {
      // A finished competition returns to the tables phase here if a table is in progress or
      // waiting again. The step is constitution while every table looked at is empty, for example
      // when the first table is still to be created, and en_cours otherwise.
      if (!en_cours.empty() || !a_faire.empty()) {
        fixer_etat_formule(sym("tableaux"), tous_vides ? sym("constitution") : sym("en_cours"),
                           nb_tours_poules() + 1);
      } else if (etat != sym("termine")) {
        // etat still holds the phase read before the loop, so the end message goes out on the
        // change to termine and not on later runs.
        fixer_etat_formule(sym("termine"), etape, tour);
        vient_de_finir = true;
        calculer_clas_gene(false);
        if (suites.message_compe_finie) suites.message_compe_finie();
      }
      if (fini_change || vient_de_finir) {
        calculer_clas_gene(false);
        if (suites.publier) suites.publier();
      }
      // Read again so that the automatic save below is skipped when this run has just ended the
      // competition.
      etat_formule(etat, etape, tour);
      if (nouveau_termine && etat != sym("termine") && suites.sauvegarder)
        suites.sauvegarder("sauvegardeAuto");
    }
  }
  // The progress text.
  etat_formule(etat, etape, tour);
  std::string t;
  if (est_equipes_mixtes())
    t = texte("compe_mixte");
  else if (est_equipes_armes_mixtes())
    t = "The competition is MIXED WEAPONS";
  else if (avec_tableaux_par_niveau())
    t = texte("tableaux_par_niveau");
  // Stays empty unless the tables phase has a table in progress or one to create.
  statut_courant.clear();
  if (etat == sym("termine")) {
    t += " - " + capitale(texte("compe_finie"));
    if (bouts::classes_a_la_fin() > 1) {
      Alo* l = liste3(IntToEnt(bouts::classes_a_la_fin()), sym("qualifie"), table_competiteurs());
      t += " - " + message("il_y_a", l);
      liberer(l);
    }
    // When some table looked at is not finished, the series whose first table is still empty are
    // named as unused.
    if (!tous_termines)
      for (Alo* premier : premiers_tableaux_des_suites())
        if (etat_tableau(premier) == sym("vide"))
          t += "\r" + texte("tableau_non_utilise") + ": " + nom_phase_tableau(premier);
  } else if (etat == sym("tableaux")) {
    texte_tableaux_en_cours(en_cours, etape, t, marque);
  } else {
    t += " - " + capitale(texte_pluriel("pas_encore_tab")) + "\r";
  }
  texte_courant = t;
  if (vient_de_finir || marque) marquer_modifiee();
  if (etat_change && suites.redessiner) suites.redessiner();
  return 1;
}

}  // namespace valdore
