// The documents of the tables phase as the tables window starts them: each menu item of the
// window's documents, doc, HTML, web and ORIS menus calls commande_document_tableaux with the
// item's component name (MenuFeuillesMatchsADefinir, MenuClasmt1, MenuHeuresPistes1,
// MenuTableauADefinir, MenuFeuillesRencontreAdefinir, MenuRencontresResuADefinir,
// MenuAvecVideo, MenuAvecVideo1, Rencontreencours1, PlusieursRencontreencours1,
// Lesmatchesencours1, QuiCommenceDoc, placement_equipes_doc, the MenuSelonCeModele... items,
// MenuPlusieursTab followed by the multi_affichage row number, tableauHTML1,
// tableauetarbitresHTML1, plusieurstableauxhtml1, the HTML option items, constituerlesfichiersWeb,
// EnvoiDesTableauxWeb, FaireTableauxSansPublier, chargerpistesetheures1 and the three ORIS
// send items). The documents build a model object and hand it to the document window
// through the documents seam; their dialogs (the table choice, the bracket options, the
// team-match choice) are reached through the seam below, which start-up fills.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// Starts the document command of the item; false when the name is not a tables document
// command (the caller then tells the user).
bool commande_document_tableaux(const std::string& nom_element);
// Whether the item is one of the tables documents' commands.
bool est_commande_document_tableaux(const std::string& nom_element);

// The model submenus of the tables window's documents menu: the submenu's name, the type of
// its model files and the name of its "according to this model" item.
struct SousMenuModeles {
  const char* sous_menu;
  const char* type;
  const char* selon_ce_modele;
};
const std::vector<SousMenuModeles>& sous_menus_modeles_tableaux();
// The document of a submenu's "according to this model" item made from a model already
// loaded (from a model file of that submenu); false for another item name or no model.
bool document_modele_tableaux(const std::string& selon_ce_modele, Alo* modele);

// ---- the dialogs, filled by start-up ----
struct DialoguesDocumentsTableaux {
  // One table among the active tables of sizes min..max (nil when cancelled).
  std::function<Alo*(const std::string& titre, int taille_min, int taille_max)> choisir_tableau;
  // TChoixTableauFiche.choisir on a bracket model: true on OK.
  std::function<bool(Alo* modele)> options_tableau;
  // choisir_rencontres (TChoixMatchEquipeFiche) on the team-sheet model: true on OK.
  std::function<bool(Alo* modele)> choisir_rencontres;
};
void installer_dialogues_documents_tableaux(DialoguesDocumentsTableaux d);
DialoguesDocumentsTableaux& dialogues_documents_tableaux();
// One table of sizes min..max: the installed dialog, else a choice among the active tables
// of the interaction port. Nil when there is none or it was cancelled ("pas_tableau_choix").
Alo* choisir_un_tableau(const std::string& titre, int taille_min, int taille_max);
// Registers the pools documents' extensions of the tables layer: the team sheets of team
// pools and the tables-phase records of the time-and-piste document (start-up).
void installer_documents_tableaux();

// ---- match sheets ----
// (table name, match number, match object) of a match code; number 0 when none.
struct MatchDeCode {
  Alo* tableau = nullptr;
  int numero = 0;
  Alo* match = nullptr;
};
MatchDeCode match_de_code(const std::string& code);
// Whether match 1 comes before match 2 by the key (numero, piste, arbitre, heure), each key
// falling to the next on a tie.
bool ordre_feuilles_match(Alo* cle, const std::string& code1, const std::string& code2);
void document_feuilles_match(Alo* modele);
// The immediate sheet of a match that just received both competitors (the other match: the
// winner's new match when this one is the loser's, or nil).
void impression_immediate_match(Alo* tableau, int numero, Alo* autre_tableau, int autre_numero);

// ---- rankings ----
void document_classement_tableaux(Alo* modele);
// The entities of rows ranked first..last (0: no limit) of the general ranking (or the
// ranking after the tables), ranks and medals copied onto them; a new list.
Alo* classement_general_tableaux(bool general, int premier, int dernier);
// The marks q or e of a finished ranking.
void marquer_classes_tableaux(Alo* lignes, Alo* etat);

// ---- who starts and team placement ----
std::vector<std::string> lignes_document_qui_commence();
// The lines of the team placement document (table, or nil for all active tables).
std::vector<std::string> texte_placement_equipes_tableaux(Alo* tableau);

// ---- team matches ----
// Entries (table name, match, code) of the table's team matches to print; nil when none.
Alo* preparer_feuilles_rencontres(Alo* modele, bool demander, bool avec_score);
void feuilles_rencontre(Alo* modele, bool avec_score);
// The ongoing team matches of the table, matches first..last (table nil: the model's).
void AfficherRencontresEncours(Alo* modele, Alo* tableau, int dernier, int premier);
// The range typed in the team-match dialog: first = max(1, its leading integer), last the
// integer after "-" (or first), kept within 1..n; false when it holds no match.
bool lire_plage_matchs(const std::string& texte, int n, int& de, int& a);
// The lines of the team placement document of the current round of team pools: for every
// pool, its team matches not yet fenced with the relay positions of both teams.
std::vector<std::string> texte_placement_equipes_poules();
// The team sheets of team pools (the pools window's two team-sheet items): the round and
// the range of pools asked, the team matches of those pools to print.
void feuilles_rencontre_poules(bool avec_score);
// The two competitors' nation codes of the match, " / " between them.
std::string noms_match(Alo* tableau, int numero);

}  // namespace valdore
