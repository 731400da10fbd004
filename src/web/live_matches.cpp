/*
 * Turns the state of a bout into "name=value" lines and queues them for the web service, along
 * with requests that purge bouts. A record is read into a BoutLive by bout_live_de_enregistrement;
 * champs_match_live then settles the order of the sides, the score texts and the status, and
 * EnvoiLive adds the session digest and queues the request. Nothing is queued while live sending
 * is off, and a bout with an unknown side is dropped. Besides the bout it is given,
 * champs_match_live depends on the current competition.
 */
#include "web/live_matches.h"

#include "base/errors.h"
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "entities/competitor_status.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "network/cyrano_frames.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/ranking_rows.h"
#include "services/web_requests.h"
#include "web/table_web_pages.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace valdore {

namespace {

bool contient(const std::string& t, const char* sous) { return t.find(sous) != std::string::npos; }

// A value the service reads back into its statements: every single quote doubled.
std::string q(const std::string& t) { return doubler_apostrophes(t); }

// The symbol nobody counts like a missing side: champs_match_live then makes no record.
bool vide_ou_personne(Alo* c) { return !c || c == sym("nobody"); }

// Gives two digits in every case: 7 becomes 07, a negative number 00, and 123 keeps its last two
// digits, 23.
std::string deux_chiffres(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n < 0 ? 0 : n % 100);
  return b;
}

// The score text of a side out of combat (its short status code upper-cased), or empty.
std::string texte_hors_combat(Alo* statut, Alo* score) {
  // The status comes first; without one, the score itself may be a symbol instead of a number. A
  // symbol that est_hors_combat does not accept gives an empty text, so the side is treated as
  // still in combat.
  Alo* s = statut ? statut : (est_symbole(score) ? score : nullptr);
  if (!s || !est_hors_combat(s)) return std::string();
  const std::string code = AloToTexte(statut_court(s));
  return majuscules(code.empty() ? AloToTexte(s) : code);
}

// The printed name and the "id" of a person or team.
std::string nom_imprime(Alo* e) { return e ? nom_prenom_texte(e) : std::string(); }
std::string identifiant(Alo* e) { return e ? AloToTexte(get_prop(e, sym("id"))) : std::string(); }

// A table may come as an object or directly as its name.
Alo* nom_de_tableau(Alo* t) { return est_objet(t) ? get_prop(t, sym_nom()) : t; }

// The two sides as they will be sent, kept apart from the BoutLive so that they can be exchanged
// while the bout keeps its own order. a and b are the competitors or teams, tireur_a and tireur_b
// the fencers named while the bout runs.
struct Cotes {
  Alo *a, *b, *tireur_a, *tireur_b;
  std::string score_a, score_b;
  bool special = false;
};

// The score texts (step 5 of the record): a side out of combat shows its status code and
// the bout has a special ending; otherwise the printed scores with V and D once one is there.
void textes_scores(const BoutLive& bout, Cotes& c) {
  // Must run before the sides are exchanged, because it pairs bout.a with score_a and bout.b with
  // score_b.
  c.score_a = texte_hors_combat(bout.statut_a, bout.score_a);
  c.score_b = texte_hors_combat(bout.statut_b, bout.score_b);
  c.special = !c.score_a.empty() || !c.score_b.empty();
  const std::string pa = bout.score_a ? AloToTexte(bout.score_a) : std::string();
  const std::string pb = bout.score_b ? AloToTexte(bout.score_b) : std::string();
  // The side still in combat shows its printed score without V or D, and that text may be empty.
  if (c.special) {
    if (c.score_a.empty()) c.score_a = pa;
    if (c.score_b.empty()) c.score_b = pb;
    return;
  }
  // Without a score on either side both show a dash, even when a winner is set; a single missing
  // score counts as 0. A bout won 5 to 3 by a gives V5 and D3.
  if (pa.empty() && pb.empty()) {
    c.score_a = c.score_b = "-";
    return;
  }
  c.score_a = pa.empty() ? "0" : pa;
  c.score_b = pb.empty() ? "0" : pb;
  if (bout.vainqueur && bout.vainqueur == bout.a) {
    c.score_a = "V" + c.score_a;
    c.score_b = "D" + c.score_b;
  } else if (bout.vainqueur && bout.vainqueur == bout.b) {
    c.score_a = "D" + c.score_a;
    c.score_b = "V" + c.score_b;
  }
}

// Cards and priority are not exchanged here: champs_match_live numbers them by bout.inverse alone.
void echanger(Cotes& c) {
  std::swap(c.a, c.b);
  std::swap(c.tireur_a, c.tireur_b);
  std::swap(c.score_a, c.score_b);
}

// The lamps and cards of one group, numbered as the piste's side.
void groupe_cartons(std::vector<std::string>& champs, int numero, int jaunes, int rouges) {
  // The lamps go out as 0 whatever the bout. Number 2 with one yellow card and no red one gives
  // CartonJaune2=1 and CartonRouge2=0.
  const std::string n = std::to_string(numero);
  champs.push_back("Lampe" + n + "=0");
  champs.push_back("LampeBlanche" + n + "=0");
  champs.push_back("CartonJaune" + n + "=" + std::to_string(jaunes));
  champs.push_back("CartonRouge" + n + "=" + std::to_string(rouges));
}

std::string video_live(const BoutLive& bout, bool fini) {
  // The Video field stays in the record but is empty for a finished bout, or when the competition
  // lacks avec_URL_live_video.
  if (fini) return std::string();
  Alo* c = competition_courante();
  if (!c || !get_prop(c, sym("avec_URL_live_video"))) return std::string();
  return video_live_de_piste(bout.piste);
}

}  // namespace

int numero_piste_web(const std::string& nom) {
  // The first match wins, and the word may stand anywhere in the name: "Podium rouge" gives 1, not
  // 5.
  const std::string n = minuscules(trim_espaces(nom));
  if (n.empty()) return 1000;
  if (contient(n, "podium")) return 1;
  if (contient(n, "blue") || contient(n, "bleu")) return 2;
  if (contient(n, "yellow") || contient(n, "jaune")) return 3;
  if (contient(n, "green") || contient(n, "vert")) return 4;
  if (contient(n, "red") || contient(n, "rouge")) return 5;
  // The limit of nine digits keeps stoi and the added 100 within an int. "7" gives 107, clear of
  // the fixed numbers 1 to 10, while "piste 7" is not all digits and gives 10.
  bool chiffres = n.size() <= 9;
  for (char ch : n) chiffres = chiffres && std::isdigit(static_cast<unsigned char>(ch));
  if (chiffres) return std::stoi(n) + 100;
  return 10;
}

std::string chrono_web(const std::string& texte, bool v11) {
  std::string t = trim_espaces(texte);
  // The text is brought to minutes:seconds.hundredths before it is cut up: "9.5" becomes "00:9.5",
  // then "00:9.50". Without the added zero, five tenths would be read as five hundredths. Digits
  // past the second are cut off, not rounded.
  if (t.find(':') == std::string::npos) t = "00:" + t;
  const size_t point = t.find('.');
  if (point == std::string::npos)
    t += ".00";
  else if (point + 1 == t.size())
    t += "00";
  else if (point + 2 == t.size())
    t += "0";
  else
    t = t.substr(0, point + 3);
  const size_t dp = t.find(':'), pt = t.find('.', dp);
  const int minutes = std::atoi(t.c_str());
  const int secondes = std::atoi(t.c_str() + dp + 1);
  const int centiemes = pt == std::string::npos ? 0 : std::atoi(t.c_str() + pt + 1);
  // Hundredths are shown just for v11 and below ten seconds: "9.5" gives 09.50 with v11 and 00:09
  // without, while "1:05" gives 01:05 in both cases.
  if (v11 && minutes == 0 && secondes <= 9)
    return deux_chiffres(secondes) + "." + deux_chiffres(centiemes);
  return deux_chiffres(minutes) + ":" + deux_chiffres(secondes);
}

CompteLive compte_live(const EtatConnexionWeb& e) {
  return {trim_espaces(e.organisation), trim_espaces(e.evenement), trim_espaces(e.competition)};
}

BoutLive bout_live_de_enregistrement(Alo* e) {
  const auto p = [e](const char* k) { return get_prop(e, sym(k)); };
  BoutLive b;
  b.piste = AloToTexte(p("piste"));
  b.poule = EntToInt(p("poule"));
  // A positive pool number rules out a table; champs_match_live makes the same test to choose
  // between the two.
  b.tableau = b.poule > 0 ? nullptr : p("tableau");
  b.numero = EntToInt(p("numero"));
  b.assaut = EntToInt(p("assaut") ? p("assaut") : p("round"));
  // A table's bouts are always in order. A piste's record (it always carries "inverse") says
  // "ordre" for a pool bout, nothing meaning not in order; the other callers hand the sides
  // in pool order and do not say.
  const bool de_piste = p("inverse") != nullptr;
  // The presence of "inverse" counts here, not its value: a piste's record for pool 3 with inverse
  // 0 and no "ordre" is not in order, and champs_match_live exchanges its sides.
  b.ordre_poule = b.poule <= 0 || !de_piste || p("ordre") == sym_vrai();
  b.a = p("tireur1");
  b.b = p("tireur2");
  b.statut_a = p("statut1");
  b.statut_b = p("statut2");
  b.score_a = p("resultat1");
  b.score_b = p("resultat2");
  b.vainqueur = p("vainqueur");
  if (Alo* ch = p("chrono")) b.chrono = AloToTexte(ch);
  b.tireur_a = p("relais1");
  b.tireur_b = p("relais2");
  for (int i = 0; i < 2; ++i) {
    // Each card list holds the yellow count first, then the red one.
    Alo* cartons = p(i == 0 ? "cartons1" : "cartons2");
    b.jaunes[i] = EntToInt(nieme(cartons, 0));
    b.rouges[i] = EntToInt(nieme(cartons, 1));
  }
  b.priorite = EntToInt(p("priorite"));
  b.inverse = EntToInt(p("inverse")) != 0;
  return b;
}

bool champs_match_live(const BoutLive& bout, const CompteLive& compte, bool v11,
                       std::vector<std::string>& champs) {
  // Cleared before the test, so that a false return leaves no line of an earlier bout in the
  // vector.
  champs.clear();
  if (vide_ou_personne(bout.a) || vide_ou_personne(bout.b)) return false;
  Cotes c{bout.a, bout.b, bout.tireur_a, bout.tireur_b, {}, {}, false};
  // In an individual competition the fencers are the competitors; a missing relay fencer is
  // his team.
  if (est_individuelle() || !c.tireur_a) c.tireur_a = bout.a;
  if (est_individuelle() || !c.tireur_b) c.tireur_b = bout.b;
  textes_scores(bout, c);
  // The second test receives the sides as the first one left them. When both exchanges happen they
  // cancel out, and the bout's own order is sent.
  if (!bout.ordre_poule) echanger(c);
  if (!garder_cote_tireurs(c.a, c.b)) echanger(c);
  // Worked out after the exchanges, because 1 and 2 name the sides as sent: if b wins and the
  // sides were exchanged once, b is now c.a and the status is 1. A winner outweighs a special
  // ending, which gives 3 when there is none.
  const char* statut = bout.vainqueur && bout.vainqueur == c.a   ? "1"
                       : bout.vainqueur && bout.vainqueur == c.b ? "2"
                       : c.special                               ? "3"
                                                                 : "0";
  const bool fini = std::string(statut) != "0";
  // A finished bout or a negative number gives 0; a running bout whose number is 0 is sent as 1.
  const int assaut = fini ? 0 : (bout.assaut < 0 ? 0 : bout.assaut == 0 ? 1 : bout.assaut);
  // A finished bout names the competitor or the team, a running one the fencer. The nations come
  // from c.a and c.b in both cases.
  Alo* nom1 = fini ? c.a : c.tireur_a;
  Alo* nom2 = fini ? c.b : c.tireur_b;
  const bool poule = bout.poule > 0;
  const std::string poul_tab =
      poule ? std::to_string(bout.poule) : minuscules(AloToTexte(nom_de_tableau(bout.tableau)));
  const std::string phase =
      poule ? "Poule " + std::to_string(bout.poule) : nom_phase_tableau(bout.tableau);
  // Inverse changes the numbers, not the order of the groups: the cards of bout.a then go out as
  // CartonJaune2 and CartonRouge2, and priority 1 becomes 3 - 1 = 2. A priority of 0 stays 0.
  const int premier = bout.inverse ? 2 : 1, second = bout.inverse ? 1 : 2;
  int priorite = bout.priorite;
  if (bout.inverse && (priorite == 1 || priorite == 2)) priorite = 3 - priorite;
  champs = {"Organisme=" + compte.organisation,
            "Event=" + compte.evenement,
            "Compe=" + compte.competition,
            "PoulTab=" + poul_tab,
            "Piste=" + q(bout.piste),
            "Ipiste=" + std::to_string(numero_piste_web(bout.piste)),
            "NoMatch=" + std::to_string(bout.numero),
            "Phase=" + q(sans_accents(phase)),
            "NoAssaut=" + std::to_string(assaut),
            "Nom1=" + q(nom_imprime(nom1)),
            "Nation1=" + q(code_nation(c.a)),
            "Score1=" + c.score_a,
            "Nom2=" + q(nom_imprime(nom2)),
            "Nation2=" + q(code_nation(c.b)),
            "Score2=" + c.score_b,
            std::string("Statut=") + statut,
            "Chrono=" + (bout.chrono.empty() ? std::string() : chrono_web(bout.chrono, v11)),
            "Identification1=" + q(identifiant(nom1))};
  groupe_cartons(champs, premier, bout.jaunes[0], bout.rouges[0]);
  champs.push_back("Identification2=" + q(identifiant(nom2)));
  groupe_cartons(champs, second, bout.jaunes[1], bout.rouges[1]);
  champs.push_back("Priorite=" + std::to_string(priorite));
  champs.push_back("Video=" + q(video_live(bout, fini)));
  return true;
}

// These lines hold no credential; purger_matchs_durees adds it before queueing them.
std::vector<std::string> champs_purge(const CompteLive& compte, int duree_fini_s, int duree_max_s) {
  return {"Organisme=" + compte.organisation, "Event=" + compte.evenement,
          "Compe=" + compte.competition, "DureeFini=" + std::to_string(duree_fini_s),
          "DureeMax=" + std::to_string(duree_max_s)};
}

EnvoiLive::EnvoiLive(ConnexionWeb& connexion, FileEnvoiHttp& file)
    : connexion_(connexion), file_(file) {}

void EnvoiLive::envoyer_bout(const BoutLive& bout) {
  if (!connexion_.HTTPliveEnvoi_actif()) return;
  // The digest has to be added after champs_match_live, which clears and refills this vector.
  std::vector<std::string> champs;
  if (!champs_match_live(bout, compte_live(connexion_.etat()), cyrano_v11(), champs)) return;
  // The record changes the service's data: it carries the session's credential.
  champs.push_back("pass=" + connexion_.digest());
  file_.ajouter_requete_match(
      joindre_adresse(connexion_.url_prog_service(), requetes_web::installer_match), champs);
}

void EnvoiLive::envoyer_match_live(Alo* enregistrement) {
  if (!connexion_.HTTPliveEnvoi_actif() || !est_objet(enregistrement)) return;
  // A failure while reading or building the record is noted and goes no further, so the caller
  // carries on without this update. envoyer_bout called directly lets such an exception through.
  try {
    envoyer_bout(bout_live_de_enregistrement(enregistrement));
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("envoyer_match_live: ") + e.what());
  }
}

void EnvoiLive::purger_matchs() {
  // Takes both durations from the settings; purger_matchs_durees lets the caller choose them.
  purger_matchs_durees(reglages_.duree_fini_s, reglages_.duree_max_s);
}

void EnvoiLive::purger_matchs_durees(int duree_fini_s, int duree_max_s) {
  if (!connexion_.HTTPliveEnvoi_actif()) return;
  std::vector<std::string> champs =
      champs_purge(compte_live(connexion_.etat()), duree_fini_s, duree_max_s);
  champs.push_back("pass=" + connexion_.digest());
  file_.ajouter_requete_match(
      joindre_adresse(connexion_.url_prog_service(), requetes_web::purger_matchs), champs);
}

}  // namespace valdore
