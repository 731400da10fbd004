/*
 * Turns the bytes of a piste's scoring apparatus into changes of its FichePiste. The port's
 * callback hands them to injecter_reception_appareil, which adds them to tampon_appareil;
 * extraire_trame cuts out frames running from SOH to EOT, and traiter_trame recognises each by its
 * first characters and applies its fields. The setters raise the flags of a Changements, and the
 * screen, the displays and the match state are updated only when one is up. While trames_en_cours
 * is set, new bytes wait in attente_appareil, so frames are handled one at a time and in order.
 * The rest opens, closes and reports the piste's connection.
 */
#include "referees_pistes/apparatus_frames.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_screen.h"

#include <cctype>
#include <cstdio>

namespace valdore {

namespace {

constexpr char SOH = 0x01, STX = 0x02, EOT = 0x04, DLE = 0x10, DC2 = 0x12, DC3 = 0x13, DC4 = 0x14;

// A text shorter than the prefix compares unequal, so a frame cut short needs no length test
// before this one.
bool commence(const std::string& t, const std::string& debut) {
  return t.compare(0, debut.size(), debut) == 0;
}

// A trace of a frame: to the run log while "Debug: Log Cyrano messages" is on.
void journal_trame(const std::string& libelle, const std::string& trame) {
  if (traces_pistes().log_cyrano) console_log(libelle + texte_lisible(trame));
}

// The two characters of a score for display: a leading "0" shown as a blank.
std::string affichage_score(std::string t) {
  // "07" becomes " 7" and "00" becomes " 0". The result stays readable by entier_trame, which
  // skips leading blanks; traiter_scores relies on that to get the previous score back from the
  // display text.
  if (!t.empty() && t[0] == '0') t[0] = ' ';
  return t;
}

// An absent or unreadable number reads as 0 and so becomes round 1.
int borne_round(int r) { return r < 1 ? 1 : r > 9 ? 9 : r; }

// The change flags of one frame.
struct Changements {
  // The cartons flag also covers the priority, whose setter is given the same flag.
  bool chrono = false, lampes = false, cartons = false, scores = false, round = false;
  bool un() const { return chrono || lampes || cartons || scores || round; }
};

// The order is right yellow, right red, left yellow, left red. All four are plain strings, so a
// swap would compile and show the card on the wrong side.
void poser_cartons(FichePiste& f, const std::string& jd, const std::string& rd,
                   const std::string& jg, const std::string& rg, Changements& c) {
  fixer_carton_jaune_droite(f, jd, c.cartons);
  fixer_carton_rouge_droite(f, rd, c.cartons);
  fixer_carton_jaune_gauche(f, jg, c.cartons);
  fixer_carton_rouge_gauche(f, rg, c.cartons);
}

// After a match closed by a reset to 0/0, the apparatus can still announce the old round. While
// fin_par_raz is up and the scores are zero, a round of 2 or more that is not below the piste's
// own is taken as 1: with the piste at round 1, an announced 3 gives 1. Any other case lowers the
// flag, and rounds are then taken as sent.
void traiter_round(FichePiste& f, int r, bool scores_nuls, Changements& c) {
  if (f.fin_par_raz && scores_nuls && r >= 2 && r >= f.round)
    r = 1;
  else
    f.fin_par_raz = false;
  // The label is "P3" in an individual competition and "R3" for teams. It is compared with the
  // current one before fixer_round receives it, so that repeated frames do not trigger
  // aller_au_round again.
  const std::string t = std::string(est_individuelle() ? "P" : "R") + std::to_string(r);
  const bool change = t != f.libelle_round;
  if (change) c.round = true;
  fixer_round(f, t);
  if (change && f.automatique) aller_au_round(f, true);
}

// The scores of a frame: new right and left values with their display texts.
void traiter_scores(FichePiste& f, const std::string& famille, const std::string& d,
                    const std::string& g, const std::string& corps, Changements& c) {
  // The previous score is read from the display texts, so this must precede their replacement
  // further down. In automatic mode, a fall from a non-zero score to 0/0 means the end of the
  // match: 15/12 then 0/0 ends it. From 1/0 or 45/0, on either side, it is only reported on the
  // console.
  const int nd = entier_trame(d), ng = entier_trame(g);
  const int ad = entier_trame(f.score_app_d), ag = entier_trame(f.score_app_g);
  bool suivant = false;
  if (f.automatique && nd == 0 && ng == 0 && !(ad == 0 && ag == 0)) {
    if (((ad == 1 || ad == 45) && ag == 0) || (ad == 0 && (ag == 1 || ag == 45))) {
      console_piste(0, "Passage de " + std::to_string(ag) + "/" + std::to_string(ad) +
                           " \xE0"
                           " 0/0 : pas de fin de match");
    } else if (f.mode_suivant == "Manuel") {
      // With the manual choice of the next match, the reset records nothing here and takes the
      // piste out of automatic mode.
      fixer_mode_piste(f, false);
    } else {
      f.fin_par_raz = true;
      // Recorded before score_droite and score_gauche take the new values below; later they would
      // already hold 0/0. The next match is launched only once this frame's scores and cards have
      // been applied.
      enregistrerMatchTermine(f, false, false);
      suivant = true;
    }
  }
  const std::string td = affichage_score(d), tg = affichage_score(g);
  // The display texts follow the apparatus in every mode, while the match's own scores follow it
  // only in automatic mode.
  if (td != f.score_app_d) {
    f.score_app_d = td;
    if (f.automatique) f.score_droite = nd;
    c.scores = true;
  }
  if (tg != f.score_app_g) {
    f.score_app_g = tg;
    if (f.automatique) f.score_gauche = ng;
    c.scores = true;
  }
  if (famille == "swatch") {
    // body2 is the body from its position 9.
    const std::string b2 = reste_trame(corps, 8);
    poser_cartons(f, champ_trame(b2, 2, 1), champ_trame(b2, 4, 1), champ_trame(b2, 7, 1),
                  champ_trame(b2, 9, 1), c);
    fixer_priorite(f, champ_trame(b2, 11, 1), c.cartons);
  } else if (famille == "allstar") {
    // One character per side holds the card, position 4 for the right and 9 for the left: '1' is
    // yellow, '2' is red, anything else clears both.
    const char cd = car_trame(corps, 4), cg = car_trame(corps, 9);
    poser_cartons(f, cd == '1' ? "1" : "0", cd == '2' ? "1" : "0", cg == '1' ? "1" : "0",
                  cg == '2' ? "1" : "0", c);
    fixer_priorite(f, champ_trame(corps, 11, 1), c.cartons);
  }
  if (suivant) {
    if (en_phase_poules())
      lancer_match_suivant_poule(f);
    else
      lancer_match_suivant(f, false);
  }
  // The round is read after the launch, so that the old round number sent along with a 0/0 is
  // judged for the match just started. The other two families send their round in a frame of its
  // own.
  if (famille == "swatch") {
    const std::string b2 = reste_trame(corps, 8);
    traiter_round(f, borne_round(entier_trame(champ_trame(b2, 13, 2))), nd == 0 && ng == 0, c);
  }
}

void traiter_cartons_sg31(FichePiste& f, const std::string& trame, Changements& c) {
  // Here '3' means both cards, '1' yellow alone and '2' red alone. The frame gives the left side
  // first, whereas poser_cartons takes the right first.
  auto code = [](char k, bool rouge) {
    if (k == '3') return std::string("1");
    return std::string((rouge ? k == '2' : k == '1') ? "1" : "0");
  };
  const char g = car_trame(trame, 4), d = car_trame(trame, 5);
  poser_cartons(f, code(d, false), code(d, true), code(g, false), code(g, true), c);
}

// Recognises one frame and applies it. Its fields are read from the frame less its closing
// EOT, so that a field of a frame cut short reads empty rather than the EOT.
void traiter_trame(FichePiste& f, const std::string& trame, Changements& c) {
  const std::string s3 = {SOH, DC3};
  // The frame must not be empty; extraire_trame hands over at least an SOH and an EOT.
  const std::string t = trame.substr(0, trame.size() - 1);
  // The order of the tests matters where one header begins another: the O2 frame with DLE and 0003
  // must be tried before the plain O2 frame, which is ignored, and ST with STX before the bare S.
  // Positions given to champ_trame count from 1 and include the header.
  if (commence(t, s3 + "R F$" + STX)) {
    journal_trame("Chrono Swatch/SG31 : ", trame);
    fixer_chrono(f, champ_trame(t, 16, 5), c.chrono);
  } else if (commence(t, s3 + "T")) {
    journal_trame("Chrono Swatch/SG31 : ", trame);
    fixer_chrono(f, champ_trame(t, 4, 5), c.chrono);
  } else if (commence(t, s3 + "O2" + STX + DLE + "0003")) {
    journal_trame("No match Allstar/SG31 : ", trame);
    // The header takes 10 characters and the round number follows. Passing false for the zero
    // scores lowers fin_par_raz, so a round announced this way is taken as sent.
    traiter_round(f, borne_round(entier_trame(reste_trame(t, 10))), false, c);
  } else if (commence(t, s3 + "M")) {
    journal_trame("No match Allstar/SG31 : ", trame);
    traiter_round(f, borne_round(entier_trame(reste_trame(t, 3))), false, c);
  } else if (commence(t, s3 + "02" + STX) || commence(t, s3 + "O2" + STX)) {
    journal_trame(
        "Points Swatch (ignor\xE9"
        "s) : ",
        trame);
  } else if (commence(t, std::string{SOH, DC4}) || commence(t, s3 + "L")) {
    journal_trame("Lampes : ", trame);
    // The two lamp headers are 2 and 3 characters long; once removed, the four lamps stand at the
    // same positions 2, 4, 6 and 8.
    const std::string r = reste_trame(t, t[1] == DC4 ? 2 : 3);
    fixer_lampe_rouge(f, champ_trame(r, 2, 1), c.lampes);
    fixer_lampe_verte(f, champ_trame(r, 4, 1), c.lampes);
    fixer_lampe_blanche_gauche(f, champ_trame(r, 6, 1), c.lampes);
    fixer_lampe_blanche_droite(f, champ_trame(r, 8, 1), c.lampes);
  } else if (commence(t, s3 + "ST" + STX)) {
    journal_trame("Pannel swatch : ", trame);
    const std::string corps = reste_trame(t, 5);
    traiter_scores(f, "swatch", champ_trame(corps, 2, 2), champ_trame(corps, 6, 2), corps, c);
  } else if (commence(t, s3 + "KA" + STX)) {
    journal_trame("Pannel allstar : ", trame);
    const std::string corps = reste_trame(t, 5);
    traiter_scores(f, "allstar", champ_trame(corps, 1, 2), champ_trame(corps, 6, 2), corps, c);
  } else if (commence(t, s3 + "S") && t.size() >= 6 && t[5] == ':') {
    journal_trame("Points SG31 : ", trame);
    // The colon at position 6 separates right from left: after the S, "12:07" gives 12 on the
    // right and 7 on the left. The body is empty because cards and priority come in separate
    // frames.
    traiter_scores(f, "sg31", champ_trame(t, 4, 2), champ_trame(t, 7, 2), "", c);
  } else if (commence(t, s3 + "P")) {
    journal_trame(
        "Priorit\xE9"
        " SG31 : ",
        trame);
    fixer_priorite(f, champ_trame(t, 4, 1), c.cartons);
  } else if (commence(t, s3 + "C")) {
    journal_trame("Cartons SG31 : ", trame);
    traiter_cartons_sg31(f, t, c);
  } else if (commence(t, std::string{SOH, DC2})) {
    journal_trame(
        "Err SG31 (ignor\xE9"
        ") : ",
        trame);
  } else {
    journal_trame("## Message de header inconnu : ", trame);
  }
}

// The row of the piste table that hears this port loses its actif mark.
void signaler_activite(FichePiste& f) {
  const std::string port = f.port_app.reglages.port;
  TFicheEntites* t = table_pistes();
  if (!t || port.empty()) return;
  desactiver_appareil(*t, port);
}

}  // namespace

TracesPistes& traces_pistes() {
  static TracesPistes t;
  return t;
}

std::string texte_lisible(const std::string& brut) {
  std::string r;
  r.reserve(brut.size() + 16);
  // Read as unsigned so that accented characters, above 127, pass the test against 32 and are
  // kept; other control characters appear by number, a tab as "#9;".
  for (unsigned char b : brut) {
    switch (b) {
      case 1:
        r += "[SOH]";
        break;
      case 2:
        r += "[STX]";
        break;
      case 4:
        r += "[EOT]";
        break;
      case 11:
        r += "[ERL]";
        break;
      case 12:
        r += "[ERP]";
        break;
      case 16:
        r += "[DLE]";
        break;
      case 17:
        r += "[DC1]";
        break;
      case 18:
        r += "[DC2]";
        break;
      case 19:
        r += "[DC3]";
        break;
      case 20:
        r += "[DC4]";
        break;
      default:
        if (b >= 32)
          r += static_cast<char>(b);
        else
          r += "#" + std::to_string(b) + ";";
    }
  }
  return r;
}

void tracer_message_appareil(const std::string& t) {
  const TracesPistes& d = traces_pistes();
  // HELLO messages are dropped from both the log and the console unless their own switch is on.
  if (t.find("HELLO") != std::string::npos && !d.hello) return;
  if (d.log_cyrano && t.find("Cyrano:") == std::string::npos) console_log(texte_lisible(t));
  if (d.trace_cyrano) console_piste(0, texte_lisible(t));
}

void tracer_message_piste(const std::string& genre, const std::string& t) {
  std::string g = genre;
  for (char& ch : g) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const TracesPistes& d = traces_pistes();
  // Any message with a kind goes to the log, even with the Cyrano log off. On the console, "T"
  // always shows, "W" needs the warnings switch, and trace_cyrano shows everything.
  if (!g.empty() || d.log_cyrano) console_log(texte_lisible(t));
  if (g == "T" || (g == "W" && d.avertissements) || d.trace_cyrano)
    console_piste(g == "W" ? 1 : 0, texte_lisible(t));
}

void journal_trame_serie(const std::string& t) {
  if (traces_pistes().log_cyrano) console_log(texte_lisible(t));
}

std::string champ_trame(const std::string& trame, size_t pos, size_t len) {
  // The guard is needed because substr throws when it starts beyond the end. A field only partly
  // present gives what is there: position 3, length 5 of "ABC" gives "C".
  if (pos < 1 || pos > trame.size()) return "";
  return trame.substr(pos - 1, len);
}

char car_trame(const std::string& trame, size_t pos) {
  // The zero character matches none of the card codes, so a missing position reads as no card.
  return pos >= 1 && pos <= trame.size() ? trame[pos - 1] : '\0';
}

std::string reste_trame(const std::string& trame, size_t n) {
  return n >= trame.size() ? "" : trame.substr(n);
}

// Skips leading blanks and stops at the first character that is not a digit: " 7" gives 7, "12:3"
// gives 12, and no digit at all gives 0. The limit tested before each step keeps the value below
// one million, so it cannot overflow.
int entier_trame(const std::string& t) {
  size_t k = 0;
  while (k < t.size() && t[k] == ' ') ++k;
  long v = 0;
  bool chiffre = false;
  while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k])) && v < 100000) {
    v = v * 10 + (t[k] - '0');
    chiffre = true;
    ++k;
  }
  return chiffre ? static_cast<int>(v) : 0;
}

// Removes what it returns from the buffer. Empty means that no complete frame is left; an
// unfinished one stays there for the next bytes. An EOT with no SOH before it is discarded with
// everything up to it, and the search goes on.
std::string extraire_trame(std::string& tampon) {
  for (;;) {
    const size_t eot = tampon.find(EOT);
    if (eot == std::string::npos) return "";
    const size_t soh = tampon.find(SOH);
    if (soh == std::string::npos || soh > eot) {
      journal_trame("## EOT sans SOH : ", tampon.substr(0, eot + 1));
      tampon.erase(0, eot + 1);
      continue;
    }
    if (soh > 0)
      journal_trame(
          "## Caract\xE8"
          "res avant SOH : ",
          tampon.substr(0, soh));
    std::string trame = tampon.substr(soh, eot - soh + 1);
    tampon.erase(0, eot + 1);
    return trame;
  }
}

// Above 600 characters everything goes; from 301 to 600 the oldest messages go until 300 or fewer
// remain. For example, 450 characters whose first EOT is the 200th shrink to 250.
void limiter_tampon_appareil(std::string& tampon) {
  try {
    if (tampon.size() > 600) {
      tampon.clear();
      return;
    }
    while (tampon.size() > 300) {
      const size_t eot = tampon.find(EOT);
      if (eot == std::string::npos) {
        tampon.clear();
        console_log("## Taille buffer > 300, pas de EOT : suppression du buffer");
      } else {
        tampon.erase(0, eot + 1);
        console_log("## Taille buffer > 300 : suppression d'un message");
      }
    }
  } catch (const std::exception& e) {
    console_log(std::string("## ERREUR dans traiterExcedentBuffer ") + e.what());
  }
}

void injecter_reception_appareil(FichePiste& f, const std::string& caracteres) {
  if (caracteres.empty()) return;
  if (f.trames_en_cours) {
    // A question opened by a frame of this piste: the bytes wait for its end.
    f.attente_appareil += caracteres;
    return;
  }
  // Bytes queued while a question was open come first.
  std::string arrivee = f.attente_appareil + caracteres;
  f.attente_appareil.clear();
  // Normally only an unfinished frame remains between two receptions, so a remainder of 200
  // characters or more is dropped instead of extended.
  if (f.tampon_appareil.size() >= 200)
    f.tampon_appareil = arrivee;
  else
    f.tampon_appareil += arrivee;
  f.heure_reception = horloge().millisecondes();
  signaler_activite(f);
  traiter_trames_appareil(f);
}

void traiter_trames_appareil(FichePiste& f) {
  if (f.trames_en_cours) return;
  // Stays up through the whole loop, since handling a frame can bring new bytes in through
  // injecter_reception_appareil; a nested pass would cut frames from the same buffer.
  f.trames_en_cours = true;
  for (;;) {
    limiter_tampon_appareil(f.tampon_appareil);
    // Catching inside the loop lets the flag be lowered at the end; left up, it would make all
    // later bytes wait. The failing frame has already left the buffer and is not tried again.
    try {
      for (std::string t = extraire_trame(f.tampon_appareil); !t.empty();
           t = extraire_trame(f.tampon_appareil)) {
        Changements c;
        traiter_trame(f, t, c);
        // A frame that repeats the known state sends nothing.
        if (c.un()) {
          envoyer_changements_ecran(f);
          envoyer_etat_afficheurs(f);
          maj_etat_match(f, false, true);
        }
      }
    } catch (const std::exception& e) {
      console_log(std::string("## Erreur dans traitement appareil de piste ") + e.what());
    }
    // Bytes that arrived during the pass are handled before the flag is lowered, so they do not
    // have to wait for another reception.
    if (f.attente_appareil.empty()) break;
    f.tampon_appareil += f.attente_appareil;
    f.attente_appareil.clear();
  }
  f.trames_en_cours = false;
}

// "COM3(+)" for an open port, "COM3(-)" for a closed one, and empty when no port is set;
// reconfigurer_port_piste stores this text under ComIn.
std::string texte_port_com(const PortSerie& p) {
  if (p.reglages.port.empty()) return "";
  return p.reglages.port + (p.ouvert() ? "(+)" : "(-)");
}

void brancher_port_appareil(FichePiste& f) {
  // The callback keeps a reference to the piste, which must therefore stay at the same address as
  // long as the port can deliver bytes.
  f.port_app.sur_caracteres = [&f](const std::string& octets) {
    injecter_reception_appareil(f, octets);
  };
}

namespace {
DialogueReglagesPort& dialogue_reglages_port() {
  static DialogueReglagesPort d;
  return d;
}
}  // namespace

void installer_dialogue_reglages_port(DialogueReglagesPort d) {
  dialogue_reglages_port() = std::move(d);
}

// True means the request was carried out, not that the port is open: closing it, or having no port
// name to open, also returns true. False means the settings dialogue was declined or the opening
// failed.
bool basculer_port_com(FichePiste& f, PortSerie& p, const std::string& nom) {
  try {
    if (p.ouvert()) {
      p.fermer();
      return true;
    }
    if (nom.empty() && p.reglages.port.empty()) return true;
    if (!nom.empty()) {
      information(message("ConnexionComPour", new Chaine(nom)));
      p.reglages.port = nom;
      // With no dialogue installed the test is skipped and the settings are used as they stand.
      if (const DialogueReglagesPort& d = dialogue_reglages_port(); d && !d(p.reglages))
        return false;
    }
    // Connected before opening, so that the first bytes already have a receiver.
    if (&p == &f.port_app) brancher_port_appareil(f);
    if (!p.ouvrir()) {
      attention(texte_maj("ErreurPortOccupe") +
                (p.derniere_erreur().empty() ? "" : " (" + p.derniere_erreur() + ")"));
      return false;
    }
    return true;
  } catch (const erreur_gene&) {
    attention(texte_maj("ErreurPortOccupe"));
    return false;
  }
}

// The action 'o' asks for connected, 'n' for disconnected, 'i' inverts, and '=' only brings the
// stored state up to date. A forced call or a stored ComIn selects the serial port; otherwise the
// piste needs an Ip, or nothing is done.
void reconfigurer_port_piste(FichePiste& f, bool force, char action, bool rafraichir_table) {
  Alo* e = f.entite;
  if (!e) return;
  bool connecte = false;
  if (force || !get_prop_texte(e, sym("ComIn")).empty()) {
    if (action != '=') {
      const bool ouvert = f.port_app.ouvert();
      // basculer_port_com only toggles, so it is skipped when the port is already in the state
      // asked for.
      if (!((ouvert && action == 'o') || (!ouvert && action == 'n')))
        basculer_port_com(f, f.port_app, "");
    }
    // Read back from the port itself, so a failed opening is stored as not connected.
    connecte = f.port_app.ouvert();
    const std::string d = texte_port_com(f.port_app);
    put_prop(e, d.empty() ? nullptr : new Chaine(d), sym("ComIn"));
  } else {
    if (get_prop_texte(e, sym("Ip")).empty()) return;
    // Without a serial port the stored value is the only state: anything but "non", even an absent
    // value, counts as connected.
    const bool non = get_prop(e, sym("connecte")) == sym("non");
    connecte = action == 'i' ? non : action == 'o' ? true : action == 'n' ? false : !non;
  }
  put_prop(e, sym(connecte ? "oui" : "non"), sym("connecte"));
  if (rafraichir_table)
    if (TFicheEntites* t = table_pistes()) t->afficher_ligne_de(e);
  // Losing the connection ends automatic mode, but gaining one does not start it.
  fixer_mode_piste(f, f.automatique && connecte);
  f.rafraichir();
}

void fermer_ports_piste(FichePiste& f) {
  f.port_ecran.fermer();
  f.port_app.fermer();
}

}  // namespace valdore
