// Duplicate search across the competition and the merging of two entities of one table:
// the reports of duplicate leagues and clubs and of exact duplicate fencers and referees,
// the automatic merge of exact duplicate nations, leagues and clubs, the merge of two rows
// with the replacement of every reference to the dropped entity in every table, and the
// hand merge through the merge dialog TAgglo.
#pragma once

#include <functional>

#include "lang/values.h"
#include "platform/form.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheEntites;

// Duplicate leagues and clubs (possible duplicates included). With rapport_seul the
// listing is shown (or "pas_doublon"); otherwise the user is asked whether to merge.
bool chercher_doublons_affiliations(bool rapport_seul);
// Exact duplicate fencers and referees; nothing is shown when there are none.
bool chercher_vrais_doublons(bool rapport_seul);
// Menu "RechercheDoublons".
void RechercheDoublonsClick();
// Merges every exact duplicate of the nation, league and club tables, tells how many, then
// reports the fencer and referee duplicates.
void fusionner_doublons_affiliations();
// The exact duplicates of one table merged into their upper row; the number of merges.
int fusion_automatique_table(TFicheEntites* table);
// Merges the dropped row into the kept one: every table's references to the dropped entity
// go to the kept one, then the dropped row leaves its table.
void fusionner_lignes(TFicheEntites* table, int gardee, int lachee, bool log);
// In one table, every reference to the dropped entity (fields whose type is the merged
// class) becomes the kept entity, with the parent affiliations taken from it.
void remplacer_affiliation(TFicheEntites* table, Alo* classe_fusion, Alo* lachee, Alo* gardee);
bool remplacer_dans_entite(Alo* classe_table, Alo* entite, Alo* champ, Alo* gardee, Alo* lachee,
                           Alo* classe_fusion);

// The merge dialog: two entities of one table chosen through the entity search, and which
// of them stays.
class TAgglo : public Fiche {
 public:
  TAgglo();
  Bouton Button1{"Button1"};
  Etiquette Label1{"Label1"};
  Bouton Button2{"Button2"};
  Etiquette Label2{"Label2"};
  GroupeRadio RadioGroup1{"RadioGroup1"};
  Bouton Button3{"Button3"};
  Bouton Button4{"Button4"};

  TFicheEntites* table = nullptr;
  int ligne1 = 0, ligne2 = 0;

  void preparer(TFicheEntites* t);
  void Button1Click();
  void Button2Click();
  // On OK: false unless two different rows are chosen; the kept row first.
  bool accepter();

 private:
  void choisir(int& ligne, Etiquette& label);
  void maj_choix();
};

// The entity search of a table (title key, rows 1 ..): the chosen row, 0 for none. The
// window layer installs the search dialog; until then a choice among the display texts.
using RechercheEntite = std::function<int(TFicheEntites& table, const std::string& cle_titre)>;
void installer_recherche_entite(RechercheEntite r);
int rechercher_entite(TFicheEntites& table, const std::string& cle_titre);

// Runs the merge dialog; true with the two rows (kept, dropped) left in it.
bool choisir_agglomeration(TFicheEntites* table, TAgglo& dialogue);
// Menu "agglomérer": the hand merge.
void agglomrer1Click(TFicheEntites& table);

}  // namespace valdore
