/*
 * Shows a small fixed-size modal form holding one drop-down list, then turns the chosen position
 * into an identifier. The entry for the whole base takes position 0, so identifier k stands at k +
 * 1. The OK button only hides the form, and the list is read afterwards.
 */
#include "entities/windows/competition_chooser.h"

namespace valdore {

TFicheChargt::TFicheChargt() : Fiche("TFicheChargt") {
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(300, 120);
  fixer_legende("FicheChargt");
  Label1.fixer_position(16, 12);
  Label1.fixer_legende(
      "Choisir la comp\xE9"
      "tition");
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

std::string choisir_competition_dans_fiche(const std::vector<std::string>& ids) {
  TFicheChargt f;
  f.ComboCompetition.ajouter_element("TOUTES");
  for (const std::string& id : ids) f.ComboCompetition.ajouter_element(id);
  f.ComboCompetition.fixer_indice(0);
  f.montrer_modal();
  const int i = f.ComboCompetition.indice();
  // With two identifiers, position 2 gives ids[1].
  if (i <= 0 || i > static_cast<int>(ids.size())) return "tous";
  return ids[static_cast<size_t>(i - 1)];
}

}  // namespace valdore
