/*
 * Builds the list of entities that enter a round of pools and sets some of them aside as exempted.
 * entrants_du_tour leads: it runs the data checks, takes the first round from the original ranking
 * and later rounds from the stored qualifiers, with new entrants ahead of them when the formula
 * allows it, then writes the counts on the round's formula row. Entries are lists of status, rank
 * and entity. A false ok means that the user stopped; a null list with ok true simply holds
 * nobody.
 */
#include "pools/pool_round_entry.h"

#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "entities/team_tools.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/pool_formula_view.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "services/pool_services.h"
#include "services/web_services.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

// Built on first use, so it can be reached during static initialisation too.
BarrageExemptes& barrage_installe() {
  static BarrageExemptes b = exempter_par_rang;
  return b;
}

// The order matters: COL_STATUT, COL_RANG and COL_ENTITE are used to read these short entries as
// well as full ranking rows.
Alo* nouvelle_entree(Alo* statut, int rang, Alo* entite) {
  return cons(statut, cons(IntToEnt(rang), cons(entite, nullptr)));
}

// An entity without any status counts as normal.
bool statut_non_normal(Alo* entite) {
  Alo* st = get_prop(entite, sym("status"));
  return st && st != sym("normal");
}

std::string ligne_a_pour(Alo* entite) {
  Alo* args = liste2(StrToChaine(AloToTexte(entite)), get_prop(entite, sym("status")));
  const std::string t = message("a_pour_status", args);
  liberer(args);
  return t;
}

// A message whose one argument is the entity's display text.
std::string message_nom(const char* cle, Alo* entite) {
  Alo* nom = StrToChaine(AloToTexte(entite));
  const std::string r = message(cle, nom);
  liberer(nom);
  return r;
}

// Only a plain a to z is raised; a text that starts with an accented letter stays as it is.
std::string majuscule(std::string t) {
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

// The lines of one check over a class: entities without a value of the field, then
// entities sharing one; the count of both.
int verifier_champ(Alo* classe, Symbole* champ, const char* cle_sans, const char* cle_doublon,
                   std::string& lignes) {
  const std::string libelle = majuscule(libelle_classe(classe, ""));
  Alo* par_nom = cons(sym_nom(), cons(sym("croissant"), nullptr));
  // This first sort only puts the lines about missing values in name order.
  Alo* entites = trier_selon_ordre(par_nom, liste_entites(classe));
  liberer(par_nom);
  int n = 0;
  for (Alo* c = entites; consp(c); c = cdr(c))
    if (trim_espaces(get_prop_texte(car(c), champ)).empty()) {
      lignes += "\r" + libelle + ": " + message_nom(cle_sans, car(c));
      ++n;
    }
  // Sorting by the field brings equal values next to each other, so comparing each one with its
  // predecessor finds the duplicates.
  Alo* ordre = cons(champ, cons(sym("croissant"), nullptr));
  entites = trier_selon_ordre(ordre, entites);
  std::string precedent;
  Alo* avant = nullptr;
  for (Alo* c = entites; consp(c); c = cdr(c)) {
    const std::string v = minuscule_trim(get_prop_texte(car(c), champ));
    // Empty values were reported above and are not duplicates of one another. Each repeat adds
    // one: a value held by three entities gives two lines.
    if (!v.empty() && v == precedent) {
      lignes += "\r" + libelle + ", " + texte(cle_doublon) + " : " + AloToTexte(avant) + " / " +
                AloToTexte(car(c));
      ++n;
    }
    precedent = v;
    avant = car(c);
  }
  liberer(ordre);
  liberer_cellules(entites);
  return n;
}

}  // namespace

// For points the competition's option decides alone. For the serie, the teams' own values are
// looked at, and computing is needed when they are too few or not whole numbers.
bool calcul_equipes_necessaire(bool points) {
  Alo* competition = competition_courante();
  if (points) {
    Alo* v = get_prop(competition, sym("calcul_points_avec_tireurs"));
    return v && v != sym_faux() && v != sym("non");
  }
  int avec_serie = 0, autre = 0, equipes = 0;
  Alo* l = liste_entites(sym("equipe"));
  for (Alo* c = l; consp(c); c = cdr(c)) {
    ++equipes;
    Alo* serie = get_prop(car(c), sym("serie"));
    if (est_entier(serie))
      ++avec_serie;
    else if (serie)
      ++autre;
  }
  liberer_cellules(l);
  Alo* deja = get_prop(competition, sym("calcul_serie_avec_tireurs_deja"));
  // The half is rounded down: with 9 teams the limit is 4, so 3 teams with a serie ask for the
  // computation and 4 do not. With no team at all the answer is true, through avec_serie == 0.
  return autre > 0 || avec_serie == 0 || (deja && deja != sym_faux() && deja != sym("non")) ||
         avec_serie < equipes / 2;
}

bool xml_fie_2019() {
  return services_web().reglages_service().find("xml_fie_2019=1") != std::string::npos;
}

// Gathers the problems of all classes before showing anything, so the user sees one report and
// answers one question. Nations are checked whatever fie says; ids and licences only when it is
// true.
bool verifier_tireurs_fie(bool fie, bool xml_2019, bool strict) {
  std::string lignes;
  int sans_id = 0, sans_licence = 0, mauvaises_nations = 0;
  std::vector<Alo*> classes = {sym("tireur")};
  if (est_par_equipes()) classes.push_back(sym("equipe"));
  classes.push_back(sym("arbitre"));
  for (Alo* classe : classes) {
    // Entities without an id first get their key as id, so the check that follows mostly meets
    // duplicates, or ids made of spaces.
    if (fie && xml_2019) {
      Alo* l = liste_entites(classe);
      for (Alo* c = l; consp(c); c = cdr(c))
        if (!get_prop(car(c), sym("id")))
          put_prop(car(c), StrToChaine(AloToTexte(get_prop(car(c), sym_cle()))), sym("id"));
      liberer_cellules(l);
      sans_id += verifier_champ(classe, sym("id"), "SansID", "doublonID", lignes);
    }
    if (fie && classe != sym("equipe"))
      sans_licence +=
          verifier_champ(classe, sym("licence_fie"), "SansLicence", "doublonLicence", lignes);
    const std::string libelle = majuscule(libelle_classe(classe, ""));
    Alo* l = liste_entites(classe);
    for (Alo* c = l; consp(c); c = cdr(c)) {
      const std::string nation = get_prop_texte(car(c), sym("nation1"));
      if (nation.size() != 3) {
        lignes += "\r" + libelle + ": " + message_nom("error_nation", car(c)) + " (" + nation + ")";
        ++mauvaises_nations;
      }
    }
    liberer_cellules(l);
  }
  // The counts include duplicates as well as missing values, so a repeated id alone is enough to
  // bring up the report.
  if (sans_id + sans_licence + mauvaises_nations == 0) return true;
  afficher_texte_aide(lignes);
  std::string resume;
  auto ajouter = [&](const char* a, const char* b) { resume += texte(a) + "\r" + texte(b) + "\r"; };
  if (sans_id) ajouter("tireursSansID", "DansCompeFIE_ID");
  if (sans_licence) ajouter("tireursSansLicence", "DansCompeFIE");
  if (mauvaises_nations) ajouter("tireursBadNation", "DansCompeFIE_nat");
  // In strict mode an id problem cannot be waved through: the user is told and gets no question.
  // Licence and nation problems can still be accepted.
  if (xml_2019 && strict && sans_id) {
    attention(resume);
    return false;
  }
  const std::string q = resume + "\r" + texte("voulez_continuer");
  const bool oui = fie ? question_rouge(q, false) : question(q, false);
  // The report is hidden only when the user goes on; after a refusal it stays as a list of what to
  // correct.
  if (oui) cacher_rapport();
  return oui;
}

// An empty function restores the default, so entrants_du_tour can call the stored one without a
// test.
void installer_barrage_exemptes(BarrageExemptes barrage) {
  noter_couture("installer_barrage_exemptes", static_cast<bool>(barrage));
  barrage_installe() = barrage ? std::move(barrage) : BarrageExemptes(exempter_par_rang);
}

[[maybe_unused]] const bool instantane_barrage_exemptes = enregistrer_instantane_couture(
    "installer_barrage_exemptes", instantane_stockage(&barrage_installe));

// Everyone tied at the cut is exempted: with a cut of 4 and ranks 1, 2, 3, 4, 4, five entries get
// x.
bool exempter_par_rang(Alo*& lignes, int coupe) {
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    if (coupe > 0 && EntToInt(nieme(l, COL_RANG)) <= coupe) set_nieme(l, COL_STATUT, sym("x"));
  }
  // Sorting can change which cell comes first, which is why the list is passed by reference.
  lignes = trier(comparer_triplets, nullptr, lignes);
  return true;
}

// Does more than inform: the entity's status is set back to normal, so that it can be taken into
// the next phase.
void message_statut_a_pour(Alo* entite) {
  information(ligne_a_pour(entite) + "\r" + texte("quand_meme_dans_tab") + "\r" +
              texte("mettre_abandon_match"));
  changer_statut(entite, sym("normal"));
}

void message_statut_non_pris(int nombre, const std::string& t, bool remplacer) {
  if (remplacer)
    afficher_texte_aide(t);
  else
    ajouter_texte_aide(t);
  attention(message(est_individuelle() ? "tir_pas_pris" : "eq_pas_pris", IntToEnt(nombre)) + "\r" +
            majuscule(texte("changer_statut")));
}

// Makes new entries and leaves the given rows as they are. Entities with a status other than
// normal are dropped and reported, except an abandon when accepter_abandon is set.
Alo* appliquer_statuts_qualifies(Alo* lignes, bool accepter_abandon, int decalage, bool rapport) {
  Alo* pris = nullptr;
  int non_pris = 0;
  std::string lignes_non_pris;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    Alo* st = nieme(l, COL_STATUT);
    // An entity exempted from the round goes on like a qualified one; only the local copy of the
    // status changes.
    if (st == sym("x")) st = sym("q");
    if (st != sym("q")) continue;
    Alo* e = nieme(l, COL_ENTITE);
    if (statut_non_normal(e)) {
      if (accepter_abandon && get_prop(e, sym("status")) == sym("abandon")) {
        message_statut_a_pour(e);
      } else {
        ++non_pris;
        lignes_non_pris += ligne_a_pour(e) + "\r";
        continue;
      }
    }
    pris = cons(nouvelle_entree(sym("q"), colonne_entiere(l, COL_RANG) + decalage, e), pris);
  }
  pris = nreverse(pris);
  // Ranks are closed up only when somebody was dropped; otherwise they keep the gaps of the source
  // ranking.
  if (non_pris > 0) {
    if (rapport) message_statut_non_pris(non_pris, lignes_non_pris, true);
    int d = 1, ancien = 0, nouveau = 0;
    for (Alo* c = pris; consp(c); c = cdr(c), ++d) {
      Alo* l = car(c);
      const int rang = colonne_entiere(l, COL_RANG);
      // Equal old ranks keep sharing one new rank. With decalage 2 and ranks 1, 2, 2, 4, losing
      // the first leaves 4, 4, 6, which become 3, 3, 5. The old rank is read before it is
      // overwritten, and d == 1 forces a rank for the first entry.
      if (d == 1 || rang != ancien) nouveau = decalage + d;
      ancien = rang;
      set_nieme(l, COL_RANG, IntToEnt(nouveau));
    }
  }
  return pris;
}

// Ranks the entities present by points or by serie. After the first round it first asks whether
// there are new entrants, then for the range of values to take. Only cancelling that range sets ok
// to false; answering no to the question gives null with ok true, and the round goes on with its
// qualifiers alone.
Alo* calcul_clasmt_origine(bool premier_tour, bool& ok) {
  ok = true;
  Alo* critere = get_prop(formule_des_poules(), sym("clasmt_origine"));
  const bool points = critere == sym("points");
  Alo* classe = table_competiteurs();
  if (!est_individuelle() && calcul_equipes_necessaire(points) &&
      !calculer_series_points_equipes(sym(points ? "points" : "serie"), true))
    return nullptr;
  Alo* presents = entites_presentes(classe);
  presents = trier_selon_ordre(
      ordre_de_classe(classe, sym(points ? "ordre_points" : "ordre_serie")), presents);
  const int nb = longueur(presents);
  const std::string disponibles = message("tireurs_disponibles", IntToEnt(nb));
  // Missing values read as 0 points or as serie 9999, so entities without a value tie with one
  // another.
  auto valeur = [&](Alo* e) {
    Alo* v = get_prop(e, sym(points ? "points" : "serie"));
    return v ? EntToInt(v) : (points ? 0 : 9999);
  };
  const bool progressive = !premier_tour;
  int de = 0, a = 0;
  if (progressive) {
    if (!question(texte("entree_nouv_tir"), false)) {
      liberer_cellules(presents);
      return nullptr;
    }
    // Must come before the range is proposed, which reads the first and the last of the list.
    if (nb == 0) {
      information(disponibles);
      return nullptr;
    }
    de = valeur(car(presents));
    a = valeur(dernier(presents));
    bool confirme = false;
    lire_deux_entiers(texte("entree_nouv_tir") + "\r\r" + disponibles + "\r\r" +
                          texte(points ? "points" : "serie") + "\r" + texte("de"),
                      texte("a"), de, a, confirme);
    if (!confirme) {
      ok = false;
      liberer_cellules(presents);
      return nullptr;
    }
    // The bounds may come in either order, since the proposal follows the sort: 50 to 10 becomes
    // 10 to 50. Both ends are included.
    if (de > a) std::swap(de, a);
  }
  Alo* lignes = nullptr;
  int pris = 0, rang = 0, non_pris = 0, precedente = 0;
  std::string lignes_non_pris;
  for (Alo* c = presents; consp(c); c = cdr(c)) {
    Alo* e = car(c);
    const int v = valeur(e);
    if (progressive && (v < de || v > a)) continue;
    // Tested after the range, so the report names only entities that would otherwise have entered;
    // those left out take no place in the ranking.
    if (statut_non_normal(e)) {
      ++non_pris;
      lignes_non_pris += ligne_a_pour(e) + "\r";
      continue;
    }
    ++pris;
    // Equal values share a rank and the next one skips: series 5, 5, 8 give ranks 1, 1, 3. Without
    // pris == 1, a first value of 0 would equal the initial precedente and get rank 0.
    if (pris == 1 || v != precedente) rang = pris;
    precedente = v;
    lignes = cons(nouvelle_entree(sym("q"), rang, e), lignes);
  }
  liberer_cellules(presents);
  lignes = nreverse(lignes);
  if (non_pris > 0) message_statut_non_pris(non_pris, lignes_non_pris, true);
  if (progressive)
    information(message(est_individuelle() ? "nouveau_tir" : "nouvelle_eq", IntToEnt(pris)));
  return lignes;
}

// The checks come first, so a refusal there leaves the counts of the round untouched.
Alo* entrants_du_tour(int tour, bool& ok) {
  ok = verifier_tireurs_fie(services_poules().championnat_fie_ou_efc(), xml_fie_2019(), false);
  if (!ok) return nullptr;
  Alo* ligne_tour = tour_de_poules_formule(tour);
  Alo* lignes = nullptr;
  if (tour <= 1) {
    lignes = calcul_clasmt_origine(true, ok);
    if (!ok) return nullptr;
  } else {
    Alo* nouvelles = nullptr;
    if (get_prop(formule_des_poules(), sym("entree_progressive")) == sym("oui")) {
      nouvelles = calcul_clasmt_origine(false, ok);
      if (!ok) return nullptr;
    }
    // The qualifiers are ranked after the new entrants: with 3 of these, the qualifier ranked 1
    // enters as 4.
    Alo* qualifies =
        appliquer_statuts_qualifies(get_fic_clas("claspou_init_" + std::to_string(tour) + ".txt"),
                                    false, longueur(nouvelles), true);
    lignes = nconc(nouvelles, qualifies);
  }
  const int n = longueur(lignes);
  put_prop(ligne_tour, IntToEnt(n), sym("entites_depart"));
  int exemptes = get_prop_entier(ligne_tour, sym("entites_exemptees"));
  // The number is asked only when the formula already foresees exemptions; the user can then lower
  // it to 0.
  if (exemptes > 0) {
    bool confirme = false;
    lire_entier(message_nombre("il_y_a", table_competiteurs(), n, nullptr) + "\r\r" +
                    texte_pluriel("exempte") + " :",
                exemptes, confirme);
    if (!confirme) {
      ok = false;
      liberer(lignes);
      return nullptr;
    }
    // At least two must fence the round: more exempted would leave no pool to fence.
    const int maximum = std::max(n - 2, 0);
    // With 10 entrants and 9 asked for, 8 are exempted and the user is told. One entrant or none
    // gives a limit of 0.
    if (exemptes > maximum) {
      information(message("exemptes_limites", IntToEnt(maximum)));
      exemptes = maximum;
    }
    if (exemptes < 0) exemptes = 0;
  }
  put_prop(ligne_tour, IntToEnt(exemptes), sym("entites_exemptees"));
  // Uses the corrected number: 20 entrants with 4 exempted leave 16 for the pools.
  put_prop(ligne_tour, IntToEnt(n - exemptes), sym("entites_dans_poules"));
  // The function may reorder lignes, hence the list is returned only after it. False means
  // cancelled, and the list is then freed here because the caller gets null.
  if (exemptes > 0 && !barrage_installe()(lignes, exemptes)) {
    ok = false;
    liberer(lignes);
    return nullptr;
  }
  return lignes;
}

}  // namespace valdore
