/*
 * Reads the series and table descriptions of the formula, and reaches the stored rankings through
 * a replaceable port. Each ranking call checks its port member when it runs and falls back on the
 * built-in store or barrage if that member is empty; the ranking by origin is then nil. Port and
 * built-in store are separate state: installing a port moves no ranking already kept here, and
 * classement_stocke stops looking in the built-in store once lire is set.
 */
#include "tables/formula_access.h"

#include "base/code_page.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "services/pool_services.h"

#include <algorithm>
#include <map>

namespace valdore {

namespace {

// Only the cells of the list are freed; the row entities outlive it and are borrowed by the
// caller.
std::vector<Alo*> lignes_table(const char* classe) {
  std::vector<Alo*> r;
  Alo* l = liste_entites(StrToSym(classe));
  for (Alo* c = l; c; c = cdr(c)) r.push_back(car(c));
  liberer_cellules(l);
  return r;
}

}  // namespace

std::vector<Alo*> suites_tableaux() { return lignes_table("suite_tableaux"); }

std::vector<Alo*> descriptions_tableaux() {
  std::vector<Alo*> d = lignes_table("description_tableau");
  std::stable_sort(d.begin(), d.end(), [](Alo* a, Alo* b) {
    const std::string sa = texte_atome(suite_du_nom_tableau(get_prop(a, sym_nom())));
    const std::string sb = texte_atome(suite_du_nom_tableau(get_prop(b, sym_nom())));
    if (sa != sb) return sa < sb;
    return get_prop_entier(a, TSYM(taille)) > get_prop_entier(b, TSYM(taille));
  });
  return d;
}

std::string nom_majuscule(Alo* nom) { return majuscules(AloToTexte(nom)); }

// Two nil names count as the same, while a single nil name matches nothing.
bool memes_noms(Alo* a, Alo* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return minuscules(AloToTexte(a)) == minuscules(AloToTexte(b));
}

Alo* tableaux_suite(Alo* serie) { return get_prop(serie, TSYM(LesTableaux)); }

bool avant_tableaux() {
  if (nb_suites_tableaux() == 0) return true;
  Symbole *etat = nullptr, *sous = nullptr;
  int tour = 0;
  etat_formule(etat, sous, tour);
  if (etat == TSYM(debut) || etat == TSYM(poules)) return true;
  return etat == TSYM(tableaux) && sous == TSYM(constitution);
}

// This only sets the mark: a listed table that is already inactive stays so, and an empty list
// makes every description inactive.
void verifier_formule_et_activer(const std::vector<Alo*>& actifs) {
  for (Alo* d : descriptions_tableaux()) {
    Alo* nom = get_prop(d, sym_nom());
    const bool actif =
        std::any_of(actifs.begin(), actifs.end(), [&](Alo* a) { return memes_noms(a, nom); });
    if (!actif) put_prop(d, sym_vrai(), TSYM(inactif));
  }
}

std::string libelle_classe_competiteurs() { return texte(AloToTexte(table_competiteurs())); }

// ---- rankings ----

namespace {

PortClassements& port() {
  static PortClassements p;
  return p;
}

std::map<std::string, Alo*>& store_interne() {
  static std::map<std::string, Alo*> m;
  return m;
}

// Expects rows in ascending rank, because the walk stops at the first row past the cut that is not
// hors combat. With a cut of 8 and ranks 7, 8, 8, 10, the first three rows get the good status and
// 8 is returned. The bad status is not written, so later rows keep theirs, and a cut of 0 or less
// changes nothing.
int barrage_interne(bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                    const std::string&, const std::string&, const std::string&, int coupe) {
  ok = true;
  if (coupe <= 0) return coupe;
  for (Alo* c = lignes; c; c = cdr(c)) {
    Alo* l = car(c);
    // A competitor hors combat keeps his status even when ranked within the cut.
    if (services_poules().est_hors_combat(car(l))) continue;
    if (nieme_entier(l, 1) > coupe) break;
    rplaca(l, bon);
  }
  return coupe;
}

}  // namespace

void installer_port_classements(PortClassements p) {
  noter_couture("installer_port_classements", true,
                membres_vides({{"lire", static_cast<bool>(p.lire)},
                               {"enregistrer", static_cast<bool>(p.enregistrer)},
                               {"classement_origine", static_cast<bool>(p.classement_origine)},
                               {"barrage", static_cast<bool>(p.barrage)}}));
  port() = std::move(p);
}

[[maybe_unused]] const bool instantane_port_classements =
    enregistrer_instantane_couture("installer_port_classements", instantane_stockage(&port));

Alo* classement_stocke(const std::string& nom) {
  if (port().lire) return port().lire(nom);
  auto it = store_interne().find(nom);
  return it == store_interne().end() ? nullptr : it->second;
}

Alo* classement_origine() {
  return port().classement_origine ? port().classement_origine() : nullptr;
}

void stocker_classement(const std::string& nom, int tour, Alo* lignes) {
  if (port().enregistrer) {
    port().enregistrer(nom, tour, lignes);
    return;
  }
  Alo*& place = store_interne()[nom];
  if (place == lignes) return;
  // The new rows gain their reference before the old ones lose theirs, in case the old ranking
  // held the last one on the new.
  incr_compte(lignes);
  Alo* ancien = place;
  place = lignes;
  if (ancien) dereferencer(ancien);
}

int traiter_barrage(bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                    const std::string& cle_mauvais, const std::string& cle_bon,
                    const std::string& legende, int coupe) {
  if (port().barrage)
    return port().barrage(demander, lignes, ok, mauvais, bon, cle_mauvais, cle_bon, legende, coupe);
  return barrage_interne(demander, lignes, ok, mauvais, bon, cle_mauvais, cle_bon, legende, coupe);
}

// Clearing the map drops only pointers, so each reference is given back first; rows borrowed
// earlier from the built-in store may be freed by this.
void vider_classements_internes() {
  for (auto& [nom, lignes] : store_interne()) dereferencer(lignes);
  store_interne().clear();
}

}  // namespace valdore
