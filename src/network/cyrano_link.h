// The manager's side of the link with the Cyrano scoring apparatus of its pistes: DISP (the
// bout to run), HELLO, ACK and NAK to the apparatus, the copies of each bout state for the
// piste display computers, the intake of the apparatus' frames (INFO, NEXT, PREV) and the
// handling of an INFO: checks, the piste's displays, the bout decision and the recording of
// a finished bout through the score entry of pools and tables.
//
// A frame for a piste is taken only from that piste's apparatus address (or from this
// computer when the frames come through a relay instance); the trace names the real sender.
// The apparatus gets its ACK for a finished bout only once the bout is recorded; a failure
// to record is logged and answered NAK, so the apparatus keeps reporting.
#pragma once

#include "referees_pistes/piste_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace valdore {

class PointReseau;

// The piste table's debug switches of the link.
struct OptionsCyrano {
  bool checksum = false;      // "Add checksum to Lumora messages"
  bool clubs = false;         // "AvecClubsSurLumora"
  bool log_lumora = false;    // "Debug: Log Lumora messages"
  bool trace_lumora = false;  // "Debug: Trace Lumora messages"
  bool doublons = false;      // "Delete duplicates in Cyrano messages"
  bool cyrillique = false;    // "Cyrillic to Latin in Cyrano"
};
OptionsCyrano& options_cyrano();

// The link's state: the re-entry guard, the handling time, the INFO shape errors, the
// simulation counters.
struct EtatLienCyrano {
  bool en_cours = false;
  int64_t millisecondes = 0;
  int erreurs_info = 0;
  bool simulation = false;
  long trames_simulees = 0, trames_perdues = 0;
};
EtatLienCyrano& etat_lien_cyrano();

// The endpoint the link sends through (start-up's; tests may give theirs).
void installer_point_cyrano(PointReseau* point);
PointReseau* point_cyrano();

// The DISP of the piste's bout (full, or without scores: general block up to the round,
// fencer blocks up to the nation).
std::string trame_disp(FichePiste& f, bool avec_scores, const std::string& chrono);
void envoyer_disp(FichePiste& f, bool avec_scores, const std::string& chrono = "");
void renvoyer_disp(FichePiste& f, const std::string& chrono = "");
void envoyer_hello(FichePiste& f);
void envoyer_ack(FichePiste& f);
void envoyer_nak(FichePiste& f);

// The copy of a frame for the piste displays: the clubs in place of the nations (setting
// "AvecClubsSurLumora"), the extra blocks, the check trailer (setting "checksum").
std::string copie_afficheurs(FichePiste& f, const std::string& texte, const std::string& club_d,
                             const std::string& club_g, const std::string& score_d);
void envoyer_a_afficheurs_piste(FichePiste& f, const std::string& texte, const std::string& club_d,
                                const std::string& club_g, const std::string& score_d,
                                const std::string& score_g);
void envoyer_aux_afficheurs(FichePiste& f, const std::string& texte);

// The intake of a frame from an apparatus (the endpoint and the simulator).
void recevoir_message_cyrano(const std::string& trame, const std::string& adresse);
bool match_continuable(FichePiste& f, bool messages);
void cyrano_next(FichePiste& f);
void cyrano_prev(FichePiste& f);
// The INFO of the piste's apparatus.
void traiter_info(FichePiste& f, const std::string& trame);
// The reserve fields of a team INFO (right and left blocks, "R" when a substitute is called),
// with the piste's Cyrano substitution mode "une fois": each goes to the substitute request of
// its team (the sides as the piste stands, swapped or not). A recorded substitution redisplays
// and stores the bout; a recorded one or a call sends the apparatus a full DISP.
void traiter_reserve(FichePiste& f, bool inverse, const std::string& reserve_d,
                     const std::string& reserve_g);

// The piste's end-of-relay flag (set when a team relay ends, cleared by NEXT and PREV) and
// the time its previous bout ended.
bool& fin_de_relais(FichePiste& f);
int64_t& heure_fin_precedent(FichePiste& f);

}  // namespace valdore
