/*
 * Writes and reads the text messages of the data exchange and holds the tables of class names and
 * letters. On the answering side lire_demande turns a request into a DemandeDonnees, and
 * datagrammes_reponse, or decouper_charge with entete_reponse and datagramme_paquet, turns the
 * payload into numbered datagrams. On the asking side texte_demande, lire_paquet and texte_accuse
 * do the opposite work. Both directions meet in entier_de_champ, which reads the integers, and
 * somme_paquet, which gives the check value. The functions keep no state between calls apart from
 * constant tables.
 */
#include "network/data_packets.h"

#include "base/text_helpers.h"
#include "lang/value_printer.h"

namespace valdore {

const std::vector<std::string>& catalogue_classes() {
  static const std::vector<std::string> c = {
      "competition",   "tour_de_poules", "suite_tableaux", "description_tableau",
      "nation",        "ligue",          "club",           "equipe",
      "tireur",        "arbitre",        "assistant",      "poules",
      "tableaux",      "classements",    "fichier_web",    "multi_affichage",
      "URL_live_video"};
  return c;
}

std::string texte_catalogue_classes() {
  std::string t = "(";
  for (const std::string& c : catalogue_classes()) t += (t.size() > 1 ? " " : "") + c;
  return t + ")";
}

// The comparison is exact and the case of the letters counts: 'c' is club and 'C' the competition,
// 'p' is tour_de_poules and 'P' poules. A class absent from the table, such as assistant or
// fichier_web, falls through to 0.
char lettre_classe(const std::string& classe) {
  struct Lettre {
    const char* classe;
    char lettre;
  };
  static const Lettre lettres[] = {
      {"competition", 'C'},    {"CommonData", 'C'},     {"commondata", 'C'},
      {"tour_de_poules", 'p'}, {"suite_tableaux", 's'}, {"description_tableau", 'd'},
      {"nation", 'n'},         {"ligue", 'l'},          {"club", 'c'},
      {"equipe", 'e'},         {"tireur", 'i'},         {"arbitre", 'a'},
      {"poules", 'P'},         {"tableaux", 'T'},       {"classements", 'K'}};
  for (const Lettre& l : lettres)
    if (classe == l.classe) return l.lettre;
  return 0;
}

// The received letters are searched as a set, so their order and repetitions do not matter. The
// string holds the letters of lettre_classe except 'e', which is tested apart; a class added to
// that table blocks the load only if its letter is added here too.
bool chargement_complet_lettres(const std::string& lettres, bool individuelle) {
  for (char c : std::string("CiaclnpsdPTK"))
    if (lettres.find(c) == std::string::npos) return false;
  return individuelle || lettres.find('e') != std::string::npos;
}

const std::vector<std::string>& classes_pouvant_etre_vides() {
  static const std::vector<std::string> c = {
      "URL_live_video", "multi_affichage", "fichier_web", "assistant", "club", "ligue", "equipe"};
  return c;
}

// Reading stops at the first character that is not a digit: "12abc" gives 12, "-7" gives -7, while
// "-" and "+5" give 0.
int64_t entier_de_champ(const std::string& texte, const std::string& cle) {
  const std::string v = valeur_de_cle(texte, cle);
  int64_t n = 0;
  size_t i = 0;
  const bool negatif = !v.empty() && v[0] == '-';
  if (negatif) i = 1;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    // The test comes before the multiplication, so n * 10 + 9 cannot pass INT64_MAX. A number with
    // too many digits keeps the leading digits read so far instead of wrapping.
    if (n > (INT64_MAX - 9) / 10) break;
    n = n * 10 + (v[i] - '0');
  }
  return negatif ? -n : n;
}

int somme_paquet(const std::string& texte) { return somme_octets_2048(texte); }

std::string texte_demande(const DemandeDonnees& d) {
  return "|data_request|port=" + std::to_string(d.port) + "|classe=" + d.classe +
         "|no=" + std::to_string(d.no) + "|quoi=" + d.quoi + "|date=" + std::to_string(d.date) +
         "|date_compe=" + std::to_string(d.date_compe) +
         "|date_match=" + std::to_string(d.date_match) + "|compe=" + d.compe + "|";
}

DemandeDonnees lire_demande(const std::string& texte) {
  DemandeDonnees d;
  d.port = static_cast<int>(entier_de_champ(texte, "port"));
  d.classe = valeur_de_cle(texte, "classe");
  d.no = entier_de_champ(texte, "no");
  // This replaces the "ins" default of the structure even when the text read is empty;
  // preparer_reponse_data puts "ins" back in that case.
  d.quoi = valeur_de_cle(texte, "quoi");
  d.date = entier_de_champ(texte, "date");
  d.date_compe = entier_de_champ(texte, "date_compe");
  d.date_match = entier_de_champ(texte, "date_match");
  d.compe = valeur_de_cle(texte, "compe");
  return d;
}

std::vector<std::string> decouper_charge(const std::string& charge) {
  std::vector<std::string> paquets;
  // The last substr is clipped to what remains: 40000 characters give chunks of 15384, 15384 and
  // 9232.
  for (size_t i = 0; i < charge.size(); i += TAILLE_PAQUET)
    paquets.push_back(charge.substr(i, TAILLE_PAQUET));
  return paquets;
}

std::string entete_reponse(int port, const std::string& classe, int64_t no,
                           const std::string& compe, const std::string& extra, size_t nb_paquets) {
  return "|data_result|port=" + std::to_string(port) + "|classe=" + classe +
         "|no=" + std::to_string(no) + "|compe=" + compe + extra +
         "|nbpack=" + std::to_string(nb_paquets) + "|";
}

// Width and sum describe this chunk alone, so a packet can be checked on its own before the others
// arrive. The number counts from 1.
std::string datagramme_paquet(const std::string& entete, size_t numero, const std::string& paquet) {
  return entete + "|nupack=" + std::to_string(numero) + "|width=" + std::to_string(paquet.size()) +
         "|sum=" + std::to_string(somme_paquet(paquet)) + "|%|" + paquet;
}

std::vector<std::string> datagrammes_reponse(int port, const std::string& classe, int64_t no,
                                             const std::string& compe, const std::string& extra,
                                             const std::string& charge) {
  // A payload of exactly 15384 characters still goes in one datagram, and so does an empty one,
  // with width=0. The result therefore has at least one element, which preparer_reponse_data
  // relies on when it takes front().
  if (charge.size() <= TAILLE_PAQUET) {
    // The single datagram: "|nbpack=1|nupack=1|" with one bar between them.
    return {"|data_result|port=" + std::to_string(port) + "|classe=" + classe +
            "|no=" + std::to_string(no) + "|compe=" + compe + extra +
            "|nbpack=1|nupack=1|width=" + std::to_string(charge.size()) +
            "|sum=" + std::to_string(somme_paquet(charge)) + "|%|" + charge};
  }
  const std::vector<std::string> morceaux = decouper_charge(charge);
  const std::string entete = entete_reponse(port, classe, no, compe, extra, morceaux.size());
  std::vector<std::string> d;
  d.reserve(morceaux.size());
  for (size_t i = 0; i < morceaux.size(); ++i)
    d.push_back(datagramme_paquet(entete, i + 1, morceaux[i]));
  return d;
}

PaquetRecu lire_paquet(const std::string& datagramme) {
  PaquetRecu p;
  // The first "|%|" is the right one because the payload is not escaped and may contain the same
  // three characters further on.
  const size_t fin = datagramme.find("|%|");
  if (fin == std::string::npos) return p;
  p.lu = true;
  // The opening bar is kept so that the last header field is still closed by one. Fields are read
  // from this part alone, so a "|no=" inside the payload cannot pass for a header field.
  p.entete = datagramme.substr(0, fin + 1);
  p.charge = datagramme.substr(fin + 3);
  const std::string& e = p.entete;
  p.classe = valeur_de_cle(e, "classe");
  p.compe = valeur_de_cle(e, "compe");
  p.quoi = valeur_de_cle(e, "quoi");
  p.no = entier_de_champ(e, "no");
  p.nbpack = entier_de_champ(e, "nbpack");
  p.nupack = entier_de_champ(e, "nupack");
  p.date = entier_de_champ(e, "date");
  p.port = static_cast<int>(entier_de_champ(e, "port"));
  // A missing width or sum stays at -1; reading it directly would give 0, which is also the true
  // width of an empty payload.
  if (!valeur_de_cle(e, "width").empty()) p.width = entier_de_champ(e, "width");
  if (!valeur_de_cle(e, "sum").empty()) p.sum = entier_de_champ(e, "sum");
  p.a_total = !valeur_de_cle(e, "total").empty();
  if (p.a_total) p.total = entier_de_champ(e, "total");
  return p;
}

std::string texte_accuse(int port, const std::string& classe, int64_t no, const std::string& compe,
                         int64_t nupack) {
  return "|data_ack|port=" + std::to_string(port) + "|classe=" + classe +
         "|no=" + std::to_string(no) + "|compe=" + compe + "|nupack=" + std::to_string(nupack) +
         "|";
}

int corriger_port_pair(int port_source, const std::string& texte) {
  const size_t fin = texte.find("|%|");
  // A request or an acknowledgement has no "|%|" and is searched whole; in an answer the payload
  // is left out.
  const std::string entete = fin == std::string::npos ? texte : texte.substr(0, fin + 1);
  if (valeur_de_cle(entete, "port").empty()) return port_source;
  const int64_t p = entier_de_champ(entete, "port");
  // The range is tested on the 64-bit value, before the cast to int. With source port 50101,
  // "port=50100" gives 50100, while "port=70000" falls back to 50101.
  if (p == 0 || p == -1 || p == port_source || p < 0 || p > 65535) return port_source;
  return static_cast<int>(p);
}

}  // namespace valdore
