// The XHTML pages of the pools phase and the pools window's HTML, web and ORIS menus: the
// pools of a round ("poules" N ".htm", page 5N + 101), the exempted fencers ("exemptes" N,
// 5N + 100), the ranking after a round ("claspoules" N, 5N + 102; the provisional ranking
// while the round is fenced) and the final ranking after the pools ("clasfinpoules.htm",
// 199). Published pages are written into the web folder that the web seam names and handed
// to its publisher; the HTML menu writes the same page once, into the competition folder
// (opened by the system) or into a file the user chooses.
//
// Also the small XHTML writer shared with the tables pages: every text that comes from the
// competition (names, clubs, titles) goes through the XML escaping of the competition files
// (echapper_xml), so that every page is well-formed whatever the entities are called.
#pragma once

#include "entities/competition_xml_writer.h"
#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// ---- the XHTML writer ----
// A whole XHTML 1.0 Strict page (Latin-1, as the program's texts are) with the escaped title
// and the body given as markup.
std::string page_xhtml(const std::string& titre, const std::string& corps);
// A table row of escaped cells (th when entete).
std::string ligne_xhtml(const std::vector<std::string>& cellules, bool entete = false);
// The same row, and one escaped cell, written on at the end of a page's buffer.
void ajouter_ligne_xhtml(std::string& page, const std::vector<std::string>& cellules,
                         bool entete = false);
void ajouter_cellule_xhtml(std::string& page, const std::string& texte, bool entete = false);
// The affiliation cell of an entity by the HTML_tab_affiliation option (nation, drapeau,
// club, ligue, cid, region; nation by default); or by the option's value given (read once
// for a page).
std::string affiliation_html(Alo* entite);
std::string affiliation_html(Alo* entite, const std::string& option);
// Writes the page whole (safe write); false with the system's reason shown to the user
// ("ecriture_impossible" with the file) when it fails.
bool ecrire_page(const std::string& chemin, const std::string& contenu);

// ---- options of the HTML menus, shared by the main, pools and tables windows ----
struct OptionsHtml {
  bool en_fichier = false;  // HTML menu pages go to a chosen file (else a document opened)
  bool langue_documents = false;
};
OptionsHtml& options_html();
// The affiliation column (competition key HTML_tab_affiliation) and the title option
// (HTML_titre), stored on the competition.
void choisir_HTML_tab_affiliation(const std::string& valeur);
void basculer_HTML_titre();
// The HTML pages carry their title (the switch is not faux).
bool avec_HTML_titre();
// The check marks of the HTML option items (document or file, language, title, affiliation
// column) of a window's menu: each item's name and whether it is checked, given to the window.
void cocher_options_html(const std::function<void(const std::string& nom, bool coche)>& cocher);

// ---- page contents (empty title: no page) ----
struct PageHtml {
  std::string titre, contenu;
};
PageHtml exemptes_en_html(int tour);
// Kind T (after round N), F (final after the pools) or P (provisional, current round).
PageHtml classement_poules_en_html(int tour, char genre);

// ---- publication ----
// True when a new page was registered.
bool html_poules(int tour, bool force);
bool html_poules_et_publier(int tour, bool force);
bool html_exemptes(int tour);
bool html_classement_poules(int tour);
// The republish-pools flag of the web menu (the main timer reads it through html_poules).
void demander_publication_poules();
bool publication_poules_demandee();

// The HTML, web and ORIS menu items of the pools window (poulesHTML1, exemptsHTML1,
// classementHTML1, classementfinpoulesHTML1, faireundocument1, faireunfichier1,
// UseLangueDoc1, nation1 ... region1, avectitre1, FairelesPoulesmaintenant1,
// FairelalistedesexemptsWeb1, FaireleclassementWeb1, ParametresHTTP1, FTP1, ParametresORIS1,
// and the three ORIS send items SendStartListPoules1, SendRankingPoules1,
// SendResultsPoules1, which tell the user that the ORIS output is not available yet).
bool est_commande_pages_poules(const std::string& nom);
void commande_pages_poules(const std::string& nom);
// The HTML menu's output of one page: in document mode written into the folder under the
// name and opened; in file mode into the file chosen in a save dialog titled with the text
// of the key. True when written.
bool sortie_page_menu(const PageHtml& page, const std::string& dossier, const std::string& nom,
                      const std::string& cle_titre);
// The same for a page that the web pages' writer writes itself (ecrire: true when the page was
// written to the path): the writer asked through the web seam, in its local mode. The user is
// told when the page writers are not there, and when nothing was written ("liste_vide").
bool sortie_page_menu_ecrite(const std::string& dossier, const std::string& nom,
                             const std::string& cle_titre,
                             const std::function<bool(const std::string& chemin)>& ecrire);
// The web menu's check that FTP or HTTP publication is on (the user is told otherwise).
bool verifier_envoi_web_actif();

}  // namespace valdore
