/*
 * Builds teams from the fencers' affiliations, derives each team's serie and points from its
 * fencers, prints team sheets and lists wheelchair fencers without a usable category. The
 * computation sorts a team's fencers, keeps those that count through membres_calcul and writes the
 * result on the team. Two switches on the open competition, calcul_serie_avec_tireurs and
 * calcul_points_avec_tireurs, record which results are computed; the click handlers set or clear
 * them, and the computation itself clears them when the user declines. Table rows are read from 1
 * up to nb_lignes() - 1 throughout.
 */
#include "entities/team_tools.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_tools.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "services/document_services.h"

#include <string>
#include <vector>

namespace valdore {

namespace {

TFicheEntites* table_equipes() { return fiche_table(sym("equipe")); }
TFicheEntites* table_tireurs() { return fiche_table(sym("tireur")); }

// The parent affiliations of a field set on the entity from the affiliation object.
void affiliations_meres(Alo* classe, Alo* e, Alo* champ, Alo* affiliation) {
  // Two chains of mere fields are climbed in step: m in the entity's class, g in the affiliation's
  // class, starting from the first of its affiliations. If the mere of club1 is ligue1, the club's
  // own first affiliation is written to the entity's ligue1, then both go one level up. The walk
  // ends as soon as either chain does, and every value is read from the one affiliation object
  // given.
  Alo* classe_aff = get_prop(affiliation, sym_classe());
  Alo* m = get_prop(description_champ(classe, champ), sym("mere"));
  Alo* g = car(get_prop(classe_aff, sym("affiliations")));
  while (m && g) {
    put_prop(e, get_prop(affiliation, g), m);
    m = get_prop(description_champ(classe, m), sym("mere"));
    g = get_prop(description_champ(classe_aff, g), sym("mere"));
  }
}

// A team's fencers in table order (a new list).
Alo* tireurs_de(Alo* equipe) {
  Alo* r = nullptr;
  TFicheEntites* t = table_tireurs();
  if (!t) return nullptr;
  // Read from the last row to the first because cons adds at the head, which leaves the list in
  // table order.
  for (int l = t->nb_lignes() - 1; l >= 1; --l)
    if (get_prop(t->entite(l), sym("equipe")) == equipe) r = cons(t->entite(l), r);
  return r;
}

// The members that count of a team, in the order of the fencer class's order.
Alo* membres(Alo* equipe, const char* ordre) {
  Alo* l = tireurs_de(equipe);
  l = trier_selon_ordre(ordre_de_classe(sym("tireur"), sym(ordre)), l);
  // membres_calcul builds its own list, so the full sorted one can be freed here; the caller frees
  // the result.
  Alo* m = membres_calcul(l);
  liberer_cellules(l);
  return m;
}

Alo* equipes_a_calculer(bool presents) {
  return presents ? entites_presentes(sym("equipe")) : liste_entites(sym("equipe"));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Making teams

int attribuer_equipes(Alo* champ) {
  TFicheEntites* tt = table_tireurs();
  TFicheEntites* te = table_equipes();
  if (!tt || !te) return 0;
  int n = 0;
  for (int r = 1; r < tt->nb_lignes(); ++r) {
    Alo* f = tt->entite(r);
    Alo* a = get_prop(f, champ);
    // A fencer who already has a team is left alone, so a second run places only the fencers added
    // since.
    if (!est_objet(a) || get_prop(f, sym("equipe"))) continue;
    Alo* equipe = nullptr;
    // Compared by object and with nb_lignes() read again for each fencer, so a team added for one
    // fencer is found for the next of the same club: three fencers of a new club give one new team
    // and add 3 to n.
    for (int k = 1; k < te->nb_lignes() && !equipe; ++k)
      if (get_prop(te->entite(k), champ) == a) equipe = te->entite(k);
    if (!equipe) {
      // A team typed by hand under that name and without this affiliation level.
      const std::string nom = AloToTexte(a);
      for (int k = 1; k < te->nb_lignes() && !equipe; ++k) {
        Alo* x = te->entite(k);
        // Only a team with nothing in this field qualifies; one of the same name that holds
        // another affiliation is a different team.
        if (!get_prop(x, champ) && egal_sans_casse(AloToTexte(get_prop(x, sym_nom())), nom))
          equipe = x;
      }
      if (equipe) {
        // Once the team holds the affiliation, the search by object above finds it for the
        // following fencers.
        put_prop(equipe, a, champ);
        affiliations_meres(sym("equipe"), equipe, champ, a);
        marquer_modification_fiche(te, equipe);
      }
    }
    if (!equipe) {
      Alo* e = nouvel_objet(sym("equipe"));
      put_prop(e, StrToChaine(AloToTexte(a)), sym_nom());
      put_prop(e, a, champ);
      affiliations_meres(sym("equipe"), e, champ, a);
      // The entity that ajouterEntite answers is the one kept, and the fencer is linked to it.
      equipe = ajouterEntite(te, e, false);
      marquer_modification_fiche(te, equipe);
    }
    put_prop(f, equipe, sym("equipe"));
    marquer_modification_fiche(tt, f);
    tt->afficher_ligne(r);
    ++n;
  }
  // For nations the team name becomes the nation's extended name in capitals. This goes over all
  // the teams, not only those just made; a team whose nation gives no extended name keeps its own.
  if (champ == sym("nation1")) {
    for (int k = 1; k < te->nb_lignes(); ++k) {
      Alo* x = te->entite(k);
      const std::string etendu =
          trim_espaces(AloToTexte(get_prop(get_prop(x, sym("nation1")), sym("nom_etendu"))));
      if (!etendu.empty()) put_prop(x, StrToChaine(majuscules(etendu)), sym_nom());
    }
    te->invalider_index();
    te->afficher_tout();
  }
  return n;
}

void Attribution1Click(TFicheEntites&) {
  int indice = 1;
  bool ok = false;
  choix(texte("attrib_equipe") + "\r" + texte("on_prend"),
        libelle_classe(sym("club"), "2") + "\r" + libelle_classe(sym("ligue"), "2") + "\r" +
            libelle_classe(sym("nation"), "2"),
        indice, ok);
  if (!ok || indice < 1 || indice > 3) return;
  // The numbers follow the order of the labels passed to choix: 1 club, 2 league, 3 nation. Change
  // both together.
  attribuer_equipes(sym(indice == 1 ? "club1" : indice == 2 ? "ligue1" : "nation1"));
}

void FicheEquipe1Click(TFicheEntites& te) {
  const PlageGrille sel = te.grille.selection();
  // A selection that starts above the first entity row stops here, before the question, even if
  // the user wanted all teams.
  if (sel.haut < 1) return;
  int indice = 1;
  bool ok = false;
  choix(texte_maj("fiche_equipe"), texte("equipes_select") + "\r" + texte("toutes_equipes"), indice,
        ok);
  if (!ok) return;
  Alo* equipes = nullptr;
  if (indice == 1) {
    // The bottom of the selection is held to the last row, and the rows are taken upwards so that
    // cons leaves them in table order.
    for (int r = std::min(sel.bas, te.nb_lignes() - 1); r >= sel.haut; --r)
      equipes = cons(te.entite(r), equipes);
  } else {
    equipes = liste_entites(sym("equipe"));
  }
  Alo* modele = val_symbole(sym("modele_fiche_equipe"));
  put_prop(modele, sym("team_forms"), sym("type"));
  Alo* p = creer_objet();
  put_prop(p, equipes, sym("les_entites_a_imp"));
  put_prop(p, sym("tireur"), sym("classe_membres"));
  put_prop(p, sym("champs_fiche_equipe"), sym("champs"));
  // The parameter object is held by this count while the document service uses it, and let go just
  // after.
  incr_compte(p);
  services_documents().document(modele, p);
  dereferencer(p);
}

// ---------------------------------------------------------------------------------------
// Series and points

Alo* membres_calcul(Alo* tireurs) {
  // The list must come already sorted, since the first ones win. In a mixed event, men M1 M2 M3
  // followed by women F1 F2 F3 give M1 M2 F1 F2; a third man is passed over without ending the
  // walk. Otherwise a fourth fencer, the reserve, is left out. The cells are consed in reverse and
  // turned round at the end.
  Alo* r = nullptr;
  if (est_equipes_mixtes()) {
    int h = 0, f = 0;
    for (Alo* l = tireurs; l; l = cdr(l)) {
      Alo* s = get_prop(car(l), sym_sexe());
      if (s == sym_masculin() && h < 2) {
        ++h;
        r = cons(car(l), r);
      } else if (s == sym_feminin() && f < 2) {
        ++f;
        r = cons(car(l), r);
      }
    }
  } else {
    int n = 0;
    for (Alo* l = tireurs; l && n < 3; l = cdr(l), ++n) r = cons(car(l), r);
  }
  return nreverse(r);
}

void proteger_serie_equipes(Alo* classe, bool modifiable) {
  // Both properties move together: a computed serie can be neither typed nor seen in the field,
  // and nil on both gives the field back.
  Alo* d = description_champ(classe, sym("serie"));
  put_prop(d, modifiable ? nullptr : sym_vrai(), sym("sans_saisie"));
  put_prop(d, modifiable ? nullptr : sym_vrai(), sym("invisible"));
}

bool controler_series_tireurs(Alo* equipes, int32_t& plus_grand) {
  // Stays at -1 when no counting member has a whole-number serie.
  plus_grand = -1;
  int manquants = 0;
  for (Alo* l = equipes; l; l = cdr(l)) {
    Alo* m = membres(car(l), "ordre_serie");
    for (Alo* x = m; x; x = cdr(x)) {
      Alo* s = get_prop(car(x), sym("serie"));
      if (est_entier(s))
        plus_grand = std::max(plus_grand, EntToInt(s));
      else
        ++manquants;
    }
    liberer_cellules(m);
  }
  if (manquants == 0) return true;
  TFicheEntites* tt = table_tireurs();
  // Members without a rank remain, so the answer depends on rang_aux_non_classes; false here makes
  // the computation of the series stop before any team is changed.
  return tt && rang_aux_non_classes(*tt, plus_grand);
}

bool calculer_series_points_equipes(Alo* quoi, bool presents) {
  const bool serie = quoi == sym("serie");
  Alo* c = competition_courante();
  if (!question(texte(serie ? "calcul_serie_de_tireurs" : "calcul_points_de_tireurs"), true)) {
    // A no to either question switches off both computations, where they are on. It answers true
    // because declining is not a failure.
    if (get_prop(c, sym("calcul_serie_avec_tireurs"))) nonCalculSerieClick();
    if (get_prop(c, sym("calcul_points_avec_tireurs"))) nonCalculPointsClick();
    return true;
  }
  cacher_console();
  TFicheEntites* te = table_equipes();
  if (!te) return false;
  Alo* equipes = equipes_a_calculer(presents);
  int32_t plus_grand = -1;
  if (serie && !controler_series_tireurs(equipes, plus_grand)) {
    liberer_cellules(equipes);
    return false;
  }
  // The first pass may have led to new ranks for the unranked, so the largest is read again before
  // it serves below.
  if (serie) controler_series_tireurs(equipes, plus_grand);  // the largest rank once all have one
  for (Alo* l = equipes; l; l = cdr(l)) {
    Alo* eq = car(l);
    Alo* m = membres(eq, serie ? "ordre_serie" : "ordre_points");
    if (serie) {
      int32_t somme = 0;
      Alo* rangs = nullptr;
      for (Alo* x = m; x; x = cdr(x)) {
        Alo* s = get_prop(car(x), sym("serie"));
        // A member still without a rank counts one place after the largest: with 57 as the
        // largest, 58.
        const int32_t v = est_entier(s) ? EntToInt(s) : plus_grand + 1;
        somme += v;
        rangs = cons(IntToEnt(v), rangs);
      }
      // The serie holds the sum and then the ranks in member order: ranks 4, 7 and 12 give (23 4 7
      // 12). nonCalculSerieClick relies on the sum being first.
      put_prop(eq, cons(IntToEnt(somme), nreverse(rangs)), sym("serie"));
    } else {
      double somme = 0;
      for (Alo* x = m; x; x = cdr(x)) somme += DecToReal(get_prop(car(x), sym("points")));
      put_prop(eq, nouveau_decimal(somme), sym("points"));
    }
    liberer_cellules(m);
    marquer_modification_fiche(te, eq);
  }
  liberer_cellules(equipes);
  te->afficher_tout();
  if (serie) {
    put_prop(c, sym_vrai(), sym("calcul_serie_avec_tireurs_deja"));
    put_prop(c, sym_vrai(), sym("calcul_serie_avec_tireurs"));
    proteger_serie_equipes(sym("equipe"), false);
  } else {
    put_prop(c, sym_vrai(), sym("calcul_points_avec_tireurs"));
  }
  return true;
}

MarquesCalculEquipes marques_calcul_equipes() {
  Alo* c = competition_courante();
  return {get_prop(c, sym("calcul_serie_avec_tireurs")) == sym_vrai(),
          get_prop(c, sym("calcul_points_avec_tireurs")) == sym_vrai()};
}

void ouiCalculSerieClick() {
  Alo* c = competition_courante();
  // The switches are set before the computation because its question may be answered no, and
  // nonCalculSerieClick then clears the serie switch and makes the field editable again.
  put_prop(c, sym_vrai(), sym("calcul_serie_avec_tireurs"));
  put_prop(c, nullptr, sym("calcul_points_avec_tireurs"));
  marquer_modifiee();
  proteger_serie_equipes(sym("equipe"), false);
  calculer_series_points_equipes(sym("serie"), false);
}

void nonCalculSerieClick() {
  Alo* c = competition_courante();
  put_prop(c, nullptr, sym("calcul_serie_avec_tireurs"));
  marquer_modifiee();
  if (TFicheEntites* te = table_equipes()) {
    for (int r = 1; r < te->nb_lignes(); ++r) {
      Alo* eq = te->entite(r);
      Alo* s = get_prop(eq, sym("serie"));
      // Only computed lists are reduced: (23 4 7 12) becomes 23, which the user can then edit. A
      // plain value is already in that form and stays.
      if (!consp(s)) continue;
      Alo* somme = car(s);
      put_prop(eq, est_entier(somme) ? somme : nullptr, sym("serie"));
      marquer_modification_fiche(te, eq);
    }
    te->afficher_tout();
  }
  proteger_serie_equipes(sym("equipe"), true);
}

void ouiCalculPointsClick() {
  put_prop(competition_courante(), sym_vrai(), sym("calcul_points_avec_tireurs"));
  marquer_modifiee();
  calculer_series_points_equipes(sym("points"), false);
}

void nonCalculPointsClick() {
  // The points already written on the teams stay; only the switch changes.
  put_prop(competition_courante(), nullptr, sym("calcul_points_avec_tireurs"));
  marquer_modifiee();
}

// ---------------------------------------------------------------------------------------
// Wheelchair categories

int verifier_categories_handisport() {
  TFicheEntites* tt = table_tireurs();
  TFicheEntites* te = table_equipes();
  if (!tt || !te) return 0;
  std::string lignes;
  int n = 0;
  for (int k = 1; k < te->nb_lignes(); ++k) {
    Alo* eq = te->entite(k);
    if (get_prop(eq, sym("presence")) != sym("present")) continue;
    for (int r = 1; r < tt->nb_lignes(); ++r) {
      Alo* f = tt->entite(r);
      if (get_prop(f, sym("equipe")) != eq || get_prop(f, sym("presence")) != sym("present"))
        continue;
      // Read the same way as in the team check, trimmed and in capitals, so that "b " is accepted
      // here too.
      const std::string c = majuscules(trim_espaces(AloToTexte(get_prop(f, sym("handicat")))));
      if (c == "A" || c == "B") continue;
      lignes += "\r" + AloToTexte(eq) + " : " + nom_prenom_texte(f);
      ++n;
    }
  }
  // Each entry begins with its own line break, so the list follows the heading directly; no window
  // opens when nobody is at fault.
  if (n) afficher_texte_aide("Fencers who do not have a wheelchair category A or B" + lignes);
  return n;
}

}  // namespace valdore
