// Finding a bout by its competitors, for the operator who knows the names rather than the
// match code: a pending match of a table in progress, or a bout of a pool of a round; and
// the table-match chooser TFicheChoixMatchTab of the piste windows.
//
// A pending table match of a competitor: both places set, neither a bye, the competitor one
// of them, no winner yet. The searches ask the operator through the entity search (title
// keys "cherche_match", then "rec_adversaire" for the opponent of a pool bout); cancelling
// gives no result.
#pragma once

#include "lang/values.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <string>

namespace valdore {

// Every competitor of a match of these tables (all), or of a pending match only; each once,
// never nobody. A new list of cells (the competitors borrowed).
Alo* competiteurs_en_attente(Alo* noms_tableaux, bool tous);
// The number (from 1) of the first pending match of the competitor in the table; -1 when none.
int numero_match_en_attente(Alo* competiteur, Alo* nom_tableau);

// The search of a pending match of the current tables; false when nothing was found or
// chosen ("pas_match_en_cours" when no match is pending).
bool chercher_match_tableau(Alo*& nom_tableau, int& numero);
// The search of a bout of the current round (or of a given round) of pools; pool 0 when
// nothing was chosen. The places are those of the competitor and of his opponent, from 1.
void chercher_match_poule_tour(int& poule, int& place, int& place_adversaire);
void chercher_match_poule(int tour, int& poule, int& place, int& place_adversaire);

// The chooser of a table match: a table given, or one chosen among the names; true when a
// match with two real competitors was chosen.
class TFicheChoixMatchTab : public Fiche {
 public:
  TFicheChoixMatchTab();
  Etiquette Label1{"Label1"}, LabelMatchTab{"LabelMatchTab"}, Label3{"Label3"};
  ListeDeroulante ComboTab{"ComboTab"}, ComboNoMatch{"ComboNoMatch"};
  BoutonCommande Button1{"Button1"}, Button2{"Button2"};

  bool choisir(const std::string& legende, Alo* tableau, int& numero);
  bool choisir_liste(const std::string& legende, Alo* noms, Alo*& nom_tableau, int& numero);

 private:
  void remplir_matches();
  void Button1Click();
  Alo* tableau_ = nullptr;
  Alo* noms_ = nullptr;
};
TFicheChoixMatchTab& fiche_choix_match_tab();

bool choisir_match_tableau(const std::string& legende, Alo* tableau, int& numero);
bool choisir_match_tableau_liste(const std::string& legende, Alo* noms, Alo*& nom_tableau,
                                 int& numero);

}  // namespace valdore
