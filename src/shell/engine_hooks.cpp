#include "shell/engine_hooks.h"

#include "base/code_page.h"
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/folder_lock.h"
#include "competition/station_state.h"
#include "entities/competition_storage.h"
#include "entities/entity_merge.h"
#include "entities/team_checks.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "network/windows/reception_window.h"
#include "platform/os.h"
#include "pools/barrage.h"
#include "pools/formula_files.h"
#include "pools/phase_summary.h"
#include "pools/pool_creation.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "pools/round_redo.h"
#include "referees_pistes/piste_state.h"
#include "services/pool_services.h"
#include "services/referee_services.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "shell/new_competition.h"
#include "shell/official_rules_commands.h"
#include "tables/bout_results.h"
#include "tables/formula_access.h"
#include "tables/general_matches.h"
#include "tables/general_ranking.h"
#include "tables/received_results.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_services.h"
#include "tables/table_store.h"

#include <cctype>

namespace valdore {

// ---- the tables' hooks ----

std::string CrochetsProgramme::dossier_competition() { return repertoire_competition(); }

// A visible change: the auxiliary stations read it from the state file soon.
void CrochetsProgramme::tableau_change(Alo*) { demander_ecriture_etat(); }

// The tables window redraws the table's series at its next refresh.
void CrochetsProgramme::signaler_modification(Alo* nom, int numero) {
  services_tableaux().tableaux_signaler_modification(nom, numero);
}

void CrochetsProgramme::publication_demandee() {
  if (services_web().HTTPhtmlEnvoi_actif() || services_web().ftp_actif())
    services_web().publier_tout_html();
}

void CrochetsProgramme::classement_recalcule() { calculer_clas_gene(false); }

void CrochetsProgramme::rafraichir_grilles_formule(const std::string&) {
  services_poules().rafraichir_formule();
}

void CrochetsProgramme::actualiser_etat_tableaux() { actualiser_etat(); }

void CrochetsProgramme::demander_effacement_clastab_prov() {
  effacement_clastab_prov_demande() = true;
}

bool CrochetsProgramme::match_en_attente_accuse(Alo* nom_tableau, int numero) {
  return resultat_tableau_en_attente(nom_tableau, numero);
}

void CrochetsProgramme::sauvegarde_immediate(const std::string& trace) {
  fenetre_application().sauvegarde_immediate(trace);
}

// Both searches run (each lists what it found), as before a composition that separates by
// club or league.
bool CrochetsProgramme::doublons_trouves() {
  const bool tireurs = chercher_vrais_doublons(false);
  const bool affiliations = chercher_doublons_affiliations(false);
  return tireurs || affiliations;
}

bool CrochetsProgramme::controle_equipe(Alo* equipe, Composition& composition) {
  if (!est_par_equipes() || !equipe) return false;
  ComptesEquipe c;
  Alo* membres = valdore::controle_equipe(equipe, false, false, c, 0);
  liberer_cellules(membres);
  composition.presents = c.membres;
  composition.gars = c.hommes;
  composition.filles = c.femmes;
  composition.categories[0] = c.hommes_a;
  composition.categories[1] = c.hommes_b;
  composition.categories[2] = c.femmes_a;
  composition.categories[3] = c.femmes_b;
  return true;
}

void CrochetsProgramme::parametres_competition() {
  if (Alo* c = competition_courante()) editer_competition(c, false);
}

// The general match objects mirror every match of a table for the other stations.
void CrochetsProgramme::creer_matchs_gen_tableau(Alo* tableau, int) {
  valdore::creer_matchs_gen_tableau(nullptr, tableau, -1);
}

void CrochetsProgramme::maj_match_gen(Alo* tableau, int numero) {
  maj_match_gen_tableau(tableau, numero);
}
void CrochetsProgramme::reinitialiser_pistes() { services_arbitres().reinitialiser_pistes(); }

// ---- progress texts ----

std::vector<std::string> lignes_progression(const std::string& texte) {
  std::vector<std::string> r;
  std::string ligne;
  for (char c : texte) {
    if (c == '\r' || c == '\n') {
      if (!ligne.empty()) r.push_back(ligne);
      ligne.clear();
    } else {
      ligne += c;
    }
  }
  if (!ligne.empty()) r.push_back(ligne);
  return r;
}

ProgressionRecue& progression_recue() {
  static ProgressionRecue p;
  return p;
}

namespace {

// The ranking by origin of a formula without pools: the entry of a first round, nil when
// the user cancelled.
Alo* classement_origine_programme() {
  bool ok = true;
  Alo* lignes = calcul_clasmt_origine(true, ok);
  if (ok) return lignes;
  liberer_cellules(lignes);
  return nullptr;
}

}  // namespace

void installer_classements_programme() {
  PortClassements port = port_classements_magasin();
  port.classement_origine = classement_origine_programme;
  // The barrage dialog; the series between parentheses when the formula has rounds of pools.
  port.barrage = [](bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                    const std::string& cle_mauvais, const std::string& cle_bon,
                    const std::string& legende, int coupe) {
    return traiter_barrage(demander, services_poules().nb_tours_poules() > 0, lignes, ok, mauvais,
                           bon, cle_mauvais, cle_bon, legende, coupe);
  };
  installer_port_classements(std::move(port));
}

void installer_deroulement_programme() {
  SuitesDeroulement s;
  s.message_compe_finie = [] { message_compe_finie(false); };
  s.sauvegarder = [](const std::string& tag) { sauvegarder_maintenant(tag); };
  s.publier = [] {
    services_tableaux().faire_fichiers_web_tableaux(true, true);
    services_web().publier_etat_compe();
  };
  s.redessiner = [] { services_tableaux().tableaux_redessiner(); };
  installer_suites_deroulement(std::move(s));
}

namespace {

// The pool changed is noted on the pools board, which the main timer redraws (the whole
// board when the pool has no number).
void redessiner_poule_programme(Alo* poule) {
  const int numero = poule ? get_prop_entier(poule, StrToSym("numero")) : 0;
  if (numero > 0 && port_fenetre_poules().noter_poule_a_redessiner)
    port_fenetre_poules().noter_poule_a_redessiner(numero);
  else
    services_poules().poules_maj_affiche_poules();
}

}  // namespace

void installer_saisie_programme() {
  SuitesSaisie s;
  s.envoyer_match_live = [](Alo* enregistrement) {
    services_web().envoyer_match_live(enregistrement);
  };
  s.redessiner_poule = redessiner_poule_programme;
  // The network's match objects of the pool: all of them, or the one bout stored.
  s.maj_match_gen_poule = [](Alo* poule, int i, int j) {
    if (i < 0)
      maj_tous_matchs_gen_poule(poule);
    else
      maj_match_gen_poule(poule, i, j);
  };
  s.etat_auxiliaires_change = [] { demander_ecriture_etat(); };
  installer_suites_saisie(std::move(s));
}

// A result received from another station is published live like one typed here, and shown
// in the station network's reception window.
void installer_reception_programme() {
  SuitesReception s;
  s.envoyer_match_live = [](Alo* enregistrement) {
    services_web().envoyer_match_live(enregistrement);
  };
  s.ajouter_match_recu = [](const std::string& phase, int numero, int assaut, Alo* score2,
                            Alo* score1, const std::string& statut, Alo* tireur2, Alo* tireur1) {
    fenetre_reception_programme().ajouter_match_recu(phase, numero, assaut, score2, score1, statut,
                                                     tireur2, tireur1);
  };
  installer_suites_reception(std::move(s));
}

// Redoing a round or going back: the pools window and the auxiliaries' state file follow.
// The directorate's authorisation of the official-rules mode comes with that mode's
// dialog (shell/official_rules_commands), the pistes' reset with the piste windows.
void installer_changement_cours_programme() {
  SuitesChangementCours s;
  s.rafraichir_fenetre_poules = [] { services_poules().poules_actualiser(); };
  s.etat_auxiliaires_change = [] { demander_ecriture_etat(); };
  // In the official-rules mode the directing team authorises the change.
  s.autorisation_dt_requise = [] { return mode_FIE(); };
  s.autorisation_action_DT = [](const std::string& h, const std::string& titre,
                                const std::string& motif) {
    Alo* lignes = liste1(StrToChaine(motif));
    const bool ok = autorisation_action_DT(h, titre, lignes);
    liberer(lignes);
    return ok;
  };
  s.reinitialiser_pistes = [] { services_arbitres().reinitialiser_pistes(); };
  installer_suites_changement_cours(std::move(s));
}

void installer_composition_programme() {
  SuitesComposition s;
  s.publier = [](int tour, bool) { services_poules().html_poules_et_publier(tour, true); };
  s.rafraichir_fenetre_poules = [] { services_poules().poules_actualiser(); };
  s.reinitialiser_pistes = [] { services_arbitres().reinitialiser_pistes(); };
  installer_suites_composition(std::move(s));
}

// The state file's sources: the tables' progress text, and the copy folder while copying
// is on and its mark names it a copy.
void installer_sources_etat() {
  SourcesEtatCompetition& s = sources_etat_competition();
  s.progression_tableaux = [] { return lignes_progression(texte_deroulement()); };
  s.dossier_copie = [] {
    const DossiersCompetition& d = dossiers_competition();
    if (!d.copie_active || d.copie.empty() || !marque_presente(d.copie, FICHIER_COPIE))
      return std::string();
    return d.copie;
  };
}

// What the formula asks of the tables engine when a formula is applied or cleared.
void installer_tableaux_pour_formule() {
  TableauxPourFormule& t = tableaux_pour_formule();
  t.creer_tableaux_vides = [] { creer_tableaux_vides(); };
  t.detruire_fichiers_tableaux = [] { detruire_fichiers_tableaux(); };
  t.liberer_matchs = [] { liberer_matchs(); };
  t.etat_suite = [](Alo* suite) { return EtatSuiteTableau(suite); };
  t.charger_suites_tableaux = [](int entrants) { charger_suites_tableaux(entrants); };
  t.clastab_initial = [] { return clastab_initial(); };
}

namespace {

CrochetsProgramme& crochets_programme() {
  static CrochetsProgramme c;
  return c;
}

}  // namespace

void liberer_matchs() {
  // What was changed and not yet saved is written first, so that nothing is lost when the
  // stores read the files again: pools, rankings and tables with the main file, as one set,
  // so that a stop in the middle leaves the folder as the save before.
  if (estPosteSeul() && competition_ouverte()) {
    enregistrer_en_un_ensemble([] {
      bool ok = services_poules().sauver_poules();
      ok = services_poules().sauver_classements() && ok;
      return services_tableaux().sauver_tableaux_modifies() && ok;
    });
  }
  vider_poules();
  vider_classements();
  vider_cache_tableaux();
}

int detruire_fichiers_tableaux() {
  const std::string dossier = repertoire_competition();
  if (dossier.empty() || estAuxiliaireOuDiapo()) return 0;
  fenetre_application().sauvegarde_immediate("detruire_fichiers_tableaux");
  const int n = supprimer_fichiers_tableaux(dossier);
  // The provisional ranking of the tables goes at the next timed save.
  effacement_clastab_prov_demande() = true;
  return n;
}

bool& effacement_clastab_prov_demande() {
  static bool demande = false;
  return demande;
}

// What a piste's stored bout changes on screen: its pool on the pools board, its table match
// in the tables window, as a bout stored from the entry windows does.
void installer_pistes_programme() {
  SuitesPiste s;
  s.redessiner_poule = redessiner_poule_programme;
  s.rafraichir_match = [](Alo* tableau, int numero) {
    crochets_programme().signaler_modification(get_prop(tableau, sym_nom()), numero);
  };
  installer_suites_piste(std::move(s));
}

CrochetsTableaux& crochets_tableaux_programme() { return crochets_programme(); }

}  // namespace valdore
