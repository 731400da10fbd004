// The HTML pages the main window makes from the open competition: the HTML menu's files of
// the fencers, the teams, the general ranking (from rank 1 or a rank asked) and the formula,
// and the web menu's publishing of the same pages.
//
// The pages themselves are written by web publishing (services_web(): liste_en_html,
// classement_general_en_html, entete_html); while its page writers are not there
// (pages_html_disponibles() false) every command tells the user that this part is not
// available yet, and nothing is written.
//
// A file of the HTML menu goes, when documents go to the printer, to the competition's
// auxiliary folder under the page's own name (class name, "ClasGeneral" or "Formule" +
// ".htm") and is then opened with the system's default program (only a file written there
// by this command is opened); when documents go to files, wherever the user chooses in the
// save dialog, after the overwrite confirmation.
//
// A published page is written into the web files folder, recorded in the competition's list
// of published pages and handed to the publisher; nothing is written when the folder is
// missing or 20 or more publication requests wait.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

class TFicheAppli;

// ---- files of the HTML menu ----

// The class's list of present entities as an HTML file.
void fichier_html_liste(Symbole* classe);
// The general ranking from the rank as an HTML file.
void fichier_html_clas_gene(int premier_rang);
// "Classement général décalé": the first rank asked (1 proposed), then its file.
void MenuClassGenHtmlDecaleClick();
// The formula's description as an HTML file, under the competition's one-line title.
void fichier_html_formule();

// ---- publishing ----

// The class's list written as the file in the web files folder, recorded as the page of that
// number (titled by the writer) and published; the title key names it in the log of a full
// queue. True when published.
bool publier_liste_html(Symbole* classe, int numero, const std::string& cle_titre,
                        const std::string& fichier);
// The fencers (individual event, page 2 "tireurs.htm") or the teams (team event, page 3
// "equipes.htm"), and the formula when asked.
void publier_competiteurs(bool avec_formule);
// The formula page, page 8 "formule.htm". True when published.
bool publier_formule();
// The general ranking page, page 3000 "clasfinal.htm", once FTP or HTTP publishing is on;
// nothing while one is running. Then ModifWeb_clasfin is removed from the competition, the
// navigation menu published again and the competition marked modified. True when published.
bool publier_clas_gene();

// The items of the HTML menu's files and of the web menu's publishing.
void installer_commandes_html(TFicheAppli& fenetre);

}  // namespace valdore
