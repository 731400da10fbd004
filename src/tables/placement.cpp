/*
 * Seats the entrants of a table in its bracket and writes them into the matches. placer_tableau
 * chooses between two ways: seeds straight to their places, with byes spread over the levels or
 * earlier meetings checked, or affecteEtDecale, which moves entrants to quarters where they share
 * the fewest criteria. Both fill a list of places indexed from 1, where places 2k - 1 and 2k form
 * match k. Only after the matches are written are they reset, and the results and ranks propagated
 * to the tables that follow.
 */
#include "tables/placement.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "tables/formula_access.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <algorithm>
#include <array>

namespace valdore {

namespace {

// The argument list is needed only while the text is built, so it is freed here and callers need
// not keep it.
std::string message1(const std::string& cle, Alo* arg) {
  Alo* a = liste1(arg);
  std::string r = message(cle, a);
  liberer(a);
  return r;
}

}  // namespace

// Turns the series' three criteria into field symbols, in their order. A criterion is matched
// against the types of the affiliations first and, failing that, taken as a property name of the
// competitors' class; one that matches neither is dropped.
std::vector<Alo*> criteres_decalage(Alo* serie) {
  std::vector<Alo*> r;
  Alo* classe = table_competiteurs();
  Alo* affiliations = get_prop(classe, TSYM(affiliations));
  for (Symbole* k : {TSYM(critere_decal_1), TSYM(critere_decal_2), TSYM(critere_decal_3)}) {
    Alo* c = get_prop(serie, k);
    if (!c) continue;
    Alo* champ = nullptr;
    for (Alo* l = affiliations; l && !champ; l = cdr(l))
      if (egal_texte(get_prop(get_prop(classe, car(l)), TSYM(type)), c)) champ = car(l);
    if (!champ && get_prop(classe, AloToSym(c))) champ = AloToSym(c);
    // Two criteria may lead to the same field. It is kept once, or a shared value would count
    // double in nb_criteres_communs.
    if (champ && std::find(r.begin(), r.end(), champ) == r.end()) r.push_back(champ);
  }
  return r;
}

int nb_criteres_communs(const std::vector<Alo*>& criteres, Alo* a, Alo* b) {
  int n = 0;
  for (Alo* c : criteres) {
    Alo* va = get_prop(a, c);
    // Values are compared by identity, not by text, and a missing value on both sides is no common
    // criterion.
    if (va && va == get_prop(b, c)) ++n;
  }
  return n;
}

// Takes the entrants in seed order and gives each the first free place in a quarter with the least
// conflict. ordre[seed - 1] is the place of a seed and must hold N entries.
void affecteEtDecale(int n, const std::vector<Alo*>& entrants, const std::vector<Alo*>& criteres,
                     std::vector<Alo*>& places, const std::vector<int>& ordre) {
  const int c = static_cast<int>(entrants.size());
  // With 11 entrants in a table of 16, b is 5 byes and each quarter has q = 4 places.
  const int b = n - c;
  const int q = n / 4;
  places.assign(static_cast<size_t>(n) + 1, nullptr);
  std::vector<char> reserve(static_cast<size_t>(n) + 1, 0);
  auto place_de = [&](int seed) { return ordre[static_cast<size_t>(seed - 1)]; };
  bool restreint = false;
  // If accepted, the byes are fixed on the places of the last seeds, here 12 to 16, before anyone
  // is seated. Otherwise they fall on whatever places remain at the end.
  if (b > 0 && question(message1("on_limite_dec", IntToEnt(c)), true)) {
    for (int s = c + 1; s <= n; ++s) places[static_cast<size_t>(place_de(s))] = sym_nobody();
    if (b > 4) {
      int indice = 1;
      bool ok = false;
      choix(message1("pour_les_tir", IntToEnt(b)),
            message1("on_dec_pas_plus", IntToEnt(b)) + "\r" + message1("on_dec_plus", IntToEnt(b)),
            indice, ok);
      if (ok && indice == 1) {
        restreint = true;
        // Holds back the places after seed B, so the first B entrants can be moved only among the
        // places of seeds 1 to B. In the example, entrants 1 to 5 stay within seeds 1 to 5.
        for (int s = b + 1; s <= n; ++s) reserve[static_cast<size_t>(place_de(s))] = 1;
      }
    }
  }
  auto libre = [&](int place) {
    return !places[static_cast<size_t>(place)] && !reserve[static_cast<size_t>(place)];
  };
  // Members of the criteria already placed in each quarter, for the conflict of a quarter.
  std::array<std::vector<Alo*>, 4> quarts;
  // s is the lowest seed whose place may still be free and only moves forward. The first B
  // entrants cannot push it past the held places, as these are released before entrant B + 1 looks
  // for a place.
  int s = 1;
  for (int i = 1; i <= c; ++i) {
    Alo* e = entrants[static_cast<size_t>(i - 1)];
    if (restreint && i == b + 1)
      // The entrants who face a bye are placed; the others take the places of seeds B+1..C.
      for (int k = b + 1; k <= c; ++k) reserve[static_cast<size_t>(place_de(k))] = 0;
    // A quarter's conflict is the highest number of criteria shared with any single entrant
    // already there, not a sum. With 2, 0, 1, 0 the minimum is 0, and the second and fourth
    // quarters are open.
    std::array<int, 4> conflit{0, 0, 0, 0};
    if (q > 0)
      for (int k = 0; k < 4; ++k)
        for (Alo* autre : quarts[static_cast<size_t>(k)])
          conflit[static_cast<size_t>(k)] =
              std::max(conflit[static_cast<size_t>(k)], nb_criteres_communs(criteres, e, autre));
    const int m = *std::min_element(conflit.begin(), conflit.end());
    while (s <= n && !libre(place_de(s))) ++s;
    // Reached when there are more entrants than free places.
    if (s > n) erreur("affecteEtDecale, débordement de tab");
    int choisi = 0;
    for (int k = s; k <= n && q > 0; ++k) {
      const int p = place_de(k);
      // Places count from 1, so 1 is subtracted before dividing: with q = 4, place 4 is in quarter
      // 0 and place 5 in quarter 1.
      if (libre(p) && conflit[static_cast<size_t>((p - 1) / q)] == m) {
        choisi = p;
        break;
      }
    }
    // When the quarters with the least conflict are full, the first free seed place is taken
    // despite the conflict.
    if (!choisi) choisi = place_de(s);
    places[static_cast<size_t>(choisi)] = e;
    if (q > 0) quarts[static_cast<size_t>((choisi - 1) / q)].push_back(e);
  }
  // Places nobody took become byes, so no null is left between 1 and N.
  for (int p = 1; p <= n; ++p)
    if (!places[static_cast<size_t>(p)]) places[static_cast<size_t>(p)] = sym_nobody();
}

// Pads the entrants with byes so that each level has B of them, spread as evenly as possible.
// False means there are too few entrants and the placement must stop; the list is then unchanged.
bool repartir_trous_niveaux(std::vector<Alo*>& entrants) {
  const int n = static_cast<int>(entrants.size());
  const int b = nb_tableaux_par_niveau();
  const int p = puissance2_superieure(n);
  if (b < 1 || p < b) {
    attention(message1("tableaux_par_niveau", IntToEnt(b)) + "\r" + texte("manque_tireurs"));
    return false;
  }
  // Rounded up to whole levels: 14 entrants with 4 per level give 4 levels and 2 holes.
  const int l = (n + b - 1) / b;
  put_prop(formule_courante(), IntToEnt(l), TSYM(nb_tab_niveaux));
  put_prop(formule_courante(), IntToEnt(p / b), TSYM(rapport_tab_niveaux));
  marquer_modifiee();
  const int g = l * b - n;
  // Full levels need no padding. This also covers an empty list, where l is 0 and the division
  // below would fail.
  if (g == 0) return true;
  // The holes that do not divide evenly go to the last levels. For 14 entrants in fours,
  // par_niveau is 0 and reste 2, so the levels get 4, 4, 3 and 3 entrants.
  const int par_niveau = g / l;
  const int reste = g - par_niveau * l;
  std::vector<Alo*> r;
  size_t i = 0;
  auto suivant = [&]() -> Alo* { return i < entrants.size() ? entrants[i++] : nullptr; };
  bool manque = false;
  for (int niveau = 1; niveau <= l; ++niveau) {
    for (int k = 0; k < b - par_niveau - 1; ++k) {
      Alo* e = suivant();
      if (!e) manque = true;
      r.push_back(e ? e : sym_nobody());
    }
    if (niveau <= l - reste) {
      Alo* e = suivant();
      if (!e) manque = true;
      r.push_back(e ? e : sym_nobody());
    } else {
      r.push_back(sym_nobody());
    }
    for (int k = 0; k < par_niveau; ++k) r.push_back(sym_nobody());
  }
  // If the count does not come out exactly, the user is told, the padded list is dropped and the
  // placement goes on with the entrants as given.
  if (manque || i != entrants.size()) {
    information(texte("erreur_repartition_trous"));
    return true;
  }
  entrants.swap(r);
  return true;
}

// Looks through the cached tables for a match between the two, in either order, and describes the
// first one found. An empty text means no meeting, and it is also the answer when either side is
// not a competitor.
std::string deja_rencontres(Alo* a, Alo* b) {
  if (!est_competiteur(a) || !est_competiteur(b)) return std::string();
  for (Alo* t : cache_tableaux()) {
    int numero = 0;
    for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
      ++numero;
      Alo* l = liste_match(car(c));
      Alo* x = nieme(l, M_TIREUR1);
      Alo* y = nieme(l, M_TIREUR2);
      if ((x == a && y == b) || (x == b && y == a))
        return nom_prenom_texte(a) + ", " + nom_prenom_texte(b) + " (" +
               nom_phase_tableau(get_prop(t, sym_nom())) + " - " + std::to_string(numero) + ")";
    }
  }
  return std::string();
}

// Works on two pairs at a time, one from the top and its mirror from the bottom: for N = 8, places
// 1-2 with 7-8, then 3-4 with 5-6. If either pair has met before, an exchange between them is
// tried.
void decaler_deja_tires(int n, std::vector<Alo*>& places) {
  if (n < 4) return;
  auto at = [&](int p) { return places[static_cast<size_t>(p)]; };
  for (int k = 1; k <= n / 4; ++k) {
    const int p1 = 2 * k - 1, p2 = 2 * k, p3 = n - 2 * k + 1, p4 = n - 2 * k + 2;
    const bool premier = !deja_rencontres(at(p1), at(p2)).empty();
    const bool second = !deja_rencontres(at(p3), at(p4)).empty();
    if (!premier && !second) continue;
    // The candidate exchange and the two new pairs it gives.
    const int x = (k % 2 == 1) ? p2 : p1;
    // Odd steps exchange p2 and p3, even steps p1 and p4. In the first step this leaves places 1
    // and N where they are.
    const int y = (k % 2 == 1) ? p3 : p4;
    std::array<std::pair<int, int>, 2> nouvelles =
        (k % 2 == 1) ? std::array<std::pair<int, int>, 2>{{{p1, p3}, {p2, p4}}}
                     : std::array<std::pair<int, int>, 2>{{{p2, p4}, {p1, p3}}};
    std::string rapport = "------\r" + majuscule_initiale(texte("traitement"));
    std::vector<std::string> rencontres;
    for (auto [u, v] : nouvelles) {
      const std::string r = deja_rencontres(at(u), at(v));
      if (!r.empty()) rencontres.push_back(r);
    }
    // The exchange is made only if neither new pair has met before. Otherwise the places stay as
    // they are and the reason goes into the help text.
    if (rencontres.empty()) {
      rapport += " : " + majuscule_initiale(texte("decalage"));
      std::swap(places[static_cast<size_t>(x)], places[static_cast<size_t>(y)]);
    } else {
      rapport += "\r" + texte("mais_aussi");
      for (const std::string& r : rencontres) rapport += "\r" + texte("deja_tire") + " : " + r;
      Alo* noms = StrToChaine(nom_prenom_texte(at(x)) + ", " + nom_prenom_texte(at(y)));
      rapport += "\r" + majuscule_initiale(message1("pas_decale", noms));
      information(rencontres.front());
    }
    ajouter_texte_aide(rapport);
  }
}

bool placer_tableau(Alo* serie, const std::vector<Alo*>& entrants_donnes, Alo* tableau) {
  const int n = get_prop_entier(tableau, TSYM(taille));
  const std::vector<int> ordre = ordre_placement_par_niveau(n);
  const std::vector<Alo*> criteres = criteres_decalage(serie);
  Alo* liste_criteres = nullptr;
  // cons adds at the front, so walking backwards keeps the order of the criteria in the list.
  for (auto it = criteres.rbegin(); it != criteres.rend(); ++it)
    liste_criteres = cons(*it, liste_criteres);
  put_prop(serie, liste_criteres, TSYM(critere));
  // A copy, because repartir_trous_niveaux replaces the list with the padded one.
  std::vector<Alo*> entrants = entrants_donnes;
  std::vector<Alo*> places;
  const bool par_niveau = avec_tableaux_par_niveau();
  if (par_niveau || criteres.empty() || n < 4) {
    // A refusal returns before any match of the table is changed.
    if (par_niveau && !repartir_trous_niveaux(entrants)) return false;
    places.assign(static_cast<size_t>(n) + 1, sym_nobody());
    // Places start as byes, so missing entrants need no handling, and entrants beyond the size of
    // the table are ignored.
    for (size_t i = 0; i < entrants.size() && i < ordre.size(); ++i)
      places[static_cast<size_t>(ordre[i])] = entrants[i];
    if (!par_niveau) {
      int deja = 0;
      std::string lignes;
      for (int k = 1; 2 * k <= n; ++k) {
        const std::string r = deja_rencontres(places[static_cast<size_t>(2 * k - 1)],
                                              places[static_cast<size_t>(2 * k)]);
        if (r.empty()) continue;
        ++deja;
        lignes += (lignes.empty() ? "" : "\r") + majuscule_initiale(texte("deja_tire")) + " : " + r;
      }
      if (deja > 0) {
        // The meetings found are shown before the question, so the user can see them when deciding
        // on the exchange.
        afficher_texte_aide(lignes);
        if (question(majuscule_initiale(message1("produit_deja_tire", IntToEnt(deja))) + "\r" +
                         majuscule_initiale(texte("decale_deja_tire")),
                     true))
          decaler_deja_tires(n, places);
      }
    }
  } else {
    affecteEtDecale(n, entrants, criteres, places, ordre);
  }
  // Match k takes places 2k - 1 and 2k, so the table must not have more than N / 2 matches. The
  // ranks come from the same positions of ordre, which is indexed from 0.
  int k = 1;
  for (Alo* c = matches_tableau(tableau); c; c = cdr(c), ++k) {
    Alo* l = liste_match(car(c));
    poser(l, M_TIREUR1, places[static_cast<size_t>(2 * k - 1)]);
    poser(l, M_TIREUR2, places[static_cast<size_t>(2 * k)]);
    poser(l, M_RANG1, IntToEnt(ordre[static_cast<size_t>(2 * k - 2)]));
    poser(l, M_RANG2, IntToEnt(ordre[static_cast<size_t>(2 * k - 1)]));
  }
  // The reset follows the new names, and propagation comes after the table's matches have been
  // generated.
  reinitialiser_matches_tableau(tableau);
  tableau_modifie(tableau, "placer_tableau");
  crochets_tableaux().creer_matchs_gen_tableau(tableau, -1);
  propager_tableau_complet(tableau, true, true);
  Alo* nom = get_prop(tableau, sym_nom());
  // A failure here is only logged; the placement still counts as done.
  if (!propage_rangs(nom, tableau, nb_tableaux_par_niveau())) console_log("Error: propage_rangs");
  // The tables that receive the losers and winners are generated last, once propagation has run. A
  // table without such a destination is skipped.
  for (SorteTransfert s : {SorteTransfert::battus, SorteTransfert::vainqueurs})
    if (Alo* d = tableau_destination(s, tableau))
      crochets_tableaux().creer_matchs_gen_tableau(d, -1);
  return true;
}

}  // namespace valdore
