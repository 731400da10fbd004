// The one path by which entities enter a table, change and leave it outside loading: a new
// entity with the defaults of its class, the addition with the duplicate refusal, the
// acceptance of a modification with the duplicate dialogue, the propagation of a changed
// club, league or nation to the entities that belong to it, the modification stamps that
// drive saving and the network, the status updates of the pools and tables, the entry
// actions of the table window and the test of whether an entity may be deleted.
#pragma once

#include "lang/values.h"

#include <functional>
#include <memory>
#include <string>

namespace valdore {

class TFicheEntites;

// ---- the entry form, as the table window drives it ----

// What a table needs of its entry form: filled with an entity (or a new record), shown
// modally, then read for the entity it stored last.
class FormulaireSaisie {
 public:
  virtual ~FormulaireSaisie() = default;
  // Places the form's window (before it is filled).
  virtual void placer(int gauche, int haut) = 0;
  // Shows the form's window modally.
  virtual void montrer_saisie() = 0;
  // sans_navigation: 0 lets the form decide (the class's sans_navigation, the station).
  virtual void initSaisie(Alo* entite, bool nouveau, int sans_navigation) = 0;
  virtual Alo* derniere_entite() const = 0;
};
// Makes the entry form of a class: its fields, the table that owns it, the caption of the
// close button and the form's caption.
using FabriqueSaisie = std::function<std::unique_ptr<FormulaireSaisie>(
    Symbole* classe, Alo* champs, TFicheEntites* table, const std::string& legende_fermer,
    const std::string& legende)>;
// Installs the maker of entry forms (an empty function: no entry form, entries change
// nothing).
void installer_fabrique_saisie(FabriqueSaisie fabrique);

// The later tools of the table window that the entry actions run (sorting the table,
// merging duplicate nations, leagues and clubs); until they are installed they do nothing.
struct OutilsTables {
  std::function<void(TFicheEntites&)> trier_table;
  std::function<void()> fusionner_doublons_affiliations;
};
OutilsTables& outils_tables();

// ---- entities ----

// A new entity of the class with the default of every field of tous_les_champs that has
// one; the class's modifie becomes vrai. Not in the table.
Alo* nouvel_objet(Alo* classe);
// The entity added, or (refused) the entity of the row that was current or of the existing
// duplicate, which becomes the current row; a refused entity is left to the caller.
Alo* ajouterEntite(TFicheEntites* table, Alo* entite, bool tester_doublons);
// Accepts the modification of the current row's entity: false when an exact duplicate, or
// an approximate one the user confirms, refuses it.
bool modifierEntite(TFicheEntites* table, Alo* entite);
// The entities of every table that belong to the changed club, league or nation take its
// affiliations one level up.
void propager_affiliation(TFicheEntites* table, Alo* entite);

// ---- modification stamps ----

// The stamp of a change of the class's table: cible an entity, the symbol tous (every
// entity of the table) or nil (the table alone).
void marquer_modification(Alo* classe, Alo* cible);
void marquer_modification_fiche(TFicheEntites* table, Alo* entite);
void marquer_modification_table(Alo* classe);

// ---- statuses ----

void changer_statut(Alo* entite, Alo* statut);
void changer_statut_medical(Alo* entite, Alo* statut, Alo* medical);

// ---- checks named by the class ----

void verifier_item(Alo* classe, Alo* entite);
bool verifier_ajout_item(Alo* classe, Alo* entite);

// ---- entry ----

Alo* creer_et_lancer_saisie(TFicheEntites* table, Alo* entite, bool nouveau, int sans_navigation);
Alo* saisir_entite(Alo* classe, Alo* entite, bool nouveau, int sans_navigation);
Alo* modifier_ici(TFicheEntites* table);
// Queues the entity, as an XML element, for the main computer.
void envoyer_entite_au_principal(Alo* entite);

// ---- deletion ----

bool peut_supprimer(TFicheEntites* table, Alo* entite, bool present_permis, bool rapport);
// The entity of the class's table that points to the given entity (the last such row).
Alo* entite_qui_utilise(Alo* entite, Alo* classe);
// Whether a new round of pools may be added now (the formula at its start or in the pools).
bool ajout_tour_permis();

// ---- handlers of the table window ----

void ajouter1Click(TFicheEntites& table);
void modifier1Click(TFicheEntites& table);
void StringGrid1DblClick(TFicheEntites& table);
void Supprimer1Click(TFicheEntites& table);

}  // namespace valdore
