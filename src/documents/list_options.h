// What the list-options dialog offers and writes on a document model, before a list, a
// timetable or a ranking is opened: the entity classes or ranking kinds, the selections and
// orders of a class, the grid styles, the round of a pool ranking, the first rank of a
// shifted general ranking, and the ranking-message key; and the competition's ranking-message
// lines (key:first-last:message). The dialog of documents/windows/list_options_window shows
// these lists and writes the user's choices with the functions below; nothing here asks the
// user anything.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// An item of a list: its text and the value it stands for.
struct ChoixListe {
  std::string texte;
  Alo* valeur = nullptr;
};

// poule_ranking, tableau_ranking and general_ranking.
bool est_type_classement(const std::string& type);

// The kinds of a ranking type, or the entity classes of list and time_piste, in order.
std::vector<ChoixListe> sortes_offertes(const std::string& type);
// The item first selected: the one equal to the model's typeClas (ranking types) or
// classeDeBase; else kind T for the pool and table rankings; else the first.
int sorte_initiale(const std::vector<ChoixListe>& sortes, Alo* modele, const std::string& type);

// The selection list for the model's type and kind or class (empty when hidden), and the item
// first selected (-1 for none); choisir_selection stores the item's value as the type wants.
std::vector<ChoixListe> selections_offertes(Alo* modele, const std::string& type, int& indice);
void choisir_selection(Alo* modele, const std::string& type, const ChoixListe& choix);

// The orders of a list's class (ordre_CID and ordre_region only in the French federation's
// context) and the item of the model's ordre_select, else the first.
std::vector<ChoixListe> ordres_offerts(Alo* modele, int& indice);
// The order stored under ordre_select; saut_page removed.
void choisir_ordre(Alo* modele, Alo* ordre);

// grille, traits_hz, cadre, sans_traits; the model's grille (grille when it has none or
// another) is selected and stored.
std::vector<ChoixListe> grilles_offertes(Alo* modele, int& indice);

// The round of a pool ranking, stored under tour; the rounds offered (1 .. n) when a choice
// applies (n above 1, kind neither P nor F), else none.
int tour_classement_poules(Alo* modele, std::vector<int>& tours);
// The typed first rank of a shifted general ranking: decalage = the number - 1, at least 0
// (a text that is not a number counts as 0).
void fixer_premier_rang(Alo* modele, const std::string& saisi);

// The key typed for the ranking messages on closing: a ranking type stores it trimmed as a
// symbol (removed when blank); another type loses message_clas.
void stocker_cle_message(Alo* modele, const std::string& type, const std::string& cle);

// The competition's ranking-message lines, and their replacement by the memo's lines
// (trimmed, blank lines left out), the competition marked modified.
std::vector<std::string> lignes_messages_clas();
void ecrire_messages_clas(const std::vector<std::string>& lignes);

}  // namespace valdore
