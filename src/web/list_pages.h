// The list and ranking pages of the competition: the lists of competitors and referees, the
// exempted fencers of a round, the ranking after a round of pools (the provisional ranking
// while the round is fenced), and the general ranking. One writer, liste_html, makes them all:
// a page head, a legend for the provisional ranking, and one table with a row per entity and a
// column per field of the class's web field list (champs_doc_web, champs_clas_pou_web,
// champs_clas_prov_web, champs_clas_web), adjusted to the affiliation kind of the pages.
//
// Each writer makes its page in the local mode (written to the file `chemin`, the style
// sheets copied beside it) or in the web mode (the page returned in `texte` for the upload).
// A writer catches its own failure: its text is then empty and its title keeps what it held,
// except where said; the main language table is back in use in every case. After a page the
// ranking properties that the rankings copied onto the competitors are cleared.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// Colour modes of liste_html.
enum ModeCouleurListe { couleur_aucune = 0, couleur_provisoire = 1, couleur_medailles = 2 };

// The page of the entities in the given order with the given fields of the class: marker
// 'E' (changing) or 'F' (final); with the status column or not; each team's members under its
// name; the colour mode; the h4 and h3 headings (the h3 also the table's summary). With ecrire
// the page is written to chemin. The page in texte (empty after a failure or a failed write);
// true when there is one.
bool liste_html(bool ecrire, const std::string& chemin, char marqueur, std::string& texte,
                bool avec_statut, bool membres_equipe, bool web, int mode_couleur,
                const std::string& h4, const std::string& h3, Alo* champs, Alo* entites,
                Alo* classe);
// The page of the class's present entities (sorted by ordre_serie for the competitors, by
// ordre_structure otherwise); titre gets the class's plural name.
bool liste_en_html(Alo* classe, const std::string& chemin, bool web, std::string& titre,
                   std::string& texte);
// The referees' page, always written to chemin, under the title.
bool liste_doc_web(const std::string& chemin, const std::string& titre, Alo* arbitres, bool web,
                   std::string& texte);
// The exempted fencers of the round; in the local mode the title and the text are emptied
// when there is no exempted fencer or the page could not be written.
bool exemptes_en_html(const std::string& chemin, int tour, bool web, std::string& titre,
                      std::string& texte);
// The ranking of kind genre (T, F ...) after the round. While that round is fenced (and the
// kind is not F) the provisional ranking instead on the main computer, and nothing (title
// emptied) on an auxiliary computer or a client of the web service. The title starts as "-"
// and is emptied when there is no page.
bool classement_poules_en_html(char genre, const std::string& chemin, int tour, std::string& titre,
                               std::string& texte, bool web);
// The provisional ranking of the current round, in red with its legend.
bool classement_provisoire_en_html(const std::string& chemin, bool web, std::string& texte);
// The general ranking ("clas_gene") from the first rank given, medal colours, the status
// column only when a competitor has a status; titre gets the ranking's name.
bool classement_general_en_html(const std::string& chemin, int premier_rang, bool web,
                                std::string& titre, std::string& texte);

// Every entity's rang increased by decalage (nothing for 0).
void decaler_rangs(Alo* entites, int decalage);

}  // namespace valdore
