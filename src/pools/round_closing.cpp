/*
 * Ranks the pools of the current round, provisionally or to close it, then cuts the field and
 * moves the competition on to the next round, the tables or the end. Pool score rows are copied,
 * summed over rounds where the formula asks, sorted, numbered and cut; the result goes into the
 * ranking store, where the next round's entry ranking is derived from it. Later readers take those
 * stored rankings by a one-letter kind and copy them onto the entities. Two replaceable hooks, the
 * barrage and the closing follow-ups, connect this to other layers. Formula, phase state and store
 * are shared, so the order of writes matters.
 */
#include "pools/round_closing.h"

#include "base/interaction.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "dictionary/data_dictionary.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace valdore {

namespace {

// The keys read and written here, interned once.
struct Cles {
  // Statuses are compared with these symbols by pointer, which works because StrToSym interns: one
  // name gives one symbol.
  Symbole* q = StrToSym("q");
  Symbole* e = StrToSym("e");
  Symbole* x = StrToSym("x");
  Symbole* poules = StrToSym("poules");
  Symbole* tableaux = StrToSym("tableaux");
  Symbole* termine = StrToSym("termine");
  Symbole* en_cours = StrToSym("en_cours");
  Symbole* constitution = StrToSym("constitution");
  Symbole* scores = StrToSym("scores");
  Symbole* les_tir_feuille = StrToSym("les_tir_feuille");
  Symbole* complete = StrToSym("complete");
  Symbole* nombre_poules = StrToSym("nombre_poules");
  Symbole* qualifies_indice = StrToSym("qualifies_indice");
  Symbole* qualifies = StrToSym("qualifies");
  Symbole* entites_exemptees = StrToSym("entites_exemptees");
  Symbole* entites_fin = StrToSym("entites_fin");
  Symbole* classement_special = StrToSym("classement_special");
  Symbole* rangPoule = StrToSym("rangPoule");
  Symbole* SrangPoulesNiveaux = StrToSym("SrangPoulesNiveaux");
  Symbole* ModifWeb = StrToSym("ModifWeb");
  Symbole* DateModif = StrToSym("DateModif");
  Symbole* NoVersionResu = StrToSym("NoVersionResu");
  Symbole* qual_fin_poules_sur = StrToSym("qual_fin_poules_sur");
  Symbole* clas_fin_poules_sur = StrToSym("clas_fin_poules_sur");
  Symbole* no_premier_tour_entier = StrToSym("no_premier_tour_entier");
  Symbole* afe_ici = StrToSym("afe_ici");
  Symbole* rangInitial = StrToSym("rangInitial");
  Symbole* groupe = StrToSym("groupe");
  Symbole* rang = StrToSym("rang");
  Symbole* exempte = StrToSym("exempte");
  Symbole* exempte1 = StrToSym("exempte1");
};

// Built on the first call rather than at program start, so the symbols are interned only when
// something here needs them.
const Cles& k() {
  static const Cles c;
  return c;
}

// The variable lives inside the function so that it exists as soon as another static initialiser
// asks for it. It starts with the rule by rank, so a round can be closed with nothing installed.
BarrageTour& barrage_installe() {
  static BarrageTour b = qualifier_tour_par_rang;
  return b;
}

// All members start empty, and each call made through them here tests the member first. A
// follow-up that is not installed is simply skipped.
SuitesCloture& suites() {
  static SuitesCloture s;
  return s;
}

// Closing round 2 of 3 stores claspou_fin_2 and, from it, claspou_init_3. Closing round 3 stores
// claspou_fin_3 and then clas_fin_poules instead of an init ranking.
std::string nom_fin(int tour) { return "claspou_fin_" + std::to_string(tour) + ".txt"; }
std::string nom_init(int tour) { return "claspou_init_" + std::to_string(tour) + ".txt"; }
const char* const NOM_FIN_POULES = "clas_fin_poules.txt";

// A copy of each row (new cells, the same values): the stored rankings are never changed
// through the rows built from them.
Alo* copier_lignes(Alo* lignes) {
  Alo* r = nullptr;
  for (Alo* c = lignes; consp(c); c = cdr(c)) r = cons(copylist(car(c)), r);
  return nreverse(r);
}

// An integer setting of the formula; below 1 (absent) reads as 1.
int reglage_formule(Symbole* cle) {
  // The value counts the rounds to add together, so 1 means the current round alone. No formula, a
  // missing setting and a negative one all end as 1, which switches the summing off.
  Alo* f = formule_des_poules();
  const int n = f ? get_prop_entier(f, cle) : 1;
  return n < 1 ? 1 : n;
}

// Pointer comparison: the status column must hold an interned symbol, not a text with the same
// letter.
bool est_statut(Alo* ligne, Symbole* statut) { return nieme(ligne, COL_STATUT) == statut; }

// Whether a row of that status is listed in the rankings of that kind.
bool statut_du_genre(char genre, Alo* statut) {
  // A nil status becomes an empty text and is refused by the length test at the end, as is a
  // status of several letters. For kind 'E', "a" is found in "eafz" and listed, while "q" is not.
  const std::string lettre = statut ? AloToTexte(statut) : std::string();
  const char* liste = "";
  switch (genre) {
    case 'I':
    case 'F':
      liste = "xqafz";
      break;
    case 'X':
      liste = "x";
      break;
    case 'T':
      liste = "xqeafz";
      break;
    case 'Q':
      liste = "q";
      break;
    case 'E':
      liste = "eafz";
      break;
    default:
      return false;
  }
  return lettre.size() == 1 && std::string(liste).find(lettre[0]) != std::string::npos;
}

// The ranking columns of the competitors' documents show the rank in the pool only for a
// round ranked by it (in the place of the victory ratio); the columns chosen for the
// documents are cleared so that they are rebuilt.
void colonnes_rang_poule(Alo* ligne_tour) {
  Symbole* cle = StrToSym("champs_clas_pou_select");
  Symbole* rang_poule = k().rangPoule;
  Symbole* classe = table_competiteurs();
  // A missing round line counts as a round not ranked by pool rank, so the column is then removed.
  const bool avec = ligne_tour && get_prop(ligne_tour, k().classement_special) == rang_poule;
  if (std::optional<DescriptionClasse> d = classe_installee(classe)) {
    Alo* avant = get_prop(d->objet(), cle);
    // The list is rebuilt only when the presence of rangPoule differs from what the round calls
    // for; otherwise the chosen columns and their order stay untouched.
    if (listep(avant) && (avec != (memq(rang_poule, avant) != nullptr))) {
      Alo* apres = nullptr;
      bool mis = false;
      for (Alo* c = avant; consp(c); c = cdr(c)) {
        if (car(c) == rang_poule) continue;
        // The pool rank goes just before vic_match, which stays in the list: (a vic_match b)
        // becomes (a rangPoule vic_match b). Removing rangPoule later therefore gives back the
        // first list. Without vic_match the pool rank is added at the end.
        if (avec && car(c) == StrToSym("vic_match")) {
          apres = cons(rang_poule, apres);
          mis = true;
        }
        apres = cons(car(c), apres);
      }
      if (avec && !mis) apres = cons(rang_poule, apres);
      put_prop(d->objet(), nreverse(apres), cle);
    }
  }
  Alo* formats = StrToSym("formats_" + classe->nom)->valeur;
  if (est_objet(formats)) put_prop(formats, nullptr, cle);
  Alo* info = StrToSym("info_clas_poule")->valeur;
  if (est_objet(info)) put_prop(info, nullptr, StrToSym("champs_info_select"));
}

// Kinds 'I' and 'X' read the entry ranking, since exempted competitors have no row in the pools.
// 'F' ignores the round number; the remaining kinds read the ranking stored when the round was
// closed.
std::string source_du_genre(char genre, int tour) {
  if (genre == 'I' || genre == 'X') return nom_init(tour);
  if (genre == 'F') return NOM_FIN_POULES;
  return nom_fin(tour);
}

// {2, 5} gives "2, 5"; an empty vector gives an empty text.
std::string numeros_texte(const std::vector<int>& n) {
  std::string t;
  for (int i : n) t += (t.empty() ? "" : ", ") + std::to_string(i);
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The barrage and the later layers

void installer_barrage_tour(BarrageTour barrage) {
  // The hook is tested for emptiness here, before the move below empties it. Installing an empty
  // one brings back the rule by rank.
  noter_couture("installer_barrage_tour", static_cast<bool>(barrage));
  barrage_installe() = barrage ? std::move(barrage) : BarrageTour(qualifier_tour_par_rang);
}

[[maybe_unused]] const bool instantane_barrage_tour = enregistrer_instantane_couture(
    "installer_barrage_tour", instantane_stockage(&barrage_installe));

// Marks as qualified the rows ranked up to the cut and returns how many were taken. Everyone tied
// on the last rank gets in: with a cut of 4 and ranks 1, 2, 3, 4, 4, 6 it takes five rows and
// returns 5. It never asks anything, so regle is always true. A cut of zero or less marks nobody
// and is returned unchanged.
int qualifier_tour_par_rang(Alo*& lignes, int coupe, const std::string&, bool& regle) {
  int pris = 0;
  if (coupe > 0)
    for (Alo* c = lignes; consp(c); c = cdr(c)) {
      Alo* l = car(c);
      // Rows out of the contest are passed over without ending the scan, as they may stand among
      // the ranked ones.
      if (est_hors_combat(nieme(l, COL_STATUT))) continue;
      Alo* rang = nieme(l, COL_RANG);
      // Stopping at the first missing or too high rank relies on the rows arriving sorted and
      // numbered.
      if (!rang || EntToInt(rang) > coupe) break;
      set_nieme(l, COL_STATUT, k().q);
      ++pris;
    }
  lignes = trier(comparer_triplets, nullptr, lignes);
  regle = true;
  return coupe > 0 ? pris : coupe;
}

void installer_suites_cloture(SuitesCloture s) {
  // The list of empty members must be built before s is moved into the store below.
  noter_couture(
      "installer_suites_cloture", true,
      membres_vides({{"constitution_en_cours", static_cast<bool>(s.constitution_en_cours)},
                     {"publier_poules", static_cast<bool>(s.publier_poules)},
                     {"classement_general", static_cast<bool>(s.classement_general)},
                     {"etat_web", static_cast<bool>(s.etat_web)},
                     {"pistes_connectees", static_cast<bool>(s.pistes_connectees)},
                     {"reinitialiser_pistes", static_cast<bool>(s.reinitialiser_pistes)},
                     {"afficher_premiere_poule", static_cast<bool>(s.afficher_premiere_poule)},
                     {"document_global_en_cours", static_cast<bool>(s.document_global_en_cours)},
                     {"lire_version_document", static_cast<bool>(s.lire_version_document)},
                     {"gerer_version_document", static_cast<bool>(s.gerer_version_document)}}));
  suites() = std::move(s);
}

[[maybe_unused]] const bool instantane_suites_cloture =
    enregistrer_instantane_couture("installer_suites_cloture", instantane_stockage(&suites));

// ---------------------------------------------------------------------------------------
// Closing or ranking the current round

Alo* classement_des_poules(bool final, bool par_rang_poule, int& nombre_tireurs) {
  // Returns the sorted and numbered rows, which the caller must free, or nil when the ranking is
  // refused or declined. A non-nil result does not prove that the round was closed: rows also come
  // back from a provisional ranking and from a barrage left unsettled.
  nombre_tireurs = 0;
  const Cles& c = k();
  const bool par_niveau = dernier_tour_par_niveau_courant();
  // Ranking by level wins over ranking by pool rank, and the confirmation question is then not
  // asked.
  if (par_niveau) par_rang_poule = false;
  if (par_rang_poule && !question(texte("clas_spe_rg_poule"), false)) return nullptr;
  if (etat_phase() != c.poules || etape_phase() == c.constitution) return nullptr;
  Alo* formule = formule_des_poules();
  const int tour = tour_phase();
  const int nb_tours = nb_tours_poules_formule();
  Alo* ligne_tour = tour_de_poules_formule(tour);
  if (!formule || !ligne_tour) return nullptr;
  const int nb_poules = get_prop_entier(ligne_tour, c.nombre_poules);
  // Earlier rounds count towards the cut only when closing the last of several rounds, and never
  // when ranking by level.
  bool cumul = !par_niveau && final && tour == nb_tours && nb_tours > 1 &&
               reglage_formule(c.qual_fin_poules_sur) > 1;
  if (par_rang_poule && cumul) {
    // Ranking by pool rank excludes summing before the cut. The setting itself is changed, not
    // just the local flag, because calculer_clas_fin_poules reads it again and may then add the
    // rounds after the cut.
    put_prop(formule, IntToEnt(1), c.qual_fin_poules_sur);
    marquer_modifiee();
    cumul = false;
  }
  // Must run before the pools are read: the loop below tests the mark it sets on each entity.
  calcule_tour_entier_tire(tour);

  // The rows of every pool. Closing needs every pool there and finished: a round closed
  // with results still to enter would cut on a partial ranking and store it.
  Alo* lignes = nullptr;
  int nq = 0, ne = 0;
  std::vector<int> inacheves;
  for (int i = 1; i <= nb_poules; ++i) {
    Alo* p = get_poule(tour, i, "classementDesPoules");
    if (!p) {
      // A provisional ranking leaves out a pool that is not there; closing frees the rows gathered
      // so far and refuses.
      if (!final) continue;
      liberer(lignes);
      attention(texte("erreur") + " : " + message("poule_no", IntToEnt(i)) + " : " + texte("vide"));
      return nullptr;
    }
    Alo* complete = get_prop(p, c.complete);
    // Unfinished pools are collected instead of stopping at the first, so that one message can
    // name them all.
    if (final && !(complete && AloToBool(complete))) inacheves.push_back(i);
    nombre_tireurs += longueur(get_prop(p, c.les_tir_feuille));
    for (Alo* r = get_prop(p, c.scores); consp(r); r = cdr(r)) {
      // The row is copied because its rank, status and sums are changed below, while the pool must
      // keep its own scores.
      Alo* l = copylist(car(r));
      Alo* st = nieme(l, COL_STATUT);
      if (st == c.q)
        ++nq;
      else if (st == c.e)
        ++ne;
      else if (est_abandon_ou_forfait(st) &&
               get_prop(nieme(l, COL_ENTITE), c.no_premier_tour_entier))
        set_nieme(l, COL_RANG, IntToEnt(1));
      lignes = cons(l, lignes);
    }
  }
  lignes = nreverse(lignes);
  if (!inacheves.empty()) {
    liberer(lignes);
    Alo* numeros = StrToChaine(numeros_texte(inacheves));
    attention(texte("erreur") + " : " +
              (inacheves.size() == 1 ? message("poule_pas_finie", numeros)
                                     : message("poules_pas_finies", numeros)));
    liberer(numeros);
    return nullptr;
  }
  if (cumul) cumuler_tours_precedents(lignes, tour, reglage_formule(c.qual_fin_poules_sur));

  Symbole* option = par_niveau ? c.SrangPoulesNiveaux : par_rang_poule ? c.rangPoule : nullptr;
  // Written for a provisional ranking too, since colonnes_rang_poule reads it to choose the
  // document columns.
  put_prop(ligne_tour, option, c.classement_special);
  if (final) {
    lignes = trier_classement(option, lignes, COL_TIRES);
    rafraichir_grilles_formule("P");
  } else {
    lignes = trier_classement(option, lignes, COL_DUS);
  }
  numeroter_classement_complet(option, lignes);
  if (!final) return lignes;

  // The cut.
  int coupe = nq + std::min(ne, get_prop_entier(ligne_tour, c.qualifies_indice));
  bool regle = true;
  if (par_niveau) {
    int place = 0;
    for (Alo* r = lignes; consp(r); r = cdr(r)) {
      Alo* l = car(r);
      if (est_hors_combat(nieme(l, COL_STATUT))) continue;
      // Places are counted here, not ranks, so a tie at the cut is broken by the sorted order.
      // Rows out of the contest use no place.
      if (++place <= coupe) set_nieme(l, COL_STATUT, c.q);
    }
  } else {
    const std::string titre =
        texte("y_a_barrage") + " - " + texte("rang") + " : " + std::to_string(coupe);
    coupe = barrage_installe()(lignes, coupe, titre, regle);
  }
  if (!regle) {
    // An unsettled barrage leaves the round open: nothing is stored and the phase does not
    // advance.
    fixer_etat_formule(c.poules, c.en_cours, tour);
  } else {
    // The barrage may have moved the cut, so the real figures replace the planned ones. With 16
    // qualified in the pools, a cut raised from 20 to 21 and 8 exempted, the three values become
    // 5, 21 and 29.
    put_prop(ligne_tour, IntToEnt(coupe - nq), c.qualifies_indice);
    put_prop(ligne_tour, IntToEnt(coupe), c.qualifies);
    put_prop(ligne_tour, IntToEnt(coupe + get_prop_entier(ligne_tour, c.entites_exemptees)),
             c.entites_fin);
    // The store takes over the list it is given, and the caller frees lignes, so the store gets
    // its own copy.
    enregistrer_classement(nom_fin(tour), tour, copier_lignes(lignes));
    put_prop(ligne_tour, sym_vrai(), c.ModifWeb);
    put_prop(ligne_tour, nouveau_decimal(maintenant_jours()), c.DateModif);
    // Needs the ranking stored just above, which it reads back by name.
    calculer_clas_fin_poules(tour);
    Symbole* etat = c.poules;
    int suivant = tour + 1;
    if (tour >= nb_tours) {
      suivant = 1;
      // With nobody qualified or no table to follow, the competition ends here.
      if (coupe <= 0 || nb_suites_tableaux() == 0) {
        etat = c.termine;
        message_compe_finie(suites().pistes_connectees && suites().pistes_connectees());
      } else {
        etat = c.tableaux;
      }
    }
    rafraichir_grilles_formule("P");
    fixer_etat_formule(etat, c.constitution, suivant);
    if (!(suites().constitution_en_cours && suites().constitution_en_cours())) {
      if (suites().publier_poules) suites().publier_poules(tour);
      if (etat == c.termine) {
        if (suites().classement_general) suites().classement_general();
        if (suites().etat_web) suites().etat_web();
      }
    }
  }
  // Comes after the state change, so that rankings, figures and phase are saved together.
  fenetre_application().sauvegarde_immediate("classementDesPoules");
  return lignes;
}

bool cloturer_tour_poules(bool par_rang_poule) {
  if (estAuxiliaireOuDiapo()) return false;
  // Kept because closing moves the phase on; the log entry and the final test both need the round
  // being closed.
  const int tour = tour_phase();
  if (Alo* ligne_tour = tour_de_poules_formule(tour))
    ajouter_log_compe(
        "PouleResuT" + std::to_string(tour), get_prop_entier(ligne_tour, k().NoVersionResu),
        texte("classement") + ", " + message("tour_no", IntToEnt(tour)), maintenant_jours());
  if (suites().reinitialiser_pistes) suites().reinitialiser_pistes();
  int nombre = 0;
  Alo* lignes = classement_des_poules(true, par_rang_poule, nombre);
  // Closed means that the phase has left this round or gone back to forming pools. After closing
  // round 2 of 3 the phase is at round 3, giving true; an unsettled barrage leaves it at round 2
  // in progress, giving false.
  const bool ferme = lignes && !(etat_phase() == k().poules && tour_phase() == tour &&
                                 etape_phase() != k().constitution);
  liberer(lignes);
  if (suites().classement_general) suites().classement_general();
  if (suites().afficher_premiere_poule) suites().afficher_premiere_poule();
  return ferme;
}

// ---------------------------------------------------------------------------------------
// Adding rounds, the entry ranking of the next round, the whole-round marks

Alo* ligne_classement_de(Alo* entite, Alo* lignes) {
  for (Alo* c = lignes; consp(c); c = cdr(c))
    if (egal_souple_alo(nieme(car(c), COL_ENTITE), entite)) return car(c);
  return nullptr;
}

// Adds the four sum columns of up to nombre - 1 earlier rounds to the rows, in place, so they must
// be copies. For round 3, nombre 2 adds round 2 and nombre 3 adds rounds 2 and 1. A round without
// a stored ranking, or a competitor missing from it, adds nothing.
void cumuler_tours_precedents(Alo* lignes, int tour, int nombre) {
  for (int i = 1; i < nombre && tour - i >= 1; ++i) {
    Alo* precedent = get_fic_clas(nom_fin(tour - i));
    if (!precedent) continue;
    for (Alo* c = lignes; consp(c); c = cdr(c)) {
      Alo* l = car(c);
      Alo* avant = ligne_classement_de(nieme(l, COL_ENTITE), precedent);
      if (!avant) continue;
      for (int col : {COL_TIRES, COL_VICTOIRES, COL_TD, COL_TR})
        set_nieme(l, col, IntToEnt(colonne_entiere(l, col) + colonne_entiere(avant, col)));
    }
  }
}

// Builds the list that goes forward: the qualified rows of the closed round joined by those
// exempted from it. It becomes the entry ranking of the next round or, after the last round, the
// ranking after the pools.
void calculer_clas_fin_poules(int tour) {
  const Cles& c = k();
  const int nb_tours = nb_tours_poules_formule();
  Alo* lignes = nullptr;
  for (Alo* r = get_fic_clas(nom_fin(tour)); consp(r); r = cdr(r))
    if (est_statut(car(r), c.q)) lignes = cons(copylist(car(r)), lignes);
  lignes = nreverse(lignes);
  const int ensemble = reglage_formule(c.clas_fin_poules_sur);
  // Only when the cut was made on one round: with a larger setting the stored rows already hold
  // the sums, and adding again would count the earlier rounds twice.
  if (tour == nb_tours && nb_tours > 1 && reglage_formule(c.qual_fin_poules_sur) == 1 &&
      ensemble > 1) {
    cumuler_tours_precedents(lignes, tour, ensemble);
    lignes = trier_classement(nullptr, lignes, COL_TIRES);
    numeroter_classement(nullptr, lignes, false);
  }
  Alo* ligne_tour = tour_de_poules_formule(tour);
  if (ligne_tour && get_prop_entier(ligne_tour, c.entites_exemptees) > 0) {
    Alo* exemptes = nullptr;
    for (Alo* r = get_fic_clas(nom_init(tour)); consp(r); r = cdr(r))
      if (est_statut(car(r), c.x)) exemptes = cons(copylist(car(r)), exemptes);
    // Exempted rows exist only in the entry ranking. Once they are merged and sorted, everyone is
    // numbered again so that the ranks run over the whole list.
    lignes = nconc(nreverse(exemptes), lignes);
    lignes = trier(comparer_triplets, nullptr, lignes);
    numeroter_classement(nullptr, lignes, false);
  }
  // The store takes over lignes in both branches, so it is not freed here.
  if (tour >= nb_tours)
    enregistrer_classement(NOM_FIN_POULES, 100, lignes);
  else
    enregistrer_classement(nom_init(tour + 1), tour, lignes);
}

// Marks each competitor with the last round up to n fenced without dropping out. Rounds are read
// in ascending order and later writes win: full rounds 1 and 2, then a withdrawal in pool 4 of
// round 3, leave 2 in no_premier_tour_entier and (status 3 4) in afe_ici.
void calcule_tour_entier_tire(int n) {
  const Cles& c = k();
  // Old marks are cleared first, otherwise a round whose result has since changed would still
  // count.
  fixer_prop_entites(table_competiteurs(), c.no_premier_tour_entier, nullptr);
  for (int i = 1; i <= n; ++i) {
    const int nb = nb_poules_tour_formule(i);
    for (int j = 1; j <= nb; ++j) {
      Alo* p = get_poule(i, j, "calcule_tour_entier_tire");
      if (!p) continue;
      for (Alo* r = get_prop(p, c.scores); consp(r); r = cdr(r)) {
        Alo* l = car(r);
        Alo* e = nieme(l, COL_ENTITE);
        if (!est_objet(e)) continue;
        Alo* st = nieme(l, COL_STATUT);
        if (est_hors_combat(st))
          put_prop(e, liste3(st, IntToEnt(i), IntToEnt(j)), c.afe_ici);
        else
          put_prop(e, IntToEnt(i), c.no_premier_tour_entier);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// Reading the rankings

Alo* lignes_du_classement(char genre, int tour) {
  // Returns a new list holding the store's own rows: callers may free the cells but must not free
  // or change the rows. Reading also writes, as each listed row is copied onto its entity.
  const Cles& c = k();
  colonnes_rang_poule(tour_de_poules_formule(tour));
  Alo* r = nullptr;
  for (Alo* l = get_fic_clas(source_du_genre(genre, tour)); consp(l); l = cdr(l)) {
    Alo* ligne = car(l);
    // Done before the status filter, so that rows left out of the list still get their initial
    // rank.
    if (genre == 'I' && est_objet(nieme(ligne, COL_ENTITE)))
      put_prop(nieme(ligne, COL_ENTITE), nieme(ligne, COL_RANG), c.rangInitial);
    if (!statut_du_genre(genre, nieme(ligne, COL_STATUT))) continue;
    copier_ligne_classement(ligne);
    r = cons(ligne, r);
  }
  return nreverse(r);
}

Alo* entites_du_classement(char genre, int tour) {
  Alo* lignes = lignes_du_classement(genre, tour);
  Alo* r = nullptr;
  for (Alo* c = lignes; consp(c); c = cdr(c)) r = cons(nieme(car(c), COL_ENTITE), r);
  // Frees only the cells of the list; the rows belong to the store.
  liberer_cellules(lignes);
  return nreverse(r);
}

Alo* classement_fin_tour(int tour) {
  const Cles& c = k();
  // Comes first because it sets groupe on the entities from the entry ranking, which the count of
  // exempted competitors below relies on.
  Alo* entites = entites_du_classement('I', tour);
  int exemptes = 0;
  for (Alo* e = entites; consp(e); e = cdr(e)) {
    Alo* g = get_prop(car(e), c.groupe);
    if (g == c.exempte || g == c.exempte1) ++exemptes;
  }
  // A round not yet closed has no final ranks, so the ranks are cleared and the entry order is
  // returned.
  if (phase_poules() && tour >= tour_phase()) {
    fixer_prop_entites(table_competiteurs(), c.rang, nullptr);
    return entites;
  }
  for (Alo* r = get_fic_clas(nom_fin(tour)); consp(r); r = cdr(r)) {
    Alo* l = car(r);
    copier_ligne_classement(l);
    Alo* e = nieme(l, COL_ENTITE);
    Alo* rang = nieme(l, COL_RANG);
    // Pool ranks start after the exempted: with 8 exempted, rank 3 becomes 11. This must follow
    // copier_ligne_classement, which writes the plain rank. The returned list keeps the entry
    // order.
    if (est_objet(e) && rang) put_prop(e, IntToEnt(EntToInt(rang) + exemptes), c.rang);
  }
  return entites;
}

std::string titre_classement(char genre) {
  std::string t;
  auto classement_des = [](const std::string& quoi) {
    Alo* a = StrToChaine(quoi);
    std::string r = message("classement_des", a);
    liberer(a);
    return r;
  };
  switch (genre) {
    case 'I':
      t = texte("clasmt_origine");
      break;
    case 'X':
      t = classement_des(texte("exemptes"));
      break;
    case 'F':
      t = texte("classement_apres_pou");
      break;
    case 'T':
      t = classement_des(texte("poules"));
      break;
    case 'Q':
      t = classement_des(texte("qualifies"));
      break;
    case 'E':
      t = classement_des(texte("elimines"));
      break;
    case 'M':
      t = texte_maj("medailles");
      break;
    case 'P':
      t = texte_maj("clasmt_prov");
      break;
    default:
      return std::string();
  }
  return majuscule_initiale(t);
}

// Returns the round to show, or 0 when the user cancels or no such round exists; only the second
// case shows a message. The number is asked for only when there is a choice.
int choisir_tour_classement(char genre) {
  const int nb_tours = nb_tours_poules_formule();
  int plus_haut = nb_tours;
  if (genre != 'F' && phase_poules()) {
    const int tour = tour_phase();
    // Qualified and eliminated are known only once a round is closed, and a round being formed has
    // no results. With round 3 in progress, 'T' may go up to 3 but 'Q' only to 2.
    plus_haut =
        (etape_phase() == k().constitution || genre == 'Q' || genre == 'E') ? tour - 1 : tour;
  }
  int choisi = plus_haut;
  if (plus_haut > 1 && genre != 'F') {
    bool confirme = false;
    lire_entier(titre_classement(genre) + "\r" + texte("tour_no"), choisi, confirme);
    if (!confirme) return 0;
  }
  if (choisi <= 0 || choisi > plus_haut) {
    Alo* a = StrToChaine(texte("classement"));
    information(message("existe_pas", a));
    liberer(a);
    return 0;
  }
  return choisi;
}

std::string legende_indicateurs() {
  const std::string blancs(5, ' ');
  return texte("vic_match%") + " = " + texte("victoires_matches") + blancs + texte("indice%") +
         " = " + texte("indice") + " = " + texte("td") + " - " + texte("tr") + blancs +
         texte("TD%") + " = " + texte("TD");
}

int versionner_document_poules(bool constitution, int tour, Alo* description,
                               const std::string& sous_titre, double& date) {
  const SuitesCloture& x = suites();
  Alo* n = IntToEnt(tour);
  const std::string genre = constitution ? "Const" : "Resu";
  const std::string nom = (constitution ? "PouleConstT" : "PouleResuT") + std::to_string(tour);
  const std::string titre =
      constitution ? texte_maj("poules_const") + " - " + texte_maj("classement_initial") + " - " +
                         message("tour_no", n)
                   : texte_maj("poules_resu") + " - " + texte_maj("classement") + " - " +
                         message("tour_no", n);
  int version = 0;
  date = 0;
  // With no reader installed, version and date both stay 0.
  if (!x.lire_version_document) return version;
  x.lire_version_document(genre, description, version, date);
  // Inside the composite document its pages keep the version they have: no dialog there.
  if (x.document_global_en_cours && x.document_global_en_cours()) return version;
  if (x.gerer_version_document &&
      x.gerer_version_document(genre, description, nom, sous_titre, titre)) {
    rafraichir_grilles_formule("P");
    // Read again because the dialog may have changed the version and the date.
    x.lire_version_document(genre, description, version, date);
  }
  return version;
}

}  // namespace valdore
