// What the tables engine asks of the parts of the program built on it (the tables window,
// the general match objects, the documents, the publishing, the rankings after the tables)
// and of the shell (the competition folder and the copy folder). Every hook has a default
// that does nothing, so that the engine runs headless in the tests; the later layers install
// their own implementation with installer_crochets_tableaux().
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

class CrochetsTableaux {
 public:
  virtual ~CrochetsTableaux() = default;

  // ---- where table files live ----
  // The open competition's folder (empty: no folder, nothing is read or written); by
  // default that of the pools, the competition module's folder.
  virtual std::string dossier_competition();
  // The permanent copy folder is in use, and its path: by default those of the pools, so
  // that tables are copied wherever pools and rankings are.
  virtual bool copie_active();
  virtual std::string dossier_copie();

  // ---- calls ahead ----
  // A table was marked modified (the main timer saves, republishes and redraws later).
  virtual void tableau_change(Alo* tableau) {}
  // The general match objects of a whole table were (re)made; numero -1 for every match.
  virtual void creer_matchs_gen_tableau(Alo* tableau, int numero) {}
  // The general match object of one match of a table must be refreshed.
  virtual void maj_match_gen(Alo* tableau, int numero) {}
  // The tables window is told which table changed (match -1: the whole table).
  virtual void signaler_modification(Alo* nom_tableau, int numero) {}
  // The immediate sheet of a new match is asked (the winners' destination match and table
  // come with the losers' one).
  virtual void impression_immediate_match(Alo* tableau, int numero, Alo* autre_tableau,
                                          int autre_numero) {}
  // The web pages must be republished (after the first constitution).
  virtual void publication_demandee() {}
  // The ranking after the tables must be computed again.
  virtual void classement_recalcule() {}
  // The formula grids named by the letters ("T", "ST") must be refreshed.
  virtual void rafraichir_grilles_formule(const std::string& lettres) {}
  // The progress machine of the tables window runs again after a constitution.
  virtual void actualiser_etat_tableaux() {}
  // An immediate backup of the competition (trace tag); by default the main window's.
  virtual void sauvegarde_immediate(const std::string& trace);
  // The provisional ranking after the tables no longer holds (a table was redone): its file
  // is removed at the next timed save, before the rankings are written again.
  virtual void demander_effacement_clastab_prov() {}
  // The pistes are reset before the first table is constituted.
  virtual void reinitialiser_pistes() {}
  // The match of that number of the named table holds a result this station entered and
  // sent, still waiting for the main computer's acknowledgement.
  virtual bool match_en_attente_accuse(Alo* nom_tableau, int numero) { return false; }
  // A station that follows the main computer attaches the matches of a table it read to its
  // piste windows.
  virtual void matches_de_piste(Alo* tableau) {}
  // The composite document window is opened (constitution asked once the competition is
  // finished), through the documents seam.
  virtual void document_global();
  // True duplicate competitors or duplicate affiliations were found (and reported): the user
  // merges them before a series that separates by club or league is constituted.
  virtual bool doublons_trouves() { return false; }
  // The line-up of a team: its present members, boys, girls and members of each of the four
  // wheelchair categories; false when the line-ups are not known.
  struct Composition {
    int presents = 0, gars = 0, filles = 0;
    int categories[4] = {0, 0, 0, 0};
  };
  virtual bool controle_equipe(Alo* equipe, Composition& composition) { return false; }
  // The competition parameters window is opened (to change the competition's sex).
  virtual void parametres_competition() {}
};

// The hooks in use (the do-nothing ones unless installed).
CrochetsTableaux& crochets_tableaux();
// Installs an implementation (not owned); nullptr puts the do-nothing one back.
void installer_crochets_tableaux(CrochetsTableaux* c);

}  // namespace valdore
