/*
 * Builds the neutrality report by testing every referee of the list against the lines still to
 * assign and counting the conflicts by zone. One pass over the referees fills three texts
 * together: the neutral zones, the counts, and the referees grouped by zone. A separate test
 * answers the yes or no question for one referee on its own zones.
 */
#include "referees_pistes/neutrality.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "platform/desktop.h"
#include "platform/os.h"
#include "referees_pistes/assignment_reports.h"

namespace valdore {

std::string texte_neutralite(const ContexteAffect& c, const Poids& p, int d,
                             const std::string& titre) {
  const char cr = '\r';
  std::string r = "        " + titre + "\r\n\r\n";
  Alo* args = liste1(StrToChaine("1/" + std::to_string(d)));
  r += "        " + message("neutre_quart", args) + "\r\n\r\n";
  liberer(args);
  std::string bloc_a, bloc_b;
  // Index 0 stays empty so that zone numbers from 1 index directly; compte works the same way, and
  // its nine cells mean d must not exceed 8.
  std::vector<std::string> zones(static_cast<size_t>(d) + 1);
  for (int a : c.liste) {
    int compte[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const LigneAffect& l : c.lignes) {
      const int z = zone_ligne(l, d);
      if (l.etat == a_affecter && z >= 1 && z <= 8 && conflit_tous_niveaux(c, p, a, l)) ++compte[z];
    }
    const std::string t = texte_arbitre_court(c, a, 0);
    bloc_a += t + " " + texte("est_neutre_sur") + " > ";
    bloc_b += t + " " + texte("pour_conflits") + " > ";
    for (int z = 1; z <= d; ++z) {
      // A zone is neutral only with a zero count, so a zone without lines to assign counts as
      // neutral too. With d = 4 and counts 0, 2, 0, 1, bloc_a gets "1  3  " and bloc_b "1:0  2:2
      // 3:0  4:1  ".
      if (compte[z] == 0) {
        bloc_a += std::to_string(z) + "  ";
        zones[static_cast<size_t>(z)] += t + cr;
      }
      bloc_b += std::to_string(z) + ":" + std::to_string(compte[z]) + "  ";
    }
    bloc_a += cr;
    bloc_b += cr;
  }
  r += bloc_a + "\r\n" + bloc_b + "\r\n";
  for (int z = 1; z <= d; ++z)
    r += texte("sont_neutre_sur") + " " + std::to_string(z) + "\r\n" +
         zones[static_cast<size_t>(z)] + "\r\n";
  return r;
}

// The division comes from c.modes here, not from a parameter as in the report. arbitre must be a
// valid index of c.arbitres, and with no line to assign in its zones the answer is true.
bool arbitre_neutre_sur_zones(const ContexteAffect& c, const Poids& p, int arbitre) {
  const ArbitreAffect& a = c.arbitres[static_cast<size_t>(arbitre)];
  for (const LigneAffect& l : c.lignes)
    if (l.etat == a_affecter && dans_zones(a, zone_ligne(l, c.modes.division)) &&
        conflit_tous_niveaux(c, p, arbitre, l))
      return false;
  return true;
}

std::string ecrire_neutralite(const ContexteAffect& c, int d) {
  return ecrire_rapport("neutre_sur.txt",
                        texte_neutralite(c, lire_poids(c.barres, c.modes), d,
                                         titre_ligne_competition(competition_courante(), 200)));
}

}  // namespace valdore
