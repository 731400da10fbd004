/*
 * Translates an entity's status between its stored word, its one-letter display form and its short
 * code, lets the user choose a new one, and works out where the entity stands in the competition.
 * One table drives the translations. Both dialogues draw their lines from the same ordered list of
 * choices and pass the answer to a common step, which records it and refreshes the entity's row.
 * The situation is derived separately, from the state of the pools and tables.
 */
#include "entities/competitor_status.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "services/pool_services.h"
#include "services/table_services.h"

namespace valdore {

// ---------------------------------------------------------------------------------------
// Status

namespace {

struct StatutLigne {
  const char* stocke;
  const char* affiche;
  // Null when the status has no code; statut_court then gives nil.
  const char* court;
};
const StatutLigne STATUTS[] = {{"normal", "n", nullptr},
                               {"abandon", "a", "DNF"},
                               {"exclusion", "z", "EXC"},
                               {"forfait", "f", "DNS"}};

}  // namespace

Alo* statut_vers_affiche(Alo* s) {
  for (const StatutLigne& l : STATUTS)
    if (s == sym(l.stocke)) return sym(l.affiche);
  // Nil and symbols outside the table come back unchanged.
  return s;
}

Alo* statut_depuis_affiche(Alo* a) {
  for (const StatutLigne& l : STATUTS)
    if (a == sym(l.affiche)) return sym(l.stocke);
  return a;
}

Alo* statut_non_normal(Alo* a) {
  // Only the letter is filtered: "n" gives nil, "a" gives abandon, but the word normal would pass
  // through as it is.
  if (a == sym("n")) return nullptr;
  return statut_depuis_affiche(a);
}

Alo* statut_court(Alo* s) {
  if (!s) return nullptr;
  // Either form matches, so both "f" and forfait give DNS.
  for (const StatutLigne& l : STATUTS)
    if (s == sym(l.stocke) || s == sym(l.affiche)) return l.court ? sym(l.court) : nullptr;
  return s;
}

// The order is relied on elsewhere: dialogue_abandon takes the first two lines of the abandon
// group. Those two share the letter "a" and differ only by their medical flag.
std::vector<ChoixStatut> choix_statuts(bool forfait, bool abandon_exclusion, bool normal) {
  std::vector<ChoixStatut> v;
  if (normal) v.push_back({texte_maj("normal"), sym("n"), false});
  if (abandon_exclusion) {
    v.push_back({texte_maj("abandon_med_expli"), sym("a"), true});
    v.push_back({texte_maj("abandon_tech_expli"), sym("a"), false});
    v.push_back({texte_maj("exclusion_expli"), sym("z"), false});
  }
  if (forfait) v.push_back({texte_maj("forfait_expli"), sym("f"), false});
  return v;
}

namespace {

// Returns the chosen letter even when there is no entity to update.
Alo* appliquer_choix(Alo* entite, const ChoixStatut& c) {
  if (entite) {
    if (c.affiche == sym("n")) {
      changer_statut_medical(entite, sym("normal"), nullptr);
    } else {
      Alo* medical = c.affiche == sym("a") ? (c.medical ? sym("oui") : sym("non")) : sym("non");
      changer_statut_medical(entite, statut_depuis_affiche(c.affiche), medical);
    }
    if (TFicheEntites* t = fiche_table(get_prop(entite, sym_classe())))
      t->afficher_ligne_de(entite);
  }
  return c.affiche;
}

// Gives a position counted from 1, or 0 when no line matches. An abandon whose medical property
// isn't "non", even unset, selects the medical line.
int preselection(const std::vector<ChoixStatut>& v, Alo* affiche, Alo* entite) {
  const bool medical = get_prop(entite, sym("medical")) != sym("non");
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].affiche == affiche && (affiche != sym("a") || v[i].medical == medical))
      return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

Alo* dialogue_statut(bool titre_statut, Alo* affiche, Alo* entite, bool forfait,
                     bool abandon_exclusion, bool normal) {
  const std::vector<ChoixStatut> v = choix_statuts(forfait, abandon_exclusion, normal);
  if (v.empty()) return nullptr;
  std::string m =
      "&" + texte_maj(titre_statut ? "status" : "sortie_except") + "\r" + nom_prenom_texte(entite);
  if (titre_statut && !(forfait && abandon_exclusion && normal))
    m += "\r\r" + texte_maj("use_option_tt_poss");
  std::string lignes;
  for (const ChoixStatut& c : v) lignes += (lignes.empty() ? "" : "\r") + c.texte;
  int indice = preselection(v, affiche, entite);
  // With abandon_exclusion false, an abandon matches no line; the list then holds only the
  // forfait, which is preselected.
  if (!normal && affiche == sym("a") && indice == 0) indice = 1;
  bool ok = false;
  choix(m, lignes, indice, ok);
  // Nil means nothing was changed; the index is checked before it is used on the vector.
  if (!ok || indice < 1 || indice > static_cast<int>(v.size())) return nullptr;
  return appliquer_choix(entite, v[static_cast<size_t>(indice - 1)]);
}

Alo* dialogue_abandon(Alo* entite) {
  const std::vector<ChoixStatut> v = choix_statuts(false, true, false);
  const std::vector<ChoixStatut> deux(v.begin(), v.begin() + 2);
  std::string m = "&" + texte_maj("status") + "\r" + nom_prenom_texte(entite) + "\r\r" +
                  texte_maj("use_option_tt_poss");
  int indice = get_prop(entite, sym("medical")) == sym("non") ? 2 : 1;
  bool ok = false;
  choix(m, deux[0].texte + "\r" + deux[1].texte, indice, ok);
  if (!ok || indice < 1 || indice > 2) return nullptr;
  return appliquer_choix(entite, deux[static_cast<size_t>(indice - 1)]);
}

// Without an entity, only the phase, the sub-state and the round numbers are filled in.
SituationStatut situation_statut(Alo* e) {
  ServicesPoules& sp = services_poules();
  ServicesTableaux& st = services_tableaux();
  SituationStatut s;
  sp.etat_formule(s.phase, s.sous_etat, s.tour);
  if (!s.phase) s.phase = sym("debut");
  const bool constitution = s.sous_etat == sym("constitution");
  // Composing the first round of pools, or the tables when there are no pools, still counts as the
  // start.
  if (constitution && ((s.phase == sym("poules") && s.tour == 1) ||
                       (s.phase == sym("tableaux") && sp.nb_tours_poules() == 0)))
    s.phase = sym("debut");
  // Must precede the flags below, which read the corrected phase and sub-state.
  if (s.phase == sym("termine") && sp.nb_suites_tableaux() > 0) {
    s.phase = sym("tableaux");
    s.sous_etat = sym("en_cours");
  }
  const bool compo = s.sous_etat == sym("constitution");
  const bool poules = s.phase == sym("poules");
  const bool tableaux = s.phase == sym("tableaux");
  // Last pool round already behind: composing or playing round 3 gives 2.
  s.rang_tour = s.phase == sym("debut") ? 0 : poules ? s.tour - 1 : sp.nb_tours_poules();
  const int r = s.rang_tour;
  if (!e) return s;
  // Out after the pools: a line of a final pool ranking whose status is neither qualified
  // nor exempted.
  for (int i = 1; i <= r && !s.elimine; ++i) {
    Alo* ligne = st.chercher_dans_classement(e, sp.classement_fin_tour(i));
    Alo* statut = consp(ligne) ? car(ligne) : nullptr;
    const std::string t = statut ? minuscules(AloToStr(statut)) : std::string();
    s.elimine = !t.empty() && t != "q" && t != "x";
  }
  Alo* retrait = nullptr;
  if (poules && !compo)
    s.dans_matches = sp.poule_de_tireur_tour(e, s.tour, retrait) != nullptr;
  else if (tableaux && !compo)
    s.dans_matches = st.tableaux_avec_matchs(e, std::string());
  if (r > 0 && compo && !s.elimine) s.qualifie = sp.poule_de_tireur_tour(e, r, retrait) != nullptr;
  if (r > 0) s.en_poule = sp.poule_du_tireur(e, r, retrait);
  // An entity that was in a pool, isn't eliminated and isn't placed in the current stage is looked
  // up in that stage's starting ranking. For pool round 2, that is claspou_init_1.txt while
  // composing and claspou_init_2.txt once under way. Absence from it, or a phase with no such
  // file, marks an exceptional exit.
  if (r > 0 && s.en_poule && !s.elimine && !(compo ? s.qualifie : s.dans_matches)) {
    std::string fichier;
    if (poules)
      fichier = "claspou_init_" + std::to_string(compo ? s.tour - 1 : s.tour) + ".txt";
    else if (tableaux)
      fichier = compo ? "clas_fin_poules.txt" : "clastab_initial.txt";
    s.sortie_except = fichier.empty() || !st.chercher_dans_classement(e, sp.get_fic_clas(fichier));
  }
  // Still listed in the ranking but in no match: counted as qualified.
  if (!s.elimine && !s.sortie_except && !s.dans_matches && !s.qualifie && s.en_poule)
    s.qualifie = true;
  return s;
}

}  // namespace valdore
