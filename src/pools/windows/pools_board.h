// The pools board: every pool of the round being fenced drawn as a box of its own (title
// with time, piste and percentage, referee lines, the fencers with the result grid),
// coloured by its state, with the icons to extend or reduce the box, to open its score entry
// and to lock or verify a finished pool. The boxes are laid out in columns; the board can be
// scrolled and dragged, searched by fencer, referee or pool number, and it follows the last
// pool changed. Only pools noted as changed are drawn again (from the main timer).
//
// Each box keeps what was drawn for it (a recording, replayed on screen at the box's
// place), so that redrawing one pool costs one pool. Names are cut to the name column by
// halving. The board reads the pools through the pool store and writes only the lock state
// of a pool the user changes (marked modified). Main thread only; a busy flag refuses
// re-entry from the timer while a handler's dialog runs its own loop.
#pragma once

#include "lang/values.h"
#include "platform/canvas.h"
#include "platform/colours_fonts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

struct BoitePoule {
  int numero = 0;                                      // pool number, from 1
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;  // the panel on the board (image + 8)
  Couleur panneau = couleurs::face_bouton;             // search and follow-up marks
  std::unique_ptr<CanevasEnregistreur> image;          // the drawing, at (0, 0)
  int pourcentage = 0;
};

class PlateauPoules {
 public:
  // What the board asks of the window around it.
  std::function<void(int numero)> ouvrir_saisie;  // the edit icon
  std::function<void()> apres_changement;         // a lock changed or a box resized

  Police police{"Arial", 10};
  int mode_affiliation = 1;     // 1 nation .. 6 region
  bool ordre_colonnes = false;  // column-wise layout (row-wise by default)
  bool suivi = true;            // the follow-up box
  int reduction_auto = 0;       // 0, 2 or 3
  int largeur_vue = 800, hauteur_vue = 600;
  int haut = 0;  // the board's top (0 or negative: scrolled)
  int hauteur_totale = 0;
  int decalage_haut = 0;  // height of the proposed-action panel when shown

  std::vector<BoitePoule> boites;
  std::vector<bool> reduites;
  std::vector<int> a_redessiner;
  std::vector<int> resultats;  // pool numbers of the search hits
  int resultat_courant = -1;
  int poule_suivie = -1;  // index of the followed pool
  bool occupe = false;
  int mesures = 0;  // text measurements made (the name cut's cost)

  // Rebuilds every box of the current round with the reduction code (-1 keep, 0 extend,
  // 1 reduce, 2 reduce finished, 3 reduce finished and not started); empties the board
  // outside a round being fenced. Refused while busy.
  void construire(int code);
  // Draws box n (index from 0) again with the code.
  void dessiner_poule(int index, int code);
  // Notes a pool (number from 1) to draw again at the next timer step.
  void noter_poule_a_redessiner(int numero);
  // The timer step: draws the noted pools again and arranges; the numbers drawn.
  std::vector<int> redessiner_notees();
  // Lays the boxes out in columns; with reset the board goes back to the top and the
  // marks are dropped.
  void disposer(bool reset);
  // Paints the board (every box at its place, the board's scroll applied).
  void peindre(Canevas& c) const;
  // Frees everything (a competition opened, created or closed).
  void vider();
  void fixer_poule_reduite(int numero, bool reduite);

  // Mouse on the board (coordinates of the visible area).
  void souris_bas(int x, int y, bool gauche = true);
  void souris_deplacee(int x, int y);
  void souris_haut();
  // The index of the box under a point of the visible area, -1 for none.
  int boite_en(int x, int y) const;

  // Quick search; the result texts for the four labels.
  struct Recherche {
    std::string tireurs, arbitres, poules, entite;
    bool navigation = false;
  };
  Recherche chercher(const std::string& texte);
  void resultat_suivant(int sens);
  // Scrolls the board so that box index shows whole.
  void montrer_boite(int index);

  // Milliseconds of the program's clock (platform/clock.h), for the follow-up delays.
  static int64_t maintenant();
  // A time in milliseconds that stands for "not yet" (any delay since it has passed).
  static constexpr int64_t JAMAIS = INT64_MIN / 2;

 private:
  double mesurer(CanevasEnregistreur& c, const std::string& t);
  void marquer_panneaux();
  bool glisse_ = false;
  int depart_glisse_ = 0;
  int64_t dernier_clic_plateau_ = JAMAIS, dernier_defilement_ = JAMAIS;
};

}  // namespace valdore
