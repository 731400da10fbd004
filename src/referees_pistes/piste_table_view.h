// What the pistes subsystem asks of the piste table's window (the console, the protocol panel,
// the piste buttons and menus, the status panel of the selected piste): the window is built
// by the pistes' windows library on the piste table and attaches itself here while it lives,
// so that the subsystem drives it without seeing its controls. Without a window attached
// (the model alone, a table that is not the piste table) every caller finds nullptr and does
// nothing.
#pragma once

#include "platform/colours_fonts.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;
struct EtatPanneauPiste;

// One line of the pistes' console with its colour (COULEUR_DEFAUT: the console's text colour).
struct LigneConsolePiste {
  std::string texte;
  Couleur couleur = COULEUR_DEFAUT;
};

class VueTablePistes {
 public:
  virtual ~VueTablePistes() = default;

  // The status panel: shown with the state of one piste, or hidden.
  virtual void afficher_panneau_piste(const EtatPanneauPiste& p) = 0;
  virtual void cacher_panneau_piste() = 0;
  // The apparatus state label of the status panel emptied (a HELLO was just sent).
  virtual void effacer_etat_appareil() = 0;
  // Lines appended to the pistes' console (the oldest go past 100 lines), each in its colour.
  virtual void ecrire_console(const std::vector<LigneConsolePiste>& lignes) = 0;
  // The console's background; the console emptied.
  virtual void colorer_console(Couleur fond) = 0;
  virtual void vider_console() = 0;
  // The count of Cyrano errors beside the protocol panel (0 hides it and its reset button).
  virtual void afficher_erreurs_cyrano(int n) = 0;
  // The protocol panel's caption and colour.
  virtual void afficher_protocole(const std::string& legende, Couleur couleur) = 0;
  // The stop button of the apparatus simulation shown or hidden.
  virtual void montrer_arret_simulation(bool visible) = 0;
  // Whether "all pistes" is chosen (RadioGroupTous); the choice goes back to the selection.
  virtual bool prendre_choix_tous() = 0;
  // How the apparatus know the fencers (ComboID): 0 by key, 1 by ID.
  virtual int identifiant_choisi() const = 0;
  // An item of the pistes' menu checked, shown (nothing for a name it lacks).
  virtual void cocher_element(const std::string& nom, bool coche) = 0;
  virtual void montrer_element(const std::string& nom, bool visible) = 0;
  // The items of the selected piste's menu: whether the name is one, and enabling one.
  virtual bool est_element_cette_piste(const std::string& nom) const = 0;
  virtual void activer_element_cette_piste(const std::string& nom, bool actif) = 0;
  // The counts of the results sent to the main computer (LabelFini, LabelSansAR) with the
  // reset of the finished count and the clearing of the waiting results: the four shown only
  // while results go by datagram; the clearing button only while some wait.
  virtual void afficher_compteurs_envoi(bool visibles, const std::string& termines,
                                        const std::string& sans_accuse, bool effacer_visible) {}
  // The received label (LabelRecus): the apparatus simulators' counters.
  virtual void afficher_recus(const std::string& legende) {}
  // The sending mode's caption (LabelModeEnvoi).
  virtual void afficher_mode_envoi(const std::string& legende) {}
};

// The window attached to the piste table t, or nullptr.
VueTablePistes* vue_table_pistes(TFicheEntites& t);
// Attaches the window of t (nullptr detaches it); the window detaches itself when it goes.
void attacher_vue_table_pistes(TFicheEntites& t, VueTablePistes* vue);

}  // namespace valdore
