// The main window's small commands whose work is done elsewhere, and the few that decide
// something themselves: the competition's settings (parameters, network identifier, team
// placement, withdrawal wording, blocks, banners, documents or files, the HTML options),
// the character encodings, the folder information and the permanent copy, the official
// result files and their guards, the timing-system XML, the competitor marks and the
// abandon statistics, the entry statistics, the help and web items, the network and web
// items (which reach the station network's and web publishing's services, and tell the user
// while those are still to come) and the developer commands.
//
// State changed for the duration of a command (the XML-writing flag, the preset target path
// of the timing-system file) is put back on every way out, errors included.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

class ElementMenu;
class TFicheAppli;

// Adds the items and handlers to the main window's menus (calling it again sets the
// captions again).
void installer_commandes_principales(TFicheAppli& fenetre);

// ---- operations used by other parts ----

// The marks of the competitors for the current phase; false when no round of pools is
// complete yet (every mark cleared).
bool maj_marques_competiteurs();
// The report of the competitors out of combat, or "liste_vide" when no round is complete.
void statsabandon1Click();

// ---- official result files ----

// The official file (layout 2019 or older): -1 refused or failed, 0 refused by a question,
// else the writer's result. With a preset target path no question is asked.
int ecrire_xml_officiel(bool l2019);
void ecrire_xml_etendu(bool l2019);
// The choice of the four layouts (preselection by the championship and the web setting).
void FicTransXML1Click();
// The preset target path of the next official file (the timing-system export sets it for
// one writing).
void fixer_cible_xml_officiel(const std::string& chemin);
const std::string& cible_xml_officiel();

// The next path of the timing-system file: P without ".xml", its trailing digits raised by
// one (or "-2" when it has none), ".xml" again; empty (ask) when P is not a full ".xml"
// path or ends with 7 or more digits.
std::string chemin_suivant_chronometrage(const std::string& chemin);
// "Next number" (automatic) or "With question": the path stored, the official 2019 file
// written there, the outcome told (ERROR, FAILURE, SUCCESS).
void envoyer_xml_chronometrage(bool automatique);

// ---- general-ranking documents ----

// The ranking document of the model (nil: info_clas_gene) by its typeClas: L the current
// list, G and K the general ranking (K shifted by decalage), Q the qualified and exempted,
// M the medals (ranks 1 to 3); any other letter nothing.
void document_clas_gene(Alo* modele);
// "clamst à définir": the model set for a general ranking, the list dialog, the document.
void MenuClasmtADefinirClick();
// A text file chosen shown as a document: its first line the title, the others its lines.
void Affichertexte1Click();
// The general ranking of a model: at once for a slide-show model (diaporama), else after
// the list dialog is confirmed; nothing for nil.
void document_clas_si_besoin(Alo* modele);
// "selon ce mod�le": a model of type general_ranking chosen in the models folder, then its
// ranking. A model-file item of the menu does the same with the model it names.
void SelonCemodeleClasmtClick();
void MenuInvisibleClasmtClick(ElementMenu& item);

// ---- slide-show scripts ----

// The script made current by the Script menu (nil: none). It stays for the run; the display
// station's timer runs the display script.
Alo* script_courant();
// The file names (".txt") of the scripts folder of the models, in name order.
std::vector<std::string> fichiers_scripts();
// A script item: the current script freed, the script of the item's caption (its "&" marks
// removed) loaded from the scripts folder, checked, and, when it checks without errors or
// the user goes on anyway, made current and run. While the documents layer cannot run
// scripts the user is told so and nothing changes.
void ScriptClick(ElementMenu& item);
// The script file of that name (in the scripts folder) read, checked and started, as its
// menu item does.
void lancer_script(const std::string& nom);

// ---- display colours, default font and banners ----

// The colour dialog from the competition's couleurecrandiapo (ecran; default navy) or
// couleurpolicediapo (default white); OK stores the colour as an integer.
void choisir_couleur_diapo(bool ecran);
// Removes that colour: the display station falls back to its default.
void supprimer_couleur_diapo(bool ecran);
// The font dialog from the option PoliceDefaut; OK stores (name, size) and writes the options.
void Policepardfaut1Click();
// The competition's default banners object (made when missing) in the document settings;
// while that window is not there the user is told so.
void BannieresParDefaut1Click();

// ---- settings ----

// The network identifier as typed made fit: blanks removed, lower case, at most 8.
std::string id_reseau_saisi(const std::string& saisi);
void modifidreseau1Click();
// The team placement (ask: the choice dialog; else the right-hander on the right).
void placer_tireurs(bool demander);
// Documents to the printer (true) or to files; the check marks follow.
void choisir_document_ou_fichier(bool document);
bool documents_vers_imprimante();
// The ORIS item "Automatic sending of result" checked and captioned YES or NO from the
// switch of web publishing (the ORIS settings call it too).
void maj_menu_envoi_auto();
// The HTML options from the menus: the switch or the affiliation column, then the check marks.
void basculer_titre_HTML_menu();
void choisir_affiliation_HTML_menu(const std::string& affiliation);

// ---- encodings ----

// The encoding of the locale's code set (the system's default): its table entry, -1 when
// none.
int detecter_codage_defaut(const std::string& locale);
// Moves to the encoding of the name (lower-cased); the competition keeps it as `encoding`.
void changer_codage(const std::string& nom);
// The default character set (1).
void appliquer_charset(int numero);

// ---- folders ----

// The folder information text.
std::string texte_informations_dossiers();
void InfoRep1Click();
void CopiePerm1Click();

}  // namespace valdore
