/*
 * Counts, balances and repairs the places of referees on assignment rows, working directly on the
 * entries of an EtatAffect. A place holds an index into the context's referees, or a negative
 * number when empty, and the first place carries the referee role in individual bouts. Balancing
 * swaps people within a row using fresh counts, while conflict repair exchanges people between
 * rows of the same hour and keeps what raises the score. Places that may have been left with gaps
 * go through fermer_trous.
 */
#include "referees_pistes/role_balancing.h"

#include <algorithm>

namespace valdore {

CompteRoles compter_roles(const ContexteAffect& c, const EtatAffect& e) {
  CompteRoles r;
  const size_t n = c.arbitres.size();
  for (auto& s : r.slot) s.assign(n, 0);
  r.total.assign(n, 0);
  r.roles_arbitre.assign(n, 0);
  const bool indiv = c.modes.match_individuel();
  for (const Entree& en : e.entrees) {
    if (!en.presente) continue;
    for (size_t s = 0; s < 4; ++s) {
      const int a = en.places[s];
      if (a < 0) continue;
      ++r.slot[s][static_cast<size_t>(a)];
      ++r.total[static_cast<size_t>(a)];
      ++r.total_roles;
      // In individual bouts the first place alone is a referee role; for teams the first three
      // are, and the fourth is not.
      if (s == 0 || (!indiv && s < 3)) {
        ++r.roles_arbitre[static_cast<size_t>(a)];
        ++r.total_arbitre;
      }
    }
  }
  // Counts the referees holding at least one place, so the averages drawn from it leave out those
  // without work.
  for (size_t a = 0; a < n; ++a)
    if (r.total[a] > 0) ++r.nb_arbitres;
  return r;
}

void permuter_slots(Entree& e, int i, int j) {
  // Slots run from 0 to 3; another value leaves the row as it is. Swapping with an empty place can
  // put a gap before an occupied one, hence fermer_trous.
  if (i == j || i < 0 || j < 0 || i > 3 || j > 3) return;
  std::swap(e.places[static_cast<size_t>(i)], e.places[static_cast<size_t>(j)]);
  fermer_trous(e);
}

int passe_equilibrage(const ContexteAffect& c, EtatAffect& e, int type, Alea& alea) {
  CompteRoles r = compter_roles(c, e);
  const int A = r.nb_arbitres;
  if (A == 0 || !c.modes.match_individuel()) return 0;
  // Floor and ceiling of the mean number of referee roles: 10 roles for 4 referees give 2 and 3,
  // 10 for 5 give 2 and 2. They hold for the whole pass, since a swap moves a role without
  // creating one.
  const int lo = r.total_arbitre / A, hi = (r.total_arbitre + A - 1) / A;
  int changes = 0;
  for (Entree& en : e.entrees) {
    if (!en.presente || en.places[0] < 0) continue;
    const int cur = en.places[0];
    const int rc = r.roles_arbitre[static_cast<size_t>(cur)];
    int choisi = -1;
    for (int s = 1; s < 4; ++s) {
      const int a = en.places[static_cast<size_t>(s)];
      if (a < 0) continue;
      if (choisi < 0) {
        choisi = s;
        continue;
      }
      const int ga = r.roles_arbitre[static_cast<size_t>(a)];
      const int gc = r.roles_arbitre[static_cast<size_t>(en.places[static_cast<size_t>(choisi)])];
      // Picks the place whose holder has the fewest referee roles, tossing a coin on a tie. With
      // three equal candidates the last wins half the time and the first two a quarter each.
      if (ga < gc || (ga == gc && std::uniform_int_distribution<int>(0, 1)(alea) == 1)) choisi = s;
    }
    if (choisi < 0) continue;
    const int l = en.places[static_cast<size_t>(choisi)];
    const int t = r.total[static_cast<size_t>(l)], g = r.roles_arbitre[static_cast<size_t>(l)];
    bool bouger = false;
    // Type 1 serves someone without a referee role, type 2 moves a role from the ceiling to the
    // floor when they differ, and type 3 acts on strict excess. With bounds 2 and 3, holders of 4
    // and 1 roles become 3 and 2.
    if (type == 1) bouger = (lo > 0 && t == 1 && g == 0) || (g == 0 && rc > 1);
    if (type == 2) bouger = lo != hi && lo >= g && rc >= hi;
    if (type == 3) bouger = g < lo && hi < rc;
    if (!bouger) continue;
    permuter_slots(en, choisi, 0);
    // Keeps the counts current for the rows that follow. The totals need no change, as both people
    // stay on the row.
    --r.roles_arbitre[static_cast<size_t>(cur)];
    ++r.roles_arbitre[static_cast<size_t>(l)];
    ++changes;
  }
  return changes;
}

bool equilibrer_roles(const ContexteAffect& c, EtatAffect& e, Alea& alea) {
  // The finer passes run just when the first one has moved somebody; each pass recounts the roles
  // itself.
  if (passe_equilibrage(c, e, 1, alea) == 0) return false;
  passe_equilibrage(c, e, 2, alea);
  passe_equilibrage(c, e, 3, alea);
  return true;
}

int permuter_roles(EtatAffect& e, const std::string& a, const std::string& b, int& non_deplaces) {
  int bouges = 0;
  non_deplaces = 0;
  for (Entree& en : e.entrees) {
    if (!en.presente) continue;
    const bool occupe =
        en.places[0] >= 0 || en.places[1] >= 0 || en.places[2] >= 0 || en.places[3] >= 0;
    if (!occupe) continue;
    if (a.size() == 1 && b.size() == 1) {
      // Roles are given as digits from "1", so "1" and "4" swap slots 0 and 3.
      permuter_slots(en, a[0] - '1', b[0] - '1');
      ++bouges;
    } else if (a == "4" && b == "123") {
      if (en.places[3] < 0) continue;
      // Moving the fourth place forward needs room among the first three; a full row is counted as
      // not moved.
      if (en.places[0] >= 0 && en.places[1] >= 0 && en.places[2] >= 0) {
        ++non_deplaces;
        continue;
      }
      permuter_slots(en, 3, nb_arbitres_ligne(en));
      ++bouges;
    }
  }
  return bouges;
}

bool supprimer_conflits(const ContexteAffect& c, const Poids& p, EtatAffect& e,
                        bool interdits_seuls) {
  bool change = false;
  for (size_t i = 0; i < c.lignes.size() && i < e.entrees.size(); ++i) {
    if (c.lignes[i].etat != a_affecter || !e.entrees[i].presente) continue;
    Entree& en = e.entrees[i];
    bool ligne_change = false;
    for (size_t s = 0; s < 4; ++s) {
      const int a = en.places[s];
      if (a < 0) continue;
      for (int k = 1; k <= 4; ++k) {
        // Levels run from 1 to 4 but their arrays from 0. With interdits_seuls a level must be
        // both active and forbidden to remove someone.
        if (!p.niveau_actif[k - 1] || (interdits_seuls && !p.niveau_interdit[k - 1])) continue;
        if (conflit_niveau(c, p, a, c.lignes[i], k)) {
          en.places[s] = -1;
          ligne_change = true;
          break;
        }
      }
    }
    if (ligne_change) {
      // Waits until the four places have been checked, so that none shifts while the loop is
      // reading them.
      fermer_trous(en);
      change = true;
    }
  }
  return change;
}

namespace {

int slot_de(const Entree& e, int a) {
  for (size_t s = 0; s < 4; ++s)
    if (e.places[s] == a) return static_cast<int>(s);
  return -1;
}

// Tries every referee of another row at the same hour for an exchange with R on row K.
bool reparer_conflit(const ContexteAffect& c, const Poids& p, EtatAffect& e, Alea& alea, int& q,
                     int R, int K) {
  if (K < 0 || static_cast<size_t>(K) >= e.entrees.size() ||
      !e.entrees[static_cast<size_t>(K)].presente)
    return false;
  const LigneAffect& l1 = c.lignes[static_cast<size_t>(K)];
  // A negative hour means there is no hour to match, so no exchange is tried. Staying within one
  // hour leaves the hours at which both people work unchanged.
  if (l1.heure < 0) return false;
  for (size_t K2 = 0; K2 < e.entrees.size(); ++K2) {
    if (static_cast<int>(K2) == K || !e.entrees[K2].presente) continue;
    const LigneAffect& l2 = c.lignes[K2];
    if (l2.heure != l1.heure || l2.etat != a_affecter) continue;
    for (size_t s2 = 0; s2 < 4; ++s2) {
      const int G = e.entrees[K2].places[s2];
      if (G < 0 || G == R) continue;
      if (conflit_tous_niveaux(c, p, R, l2) || conflit_tous_niveaux(c, p, G, l1)) continue;
      // An earlier exchange in the same pass may already have taken R off this row; the recorded
      // conflict is then out of date.
      const int s1 = slot_de(e.entrees[static_cast<size_t>(K)], R);
      if (s1 < 0) return false;
      // Neither may already stand on the other's row.
      if (slot_de(e.entrees[K2], R) >= 0 || slot_de(e.entrees[static_cast<size_t>(K)], G) >= 0)
        continue;
      e.entrees[K2].places[s2] = R;
      e.entrees[static_cast<size_t>(K)].places[static_cast<size_t>(s1)] = G;
      const int q2 = evaluer_affectation(c, p, e, alea);
      // A strictly better score is required, and q is passed on to the next repair as the new mark
      // to beat. Otherwise both places are put back.
      if (q2 > q) {
        q = q2;
        return true;
      }
      e.entrees[K2].places[s2] = G;
      e.entrees[static_cast<size_t>(K)].places[static_cast<size_t>(s1)] = R;
    }
  }
  return false;
}

}  // namespace

int reparer_conflits(const ContexteAffect& c, const Poids& p, EtatAffect& e, Alea& alea) {
  int total = 0;
  // Stops at the first pass without a kept exchange, and after 21 passes at the latest.
  for (int passe = 0; passe < 21; ++passe) {
    Enregistrement rec;
    int q = evaluer_affectation(c, p, e, alea, &rec);
    int gardes = 0;
    if (p.niveau_actif[0])
      for (const auto& [R, K] : rec.conflits)
        if (reparer_conflit(c, p, e, alea, q, R, K)) ++gardes;
    // Scores the places as they now stand, because the last trial may have been scored and then
    // undone.
    evaluer_affectation(c, p, e, alea);
    total += gardes;
    if (gardes == 0) break;
  }
  return total;
}

}  // namespace valdore
