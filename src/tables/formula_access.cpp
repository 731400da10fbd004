#include "tables/formula_access.h"

#include "base/code_page.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "services/pool_services.h"

#include <algorithm>
#include <map>

namespace valdore {

namespace {

SourceFormuleTableaux& source() {
  static SourceFormuleTableaux s;
  return s;
}

std::vector<Alo*> lignes_table(const char* classe) {
  std::vector<Alo*> r;
  Alo* l = liste_entites(StrToSym(classe));
  for (Alo* c = l; c; c = cdr(c)) r.push_back(car(c));
  liberer_cellules(l);
  return r;
}

}  // namespace

void installer_source_formule(SourceFormuleTableaux s) { source() = std::move(s); }

Alo* ma_formule() { return val_symbole(TSYM(ma_formule)); }

int nb_tours_poules() {
  if (source().tours) return static_cast<int>(source().tours().size());
  return static_cast<int>(lignes_table("tour_de_poules").size());
}

std::vector<Alo*> suites_tableaux() {
  return source().suites ? source().suites() : lignes_table("suite_tableaux");
}

std::vector<Alo*> descriptions_tableaux() {
  std::vector<Alo*> d = source().descriptions ? source().descriptions()
                                              : lignes_table("description_tableau");
  std::stable_sort(d.begin(), d.end(), [](Alo* a, Alo* b) {
    const std::string sa = texte_atome(suite_du_nom_tableau(get_prop(a, sym_nom())));
    const std::string sb = texte_atome(suite_du_nom_tableau(get_prop(b, sym_nom())));
    if (sa != sb) return sa < sb;
    return get_prop_entier(a, TSYM(taille)) > get_prop_entier(b, TSYM(taille));
  });
  return d;
}

int nb_suites_tableaux() { return static_cast<int>(suites_tableaux().size()); }

Alo* suite_tableaux_de(Alo* serie) {
  if (!serie) return nullptr;
  const std::string voulu = minuscules(AloToTexte(serie));
  for (Alo* s : suites_tableaux()) {
    Alo* n = get_prop(s, TSYM(nomSy));
    if (!n) n = get_prop(s, sym_nom());
    if (minuscules(AloToTexte(n)) == voulu) return s;
  }
  return nullptr;
}

Alo* description_tableau_de(Alo* nom) {
  if (!nom) return nullptr;
  const std::string voulu = minuscules(AloToTexte(nom));
  for (Alo* d : source().descriptions ? source().descriptions() : lignes_table("description_tableau"))
    if (minuscules(AloToTexte(get_prop(d, sym_nom()))) == voulu) return d;
  return nullptr;
}

Symbole* nom_tableau(Alo* serie, int taille) {
  return StrToSym(AloToTexte(serie) + std::to_string(taille));
}

void decomposer_nom_tableau(Alo* nom, Symbole*& serie, int& taille) {
  serie = nullptr;
  taille = 0;
  const std::string t = AloToTexte(nom);
  if (t.empty()) return;
  serie = StrToSym(t.substr(0, 1));
  taille = StrToEnt(t.substr(1))->valeur;
}

Symbole* suite_du_nom_tableau(Alo* nom) {
  Symbole* s = nullptr;
  int t = 0;
  decomposer_nom_tableau(nom, s, t);
  return s;
}

std::string nom_majuscule(Alo* nom) { return majuscules(AloToTexte(nom)); }

bool memes_noms(Alo* a, Alo* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return minuscules(AloToTexte(a)) == minuscules(AloToTexte(b));
}

Alo* tableaux_suite(Alo* serie) { return get_prop(serie, TSYM(LesTableaux)); }

Alo* suite_de_tableau(Alo* nom) { return suite_tableaux_de(suite_du_nom_tableau(nom)); }

Alo* tableau_suivant(Alo* nom) {
  for (Alo* c = tableaux_suite(suite_de_tableau(nom)); c; c = cdr(c))
    if (memes_noms(car(c), nom)) return car(cdr(c));
  return nullptr;
}

Alo* dernier_tableau_de_suite(Alo* nom) {
  return dernier(tableaux_suite(suite_de_tableau(nom)));
}

bool est_dernier_tableau(Alo* nom) { return memes_noms(dernier_tableau_de_suite(nom), nom); }

bool suite_naturelle_serie(Alo* serie) {
  return get_prop(serie, TSYM(critere_constitution)) == TSYM(progression_naturelle);
}

bool suite_naturelle(Alo* nom) { return suite_naturelle_serie(suite_de_tableau(nom)); }

Alo* premier_tableau_des_battus(Alo* nom) {
  Alo* dest = get_prop(description_tableau_de(nom), TSYM(destination_battus));
  if (!dest) return nullptr;
  Alo* serie = suite_de_tableau(dest);
  if (!suite_naturelle_serie(serie)) return nullptr;
  return car(tableaux_suite(serie));
}

void exemptes_et_qualifies_tableau(Alo* nom, int& exemptes, int& vainqueurs) {
  Alo* d = description_tableau_de(nom);
  int taille = get_prop_entier(d, TSYM(taille));
  if (taille == 0) {
    Symbole* s = nullptr;
    decomposer_nom_tableau(nom, s, taille);
  }
  if (!est_dernier_tableau(nom)) {
    exemptes = 0;
    vainqueurs = taille / 2;
    return;
  }
  Alo* serie = suite_de_tableau(nom);
  exemptes = get_prop_entier(serie, TSYM(entites_exemptees));
  vainqueurs = std::max(get_prop_entier(serie, TSYM(qualifies)), 1);
}

std::string nom_phase_tableau(Alo* nom_ou_description) {
  Alo* d = est_objet(nom_ou_description) ? nom_ou_description
                                         : description_tableau_de(nom_ou_description);
  const std::string etendu = get_prop_texte(d, TSYM(nom_etendu));
  if (!etendu.empty()) return majuscule_initiale(etendu);
  return nom_majuscule(d ? get_prop(d, sym_nom()) : nom_ou_description);
}

bool avec_tableaux_par_niveau() { return get_prop(ma_formule(), TSYM(tableaux_par_niveau)) != nullptr; }

int nb_tableaux_par_niveau() { return get_prop_entier(ma_formule(), TSYM(tableaux_par_niveau)); }

int nb_entites_fin_poules() {
  std::vector<Alo*> tours = source().tours ? source().tours() : lignes_table("tour_de_poules");
  if (tours.empty()) return get_prop_entier(ma_formule(), TSYM(nombre_entites));
  return get_prop_entier(tours.back(), TSYM(entites_fin));
}

int puissance2_superieure(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

void etat_formule(Symbole*& etat, Symbole*& etat_tour, int& tour) {
  Alo* f = ma_formule();
  Alo* e = get_prop(f, TSYM(etat));
  etat = est_symbole(e) ? static_cast<Symbole*>(e) : TSYM(debut);
  Alo* t = get_prop(f, TSYM(etatTour));
  etat_tour = est_symbole(t) ? static_cast<Symbole*>(t) : nullptr;
  tour = get_prop_entier(f, TSYM(nutour));
}

bool fixer_etat_formule(Alo* etat, Alo* etat_tour, int tour) {
  if (estAuxiliaireOuDiapo()) return true;
  Alo* f = ma_formule();
  if (!f) return false;
  bool ecrit = false;
  if (get_prop(f, TSYM(etat)) != etat) {
    put_prop(f, etat, TSYM(etat));
    ecrit = true;
  }
  if (get_prop(f, TSYM(etatTour)) != etat_tour) {
    put_prop(f, etat_tour, TSYM(etatTour));
    ecrit = true;
  }
  if (get_prop_entier(f, TSYM(nutour)) != tour || !get_prop(f, TSYM(nutour))) {
    put_prop(f, IntToEnt(tour), TSYM(nutour));
    ecrit = true;
  }
  if (ecrit) marquer_modifiee();
  return ecrit;
}

bool avant_tableaux() {
  if (nb_suites_tableaux() == 0) return true;
  Symbole *etat = nullptr, *sous = nullptr;
  int tour = 0;
  etat_formule(etat, sous, tour);
  if (etat == TSYM(debut) || etat == TSYM(poules)) return true;
  return etat == TSYM(tableaux) && sous == TSYM(constitution);
}

void verifier_formule_et_activer(const std::vector<Alo*>& actifs) {
  for (Alo* d : descriptions_tableaux()) {
    Alo* nom = get_prop(d, sym_nom());
    const bool actif = std::any_of(actifs.begin(), actifs.end(), [&](Alo* a) { return memes_noms(a, nom); });
    if (!actif) put_prop(d, sym_vrai(), TSYM(inactif));
  }
}

std::string libelle_classe_competiteurs() { return texte(AloToTexte(table_competiteurs())); }

std::string texte_il_y_a(int dans, int entrants, int exemptes) {
  std::string t = message_nombre("il_y_a", table_competiteurs(), dans, nullptr);
  if (exemptes > 0) {
    Alo* a = liste1(IntToEnt(entrants));
    t += " (" + message("au_depart", a) + ", " +
         message_nombre("il_y_a", table_competiteurs(), exemptes, nullptr) + " " + texte("exempte") + ")";
    liberer(a);
  }
  return t;
}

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

int barrage_interne(bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                    const std::string&, const std::string&, const std::string&, int coupe) {
  ok = true;
  if (coupe <= 0) return coupe;
  for (Alo* c = lignes; c; c = cdr(c)) {
    Alo* l = car(c);
    if (services_poules().est_hors_combat(car(l))) continue;
    if (nieme_entier(l, 1) > coupe) break;
    rplaca(l, bon);
  }
  return coupe;
}

}  // namespace

void installer_port_classements(PortClassements p) { port() = std::move(p); }

Alo* classement_stocke(const std::string& nom) {
  if (port().lire) return port().lire(nom);
  auto it = store_interne().find(nom);
  return it == store_interne().end() ? nullptr : it->second;
}

Alo* classement_origine() { return port().classement_origine ? port().classement_origine() : nullptr; }

void enregistrer_classement(const std::string& nom, int tour, Alo* lignes) {
  if (port().enregistrer) {
    port().enregistrer(nom, tour, lignes);
    return;
  }
  Alo*& place = store_interne()[nom];
  if (place == lignes) return;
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

void vider_classements_internes() {
  for (auto& [nom, lignes] : store_interne()) dereferencer(lignes);
  store_interne().clear();
}

}  // namespace valdore
