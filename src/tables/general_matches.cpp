/*
 * Keeps one flat object per pool bout and per table match in a process-wide registry, and writes
 * out as text those changed since a given stamp. Results are read from the pool grids or from the
 * match lists of the tables, copied key by key onto the object, and the object is then stamped.
 * The registry holds several views of the same objects (by position, address, place and stamp), so
 * objects must enter through ajouter, leave through retirer or vider_matchs_gen, and be stamped
 * through poser_tampon. The functions at the end select by stamp and return the highest stamp seen
 * along with the text.
 */
#include "tables/general_matches.h"

#include "base/console.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "pools/bout_order.h"
#include "pools/pool_folders.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

namespace valdore {

namespace {

// Where an object of the list is found: a table match by (name, number), a pool bout by
// (phase, pool number, lower place, higher place).
struct Cle {
  // A table key has phase 0 and b 0, with the match number in a. poul_tab is compared by address,
  // so finding a pool bout again relies on IntToEnt giving the same Alo* for the same pool number.
  int phase;
  Alo* poul_tab;
  int a, b;
  bool operator==(const Cle& o) const {
    return phase == o.phase && poul_tab == o.poul_tab && a == o.a && b == o.b;
  }
};
struct HacheCle {
  // Multiplies between the fields so that it matters which field a number sits in. It must read
  // the same fields as operator==, or equal keys could land in different buckets.
  size_t operator()(const Cle& c) const {
    uint64_t h = reinterpret_cast<uintptr_t>(c.poul_tab);
    h = h * 1000003u ^ static_cast<uint64_t>(c.phase);
    h = h * 1000003u ^ static_cast<uint64_t>(c.a);
    h = h * 1000003u ^ static_cast<uint64_t>(c.b);
    return static_cast<size_t>(detail::melanger(h));
  }
};

struct Info {
  uint64_t rang = 0;  // position in the list (only grows)
  // The stamp under which the object is filed in par_tampon. It is kept here because the old set
  // entry can no longer be found from the object once its date_OED has been rewritten.
  int64_t tampon = 0;
  // Chooses the stamp index and is fixed when the object is added; retirer and poser_tampon must
  // use the same side as ajouter.
  bool poule = false;
  Cle cle{};
};

// The list, held: its order, the index by place, the index by stamp.
struct Registre {
  // Next position to give out. vider_matchs_gen does not set it back, so a position is not used
  // twice; only the relative order of positions has a meaning.
  uint64_t prochain = 0;
  std::map<uint64_t, Alo*> ordre;
  std::unordered_map<Alo*, Info> infos;
  std::unordered_map<Cle, Alo*, HacheCle> par_cle;
  std::set<std::pair<int64_t, uint64_t>> par_tampon[2];  // [0] tables, [1] pools
};

Registre& registre() {
  static Registre r;
  return r;
}

Cle cle_tableau(Alo* nom, int numero) { return Cle{0, nom, numero, 0}; }
// Sorts the two places so that a bout has one key whichever fencer is named first: (5, 2) and (2,
// 5) both give a = 2, b = 5.
Cle cle_poule(int phase, int poule, int a, int b) {
  return Cle{phase, IntToEnt(poule), std::min(a, b), std::max(a, b)};
}

// Enters the object in the four views and takes one reference for the list, given back by retirer
// or vider_matchs_gen. Callers first remove or look up an object with the same key, since the new
// one replaces it in par_cle while the old one would stay in ordre.
void ajouter(Alo* objet, const Cle& c, bool poule) {
  Registre& r = registre();
  incr_compte(objet);
  Info i;
  i.rang = r.prochain++;
  i.poule = poule;
  i.cle = c;
  // The stamp is read from the object itself, so an object stamped before it is added is filed
  // correctly too.
  i.tampon = services_reseau().date_OED_de(objet);
  r.ordre[i.rang] = objet;
  r.par_cle[c] = objet;
  r.par_tampon[poule ? 1 : 0].insert({i.tampon, i.rang});
  r.infos[objet] = i;
}

void retirer(Alo* objet) {
  Registre& r = registre();
  auto it = r.infos.find(objet);
  if (it == r.infos.end()) return;
  // Copied because the entry in infos is erased below, while its position, key and stamp are what
  // locate the object in the other views.
  const Info i = it->second;
  r.ordre.erase(i.rang);
  auto k = r.par_cle.find(i.cle);
  // The key is dropped only when it still leads to this object; if another object has since taken
  // the same key, that one must stay reachable.
  if (k != r.par_cle.end() && k->second == objet) r.par_cle.erase(k);
  r.par_tampon[i.poule ? 1 : 0].erase({i.tampon, i.rang});
  r.infos.erase(it);
  // Comes last because it gives up the list's reference, after which the object may no longer
  // exist.
  dereferencer(objet);
}

// Writes the stamp on an object of the list and keeps the stamp index.
void poser_tampon(Alo* objet, Alo* tampon) {
  put_prop(objet, tampon, sym("date_OED"));
  Registre& r = registre();
  auto it = r.infos.find(objet);
  if (it == r.infos.end()) return;
  Info& i = it->second;
  auto& ens = r.par_tampon[i.poule ? 1 : 0];
  // A set entry cannot be edited in place, so it is taken out under the old stamp and put back
  // under the new one. The erase must come before i.tampon changes, or the old entry would stay
  // and the object would be listed twice.
  ens.erase({i.tampon, i.rang});
  i.tampon = services_reseau().date_OED_de(objet);
  ens.insert({i.tampon, i.rang});
}

void retirer_si(const std::function<bool(const Info&)>& condition) {
  // Collects first and removes afterwards: retirer erases from infos, which would invalidate the
  // iterator of the loop going through it.
  std::vector<Alo*> a_retirer;
  for (auto& [o, i] : registre().infos)
    if (condition(i)) a_retirer.push_back(o);
  for (Alo* o : a_retirer) retirer(o);
}

// The flag is passed on from call to call, so that after a run of writes it tells whether one of
// them changed something.
void ecrire(Alo* objet, const char* nom, Alo* valeur, bool& change) {
  put_prop_si_change(objet, valeur, sym(nom), change);
}

bool hors_combat(Alo* s) { return s && services_poules().est_hors_combat(s); }

// The station keeps the general match objects whole (main computer or web-sending
// auxiliary); elsewhere only the result keys are refreshed.
bool station_complete() { return estPosteSeul() || est_client_envoi_web(); }

// The tables follow the last pool round: with 2 rounds of pools their phase is 3, and with none it
// is 1.
int phase_tableaux() { return services_poules().nb_tours_poules() + 1; }

// The integer of a stamp value (its text's leading digits); the value is freed when unheld.
int64_t entier_tampon(Alo* t) {
  // Stops at the first character that is not a digit, so "120x" gives 120 and an empty text gives
  // 0.
  int64_t n = 0;
  for (char c : AloToTexte(t)) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  if (t && compte(t) == 0) liberer(t);
  return n;
}

// ---- pools ----

// The merged order of bouts of a pool as (a, b) pairs.
std::vector<std::pair<int, int>> ordre_fusionne(Alo* poule) {
  std::vector<std::pair<int, int>> r;
  Alo* ordre = ordre_des_matches_de(poule, "*");
  // The order is a flat list read two items at a time: (1 4 2 5) gives the pairs 1-4 and 2-5, and
  // an odd item at the end is ignored. The places stay numbered from 1.
  for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c))
    r.emplace_back(nieme_entier(c, 0), nieme_entier(c, 1));
  if (ordre) liberer(ordre);
  return r;
}

// Builds the identifying keys only and does not enter the object in the list. i and j count from
// 0. With ordre_connu the pair comes in arbitrary order and is checked against the order of bouts;
// maj_poule_entiere_TO_match_gen passes false because its pairs already come from such an order.
Alo* creer_objet_poule(Alo* poule, int phase, int numero_poule, bool ordre_connu, int i, int j,
                       int numero) {
  // place1 is the place named first in the order of bouts.
  if (ordre_connu && !i_j_sont_selon_ordre_matchs_poule(poule, i, j)) std::swap(i, j);
  Alo* o = creer_objet();
  bool c = false;
  ecrire(o, "phase", IntToEnt(phase), c);
  ecrire(o, "PoulTab", IntToEnt(numero_poule), c);
  ecrire(o, "numero", IntToEnt(numero), c);
  ecrire(o, "place1", IntToEnt(i + 1), c);
  ecrire(o, "place2", IntToEnt(j + 1), c);
  Alo* feuille = get_prop(poule, sym("les_tir_feuille"));
  ecrire(o, "tireur1", nieme(feuille, i), c);
  if (est_par_equipes()) {
    ecrire(o, "equipe1", nieme(feuille, i), c);
    ecrire(o, "equipe2", nieme(feuille, j), c);
  } else {
    ecrire(o, "tireur2", nieme(feuille, j), c);
  }
  return o;
}

void rafraichir_objet_poule(Alo* poule, int i, int j, int64_t tampon, Alo* o) {
  // Lines i and j up with the object, which may have been created with its places the other way
  // round. If place1 is 4 and the call gives i = 1, j = 3, they are swapped, so that tireur1's
  // cell is read at row 3, column 1.
  if (get_prop_entier(o, sym("place1")) != i + 1) std::swap(i, j);
  Alo* grille = grille_poule(poule);
  // The grid holds two cells per bout, one from each fencer's side: c1 is row i against column j,
  // c2 the mirrored one. Status, score and card come from both, while round, unAgauche and chrono
  // are taken from c2.
  Alo* c1 = nieme(nieme(grille, i), j);
  Alo* c2 = nieme(nieme(grille, j), i);
  bool ch = false;
  Alo* s1 = nieme(c1, 0);
  Alo* s2 = nieme(c2, 0);
  ecrire(o, "statut1", s1, ch);
  ecrire(o, "score1", nieme(c1, 1), ch);
  ecrire(o, "carton1", nieme(c1, 3), ch);
  ecrire(o, "statut2", s2, ch);
  ecrire(o, "score2", nieme(c2, 1), ch);
  ecrire(o, "carton2", nieme(c2, 3), ch);
  ecrire(o, "round", nieme(c2, 5), ch);
  ecrire(o, "unAgauche", nieme(c2, 7), ch);
  ecrire(o, "chrono", nieme(c2, 8), ch);
  ecrire(o, "statutMatch", IntToEnt(statut_match_gen(s1, s2)), ch);
  // Stations that refresh only the results stop here, so the object's stamp, the pool element and
  // the pool's modified mark stay as they were.
  if (!station_complete()) return;
  Alo* element = element_grille(grille_plus(poule), i, j);
  // The result keys above are already written at this point; without an element there is nowhere
  // to keep the stamp, so the object keeps its former one.
  if (!element) {
    tracer_dvpt("Error maj_match_poule_TO_match_gen_ obj=nil");
    return;
  }
  if (est_par_equipes()) {
    Alo* t = get_prop(element, sym("tireur"));
    ecrire(o, "tireur1", nieme(t, 0), ch);
    ecrire(o, "tireur2", nieme(t, 1), ch);
    for (const char* k : {"scores", "ordre_des_matches", "remplacement", "avant"})
      ecrire(o, k, get_prop(element, sym(k)), ch);
  }
  // A web-sending auxiliary draws no stamps of its own: it repeats the one found on the element
  // and leaves the pool unmarked.
  if (est_client_envoi_web() && !estPosteSeul()) {
    poser_tampon(o, get_prop(element, sym("date_OED")));
    return;
  }
  Alo* t = nullptr;
  // -1 keeps the bout's stamp and draws one only where it is missing; 0 draws a new one; another
  // value is written as given. The element and the object end up with the same stamp.
  if (tampon == -1) {
    t = get_prop(element, sym("date_OED"));
    if (!t) {
      t = services_reseau().new_date_OED();
      put_prop(element, t, sym("date_OED"));
    }
  } else {
    t = tampon != 0 ? static_cast<Alo*>(StrToChaine(std::to_string(tampon)))
                    : services_reseau().new_date_OED();
    put_prop(element, t, sym("date_OED"));
  }
  poser_tampon(o, t);
  marquer_modifie(poule, "maj_match_poule_TO_ce_match_gen_");
}

// ---- tables ----

void rafraichir_objet_tableau(Alo* match, Alo* o, bool& ch) {
  Alo* l = liste_match(match);
  // In team events these two slots hold the teams and the line-ups come from the match's tireur
  // property; in individual events they hold the fencers themselves.
  Alo* c1 = nieme(l, M_TIREUR1);
  Alo* c2 = nieme(l, M_TIREUR2);
  if (est_par_equipes()) {
    Alo* t = get_prop(match, sym("tireur"));
    ecrire(o, "tireur1", nieme(t, 0), ch);
    ecrire(o, "tireur2", nieme(t, 1), ch);
    ecrire(o, "equipe1", c1, ch);
    ecrire(o, "equipe2", c2, ch);
  } else {
    ecrire(o, "tireur1", c1, ch);
    ecrire(o, "tireur2", c2, ch);
  }
  Alo* r1 = nieme(l, M_RESULTAT1);
  Alo* r2 = nieme(l, M_RESULTAT2);
  // A result slot holds either a score or an out-of-combat status. The status goes to statut1 or
  // statut2, and the score is then written as nil further down.
  Alo* s1 = hors_combat(r1) ? r1 : nullptr;
  Alo* s2 = hors_combat(r2) ? r2 : nullptr;
  Alo* v = nieme(l, M_VAINQUEUR);
  if (v && !est_nobody(v)) {
    // The winner's status becomes v even over an earlier one, while the loser gets d only if no
    // out-of-combat status is there. When the first fencer wins because the second withdrew,
    // statut1 is v and statut2 stays the withdrawal.
    if (v == c1) {
      s1 = sym("v");
      if (!s2) s2 = sym("d");
    } else if (v == c2) {
      s2 = sym("v");
      if (!s1) s1 = sym("d");
    }
  }
  ecrire(o, "statut1", s1, ch);
  ecrire(o, "statut2", s2, ch);
  ecrire(o, "score1", hors_combat(r1) ? nullptr : r1, ch);
  ecrire(o, "score2", hors_combat(r2) ? nullptr : r2, ch);
  ecrire(o, "statutMatch", IntToEnt(statut_match_gen(s1, s2)), ch);
  ecrire(o, "carton1", nieme(l, 7), ch);
  ecrire(o, "carton2", nieme(l, 8), ch);
  ecrire(o, "rang1", nieme(l, M_RANG1), ch);
  ecrire(o, "rang2", nieme(l, M_RANG2), ch);
  ecrire(o, "round", nieme(l, 10), ch);
  ecrire(o, "unAgauche", nieme(l, 13), ch);
  ecrire(o, "chrono", nieme(l, 14), ch);
  for (const char* k :
       {"piste_no", "heure", "arbitre", "arbitreVideo", "arbitres_assauts", "bloque",
        "appels_video", "scores", "ordre_des_matches", "remplacement", "avant"})
    ecrire(o, k, get_prop(match, sym(k)), ch);
}

Alo* nouvel_objet_tableau(Alo* nom, int numero) {
  Alo* o = creer_objet();
  bool c = false;
  ecrire(o, "phase", IntToEnt(phase_tableaux()), c);
  ecrire(o, "PoulTab", nom, c);
  ecrire(o, "numero", IntToEnt(numero), c);
  return o;
}

void texte_objet(Alo* o, Alo* champs, std::string& texte) {
  int position = 0;
  objet_texte_selectif("0R", o, champs, texte, position, false, 0);
}

// garde is the caller's own static, filled on the first call and made permanent, so later calls
// return the same list without parsing the text again.
Alo* champs_lus(Alo*& garde, const char* texte) {
  if (!garde) {
    garde = StrToAlo(texte);
    rendre_permanent(garde);
  }
  return garde;
}

}  // namespace

// ---- the list ----

std::vector<Alo*> matchs_gen() {
  // A copy of the order, so the caller may add or remove objects while going through it. The
  // objects themselves are only borrowed.
  std::vector<Alo*> r;
  r.reserve(registre().ordre.size());
  for (auto& [k, o] : registre().ordre) r.push_back(o);
  return r;
}

size_t nombre_matchs_gen() { return registre().ordre.size(); }

void vider_matchs_gen() {
  Registre& r = registre();
  for (auto& [k, o] : r.ordre) {
    Alo* x = o;
    dereferencer(x);
  }
  r.ordre.clear();
  r.infos.clear();
  r.par_cle.clear();
  r.par_tampon[0].clear();
  r.par_tampon[1].clear();
}

Alo* match_gen_tableau(Alo* nom, int numero) {
  auto it = registre().par_cle.find(cle_tableau(nom, numero));
  return it == registre().par_cle.end() ? nullptr : it->second;
}

Alo* match_gen_poule(int phase, int numero_poule, int a, int b) {
  auto it = registre().par_cle.find(cle_poule(phase, numero_poule, a, b));
  return it == registre().par_cle.end() ? nullptr : it->second;
}

std::vector<Alo*> matchs_gen_modifies(bool poules, int64_t t) {
  Registre& r = registre();
  std::vector<uint64_t> rangs;
  auto& ens = r.par_tampon[poules ? 1 : 0];
  // Starts at the first stamp strictly above t, since no pair with stamp t sorts after (t,
  // UINT64_MAX). With t = 50 and entries (50, 3), (51, 2), (60, 0), it collects positions 2 and 0,
  // which the sort puts back in list order as 0 and 2.
  for (auto it = ens.upper_bound({t, UINT64_MAX}); it != ens.end(); ++it)
    rangs.push_back(it->second);
  std::sort(rangs.begin(), rangs.end());
  std::vector<Alo*> v;
  v.reserve(rangs.size());
  for (uint64_t rg : rangs)
    if (Alo* o = r.ordre[rg]; o && o->genre() == Genre::objet) v.push_back(o);
  return v;
}

// The list gives up its reference, so a caller that still needs the object must hold one of its
// own.
void retirer_match_gen(Alo* objet) { retirer(objet); }

void dater_matchs_gen(Alo* tampon, bool tous) {
  // Only the general objects are stamped here; the pool elements and table matches behind them
  // keep their own stamps.
  for (Alo* o : matchs_gen())
    if (tous || services_reseau().date_OED_de(o) == 0) poser_tampon(o, tampon);
}

int statut_match_gen(Alo* s1, Alo* s2) {
  const bool h1 = hors_combat(s1), h2 = hors_combat(s2);
  // Tested first, so that two fencers out give 3 and not a win for either. The first fencer is
  // tested next: (v, d) gives 1, (withdrawn, nil) gives 2, and (nil, nil) gives 0.
  if (h1 && h2) return 3;
  auto gagne = [](Alo* s) { return s == sym("v") || s == sym("w"); };
  if (gagne(s1) || h2) return 1;
  if (gagne(s2) || h1) return 2;
  return 0;
}

// ---- pool side ----

void supprimer_matchs_gen_phase(int phase) {
  // The poule test is needed because table keys carry phase 0, not the phase number written on the
  // object.
  retirer_si([phase](const Info& i) { return i.poule && i.cle.phase == phase; });
}

bool i_j_sont_selon_ordre_matchs_poule(Alo* poule, int i, int j) {
  try {
    const std::string lettre = lettre_piste_poule(poule, get_prop_texte(poule, sym("piste_no")));
    // Without a piste letter the merged order "*" is used.
    Alo* ordre = ordre_des_matches_de(poule, lettre == " " || lettre.empty() ? "*" : lettre);
    bool trouve = false, resultat = true;
    for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
      const int a = nieme_entier(c, 0), b = nieme_entier(c, 1);
      if (a == i + 1 && b == j + 1) {
        trouve = true;
        break;
      }
      // The pair is there but named the other way round. With the order (1 4 2 3), i = 3 and j = 0
      // mean places 4 and 1, which match the first bout reversed, so the answer is false.
      if (a == j + 1 && b == i + 1) {
        trouve = true;
        resultat = false;
        break;
      }
    }
    if (ordre) liberer(ordre);
    if (!trouve)
      tracer_dvpt("i_j_sont_selon_ordre_matchs_poule, pas trouv\xe9 " + std::to_string(i) + "-" +
                  std::to_string(j) + " dans ");
    return resultat;
  } catch (const std::exception& e) {
    tracer_dvpt("i_j_sont_selon_ordre_matchs_poule, erreur dans cherche place");
    return true;
  }
}

void maj_poule_entiere_TO_match_gen(int tour, int numero, Alo* poule, int64_t tampon) {
  if (!poule) return;
  if (tour == -1) {
    tour = get_prop_entier(poule, sym("nutour"));
    numero = get_prop_entier(poule, sym("numero"));
  }
  // The old objects of this pool go first, so that the rebuild leaves no duplicates and no bouts
  // that are gone from the order.
  retirer_si([&](const Info& i) {
    return i.poule && i.cle.phase == tour && i.cle.poul_tab == IntToEnt(numero);
  });
  // One stamp is drawn here for the whole pool; passing 0 on would make rafraichir_objet_poule
  // draw a new one for each bout.
  if (tampon == 0 && !(est_client_envoi_web() && !estPosteSeul()))
    tampon = entier_tampon(services_reseau().new_date_OED());
  int n = 0;
  for (const auto& [a, b] : ordre_fusionne(poule)) {
    ++n;
    Alo* o = creer_objet_poule(poule, tour, numero, false, a - 1, b - 1, n);
    ajouter(o, cle_poule(tour, numero, a, b), true);
    rafraichir_objet_poule(poule, a - 1, b - 1, tampon, o);
  }
}

bool maj_poule_TO_match_gen(Alo* poule, int i, int j, int64_t tampon) {
  if (!poule) return false;
  const int tour = get_prop_entier(poule, sym("nutour"));
  const int numero = get_prop_entier(poule, sym("numero"));
  Alo* o = match_gen_poule(tour, numero, i + 1, j + 1);
  if (!o) {
    if (ouvertDuReseau() || est_client_envoi_web()) {
      Alo* ordre = ordre_des_matches_de(poule, "*");
      int n = 0, k = 0;
      for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
        ++k;
        const int a = nieme_entier(c, 0), b = nieme_entier(c, 1);
        // n becomes the rank of the bout in the merged order, in whichever direction the pair is
        // named: in (1 4 2 3), places 3 and 2 give 2. It stays 0 when the order does not name the
        // pair.
        if ((a == i + 1 && b == j + 1) || (a == j + 1 && b == i + 1)) {
          n = k;
          break;
        }
      }
      if (ordre) liberer(ordre);
      o = creer_objet_poule(poule, tour, numero, true, i, j, n);
      ajouter(o, cle_poule(tour, numero, i + 1, j + 1), true);
    } else {
      tracer_dvpt("ERROR maj_poule_TO_match_gen, match_gen non trouv\xe9, tour, poule, i, j : " +
                  std::to_string(tour) + " " + std::to_string(numero) + " " + std::to_string(i) +
                  " " + std::to_string(j));
      return false;
    }
  }
  rafraichir_objet_poule(poule, i, j, tampon, o);
  return false;
}

void maj_match_gen_poule(Alo* poule, int i, int j) { maj_poule_TO_match_gen(poule, i, j, 0); }

void maj_tous_matchs_gen_poule(Alo* poule) {
  const int n = longueur(get_prop(poule, sym("les_tir_feuille")));
  // Goes through each pair once, so a pool of 6 makes 15 refreshes, each with stamp 0 and so a
  // stamp of its own outside a web-sending auxiliary.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) maj_match_gen_poule(poule, i, j);
}

// ---- table side ----

void creer_matchs_gen_tableau(Alo* nom, Alo* tableau, int64_t tampon) {
  if (!tableau) return;
  if (!nom) nom = get_prop(tableau, sym_nom());
  // Clears the former objects of this table by name, so matches numbered above the new count do
  // not linger.
  retirer_si([nom](const Info& i) { return !i.poule && i.cle.poul_tab == nom; });
  const bool web = est_client_envoi_web() && !estPosteSeul();
  Alo* commun = nullptr;
  int n = 0;
  bool marque = false;
  for (Alo* m = matches_tableau(tableau); consp(m); m = cdr(m)) {
    Alo* match = car(m);
    Alo* o = nouvel_objet_tableau(nom, ++n);
    bool ch = false;
    rafraichir_objet_tableau(match, o, ch);
    ajouter(o, cle_tableau(nom, n), false);
    if (web) {
      poser_tampon(o, get_prop(match, sym("date_OED")));
    } else if (tampon == -1) {
      Alo* t = get_prop(match, sym("date_OED"));
      if (!t) {
        t = services_reseau().new_date_OED();
        put_prop(match, t, sym("date_OED"));
      }
      poser_tampon(o, t);
    } else {
      // The shared stamp is made at the first match that needs it, so an empty table uses none and
      // is not marked modified. It is held during the loop because many matches and objects
      // receive the same value.
      if (!commun) {
        commun = tampon != 0 ? static_cast<Alo*>(StrToChaine(std::to_string(tampon)))
                             : services_reseau().new_date_OED();
        incr_compte(commun);
      }
      put_prop(match, commun, sym("date_OED"));
      poser_tampon(o, commun);
      marque = true;
    }
  }
  if (commun) dereferencer(commun);
  if (marque) tableau_modifie(tableau, "creer_matchs_gen_tableau");
}

// Unlike creer_matchs_gen_tableau this keeps the existing object and updates it in place, so it
// also keeps its position in the list.
Alo* maj_match_gen_tableau_suite(Alo* tableau, int n, bool tamponner, bool& change, bool forcer) {
  change = false;
  Alo* match = match_no(tableau, n);
  if (!match) return nullptr;
  Alo* nom = get_prop(tableau, sym_nom());
  Alo* o = match_gen_tableau(nom, n);
  if (!o) {
    change = true;
    o = nouvel_objet_tableau(nom, n);
    ajouter(o, cle_tableau(nom, n), false);
  }
  rafraichir_objet_tableau(match, o, change);
  if (est_client_envoi_web() && !estPosteSeul()) {
    // The match's stamp is repeated here whether or not something changed, and tamponner and
    // forcer play no part.
    poser_tampon(o, get_prop(match, sym("date_OED")));
  } else if (tamponner && (change || forcer)) {
    put_prop(match, services_reseau().new_date_OED(), sym("date_OED"));
    poser_tampon(o, services_reseau().new_date_OED());
    tableau_modifie(tableau, "maj_match_gen_tableau");
  }
  return o;
}

Alo* maj_match_gen_tableau(Alo* tableau, int n) {
  bool change = false;
  return maj_match_gen_tableau_suite(tableau, n, true, change);
}

void maj_matchs_gen_tableau(Alo* tableau) {
  const int n = longueur(matches_tableau(tableau));
  for (int k = 1; k <= n; ++k) maj_match_gen_tableau(tableau, k);
}

// ---- change texts ----

Alo* champs_oed_poules() {
  static Alo* c = nullptr;
  return champs_lus(
      c,
      "(nutour numero date_oed les_tir_cons les_tir_feuille ordre_des_matches n_pistes "
      "critere_placement "
      "plein scores piste_no heure arbitre arbitrevideo complete en_cours cle bloque)");
}

Alo* champs_oed_tableaux() {
  static Alo* c = nullptr;
  return champs_lus(
      c, "(nom taille etat etatcopie date_oed les_tir exempte plein jour cle d_abord cat_d_abord)");
}

Alo* champs_oed_classements() {
  static Alo* c = nullptr;
  return champs_lus(c, "(nom nutour date_oed classement cle)");
}

std::string texte_objets_modifies(const std::string& classe, const std::vector<Alo*>& objets,
                                  Alo* champs, int64_t t, int64_t& maximum) {
  maximum = t;
  std::string corps;
  for (Alo* o : objets) {
    if (!o || o->genre() != Genre::objet) continue;
    const int64_t d = services_reseau().date_OED_de(o);
    // With t = 10 and stamps 8, 12 and 11, the last two objects are written in the given order and
    // maximum ends at 12.
    if (d > maximum) maximum = d;
    if (d > t) texte_objet(o, champs, corps);
  }
  if (corps.empty()) return std::string();
  return "[" + classe + " (" + corps + ")] ";
}

namespace {

// A change text made by `faire`; false, with the error on the console, when it raised.
bool texte_sur(const char* appelant, const std::function<std::string()>& faire,
               std::string& texte) {
  try {
    // Assigned only once faire has returned, so on an error texte keeps its former content.
    // maximum may already have moved by then and should not be used when the result is false.
    texte = faire();
    return true;
  } catch (const std::exception& e) {
    console(std::string(appelant) + ": " + e.what());
    return false;
  }
}

}  // namespace

bool liste_poules_modifiees(const std::vector<Alo*>& poules, int64_t t, std::string& texte,
                            int64_t& maximum) {
  return texte_sur(
      "liste_poules_modifiees",
      [&] { return texte_objets_modifies("poules", poules, champs_oed_poules(), t, maximum); },
      texte);
}

bool liste_tableaux_modifies(int64_t t, std::string& texte, int64_t& maximum) {
  return texte_sur(
      "liste_tableaux_modifies",
      [&] {
        return texte_objets_modifies("tableaux", cache_tableaux(), champs_oed_tableaux(), t,
                                     maximum);
      },
      texte);
}

bool liste_classements_modifies(int64_t t, std::string& texte, int64_t& maximum) {
  return texte_sur(
      "liste_classements_modifies",
      [&] {
        std::vector<Alo*> v;
        // The ranking list is turned into a vector of borrowed items, the form
        // texte_objets_modifies takes.
        for (Alo* c = classements_en_memoire(); consp(c); c = cdr(c)) v.push_back(car(c));
        return texte_objets_modifies("classements", v, champs_oed_classements(), t, maximum);
      },
      texte);
}

bool liste_matchs_gen_modifies(bool poules, int64_t t, std::string& texte, int64_t& maximum) {
  try {
    Registre& r = registre();
    maximum = t;
    texte.clear();
    // Both kinds may sit in either index when PoulTab was given oddly: the filter is the
    // printed PoulTab, the index only narrows the search to the stamps above t.
    // Pool bouts (PoulTab an integer) and table matches are indexed apart.
    auto& ens = r.par_tampon[poules ? 1 : 0];
    // The index is sorted by stamp, so its last entry holds the highest one; no object has to be
    // read for it.
    if (!ens.empty()) maximum = std::max(maximum, ens.rbegin()->first);
    std::vector<uint64_t> rangs;
    for (auto it = ens.upper_bound({t, UINT64_MAX}); it != ens.end(); ++it)
      rangs.push_back(it->second);
    std::sort(rangs.begin(), rangs.end());
    Alo* tous = sym("tous");
    std::string corps;
    for (uint64_t rg : rangs) {
      Alo* o = r.ordre[rg];
      if (!o || o->genre() != Genre::objet) continue;
      texte_objet(o, tous, corps);
    }
    if (!corps.empty()) texte = "[matches (" + corps + ")] ";
    return true;
  } catch (const std::exception& e) {
    console("liste_matchs_gen_modifies: " + std::string(e.what()));
    return false;
  }
}

}  // namespace valdore
