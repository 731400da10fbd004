// The results an auxiliary station sends to the main computer: one small XML document per
// bout result (family "Matches", one Match element) or per team match line-up (family
// "Rencontres", one Rencontre element), handed to the station network's result sender; and
// the register of the results sent by UDP that wait for the main computer's
// acknowledgement.
//
// Register: an object whose keys are table names or pool numbers (symbols) and whose values
// are lists that start with the symbol numero and hold the waiting entries: match numbers
// for a table; for a pool the symbol higher place "-" lower place (5-2). Every stored result
// of a bout, decided or not, replaces the bout's older document in the waiting list, so that
// clearing or pausing a result is sent again until acknowledged.
//
// Attribute values are written with XML's entities for the characters it reserves
// (& < > "), so that the reader gets the same text back.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// The suffix of the document type and root of every results document ("MatchesRavuder"),
// the one the station network's reader also names.
inline constexpr const char* SUFFIXE_DOCTYPE_RESULTATS = "Ravuder";

// One bout result as the element carries it.
struct BoutXml {
  Alo* nom_tableau = nullptr;  // nil for a pool bout
  int poule = 0;
  Alo* match = nullptr;  // match object (referees, appeals), may be nil
  Alo* liste = nullptr;  // match list (winner, priority, lamps ...), may be nil
  int numero = 0;
  int num_assaut = -2;  // below -1: empty
  int place1 = 1, place2 = 2;
  Alo* tireur1 = nullptr;
  Alo* tireur2 = nullptr;
  Alo* resultat1 = nullptr;  // touches or a status word
  Alo* resultat2 = nullptr;
  std::string statut1, statut2, chrono, piste, heure, action;
  Alo* cartons1 = nullptr;
  Alo* cartons2 = nullptr;
  int acteur = 0;
};

// The document frame of a family (Matches or Rencontres).
std::string entete_xml_rivirer(const std::string& famille);
std::string fin_xml_rivirer(const std::string& famille);
// "1" competitor 1 won, "2" competitor 2, "3" both out, "0" scores without winner, "i"
// nothing entered.
std::string statut_match_xml(Alo* liste);
// The Match element; empty (and a console line) when a competitor has no key.
std::string match_en_xml(const BoutXml& b, const std::string& statut_match);
// Writes the document of one bout result, sends it, and keeps the register; the document.
std::string xml_match(const BoutXml& b);
// Writes and sends the team match document of a table match or team pool match.
std::string xml_rencontre(Alo* match, Alo* nom_tableau, int numero);

// ---- the register ----

Symbole* cle_places(int a, int b);
void noter_non_acquitte(Alo* cle, Alo* entree);
void oter_non_acquitte_registre(Alo* cle, Alo* entree);
bool est_non_acquitte(Alo* cle, Alo* entree);
// A table match result registered / taken out (with its document in the waiting list).
void attendre_accuse_tableau(const std::string& document, Alo* nom_tableau, int numero);
void xml_numero(Alo* nom_tableau, int numero);
// The same for a pool bout (places in either order).
void xml_match_tableau(const std::string& document, int poule, int a, int b);
void xml_match_poule(int poule, int a, int b);
bool test_code_poule(int poule, int a, int b);
// The register object (nil before first use) and its emptying (closing a competition).
Alo* registre_non_acquittes();
void vider_registre_non_acquittes();

}  // namespace valdore
