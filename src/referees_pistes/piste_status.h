// The status panel of the piste table (PanelUnePiste): what the one selected piste does now
// (its current match and fencers with the scores, or its next match with the days and the
// tables that still lack start times), whether its apparatus answers (HELLO just sent, the
// seconds of inactivity) and the colour that tells it at a glance: money green while the
// apparatus answers, yellow then salmon as it stays silent, sky blue without a match.
//
// The panel shows a piste only when exactly one row is selected; the commands of the
// selected piste's menu (BtnMenuCettePiste) act on that piste.
#pragma once

#include "platform/colours_fonts.h"

#include <cstdint>
#include <string>

namespace valdore {

class TFicheEntites;
class FichePiste;

namespace couleurs_panneau_piste {
constexpr Couleur saumon = couleur_rvb(0xFE, 0x80, 0x72);
constexpr Couleur jaune = couleur_rvb(0xF4, 0xF4, 0x00);
constexpr Couleur vert = couleur_rvb(0xC0, 0xDC, 0xC0);
constexpr Couleur ciel = couleur_rvb(0xA6, 0xCA, 0xF0);
}  // namespace couleurs_panneau_piste

// What the panel shows of one piste at a time (milliseconds of the clock).
struct EtatPanneauPiste {
  bool visible = false;
  bool avec_match = false;
  std::string nom_piste, poul_tab, tireurs, erreur, inactivite, etat_appareil;
  Couleur couleur = couleurs_panneau_piste::ciel;
};
EtatPanneauPiste etat_panneau_piste(TFicheEntites& t, int ligne, int64_t maintenant);

// Refreshes the panel of the piste table from its selected row; with a row given (the row a
// selection is moving to) that row is shown instead. Hides the panel when zero or several
// rows are selected, when the row has no live piste, or when the refresh fails.
void afficher_etat_pistes(TFicheEntites& t, int ligne = -1);
// The piste and row the panel shows (nullptr and 0 when hidden).
FichePiste* piste_selectionnee();
int ligne_selectionnee();

// The menu of the selected piste (PopupMenu2): the four stop items are enabled only while
// the piste has a current match; an item runs the same command of the piste window, and
// "MenuHello2" sends a HELLO to its apparatus. Nothing without a selected piste.
void preparer_menu_cette_piste(TFicheEntites& t);
void commande_cette_piste(TFicheEntites& t, const std::string& nom);

}  // namespace valdore
