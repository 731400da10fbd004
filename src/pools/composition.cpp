#include "pools/composition.h"

#include "base/console.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/list_helpers.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace valdore {

bool cout_inferieur(const CoutPlacement& a, const CoutPlacement& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

int taille_max_poules(int n, int nombre_poules) {
  if (nombre_poules <= 0) return n;
  return (n + nombre_poules - 1) / nombre_poules;
}

int nombre_grandes_poules(int n, int nombre_poules) {
  return nombre_poules + n - nombre_poules * taille_max_poules(n, nombre_poules);
}

std::optional<std::string> valeur_critere_variante(Alo* entite, Alo* critere,
                                                   const VarianteLigue& variante) {
  Alo* ligue = est_objet(entite) ? get_prop(entite, critere) : nullptr;
  if (!ligue || !(est_objet(ligue) ||
                  (est_symbole(ligue) && est_objet(static_cast<Symbole*>(ligue)->valeur))))
    return std::nullopt;
  Alo* texte = get_prop(ligue, variante.cle);
  if (!texte) return std::nullopt;
  return minuscule_trim(AloToTexte(texte));
}

int nb_meme_critere(Alo* entite, const std::vector<Alo*>& poule, Alo* critere,
                    const VarianteLigue& variante) {
  if (!entite) return 0;
  Alo* v = est_objet(entite) ? get_prop(entite, critere) : nullptr;
  if (!v) return 0;
  const bool par_texte = variante.cle && critere == variante.champ_ligue;
  const std::optional<std::string> texte =
      par_texte ? valeur_critere_variante(entite, critere, variante) : std::nullopt;
  if (par_texte && !texte) return 0;
  int n = 0;
  for (Alo* membre : poule) {
    if (!membre) continue;  // an emptied slot counts for nothing
    if (par_texte) {
      if (valeur_critere_variante(membre, critere, variante) == texte) ++n;
    } else if (get_prop(membre, critere) == v) {
      ++n;
    }
  }
  return n;
}

namespace {

int taille(const std::vector<Alo*>& poule) {
  return static_cast<int>(
      std::count_if(poule.begin(), poule.end(), [](Alo* m) { return m != nullptr; }));
}

}  // namespace

CoutPlacement cout_placement_poule(Alo* entite, const std::vector<Alo*>& poule, int indice,
                                   int nombre_poules, const std::vector<Alo*>& criteres,
                                   const VarianteLigue& variante) {
  CoutPlacement c{0, 0, 0, 0, 0, 0};
  for (size_t k = 0; k < criteres.size() && k < 3; ++k)
    c[1 + k] = nb_meme_critere(entite, poule, criteres[k], variante);
  c[4] = taille(poule) + 1;
  c[5] = c[4] % 2 == 1 ? indice : nombre_poules - indice;
  return c;
}

int cout_placement(Alo* entite, const PoulesDeTravail& poules, int grandes, int taille_max,
                   const std::vector<Alo*>& criteres, const VarianteLigue& variante,
                   CoutPlacement& cout) {
  const int p = static_cast<int>(poules.size());
  int pleines_grandes = 0;
  for (const auto& poule : poules)
    if (taille(poule) >= taille_max) ++pleines_grandes;
  int meilleure = -1;
  const CoutPlacement plein{1, 0, 0, 0, 0, 0};
  for (int i = 0; i < p; ++i) {
    const int t = taille(poules[static_cast<size_t>(i)]);
    const bool pleine = t >= taille_max || (t >= taille_max - 1 && pleines_grandes >= grandes);
    const CoutPlacement c = pleine ? plein
                                   : cout_placement_poule(entite, poules[static_cast<size_t>(i)], i,
                                                          p, criteres, variante);
    if (pleine) continue;
    if (meilleure < 0 || cout_inferieur(c, cout)) {
      meilleure = i;
      cout = c;
    }
  }
  if (meilleure < 0) {
    cout = plein;
    return 0;
  }
  return meilleure;
}

namespace {

// The pool and slot where the entity sits, or (-1, -1).
std::pair<int, int> place_de(const PoulesDeTravail& poules, Alo* e) {
  for (size_t i = 0; i < poules.size(); ++i)
    for (size_t j = 0; j < poules[i].size(); ++j)
      if (poules[i][j] == e) return {static_cast<int>(i), static_cast<int>(j)};
  return {-1, -1};
}

}  // namespace

bool ameliorer_poules(bool effectuer, PoulesDeTravail& poules, int nombre_poules,
                      const CoutPlacement& meilleur_cout, int poule_choisie, Alo* candidat,
                      const CoutPlacement& cout_naturel, int poule_naturelle,
                      const VarianteLigue& variante, const std::vector<Alo*>& criteres,
                      const std::vector<Alo*>& places_du_groupe) {
  if (poule_naturelle < 0 || poule_naturelle >= static_cast<int>(poules.size())) return false;
  const auto& naturelle = poules[static_cast<size_t>(poule_naturelle)];
  for (Alo* x : places_du_groupe) {
    const auto [px, sx] = place_de(poules, x);
    if (px < 0 || px == poule_naturelle) continue;
    const CoutPlacement cout_x_naturel =
        cout_placement_poule(x, naturelle, poule_naturelle, nombre_poules, criteres, variante);
    const bool acceptable = poule_choisie != poule_naturelle
                                ? !cout_inferieur(cout_naturel, cout_x_naturel)
                                : cout_inferieur(cout_x_naturel, meilleur_cout);
    if (!acceptable) continue;
    std::vector<Alo*> sans_x = poules[static_cast<size_t>(px)];
    sans_x.erase(sans_x.begin() + sx);
    const CoutPlacement cout_w =
        cout_placement_poule(candidat, sans_x, px, nombre_poules, criteres, variante);
    const CoutPlacement cout_xx =
        cout_placement_poule(x, sans_x, px, nombre_poules, criteres, variante);
    if (cout_inferieur(cout_xx, cout_w)) continue;
    if (effectuer) {
      poules[static_cast<size_t>(px)][static_cast<size_t>(sx)] = candidat;
      poules[static_cast<size_t>(poule_naturelle)].push_back(x);
    }
    return true;
  }
  return false;
}

namespace {

// The placement works on small integers: each entrant's value of each criterion becomes an
// identifier (the same identifier for the same affiliation object, or for the same league
// text with the variant; -1 for none), so that counting a pool's members of one value reads
// no property. The answers are those of the functions above, over the same pools.
//
// Its cost stays near linear in the entrants for a given pool size: every entrant's place
// (pool, slot) is kept up to date instead of searched, the open pools stay in their order for
// nobody as one pool grows instead of being sorted again at each step, and the repair visits,
// in each line of the serpentine, only the pairs with a member in conflict in its own pool
// (the only pairs whose swap can lower the pairs), keeping those flags up to date as swaps
// change the pools.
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

  // From now on the pools that are not full are kept in the order of their cost for nobody
  // (fullness, size, serpentine), with J (taille_max) and L large pools. No two pools share
  // that cost, so the first pool of the smallest cost in index order is the first in this
  // order among those of the fewest conflicts.
  void ordonner(int grandes, int taille_max) {
    grandes_ = grandes;
    taille_max_ = taille_max;
    ordonne_ = true;
    pleines_ = 0;
    for (const auto& poule : poules_)
      if (static_cast<int>(poule.size()) >= taille_max_) ++pleines_;
    ouvertes_.clear();
    for (size_t k = 0; k < poules_.size(); ++k) ranger(k);
  }

  // cout_placement over the ordered pools.
  int meilleure(const Ids* id, size_t actifs, CoutPlacement& cout) const {
    if (ouvertes_.empty()) {
      cout = {1, 0, 0, 0, 0, 0};
      return 0;
    }
    int retenue = -1;
    for (const Ouverte& o : ouvertes_) {
      const size_t k = o.poule;
      const CoutPlacement c = cout_poule(id, k, actifs);
      if (retenue < 0 || cout_inferieur(c, cout)) {
        retenue = static_cast<int>(k);
        cout = c;
      }
      if (c[1] == 0 && c[2] == 0 && c[3] == 0) break;  // nothing later can cost less
    }
    return retenue;
  }

  // Whether the entrant shares an active criterion with a member of pool k.
  bool conflit_dans(const Ids& id, size_t k, size_t actifs) const {
    const auto c = conflits(id, k, actifs);
    return c[0] + c[1] + c[2] > 0;
  }

  void ajouter(size_t k, Alo* e) {
    if (ordonne_) ouvertes_.erase(cle(k));
    places_[e] = {k, poules_[k].size()};
    poules_[k].push_back(e);
    ids_poules_[k].push_back(ids(e));
    if (!ordonne_) return;
    if (static_cast<int>(poules_[k].size()) == taille_max_ && ++pleines_ == grandes_) {
      // Every large pool is full: a pool one short of the maximum is full too.
      for (size_t q = 0; q < poules_.size(); ++q)
        if (static_cast<int>(poules_[q].size()) >= taille_max_ - 1) ouvertes_.erase(cle(q));
    }
    ranger(k);
  }

  // The pool and slot where the entity sits, or (-1, -1).
  std::pair<int, int> place_de(Alo* e) const {
    const auto it = places_.find(e);
    if (it == places_.end()) return {-1, -1};
    return {static_cast<int>(it->second.first), static_cast<int>(it->second.second)};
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
      places_[w] = {static_cast<size_t>(px), static_cast<size_t>(sx)};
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

  // Each pass goes through the pairs (u, v), u before v, of each line in order, and swaps
  // the two when that lowers the pairs of their two pools, until a pass swaps nothing. A pair
  // of which neither member is in conflict in its own pool cannot lower them: such pairs are
  // passed over without being priced, by keeping the line's members in conflict (their
  // indices, in order) and walking, for a member without conflict, only those after it.
  int reparer(const std::vector<std::vector<Alo*>>& lignes) {
    if (criteres_.empty()) return 0;
    int echanges = 0;
    std::vector<char> en_conflit_ligne;
    std::vector<size_t> conflits_ligne;
    for (bool ameliore = true; ameliore && echanges < 10000;) {
      ameliore = false;
      for (const std::vector<Alo*>& ligne : lignes) {
        auto relever = [&] {
          en_conflit_ligne.assign(ligne.size(), 0);
          conflits_ligne.clear();
          for (size_t i = 0; i < ligne.size(); ++i) {
            const auto [pi, si] = place_de(ligne[i]);
            if (pi >= 0 && en_conflit(static_cast<size_t>(pi), static_cast<size_t>(si))) {
              en_conflit_ligne[i] = 1;
              conflits_ligne.push_back(i);
            }
          }
        };
        relever();
        if (conflits_ligne.empty()) continue;
        // The pair (u, v) is tried; answers whether the two were swapped.
        auto essayer = [&](size_t u, size_t v) {
          const auto [pa, sa] = place_de(ligne[u]);
          const auto [pb, sb] = place_de(ligne[v]);
          if (pa < 0 || pb < 0 || pa == pb) return false;
          const auto a = static_cast<size_t>(pa), b = static_cast<size_t>(pb);
          auto somme = [this](size_t x, size_t y) {
            const auto p = paires(x), q = paires(y);
            return std::array<int, 3>{p[0] + q[0], p[1] + q[1], p[2] + q[2]};
          };
          const auto avant = somme(a, b);
          permuter(a, static_cast<size_t>(sa), b, static_cast<size_t>(sb));
          if (somme(a, b) < avant) return true;
          permuter(a, static_cast<size_t>(sa), b, static_cast<size_t>(sb));
          return false;
        };
        for (size_t u = 0; u < ligne.size(); ++u) {
          for (size_t v = u + 1; v < ligne.size();) {
            if (!en_conflit_ligne[u]) {
              // The next member in conflict after v - 1.
              const auto it = std::lower_bound(conflits_ligne.begin(), conflits_ligne.end(), v);
              if (it == conflits_ligne.end()) break;
              v = *it;
            }
            if (essayer(u, v)) {
              ++echanges;
              ameliore = true;
              relever();
            }
            ++v;
          }
        }
      }
    }
    return echanges;
  }

  PoulesDeTravail& poules() { return poules_; }

 private:
  // An open pool by its cost for nobody: its size, then its serpentine index.
  struct Ouverte {
    int taille;
    int serpentin;
    size_t poule;
    bool operator<(const Ouverte& o) const {
      return taille != o.taille ? taille < o.taille : serpentin < o.serpentin;
    }
  };

  Ouverte cle(size_t k) const {
    const CoutPlacement c = cout_poule(nullptr, k, 0);
    return {c[4], c[5], k};
  }

  // Pool k among the open pools when it is not full.
  void ranger(size_t k) {
    const int t = static_cast<int>(poules_[k].size());
    if (t >= taille_max_ || (t >= taille_max_ - 1 && pleines_ >= grandes_)) return;
    ouvertes_.insert(cle(k));
  }

  void permuter(size_t a, size_t sa, size_t b, size_t sb) {
    std::swap(poules_[a][sa], poules_[b][sb]);
    std::swap(ids_poules_[a][sa], ids_poules_[b][sb]);
    places_[poules_[a][sa]] = {a, sa};
    places_[poules_[b][sb]] = {b, sb};
  }

  int nombre_;
  std::vector<Alo*> criteres_;
  VarianteLigue variante_;
  PoulesDeTravail poules_;
  std::vector<std::vector<Ids>> ids_poules_ =
      std::vector<std::vector<Ids>>(static_cast<size_t>(nombre_));
  std::unordered_map<Alo*, std::pair<size_t, size_t>> places_;
  bool ordonne_ = false;
  int grandes_ = 0, taille_max_ = 0, pleines_ = 0;
  std::set<Ouverte> ouvertes_;
  std::unordered_map<Alo*, Ids> ids_;
  std::unordered_map<Alo*, int> objets_;
  std::unordered_map<std::string, int> textes_;
};

}  // namespace

int reparer_lignes_serpentin(PoulesDeTravail& poules, const std::vector<std::vector<Alo*>>& lignes,
                             const std::vector<Alo*>& criteres, const VarianteLigue& variante) {
  std::vector<Alo*> c = criteres;
  if (c.size() > 3) c.resize(3);
  Repartiteur r(static_cast<int>(poules.size()), c, variante);
  for (size_t k = 0; k < poules.size(); ++k)
    for (Alo* e : poules[k]) r.ajouter(k, e);
  const int n = r.reparer(lignes);
  poules = std::move(r.poules());
  return n;
}

PoulesDeTravail repartir_dans_poules(Alo* lignes, const ParametresRepartition& p,
                                     std::vector<std::vector<Alo*>>* lignes_placees) {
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
  bool echange_note = false;
  if (!p.par_niveaux) r.ordonner(grandes, j);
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
    CoutPlacement cout_naturel{};
    const int naturelle = r.meilleure(nullptr, 0, cout_naturel);
    size_t gagnant = 0;
    int poule_gagnant = -1;
    CoutPlacement cout_gagnant{};
    // No candidate costs less than nobody in the natural pool, and one without a conflict
    // there costs just that: the first such candidate wins without the others being priced.
    bool libre = false;
    if (cout_naturel[0] == 0)
      for (size_t k = 0; !libre && k < groupe.size(); ++k)
        if (!r.conflit_dans(r.ids(groupe[k]), static_cast<size_t>(naturelle), actifs)) {
          gagnant = k;
          poule_gagnant = naturelle;
          cout_gagnant = cout_naturel;
          libre = true;
        }
    for (size_t k = 0; !libre && k < groupe.size(); ++k) {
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
      if (echange && !echange_note) {
        dvpt(texte("ameliorer_poules") + " -> oui automatique");
        echange_note = true;
      }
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

}  // namespace valdore
