#include "referees_pistes/referee_activity.h"

#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <array>
#include <map>

namespace valdore {

namespace {

Symbole* s(const char* n) { return StrToSym(n); }

const char* const candidates[] = {"@poules", "@t*", "@t64", "@t32", "@t16", "@t8", "@t4", "@t2", "@total"};
const char* const compteurs[] = {"poules",     "matches",    "finales",         "appeal",         "ref_remain",
                                 "ref_change", "vref_remain", "vref_change", "decision_remain", "decision_change"};

std::vector<std::string>& colonnes() {
  static std::vector<std::string> c;
  return c;
}

struct Comptes {
  std::map<Alo*, std::map<std::string, std::array<int, 3>>> colonnes;  // R V A
  std::map<Alo*, std::array<int, 3>> genres;  // poules, matches, finales
};

void compter(Comptes& k, Alo* arbitre, const std::string& colonne, int role) {
  if (!arbitre || !est_objet(arbitre)) return;
  ++k.colonnes[arbitre][colonne][static_cast<size_t>(role)];
  ++k.colonnes[arbitre]["@total"][static_cast<size_t>(role)];
}

std::vector<Alo*> liste_vec(Alo* l) {
  std::vector<Alo*> r;
  for (Alo* x = l; consp(x); x = cdr(x))
    if (car(x)) r.push_back(car(x));
  if (l && !consp(l)) r.push_back(l);
  return r;
}

}  // namespace

int marque_moins(int total, int moyenne) { return std::max(-2, std::min(0, total - moyenne - 5) / 10); }

const std::vector<std::string>& colonnes_activite() { return colonnes(); }

void marquer_arbitres_activite(int valeur) {
  Alo* l = liste_entites(s("arbitre"));
  for (Alo* x = l; consp(x); x = cdr(x)) {
    Alo* a = car(x);
    for (const char* c : compteurs) put_prop(a, valeur < 0 ? nullptr : IntToEnt(valeur), s(c));
    for (const char* c : candidates) put_prop(a, nullptr, s(c));
    for (const char* c : {"total", "moins", "requests_per_bout", "ratio_vref_agree", "ratio_decision_change"})
      put_prop(a, nullptr, s(c));
  }
  liberer_cellules(l);
  colonnes().clear();
}

Alo* calculer_activite_arbitres(int roles, bool ouvert, const PorteeActivite& exclus, bool construire) {
  marquer_arbitres_activite(0);
  Symbole* phase = nullptr;
  Symbole* etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  if (!phase || phase == s("debut")) return nullptr;
  Comptes k;
  int derniere = nb_tours_poules();
  if (phase == s("poules")) derniere = etape == s("constitution") ? tour - 1 : tour;
  for (int t = 1; t <= derniere; ++t) {
    if (std::find(exclus.tours_exclus.begin(), exclus.tours_exclus.end(), t) != exclus.tours_exclus.end()) continue;
    for (int n = 1; n <= nb_poules_tour(t); ++n) {
      Alo* p = get_poule(t, n, "liste_activite_arbitres");
      if (!p) continue;
      for (Alo* a : liste_vec(get_prop(p, s("arbitre")))) {
        if (roles != 2) ++k.genres[a][0];
        compter(k, a, "@poules", 0);
      }
      for (Alo* a : liste_vec(get_prop(p, s("arbitreVideo")))) {
        if (roles != 1) ++k.genres[a][0];
        compter(k, a, "@poules", 1);
      }
    }
  }
  if (phase != s("poules")) {
    const bool individuel = est_individuelle();
    for (Alo* nom : tableaux_actifs()) {
      const std::string n = AloToTexte(nom);
      if (std::find(exclus.tableaux_exclus.begin(), exclus.tableaux_exclus.end(), n) != exclus.tableaux_exclus.end())
        continue;
      Alo* t = get_tableau(nom);
      if (!t) continue;
      const size_t genre = get_prop(description_tableau_de(nom), s("finales")) ? 2 : 1;
      const int taille = get_prop_entier(t, s("taille"));
      std::string colonne = "@t*";
      if (!n.empty() && (n[0] == 'A' || n[0] == 'a') && taille <= 64)
        for (const char* c : candidates)
          if (std::string(c) == "@t" + std::to_string(taille)) colonne = c;
      for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) {
        Alo* mo = car(m);
        Alo* liste = get_prop(mo, s("match"));
        if (!est_competiteur(nieme(liste, 0)) || !est_competiteur(nieme(liste, 1))) continue;
        if (!ouvert && !nieme(liste, M_VAINQUEUR)) continue;
        int rang = 0;
        for (Alo* a : liste_vec(get_prop(mo, s("arbitre")))) {
          const int role = individuel && rang > 0 ? 2 : 0;
          if (role == 0 && roles != 2) ++k.genres[a][genre];
          compter(k, a, colonne, role);
          ++rang;
        }
        for (Alo* a : liste_vec(get_prop(mo, s("arbitreVideo")))) {
          if (roles != 1) ++k.genres[a][genre];
          compter(k, a, colonne, 1);
        }
      }
    }
  }
  // Write the counts; totals and shortfall marks over the referees considered.
  for (const auto& [a, g] : k.genres) {
    put_prop(a, IntToEnt(g[0]), s("poules"));
    put_prop(a, IntToEnt(g[1]), s("matches"));
    put_prop(a, IntToEnt(g[2]), s("finales"));
  }
  std::vector<std::string>& utilisees = colonnes();
  for (const char* c : candidates) {
    bool vue = false;
    for (const auto& [a, cols] : k.colonnes) {
      auto it = cols.find(c);
      if (it == cols.end()) continue;
      vue = true;
      put_prop(a, liste3(IntToEnt(it->second[0]), IntToEnt(it->second[1]), IntToEnt(it->second[2])), s(c));
    }
    if (vue) utilisees.push_back(c);
  }
  Alo* consideres = ouvert ? entites_presentes(s("arbitre")) : liste_entites(s("arbitre"));
  int somme = 0, nb = 0;
  for (Alo* x = consideres; consp(x); x = cdr(x)) {
    int total = 0;
    auto it = k.colonnes.find(car(x));
    if (it != k.colonnes.end()) {
      auto t = it->second.find("@total");
      if (t != it->second.end()) total = 10 * t->second[0] + 2 * t->second[1] + 2 * t->second[2];
    }
    put_prop(car(x), IntToEnt(total), s("total"));
    somme += total;
    ++nb;
  }
  const int moyenne = somme / std::max(1, nb);
  Alo* r = nullptr;
  for (Alo* x = consideres; consp(x); x = cdr(x)) {
    put_prop(car(x), IntToEnt(marque_moins(get_prop_entier(car(x), s("total")), moyenne)), s("moins"));
    if (!construire) continue;
    const bool actif = get_prop_entier(car(x), s("poules")) + get_prop_entier(car(x), s("matches")) +
                           get_prop_entier(car(x), s("finales")) > 0;
    if (ouvert || actif) r = cons(car(x), r);
  }
  liberer_cellules(consideres);
  return r;
}

}  // namespace valdore
