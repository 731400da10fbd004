/*
 * Builds and reads the bout orders of pools: it loads standard orders and special cases into two
 * interpreter symbols, generates a round robin where the table has none, and can split it over
 * several pistes. choisir_ordre_des_matches drives this for one pool: it may reshuffle the sheet
 * through appliquer_cas_repetition, picks a supplied, special, generated or standard order, and
 * stores sheet and order together on the pool. ordre_pour_lettre later turns the stored value into
 * one flat list. The two symbols are shared state, so functions that look things up in them call
 * charger_ordre_des_matches first.
 */
#include "pools/bout_order.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/number_input.h"
#include "pools/pool_formula_view.h"

#include <algorithm>

namespace valdore {

namespace {

std::string& chemin_table() {
  static std::string c = std::string(VALDORE_RESOURCES_DIR) + "/OrdreMatches.txt";
  return c;
}

Alo* table() { return val_symbole(sym("ordre_des_matches")); }

bool handisport() { return get_prop(competition_courante(), sym("handisport")) == sym("oui"); }

// The integer at the start of a text and the one after its "-" (0 when none).
void deux_places(const std::string& t, int& a, int& b) {
  a = entier_de_texte(t, 1);
  // A leading "-" is a sign, not the separator, so the search then starts one character later. In
  // "7-12" the dash is at index 1 and the second number starts at position 3, counted from 1.
  const size_t tiret = t.find('-', t.empty() || t[0] != '-' ? 0 : 1);
  b = (tiret == std::string::npos || tiret + 1 >= t.size())
          ? 0
          : entier_de_texte(t, static_cast<int>(tiret) + 2);
}

Alo* liste_de_bouts(const std::vector<std::pair<int, int>>& bouts) {
  Alo* l = nullptr;
  // Walking backwards lets cons build the list in bout order: (1,4), (2,3) gives 1 4 2 3.
  for (auto it = bouts.rbegin(); it != bouts.rend(); ++it)
    l = cons(IntToEnt(it->first), cons(IntToEnt(it->second), l));
  return l;
}

// The pairs of the generated round robin.
std::vector<std::pair<int, int>> round_robin(int n) {
  std::vector<std::pair<int, int>> ordre;
  if (n < 2) return ordre;
  // The rounds are built for an odd number of places a; with an even n, place n is left out here
  // and added at the end.
  const int a = (n % 2) ? n : n - 1;
  // Adds the pairs p < q within 1..a whose sum is m. With avant false both the pairs and their
  // order are reversed, so sum 6 with a = 5 gives 4-2 5-1.
  auto diagonale = [&](int m, bool avant) {
    std::vector<std::pair<int, int>> d;
    for (int p = 0, q = m; p < q; ++p, --q) {
      if (p <= 0 || q > a) continue;
      if (avant)
        d.emplace_back(p, q);
      else
        d.insert(d.begin(), std::make_pair(q, p));
    }
    ordre.insert(ordre.end(), d.begin(), d.end());
  };
  // Sums k and k + a are equal modulo a, so the two diagonals together form one round in which no
  // place occurs twice. The odd k come first, then the even ones, a rounds in all; for a = 3 the
  // result is 2-3, 1-2, 3-1.
  for (int k = a + 2; k >= 3; k -= 2) {
    diagonale(k + a, false);
    diagonale(k, true);
  }
  for (int k = a + 1; k >= 3; k -= 2) {
    diagonale(k, false);
    diagonale(k + a, true);
  }
  // Each round leaves one place idle, in the sequence 1, n-1, n-2 ... 2, and that place meets n. A
  // completed round has n/2 bouts, so pos moves by that much to the head of the next one. For n =
  // 4 the order becomes 1-4 2-3 3-4 1-2 2-4 3-1.
  if (n % 2 == 0) {
    ordre.insert(ordre.begin(), std::make_pair(1, n));
    size_t pos = 0;
    for (int m = n - 1; m >= 2; --m) {
      pos = std::min(pos + static_cast<size_t>(n / 2), ordre.size());
      ordre.insert(ordre.begin() + static_cast<std::ptrdiff_t>(pos), std::make_pair(m, n));
    }
  }
  return ordre;
}

// The first field of the competitors' class whose type is the class of the criterion.
Alo* champ_du_critere(Alo* critere) {
  if (!est_symbole(critere)) return nullptr;
  Alo* classe = table_competiteurs();
  // When several affiliation fields have the wanted type, their order in this list decides.
  for (Alo* l = get_prop(classe, sym("affiliations")); consp(l); l = cdr(l)) {
    Alo* champ = car(l);
    if (est_symbole(champ) && get_prop(get_prop(classe, champ), sym("type")) == critere)
      return champ;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The table

std::string chemin_ordre_des_matches() { return chemin_table(); }
// While the table has a value the new path is not read; call oublier_ordre_des_matches to have the
// next use load from it.
void fixer_chemin_ordre_des_matches(const std::string& chemin) { chemin_table() = chemin; }

Alo* normaliser_ordre(Alo* ordre) {
  Alo* r = nullptr;
  Alo* fin = nullptr;
  // Appends through the tail pointer fin, so the numbers keep the order of the items and the
  // source list is left alone: (1-4 2-3) becomes (1 4 2 3).
  auto ajouter = [&](int v) {
    Alo* c = cons(IntToEnt(v), nullptr);
    if (!r)
      r = c;
    else
      rplacd(fin, c);
    fin = c;
  };
  for (Alo* c = ordre; consp(c); c = cdr(c)) {
    if (est_entier(car(c))) {
      ajouter(EntToInt(car(c)));
    } else {
      int a = 0, b = 0;
      deux_places(AloToTexte(car(c)), a, b);
      ajouter(a);
      ajouter(b);
    }
  }
  return r;
}

void charger_ordre_des_matches() {
  Symbole* sym_table = sym("ordre_des_matches");
  if (val_symbole(sym_table)) return;
  const std::string chemin = chemin_table();
  if (fichier_existe(chemin))
    charger_definitions(chemin,
                        FiltreDefinitions::de_noms({"ordre_des_matches", "cas_repetition"}));
  // With no file, or a file that defines no such object, an empty object is set, so lookups have a
  // table and later calls return at the test above.
  if (!est_objet(val_symbole(sym_table))) setqq(sym_table, creer_objet());
  Alo* t = val_symbole(sym_table);
  // The names are collected before the loop because the loop rewrites properties of the same
  // object.
  Alo* cles = TousLesNomProp(t);
  for (Alo* c = cles; consp(c); c = cdr(c)) {
    Alo* v = get_prop(t, car(c));
    if (consp(v) && !liste_d_entiers(v)) put_prop(t, normaliser_ordre(v), car(c));
  }
  liberer(cles);
}

// Both symbols are cleared together because the loader tests only ordre_des_matches: clearing
// cas_repetition alone would leave the special cases empty.
void oublier_ordre_des_matches() {
  setqq(sym("ordre_des_matches"), nullptr);
  setqq(sym("cas_repetition"), nullptr);
}

// ---------------------------------------------------------------------------------------
// The generator

std::string engendrer_ordre_chaine(int n, int& nb_matchs) {
  const auto bouts = round_robin(n);
  // Every pair meets once, so the count is n(n-1)/2: 6 for n = 4. An n below 2 gives an empty text
  // and 0.
  nb_matchs = static_cast<int>(bouts.size());
  std::string t;
  for (const auto& [i, j] : bouts) {
    if (!t.empty()) t += ' ';
    t += std::to_string(i) + "-" + std::to_string(j);
  }
  return t;
}

std::vector<std::vector<std::pair<int, int>>> repartir_ordre_pistes(
    const std::vector<std::pair<int, int>>& bouts, int k) {
  // At least one column is made, which also keeps the modulo below from dividing by zero. Six
  // bouts over two columns put bouts 0, 2, 4 in the first and 1, 3, 5 in the second.
  std::vector<std::vector<std::pair<int, int>>> colonnes(static_cast<size_t>(std::max(k, 1)));
  for (size_t t = 0; t < bouts.size(); ++t) colonnes[t % colonnes.size()].push_back(bouts[t]);
  return colonnes;
}

bool verifier_colonnes_ordre(const std::vector<std::vector<std::pair<int, int>>>& colonnes, int n,
                             int k) {
  int erreurs = 0;
  std::string details;
  size_t lignes = 0;
  for (const auto& c : colonnes) lignes = std::max(lignes, c.size());
  // A row holds the bouts standing at the same position in each column, so a place found twice in
  // it would have to fence on two pistes at once. Columns may differ in length; the shorter ones
  // simply have no bout in the last row.
  for (size_t r = 0; r < lignes; ++r) {
    std::vector<int> vus;
    for (const auto& c : colonnes) {
      if (r >= c.size()) continue;
      for (int e : {c[r].first, c[r].second}) {
        if (std::find(vus.begin(), vus.end(), e) != vus.end()) {
          // Every repeat is counted, but only the first eight are described.
          if (++erreurs <= 8)
            details += std::to_string(e) + " en double col " + std::to_string(r + 1) + " ; ";
        } else {
          vus.push_back(e);
        }
      }
    }
  }
  if (erreurs == 0) return true;
  std::string imprime;
  for (const auto& c : colonnes) {
    imprime += "(";
    for (const auto& [i, j] : c) imprime += " " + std::to_string(i) + "-" + std::to_string(j);
    imprime += " )";
  }
  erreur_console("#### " + std::to_string(erreurs) + " MATCH ORDER ERRORS for poules of " +
                 std::to_string(n) + " on " + std::to_string(k) + " pistes");
  erreur_console(details.substr(0, 255));
  erreur_console(imprime);
  return false;
}

Alo* ordre_engendre(int n, int k) {
  const auto bouts = round_robin(n);
  // A bout needs two places, so 5 places fill at most 2 pistes; asking for 3 falls through to the
  // flat order.
  if (k != 1 && n / 2 >= k) {
    const auto colonnes = repartir_ordre_pistes(bouts, k);
    // With k = n/2 each row is exactly one round. With a smaller k a row can straddle two rounds
    // and repeat a place, hence the check.
    if (!verifier_colonnes_ordre(colonnes, n, k)) return nullptr;
    Alo* r = nullptr;
    for (auto it = colonnes.rbegin(); it != colonnes.rend(); ++it) r = cons(liste_de_bouts(*it), r);
    return r;
  }
  return liste_de_bouts(bouts);
}

// ---------------------------------------------------------------------------------------
// Orders of a pool

int nb_ordres(Alo* ordre) {
  if (!ordre) return 0;
  if (est_symbole(ordre)) return 1;
  if (!consp(ordre)) return 0;
  // The first item decides: (1 4 2 3) is one order, while ((1 4) (2 3)) and a list of two symbols
  // are two.
  if (est_entier(car(ordre))) return 1;
  return longueur(ordre);
}

int nb_ordres_poule(Alo* poule) { return nb_ordres(get_prop(poule, sym("ordre_des_matches"))); }

Alo* ordre_pour_lettre(Alo* ordre, const std::string& lettre) {
  charger_ordre_des_matches();
  // The answer is a copy because the caller frees its cells, which must not be those of the table
  // or of the pool.
  auto resoudre = [](Alo* o) -> Alo* {
    if (est_symbole(o)) o = get_prop(table(), o);
    return consp(o) ? copylist(o) : nullptr;
  };
  const int n = nb_ordres(ordre);
  if (n == 0) return nullptr;
  if (n == 1) return (lettre == "*" || lettre == "a") ? resoudre(ordre) : nullptr;
  if (lettre == "*") {
    Alo* r = nullptr;
    for (Alo* c = ordre; consp(c); c = cdr(c)) {
      Alo* o = car(c);
      // nconc joins the lists in place, which is harmless here since resoudre returned fresh
      // cells.
      if (est_symbole(o) || consp(o)) r = nconc(r, resoudre(o));
    }
    return r;
  }
  if (lettre.empty()) return nullptr;
  // Only the first character counts: "b" gives index 1, the second piste's order.
  return resoudre(nieme(ordre, lettre[0] - 'a'));
}

Alo* ordre_des_matches_de(Alo* poule, const std::string& lettre) {
  return ordre_pour_lettre(get_prop(poule, sym("ordre_des_matches")), lettre);
}

std::string lettre_piste_poule(Alo* poule, const std::string& piste) {
  const std::string voulue = minuscule_trim(piste);
  const std::string pistes = get_prop_texte(poule, sym("piste_no"));
  // The whole text is compared before any split. For "3 & 4", asking for "4" fails here, then
  // fails on "3", and matches the second part, giving "b".
  if (minuscule_trim(pistes) == voulue) return "*";
  if (pistes.find('&') == std::string::npos) return " ";
  size_t debut = 0;
  for (char lettre = 'a';; ++lettre) {
    const size_t et = pistes.find('&', debut);
    if (minuscule_trim(pistes.substr(
            debut, et == std::string::npos ? std::string::npos : et - debut)) == voulue)
      return std::string(1, lettre);
    if (et == std::string::npos) return " ";
    debut = et + 1;
  }
}

// ---------------------------------------------------------------------------------------
// Special cases

bool structure_conforme(Alo* motif, const std::vector<int>& groupes) {
  if (!listep(motif) || !liste_d_entiers(motif)) return false;
  size_t i = 0;
  for (Alo* c = motif; consp(c); c = cdr(c), ++i) {
    const int v = EntToInt(car(c));
    // Pattern (2 1) conforms to the single group 2, because the item past the last group is 1;
    // pattern (3 2) does not conform to the single group 3. Pattern (2) conforms to groups 2, 2,
    // because it ends first.
    if (i >= groupes.size()) return v == 1;
    if (v != groupes[i]) return false;
  }
  return true;
}

Alo* chercher_cas_repetition(int n, bool avec_handisport, const std::vector<int>& groupes) {
  charger_ordre_des_matches();
  Alo* cas = get_prop(val_symbole(sym("cas_repetition")),
                      sym(std::string("cas") + (avec_handisport ? "w" : "") + std::to_string(n)));
  // The first conforming case wins, so the list order matters: as (2) also accepts groups 2, 2, a
  // case (2 2) is reached only when it stands before it.
  for (Alo* c = cas; consp(c); c = cdr(c))
    if (structure_conforme(get_prop(car(c), sym("cas")), groupes)) return car(c);
  return nullptr;
}

std::vector<std::vector<Alo*>> regrouper_par_affiliation(Alo* entites, Alo* champ, Alo* tour) {
  std::vector<Alo*> valeurs;
  std::vector<std::vector<Alo*>> groupes;
  Alo* code_ligue = nullptr;
  // Under these conditions members are grouped by the league's cid or region text instead of by
  // the league itself, so different leagues with the same text fall together.
  if (champ == sym("ligue1") && est_ffe()) {
    Alo* l = get_prop(tour, sym("ligue"));
    if (l == sym("cid") || l == sym("region")) code_ligue = l;
  }
  for (Alo* c = entites; consp(c); c = cdr(c)) {
    Alo* v = get_prop(car(c), champ);
    if (v && code_ligue) {
      const std::string t = get_prop_texte(v, code_ligue);
      // Groups are found by comparing pointers, so the text is turned into a symbol first; an
      // empty text leaves the entity out of the groups.
      v = t.empty() ? nullptr : StrToSym(t);
    }
    if (!v) continue;
    const auto it = std::find(valeurs.begin(), valeurs.end(), v);
    if (it == valeurs.end()) {
      valeurs.push_back(v);
      groupes.push_back({car(c)});
    } else {
      groupes[static_cast<size_t>(it - valeurs.begin())].push_back(car(c));
    }
  }
  // Largest first is what structure_conforme compares against. The stable sort keeps groups of
  // equal size in the order in which the sheet first showed them.
  std::stable_sort(groupes.begin(), groupes.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return groupes;
}

Alo* replacer_selon_cas(Alo* cas, const std::vector<std::vector<Alo*>>& groupes, Alo* feuille) {
  const int n = longueur(feuille);
  std::vector<Alo*> places(static_cast<size_t>(n), nullptr);
  std::vector<Alo*> placees;
  Alo* ordre = get_prop(cas, sym("ordre"));
  // For sheet (A B C D), one group B, D and ordre (1 3), B takes place 1 and D place 3; A and C
  // then fill places 2 and 4, giving (B A D C).
  for (const auto& g : groupes) {
    for (Alo* e : g) {
      if (!ordre) break;
      Alo* item = car(ordre);
      ordre = cdr(ordre);
      int p = est_entier(item) ? EntToInt(item) : 1;
      if (p < 1 || p > n) p = 1;
      // When the place is already taken the item is still used up, and the entity waits for the
      // filling pass below.
      if (!places[static_cast<size_t>(p - 1)]) {
        places[static_cast<size_t>(p - 1)] = e;
        placees.push_back(e);
      }
    }
  }
  Alo* reste = feuille;
  for (auto& p : places) {
    if (p) continue;
    while (consp(reste) && std::find(placees.begin(), placees.end(), car(reste)) != placees.end())
      reste = cdr(reste);
    if (!consp(reste)) break;
    p = car(reste);
    reste = cdr(reste);
  }
  Alo* r = nullptr;
  for (auto it = places.rbegin(); it != places.rend(); ++it) r = cons(*it, r);
  return r;
}

Alo* appliquer_cas_repetition(Alo* tour, Alo*& feuille, bool& special) {
  special = false;
  charger_ordre_des_matches();
  // The shuffle comes before any test, so the sheet is redrawn even when no case applies and nil
  // is returned.
  feuille = liste_hasard(feuille);
  Alo* champ = champ_du_critere(get_prop(tour, sym("critere_placement")));
  if (!champ) return nullptr;
  const auto groupes = regrouper_par_affiliation(feuille, champ, tour);
  std::vector<int> tailles;
  for (const auto& g : groupes) tailles.push_back(static_cast<int>(g.size()));
  Alo* cas = chercher_cas_repetition(longueur(feuille), handisport(), tailles);
  if (!cas) return nullptr;
  // The members go in the shuffled sheet order: the groups were made walking that order.
  Alo* nouvelle = replacer_selon_cas(cas, groupes, feuille);
  // The old cells can go now: the groups hold the entities themselves, and the new sheet has its
  // own cells.
  liberer_cellules(feuille);
  feuille = nouvelle;
  special = get_prop(cas, sym("special")) != nullptr;
  return get_prop(cas, sym("odm"));
}

// ---------------------------------------------------------------------------------------
// The choice of a pool's order

int poules_sur_n_pistes(Alo* tour, bool une_poule, int taille, int n, bool stocker) {
  if (taille <= 3) return 1;
  const int max = taille / 2;
  // The n passed in is the value proposed to the user, first brought into 1..max; 7 entities allow
  // at most 3 pistes.
  int valeur = std::clamp(n, 1, max);
  const std::string question =
      message(une_poule ? "cette_poules_sur_n_pistes" : "poules_sur_n_pistes", IntToEnt(taille)) +
      " (1-" + std::to_string(max) + ")";
  // Cancelled: what was typed, kept within the range.
  if (!lire_entier_entre(question, majuscule_initiale(texte_pluriel("piste")), valeur, 1, max))
    valeur = std::clamp(valeur, 1, max);
  if (stocker && tour) {
    Alo* liste = get_prop(tour, sym("poules_n_pistes"));
    if (!listep(liste)) liste = nullptr;
    // A new pair is added after the old ones without replacing them. choisir_ordre_des_matches
    // keeps the last pair for a size, so (7 3) after (7 2) gives 3.
    Alo* nouvelle = append(liste, cons(liste2(IntToEnt(taille), IntToEnt(valeur)), nullptr));
    put_prop(tour, nouvelle, sym("poules_n_pistes"));
  }
  return valeur;
}

void choisir_ordre_des_matches(Alo* tour, int numero, Alo* poule, int ordres_precedente,
                               bool demander_pistes, char dedoublement, Alo* ordre_fourni,
                               bool cas_speciaux) {
  (void)numero;
  charger_ordre_des_matches();
  // Works on a copy, so the shuffle leaves les_tir_cons as it was; the copy, or the sheet that
  // replaces it, ends up stored on the pool.
  Alo* feuille = copylist(get_prop(poule, sym("les_tir_cons")));
  const int n = longueur(feuille);
  const bool w = handisport();
  const std::string suffixe = std::string(w ? "w" : "") + std::to_string(n);
  const bool dedoublable = get_prop(formule_des_poules(), sym("poules_dedoublables")) == sym("oui");
  Alo* ordre = nullptr;
  bool engendre = false, special = false;
  int n_pistes = 1;
  if (ordre_fourni) {
    ordre = ordre_fourni;
  } else if (cas_speciaux) {
    ordre = appliquer_cas_repetition(tour, feuille, special);
  }
  if (dedoublable && !ordre_fourni && w) {
    if (dedoublement == '?') {
      // A threshold of 6 doubles pools of 6 or more; 0 means no doubling.
      const int seuil = get_prop_entier(tour, sym("dedouble_poules"));
      dedoublement = (seuil > 0 && n >= seuil) ? 'O' : 'N';
    }
    if (dedoublement == 'O') {
      Alo* a = sym("odmwa" + std::to_string(n));
      Alo* b = sym("odmwb" + std::to_string(n));
      // The two halves from the table are used only when both exist; otherwise an order is
      // generated for two pistes.
      if (get_prop(table(), a) && get_prop(table(), b)) {
        ordre = liste2(a, b);
      } else if (Alo* o = ordre_engendre(n, 2)) {
        ordre = o;
        engendre = true;
      }
      n_pistes = 2;
    }
  } else if (dedoublable && !ordre_fourni && !w && dedoublement == '?') {
    Alo* liste = get_prop(tour, sym("poules_n_pistes"));
    int k = 1;
    // A symbol in place of the list of pairs means one piste, with no question asked.
    if (est_symbole(liste)) {
      k = 1;
    } else if (demander_pistes) {
      k = poules_sur_n_pistes(tour, true, n, ordres_precedente, false);
    } else {
      Alo* paire = nullptr;
      // There is no early exit, so the last pair recorded for this size wins.
      for (Alo* c = liste; consp(c); c = cdr(c))
        if (consp(car(c)) && EntToInt(caar(c)) == n) paire = car(c);
      k = paire ? EntToInt(cadr(paire))
                : poules_sur_n_pistes(tour, true, n, ordres_precedente, false);
    }
    if (k > 1) {
      // A split that fails its check gives nil: the order chosen so far and the single piste then
      // stand.
      if (Alo* o = ordre_engendre(n, k)) {
        ordre = o;
        engendre = true;
        n_pistes = k;
      }
    }
  }
  if (!ordre) ordre = sym("odm" + suffixe);
  // A name without an entry in the table, such as odm7 when no file was loaded, is replaced by a
  // generated order for one piste.
  if (est_symbole(ordre) && !get_prop(table(), ordre)) {
    ordre = ordre_engendre(n, 1);
    engendre = true;
  }
  // The numbers in the order are places in this sheet, so the two must be stored together.
  put_prop(poule, feuille, sym("les_tir_feuille"));
  put_prop(poule, ordre, sym("ordre_des_matches"));
  // The first match decides, so a supplied order keeps that type even if it had to be generated
  // above; a standard order from the table gets nil.
  Alo* type = ordre_fourni ? sym("ordre_fourni")
              : engendre   ? sym("ordre_engendre")
              : special    ? sym("ordre_special")
                           : nullptr;
  put_prop(poule, type, sym("type_ordre"));
  put_prop(poule, IntToEnt(n_pistes), sym("n_pistes"));
  put_prop(poule, get_prop(tour, sym("critere_placement")), sym("critere_placement"));
}

}  // namespace valdore
