// Match codes: the short codes by which an operator, a piste window, an auxiliary station or
// a document names one bout, and the checks that turn a typed code into the objects of one
// bout ready for result entry.
//
// Table match code: the series letter (left out for series A), one size letter (A for a
// table of 2 places, B 4, C 8 ... I 512) and the match number from 1 (left out for 0: the
// code then names the table alone, the way the entry field is pre-filled). F5 is match 5 of
// A64, BE3 match 3 of B32, C the table A8.
//
// Pool bout code: the pool number, then the higher and the lower place, places 1 to 9 as
// digits and from 10 on as capital letters (10 = A). 352 is pool 3, places 5 and 2.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// ---- table match codes ----

// The code of match n of the table (n = 0: the table alone).
std::string code_match(Alo* nom_tableau, int numero);
// 2 to the power of the letter's rank (A = 1); 0 for a character that is not a letter.
int taille_de_lettre(char c);

struct CodeMatch {
  bool valide = false;
  char serie = 'A';
  Symbole* tableau = nullptr;  // series letter + size, lower case (a64)
  int numero = 0;              // 0 when the code names the table alone
};
CodeMatch decode_code_match(const std::string& code);

// ---- pool bout codes ----

std::string code_match_poule(int poule, int place_a, int place_b);
// "1".."9", then the character of code 55 + place.
char caractere_place(int place);
// "1".."9" give 1..9, a character from "A" on its code minus 55; "0" and the rest refused.
bool valeur_caractere_place(char c, int& place);

struct CodePoule {
  bool valide = false;
  int poule = 0;
  int haute = 0;  // the higher place
  int basse = 0;  // the lower place
};
CodePoule decode_code_match_poule(const std::string& code);
// pool x 100 + higher place x 10 + lower place.
int numero_rencontre_poule(int poule, int haute, int basse);

// ---- the pools the checks and the storing reach ----

// The pool store seen from the bout entry. Each member falls back on the pools services
// (get_poule, grille_poule) or on a do-nothing default while the pool layer is not installed.
struct PortPoulesSaisie {
  std::function<Alo*(int tour, int numero, const std::string& appelant)> get_poule;
  std::function<Alo*(Alo* poule)> grille_poule;
  std::function<int()> nb_poules_courant;
  // Marks the pool changed (tag for the logs).
  std::function<void(Alo* poule, const std::string& appelant)> marquer_modifie;
  // Recomputes the pool (its round row, its number); true when complete.
  std::function<bool(Alo* poule, Alo* tour, int numero)> maj_complete_poule;
  // Sends the bout between places i and j (from 1) to the main computer.
  std::function<void(Alo* poule, int numero, int i, int j)> ecrire_matchs_xml;
  // The position (from 1) of the bout of places i and j in the pool's order; 0 when absent.
  std::function<int(Alo* poule, int i, int j)> numero_match_poule;
};
void installer_port_poules_saisie(PortPoulesSaisie port);
PortPoulesSaisie& port_poules_saisie();

// ---- checks before entry ----

// A table match loaded for entry: what the entry window and the storing read.
struct MatchCharge {
  bool valide = false;
  bool decide = false;     // the match holds a winner
  Alo* nom = nullptr;      // table name symbol
  Alo* tableau = nullptr;  // table object (borrowed, from the cache)
  Alo* match = nullptr;    // match object
  Alo* liste = nullptr;    // its match list
  int nb_matches = 0;
  int numero = 0;
  int touches = 0;  // touch count of table bouts
};
// Decodes and checks a table match code for entry (kind match, arbitre or piste); every
// refusal is shown as an information and leaves valide false. Opening a decided match for
// change is logged in the series' result log, on the main computer only.
MatchCharge decode_match_et_verifie(const std::string& code, Alo* sorte);

// A pool bout loaded for entry.
struct BoutCharge {
  bool valide = false;
  int tour = 0;
  int poule = 0;
  int haute = 0, basse = 0;  // places from 1
  int touches = 0;           // touch count of pool bouts
  Alo* objet = nullptr;      // the pool
  Alo* grille = nullptr;
  Alo* tireurs = nullptr;  // les_tir_feuille
};
BoutCharge decode_match_pou_et_verifie(const std::string& code);

}  // namespace valdore
