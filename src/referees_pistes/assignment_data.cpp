/*
 * Supplies the bookkeeping of the assignment: it counts filled places and derives load targets,
 * keeps each referee's rows in one fixed order, edits the places of a row and writes short texts.
 * Places hold referee indices, with -1 for empty; places 0 to 2 form a run without gaps that the
 * editing functions preserve, and place 3 is handled apart. calculer_heures sets the pause on
 * which time comparisons rest, so it has to follow a change of the rows' times or states.
 */
#include "referees_pistes/assignment_data.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace valdore {

void ContexteAffect::calculer_heures() {
  // The set removes duplicates and sorts, so neighbours give the smallest gap. Times 540, 560 and
  // 600 give 20 and a pause of 30; with fewer than two times the gap stays 1000 and the pause
  // becomes 1500.
  std::set<int> heures;
  for (const LigneAffect& l : lignes)
    if (l.etat == a_affecter && l.heure >= 0) heures.insert(l.heure);
  nb_heures = static_cast<int>(heures.size());
  int ecart = 1000;
  int prec = -1;
  for (int h : heures) {
    if (prec >= 0 && h - prec > 0) ecart = std::min(ecart, h - prec);
    prec = h;
  }
  pause = ecart * 3 / 2;
}

Compteurs compter_affectations(const ContexteAffect& c, const EtatAffect& e) {
  Compteurs k;
  const size_t n = std::min(c.lignes.size(), e.entrees.size());
  for (size_t i = 0; i < c.lignes.size(); ++i) {
    if (c.lignes[i].etat != a_affecter) continue;
    ++k.lignes;
    // A row with no entry, or one not present, counts as four empty places rather than being
    // skipped.
    const Entree* en = i < n && e.entrees[i].presente ? &e.entrees[i] : nullptr;
    for (int s = 0; s < 4; ++s) {
      if (en && en->places[static_cast<size_t>(s)] >= 0)
        ++k.remplis[s];
      else
        ++k.vides[s];
    }
  }
  const bool indiv = c.modes.match_individuel();
  k.roles_arbitre = indiv ? k.remplis[0] : k.remplis[0] + k.remplis[1] + k.remplis[2];
  k.roles_assistant = indiv ? k.remplis[1] + k.remplis[2] : 0;
  k.roles_video = k.remplis[3];
  k.total = k.roles_arbitre + k.roles_assistant + k.roles_video;
  // 5 means no place is incomplete, which is also the result when there are no rows to assign.
  k.premier_incomplet = 5;
  k.complets = 0;
  for (int s = 0; s < 4; ++s) {
    if (k.vides[s] > 0) {
      if (k.premier_incomplet == 5) k.premier_incomplet = s + 1;
    } else {
      ++k.complets;
    }
  }
  // A further place counts as in use only once the one before it is full on every row and it has
  // itself been started.
  k.en_usage = 1;
  if (k.vides[0] == 0 && k.remplis[1] > 0) {
    k.en_usage = 2;
    if (k.vides[1] == 0 && k.remplis[2] > 0) {
      k.en_usage = 3;
      if (k.vides[2] == 0 && k.remplis[3] > 0) k.en_usage = 4;
    }
  }
  // Load targets.
  const int r = k.lignes, nb = static_cast<int>(c.liste.size());
  // Place 3 may be filled before its turn; it then adds one to the load per row.
  int ks = k.en_usage + ((k.en_usage < 4 && k.remplis[3] > 0) ? 1 : 0);
  // Without referees the targets keep their initial values and the division is avoided. Low and
  // high are the quotient rounded down and up, capped at 8: 10 rows with 2 per match and 6
  // referees give 20 / 6 = 3 and 25 / 6 = 4.
  if (nb > 0) {
    const int p = c.modes.nb_par_match;
    k.bas_phase = std::min(8, ks * r / nb);
    k.haut_phase = std::min(8, (ks * r + nb - 1) / nb);
    k.bas_total = std::min(8, p * r / nb);
    k.haut_total = std::min(8, (p * r + nb - 1) / nb);
  }
  return k;
}

bool cle_avant(const LigneAffect& a, const LigneAffect& b) {
  // Rows with a time come before rows without one; a plain comparison would put the negative times
  // first.
  if ((a.heure >= 0) != (b.heure >= 0)) return a.heure >= 0;
  if (a.heure != b.heure) return a.heure < b.heure;
  if (a.id_poule != b.id_poule) return a.id_poule < b.id_poule;
  if (a.tableau != b.tableau) return a.tableau < b.tableau;
  return a.numero < b.numero;
}

void inserer_cle(const ContexteAffect& c, std::vector<int>& cles, int i) {
  // Requires cles to be sorted by cle_avant already, as vue_arbitres leaves it; an equal key goes
  // after those present.
  auto pos = std::upper_bound(cles.begin(), cles.end(), i, [&](int x, int y) {
    return cle_avant(c.lignes[static_cast<size_t>(x)], c.lignes[static_cast<size_t>(y)]);
  });
  cles.insert(pos, i);
}

VueArbitres vue_arbitres(const ContexteAffect& c, const EtatAffect& e) {
  VueArbitres v(c.arbitres.size());
  // Rows are taken whatever their etat, so those not up for assignment still occupy their
  // referees.
  for (size_t i = 0; i < e.entrees.size() && i < c.lignes.size(); ++i) {
    if (!e.entrees[i].presente) continue;
    for (int a : e.entrees[i].places)
      if (a >= 0 && static_cast<size_t>(a) < v.size())
        v[static_cast<size_t>(a)].push_back(static_cast<int>(i));
  }
  for (auto& l : v)
    std::stable_sort(l.begin(), l.end(), [&](int x, int y) {
      return cle_avant(c.lignes[static_cast<size_t>(x)], c.lignes[static_cast<size_t>(y)]);
    });
  return v;
}

int comparer_heures(int h1, int h2, int pause) {
  // -10 lies outside the normal results and flags a missing time. Otherwise the sign tells whether
  // h2 is later, and the size whether the gap exceeds the pause: 600 and 620 with pause 30 give 1,
  // 600 and 640 give 2.
  if (h1 < 0 || h2 < 0) return -10;
  if (h1 == h2) return 0;
  if (h2 > h1) return h2 - h1 <= pause ? 1 : 2;
  return h1 - h2 <= pause ? -1 : -2;
}

bool memes_pistes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int nb_arbitres_ligne(const Entree& e) {
  // Counts up to the first gap, so 5, -1, 7 gives 1; call fermer_trous first if gaps are possible.
  int n = 0;
  while (n < 3 && e.places[static_cast<size_t>(n)] >= 0) ++n;
  return n;
}

void fermer_trous(Entree& e) {
  std::array<int, 3> t{{-1, -1, -1}};
  size_t k = 0;
  for (size_t s = 0; s < 3; ++s)
    if (e.places[s] >= 0) t[k++] = e.places[s];
  for (size_t s = 0; s < 3; ++s) e.places[s] = t[s];
}

void oter_slot(Entree& e, int slot) {
  if (slot == 3) {
    e.places[3] = -1;
    return;
  }
  // Later referees move down to keep the run unbroken: removing slot 0 from 5, 6, 7 leaves 6, 7,
  // -1.
  for (int s = slot; s < 2; ++s)
    e.places[static_cast<size_t>(s)] = e.places[static_cast<size_t>(s + 1)];
  e.places[2] = -1;
}

void supprimer_phase(EtatAffect& e, int slot) {
  for (Entree& en : e.entrees) {
    if (!en.presente) continue;
    // A negative slot empties the whole row. For slots 0 and 1 the shift means that the slot may
    // be filled again afterwards by the next referee.
    if (slot < 0)
      en.places = {{-1, -1, -1, -1}};
    else
      oter_slot(en, slot);
  }
}

bool memes_arbitres_par_ligne(const EtatAffect& a, const EtatAffect& b) {
  if (a.entrees.size() != b.entrees.size()) return false;
  for (size_t i = 0; i < a.entrees.size(); ++i) {
    // Sorting copies makes the order of places irrelevant: 3, 5, -1, -1 equals 5, 3, -1, -1.
    std::array<int, 4> x = a.entrees[i].places, y = b.entrees[i].places;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    if (x != y) return false;
  }
  return true;
}

std::string texte_heure_affectation(int m) {
  if (m < 0) return std::string();
  // Minutes are padded but hours are not: 545 gives "9:05".
  std::string mm = std::to_string(m % 60);
  if (mm.size() < 2) mm = "0" + mm;
  return std::to_string(m / 60) + ":" + mm;
}

std::string texte_cle(const LigneAffect& l) {
  std::string t = l.tableau.empty() ? "P" + std::to_string(l.id_poule)
                                    : l.tableau + "-" + std::to_string(l.numero);
  if (l.heure >= 0) t += ", " + texte_heure_affectation(l.heure);
  if (!l.piste.empty()) {
    // An all-digit piste gets a "P" prefix, a named one stays as it is: pool 3 at 545 on piste 7
    // reads "P3, 9:05-P7".
    const bool chiffres =
        std::all_of(l.piste.begin(), l.piste.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    t += "-" + std::string(chiffres ? "P" : "") + l.piste;
  }
  return t;
}

std::string texte_arbitre_court(const ContexteAffect& c, int a, int champ) {
  if (a < 0 || static_cast<size_t>(a) >= c.arbitres.size()) return std::string();
  const ArbitreAffect& r = c.arbitres[static_cast<size_t>(a)];
  // A field outside 0 to 2 falls back to 0, which keeps the index in range.
  std::string af = r.affil_courte[champ < 0 || champ > 2 ? 0 : champ];
  if (af.size() > 5) af = af.substr(0, 5) + ".";
  return af.empty() ? r.nom : af + ": " + r.nom;
}

}  // namespace valdore
