// The composite document ("Document global"): a chosen set of the competition's documents
// printed in one job with one running page number (affiliation list, competitors, entry
// statistics, formula, the pools and pool rankings of every round, the ranking after the
// pools, the tables in parts, the general ranking, the referees' activity), each part also
// shown alone on screen.
//
// DocumentGlobal holds what the window remembers until the competition is closed (raz): the
// affiliation and competitor-order choices, the table parts (at most 12, each with its model
// from the default models' cells), and the check marks of every part. The documents are
// produced by their owners through ActionsDocumentGlobal, which start-up fills; while the job
// runs (impression_composite of the document engine) each document prints itself whole into
// the job instead of being shown. The window (documents/windows/composite_window) draws the
// rows of check boxes from this state.
#pragma once

#include "lang/values.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace valdore {

class SurfaceImpression;

// The producers of the parts, each opening its document through its owner. A missing one
// makes its part print nothing.
struct ActionsDocumentGlobal {
  // The list document of the nations (0), leagues (1) or clubs (2) table with its model.
  std::function<void(int choix, Alo* modele)> affiliation;
  // The competitors' list document with the alphabetical or seeding model.
  std::function<void(Alo* modele)> entites;
  std::function<void()> statistiques;
  std::function<void()> formule;
  std::function<void(Alo* modele)> poules;
  std::function<void(Alo* modele)> classement_poules;
  // The document of several tables of a part's model (liste_tab_a_imp).
  std::function<void(Alo* modele)> tableaux;
  std::function<void(Alo* modele)> classement_general;
  std::function<void()> arbitres;
};
void installer_actions_document_global(ActionsDocumentGlobal a);
ActionsDocumentGlobal& actions_document_global();

constexpr int PARTIES_TABLEAUX_MAX = 12;

// The parts, in print order.
enum class PartieGlobale {
  affiliation,
  entites,
  statistiques,
  formule,
  poules,
  clas_poules,
  clas_fin_poules,
  tableaux,
  clas_final,
  arbitres
};

struct PartieTableau {
  std::string libelle, libelle_bouton;
  bool coche = true;
};

class DocumentGlobal {
 public:
  // The window has been shown since the competition was opened.
  bool deja_affichee = false;
  // The window is open: the document producers skip their interactive steps.
  bool en_cours = false;
  // 0 nations, 1 leagues, 2 clubs / 0 alphabetical, 1 by seeding.
  int choix_affiliation = 2, choix_ordre = 1;
  // "These tables" (the formula's multi-table rows) rather than all tables in parts.
  bool ces_tableaux = true;
  // The radio buttons of the two kinds are offered (there are multi-table rows).
  bool radios_visibles = false;
  // The check marks of the parts other than the table parts.
  std::array<bool, 10> coches{true, true, true, true, true, true, true, true, true, true};
  // The table positions filled (their check marks kept across rebuilds).
  std::array<PartieTableau, PARTIES_TABLEAUX_MAX> parties;
  int nb_parties_tableaux = 0;

  bool coche(PartieGlobale p) const { return coches[static_cast<size_t>(p)]; }
  void cocher(PartieGlobale p, bool oui) { coches[static_cast<size_t>(p)] = oui; }

  // The first choices of an activation: the previous ones once shown, else nations for an
  // international competition and clubs otherwise, and the seeding order.
  void activer();
  // The table parts from the multi-table rows ("these tables") or from the series.
  void reconstruire_parties_tableaux();
  // A table part from premier to dernier, or of the zones given (nothing at 12 parts, or
  // without zones and a missing end). The part's model holds the zones under liste_tab_a_imp.
  void ajouter_partie_tableau(Alo* premier, Alo* dernier, const std::string& libelle_bouton,
                              const std::string& libelle, Alo* zones);
  // The model of table part i (from 1), or nil.
  Alo* modele_partie(int i) const;

  // One part's document (round r for the pools and their rankings, part i for the tables).
  void afficher_partie(PartieGlobale p, int numero = 1);
  // The checked parts in print order (the job must have been started).
  void produire_parties();

  // Prints the checked parts into a job: the print dialog (printer) or a PDF file (chemin not
  // empty). Returns the number of pages printed, 0 when nothing was printed (cancelled, or an
  // error, which is shown as "erreur"); the page-count message is shown after a completed
  // job.
  int imprimer(const std::string& chemin_pdf = std::string());

  // Run when the competition is closed: the remembered choices and the table-part models
  // forgotten, "these tables" selected.
  void raz();
};

DocumentGlobal& document_global();

// Whether the competition has rounds of pools / series of tables to offer.
bool document_global_avec_poules();
bool document_global_avec_tableaux();

}  // namespace valdore
