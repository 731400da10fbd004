/*
 * Ranks the referees who could take a row: bar positions become integer weights, each referee gets
 * a count per criterion, and the sum of weight times count is the penalty, lowest first.
 * lire_poids has to run before the rest, because the affiliation tests read its level flags and
 * the ranking reads its weights. penalite_candidat first drops referees who break a hard rule,
 * then prices the others. Clashes of time and piste are judged from the rows each referee already
 * holds in the view, so the view must match the state passed with it.
 */
#include "referees_pistes/assignment_criteria.h"

#include <algorithm>
#include <cstdlib>

namespace valdore {

Poids lire_poids(const PositionsBarres& b, const ModesAffect& m) {
  Poids p;
  // Clamps the position, then multiplies before dividing to keep precision: position 5 of 8 at
  // scale 100 gives 500 / 8 = 62. A level bar reaches 100, the value tested below as a ban, only
  // at its top position.
  auto v = [](int pos, int echelle, int max) { return echelle * std::clamp(pos, 0, max) / max; };
  p.w[1] = v(b.nat1, 100, 8);
  p.w[2] = v(b.nat2, 100, 8);
  p.w[3] = v(b.nat3, 100, 8);
  p.w[4] = m.quatre_nations ? v(b.nat4, 100, 8) : 0;
  p.w[5] = m.groupes ? v(b.groupe_a, 100, 8) : 0;
  p.w[14] = m.division > 0 ? v(b.quart, 100, 8) : 0;
  // One level at full weight drops the factor from 3 to 1, so the remaining bars count less
  // against it. It needs the four level weights first and must precede the weights scaled by it:
  // position 4 gives 12 with factor 3 but 4 with factor 1.
  p.c = (p.w[1] == 100 || p.w[2] == 100 || p.w[3] == 100 || p.w[4] == 100) ? 1 : 3;
  p.w[8] = v(b.assez, 6 * p.c, 6);
  p.w[9] = v(b.pas_trop, 6 * p.c, 6);
  p.w[10] = m.match_individuel() ? v(b.une_piste, 8 * p.c, 8) : 0;
  // A third of w[10], kept at 1 or more so that the criterion does not vanish for low bars: 12
  // gives 4, and 2 gives 1 instead of 0.
  p.w[11] = p.w[10] > 0 ? std::max(1, p.w[10] / 3) : 0;
  p.w[12] = v(b.affi_diff, 6 * p.c, 6);
  p.w[6] = v(b.moins_fait, 6 * p.c, 6);
  for (int k = 0; k < 4; ++k) {
    p.niveau_actif[k] = p.w[static_cast<size_t>(k + 1)] != 0;
    p.niveau_interdit[k] = p.w[static_cast<size_t>(k + 1)] == 100;
  }
  p.groupes = p.w[5] != 0;
  p.zone = p.w[14] != 0;
  p.zone_interdite = p.w[14] == 100;
  p.pistes = p.w[10] > 0;
  p.affi = p.w[12] != 0;
  p.assez = p.w[8] != 0;
  p.pas_trop = p.w[9] != 0;
  p.moins = p.w[6] > 0;
  // Depends on the factor too: position 2 is enough with factor 3 (weight 6), while factor 1 needs
  // position 5.
  p.moins_fort = p.w[6] >= 5;
  return p;
}

int penalite(const Poids& p, const std::array<int, 15>& v) {
  int s = 0;
  for (size_t k = 0; k < v.size(); ++k) s += p.w[k] * v[k];
  return s;
}

Affil valeur_niveau(const ArbitreAffect& a, int k, bool quatre) {
  switch (k) {
    case 1:
      return a.nation1;
    case 2:
      return quatre ? a.nation2 : a.ligue1;
    case 3:
      return quatre ? a.nation3 : a.club1;
    case 4:
      return quatre ? a.nation4 : 0;
    default:
      return 0;
  }
}

// Must stay in step with valeur_niveau: with four nations each level is compared with the
// competitor's first value, otherwise levels 1, 2 and 3 use indices 0, 1 and 2.
int indice_triple(int k, bool quatre) { return quatre ? 0 : (k == 2 ? 1 : k == 3 ? 2 : 0); }

bool conflit_niveau(const ContexteAffect& c, const Poids& p, int arbitre, const LigneAffect& l,
                    int k) {
  if (k < 1 || k > 4 || !p.niveau_actif[k - 1]) return false;
  if (k == 4 && !c.modes.quatre_nations) return false;
  const Affil v =
      valeur_niveau(c.arbitres[static_cast<size_t>(arbitre)], k, c.modes.quatre_nations);
  // 0 stands for no affiliation; without this test it would match a competitor's blank value.
  if (!v) return false;
  const int ix = indice_triple(k, c.modes.quatre_nations);
  for (const auto& cote : l.cotes)
    for (const TripleAffil& t : cote)
      if (t[ix] == v) return true;
  return false;
}

bool conflit_tous_niveaux(const ContexteAffect& c, const Poids& p, int arbitre,
                          const LigneAffect& l) {
  for (int k = 1; k <= (c.modes.quatre_nations ? 4 : 3); ++k)
    if (conflit_niveau(c, p, arbitre, l, k)) return true;
  return false;
}

namespace {
bool partage(const ContexteAffect& c, const Poids& p, const ArbitreAffect& a,
             const ArbitreAffect& b, int& niveau) {
  if (c.modes.quatre_nations) {
    // Any of the four nations of b can match, so a's second nation may meet b's first. The level
    // reported is a's, the lowest that matches.
    const Affil autres[4] = {b.nation1, b.nation2, b.nation3, b.nation4};
    for (int k = 1; k <= 4; ++k) {
      if (!p.niveau_actif[k - 1]) continue;
      const Affil v = valeur_niveau(a, k, true);
      if (!v) continue;
      for (Affil o : autres)
        if (o == v) {
          niveau = k;
          return true;
        }
    }
    return false;
  }
  if (p.niveau_actif[0] && a.nation1 && a.nation1 == b.nation1)
    niveau = 1;
  else if (p.niveau_actif[1] && a.ligue1 && a.ligue1 == b.ligue1)
    niveau = 2;
  else if (p.niveau_actif[2] && a.club1 && a.club1 == b.club1)
    niveau = 3;
  else
    return false;
  return true;
}
}  // namespace

int compter_memes_affiliations(const ContexteAffect& c, const Poids& p, int arbitre,
                               const std::vector<int>& autres) {
  int n = 0, niveau = 0;
  const ArbitreAffect& a = c.arbitres[static_cast<size_t>(arbitre)];
  // Another referee counts once even when several levels match; negative entries are empty places.
  for (int o : autres)
    if (o >= 0 && partage(c, p, a, c.arbitres[static_cast<size_t>(o)], niveau)) ++n;
  return n;
}

int affiliation_commune(const ContexteAffect& c, const Poids& p, int arbitre,
                        const std::vector<int>& autres) {
  int niveau = 0;
  const ArbitreAffect& a = c.arbitres[static_cast<size_t>(arbitre)];
  // Stops at the first match in list order, so 3 can be returned although a later referee shares
  // level 1.
  for (int o : autres)
    if (o >= 0 && partage(c, p, a, c.arbitres[static_cast<size_t>(o)], niveau)) return niveau;
  return 0;
}

bool occupe_a_l_heure(const ContexteAffect& c, int heure, const std::vector<int>& cles) {
  if (heure < 0) return false;
  for (int i : cles)
    if (c.lignes[static_cast<size_t>(i)].heure == heure) return true;
  return false;
}

bool deja_sur_piste(const ContexteAffect& c, const std::string& piste,
                    const std::vector<int>& cles) {
  for (int i : cles)
    if (c.lignes[static_cast<size_t>(i)].piste == piste) return true;
  return false;
}

bool pause_suffisante(const ContexteAffect& c, int heure, const std::string& piste,
                      const std::vector<int>& cles) {
  // An equal time fails even on the same piste, but the pause is required only when the piste
  // changes. With a pause of 30, a row 20 minutes away on another piste fails and one exactly 30
  // away passes.
  for (int i : cles) {
    const LigneAffect& l = c.lignes[static_cast<size_t>(i)];
    if (l.heure < 0 || heure < 0) continue;
    if (l.heure == heure) return false;
    if (l.piste != piste && std::abs(l.heure - heure) < c.pause) return false;
  }
  return true;
}

int zone_ligne(const LigneAffect& l, int d) {
  return d == 2 ? l.demi : d == 4 ? l.quart : d == 8 ? l.huitieme : 0;
}

bool dans_zones(const ArbitreAffect& a, int zone) {
  return std::find(a.quarts.begin(), a.quarts.end(), zone) != a.quarts.end();
}

int zone_par_indice(const ContexteAffect& c, int indice, int demi_compte) {
  const int d = c.modes.division;
  if (d == 0) return 0;
  // Rows per zone: a half count of 32 with division 4 gives 8, so indices 0 to 7 are zone 1 and 8
  // to 15 zone 2. A quotient of 0 would divide by zero below, hence the result 0.
  const int s = demi_compte / d;
  return s != 0 ? indice / s + 1 : 0;
}

bool penalite_candidat(const ContexteAffect& c, const Poids& p, const LigneAffect& l,
                       const Entree& e, const std::vector<int>& cles, int arbitre, int zone,
                       int nb_a, int bas_total, int& pen) {
  const ArbitreAffect& a = c.arbitres[static_cast<size_t>(arbitre)];
  std::array<int, 15> v{};
  // A negative count lowers the penalty: it favours a group-A referee as long as the row has none.
  if (p.groupes && nb_a == 0 && a.groupe == 'A') v[5] = -1;
  // The exclusions come before any pricing, and pen is left unwritten when one applies, so callers
  // must test the result first.
  for (int s : e.places)
    if (s == arbitre) return false;
  if (occupe_a_l_heure(c, l.heure, cles)) return false;
  if (c.modes.division != 0 && p.zone_interdite && !dans_zones(a, zone)) return false;
  // A shared level adds its weight, even at 100, and the referee remains a candidate.
  for (int k = 1; k <= (c.modes.quatre_nations ? 4 : 3); ++k)
    if (conflit_niveau(c, p, arbitre, l, k)) v[static_cast<size_t>(k)] = 1;
  if (p.affi) {
    std::vector<int> places;
    for (int s : e.places)
      if (s >= 0) places.push_back(s);
    v[12] = compter_memes_affiliations(c, p, arbitre, places);
  }
  if (p.zone && !dans_zones(a, zone)) v[14] = 1;
  v[6] = a.moins;
  const int n = static_cast<int>(cles.size());
  // n + 1 is the load if this row is given. With a target of 4, a referee holding 1 row gets v[8]
  // = -2, a bonus, and one holding 5 gets v[9] = 2, a cost; at most one of the two is non-zero.
  v[8] = std::min(0, n + 1 - bas_total);
  v[9] = std::max(0, n + 1 - bas_total);
  // A piste the referee already works on costs nothing; a new one costs the small weight w[11]
  // with enough pause, else the full w[10].
  if (!deja_sur_piste(c, l.piste, cles)) {
    if (pause_suffisante(c, l.heure, l.piste, cles))
      v[11] = 1;
    else
      v[10] = 1;
  }
  pen = penalite(p, v);
  return true;
}

std::vector<std::pair<int, int>> candidats_ligne(const ContexteAffect& c, const Poids& p,
                                                 const EtatAffect& e, const VueArbitres& vue,
                                                 int indice, int bas_total) {
  std::vector<std::pair<int, int>> r;
  const LigneAffect& l = c.lignes[static_cast<size_t>(indice)];
  const Entree& en = e.entrees[static_cast<size_t>(indice)];
  int nb_a = 0;
  if (p.groupes)
    for (int s : en.places)
      if (s >= 0 && c.arbitres[static_cast<size_t>(s)].groupe == 'A') ++nb_a;
  const int zone = zone_par_indice(c, indice, c.modes.poules ? 1 : l.taille / 2);
  for (int a : c.liste) {
    int pen = 0;
    if (penalite_candidat(c, p, l, en, vue[static_cast<size_t>(a)], a, zone, nb_a, bas_total, pen))
      r.emplace_back(pen, a);
  }
  // Stability keeps equal penalties in the order of c.liste, so that order decides ties.
  std::stable_sort(r.begin(), r.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  return r;
}

}  // namespace valdore
