/*
 * Scores a whole assignment state in one pass and writes the result back on it. The counters and
 * the per-referee view are built first, then the findings of each known referee and of each
 * present row to assign add up in one BilanAffect. That summary fills the state's vector and,
 * weighted by Poids, lowers the quality that the fill rate alone would give. The context and the
 * weights are only read; the state, the random generator and the two optional outputs are changed.
 */
#include "referees_pistes/assignment_evaluation.h"

#include <algorithm>
#include <cmath>

namespace valdore {

// Makes larger gaps cost more than their size: 0 and 1 stay as they are, 2 costs 3, 3 costs 5, 4
// costs 6.
int malus_ecart(int m) { return m <= 1 ? m : m == 2 ? 3 : m + 2; }

// q0 is both the starting value and the scale of the decay, so d = 0 gives q0 back. With q0 =
// 1000, d = 500 gives 607 and d = 1000 gives 368.
int attenuation(int d, int q0) {
  if (q0 == 0) return 0;
  const double r = static_cast<double>(q0) * std::exp(-static_cast<double>(d) / q0);
  // lround has no defined result for an infinite or NaN value, so such a value is turned into 0
  // first.
  if (!std::isfinite(r)) return 0;
  return static_cast<int>(std::lround(r));
}

int taux_remplissage(const ContexteAffect& c, const EtatAffect& e, int slot, int& vides) {
  int lignes = 0, remplis = 0;
  for (size_t i = 0; i < c.lignes.size(); ++i) {
    if (c.lignes[i].etat != a_affecter) continue;
    ++lignes;
    // A row whose entry is missing or not present counts as empty, not as out of the total.
    if (i < e.entrees.size() && e.entrees[i].presente &&
        e.entrees[i].places[static_cast<size_t>(slot)] >= 0)
      ++remplis;
  }
  vides = lignes - remplis;
  // The division truncates, so 2 rows of 3 give 66 and 100 is reached only when no row is empty.
  // Without rows to assign the slot counts as full, which also avoids dividing by zero.
  return lignes == 0 ? 100 : remplis * 100 / lignes;
}

namespace {

// Gives the slot to judge, numbered from 1 where places is indexed from 0. A running search
// imposes its own phase. Otherwise it is the first slot after the complete ones; with video, the
// last of the p roles is slot 4. For p = 3 with video, one complete slot gives 2 and two give 4.
int slot_evalue(const ContexteAffect& c, const Compteurs& k) {
  if (c.modes.phase_recherche > 0) return c.modes.phase_recherche;
  const int p = c.modes.nb_par_match;
  if (c.modes.avec_video) return k.complets < p - 1 ? k.complets + 1 : 4;
  return k.complets == p ? k.complets : k.complets + 1;
}

}  // namespace

namespace {

// Notes one finding in the detail, when one is asked for.
struct Noteur {
  // Null when only the counts are wanted; the vector belongs to the caller.
  std::vector<Constat>* detail;
  void operator()(Constat::Sorte s, int arbitre, int ligne, int montant, int niveau = 0) const {
    if (detail) detail->push_back(Constat{s, arbitre, ligne, niveau, montant});
  }
};

// The findings of one referee a, standing on the lines cles: too many or too few lines, not
// favoured, two lines at the same time, successive lines on different pistes.
void evaluer_arbitre(const ContexteAffect& c, const Poids& p, const Compteurs& k, size_t a,
                     const std::vector<int>& cles, bool sauter, BilanAffect& b, Enregistrement* rec,
                     const Noteur& noter) {
  const int L = k.bas_phase, U = k.haut_phase;
  const int n = static_cast<int>(cles.size());
  if (!sauter) {
    if (p.pas_trop && n > U) {
      b.trop += n - U;
      b.trop_malus += malus_ecart(n - U);
      noter(Constat::trop, static_cast<int>(a), -1, n - U);
    }
    if (p.assez && n < L) {
      b.manque += L - n;
      b.manque_malus += malus_ecart(L - n);
      noter(Constat::manque, static_cast<int>(a), -1, L - n);
    }
    const int moins = c.arbitres[a].moins;
    // The line count below which a less active referee is reported: the upper load target in the
    // strong setting, else the lower one but at least 1. With L = 2, moins = -2 and no line, the
    // count grows by 2 and the malus by 3.
    const int g = p.moins_fort ? U : std::max(1, L);
    if (p.moins && moins != 0 && n < g) {
      b.non_favorise += g - n;
      b.non_favorise_malus += g - n + (moins == -2 ? 1 : 0);
      noter(Constat::non_favorise, static_cast<int>(a), -1, g - n);
    }
  }
  // Counts neighbouring lines that follow each other within the pause on different pistes. Only
  // neighbours are compared, so cles must be in time order; a pair with a missing hour gives -10
  // and counts for nothing.
  int j = 0;
  for (size_t x = 1; x < cles.size(); ++x) {
    const LigneAffect& l1 = c.lignes[static_cast<size_t>(cles[x - 1])];
    const LigneAffect& l2 = c.lignes[static_cast<size_t>(cles[x])];
    const int ch = comparer_heures(l1.heure, l2.heure, c.pause);
    if (ch == 0) {
      ++b.meme_heure;
      noter(Constat::meme_heure, static_cast<int>(a), -1, 1);
    }
    if (ch == 1 && !memes_pistes(l1.piste, l2.piste)) ++j;
  }
  if (p.pistes && !c.modes.poules) {
    if (j > 0) {
      b.successifs += j;
      b.successifs_malus += malus_ecart(j);
      if (rec) rec->successifs.push_back(static_cast<int>(a));
      noter(Constat::successifs, static_cast<int>(a), -1, j);
    } else if (n > 1) {
      // Reached only without such close changes of piste, so a referee is charged for one kind or
      // the other. The break keeps this finding to one per referee, however many pistes there are.
      const std::string& premiere = c.lignes[static_cast<size_t>(cles[0])].piste;
      for (int i : cles)
        if (!memes_pistes(c.lignes[static_cast<size_t>(i)].piste, premiere)) {
          ++b.pistes_differentes;
          noter(Constat::pistes_differentes, static_cast<int>(a), -1, 1);
          break;
        }
    }
  }
}

// The findings of the lines to assign: same affiliation, a referee twice, conflicts by level,
// wrong zone, no referee of group A.
void evaluer_lignes(const ContexteAffect& c, const Poids& p, const EtatAffect& e, BilanAffect& b,
                    Enregistrement* rec, const Noteur& noter) {
  const int niveaux = c.modes.quatre_nations ? 4 : 3;
  for (size_t i = 0; i < c.lignes.size(); ++i) {
    const LigneAffect& l = c.lignes[i];
    // entrees is indexed without a bounds check; evaluer_affectation has resized it to the number
    // of rows beforehand.
    if (l.etat != a_affecter || !e.entrees[i].presente) continue;
    const Entree& en = e.entrees[i];
    bool a_groupe_a = false;
    const int zone = zone_ligne(l, c.modes.division);
    for (size_t s = 0; s < 4; ++s) {
      const int r = en.places[s];
      if (r < 0) continue;
      if (c.arbitres[static_cast<size_t>(r)].groupe == 'A') a_groupe_a = true;
      // Only the later slots are compared, so each pair of referees is looked at once. A referee
      // standing in slots 0 and 2 is counted at slot 0 and not again at slot 2.
      std::vector<int> suivants;
      for (size_t t = s + 1; t < 4; ++t)
        if (en.places[t] >= 0) suivants.push_back(en.places[t]);
      if (p.affi && affiliation_commune(c, p, r, suivants) != 0) {
        ++b.meme_affiliation;
        noter(Constat::meme_affiliation, r, static_cast<int>(i), 1);
      }
      if (std::find(suivants.begin(), suivants.end(), r) != suivants.end()) {
        ++b.deux_fois;
        noter(Constat::deux_fois, r, static_cast<int>(i), 1);
      }
      // One referee may count at several levels, but the record gets a single (referee, row) pair
      // for the slot.
      bool conflit = false;
      for (int niv = 1; niv <= niveaux; ++niv)
        if (conflit_niveau(c, p, r, l, niv)) {
          ++b.conflits[niv - 1];
          conflit = true;
          noter(Constat::conflit, r, static_cast<int>(i), 1, niv);
        }
      if (conflit && rec) rec->conflits.emplace_back(r, static_cast<int>(i));
      if (p.zone && !dans_zones(c.arbitres[static_cast<size_t>(r)], zone)) {
        ++b.mauvaise_zone;
        noter(Constat::mauvaise_zone, r, static_cast<int>(i), 1);
        if (rec) rec->zones.emplace_back(r, static_cast<int>(i));
      }
    }
    // A row with no referee at all is counted here too, and a group A referee in the video slot is
    // enough to satisfy it.
    if (p.groupes && !a_groupe_a) {
      ++b.sans_groupe_a;
      noter(Constat::sans_groupe_a, -1, static_cast<int>(i), 1);
    }
  }
}

// The state's vector: a random first element, then the summary counts in their fixed order.
void remplir_vecteur(const ContexteAffect& c, const Poids& p, const BilanAffect& b, EtatAffect& e,
                     Alea& alea) {
  // The length and the positions depend on the modes and on the active weights, so two vectors
  // line up only when both were made under the same settings. Each call draws once from alea.
  std::vector<int>& v = e.vecteur;
  v.clear();
  v.push_back(static_cast<int>(std::uniform_int_distribution<int>(0, 2)(alea)));
  v.push_back(b.non_favorise);
  v.push_back(b.manque);
  v.push_back(b.trop);
  v.push_back(b.deux_fois);
  if (c.modes.quatre_nations)
    v.push_back(b.conflits[0] + b.conflits[1] + b.conflits[2] + b.conflits[3]);
  else
    for (int niv = 0; niv < 3; ++niv) v.push_back(b.conflits[niv]);
  if (p.groupes) v.push_back(b.sans_groupe_a);
  if (p.zone) v.push_back(b.mauvaise_zone);
  v.push_back(b.meme_heure);
  v.push_back(b.successifs);
  if (!c.modes.poules) v.push_back(b.pistes_differentes);
  v.push_back(b.meme_affiliation);
}

// The fill rate of the evaluated phase and the quality that the weighted findings leave of it.
int qualite_affectation(const ContexteAffect& c, const Poids& p, const Compteurs& k,
                        const EtatAffect& e, BilanAffect& b, int& remplissage) {
  // phase counts from 1 and the slot from 0. This call also sets b.vides, so the summary is
  // complete only after it.
  remplissage = taux_remplissage(c, e, b.phase - 1, b.vides);
  const int q0 = remplissage * 10;
  // E sums the weighted findings and C the weights themselves. Same hour and referee twice weigh a
  // fixed 10 and stay out of C.
  long long E = 10LL * b.meme_heure + 10LL * b.deux_fois, C = 0;
  const std::pair<int, int> paires[] = {
      {b.conflits[0], 1},       {b.conflits[1], 2},         {b.conflits[2], 3},
      {b.conflits[3], 4},       {b.sans_groupe_a, 5},       {b.mauvaise_zone, 14},
      {b.successifs_malus, 10}, {b.pistes_differentes, 11}, {b.meme_affiliation, 12},
      {b.manque_malus, 8},      {b.trop_malus, 9},          {b.non_favorise_malus, 6}};
  for (const auto& [compte, indice] : paires) {
    E += static_cast<long long>(compte) * p[indice];
    C += p[indice];
  }
  // The number of places judged: the slots in use, plus the video slot when it holds someone and
  // fewer than four are in use, times the rows.
  const long long N =
      static_cast<long long>(k.en_usage + ((k.remplis[3] > 0 && k.en_usage < 4) ? 1 : 0)) *
      k.lignes;
  // Brings the findings to a share of weights and places. With q0 = 1000, E = 10, C = 50 and N =
  // 20, D is 40 and the quality 961. A zero divisor gives D = 0, which leaves q0.
  const long long D = C * N != 0 ? (static_cast<long long>(q0) * 4 * E) / (C * N) : 0;
  // The cap comes before the cast, since a larger D would not fit in an int.
  int q = attenuation(static_cast<int>(std::min<long long>(D, 1000000000LL)), q0);
  // An incomplete slot never shows more than 980: a fill of 99 without findings would give 990. A
  // fill above 0 never shows less than 10.
  if (remplissage < 100 && q > 980) q = 980;
  if (remplissage > 0 && q < 10) q = 10;
  return q;
}

}  // namespace

int evaluer_affectation(const ContexteAffect& c, const Poids& p, EtatAffect& e, Alea& alea,
                        Enregistrement* rec, std::vector<Constat>* detail) {
  // Both outputs are emptied first, so findings of an earlier call do not mix with these.
  if (rec) *rec = Enregistrement{};
  if (detail) detail->clear();
  const Noteur noter{detail};
  // Rows without an entry get a default one, not present and with four empty places.
  e.entrees.resize(c.lignes.size());
  const Compteurs k = compter_affectations(c, e);
  BilanAffect b;
  // The clamp keeps phase - 1 a valid index into places even when the slot after the complete ones
  // would be the fifth.
  b.phase = std::clamp(slot_evalue(c, k), 1, 4);
  const VueArbitres vue = vue_arbitres(c, e);
  // The referees known to the state: the window's list and everyone standing somewhere.
  std::vector<char> connu(c.arbitres.size(), 0);
  for (int a : c.liste) connu[static_cast<size_t>(a)] = 1;
  for (size_t a = 0; a < vue.size(); ++a)
    if (!vue[a].empty()) connu[a] = 1;
  // While slot 1 is judged with the group criterion active, the load findings are left out; hours
  // and pistes are still checked.
  const bool sauter = b.phase == 1 && p.groupes;
  // A listed referee without any line goes through as well, with an empty list; that is how a
  // shortfall from zero is found.
  for (size_t a = 0; a < connu.size(); ++a) {
    if (!connu[a]) continue;
    evaluer_arbitre(c, p, k, a, vue[a], sauter, b, rec, noter);
  }
  evaluer_lignes(c, p, e, b, rec, noter);
  remplir_vecteur(c, p, b, e, alea);
  // Fill and quality.
  int remplissage = 0;
  const int q = qualite_affectation(c, p, k, e, b, remplissage);
  e.remplissage = remplissage;
  e.qualite = q;
  e.bilan = b;
  return q;
}

}  // namespace valdore
