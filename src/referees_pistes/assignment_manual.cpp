/*
 * Decides whether a referee chosen by hand may take a row, and builds the text to show.
 * verifier_prise picks the target slot, then runs its checks in order and stops at the first
 * refusal. The affiliation check scans the levels twice, for the forbidding ones and then for
 * those that only warn. Nothing is written to the state until placer_a_la_main is called with the
 * slot found.
 */
#include "referees_pistes/assignment_manual.h"

#include "base/texts.h"
#include "lang/lists.h"
#include "lang/messages.h"

namespace valdore {

namespace {

// Lists the active levels whose forbidding flag equals interdits and at which the referee shares a
// value with a competitor of either side. The number follows when it is above one, as in "nation,
// club(2)"; an empty text means no conflict.
std::string texte_niveaux(const ContexteAffect& c, const Poids& p, int arbitre,
                          const LigneAffect& l, bool interdits, const std::string& texte_ligue) {
  std::string t;
  const bool q = c.modes.quatre_nations;
  for (int k = 1; k <= (q ? 4 : 3); ++k) {
    if (!p.niveau_actif[k - 1] || p.niveau_interdit[k - 1] != interdits) continue;
    const Affil v = valeur_niveau(c.arbitres[static_cast<size_t>(arbitre)], k, q);
    // 0 means no affiliation; without this test it would match each competitor who has none
    // either.
    if (!v) continue;
    const int ix = indice_triple(k, q);
    int n = 0;
    for (const auto& cote : l.cotes)
      for (const TripleAffil& tr : cote)
        if (tr[ix] == v) ++n;
    if (n == 0) continue;
    // With four nations every level is a nation, so the class name no longer depends on k.
    const std::string classe = q || k == 1 ? texte("nation") : k == 2 ? texte_ligue : texte("club");
    if (!t.empty()) t += ", ";
    t += classe;
    if (n > 1) t += "(" + std::to_string(n) + ")";
  }
  return t;
}

std::string msg_texte(const std::string& cle, const std::string& a) {
  Alo* args = liste1(StrToChaine(a));
  std::string r = message(cle, args);
  // The argument list is released here, after message has returned its text.
  liberer(args);
  return r;
}

}  // namespace

ConflitAffiliation conflit_affiliation(const ContexteAffect& c, const Poids& p, int arbitre,
                                       const LigneAffect& l, const std::string& texte_ligue) {
  ConflitAffiliation r;
  const char* cle = c.modes.poules ? "conflitDeDsPou" : "conflitDe";
  std::string t = texte_niveaux(c, p, arbitre, l, true, texte_ligue);
  if (!t.empty()) {
    r.bloquant = true;
    r.texte_bloquant = msg_texte(cle, t);
    // A blocking conflict ends the search, so the two texts are never both set.
    return r;
  }
  t = texte_niveaux(c, p, arbitre, l, false, texte_ligue);
  if (!t.empty()) r.texte_avertissement = msg_texte(cle, t);
  return r;
}

VerdictPrise verifier_prise(const ContexteAffect& c, const Poids& p, const EtatAffect& e,
                            const VueArbitres& vue, int arbitre, int ligne, bool video,
                            const std::string& texte_ligue) {
  VerdictPrise v;
  const bool pou = c.modes.poules;
  const Entree& en = e.entrees[static_cast<size_t>(ligne)];
  const LigneAffect& l = c.lignes[static_cast<size_t>(ligne)];
  const std::vector<int>& cles = vue[static_cast<size_t>(arbitre)];
  // Slot 2 is also the answer when slots 0 and 1 are filled, whether it is free or not; the check
  // below refuses if it is taken.
  v.slot = video ? 3 : en.places[0] < 0 ? 0 : en.places[1] < 0 ? 1 : 2;
  auto refuser = [&](const std::string& m) {
    v.refus = true;
    v.message = m;
    return v;
  };
  // Eight is the most a referee takes: a ninth is refused, and so is anything beyond it.
  if (cles.size() >= 8) {
    Alo* args = liste1(IntToEnt(8));
    std::string m = message("arbiDejaN", args);
    liberer(args);
    return refuser(m);
  }
  if (!video && en.places[static_cast<size_t>(v.slot)] >= 0)
    return refuser(texte_maj(pou ? "pouleDeja3" : "matchDeja3"));
  if (video && en.places[3] >= 0)
    return refuser(texte_maj(pou ? "pouleDejaVideo" : "matchDejaVideo"));
  // All four places are searched, so a referee cannot hold both the video slot and another one on
  // the same row.
  for (int s : en.places)
    if (s == arbitre) return refuser(texte_maj(pou ? "arbiDejaCettePoule" : "arbiDejaCeMatch"));
  const ConflitAffiliation conf = conflit_affiliation(c, p, arbitre, l, texte_ligue);
  if (conf.bloquant) return refuser(conf.texte_bloquant);
  if (l.etat == termine || l.etat == pas_de_match)
    return refuser(texte_maj(pou ? "poule_terminee" : "match_termine"));
  if (l.etat == hors_periode)
    return refuser(texte_maj(pou ? "poule_pas_periode" : "match_pas_periode"));
  if (occupe_a_l_heure(c, l.heure, cles))
    return refuser(texte_maj(pou ? "arbiDejaHeurePou" : "arbiDejaHeure"));
  // Reached only when no check refused, so a warning never comes with a refusal.
  v.avertissement = conf.texte_avertissement;
  return v;
}

// An occupied slot is overwritten, and both indexes must be valid: the default slot -1 of a
// verdict must not be passed.
void placer_a_la_main(EtatAffect& e, int ligne, int slot, int arbitre) {
  e.entrees[static_cast<size_t>(ligne)].places[static_cast<size_t>(slot)] = arbitre;
}

}  // namespace valdore
