#include "entities/sorting.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "entities/table_windows.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/menu.h"

#include <unordered_map>

namespace valdore {

namespace {

bool switch_par_competition = false;

bool une_de(const std::string& c, std::initializer_list<const char*> noms) {
  for (const char* n : noms)
    if (c == n) return true;
  return false;
}

using Comparateur = bool (*)(Alo*, Alo*, Alo*);

Comparateur comparateur_de(TFicheEntites& t) {
  return t.classe_table == voc().piste ? comparer_pistes : comparer_selon_ordre;
}

struct ElementPrevu {
  const char* nom;
  const char* cle;
};
const ElementPrevu ELEMENTS_ORDRE[] = {{"alpha", "ordre_alpha"},
                                       {"structure", "ordre_structure"},
                                       {"parserie", "ordre_serie"},
                                       {"menuOrdreClub", "ordre_club"},
                                       {"menuOrdreLigue", "ordre_ligue"},
                                       {"menuOrdreCID", "ordre_CID"},
                                       {"menuOrdreRegion", "ordre_region"},
                                       {"menuOrdreNation", "ordre_nation"},
                                       {"menuOrdreLicence", "ordre_licence"},
                                       {"menuOrdreLicence_fie", "ordre_licence_fie"},
                                       {"menuOrdreID", "ordre_ID"},
                                       {"menuOrdreStatus", "ordre_status"},
                                       {"MenuOrdreCoach", "ordre_coach"},
                                       {"MenuOrdreCoachyellowcard", "ordre_coach_card"},
                                       {"points1", "ordre_points"}};

}  // namespace

bool a_trier(TFicheEntites& t) {
  if (!t.ordre) return false;
  Comparateur cmp = comparateur_de(t);
  for (int r = 1; r + 1 < t.nb_lignes(); ++r)
    if (!cmp(t.ordre, t.entite(r), t.entite(r + 1))) return true;
  return false;
}

int trier_table(TFicheEntites& t) {
  if (t.classe_table == voc().suite_tableaux)
    if (CommandesTable* c = commandes_de(t)) {
      const bool avant_tableaux = get_prop(competition_courante(), sym("etat")) != sym("tableaux");
      c->element("Chargmodle1")->fixer_actif(avant_tableaux);
      c->chgtFormuTab.fixer_actif(avant_tableaux);
    }
  if (!t.ordre || !a_trier(t)) return 0;
  Alo* courante = t.entite(t.StringGrid1.ligne());
  Alo* l = nullptr;
  for (int r = t.nb_lignes() - 1; r >= 1; --r) l = cons(t.entite(r), l);
  l = trier(comparateur_de(t), t.ordre, l);
  // The rows move with their cells (texts and objects), so that a row whose entity changed
  // shows the new entity's texts without formatting them again; a row whose entity is the
  // same is not touched.
  std::unordered_map<Alo*, int> ancienne;
  for (int r = 1; r < t.nb_lignes(); ++r) ancienne.emplace(t.entite(r), r - 1);
  std::vector<int> permutation;
  permutation.reserve(ancienne.size());
  int reecrites = 0, nouvelle = 0, r = 1;
  for (Alo* c = l; consp(c); c = cdr(c), ++r) {
    const int de = ancienne.at(car(c));
    permutation.push_back(de);
    if (de != r - 1) ++reecrites;
    if (car(c) == courante) nouvelle = r;
  }
  liberer_cellules(l);
  if (reecrites > 0) {
    t.StringGrid1.ordonner_lignes(1, permutation);
    t.invalider_index();
  }
  if (nouvelle > 0) t.StringGrid1.selectionner(std::max(0, t.StringGrid1.colonne()), nouvelle);
  return reecrites;
}

void choisir_ordre(TFicheEntites& t, ElementMenu* element, const std::string& cle) {
  Symbole* k = sym(cle.c_str());
  Symbole* classe = t.classe_table;
  t.cle_ordre = k;
  Alo* ordre = get_prop(classe, k);
  if (est_ffe() && cle == "ordre_structure")
    if (Alo* ffe = get_prop(classe, sym("ordre_structure_ffe"))) ordre = ffe;
  Alo* copie = copylist(ordre);
  if (mode_multi() && switch_par_competition)
    copie = cons(sym("idcompetition"), cons(voc().croissant, copie));
  affecter_liste(t.ordre, copie);
  trier_table(t);
  if (CommandesTable* c = commandes_de(t)) {
    for (const ElementPrevu& e : ELEMENTS_ORDRE)
      if (ElementMenu* m = c->element(e.nom))
        m->fixer_coche(m == element || (!element && cle == e.cle));
    c->element("MenuGlobal")->fixer_visible(mode_multi());
    c->element("MenuParcompetition")->fixer_visible(mode_multi());
  }
}

std::vector<ElementOrdre> elements_menu_ordre(const std::string& k, bool ffe, bool par_equipes,
                                              const std::string& texte_ligue) {
  std::vector<ElementOrdre> v;
  const bool ni_nation_ni_assistant = !une_de(k, {"nation", "assistant"});
  auto mettre = [&](bool visible, const char* nom, const char* cle, std::string legende) {
    if (visible) v.push_back({nom, cle, std::move(legende)});
  };
  mettre(true, "alpha", "ordre_alpha", "ordre_alpha");
  mettre(ni_nation_ni_assistant, "structure", "ordre_structure", "ordre_structure");
  mettre(une_de(k, {"tireur", "equipe"}), "parserie", "ordre_serie", "ordre_serie");
  mettre(!une_de(k, {"club", "ligue", "nation", "assistant"}), "menuOrdreClub", "ordre_club",
         "ordre_club");
  const std::string lig = ffe                     ? "ordre_departements"
                          : texte_ligue == "etat" ? "ordre_etat"
                                                  : "ordre_ligue";
  mettre(!une_de(k, {"ligue", "nation", "assistant"}), "menuOrdreLigue", "ordre_ligue", lig);
  mettre(ffe && ni_nation_ni_assistant, "menuOrdreCID", "ordre_CID", "ordre_CID");
  mettre(ffe && ni_nation_ni_assistant, "menuOrdreRegion", "ordre_region", "ordre_region");
  mettre(ni_nation_ni_assistant, "menuOrdreNation", "ordre_nation", "ordre_nation");
  mettre(une_de(k, {"arbitre", "tireur"}), "menuOrdreLicence", "ordre_licence", "ordre_licence");
  mettre(une_de(k, {"arbitre", "tireur"}), "menuOrdreLicence_fie", "ordre_licence_fie",
         "ordre_licence_fie");
  mettre(une_de(k, {"tireur", "equipe", "arbitre"}), "menuOrdreID", "ordre_ID", "ordre_ID");
  mettre(une_de(k, {"equipe", "tireur"}), "menuOrdreStatus", "ordre_status", "ordre_status");
  const bool coach = (k == "tireur" && !par_equipes) || (k == "equipe" && par_equipes);
  mettre(coach, "MenuOrdreCoach", "ordre_coach", "coach");
  mettre(coach, "MenuOrdreCoachyellowcard", "ordre_coach_card", "carton_coach");
  mettre(une_de(k, {"equipe", "tireur"}), "points1", "ordre_points", "ordre_points");
  return v;
}

void initialiser_menu_ordre(TFicheEntites& t) {
  CommandesTable* c = commandes_de(t);
  if (!c) return;
  c->PopupMenuOrdre.vider();
  for (const ElementPrevu& e : ELEMENTS_ORDRE) {
    ElementMenu& m = c->PopupMenuOrdre.ajouter(e.nom, e.cle);
    m.fixer_visible(false);
    const std::string cle = e.cle;
    ElementMenu* p = &m;
    m.sur_clic = [&t, p, cle] { choisir_ordre(t, p, cle); };
  }
}

void BtnOrdreClick(TFicheEntites& t) {
  CommandesTable* c = commandes_de(t);
  if (!c) return;
  const std::string classe = t.classe_table ? t.classe_table->nom : std::string();
  const std::string texte_ligue =
      trim_espaces(AloToTexte(get_prop(competition_courante(), sym("texte_ligue"))));
  const auto visibles = elements_menu_ordre(classe, est_ffe(), est_par_equipes(), texte_ligue);
  for (const ElementPrevu& e : ELEMENTS_ORDRE) {
    ElementMenu* m = c->PopupMenuOrdre.trouver(e.nom);
    m->fixer_visible(false);
    for (const ElementOrdre& v : visibles)
      if (v.nom == e.nom) {
        m->fixer_visible(true);
        m->fixer_legende(texte_maj(v.legende));
      }
    m->fixer_coche(t.cle_ordre == sym(e.cle));
  }
  c->PopupMenuOrdre.montrer_a_la_souris(t.gauche() + c->PanelEntiteSTD.droite() + 50,
                                        t.haut() + c->BtnOrdre.haut());
}

void alphaClick(TFicheEntites& t) {
  choisir_ordre(t, commandes_de(t) ? commandes_de(t)->element("alpha") : nullptr, "ordre_alpha");
}
void structureClick(TFicheEntites& t) {
  choisir_ordre(t, commandes_de(t) ? commandes_de(t)->element("structure") : nullptr,
                "ordre_structure");
}
void parserieClick(TFicheEntites& t) {
  choisir_ordre(t, commandes_de(t) ? commandes_de(t)->element("parserie") : nullptr, "ordre_serie");
}

bool par_competition() { return switch_par_competition; }

void MenuParCompetitionClick(TFicheEntites& t) {
  switch_par_competition = true;
  if (car(t.ordre) != sym("idcompetition")) {
    Alo* o = cons(sym("idcompetition"), cons(voc().croissant, copylist(t.ordre)));
    affecter_liste(t.ordre, o);
  }
  trier_table(t);
  if (CommandesTable* c = commandes_de(t)) {
    c->element("MenuParcompetition")->fixer_coche(true);
    c->element("MenuGlobal")->fixer_coche(false);
  }
}

void MenuGlobalClick(TFicheEntites& t) {
  switch_par_competition = false;
  if (car(t.ordre) == sym("idcompetition")) {
    Alo* o = copylist(cddr(t.ordre));
    affecter_liste(t.ordre, o);
  }
  trier_table(t);
  if (CommandesTable* c = commandes_de(t)) {
    c->element("MenuGlobal")->fixer_coche(true);
    c->element("MenuParcompetition")->fixer_coche(false);
  }
}

void installer_tri_tables() {
  outils_tables().trier_table = [](TFicheEntites& t) { trier_table(t); };
}

}  // namespace valdore
