// The referees, pistes and timetable subsystem as the rest of the program sees it: the
// implementation of ServicesArbitres that start-up installs. The piste half (piste table,
// piste windows, timetable) and the referee half (assignment, activity) are defined in their
// own units; this class only gathers them behind the one interface.
#pragma once

#include "services/referee_services.h"

namespace valdore {

class ServicesArbitresPistes final : public ServicesArbitres {
 public:
  bool disponible() const override { return true; }

  // ---- pistes, piste windows and timetable ----
  std::string fichier_temp_pistes() override;
  void montrer_fenetre_piste(Alo* piste) override;
  void reinit_piste_chargee(Alo* piste) override;
  void parametrer_piste(Alo* piste) override;
  void commande_piste(const std::string& nom) override;
  void tic_pistes() override;
  void afficher_protocole_cyrano() override;
  void affecter_pistes_heures_poules(int mode) override;
  Alo* affecter_pistes_heures_matchs(Alo* tableau, bool verifier) override;
  void reinitialiser_pistes() override;
  std::string noms_pistes() override;
  int nb_pistes_connectees() override;
  Alo* piste_de_match(Alo* match) override;
  void lignes_video_pistes() override;

  // ---- referees: assignment and activity ----
  // Opens the assignment window (referee_services.cpp).
  void affecter_arbitres(bool poules, Alo* tableaux) override;
  std::string texte_affiliation(Alo* personne) override;
  Alo* activite_arbitres(int sorte, int drapeau) override;
  void marquer_arbitres(int valeur) override;
  void document_activite_arbitres(int drapeau) override;
  void document_appels_video() override;
};

// Installs the subsystem's services (once; the object lives for the run).
void installer_services_arbitres_pistes();

}  // namespace valdore
