// The summary of the pools phase that the pools window shows above its board: where the
// phase stands (one text of several lines separated by carriage returns), a short state line
// for the shell, the proposed next action, which commands of the phase are enabled, and the
// three gauges of the current round (complete, locked, verified pools). Also the shared
// helpers of the pools window and board that compute from data alone: pool colours, the
// zoom ladder of the board's font, the title of a pool box, the lock state, the name cut that
// fits a width, and the remote unlock of every pool.
//
// Nothing here draws a window: the pools window (pools/windows/pools_window.h) shows what
// these functions compute. Computing the summary never moves the phase by itself: only the
// set-up of the pools tab does (poules_preparer_phase), and never on a secondary station.
// Main thread only.
#pragma once

#include "lang/values.h"
#include "platform/canvas.h"
#include "platform/colours_fonts.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace valdore {

// The proposed actions of the summary.
enum class ActionProposee { aucune, classement, piste, nom1, arbitre };

struct ResumePoules {
  std::string texte;       // the summary, lines separated by '\r'
  std::string etat_court;  // the short state line of the shell
  ActionProposee action = ActionProposee::aucune;
  std::string legende_action;  // the proposed action's button caption (capitalised)
  // Menu items of the pools window by component name: true enabled (or shown for the
  // items whose visibility the summary decides, such as "repartition").
  std::map<std::string, bool> menus;
};

// The commands enabled in a phase state (phase, step, round) on this station:
// constitution2 / BtnConstitution, BtnSaisie, BtnPistesArbi, modification1, RefairePoules,
// repartition, RevenirTourN.
std::map<std::string, bool> commandes_phase(Alo* phase, Alo* etape, int tour);

// The phase moved from debut to (poules, constitution, 1) as the set-up of the pools tab
// does: only on a main station of a formula with rounds of pools; true when it moved (the
// competition is then marked modified by the state change).
bool poules_preparer_phase();

// The summary of the current phase. The phase itself is left as it is. On an auxiliary or
// display station that did not open the competition from the network, only the enabled
// commands are computed (the text stays empty and complet is false).
ResumePoules calculer_resume_poules(bool& complet);

// Gauges of the current round's pools: shown outside composition in the pools phase and
// not on a display station; among complete pools (plein 100) those locked (bloque 1) and
// verified (bloque 2).
struct JaugesPoules {
  bool montrees = false;
  int poules = 0, completes = 0, bloquees = 0, verifiees = 0;
};
JaugesPoules calculer_jauges_poules();

// The short state line of the last summary computed on this station (empty before), and
// forgetting it (a competition opened, created or closed).
const std::string& etat_poules_court();
void effacer_etat_poules_court();

// The display lines of the summary for a text: cut at carriage returns, a leading " -" of a
// line dropped (the pools window's memo shows them, pools/windows/summary_memo.h).
std::vector<std::string> lignes_memo(const std::string& texte);

// Draws one gauge on a canvas of that size: white, a 1-pixel frame, the part filled in the
// colour and the percentage written in Arial 7 points.
void dessiner_jauge(Canevas& c, int largeur, int hauteur, int part, int total, Couleur couleur);
constexpr Couleur COULEUR_JAUGE_COMPLETE = couleur_rvb(198, 198, 0);
constexpr Couleur COULEUR_JAUGE_BLOQUEE = couleur_rvb(255, 154, 53);
constexpr Couleur COULEUR_JAUGE_VERIFIEE = couleur_rvb(0, 255, 255);

// The colour of a pool box at that percentage of bouts with a result.
Couleur couleur_poule(Alo* poule, int pourcentage);
// True when the pool's bloque is not 0.
bool est_bloquee(Alo* poule);
// The title of a pool box: "Poule n", then four blanks and its time, four blanks and its
// piste label when present, and with a percentage not negative four blanks, p and "%".
std::string texte_titre_poule(Alo* poule, int pourcentage);

// The board's font sizes 5 6 7 8 10 12 16 22 28: the first larger than the size, the first
// smaller; the size itself when there is none.
int taille_zoom_suivante(int taille);
int taille_zoom_precedente(int taille);

// The longest start of the text (cut at the end, one character at a time as it is
// displayed) whose measured width is at most the width: the same result as cutting one
// letter at a time, found by halving, so that a long text costs a few measurements.
std::string couper_nom_a_largeur(const std::string& texte, double largeur,
                                 const std::function<double(const std::string&)>& mesurer);

// Asks the new lock state of a pool (modifiable, blocked, verified) preset on the current
// one: the chosen state, or the current one when cancelled.
int choisir_etat_modifiable(int actuel);

// Sets bloque to 0 on every pool of the current round whose bloque is above 0, marking each
// changed pool modified so that it is saved and sent; the numbers of the pools changed.
std::vector<int> rendre_poules_modifiables();

// The pools window as the pools services reach it (poules_lancer_poules, poules_actualiser,
// ...): filled by the window's installer at start-up; each member does nothing until then.
struct PortFenetrePoules {
  std::function<void(bool accueil)> lancer_poules;
  std::function<void()> actualiser;
  std::function<void()> calcule_etat_poules;
  std::function<void()> affiche_etat_poules;
  std::function<void()> maj_affiche_poules;
  std::function<void(int numero)> noter_poule_a_redessiner;
  std::function<void()> vider_listes_affichage;
};
void installer_port_fenetre_poules(PortFenetrePoules port);
PortFenetrePoules& port_fenetre_poules();

}  // namespace valdore
