/*
 * Turns the live state of a piste into two outputs: control-character messages for a screen on a
 * serial port, and a "|"-separated INFO message sent by UDP to display programs. For the screen,
 * messages_ecran builds the full ordered list of named messages and envoyer compares each with
 * miroir_ecran, then writes those that differ, or all of them on a full refresh. Characters coming
 * back from the screen port pass through injecter_reception_ecran, which may trigger such a
 * refresh. The mirror is also what valeur_miroir decodes, so message layouts and its offsets must
 * change together. Right and left follow f.inverse in both outputs.
 */
#include "referees_pistes/piste_screen.h"

#include "base/run_log.h"
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "entities/field_tools.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_setup.h"
#include "referees_pistes/piste_table_menus.h"
#include "services/apparatus_link.h"

#include <cstdio>

namespace valdore {

namespace {

constexpr char SOH = 0x01, STX = 0x02, EOT = 0x04, FF = 0x0C, DLE = 0x10, DC2 = 0x12, DC3 = 0x13,
               DC4 = 0x14;
const std::string MARQUE = "\xF1";

// Pads with blanks or cuts to exactly n characters, so a shorter name fully overwrites a longer
// one.
std::string a_gauche(std::string t, size_t n) {
  t.resize(n, ' ');
  return t;
}
// Pads on the left but never cuts: "7" becomes " 7" for a width of 2, while "100" stays whole.
std::string a_droite(const std::string& t, size_t n) {
  return t.size() >= n ? t : std::string(n - t.size(), ' ') + t;
}

// The fencers on the right and on the left (the fencers of the current relay in teams).
std::pair<Alo*, Alo*> tireurs_cotes(FichePiste& f) {
  Alo* t1 = f.entite ? get_prop(f.entite, sym("entite1")) : nullptr;
  Alo* t2 = f.entite ? get_prop(f.entite, sym("entite2")) : nullptr;
  // entite1 stands on the right unless the piste is inverted. Either may be null, which callers
  // must handle.
  return f.inverse ? std::make_pair(t2, t1) : std::make_pair(t1, t2);
}

std::string dossard(Alo* t) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d",
                t ? static_cast<int>(get_prop_entier(t, sym("dossard")) % 10000) : 0);
  return b;
}

std::string jaune(const std::string& n) { return n != "0" && !n.empty() ? MARQUE : " "; }
// Works with rouge2 on the same count of red cards: "1" marks the first field only, "2" marks
// both, "3" shows the digit in the first field and the mark in the second. The comparison is
// between texts, not numbers.
std::string rouge1(const std::string& n) {
  if (n > "2") return n;
  return n == "1" || n == "2" ? MARQUE : " ";
}
std::string rouge2(const std::string& n) { return n > "1" ? MARQUE : " "; }

void journal_ecran(const std::string& libelle, const std::string& trame) {
  if (traces_pistes().log_cyrano) console_log(libelle + texte_lisible(trame));
}

// The changed messages are joined in list order and written in one go. With tout the mirror is
// ignored for the choice but still updated, so the next differential send starts from what was
// just written.
void envoyer(FichePiste& f, const std::vector<std::pair<std::string, std::string>>& m, bool tout) {
  // This test comes before the mirror is touched; otherwise fields never sent would count as shown
  // once the port opens.
  if (!f.port_ecran.ouvert()) return;
  std::string sortie;
  for (const auto& [nom, message] : m) {
    auto it = f.miroir_ecran.find(nom);
    if (!tout && it != f.miroir_ecran.end() && it->second == message) continue;
    f.miroir_ecran[nom] = message;
    sortie += message;
  }
  if (sortie.empty()) return;
  f.port_ecran.ecrire(sortie);
  // The mirror panel of the window shows what was sent.
  if (f.vue()) f.vue()->rafraichir();
}

// The team colour of the screen: green when the first relay order holds "1" on the
// fencers' sides as they stand (or holds none with the sides inverted).
std::string couleur_equipe(FichePiste& f) {
  Alo* ordres = f.objet_match ? get_prop(f.objet_match, sym("ordre_des_matches")) : nullptr;
  const bool un = AloToTexte(nieme(ordres, 0)).find('1') != std::string::npos;
  // Both words fill five characters, so RED covers all of a previous GREEN.
  return un != f.inverse ? "GREEN" : "RED  ";
}

// The message to every address:port of the entity's IpSortie.
void envoyer_afficheurs(FichePiste& f, const std::string& m) {
  const std::string sortie = trim_espaces(get_prop_texte(f.entite, sym("IpSortie")));
  if (sortie.empty()) return;
  size_t debut = 0;
  // Walks the items separated by "+". An item that is not a valid address:port is skipped and the
  // others are still served; std::stoi only sees a port that port_valide accepted.
  for (;;) {
    const size_t plus = sortie.find('+', debut);
    const std::string item =
        sortie.substr(debut, plus == std::string::npos ? std::string::npos : plus - debut);
    const size_t dp = item.find(':');
    if (dp != std::string::npos && ip_valide(item.substr(0, dp)) &&
        port_valide(item.substr(dp + 1)))
      liaison_appareils().envoyer_udp(item.substr(0, dp), std::stoi(item.substr(dp + 1)), m);
    if (plus == std::string::npos) break;
    debut = plus + 1;
  }
}

}  // namespace

std::string lettre_arme() {
  const std::string a = minuscule_trim(get_prop_texte(competition_courante(), sym("arme")));
  // Only the first letter counts, after lowering and trimming: "e" gives E, "s" gives S and every
  // other non-empty value gives F.
  return a.empty() ? "" : a[0] == 'e' ? "E" : a[0] == 's' ? "S" : "F";
}

std::string message_champ_ecran(int champ, const std::string& valeur) {
  char n[8];
  // The remainder keeps the field number on four digits, as valeur_miroir relies on: the value
  // starts at offset 10.
  std::snprintf(n, sizeof n, "%04d", champ % 10000);
  return std::string{SOH, DC3} + "A " + STX + DLE + n + valeur + EOT;
}

std::string message_commande_ecran(const std::string& commande) {
  return std::string{SOH, DC4} + commande + EOT;
}

std::string message_chrono_ecran(const std::string& chrono) {
  // The extra blank keeps the width constant: "3:00" and "10:00" both fill eight characters after
  // the 0006.
  return std::string{SOH, DC3} + "R F$" + STX + DLE + "0006   " + (chrono.size() <= 4 ? " " : "") +
         chrono + "    " + EOT;
}

std::string message_effacer_ecran() { return std::string{SOH, STX, FF, EOT}; }

// Each name appears once in the list, since it is the mirror's key. The order matters because
// envoyer writes in this order.
std::vector<std::pair<std::string, std::string>> messages_ecran(FichePiste& f) {
  auto [droite, gauche] = tireurs_cotes(f);
  const bool ind = est_individuelle();
  std::vector<std::pair<std::string, std::string>> m;
  auto champ = [&](int n, const std::string& v) {
    m.emplace_back("champ" + std::to_string(n), message_champ_ecran(n, v));
  };
  if (!ind) champ(20, couleur_equipe(f));
  m.emplace_back("finale", message_commande_ecran(f.finale ? "Q11" : "Q01"));
  // The round shown is at least 1; the letter is R for individual events and B for teams.
  champ(7, std::string(ind ? "R" : "B") + std::to_string(f.round > 0 ? f.round : 1));
  champ(17, dossard(droite));
  champ(2, a_gauche(droite ? nom_court_entite(droite, true) : "", 10));
  champ(3, a_gauche(droite ? code_nation_3(droite, true) : "", 4));
  champ(16, dossard(gauche));
  champ(0, a_gauche(gauche ? nom_court_entite(gauche, true) : "", 10));
  champ(1, a_gauche(gauche ? code_nation_3(gauche, true) : "", 4));
  m.emplace_back("chrono", message_chrono_ecran(f.chrono));
  m.emplace_back("R1", message_commande_ecran("R1" + f.lampe_rouge));
  m.emplace_back("G1", message_commande_ecran("G1" + f.lampe_verte));
  m.emplace_back("Y2", message_commande_ecran("Y2" + f.blanche_d));
  m.emplace_back("Y1", message_commande_ecran("Y1" + f.blanche_g));
  champ(5, a_droite(std::to_string(f.score_droite), 2));
  champ(4, a_droite(std::to_string(f.score_gauche), 2));
  champ(13, jaune(f.jaune_d));
  champ(14, rouge1(f.rouge_d));
  champ(15, rouge2(f.rouge_d));
  champ(10, jaune(f.jaune_g));
  champ(11, rouge1(f.rouge_g));
  champ(12, rouge2(f.rouge_g));
  // Priority: the side without it is blanked first.
  if (f.priorite == "1") {
    champ(8, " ");
    champ(9, "P");
  } else if (f.priorite == "2") {
    champ(9, " ");
    champ(8, "P");
  } else {
    champ(8, " ");
    champ(9, " ");
  }
  return m;
}

void rafraichir_ecran_piste(FichePiste& f) { envoyer(f, messages_ecran(f), true); }
void envoyer_changements_ecran(FichePiste& f) {
  // The port is tested here as well, to avoid building the whole list for a closed screen.
  if (f.port_ecran.ouvert()) envoyer(f, messages_ecran(f), false);
}

void effacer_ecran(FichePiste& f) {
  // With the mirror empty, every field counts as changed, so the next differential send redraws
  // the erased screen completely.
  f.miroir_ecran.clear();
  f.port_ecran.ecrire(message_effacer_ecran());
}

void injecter_reception_ecran(FichePiste& f, const std::string& caracteres) {
  // Guards against re-entry: characters that arrive while a frame is being handled are set aside,
  // then placed before the new ones at the next call, which keeps their order.
  if (f.ecran_en_cours) {
    f.attente_ecran += caracteres;
    return;
  }
  f.tampon_ecran += f.attente_ecran + caracteres;
  f.attente_ecran.clear();
  f.ecran_en_cours = true;
  try {
    // The buffer is limited before frames are extracted, so input that never forms a frame cannot
    // make it grow without end.
    limiter_tampon_appareil(f.tampon_ecran);
    for (std::string t = extraire_trame(f.tampon_ecran); !t.empty();
         t = extraire_trame(f.tampon_ecran)) {
      const std::string dc4 = {SOH, DC4};
      if (t == dc4 + "TV" + EOT) {
        rafraichir_ecran_piste(f);
      } else if (t == dc4 + "QTIME" + EOT) {
      } else if (t == message_effacer_ecran() || t == dc4 + "QPUB1" + EOT ||
                 t == dc4 + DC2 + "SHUTD" + EOT || t == dc4 + DC2 + "RESET" + EOT ||
                 t == std::string{SOH, DC2} + "2" + DC4 + "STEST" + EOT) {
        f.port_ecran.ecrire(t);
      } else if (t.size() >= 3 && t[1] == STX && t[2] == 0x08) {
      } else {
        journal_ecran("## (SVG) Message TV inconnu : ", t);
      }
    }
  } catch (const std::exception& e) {
    console_log(std::string("## (SVG) Erreur dans traitement signal TV ") + e.what());
  }
  // Reached after a caught error too; left true, it would make every later reception wait in
  // attente_ecran forever.
  f.ecran_en_cours = false;
}

void brancher_port_ecran(FichePiste& f) {
  // The callback keeps a reference to f, so f must stay at the same address as long as the port
  // can call it.
  f.port_ecran.sur_caracteres = [&f](const std::string& o) { injecter_reception_ecran(f, o); };
}

std::string valeur_info(const std::string& v) {
  std::string r = v;
  for (char& c : r)
    if (c == '|' || c == '%') c = ' ';
  return r;
}

std::string message_info_afficheurs(FichePiste& f) {
  Alo* e = f.entite;
  auto champ = [&](const char* n) { return valeur_info(get_prop_texte(e, sym(n))); };
  const bool connecte = appareil_connecte(f);
  std::string round = get_prop_texte(e, sym("round"));
  // Keeps the second character of a longer value: "R2" becomes "2", while a single character is
  // sent as it is.
  if (round.size() > 1) round = round.substr(1, 1);
  std::string prio = "N";
  if (connecte) prio = f.priorite == "1" ? "R" : f.priorite == "2" ? "L" : "N";
  Alo* arbitre = get_prop(e, sym("arbitre"));
  // The referee property may be something other than an object; the three referee fields are then
  // empty, but their separators remain so that later fields keep their position.
  const bool objet_arbitre = arbitre && arbitre->genre() == Genre::objet;
  const bool v11 = version_cyrano() == "1.1";
  std::string m =
      "|" + nom_protocole_afficheurs() + "|INFO|" + champ("piste") + "|" +
      valeur_info(id_reseau_courant()) + "|" + std::to_string(tour_courant()) + "|" +
      champ("PoulTab") + "|" + champ("numero") + "|" + valeur_info(round) + "|" + champ("heure") +
      "|" + valeur_info(f.chrono) + "|" + (est_individuelle() ? "I" : "T") + "|" + lettre_arme() +
      "|" + prio + "||" + (objet_arbitre ? valeur_info(get_prop_texte(arbitre, sym_cle())) : "") +
      "|" + (objet_arbitre ? valeur_info(get_prop_texte(arbitre, sym("nom"))) : "") + "|" +
      (objet_arbitre ? valeur_info(get_prop_texte(get_prop(arbitre, sym("nation1")), sym("nom")))
                     : "") +
      "|%|";
  auto bloc = [&](int k) {
    // k: the competitor (1 or 2) on that side.
    const std::string n = std::to_string(k);
    // Competitor 1 is on the right when not inverted, competitor 2 when inverted. This chooses
    // which side's apparatus values go with the competitor's name.
    const bool droite = (k == 1) != f.inverse;
    std::string b = champ(("tireur" + n).c_str()) + "|" + champ(("nom" + n).c_str()) + "|" +
                    champ(("nat" + n).c_str()) + "|";
    // A connected apparatus supplies score, cards and lamps from the live state. Otherwise the
    // score comes from the entity and the rest is fixed, without the additional card field of
    // version 1.1.
    if (connecte) {
      b += trim_espaces(droite ? f.score_app_d : f.score_app_g) + "|U|" +
           (droite ? f.jaune_d : f.jaune_g) + "|" + (droite ? f.rouge_d : f.rouge_g) + "|" +
           (droite ? f.lampe_verte : f.lampe_rouge) + "|" + (droite ? f.blanche_d : f.blanche_g) +
           "|0|N|";
      if (v11)
        b += std::to_string(droite ? code_cartons_p(entier_trame(f.pj_d), entier_trame(f.pr_d),
                                                    entier_trame(f.pn_d))
                                   : code_cartons_p(entier_trame(f.pj_g), entier_trame(f.pr_g),
                                                    entier_trame(f.pn_g))) +
             "|";
    } else {
      b += champ(("score" + n).c_str()) + "|U|0|0|0|0|0|N|";
    }
    return b;
  };
  // The right-hand block always comes first; 3 - droite is the other competitor.
  const int droite = f.inverse ? 2 : 1;
  m += bloc(droite) + "%|" + bloc(3 - droite) + "%|";
  return m;
}

void envoyer_etat_afficheurs(FichePiste& f) {
  // Avoids building the message when there is nobody to receive it.
  if (trim_espaces(get_prop_texte(f.entite, sym("IpSortie"))).empty()) return;
  envoyer_afficheurs(f, message_info_afficheurs(f));
}

std::string nom_protocole_afficheurs() { return version_cyrano() == "1.1" ? "EFP1.1" : "EFP1"; }

void envoyer_photos_afficheurs(FichePiste& f, const std::string& commande) {
  envoyer_afficheurs(f, "|" + nom_protocole_afficheurs() + "|" + commande + "|");
}

bool basculer_port_ecran(FichePiste& f) {
  // The callback is installed before the port opens, so the first characters received are already
  // handled.
  brancher_port_ecran(f);
  const bool ouvrir = !f.port_ecran.ouvert();
  const bool ok = basculer_port_com(f, f.port_ecran, ouvrir ? f.port_ecran.reglages.port : "");
  if (f.entite) {
    // ComOut is rewritten from the port's actual state, whether or not the change succeeded.
    const std::string d = texte_port_com(f.port_ecran);
    put_prop(f.entite, d.empty() ? nullptr : new Chaine(d), sym("ComOut"));
  }
  // Closing can also return true, hence the second test. A newly opened screen may show anything,
  // so the mirror cannot be trusted and everything is sent.
  if (ok && f.port_ecran.ouvert()) rafraichir_ecran_piste(f);
  f.rafraichir();
  return ok;
}

void envoyer_pub_ecran(FichePiste& f) {
  if (f.port_ecran.ouvert()) f.port_ecran.ecrire(message_commande_ecran("QPUB1"));
}

std::string valeur_miroir(const FichePiste& f, const std::string& nom) {
  auto it = f.miroir_ecran.find(nom);
  if (it == f.miroir_ecran.end() || it->second.size() < 3) return "";
  const std::string& m = it->second;
  // A field: the value after SOH DC3 "A " STX DLE and the field number; the chrono after
  // SOH DC3 "R F$" STX DLE "0006".
  if (m[1] == DC3) {
    const size_t debut = nom == "chrono" ? 12 : 10;
    // The final EOT is left out, and a message too short to hold a value gives an empty text.
    const std::string v = m.size() > debut + 1 ? m.substr(debut, m.size() - debut - 1) : "";
    return nom == "chrono" ? trim_espaces(v) : v;
  }
  // A command: its last character before EOT.
  return m.substr(m.size() - 2, 1);
}

}  // namespace valdore
