/*
 * Builds the window of an entity table around the table's own grid and, on first request, puts it
 * in place of the view the table held until then.
 */
#include "entities/windows/table_view.h"

#include "entities/entity_editing.h"

#include <memory>

namespace valdore {

VueTable::VueTable(TFicheEntites& t) : Fiche("FicheEntites"), table(t) {
  PanelToutEntites.fixer_alignement(Alignement::client);
  StringGrid1.fixer_alignement(Alignement::client);
  StringGrid1.afficher(t.grille);
  PanelToutEntites.ajouter(StringGrid1);
  ajouter(PanelToutEntites);
  StringGrid1.sur_double_clic = [&t] { StringGrid1DblClick(t); };
}

VueTable::~VueTable() = default;

VueTable& vue_table(TFicheEntites& t) {
  if (auto* v = dynamic_cast<VueTable*>(&t.vue())) return *v;
  auto v = std::make_unique<VueTable>(t);
  // Everything wanted from the former view, its showing included, is read before installer_vue
  // replaces it.
  const TFicheEntites::Vue& avant = t.vue();
  v->fixer_legende(avant.legende());
  v->fixer_limites(avant.gauche(), avant.haut(), avant.largeur(), avant.hauteur());
  const bool montree = avant.visible();
  VueTable& r = *v;
  t.installer_vue(std::move(v));
  if (montree) r.montrer();
  return r;
}

}  // namespace valdore
