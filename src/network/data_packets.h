// The competition-data exchange between a main computer and its auxiliary stations, on the
// wire: the catalogue of exchanged classes (their order, the letter that records each class
// as received during the initial load), the request "|data_request|", the numbered and
// checked answer packets "|data_result|" and the acknowledgement "|data_ack|".
//
// Every message is one 8-bit text datagram. Fields are written "|key=value" and read by key;
// an answer's header ends at the first "|%|", everything after it is the payload part, which
// is not escaped. A payload longer than one packet goes in chunks of TAILLE_PAQUET
// characters, each with its own width and byte sum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace valdore {

// The largest payload part of one answer datagram (the header fits in the 16384 bytes the
// endpoint sends).
constexpr size_t TAILLE_PAQUET = 15384;

// ---- the catalogue ----

// The 17 exchanged classes in the order of the auxiliary's round robin ("competition" stands
// for the competition's class).
const std::vector<std::string>& catalogue_classes();
// The catalogue as the value syntax writes it: "(competition tour_de_poules ...)".
std::string texte_catalogue_classes();
// The letter recorded when the class has been received during the initial load; 0 for the
// classes that never block it. The competition's class (competition or CommonData) is 'C'.
char lettre_classe(const std::string& classe);
// Whether the received letters complete the initial load (e only for a team competition).
bool chargement_complet_lettres(const std::string& lettres, bool individuelle);
// The classes that the competition object lists in classes_vides when their table is empty,
// in the order they are listed.
const std::vector<std::string>& classes_pouvant_etre_vides();

// ---- fields ----

// The integer written at the start of a field's value (0 when missing or not a number).
int64_t entier_de_champ(const std::string& texte, const std::string& cle);
// The sum of the byte values modulo 2048.
int somme_paquet(const std::string& texte);

// ---- the request ----

struct DemandeDonnees {
  int port = 0;  // the auxiliary's own port
  std::string classe;
  int64_t no = 0;
  std::string quoi = "ins";  // "cle": the key list of an entity class
  int64_t date = 0, date_compe = 0, date_match = 0;
  std::string compe;  // the auxiliary's network identifier
};
std::string texte_demande(const DemandeDonnees& d);
// Reads a request text (fields by key; missing integers are 0).
DemandeDonnees lire_demande(const std::string& texte);

// ---- the answer ----

// The payload cut into chunks of at most TAILLE_PAQUET characters; never an empty chunk (an
// empty payload gives no chunk).
std::vector<std::string> decouper_charge(const std::string& charge);
// The common header of an answer: "|data_result|port=..|classe=..|no=..|compe=.." + extra +
// "|nbpack=" K "|" (the multi-packet form; the single datagram has "|nbpack=1|" without the
// second bar, see datagrammes_reponse).
std::string entete_reponse(int port, const std::string& classe, int64_t no,
                           const std::string& compe, const std::string& extra, size_t nb_paquets);
// One packet of a multi-packet answer: header + "|nupack=" i "|width=" .. "|sum=" .. "|%|" chunk.
std::string datagramme_paquet(const std::string& entete, size_t numero, const std::string& paquet);
// Every datagram of an answer, in order.
std::vector<std::string> datagrammes_reponse(int port, const std::string& classe, int64_t no,
                                             const std::string& compe, const std::string& extra,
                                             const std::string& charge);

// A received answer packet split and read; `lu` false when the datagram has no "|%|".
struct PaquetRecu {
  bool lu = false;
  std::string entete;  // up to and including the "|" that opens "|%|"
  std::string charge;  // what follows "|%|"
  std::string classe, compe, quoi;
  int64_t no = 0, nbpack = 0, nupack = 0, width = -1, sum = -1, total = -1, date = 0;
  bool a_total = false;
  int port = 0;
};
PaquetRecu lire_paquet(const std::string& datagramme);

// ---- the acknowledgement ----

std::string texte_accuse(int port, const std::string& classe, int64_t no, const std::string& compe,
                         int64_t nupack);

// The port a reply goes to: "port" of the header part when present, not 0, not -1 and not
// the source port; otherwise the source port.
int corriger_port_pair(int port_source, const std::string& texte);

}  // namespace valdore
