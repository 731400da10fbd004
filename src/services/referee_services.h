// What the rest of the program asks of the referees, pistes and timetable subsystem. Until
// it is built, a null implementation stands behind this interface (no activity, no piste
// window); the real one installs itself with installer_services_arbitres().
//
// The pistes' console (ConsolePiste of the piste table window) is fed through the console
// services: console_piste() queues lines, prendre_console_piste_attente() takes them.
#pragma once

#include "base/seams.h"
#include "lang/values.h"

#include <string>

namespace valdore {

class ServicesArbitres {
 public:
  virtual ~ServicesArbitres() = default;

  // Whether the referees and pistes subsystem is there (the do-nothing default: no); the
  // windows tell the user that a command of a part still to come is not available yet.
  virtual bool disponible() const { return false; }

  // Recomputes the referee activity table; the referees who have refereed pools or matches
  // (a new list, freed by the caller).
  virtual Alo* activite_arbitres(int sorte, int drapeau) { return nullptr; }
  // Shows the chosen apparatus protocol on the piste table's protocol panel.
  virtual void afficher_protocole_cyrano() {}
  // The referee activity document (flag 0 from the menu).
  virtual void document_activite_arbitres(int drapeau) {}
  // The document of the referees' video appeals.
  virtual void document_appels_video() {}
  // File name of the piste table on an auxiliary station; empty when its folder cannot be
  // made.
  virtual std::string fichier_temp_pistes() { return std::string(); }
  // Computes the referee activity table; every referee gets a total (bouts refereed).
  virtual void liste_activite_arbitres(int sorte, bool d1, bool d2, Alo*& sortie,
                                       Alo* contexte_arbitres, bool d3) {}
  // With -1: clears the referees' activity marks and resets the video-appeal counters.
  virtual void marquer_arbitres(int valeur) {}
  // Shows the piste's window, captioned with the piste's label.
  virtual void montrer_fenetre_piste(Alo* piste) {}
  // Opens the piste set-up dialog on the piste's window when it has one.
  virtual void parametrer_piste(Alo* piste) {}
  // On loading a piste row: inactive, live state removed, links marked "-", window created.
  virtual void reinit_piste_chargee(Alo* piste) {}
  // The affiliation text of a person over four affiliation levels.
  virtual std::string texte_affiliation(Alo* personne) { return std::string(); }
  // A command of the piste table window's own buttons and menu (named as its control).
  virtual void commande_piste(const std::string& nom) {}
  // One tick of the piste table window's timer.
  virtual void tic_pistes() {}

  // ---- what the pools and tables phases ask of the referees, pistes and timetable ----
  // Opens the referee assignment for the pools of the current round (pools true) or for the
  // tables and team matches of the list (nil: the choice dialog names them).
  virtual void affecter_arbitres(bool poules, Alo* tableaux) {}
  // The piste and time assignment of the pools of the current round (mode 0 assign, 1 check).
  virtual void affecter_pistes_heures_poules(int mode) {}
  // The piste and time window of the matches of one table (assign, or check); the name of a
  // further table to treat, or nil.
  virtual Alo* affecter_pistes_heures_matchs(Alo* tableau, bool verifier) { return nullptr; }
  // Resets the state of every piste window and stamps each piste row modified.
  virtual void reinitialiser_pistes() {}
  // The competition's piste names as trimmed text; empty when none.
  virtual std::string noms_pistes() { return std::string(); }
  // The number of pistes still connected to an apparatus.
  virtual int nb_pistes_connectees() { return 0; }
  // The piste row whose window shows that match as its current one; nil when none.
  virtual Alo* piste_de_match(Alo* match) { return nullptr; }
  // Fills the live video table with one row per piste.
  virtual void lignes_video_pistes() {}
  // The text that describes the substitute situation of a team (side 0 or 1) in a team
  // match; empty when there is nothing to say.
  virtual std::string decrire_remplacant(Alo* match, int cote) { return std::string(); }
};

// The services in use (the null implementation by default).
inline ServicesArbitres*& services_arbitres_courants() {
  static ServicesArbitres nul;
  static ServicesArbitres* courant = &nul;
  return courant;
}
inline ServicesArbitres& services_arbitres() { return *services_arbitres_courants(); }
inline void installer_services_arbitres(ServicesArbitres* s) {
  noter_couture("installer_services_arbitres", s != nullptr);
  static ServicesArbitres nul;
  services_arbitres_courants() = s ? s : &nul;
}
// The tests' service guard puts the services in use back after each test.
inline const bool instantane_services_arbitres = enregistrer_instantane_couture(
    "installer_services_arbitres", instantane_stockage(&services_arbitres_courants));

}  // namespace valdore
