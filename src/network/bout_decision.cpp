/*
 * Prepares a received INFO frame and decides what its bout state means. normaliser_info brings the
 * frame to one or three "%" separators, or returns empty text when it cannot. decider works on
 * copies of the two statuses: it completes them, checks them against score and priority or against
 * black cards, then turns the end of an early team relay back into a relay end. Its result carries
 * the answer to give and whether the bout, the relay or the operator comes next.
 */
#include "network/bout_decision.h"

#include "base/text_helpers.h"
#include "network/cyrano_frames.h"

#include <vector>

namespace valdore {

namespace {
bool retrait(const std::string& s) { return s == "A" || s == "E" || s == "F"; }
bool chiffres(const std::string& t) {
  return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

std::string normaliser_info(const std::string& trame, bool doublons, std::string& messages) {
  std::vector<std::string> morceaux = couper_champs(trame, '%');
  const size_t n = morceaux.size() - 1;
  // Above 20 pieces the frame goes back unchanged, with no message and no check.
  if (morceaux.size() > 20) return trame;
  bool mauvais = false;
  if (n == 1 || n == 3) {
    std::string reste = trim_espaces(morceaux.back());
    if (!reste.empty() && reste[0] == '|') reste.erase(0, 1);
    if (!reste.empty())
      messages += std::string("W Cyrano Warning, message INFO has extra data after ") +
                  (n == 1 ? "1rst" : "3rd") + " \"%\" " + reste + "\n";
    // Whatever followed the last "%" is dropped after being reported, leaving the plain closing
    // bar.
    morceaux.back() = "|";
  } else {
    messages +=
        "E Cyrano ERROR, message INFO has " + std::to_string(n) + " \"%\" instead of 1 or 3\n";
    mauvais = true;
    // Five or more separators may come from repeated blocks, so they get a chance when doublons is
    // set; 0, 2 or 4 are refused at once.
    if (!(n >= 5 && doublons)) return "";
  }
  if (doublons) {
    for (size_t k = 1; k < morceaux.size(); ++k) {
      const std::string& m = morceaux[k];
      if (m.size() <= 5 || m[0] != '|') continue;
      const size_t f1 = m.find('|', 1);
      if (f1 == std::string::npos || !chiffres(m.substr(1, f1 - 1))) continue;
      const size_t f2 = m.find('|', f1 + 1);
      if (f2 == std::string::npos) continue;
      // The prefix covers the numeric first field and the one after it, as in "|7|AB|". The first
      // piece with a prefix stays and later ones starting the same are emptied, to be skipped when
      // the frame is rebuilt.
      const std::string prefixe = m.substr(0, f2 + 1);
      for (size_t l = k + 1; l < morceaux.size(); ++l)
        if (morceaux[l].rfind(prefixe, 0) == 0) morceaux[l].clear();
    }
  }
  std::string r;
  size_t gardes = 0;
  for (const std::string& m : morceaux) {
    if (m.empty()) continue;
    r += (gardes ? "%" : "") + m;
    ++gardes;
  }
  // Two or four kept pieces mean one or three "%". Six pieces with two repeats come down to four
  // and pass.
  if (gardes != 2 && gardes != 4) return "";
  if (mauvais) messages += "T Cyrano, Message INFO is changed to " + r + "\n";
  return r;
}

Decision decider(const EntreeDecision& e) {
  Decision d;
  std::string R = e.statut_d, L = e.statut_g;
  const std::string& S = e.etat;
  // False in individual bouts, whatever the relay.
  const bool avant_dernier = !e.individuel && e.relais < e.dernier_relais;
  // An abandon, exclusion or forfeit in a pool is not decided here: the operator records it.
  if (retrait(R) || retrait(L)) {
    if (e.poules) {
      d.retrait_poule = true;
      d.lettre_retrait = retrait(R) ? R[0] : L[0];
      d.reponse = Reponse::nak;
      return d;
    }
  }
  // The winners the statuses imply.
  if (retrait(R) && !retrait(L))
    L = "V";
  else if (retrait(L) && !retrait(R))
    R = "V";
  else if (R == "V" && L == "U")
    L = "D";
  else if (R == "U" && L == "V")
    R = "D";
  // Captures R and L by reference, so both must hold their final values before it is called.
  auto fin = [&] {
    d.fin = true;
    d.statut_d = R;
    d.statut_g = L;
  };
  // Codes are compared as text, which follows numeric order for single digits; empty text ranks
  // below "4".
  const bool noir = S == "E" && (e.pcarte_d >= "4" || e.pcarte_g >= "4");
  if (!noir) {
    if ((R == "V" && L == "V") || (R == "D" && L == "D")) return d.reponse = Reponse::nak, d;
    // A claimed win needs the higher score, or a level score with priority: 4-4 stands for the
    // right only with "R". A win over a withdrawn side skips this check, since the loser's status
    // is not "D".
    if (R == "V" && L == "D" &&
        (e.score_d < e.score_g || (e.score_d == e.score_g && e.priorite != "R")))
      return d.reponse = Reponse::nak, d;
    if (R == "D" && L == "V" &&
        (e.score_g < e.score_d || (e.score_d == e.score_g && e.priorite != "L")))
      return d.reponse = Reponse::nak, d;
    // The statuses alone can end the bout here, even when the state is not "E".
    if (R == "V" || L == "V" || (retrait(R) && retrait(L))) {
      if (retrait(R) && retrait(L)) {
        // Both withdrawn: nobody can be given the bout.
        d.operateur = true;
        d.reponse = Reponse::ack;
        return d;
      }
      d.reponse = Reponse::ack;
      fin();
    } else if (e.individuel || S != "E" || !avant_dernier) {
      // No winner and no end state: the decision leaves with its default answer.
      if (S != "E") return d;
      if (e.score_d > e.score_g || (e.score_d == e.score_g && e.priorite == "R"))
        R = "V", L = "D";
      else if (e.score_g > e.score_d || (e.score_d == e.score_g && e.priorite == "L"))
        R = "D", L = "V";
      else
        return d.reponse = Reponse::nak, d;
      d.reponse = Reponse::ack;
      fin();
    } else {
      d.fin_de_relais = true;
      d.reponse = Reponse::ack;
    }
  } else {
    const bool cinq = e.pcarte_d >= "5" || e.pcarte_g >= "5";
    // In a team match before the last relay, code "4" ends only the relay, while "5" ends the
    // match.
    if (e.individuel || cinq || !avant_dernier) {
      // The bout ends on black cards: its winner is the side the statuses name, else the one
      // side below the black-card level; when neither tells, the operator decides.
      if (R != "V" && L != "V") {
        const bool nd = e.pcarte_d >= "4", ng = e.pcarte_g >= "4";
        if (nd && !ng)
          R = "D", L = "V";
        else if (ng && !nd)
          R = "V", L = "D";
      }
      d.reponse = Reponse::ack;
      if (R == "V" || L == "V")
        fin();
      else
        d.operateur = true;
    } else {
      d.fin_de_relais = true;
      d.reponse = Reponse::ack;
    }
  }
  // A team match before its last relay: a relay that ends is not the end of the match
  // unless a side withdrew or was excluded from the competition.
  if (avant_dernier && (d.fin || d.fin_de_relais) && !retrait(R) && !retrait(L) &&
      e.pcarte_d < "5" && e.pcarte_g < "5") {
    d.fin = false;
    d.fin_de_relais = true;
    // Win and loss are withdrawn because the match goes on: a "V" and "D" in relay 3 of 9 both
    // become "U", and the answer already chosen is kept.
    d.statut_d = R == "V" || R == "D" ? "U" : R;
    d.statut_g = L == "V" || L == "D" ? "U" : L;
  }
  return d;
}

}  // namespace valdore
