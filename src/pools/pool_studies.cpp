/*
 * Turns the pools of a round into lines of text and hands them to the document window, or answers
 * with message boxes. The separation study makes two passes over the sheets: it counts each
 * criterion value over the whole round, then again pool by pool, and compares each pool's count
 * with an even share. The nation study only searches the sheets and reports by message. The bout
 * slips follow each pool's order of bouts and insert page-break symbols. Pools are fetched through
 * get_poule and only read here; the line lists end in ouvrir_lignes, which opens the document.
 */
#include "pools/pool_studies.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_documents.h"
#include "pools/pool_store.h"
#include "services/document_services.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

namespace valdore {

namespace {

// The text of a criterion's value: its name when it is an entity, else its own text.
std::string texte_valeur(Alo* v) {
  // An entity without a name falls through to its own text, and a symbol bound to an entity is
  // followed to that entity, so both forms give the same wording.
  if (est_objet(v)) {
    const std::string n = get_prop_texte(v, sym_nom());
    if (!n.empty()) return n;
  }
  if (est_symbole(v) && est_objet(val_symbole(v))) return texte_valeur(val_symbole(v));
  return AloToTexte(v);
}

// A pool bout code: the pool number, then the higher and the lower place (from 10 as letters).
std::string code_bout(int poule, int a, int b) {
  // Place 10 gives 55 + 10 = 65, the letter A. Bout 2 against 11 of pool 3 gives "3B2", whichever
  // side is passed first, because the higher place is written first.
  auto car_place = [](int p) {
    return p < 10 ? static_cast<char>('0' + p) : static_cast<char>(55 + p);
  };
  return std::to_string(poule) + car_place(std::max(a, b)) + car_place(std::min(a, b));
}

// The lines are released here when no request can be made, so a caller must not use them after
// this call.
void ouvrir_lignes(const std::string& titre, Alo* lignes) {
  Alo* demande = nouvelle_demande_document(false, titre, lignes, false);
  if (!demande) {
    liberer(lignes);
    return;
  }
  services_documents().document_new(demande);
}

}  // namespace

std::vector<std::string> etude_repartition() {
  std::vector<std::string> lignes;
  const int tour = tour_courant();
  Alo* ligne_tour = tour_de_poules_no(tour);
  if (!ligne_tour) return lignes;
  const std::vector<Alo*> criteres = criteres_decalage(ligne_tour, table_competiteurs());
  if (criteres.empty()) return lignes;
  const int P = nb_poules_tour(tour);
  if (P <= 0) return lignes;
  // The value of the criterion for a fencer: the entity itself, counted by identity, or for
  // the league criterion of a round with a league level, the symbol of the text of that
  // level on the fencer's league (leagues of one CID or region count together).
  const VarianteLigue variante = variante_du_tour(ligne_tour, criteres);
  // True only for the one criterion that is counted by level text; the other criteria use the
  // property value itself as the key.
  auto par_niveau = [&](size_t k) { return variante.cle && criteres[k] == variante.champ_ligue; };
  auto valeur = [&](Alo* e, size_t k) -> Alo* {
    if (!est_objet(e)) return nullptr;
    if (!par_niveau(k)) return get_prop(e, criteres[k]);
    const std::optional<std::string> t = valeur_critere_variante(e, criteres[k], variante);
    // The counts are keyed by pointer, so the text becomes a symbol: two leagues with the same
    // level text then fall on one key. A missing or empty text gives no value and the fencer is
    // left out of this criterion.
    return t && !t->empty() ? StrToSym(t->c_str()) : nullptr;
  };
  std::vector<std::unordered_map<Alo*, int>> effectif(criteres.size());
  std::vector<Alo*> poules;
  for (int p = 1; p <= P; ++p) poules.push_back(get_poule(tour, p, "etude_repartition"));
  // First pass, over the whole round: these totals are the N from which each pool's fair share is
  // worked out.
  for (Alo* pl : poules)
    for (Alo* c = pl ? get_prop(pl, sym("les_tir_feuille")) : nullptr; consp(c); c = cdr(c))
      for (size_t k = 0; k < criteres.size(); ++k)
        if (Alo* v = valeur(car(c), k)) ++effectif[k][v];
  // The values of each criterion in the order of their class's table (those with more than
  // one fencer in the round); with the league level, the distinct texts of that level over
  // the leagues' table, in the order they first appear.
  struct Valeur {
    Alo* v;
    std::string texte;
    int N;
  };
  std::vector<std::vector<Valeur>> valeurs(criteres.size());
  for (size_t k = 0; k < criteres.size(); ++k) {
    Alo* classe = get_prop(get_prop(table_competiteurs(), criteres[k]), sym("type"));
    Alo* l = classe ? liste_entites(classe) : nullptr;
    for (Alo* c = l; consp(c); c = cdr(c)) {
      Alo* v = car(c);
      std::string t;
      if (par_niveau(k)) {
        // This must yield the same symbol as valeur does for the fencers, or the lookup below
        // finds no count and the value drops out of the study.
        t = minuscule_trim(AloToTexte(get_prop(car(c), variante.cle)));
        if (t.empty()) continue;
        v = StrToSym(t.c_str());
        if (std::any_of(valeurs[k].begin(), valeurs[k].end(),
                        [&](const Valeur& w) { return w.v == v; }))
          continue;
      } else {
        t = texte_valeur(v);
      }
      auto it = effectif[k].find(v);
      // A value held by a single fencer cannot be badly spread, since its one pool and the others
      // all stay within the bounds.
      if (it != effectif[k].end() && it->second > 1) valeurs[k].push_back({v, t, it->second});
    }
    liberer_cellules(l);
  }
  std::vector<int> imparfaits(criteres.size(), 0);
  for (int p = 1; p <= P; ++p) {
    std::vector<std::unordered_map<Alo*, int>> nb(criteres.size());
    Alo* pl = poules[p - 1];
    for (Alo* c = pl ? get_prop(pl, sym("les_tir_feuille")) : nullptr; consp(c); c = cdr(c))
      for (size_t k = 0; k < criteres.size(); ++k)
        if (Alo* v = valeur(car(c), k)) ++nb[k][v];
    for (size_t k = 0; k < criteres.size(); ++k)
      for (const Valeur& w : valeurs[k]) {
        // With 7 fencers over 3 pools F is 2 and H is 3, so a pool holding 1 or 4 of them is
        // reported. With 6 over 3 both are 2 and only exactly 2 passes.
        const int F = w.N / P, H = w.N % P != 0 ? F + 1 : F;
        // A value absent from the pool counts as 0, which is itself reported as soon as F is at
        // least 1.
        auto it = nb[k].find(w.v);
        const int n = it == nb[k].end() ? 0 : it->second;
        if (n >= F && n <= H) continue;
        // Counts pairs of pool and value, so one pool can add several to the same criterion.
        ++imparfaits[k];
        std::string t = premiere_majuscule(message_args("poule_no", {IntToEnt(p)})) + ", " +
                        majuscules(w.texte) + " : " + std::to_string(n) + " (" +
                        texte("au_lieu_de") + " " + std::to_string(F);
        if (H > F) t += " " + texte("ou") + " " + std::to_string(H);
        lignes.push_back(t + ")");
      }
  }
  // Written even when every pool is even, so the result is empty only on the early returns above;
  // repartitionClick relies on that to choose its message.
  lignes.push_back("----");
  for (size_t k = 0; k < criteres.size(); ++k) {
    Alo* classe = get_prop(get_prop(table_competiteurs(), criteres[k]), sym("type"));
    lignes.push_back(premiere_majuscule(texte_critere_decalage(ligne_tour, classe)) + " : " +
                     (imparfaits[k] > 0 ? message_args("n_imperfect", {IntToEnt(imparfaits[k])})
                                        : texte("repart_parfaite")));
  }
  return lignes;
}

void repartitionClick() {
  std::vector<std::string> l = etude_repartition();
  if (l.empty()) {
    information(texte("pas_decalage"));
    return;
  }
  std::vector<Alo*> textes{StrToChaine("")};
  for (const std::string& t : l) textes.push_back(StrToChaine(t));
  const std::string titre =
      texte_maj("repartition_poule") + ", " + message_args("tour_no", {IntToEnt(tour_courant())});
  ouvrir_lignes(titre, TListToListe(textes));
}

void EtudeSpeciale() {
  std::string premiere, seconde, troisieme;
  bool confirme = false;
  lire_champs("texte", "texte", texte_maj("prem_liste_nat"), confirme, premiere, seconde,
              texte_maj("deux_liste_nat"));
  if (!confirme) return;
  premiere = majuscules(premiere);
  seconde = majuscules(seconde);
  const int tour = tour_courant();
  bool trouve = false;
  for (int j = 1; j <= nb_poules_tour(tour); ++j) {
    Alo* p = get_poule(tour, j, "EtudeSpeciale");
    bool un = false, deux = false;
    for (Alo* c = p ? get_prop(p, sym("les_tir_feuille")) : nullptr; consp(c); c = cdr(c)) {
      const std::string code = majuscules(code_nation(car(c)));
      // An empty code would be found in any text and would put the fencer in both lists.
      if (code.empty()) continue;
      // The code is searched for inside the typed text, both in capitals, so the lists need no
      // fixed separator.
      if (premiere.find(code) != std::string::npos) un = true;
      if (seconde.find(code) != std::string::npos) deux = true;
    }
    if (un && deux) {
      information(message_args("pb_poule", {IntToEnt(j)}));
      trouve = true;
    }
  }
  if (!trouve)
    information(message_args("pas_pb_poule", {StrToChaine(premiere), StrToChaine(seconde)}));
}

Alo* lignes_bouts_poules(int tour, Alo* poules, int par_page) {
  // Refused before any line is made, as par_page is a divisor below.
  if (par_page < 1 || par_page > 50) return nullptr;
  std::vector<Alo*> l;
  const std::string titre = titre_ligne_competition(competition_courante(), 200);
  bool premiere = true;
  for (Alo* c = poules; consp(c); c = cdr(c)) {
    const int numero = EntToInt(car(c));
    Alo* p = get_poule(tour, numero, "imp_matches_poules");
    // Skipped before premiere is cleared, so a pool that is not there leaves no stray page break.
    if (!p) continue;
    const std::string ligne_poule =
        "   " + premiere_majuscule(message_args("poule_no", {IntToEnt(numero)}));
    if (!premiere) l.push_back(sym("saut_page"));
    premiere = false;
    l.push_back(StrToChaine(ligne_poule));
    Alo* ordre = ordre_des_matches_de(p, "*");
    Alo* feuille = get_prop(p, sym("les_tir_feuille"));
    int k = 0;
    // The order is a flat list of places, two per bout, hence the step of two cells.
    for (Alo* b = ordre; consp(b) && consp(cdr(b)); b = cddr(b)) {
      ++k;
      // At 4 per page the breaks fall before bouts 5 and 9. More than two cells left means at
      // least two bouts, so in a pool of 9 bouts the ninth stays on the page of bouts 5 to 8.
      if (k > 1 && (k - 1) % par_page == 0 && longueur(b) > 2) {
        l.push_back(sym("saut_page"));
        l.push_back(StrToChaine(ligne_poule));
      }
      const int i = EntToInt(car(b)), j = EntToInt(cadr(b));
      l.push_back(StrToChaine(std::string(45, '_')));
      l.push_back(StrToChaine("  "));
      l.push_back(StrToChaine(titre));
      l.push_back(StrToChaine(message_args(
          "match_no", {StrToChaine(" " + code_bout(numero, i, j) + ", " +
                                   message_args("poule_no", {IntToEnt(numero)}) + ", " +
                                   message_args("tour_no", {IntToEnt(tour)}))})));
      l.push_back(StrToChaine("  "));
      for (int place : {i, j}) {
        // Places count from 1 while nieme counts from 0.
        Alo* e = nieme(feuille, place - 1);
        l.push_back(StrToChaine(std::to_string(place) + "  " + get_prop_texte(e, sym_nom()) + " " +
                                get_prop_texte(e, sym("prenom")) + "  " + code_nation(e)));
      }
    }
    liberer_cellules(ordre);
  }
  return TListToListe(l);
}

void imp_matches_poules(int tour, Alo* poules) {
  int par_page = 4;
  bool confirme = false;
  lire_entier(texte("NbMatchPP"), par_page, confirme);
  if (!confirme) return;
  // 0 would divide by zero and a large count would never break a page: 1 to 50 slips.
  if (par_page < 1 || par_page > 50) {
    information(texte("NbMatchPP_hors_limites"));
    return;
  }
  ouvrir_lignes("", lignes_bouts_poules(tour, poules, par_page));
}

}  // namespace valdore
