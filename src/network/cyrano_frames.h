// The frames of the Cyrano protocol that scoring apparatus, piste displays and the manager
// exchange over UDP, versions 1.0 ("EFP1") and 1.1 ("EFP1.1", with a P-card field in each
// fencer block): reading a frame's fields, composing and reading the full frames (DISP,
// INFO) field by field, the short frames (HELLO, ACK, NAK, NEXT, PREV), the P-card level,
// the relay wrapper, and what an apparatus sends (INFO, NEXT, PREV) composed as it does.
//
// A frame is blocks of fields, each field followed by "|", each block closed by "%": the
// general block "|" tag "|" command "|" fields..., then "%|" and the right fencer's fields,
// "%|" and the left fencer's, and a final "%|". Every outgoing value has its "|" and "%"
// replaced by blanks, so that a name holding one never shifts the fields that follow it.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// ---- version ----
// The kept protocol version: "1.1" selects EFP1.1, anything else EFP1.
void fixer_version_trames_cyrano(const std::string& version);
bool cyrano_v11();
std::string version_efp();  // "EFP1.1" or "EFP1"

// ---- reading ----
// The text cut at every separator (n separators give n + 1 pieces).
std::vector<std::string> couper_champs(const std::string& texte, char separateur);
// A command word compared without case: its ASCII letters upper-cased.
std::string mot_commande(const std::string& texte);
// Field n of the general block, from 1: field 1 is the empty text before the leading "|",
// 2 the tag, 3 the command, 4 the piste, 5 the competition; empty past the block's end.
std::string champ_cyrano(const std::string& trame, int n);
// The blocks of a frame cut at "%", each as its fields (the leading "|" of a block gives no
// field); the text after the last "%" is not a block.
std::vector<std::vector<std::string>> blocs_cyrano(const std::string& trame);

// ---- full frames ----
struct GeneralCyrano {
  std::string piste, competition, phase, poul_tab, match, round, heure, chrono, type, arme,
      priorite, etat, arbitre_id, arbitre_nom, arbitre_nation;
};
struct TireurCyrano {
  std::string id, nom, nation, score, statut, jaune, rouge, lampe, blanche, medical, reserve,
      pcarte;
};
struct TrameCyrano {
  std::string tag, commande;
  GeneralCyrano g;
  TireurCyrano droite, gauche;
};

// A value safe inside a field: "|" and "%" become blanks.
std::string valeur_cyrano(const std::string& v);
// "|" tag "|" command "|" + the 15 general fields, the two fencer blocks of 11 fields (12 with
// the P-card when v11), each closed by "%|". With courte (DISP without scores): the general
// block up to the round (6 fields) and the fencer blocks up to the nation (3 fields).
std::string composer_trame(const TrameCyrano& t, bool v11, bool courte = false);
// Reads a full frame (tag, command, general block, right and left blocks); fields missing
// from a short block read empty. False when the frame has no command or fewer than 3 blocks.
bool lire_trame(const std::string& trame, TrameCyrano& t);
// "|" tag "|" command "|" piste "|" competition "|%|" (HELLO, ACK, NAK, NEXT, PREV).
std::string trame_courte(const std::string& tag, const std::string& commande,
                         const std::string& piste, const std::string& competition);

// ---- P-cards ----
// The level 0..5 of a card list (its 4th, 5th, 6th elements count the yellow, red and black
// P-cards): black 3 + min(2, n); red 1 + min(2, n); yellow 1; none 0.
int niveau_cartons(Alo* cartons);
// The level "0".."5" read back from the three counters.
std::string code_cartons(const std::string& jaunes, const std::string& rouges,
                         const std::string& noirs);

// ---- relay ----
// "|" tag "-REDIR|" address ":" port "%" text.
std::string enveloppe_relais(const std::string& tag, const std::string& adresse, int port,
                             const std::string& texte);

// ---- what an apparatus sends ----
// The statuses an apparatus gives at the end of a bout ("Fin de match"): in an individual
// competition or after relay 8, the higher score (or priority on a tie, "R"/"L") wins
// ("V"/"D"); otherwise both stay empty.
void statuts_fin_de_match(bool individuel, int relais, int score_droite, int score_gauche,
                          const std::string& priorite, std::string& statut_droite,
                          std::string& statut_gauche);
// An INFO as an apparatus sends it: the general and fencer fields of t (time and weapon
// empty, type "I", medical empty), the left block first when inverse.
std::string composer_info_appareil(const TrameCyrano& t, bool v11, bool inverse = false);
std::string composer_next(const std::string& piste, const std::string& competition, bool v11);
std::string composer_prev(const std::string& piste, const std::string& competition, bool v11);

}  // namespace valdore
