// The built-in default models: documents opened without a model file (text documents, the
// parts of the composite document, the tables window's own table documents). Each is one
// text of the value syntax with four placeholders adapted to the open competition and the
// station: "%%%" the affiliation column (nation1 in an international competition, club1
// otherwise), "µµµ" the name column (nomprenom, or nom for teams), "&&&" the font name and
// "---" the font size (Arial 16 on a display station, else the option PoliceDefaut, else
// Times New Roman 10).
//
// Each model is built once and kept in its own cell until vider_modeles_defaut() (the
// competition's closing): callers may put keys into the object they get and find them there
// again. The objects belong to the cache.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// The text with each placeholder replaced at its first occurrence.
std::string substituer_modele(const std::string& texte);

Alo* modele_texte_defaut();
Alo* modele_texte_placement();
Alo* modele_nations_defaut();
Alo* modele_ligues_defaut();
Alo* modele_clubs_defaut();
Alo* modele_entites_alpha_defaut();
Alo* modele_entites_serie_defaut();
Alo* modele_poules_defaut();
Alo* modele_clas_poules_defaut();
Alo* modele_clas_gene_defaut();
// A new wide (colonnes up to 4) or narrow table model, classeDeBase the competitors' class;
// the caller owns it.
Alo* modele_table_nouveau(int colonnes);
// The model of composite table part `position` (1 to 12), made on first request.
Alo* modele_partie_tableau(int position, int colonnes);
// Gives the symbol a table model as value when it has no object, with classeDeBase set.
void modele_tableau_defaut(Symbole* symbole, int colonnes);
// The number of table columns that a list of table zones needs (each zone a list whose first
// element lists the first and last table names, and optionally a second pair).
int nb_colonnes_tableaux(Alo* zones);

// Empties every cell (the competition is closed).
void vider_modeles_defaut();

}  // namespace valdore
