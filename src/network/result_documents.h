// The results documents that an auxiliary station sends to the main computer (a bout, a team
// match or an entity, written by the tables, pools and entities sides), as the station
// network reads and handles them: the document type names, the plain-text scans of single
// attributes, the NoResu tag of a datagram, and the reader of a whole document and of one
// Match element.
//
// The document type is written with one suffix (SUFFIXE_DOCTYPE_RESULTATS: "MatchesRavuder");
// older senders wrote "escrime" or "Rivirer": the reader accepts the three.
#pragma once

#include "lang/values.h"
#include "tables/result_xml.h"

#include <string>
#include <vector>

namespace valdore {

inline constexpr const char* ETIQUETTE_AUX_VERS_PRINCIPAL = "|auxtomain|";
inline constexpr const char* ETIQUETTE_ACCUSE_FIN_MATCH = "|maintoaux-finmatch-ak|";

// The element kind collected for a document type (any case, any of the three suffixes):
// match, rencontre, tireur, equipe, club, ligue, nation, arbitre, assistant; empty when the
// type is unknown.
std::string element_du_doctype(const std::string& doctype);

// The value of the first ` NAME="..."` of the text, its entities decoded; empty when absent.
std::string attribut_document(const std::string& document, const std::string& nom);
// True when "<Match " occurs once and only once.
bool un_seul_match(const std::string& document);
// "NoResu" "=" value and a blank inserted right after the first "<Match ".
std::string inserer_no_resu(const std::string& document, const std::string& valeur);
// The bout a document is about (pool number and places in order, table and match number, or
// team match), the same for every result of that bout; empty for any other document.
std::string cle_bout_document(const std::string& document);
// True for a document of one unfinished bout (StatutMatch "0" or "i").
bool match_non_fini(const std::string& document);

// The results folders inside a competition folder: its subfolders named "resultats" whatever
// their case, as paths, in name order. On a file system that tells cases apart, the folder an
// auxiliary's opening makes ("resultats") and the one a sender makes ("Resultats") are two.
std::vector<std::string> dossiers_resultats(const std::string& dossier_competition);
// The folder where a results file is deposited: the first results folder there is, else
// "Resultats" made in the competition folder (empty when it cannot be made).
std::string dossier_depot_resultats(const std::string& dossier_competition);

// A document read: the lower-case document type, the element kind, the root's attributes
// (competition lower-cased, NoPhase) and the elements in document order (objects of their
// attributes, lower-case names). The object values belong to the document.
struct DocumentResultats {
  std::string doctype;
  std::string genre;
  std::string competition;
  int no_phase = 0;
  std::vector<Alo*> elements;
  Alo* contenu = nullptr;
  DocumentResultats() = default;
  DocumentResultats(const DocumentResultats&) = delete;
  DocumentResultats& operator=(const DocumentResultats&) = delete;
  ~DocumentResultats();
};
// Reads the text of a document (Latin-1, CR LF or LF lines, or one line). Raises "XML ERROR"
// for an unreadable declaration or document type, and the text of key "doctype_incorrect"
// for an unknown type.
void lire_document_resultats(const std::string& texte, DocumentResultats& d);

// The values of a Match element.
struct ChampsMatch {
  int place1 = 0, place2 = 0, score1 = 0, score2 = 0, un_a_gauche = 0, priorite = 0;
  std::string tireur1, tireur2, nom1, nom2, prenom1, prenom2, chrono;
  std::string statut1, statut2;  // empty: none
  std::string statut_match;      // lower case
  Alo* arbitres = nullptr;       // parsed values (nil when absent or not readable); owned
  Alo* arbitres_assauts = nullptr;
  Alo* arbitres_video = nullptr;
  Alo* cartons1 = nullptr;
  Alo* cartons2 = nullptr;
  Alo* lampes1 = nullptr;
  Alo* lampes2 = nullptr;
  bool fini = false;
  ChampsMatch() = default;
  ChampsMatch(const ChampsMatch&) = delete;
  ChampsMatch& operator=(const ChampsMatch&) = delete;
  ~ChampsMatch();
};
// Reads the element; adds one to nb_finis when the bout is finished.
void lire_champs_match_xml(Alo* element, ChampsMatch& c, int& nb_finis);

}  // namespace valdore
