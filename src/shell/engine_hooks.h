// The engine inside the program: what the pools and the tables ask of the layers above
// them, answered by the program's own code. Start-up (installer_services_programme) calls
// each installer below once; from then on:
//
// - the tables' hooks (CrochetsTableaux) read the open competition's folders, recompute
//   and redraw through the services of the pools and tables, check duplicates and team
//   line-ups with the entity code, and save through the main window;
// - the rankings port of the tables reads and writes the pools layer's ranking store, takes
//   the ranking by origin of the competitors from the entry of a round, and settles a tie
//   at a table's cut in the barrage dialog;
// - the progress machine of the tables saves, announces the end, publishes and redraws;
// - the bout store sends the live record to the web layer, redraws the pools, refreshes the
//   network's match objects and asks for the state file of the auxiliary stations;
// - the composition and the closing of a round publish and redraw through the same seams;
// - the state file's writer takes the progress of the tables and the copy folder.
//
// What belongs to subsystems still to come (documents, pistes and referees, network, web)
// goes through their services, whose null implementations stand in until they are built.
#pragma once

#include "lang/values.h"
#include "tables/table_hooks.h"

#include <string>
#include <vector>

namespace valdore {

class CrochetsProgramme : public CrochetsTableaux {
 public:
  std::string dossier_competition() override;
  void tableau_change(Alo* tableau) override;
  void signaler_modification(Alo* nom_tableau, int numero) override;
  void publication_demandee() override;
  void classement_recalcule() override;
  void rafraichir_grilles_formule(const std::string& lettres) override;
  void actualiser_etat_tableaux() override;
  void sauvegarde_immediate(const std::string& trace) override;
  bool doublons_trouves() override;
  bool controle_equipe(Alo* equipe, Composition& composition) override;
  void parametres_competition() override;
  void creer_matchs_gen_tableau(Alo* tableau, int numero) override;
  void maj_match_gen(Alo* tableau, int numero) override;
  // Every piste window ends its match (tables constituted again).
  void reinitialiser_pistes() override;
  void demander_effacement_clastab_prov() override;
  bool match_en_attente_accuse(Alo* nom_tableau, int numero) override;
};

// liberer_matchs: the cached pools, rankings and tables released (their stores read them
// again from the files when asked); on the main station what changed is saved first.
void liberer_matchs();
// detruire_fichiers_tableaux: after an immediate backup, deletes the table files of the
// competition folder (the formula changed; supprimer_fichiers_tableaux of tables/table_store.h,
// so that they go with the next save); the provisional ranking of the tables goes too.
// The number of files deleted; nothing on an auxiliary or display station.
int detruire_fichiers_tableaux();
// The request to delete the provisional ranking of the tables at the next timed save.
bool& effacement_clastab_prov_demande();

// The hooks and ports above, one installer each (start-up calls them all): the tables'
// hooks (crochets_tableaux_programme), what the pistes, the rankings store, the progress of
// the tables, the bout entry, the reception of results, the change of course and the
// composition of pools ask of the program, the sources of the state file of the auxiliary
// stations, and what the formula asks of the tables engine.
CrochetsTableaux& crochets_tableaux_programme();
void installer_pistes_programme();
void installer_classements_programme();
void installer_deroulement_programme();
void installer_saisie_programme();
void installer_reception_programme();
void installer_changement_cours_programme();
void installer_composition_programme();
void installer_sources_etat();
void installer_tableaux_pour_formule();

// The lines of a progress text (cut at CR and LF, empty lines left out).
std::vector<std::string> lignes_progression(const std::string& texte);

// What an auxiliary station last received of the main computer's progress texts (the pools
// part joined by CR, the tables part line by line); the windows read them when they show.
struct ProgressionRecue {
  std::string poules;
  std::vector<std::string> tableaux;
};
ProgressionRecue& progression_recue();

}  // namespace valdore
