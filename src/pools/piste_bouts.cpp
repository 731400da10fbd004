/*
 * Finds what a piste has to fence next, and which side two opponents take. The piste's letter in a
 * pool selects one of the pool's bout orders, the order is unrolled into pairs of places, and the
 * first pairs without a full result are the answer; the search over the round repeats this pool by
 * pool and keeps the best start time. Places count from 1 in the bout orders and from 0 in the
 * cells of a pool, so the code subtracts 1 between the two. For teams, the side choice also writes
 * a text on both of them.
 */
#include "pools/piste_bouts.h"

#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/team_checks.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/bout_order.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

LibellePiste& libelle_installe() {
  static LibellePiste l;
  return l;
}

// A bout is done when both its cells hold a symbol other than c.
bool case_jouee(Alo* p, int i, int j) {
  Alo* c = nieme(cellule_poule(p, i, j), 0);
  return c && c != sym("c");
}
// Takes places from 1 and reads the two mirrored cells: bout 2-5 looks at (1, 4) and (4, 1). With
// only one side entered, the bout still counts as to be fenced.
bool match_fait(Alo* p, int i, int j) {
  return case_jouee(p, i - 1, j - 1) && case_jouee(p, j - 1, i - 1);
}

// The flat order of the pool for a letter, as pairs of places (from 1).
std::vector<std::pair<int, int>> paires(Alo* p, const std::string& lettre) {
  std::vector<std::pair<int, int>> r;
  Alo* ordre = ordre_pour_lettre(get_prop(p, sym("ordre_des_matches")), lettre);
  // The list is flat (p q p q ...) and read two at a time, so a lone last element is dropped. The
  // numbers are copied out before the cells are released.
  for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c))
    r.emplace_back(EntToInt(car(c)), EntToInt(cadr(c)));
  liberer_cellules(ordre);
  return r;
}

}  // namespace

void installer_libelle_piste(LibellePiste l) {
  noter_couture("installer_libelle_piste", static_cast<bool>(l));
  libelle_installe() = std::move(l);
}

[[maybe_unused]] const bool instantane_libelle_piste = enregistrer_instantane_couture(
    "installer_libelle_piste", instantane_stockage(&libelle_installe));

std::string libelle_piste(const std::string& piste) {
  return libelle_installe() ? libelle_installe()(piste) : piste;
}

MatchPouleSuivant prochains_matchs_piste(int debut, Alo* p, const std::string& piste) {
  MatchPouleSuivant r;
  if (!p) return r;
  r.lettre = lettre_piste_poule(p, piste);
  if (r.lettre.empty() || r.lettre == " ") return r;
  const std::vector<std::pair<int, int>> ordre = paires(p, r.lettre);
  // A start of 0 or 1 means the first bout. With debut 3 the scan begins at index 2, and an open
  // bout at index 4 gets number 4 - 2 + 1 = 3. A start past the end leaves numero at 0.
  const size_t depart = debut > 0 ? static_cast<size_t>(debut - 1) : 0;
  for (size_t k = depart; k < ordre.size(); ++k) {
    const auto [i, j] = ordre[k];
    if (match_fait(p, i, j)) continue;
    const int numero = static_cast<int>(k - depart) + 1;
    if (r.numero == 0) {
      r.numero = numero;
      r.i = i;
      r.j = j;
    } else {
      r.numero_suivant = numero;
      r.i_suivant = i;
      r.j_suivant = j;
      break;
    }
  }
  return r;
}

MatchPouleSuivant MatchPouleSuivantMmPiste(int a_sauter, const std::string& piste) {
  MatchPouleSuivant meilleur;
  bool avec_poules = false;
  const int tour = tour_phase();
  const int poules = nb_poules_tour_formule(tour);
  Alo* heure_meilleur = nullptr;
  for (int k = 1; k <= poules; ++k) {
    if (k == a_sauter) continue;
    Alo* p = get_poule(tour, k, "MatchPouleSuivantMmPiste");
    if (!p) continue;
    const std::string lettre = lettre_piste_poule(p, piste);
    if (lettre.empty() || lettre == " ") continue;
    // Set before the time and bout tests, so that a piste whose pools are all finished is still
    // told apart from a piste without pools.
    avec_poules = true;
    Alo* heure = get_prop(p, sym("heure"));
    const bool examiner = meilleur.numero == 0 || (!heure_meilleur && heure) ||
                          (heure_meilleur && heure && inf(heure, heure_meilleur));
    if (!examiner) continue;
    MatchPouleSuivant m = prochains_matchs_piste(0, p, piste);
    // A pool with nothing left to fence never becomes the best, so its early time cannot hide a
    // later pool that still has bouts.
    if (m.numero == 0) continue;
    m.numero_poule = k;
    m.poule = p;
    meilleur = m;
    heure_meilleur = heure;
  }
  meilleur.piste_avec_poules = avec_poules;
  return meilleur;
}

std::string texte_match_suivant(int n, const std::string& piste, bool avec_poules) {
  std::string t = "|voicimatchsuivantpoule|" + piste + "|0||";
  if (n <= 0)
    t += texte(avec_poules ? "no_match_in_poules" : "no_poule_this_piste");
  else
    t += message("no_match_this_poule", IntToEnt(n)) + "|" + texte("no_match_other_poules");
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t + " (" + libelle_piste(piste) + ")|";
}

std::string numeros_matchs_piste(Alo* courants, int i, int j, Alo* p) {
  std::vector<std::pair<int, int>> en_cours;
  // The first element tells the two forms apart: it is a cell in ((0 3) (1 4)) and a number in (0
  // 3).
  if (consp(courants) && consp(car(courants))) {
    for (Alo* c = courants; consp(c); c = cdr(c))
      en_cours.emplace_back(nieme_entier(car(c), 0), nieme_entier(car(c), 1));
  } else if (consp(courants)) {
    en_cours.emplace_back(nieme_entier(courants, 0), nieme_entier(courants, 1));
  } else {
    en_cours.emplace_back(i, j);
  }
  std::string r = " ";
  if (!p) return r;
  Alo* ordre = get_prop(p, sym("ordre_des_matches"));
  const int n = nb_ordres(ordre);
  std::vector<std::string> lettres;
  if (n <= 1)
    lettres.push_back("*");
  else
    for (int k = 0; k < n; ++k) lettres.push_back(std::string(1, static_cast<char>('a' + k)));
  for (const std::string& lettre : lettres) {
    const std::vector<std::pair<int, int>> o = paires(p, lettre);
    // The size of the order stands for "not found": the scan below then starts past the end and
    // this order adds nothing.
    size_t trouve = o.size();
    for (size_t k = 0; k < o.size() && trouve == o.size(); ++k)
      for (const auto& [a, b] : en_cours)
        if ((o[k].first - 1 == a && o[k].second - 1 == b) ||
            (o[k].first - 1 == b && o[k].second - 1 == a)) {
          trouve = k;
          break;
        }
    // Earlier bouts are not revisited. With the order 1-4, 2-5 and the current pair (0 3), the
    // first entry matches, and 2-5, if open, adds "1 4 ".
    for (size_t k = trouve + 1; k < o.size(); ++k) {
      const int a = o[k].first - 1, b = o[k].second - 1;
      Alo* code = nieme(cellule_poule(p, a, b), 0);
      if (!code || code == sym("c")) {
        r += std::to_string(a) + " " + std::to_string(b) + " ";
        break;
      }
    }
  }
  return r;
}

bool garder_cote_tireurs(Alo* premier, Alo* second) {
  if (est_individuelle()) {
    const bool g1 = get_prop(premier, sym("lateralite")) == sym("gauche");
    const bool g2 = get_prop(second, sym("lateralite")) == sym("gauche");
    // Sides change only when the first is left-handed and the second is not.
    return !(g1 && !g2);
  }
  if (get_prop(competition_courante(), sym("placementTireurs")) != sym("droitier_a_droite"))
    return true;
  struct Compte {
    int presents = 0, droitiers = 0;
  };
  // The present members and those whose laterality is droite or inconnu.
  auto compter = [](Alo* equipe) {
    ComptesEquipe comptes;
    controle_equipe(equipe, false, false, comptes, 0);
    return Compte{comptes.membres, comptes.droitiers};
  };
  Compte a = compter(premier), b = compter(second);
  // The smaller team is completed with right-handers up to the size of the larger: 2 of 3 present
  // against a team of 4 becomes 3 of 4, and the team keeps the text "2/3 -> 3/4".
  const int m = std::max(a.presents, b.presents);
  auto noter = [m](Alo* equipe, Compte& c) {
    std::string t = std::to_string(c.droitiers) + "/" + std::to_string(c.presents);
    if (c.presents < m) {
      c.droitiers += m - c.presents;
      t += " -> " + std::to_string(c.droitiers) + "/" + std::to_string(m);
    }
    put_prop(equipe, StrToChaine(t), sym("droite"));
  };
  noter(premier, a);
  noter(second, b);
  return !(a.droitiers < b.droitiers);
}

}  // namespace valdore
