// The window of an entity table: the form that shows a TFicheEntites standing on its own, its
// content panel PanelToutEntites (which docks into a page of the main window instead) and the
// screen grid StringGrid1 that shows the table's data grid and takes the user's actions on its
// rows. vue_table makes it the first time windows code needs it and gives it to the table,
// which owns it and destroys it before the table's controls (its extension); the window takes
// over the caption, place, size and showing that the table kept until then, and answers the
// table's questions about them from then on.
#pragma once

#include "entities/entity_table.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"

#include <string>

namespace valdore {

class VueTable : public Fiche, public TFicheEntites::Vue {
 public:
  // The form "FicheEntites" holding the content panel, the grid in it showing the table's rows;
  // a double click on a row edits its entity.
  explicit VueTable(TFicheEntites& t);
  ~VueTable() override;
  VueTable(const VueTable&) = delete;
  VueTable& operator=(const VueTable&) = delete;

  TFicheEntites& table;
  Panneau PanelToutEntites{"PanelToutEntites"};
  GrilleTexte StringGrid1{"StringGrid1"};

  // What the table asks of its window: the form's own state.
  const std::string& legende() const override { return Fiche::legende(); }
  void fixer_legende(const std::string& t) override { Fiche::fixer_legende(t); }
  int gauche() const override { return Fiche::gauche(); }
  int haut() const override { return Fiche::haut(); }
  int largeur() const override { return Fiche::largeur(); }
  int hauteur() const override { return Fiche::hauteur(); }
  void fixer_limites(int gauche, int haut, int largeur, int hauteur) override {
    Fiche::fixer_limites(gauche, haut, largeur, hauteur);
  }
  bool visible() const override { return Fiche::visible(); }
  void montrer() override { Fiche::montrer(); }
  void cacher() override { Fiche::cacher(); }
};

// The table's window, made and given to the table when it has none yet (with the table's
// caption, place and size, and shown when the table was).
VueTable& vue_table(TFicheEntites& t);

}  // namespace valdore
