/*
 * Turns a piste's installed bout and a set of simulated values into the text a scoring apparatus
 * would send, and holds the arithmetic of an automatic bout. An IP frame is filled in stages, with
 * the bout and referee first, then the fencers, then their scores, cards and lamps, and last the
 * end statuses, before a composer makes the text. Serial frames are put together directly between
 * control characters. The chrono helpers work in whole seconds and convert back to text, and the
 * two accessors at the end each give one shared instance.
 */
#include "network/apparatus_simulator.h"

#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "network/cyrano_frames.h"
#include "network/cyrano_link.h"
#include "pools/formula.h"

#include <algorithm>
#include <cstdio>

namespace valdore {

namespace {

constexpr char SOH = 0x01, DC3 = 0x13, DC4 = 0x14, STX = 0x02, DLE = 0x10, EOT = 0x04;

// A null element reads as empty text, so a piste without a match object gives empty fields here.
std::string prop(Alo* e, const char* k) { return e ? get_prop_texte(e, sym(k)) : std::string(); }

// A nation or referee shown by its name; a plain value as its text.
std::string nom_de(Alo* v) {
  if (!v) return "";
  if (v->genre() == Genre::objet) return get_prop_texte(v, sym("nom"));
  return AloToTexte(v);
}

// A score as 3 characters: its last three, or padded with zeros.
std::string trois(int score) {
  // A negative score counts as 0, which keeps the field at three characters: 7 gives "007" and
  // 1234 gives "234".
  std::string s = std::to_string(std::max(0, score));
  if (s.size() > 3) return s.substr(s.size() - 3);
  return std::string(3 - s.size(), '0') + s;
}

// Pads but does not cut: 100 comes out with three characters, so a caller needing exactly two must
// bound or trim it.
std::string deux(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

std::string lampe(bool allumee) { return allumee ? "1" : "0"; }

std::string priorite_lettre(int priorite) { return priorite == 1 ? "R" : priorite == 2 ? "L" : ""; }

void tireur(const FichePiste& f, int k, TireurCyrano& x) {
  Alo* m = f.entite;
  const std::string n = std::to_string(k);
  const bool tl = options_cyrano().cyrillique;
  x.id = prop(m, ("tireur" + n).c_str());
  x.nom = prop(m, (tl ? "nom" + n + "_TL" : "nom" + n).c_str());
  x.nation = nom_de(get_prop(m, sym((tl ? "nat" + n + "_TL" : "nat" + n).c_str())));
}

void cote(TireurCyrano& x, int score, const std::string (&cartes)[3],
          const std::string (&pcartes)[3], bool lampe_couleur, bool blanche, bool remplacant) {
  x.score = std::to_string(score);
  // A starting value: info_simulateur must call this before statuts_fin_de_match, or the end
  // statuses would be overwritten.
  x.statut = "U";
  x.jaune = cartes[0];
  x.rouge = cartes[1];
  x.lampe = lampe(lampe_couleur);
  x.blanche = lampe(blanche);
  x.medical.clear();
  x.reserve = remplacant ? "R" : "N";
  x.pcarte = code_cartons(pcartes[0], pcartes[1], pcartes[2]);
}

}  // namespace

std::string trame_serie_scores(const EtatSimulateur& e) {
  // The braces make a string of these two characters; parentheses would select the constructor
  // taking a count and a character.
  std::string t{SOH, DC3};
  t += "ST";
  t += STX;
  t += trois(e.score_d) + ":" + trois(e.score_g);
  t += STX;
  // The black card, index 2, is not sent.
  t += "0" + e.carte_d[0] + "0" + e.carte_d[1];
  t += STX;
  t += "0" + e.carte_g[0] + "0" + e.carte_g[1];
  t += STX;
  t += std::to_string(std::clamp(e.priorite, 0, 2));
  t += STX;
  t += deux(e.round).substr(0, 2);
  t += EOT;
  return t;
}

std::string trame_serie_lampes(const EtatSimulateur& e) {
  std::string t{SOH, DC4};
  t += "R" + lampe(e.rouge) + "V" + lampe(e.verte) + "W" + lampe(e.blanche_g) + "w" +
       lampe(e.blanche_d);
  t += EOT;
  return t;
}

std::string trame_serie_chrono(const std::string& chrono) {
  std::string t{SOH, DC3};
  t += "R F$";
  t += STX;
  t += DLE;
  // Passing through seconds normalises the text: "3:5" is sent as "03:05".
  t += "0006   " + texte_chrono(secondes_chrono(chrono)) + "    ";
  t += EOT;
  return t;
}

std::string info_simulateur(const FichePiste& f, const EtatSimulateur& e, bool fin, bool inverse) {
  Alo* m = f.entite;
  TrameCyrano t;
  t.g.piste = prop(m, "piste");
  t.g.competition = id_reseau_courant();
  t.g.phase = std::to_string(tour_courant());
  t.g.poul_tab = prop(m, "PoulTab");
  t.g.match = prop(m, "numero");
  t.g.round = std::to_string(e.round);
  t.g.chrono = e.chrono;
  t.g.priorite = priorite_lettre(e.priorite);
  t.g.etat = fin ? "E" : "F";
  Alo* arbitre = get_prop(m, sym("arbitre"));
  if (arbitre && arbitre->genre() == Genre::objet) {
    t.g.arbitre_id = prop(arbitre, "cle");
    t.g.arbitre_nom = prop(arbitre, "nom");
    t.g.arbitre_nation = nom_de(get_prop(arbitre, sym("nation1")));
  }
  // The right block carries competitor 1, unless the piste has its sides swapped.
  tireur(f, f.inverse ? 2 : 1, t.droite);
  // f.inverse chooses which competitor stands on each side, whereas the parameter inverse only
  // reaches the composer. Scores, cards and lamps stay with their side in both cases.
  tireur(f, f.inverse ? 1 : 2, t.gauche);
  cote(t.droite, e.score_d, e.carte_d, e.pcarte_d, e.verte, e.blanche_d, e.remplacant_d);
  cote(t.gauche, e.score_g, e.carte_g, e.pcarte_g, e.rouge, e.blanche_g, e.remplacant_g);
  if (fin)
    statuts_fin_de_match(est_individuelle(), f.round, e.score_d, e.score_g, t.g.priorite,
                         t.droite.statut, t.gauche.statut);
  return composer_info_appareil(t, cyrano_v11(), inverse);
}

std::string next_simulateur(const FichePiste& f) {
  return composer_next(prop(f.entite, "piste"), id_reseau_courant(), cyrano_v11());
}
std::string prev_simulateur(const FichePiste& f) {
  return composer_prev(prop(f.entite, "piste"), id_reseau_courant(), cyrano_v11());
}
std::string ravuder_simulateur(const FichePiste& f) {
  return "|" + version_efp() + "|INFO|" + valeur_cyrano(prop(f.entite, "piste")) +
         "|||||||||||F|%|";
}

bool piste_avec_match(const FichePiste& f) { return !prop(f.entite, "PoulTab").empty(); }
bool piste_avec_tireurs(const FichePiste& f) {
  return !prop(f.entite, "tireur1").empty() && !prop(f.entite, "tireur2").empty();
}

int secondes_chrono(const std::string& chrono) {
  const size_t p = chrono.find(':');
  // Skips non-digits and caps at 59 after each digit, so a long text cannot overflow: "75" gives
  // 59.
  auto nombre = [](const std::string& t) {
    int n = 0;
    for (char c : t)
      if (c >= '0' && c <= '9') n = std::min(59, n * 10 + (c - '0'));
    return n;
  };
  // Without a colon the whole text is seconds.
  if (p == std::string::npos) return nombre(chrono);
  return nombre(chrono.substr(0, p)) * 60 + nombre(chrono.substr(p + 1));
}

std::string texte_chrono(int secondes) {
  secondes = std::max(0, secondes);
  // Only the minutes are capped: 6005 seconds gives "99:05".
  return deux(std::min(99, secondes / 60)) + ":" + deux(secondes % 60);
}

std::string chrono_moins_une_seconde(const std::string& chrono, const std::string& defaut) {
  const int s = secondes_chrono(chrono);
  if (s <= 0) return texte_chrono(defaut.empty() ? 0 : secondes_chrono(defaut));
  return texte_chrono(s - 1);
}

bool touche_simulee(int pourcentage, long tic, int hasard) {
  // Low percentages ignore hasard: with 3, touches fall on the ticks whose remainder is 0 to 3, in
  // a row.
  if (pourcentage <= 10) return tic % 100 <= pourcentage;
  return hasard <= pourcentage;
}

bool fin_bout_simule(bool individuel, bool poules, int score_max, int relais) {
  if (individuel) return score_max >= (poules ? 5 : 15);
  // In relay 4, a score of 19 gives 19 / 5 + 1 = 4 and play goes on; 20 gives 5 and ends it.
  return score_max >= 45 || score_max / 5 + 1 > relais;
}

int score_serie_suivant(int score) { return score + 1 > 4 ? 1 : score + 1; }

std::string texte_cadence(long compte, int64_t dixiemes) {
  if (dixiemes <= 0 || dixiemes > 36000000 || compte < 0) return "*";
  // Count times 100 over tenths of a second is the rate in tenths: 25 ticks in 100 tenths give 25,
  // shown "2.5/s".
  std::string v = std::to_string(static_cast<int64_t>(compte) * 100 / dixiemes);
  if (v.size() == 1) v = "0" + v;
  return v.substr(0, v.size() - 1) + "." + v.substr(v.size() - 1) + "/s";
}

SimulationAppareils& simulation_appareils() {
  static SimulationAppareils s;
  return s;
}

SimulateursPistes& simulateurs_pistes() {
  static SimulateursPistes s;
  return s;
}

}  // namespace valdore
