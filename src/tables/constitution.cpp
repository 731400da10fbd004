#include "tables/constitution.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/journal.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/list_helpers.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "pools/formula.h"
#include "pools/pool_round_entry.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "tables/formula_access.h"
#include "tables/placement.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_rankings.h"
#include "tables/table_store.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <unordered_map>

namespace valdore {

namespace {

bool en_cours = false;
std::string dernier_en_erreur;
// Ties are ordered by hand (the menu used) rather than drawn.
bool exaequos_main = false;

Alo* ligne4(Alo* statut, Alo* rang, Alo* entite, Alo* rang_copie) {
  return liste4(statut, rang, entite, rang_copie);
}

std::string nom_entite(Alo* e) { return get_prop_texte(e, sym_nom()); }

Alo* statut_entite(Alo* e) { return get_prop(e, TSYM(status)); }

bool hors_combat(Alo* statut) {
  return statut == TSYM(abandon) || statut == TSYM(forfait) || statut == TSYM(exclusion) ||
         services_poules().est_hors_combat(statut);
}

Alo* liste_de(const std::vector<Alo*>& v) {
  Alo* l = nullptr;
  for (auto it = v.rbegin(); it != v.rend(); ++it) l = cons(*it, l);
  return l;
}

std::vector<Alo*> vecteur_de(Alo* l) {
  std::vector<Alo*> v;
  for (Alo* c = l; c; c = cdr(c)) v.push_back(car(c));
  return v;
}

// Group (column 0), then rank, then name; equal names keep their order.
void trier_groupe_rang_nom(std::vector<Alo*>& lignes) {
  std::stable_sort(lignes.begin(), lignes.end(), [](Alo* a, Alo* b) {
    const int ga = nieme_entier(a, 0), gb = nieme_entier(b, 0);
    if (ga != gb) return ga < gb;
    // A row without a rank (a loser by forfeit) comes after the ranked ones.
    const int ra = nieme(a, 1) ? nieme_entier(a, 1) : INT_MAX;
    const int rb = nieme(b, 1) ? nieme_entier(b, 1) : INT_MAX;
    if (ra != rb) return ra < rb;
    return nom_entite(nieme(a, 2)) < nom_entite(nieme(b, 2));
  });
}

// The competitor enters the table despite his status, which becomes normal (the message
// names him by name and first name).
void statut_a_pour_tableaux(Alo* entite) {
  information(message_args("a_pour_status",
                           {StrToChaine(nom_prenom_texte(entite)), statut_entite(entite)}) +
              "\r" + texte("quand_meme_dans_tab") + "\r" + texte("mettre_abandon_match"));
  changer_statut(entite, TSYM(normal));
}

// The competitors left out: their lines in the help window, and a warning with their count.
void statut_non_pris_tableaux(int nombre, const std::string& lignes) {
  afficher_texte_aide(lignes);
  avertissement(
      message_args(est_par_equipes() ? "eq_pas_pris" : "tir_pas_pris", {IntToEnt(nombre)}) + "\r" +
      majuscule_initiale(texte("changer_statut")));
}

}  // namespace

bool constitution_en_cours() { return en_cours; }

void bornes_classement_initial(std::vector<int>& coupes, int& plus_large_fin) {
  std::set<int> valeurs;
  plus_large_fin = 0;
  for (Alo* s : suites_tableaux())
    for (Alo* c = get_prop(s, TSYM(origines)); c; c = cdr(c)) {
      Alo* o = car(c);
      if (car(o) != TSYM(classement_initial)) continue;
      const int de = EntToInt(cadr(o));
      const int a = EntToInt(caddr(o));
      if (de != 1) valeurs.insert(de);
      valeurs.insert(a + 1);
      plus_large_fin = std::max(plus_large_fin, a + 1);
    }
  coupes.assign(valeurs.begin(), valeurs.end());
  if (!coupes.empty()) coupes.pop_back();
}

Alo* classement_initial_tableaux(bool& ok) {
  ok = false;
  // New rows (status, rank, entity): the exempted of the pools are qualified here.
  Alo* lignes = nullptr;
  if (nb_tours_poules() > 0) {
    // With a progressive entry, those who enter the tables directly come first and the
    // ranks of the pools follow theirs.
    int decalage = 0;
    if (get_prop(formule_courante(), TSYM(entree_progressive)) == TSYM(oui)) {
      lignes = classement_origine();
      if (!lignes) return nullptr;
      decalage = longueur(lignes);
    }
    // The qualified of the pools, exempted ones included, after the direct entrants; those
    // who withdrew since are left out (and reported), the ranks closed up behind them.
    lignes = nconc(lignes, appliquer_statuts_qualifies(classement_stocke("clas_fin_poules"), false,
                                                       decalage, true));
  } else {
    lignes = classement_origine();
  }
  if (!lignes) {
    attention("0 " + libelle_classe_competiteurs());
    return nullptr;
  }
  std::vector<int> coupes;
  int fin = 0;
  bornes_classement_initial(coupes, fin);
  const int n = longueur(lignes);
  if (fin - 1 < n) {
    attention(message_nombre("il_y_a", table_competiteurs(), n, nullptr) + "\r" +
              message_args("tableau_prevu", {IntToEnt(fin - 1)}) + "\r" + texte("revoir_formule"));
    liberer(lignes);
    return nullptr;
  }
  bool tout_ok = true;
  for (int c : coupes) {
    bool b = true;
    traiter_barrage(false, lignes, b, TSYM(q), TSYM(x), "non_exemptes", "exempte",
                    message_args("barrage_tableau", {IntToEnt(c - 1)}), c - 1);
    tout_ok = tout_ok && b;
  }
  if (!tout_ok) {
    liberer(lignes);
    return nullptr;
  }
  ok = true;
  stocker_classement("clastab_initial", 100, lignes);
  return lignes;
}

int qualifies_du_tableau(bool verifier_exaequos, Alo* nom, Alo*& elimines, Alo*& coupes,
                         Alo*& qualifies, Alo*& exemptes, bool strict) {
  elimines = coupes = qualifies = exemptes = nullptr;
  afficher_texte_aide("");
  Alo* initial = clastab_initial();
  Alo* t = get_tableau(nom);
  std::vector<Alo*> q, e;
  std::string rapport;
  int non_pris = 0;
  bool sorties_lues = false;
  std::map<Alo*, Alo*> sorties;
  // The rank of each entity in the initial ranking (its first row there; nil when it is not
  // there), indexed at the first need rather than searched for every competitor.
  std::unordered_map<Alo*, Alo*> rangs_initiaux;
  bool rangs_lus = false;
  auto rang_initial = [&](Alo* x) -> Alo* {
    if (!rangs_lus) {
      for (Alo* c = initial; c; c = cdr(c))
        rangs_initiaux.emplace(nieme(car(c), 2), nieme(car(c), 1));
      rangs_lus = true;
    }
    const auto it = rangs_initiaux.find(x);
    return it == rangs_initiaux.end() ? nullptr : it->second;
  };
  for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
    Alo* l = liste_match(car(c));
    for (int p : {M_TIREUR1, M_TIREUR2}) {
      Alo* x = nieme(l, p);
      if (!est_competiteur(x)) continue;
      Alo* statut_match = nieme(l, p + 2);
      if (!strict && statut_match == TSYM(exclusion)) continue;
      if (strict) {
        if (hors_combat(statut_match)) continue;
        if (hors_combat(statut_entite(x))) {
          // Left out; reported unless the status comes from a later bout of the tables
          // (an exclusion typed there), which is no surprise to the operator.
          if (!sorties_lues) {
            sorties = sorties_par_statut_tableaux();
            sorties_lues = true;
          }
          if (!sorties.count(x)) {
            ++non_pris;
            rapport += message_args("a_pour_status",
                                    {StrToChaine(nom_prenom_texte(x)), statut_entite(x)}) +
                       "\r";
          }
          continue;
        }
      }
      Alo* rang = rang_initial(x);
      if (!strict && statut_match == TSYM(forfait))
        e.push_back(ligne4(TSYM(e), nullptr, x, nullptr));
      else if (vainqueur_match(l) == x)
        q.push_back(ligne4(TSYM(q), rang, x, rang));
      else
        e.push_back(ligne4(TSYM(e), rang, x, rang));
    }
  }
  if (strict && non_pris > 0) statut_non_pris_tableaux(non_pris, rapport);
  int resultat = 1;
  std::vector<Alo*> x_lignes, cut;
  if (est_dernier_tableau(nom)) {
    int nx = 0, k = 0;
    exemptes_et_qualifies_tableau(nom, nx, k);
    Alo* d = description_tableau_de(nom);
    Alo* compe = competition_courante();
    if (nx == 0 && k < 2 && get_prop_entier(d, TSYM(rang_premier_vainqueur)) == 1 &&
        !get_prop(compe, TSYM(Svainqueur))) {
      put_prop(compe, sym_vrai(), TSYM(Svainqueur));
      marquer_modifiee();
    }
    Alo* serie = suite_du_tableau(nom);
    for (Alo* c = get_prop(get_tableau(premier_tableau_actif(serie)), TSYM(exempte)); c; c = cdr(c))
      x_lignes.push_back(ligne4(TSYM(x), nieme(car(c), 1), nieme(car(c), 2), nieme(car(c), 1)));
    const int taille = get_prop_entier(t, TSYM(taille));
    if (k < taille / 2 && static_cast<int>(q.size()) > k) {
      for (Alo* l : q) {
        // Sorted by group (none here), rank and name.
        Alo* cel = l;
        rplaca(cel, IntToEnt(0));
      }
      trier_groupe_rang_nom(q);
      for (Alo* l : q) rplaca(l, TSYM(q));
      int fin = k;
      const int rang_k = k > 0 ? nieme_entier(q[static_cast<size_t>(k - 1)], 1) : 0;
      while (k > 0 && fin < static_cast<int>(q.size()) &&
             nieme_entier(q[static_cast<size_t>(fin)], 1) == rang_k)
        ++fin;
      for (size_t i = static_cast<size_t>(fin); i < q.size(); ++i) {
        rplaca(q[i], TSYM(e));
        cut.push_back(q[i]);
      }
      q.resize(static_cast<size_t>(fin));
      if (verifier_exaequos && fin > k) {
        information(message_args("prevu_exaequos", {IntToEnt(k), IntToEnt(fin)}) + "\r" +
                    texte("modif_formu"));
        put_prop(serie, IntToEnt(fin), TSYM(qualifies));
        verifier_formule_et_activer(tableaux_actifs());
        crochets_tableaux().rafraichir_grilles_formule("ST");
        resultat = 0;
      }
    }
  }
  elimines = liste_de(e);
  coupes = liste_de(cut);
  qualifies = liste_de(q);
  exemptes = liste_de(x_lignes);
  return resultat;
}

bool demander_hasard_par_2() {
  std::string ajout;
  bool defaut = false;
  if (services_poules().championnat_efc()) {
    ajout = "\rEFC Cadets, U23 : " + texte("non") + "\r" +
            "EFC Juniors, Seniors : " + texte("oui") + "\r";
    const std::string categorie = services_poules().texte_prop_competition();
    defaut = categorie == "senior" || categorie == "junior";
  } else if (services_poules().championnat_fie()) {
    defaut = true;
  }
  return question(texte("hasard_par_2") + ajout + "?", defaut);
}

void bornes_hasard_par_2(int d, int& de, int& a) {
  a = std::min(16, d);
  if (a % 2 == 1) a -= 1;
  de = a >= 8 ? 5 : 1;
}

int echanger_par_paires(std::vector<Alo*>& lignes, int de, int a, bool automatique) {
  const int d = static_cast<int>(lignes.size());
  // Typed bounds are kept within the entrants.
  de = std::max(de, 1);
  a = std::min(a, d);
  int echanges = 0;
  for (int s = de; s + 1 <= a; s += 2) {
    if (s < 1 || s > d) continue;  // no first seed: no pair
    Alo*& l1 = lignes[static_cast<size_t>(s - 1)];
    Alo*& l2 = lignes[static_cast<size_t>(s)];
    bool echanger = false;
    if (automatique) {
      echanger = SourceHasard::commune().entier(2) == 1;
    } else {
      echanger = question(std::to_string(s) + ") " + texte_affichage(nieme(l1, 2)) + "\r" +
                              std::to_string(s + 1) + ") " + texte_affichage(nieme(l2, 2)) +
                              "\r\r       " + majuscules(texte("on_echange")) + " ?",
                          true);
    }
    if (echanger) {
      std::swap(l1, l2);
      ++echanges;
    }
  }
  return echanges;
}

namespace {

// Appends the rows of an origin's group (each renumbered into the group).
void ajouter_groupe(std::vector<Alo*>& entrants, Alo* lignes, int& groupe, bool par_groupes) {
  if (!lignes) return;
  for (Alo* c = lignes; c; c = cdr(c)) {
    Alo* r = car(c);
    entrants.push_back(ligne4(IntToEnt(groupe), nieme(r, 1), nieme(r, 2), nieme(r, 1)));
  }
  if (par_groupes) ++groupe;
}

// Team events: the sexes of the present fencers against the competition's sex; false when
// the user goes to change the competition's parameters.
bool sexes_coherents() {
  const auto [gars, filles] = nb_presents_par_sexe();
  const bool mixte = get_prop(competition_courante(), sym_sexe()) == TSYM(mixte);
  std::string t;
  if (gars > 0 && filles > 0 && !mixte)
    t = texte("compe_non_mixte") + "\r" + texte("cela_signifie") + " " + texte("signifie3_3");
  else if ((gars > 0) != (filles > 0) && mixte)
    t = texte("compe_mixte") + "\r" + texte("cela_signifie") + " " + texte("signifie2_2_2fois");
  if (t.empty()) return true;
  t = message_args("n_gars", {IntToEnt(gars)}) + " " +
      message_args("n_filles", {IntToEnt(filles)}) + "\r" + t + "\r" + texte("changer_sexe");
  if (!question(t, true)) return true;
  crochets_tableaux().parametres_competition();
  return false;
}

// Team events: teams whose line-up does not fit the event are reported; the constitution
// goes on.
void controler_compositions(const std::vector<Alo*>& lignes) {
  const bool mixte = est_equipes_mixtes();
  const bool armes_mixtes = est_equipes_armes_mixtes();
  int fautives = 0;
  CrochetsTableaux::Composition derniere;
  for (Alo* l : lignes) {
    CrochetsTableaux::Composition c;
    if (!crochets_tableaux().controle_equipe(nieme(l, 2), c)) continue;
    derniere = c;
    bool faute = false;
    if (mixte) {
      faute = (c.gars != 2 && c.gars != 3) || (c.filles != 2 && c.filles != 3);
    } else if (armes_mixtes) {
      faute = c.gars != 2 || c.filles != 2;
      for (int k : c.categories) faute = faute || k != 1;
    } else {
      faute = c.presents != 3 && c.presents != 4;
    }
    if (faute) ++fautives;
  }
  if (fautives == 0) return;
  std::string raison;
  if (mixte)
    raison = texte("devrait_gars_filles");
  else if (!armes_mixtes)
    raison = texte("equipe_devrait");
  else if (derniere.gars == 2 && derniere.filles == 2)
    raison = texte("devrait_categories_fauteuil");
  else
    raison = texte("devrait_2_gars_2_filles");
  attention(texte("erreur") + ": " + std::to_string(fautives) + " " +
            libelle_classe_competiteurs() + "\r" + raison);
}

// Whether tables of the folder are already placed (not empty) while no table is left to
// constitute. Only the tables in memory count (the opening loads those of the folder), so
// that nothing is built before the initial ranking.
bool tableaux_deja_places() {
  if (cache_tableaux().empty() || !tableaux_a_faire().empty()) return false;
  for (Alo* t : cache_tableaux())
    if (est_objet(t) && get_prop(t, TSYM(etat)) != TSYM(vide)) return true;
  return false;
}

// The entrants of a table by origin, in the series' order: from the initial ranking (those out
// of the competition left out and reported) and from the tables they come from.
std::vector<Alo*> entrants_par_origine(Alo* serie, Alo* initial, bool par_groupes) {
  std::vector<Alo*> entrants;
  int groupe = 1;
  int laisses = 0;
  std::string rapport;
  for (Alo* c = get_prop(serie, TSYM(origines)); c; c = cdr(c)) {
    Alo* o = car(c);
    if (car(o) == TSYM(classement_initial)) {
      const int de = EntToInt(cadr(o));
      const int a = EntToInt(caddr(o));
      int position = 0;
      for (Alo* r = initial; r; r = cdr(r)) {
        ++position;
        if (position < de || position > a) continue;
        Alo* ligne = car(r);
        Alo* x = nieme(ligne, 2);
        Alo* st = statut_entite(x);
        if (st == TSYM(abandon)) {
          statut_a_pour_tableaux(x);
        } else if (st && st != TSYM(normal) && hors_combat(st)) {
          ++laisses;
          rapport += message_args("a_pour_status", {StrToChaine(nom_prenom_texte(x)), st}) + "\r";
          continue;
        }
        entrants.push_back(ligne4(IntToEnt(groupe), nieme(ligne, 1), x, nieme(ligne, 1)));
      }
      if (par_groupes) ++groupe;
    } else {
      Alo *el = nullptr, *cu = nullptr, *qu = nullptr, *ex = nullptr;
      const bool vainqueurs = car(o) == TSYM(vainqueurs_suite);
      Alo* source = vainqueurs ? dernier(tableaux_suite(suite_tableaux_de(cadr(o)))) : cadr(o);
      qualifies_du_tableau(false, source, el, cu, qu, ex, false);
      if (vainqueurs) {
        ajouter_groupe(entrants, ex, groupe, par_groupes);
        ajouter_groupe(entrants, qu, groupe, par_groupes);
      } else {
        ajouter_groupe(entrants, cu, groupe, par_groupes);
        ajouter_groupe(entrants, el, groupe, par_groupes);
      }
      liberer(el);
      liberer(cu);
      liberer(qu);
      liberer(ex);
    }
  }
  if (laisses > 0) statut_non_pris_tableaux(laisses, rapport);
  return entrants;
}

// Sorts the entrants, renumbers their ranks from 1 (equal group and rank share a rank) and
// marks them all qualified; gives back their list.
Alo* classer_entrants(std::vector<Alo*>& entrants) {
  // The ranks are all given before column 0 loses the group numbers to the status, so that
  // entrants tied in the initial ranking stay tied for the barrage at the exemption cut.
  trier_groupe_rang_nom(entrants);
  int rang = 0;
  for (size_t i = 0; i < entrants.size(); ++i) {
    Alo* r = entrants[i];
    if (i == 0 || nieme_entier(r, 0) != nieme_entier(entrants[i - 1], 0) ||
        !egal_alo(nieme(r, 3), nieme(entrants[i - 1], 3)))
      rang = static_cast<int>(i) + 1;
    Alo* l = r;
    mettre_nieme(l, 1, IntToEnt(rang));
  }
  for (Alo* r : entrants) rplaca(r, TSYM(q));
  return liste_de(entrants);
}

// The table of the series that holds d entrants: the described size, doubled or halved to the
// power of two above d. False (and told) when the formula has no table large enough.
bool choisir_taille_tableau(Alo* nom, Alo* description, int d, Alo*& choisi) {
  const int f2 = std::max(2, puissance2_superieure(d));
  Symbole* lettre_sy = suite_du_nom_tableau(nom);
  int taille = get_prop_entier(description, TSYM(taille));
  choisi = nom;
  while (taille < f2) {
    Alo* plus_grand = nom_tableau(lettre_sy, taille * 2);
    if (!description_tableau_de(plus_grand)) {
      attention(message_nombre("il_y_a", table_competiteurs(), d, nullptr) + "\r" +
                message_args("tableau_prevu", {IntToEnt(taille)}) + "\r" + texte("revoir_formule"));
      return false;
    }
    taille *= 2;
    choisi = plus_grand;
  }
  while (taille > f2) {
    taille /= 2;
    Alo* plus_petit = nom_tableau(lettre_sy, taille);
    if (description_tableau_de(plus_petit)) choisi = plus_petit;
  }
  return true;
}

// Records the constitution on the table and its series (exempted entrants, initial table, date)
// and in the competition's log.
void noter_constitution(Alo* serie, Alo* tableau, Alo* choisi, const std::vector<Alo*>& exemptes,
                        const std::string& lettre) {
  put_prop(tableau, liste_de(exemptes), TSYM(exempte));
  put_prop(serie, AloToSym(choisi), TSYM(TableauInitial));
  put_prop(
      serie,
      nouveau_decimal(static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0),
      TSYM(DateDerModifConst));
  ajouter_log_compe("TableauConst" + lettre, get_prop_entier(serie, TSYM(NoVersionConst)),
                    texte("tableau_const") + ", " + nom_phase_tableau(choisi),
                    static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0);
  crochets_tableaux().rafraichir_grilles_formule("ST");
}

// Draws the ties among entrants of equal rank, then, where the series asks for it, swaps seeds
// by pairs at random or by hand between the bounds the user gives.
void departager_qualifies(Alo* serie, std::vector<Alo*>& qualifies, int d) {
  for (size_t a = 0; a < qualifies.size();) {
    size_t b = a;
    while (b + 1 < qualifies.size() &&
           nieme_entier(qualifies[b + 1], 1) == nieme_entier(qualifies[a], 1))
      ++b;
    if (b > a)
      tirage_au_sort(qualifies, static_cast<int>(a), static_cast<int>(b), "tableau creation",
                     exaequos_main);
    a = b + 1;
  }
  // Random swaps by pairs of seeds.
  if (!avec_tableaux_par_niveau() && get_prop(serie, TSYM(hasard_par_2)) == TSYM(oui)) {
    int de = 1, a = 0;
    bornes_hasard_par_2(d, de, a);
    bool faire = services_poules().championnat_fie() || demander_hasard_par_2();
    if (faire) {
      bool ok = false;
      lire_deux_entiers(texte("hasard_par_2") + "\r" + texte("de"), texte("a"), de, a, ok);
      int indice = 1;
      bool choisi_ok = false;
      if (ok)
        choix(texte("hasard_par_2"), texte("tirage_auto") + "\r" + texte("tirage_manuel"), indice,
              choisi_ok);
      if (ok && choisi_ok && indice >= 1) {
        de = std::max(de, 1);
        a = std::min(a, d);
        const int n = echanger_par_paires(qualifies, de, a, indice == 1);
        const std::string t =
            message_args("echange_2", {IntToEnt(n), IntToEnt(std::max(0, (a - de + 1) / 2))});
        information(t);
        console_log("First tableau creation, " + t);
      }
    }
  }
}

// Places the qualified entrants in the table, in seed order (at the constitution, their initial
// ranks noted on them), the formula's state going to tables under way.
bool placer_qualifies(Alo* serie, const std::vector<Alo*>& qualifies, Alo* sous_etat,
                      Alo* tableau) {
  std::vector<Alo*> entites;
  int seed = 0;
  for (Alo* r : qualifies) {
    ++seed;
    entites.push_back(nieme(r, 2));
    if (sous_etat == TSYM(constitution)) {
      Alo* rang_init = liste2(nieme(r, 1), IntToEnt(seed));
      put_prop(nieme(r, 2), rang_init, TSYM(RangInitClas));
    }
  }
  // The competitors' initial ranks belong to their table's file.
  if (sous_etat == TSYM(constitution) && !qualifies.empty())
    marquer_modification_table(table_competiteurs());
  Symbole *phase = nullptr, *sous = nullptr;
  int tour = 0;
  etat_formule(phase, sous, tour);
  fixer_etat_formule(TSYM(tableaux), TSYM(en_cours), tour);
  const bool place = placer_tableau(serie, entites, tableau);
  // The placed table and those its byes fed have new states.
  for (Alo* n : tableaux_actifs())
    if (Alo* x = tableau_en_cache(n)) calcul_etat_tableau(x, true);
  return place;
}

bool constituer_tableau_sur(Alo* nom, Alo* sous_etat) {
  if (services_poules().championnat_fie_ou_efc() &&
      !services_poules().verifier_tireurs_fie(true, true, 0))
    return false;
  if (sous_etat == TSYM(constitution)) {
    crochets_tableaux().reinitialiser_pistes();
    if (est_par_equipes() && !sexes_coherents()) return false;
  }
  Alo* description = description_tableau_de(nom);
  Alo* serie = suite_du_tableau(nom);
  if (!description || !serie) return false;
  const bool par_groupes =
      get_prop(serie, TSYM(critere_constitution)) == TSYM(classement_initial_par_groupes);
  Alo* initial = clastab_initial();
  if (!initial) {
    const std::string l =
        "ERROR, " + majuscules(texte("il_manque")) + " : " + texte("clas_init_du_tab");
    erreur_console(l);
    attention(l);
    return false;
  }
  std::vector<Alo*> entrants = entrants_par_origine(serie, initial, par_groupes);
  if (entrants.empty()) {
    attention("0 " + libelle_classe_competiteurs());
    return false;
  }
  Alo* lignes = classer_entrants(entrants);
  const int e_prevus = get_prop_entier(serie, TSYM(entites_exemptees));
  if (e_prevus > 0) {
    bool ok = true;
    traiter_barrage(true, lignes, ok, TSYM(q), TSYM(x), "non_exemptes", "exempte",
                    message_args("barrage_tableau", {IntToEnt(e_prevus)}), e_prevus);
    if (!ok) {
      liberer(lignes);
      return false;
    }
  }
  const std::string lettre = AloToTexte(suite_du_nom_tableau(nom));
  stocker_classement("clastab_init_" + lettre, 100, lignes);
  std::vector<Alo*> tous = vecteur_de(lignes);
  std::vector<Alo*> exemptes, qualifies;
  size_t i = 0;
  if (e_prevus > 0)
    while (i < tous.size() && car(tous[i]) == TSYM(x)) exemptes.push_back(tous[i++]);
  for (; i < tous.size(); ++i) qualifies.push_back(tous[i]);
  const int total = static_cast<int>(tous.size());
  const int f = static_cast<int>(exemptes.size());
  if (e_prevus > 0 && f != e_prevus) {
    put_prop(serie, IntToEnt(f), TSYM(entites_exemptees));
    crochets_tableaux().rafraichir_grilles_formule("S");
    if (puissance2_superieure(total - f) != puissance2_superieure(total - e_prevus))
      verifier_formule_et_activer(tableaux_actifs());
  }
  const int d = static_cast<int>(qualifies.size());
  if (est_par_equipes()) controler_compositions(qualifies);
  Alo* choisi = nullptr;
  if (!choisir_taille_tableau(nom, description, d, choisi)) return false;
  activer_a_partir_de(choisi);
  Alo* tableau = get_tableau(choisi);
  if (!tableau) return false;
  noter_constitution(serie, tableau, choisi, exemptes, lettre);
  const std::string libelle =
      avec_tableaux_par_niveau()
          ? message_args("tableaux_par_niveau", {IntToEnt(nb_tableaux_par_niveau())})
          : nom_phase_tableau(choisi);
  if (!question(texte_il_y_a(d, total, f) + "\r" + libelle, true)) return false;
  departager_qualifies(serie, qualifies, d);
  return placer_qualifies(serie, qualifies, sous_etat, tableau);
}

}  // namespace

bool constituer_tableau(Alo* nom, Alo* sous_etat) {
  const std::string n = nom_majuscule(nom);
  try {
    const bool r = constituer_tableau_sur(nom, sous_etat);
    if (r && dernier_en_erreur == n) {
      journal_info("OK: create tableau " + n);
      dernier_en_erreur.clear();
    }
    return r;
  } catch (const std::exception& e) {
    erreur_console("ERROR: create tableau " + n + " | " + e.what());
    dernier_en_erreur = n;
  } catch (...) {
    erreur_console("ERROR: create tableau " + n + " | ?");
    dernier_en_erreur = n;
  }
  return false;
}

bool constitution2Click() {
  Symbole *phase = nullptr, *sous = nullptr;
  int tour = 0;
  etat_formule(phase, sous, tour);
  if (phase == TSYM(termine)) {
    crochets_tableaux().document_global();
    return false;
  }
  return constituer(false);
}

bool constitutionhasardmanuel1Click() { return constituer(true); }

bool constituer(bool exaequos_a_la_main) {
  if (estAuxiliaireOuDiapo()) return false;
  exaequos_main = exaequos_a_la_main;
  Symbole *phase = nullptr, *sous = nullptr;
  int tour = 0;
  etat_formule(phase, sous, tour);
  if (phase != TSYM(tableaux) && phase != TSYM(termine)) {
    fixer_etat_formule(TSYM(tableaux), TSYM(constitution), nb_tours_poules() + 1);
    etat_formule(phase, sous, tour);
  }
  const bool premiere = sous == TSYM(constitution);
  if (premiere && tableaux_deja_places()) {
    // The folder holds tables already placed under a phase still at their constitution (a
    // save that an older copy of the program cut short): the user is told, and the phase
    // goes on with the tables as they are.
    erreur_console(
        "WARNING: tables already constituted while the phase is at the constitution; the phase "
        "goes on");
    information(texte_maj("tableaux_deja_constitues"));
    fixer_etat_formule(TSYM(tableaux), TSYM(en_cours), tour);
    crochets_tableaux().actualiser_etat_tableaux();
    marquer_modifiee();
    crochets_tableaux().sauvegarde_immediate("constitution_tableau");
    return true;
  }
  if (premiere) {
    bool ok = false;
    if (!classement_initial_tableaux(ok) || !ok) return false;
  }
  init_si_besoin("constituer");
  const std::vector<Alo*> a_faire = tableaux_a_faire();
  if (a_faire.empty()) return false;
  Alo* serie = suite_du_tableau(a_faire.front());
  bool par_club_ou_ligue = false;
  for (Symbole* k : {TSYM(critere_decal_1), TSYM(critere_decal_2), TSYM(critere_decal_3)}) {
    Alo* c = get_prop(serie, k);
    if (egal_texte(c, TSYM(club)) || egal_texte(c, TSYM(ligue))) par_club_ou_ligue = true;
  }
  if (par_club_ou_ligue && crochets_tableaux().doublons_trouves()) return false;
  en_cours = true;
  bool r = false;
  try {
    r = constituer_tableau(a_faire.front(), sous);
  } catch (...) {
    noter_exception_avalee("constitution du tableau");
  }
  en_cours = false;
  crochets_tableaux().actualiser_etat_tableaux();
  marquer_modifiee();
  crochets_tableaux().sauvegarde_immediate("constitution_tableau");
  if (premiere && estPosteSeul()) crochets_tableaux().publication_demandee();
  // The tables window draws the new table's bracket now (and every series with it).
  services_tableaux().tableaux_redessiner();
  return r;
}

}  // namespace valdore
