// The composition as it was first written, kept as the reference that the faster one must
// match draw for draw: each step re-sorts the open pools, finds an entrant's place by scanning
// every pool, and the repair tries every pair of every line of the serpentine on each pass.
// Its cost grows with the cube of the entrants; the composition tests and the composition
// benchmark compare its pools with those of repartir_dans_poules on seeded draws.
#pragma once

#include "base/text_helpers.h"
#include "lang/list_helpers.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/composition.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace valdore::essai {

namespace reference {

using Ids = std::array<int, 3>;

class Repartiteur {
 public:
  Repartiteur(int nombre, const std::vector<Alo*>& criteres, const VarianteLigue& variante)
      : nombre_(nombre),
        criteres_(criteres),
        variante_(variante),
        poules_(static_cast<size_t>(nombre)) {}

  const Ids& ids(Alo* e) {
    auto it = ids_.find(e);
    if (it != ids_.end()) return it->second;
    Ids r{-1, -1, -1};
    for (size_t k = 0; k < criteres_.size(); ++k) {
      Alo* v = est_objet(e) ? get_prop(e, criteres_[k]) : nullptr;
      if (!v) continue;
      if (variante_.cle && criteres_[k] == variante_.champ_ligue) {
        const std::optional<std::string> t = valeur_critere_variante(e, criteres_[k], variante_);
        if (!t) continue;
        r[k] = textes_.emplace(*t, static_cast<int>(textes_.size() + objets_.size())).first->second;
      } else {
        r[k] = objets_.emplace(v, static_cast<int>(textes_.size() + objets_.size())).first->second;
      }
    }
    return ids_.emplace(e, r).first->second;
  }

  // Same-value members of pool k for each active criterion.
  std::array<int, 3> conflits(const Ids& id, size_t k, size_t actifs, int sauf = -1) const {
    std::array<int, 3> c{0, 0, 0};
    const auto& membres = ids_poules_[k];
    for (size_t m = 0; m < membres.size(); ++m) {
      if (static_cast<int>(m) == sauf) continue;
      for (size_t q = 0; q < actifs; ++q)
        if (id[q] >= 0 && membres[m][q] == id[q]) ++c[q];
    }
    return c;
  }

  CoutPlacement cout_poule(const Ids* id, size_t k, size_t actifs, int sauf = -1) const {
    CoutPlacement c{0, 0, 0, 0, 0, 0};
    if (id) {
      const auto cf = conflits(*id, k, actifs, sauf);
      c[1] = cf[0];
      c[2] = cf[1];
      c[3] = cf[2];
    }
    c[4] = static_cast<int>(poules_[k].size()) - (sauf >= 0 ? 1 : 0) + 1;
    c[5] = c[4] % 2 == 1 ? static_cast<int>(k) : nombre_ - static_cast<int>(k);
    return c;
  }

  // The pools that are not full, in the order of their cost for nobody (fullness, size,
  // serpentine): no two pools share that cost, so the first pool of the smallest cost in
  // index order is the first in this order among those of the fewest conflicts.
  void ordonner(int grandes, int taille_max) {
    int pleines = 0;
    for (const auto& poule : poules_)
      if (static_cast<int>(poule.size()) >= taille_max) ++pleines;
    ordre_.clear();
    for (size_t k = 0; k < poules_.size(); ++k) {
      const int t = static_cast<int>(poules_[k].size());
      if (t >= taille_max || (t >= taille_max - 1 && pleines >= grandes)) continue;
      ordre_.push_back(k);
    }
    std::sort(ordre_.begin(), ordre_.end(), [this](size_t a, size_t b) {
      return cout_inferieur(cout_poule(nullptr, a, 0), cout_poule(nullptr, b, 0));
    });
  }

  // cout_placement over the ordered pools.
  int meilleure(const Ids* id, size_t actifs, CoutPlacement& cout) const {
    if (ordre_.empty()) {
      cout = {1, 0, 0, 0, 0, 0};
      return 0;
    }
    int retenue = -1;
    for (size_t k : ordre_) {
      const CoutPlacement c = cout_poule(id, k, actifs);
      if (retenue < 0 || cout_inferieur(c, cout)) {
        retenue = static_cast<int>(k);
        cout = c;
      }
      if (c[1] == 0 && c[2] == 0 && c[3] == 0) break;  // nothing later can cost less
    }
    return retenue;
  }

  void ajouter(size_t k, Alo* e) {
    poules_[k].push_back(e);
    ids_poules_[k].push_back(ids(e));
  }

  std::pair<int, int> place_de(Alo* e) const {
    for (size_t i = 0; i < poules_.size(); ++i)
      for (size_t j = 0; j < poules_[i].size(); ++j)
        if (poules_[i][j] == e) return {static_cast<int>(i), static_cast<int>(j)};
    return {-1, -1};
  }

  // ameliorer_poules over the identifiers.
  bool echanger(const CoutPlacement& meilleur, int choisie, Alo* w, const CoutPlacement& naturel,
                int nat, size_t actifs, const std::vector<Alo*>& places) {
    if (nat < 0 || nat >= nombre_) return false;
    const Ids& iw = ids(w);
    for (Alo* x : places) {
      const auto [px, sx] = place_de(x);
      if (px < 0 || px == nat) continue;
      const Ids& ix = ids(x);
      const CoutPlacement cx_nat = cout_poule(&ix, static_cast<size_t>(nat), actifs);
      const bool acceptable =
          choisie != nat ? !cout_inferieur(naturel, cx_nat) : cout_inferieur(cx_nat, meilleur);
      if (!acceptable) continue;
      const CoutPlacement cw = cout_poule(&iw, static_cast<size_t>(px), actifs, sx);
      const CoutPlacement cxx = cout_poule(&ix, static_cast<size_t>(px), actifs, sx);
      if (cout_inferieur(cxx, cw)) continue;
      poules_[static_cast<size_t>(px)][static_cast<size_t>(sx)] = w;
      ids_poules_[static_cast<size_t>(px)][static_cast<size_t>(sx)] = iw;
      ajouter(static_cast<size_t>(nat), x);
      return true;
    }
    return false;
  }

  // Same-value pairs of pool k, the first criterion weighing most.
  std::array<int, 3> paires(size_t k) const {
    std::array<int, 3> n{0, 0, 0};
    const auto& m = ids_poules_[k];
    for (size_t a = 0; a < m.size(); ++a)
      for (size_t b = a + 1; b < m.size(); ++b)
        for (size_t q = 0; q < criteres_.size(); ++q)
          if (m[a][q] >= 0 && m[a][q] == m[b][q]) ++n[q];
    return n;
  }

  bool en_conflit(size_t k, size_t slot) const {
    const auto c = conflits(ids_poules_[k][slot], k, criteres_.size(), static_cast<int>(slot));
    return c[0] + c[1] + c[2] > 0;
  }

  int reparer(const std::vector<std::vector<Alo*>>& lignes) {
    if (criteres_.empty()) return 0;
    int echanges = 0;
    for (bool ameliore = true; ameliore && echanges < 10000;) {
      ameliore = false;
      for (const std::vector<Alo*>& ligne : lignes) {
        for (size_t u = 0; u < ligne.size(); ++u) {
          for (size_t v = u + 1; v < ligne.size(); ++v) {
            const auto [pa, sa] = place_de(ligne[u]);
            const auto [pb, sb] = place_de(ligne[v]);
            if (pa < 0 || pb < 0 || pa == pb) continue;
            const auto a = static_cast<size_t>(pa), b = static_cast<size_t>(pb);
            // Two entrants without a conflict in their own pools cannot lower the pairs.
            if (!en_conflit(a, static_cast<size_t>(sa)) && !en_conflit(b, static_cast<size_t>(sb)))
              continue;
            auto somme = [this](size_t x, size_t y) {
              const auto p = paires(x), q = paires(y);
              return std::array<int, 3>{p[0] + q[0], p[1] + q[1], p[2] + q[2]};
            };
            const auto avant = somme(a, b);
            permuter(a, static_cast<size_t>(sa), b, static_cast<size_t>(sb));
            if (somme(a, b) < avant) {
              ++echanges;
              ameliore = true;
            } else {
              permuter(a, static_cast<size_t>(sa), b, static_cast<size_t>(sb));
            }
          }
        }
      }
    }
    return echanges;
  }

  PoulesDeTravail& poules() { return poules_; }

 private:
  void permuter(size_t a, size_t sa, size_t b, size_t sb) {
    std::swap(poules_[a][sa], poules_[b][sb]);
    std::swap(ids_poules_[a][sa], ids_poules_[b][sb]);
  }

  int nombre_;
  std::vector<Alo*> criteres_;
  VarianteLigue variante_;
  PoulesDeTravail poules_;
  std::vector<std::vector<Ids>> ids_poules_ =
      std::vector<std::vector<Ids>>(static_cast<size_t>(nombre_));
  std::vector<size_t> ordre_;
  std::unordered_map<Alo*, Ids> ids_;
  std::unordered_map<Alo*, int> objets_;
  std::unordered_map<std::string, int> textes_;
};

}  // namespace reference

// Today's pools for the draw (the shared random source as the caller seeded it), with the
// repair; with lignes_placees the entrants of each line of the serpentine.
inline PoulesDeTravail repartir_dans_poules_reference(
    Alo* lignes, const ParametresRepartition& p,
    std::vector<std::vector<Alo*>>* lignes_placees = nullptr) {
  using reference::Repartiteur;
  const int nombre = std::max(1, p.nombre_poules);
  std::vector<Alo*> rangees;
  for (Alo* l = lignes; consp(l); l = cdr(l)) rangees.push_back(car(l));
  const int n = static_cast<int>(rangees.size());
  const int j = taille_max_poules(n, nombre);
  const int grandes = nombre_grandes_poules(n, nombre);
  std::vector<Alo*> criteres = p.criteres;
  if (criteres.size() > 3) criteres.resize(3);
  Repartiteur r(nombre, criteres, p.variante);
  std::vector<Alo*> groupe, places;
  size_t suivante = 0;
  int niveau = 0;
  // The entrants by line of the serpentine (the P placements of each line), for the repair.
  std::vector<std::vector<Alo*>> lignes_serpentin;
  auto noter_place = [&](int i, Alo* e) {
    if (p.limite > 0 && i > p.limite) return;
    const auto ligne = static_cast<size_t>((i - 1) / nombre);
    if (lignes_serpentin.size() <= ligne) lignes_serpentin.resize(ligne + 1);
    lignes_serpentin[ligne].push_back(e);
  };
  for (int i = 1; i <= n; ++i) {
    if (groupe.empty()) {
      // The next rows of (loosely) the same rank, drawn at random when there are several.
      Alo* rang = nieme(rangees[suivante], 1);
      while (suivante < rangees.size() && egal_souple_alo(nieme(rangees[suivante], 1), rang))
        groupe.push_back(nieme(rangees[suivante++], 2));
      if (groupe.size() > 1)
        tirage_au_sort(groupe, 0, static_cast<int>(groupe.size()) - 1,
                       "composition rank " + AloToTexte(rang), false);
      places.clear();
    }
    if (p.par_niveaux) {
      auto pleine = [&](int l) {
        const int t = static_cast<int>(r.poules()[static_cast<size_t>(l)].size());
        return l < grandes ? t >= j : t >= j - 1;
      };
      while (niveau < nombre - 1 && pleine(niveau)) ++niveau;
      r.ajouter(static_cast<size_t>(niveau), groupe.front());
      places.push_back(groupe.front());
      groupe.erase(groupe.begin());
      continue;
    }
    const size_t actifs = p.limite > 0 && i > p.limite ? 0 : criteres.size();
    r.ordonner(grandes, j);
    CoutPlacement cout_naturel{};
    const int naturelle = r.meilleure(nullptr, 0, cout_naturel);
    size_t gagnant = 0;
    int poule_gagnant = -1;
    CoutPlacement cout_gagnant{};
    for (size_t k = 0; k < groupe.size(); ++k) {
      CoutPlacement c{};
      const int pk = r.meilleure(&r.ids(groupe[k]), actifs, c);
      if (poule_gagnant < 0 || cout_inferieur(c, cout_gagnant)) {
        gagnant = k;
        poule_gagnant = pk;
        cout_gagnant = c;
      }
      // No candidate can cost less than nobody in the natural pool: the first that does wins.
      if (!cout_inferieur(cout_naturel, cout_gagnant)) break;
    }
    Alo* w = groupe[gagnant];
    bool echange = false;
    if (!places.empty() &&
        (poule_gagnant != naturelle || cout_inferieur(cout_naturel, cout_gagnant))) {
      echange = r.echanger(cout_gagnant, poule_gagnant, w, cout_naturel, naturelle, actifs, places);
    }
    if (!echange) r.ajouter(static_cast<size_t>(poule_gagnant), w);
    groupe.erase(groupe.begin() + static_cast<std::ptrdiff_t>(gagnant));
    places.push_back(w);
    noter_place(i, w);
  }
  // A placement made one entrant at a time can leave two entrants of one club in a pool
  // where a swap with an entrant of the same line of the serpentine would part them: such
  // swaps are made, as long as they lower the same-criterion pairs.
  if (!p.par_niveaux) r.reparer(lignes_serpentin);
  if (lignes_placees) *lignes_placees = std::move(lignes_serpentin);
  return std::move(r.poules());
}

}  // namespace valdore::essai
