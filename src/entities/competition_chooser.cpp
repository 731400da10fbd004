/*
 * Builds a small modal window around one combo box and turns the selected row back into a
 * competition identifier. The identifiers are gathered afresh from the competitor table at each
 * call, so the row order and the vector order must stay the same.
 */
#include "entities/competition_chooser.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"

namespace valdore {

TFicheChargt::TFicheChargt() : Fiche("TFicheChargt") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(300, 120);
  fixer_legende("FicheChargt");
  Label1.fixer_position(16, 12);
  Label1.fixer_legende("Choisir la comp\xE9" "tition");
  ComboCompetition.fixer_limites(16, 36, 260, 22);
  ComboCompetition.fixer_liste_seule(true);
  BtnOK.fixer_limites(110, 76, 80, 25);
  BtnOK.fixer_legende("OK");
  BtnOK.fixer_defaut(true);
  ajouter(Label1);
  ajouter(ComboCompetition);
  ajouter(BtnOK);
  BtnOK.sur_clic = [this] {
    fixer_resultat_modal(resultats::ok);
    cacher();
  };
}

std::vector<std::string> identifiants_competitions() {
  std::vector<std::string> r;
  Alo* l = liste_entites(table_competiteurs());
  for (Alo* e = l; consp(e); e = cdr(e)) {
    // Trimmed before the comparison, so "A1 " and "A1" give one entry; a blank identifier adds
    // none.
    const std::string id = trim_espaces(AloToTexte(get_prop(car(e), StrToSym("idcompetition"))));
    if (!id.empty() && std::find(r.begin(), r.end(), id) == r.end()) r.push_back(id);
  }
  // The loop advances e so that l still heads the list here.
  liberer_cellules(l);
  return r;
}

std::string choisir_competition_multi() {
  TFicheChargt f;
  f.ComboCompetition.ajouter_element("TOUTES");
  const std::vector<std::string> ids = identifiants_competitions();
  for (const std::string& id : ids) f.ComboCompetition.ajouter_element(id);
  f.ComboCompetition.fixer_indice(0);
  f.montrer_modal();
  // The modal result is not read: the selected row alone decides.
  const int i = f.ComboCompetition.indice();
  // Row 0 is "TOUTES", so row 2 gives ids[1]; no selection (negative) also means "tous".
  if (i <= 0 || i > static_cast<int>(ids.size())) return "tous";
  return ids[static_cast<size_t>(i - 1)];
}

}  // namespace valdore
