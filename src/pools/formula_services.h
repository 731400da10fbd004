// The formula's part of the services the lower layers ask of the pools layer
// (services/pool_services.h): the phase state, the lookups, the table names and the checks
// bound to the formula classes. The pools layer's complete implementation derives from this
// class and adds the pools and rankings; start-up installs it.
#pragma once

#include "services/pool_services.h"

namespace valdore {

class ServicesFormule : public ServicesPoules {
 public:
  bool avec_tableaux_par_niveau() override;
  void championnat(std::string& texte) override;
  bool championnat_efc() override;
  bool championnat_fie() override;
  bool championnat_fie_ou_efc() override;
  bool compe_internationale() override;
  Alo* etat_courant() override;
  void etat_formule(Alo*& phase, Alo*& sous_etat, int& tour) override;
  bool formule_vide() override;
  int nb_classes_fin() override;
  int nb_tours_poules() override;
  int nb_suites_tableaux() override;
  Alo* tables_formule() override;
  std::string texte_prop_competition() override;
  Alo* tour_de_poules_no(int tour) override;
  void decomposer_nom_tableau(Alo* nom, Alo*& serie, int& taille) override;
  Alo* description_tableau_de(Alo* nom) override;
  std::string nom_phase_tableau(Alo* tableau) override;
  Alo* nom_tableau(Alo* serie, int taille) override;
  Alo* premier_tableau_des_battus(Alo* nom) override;
  void rafraichir_formule() override;
  Alo* texte_formule() override;

  // The formula tables and the formula window (through its seam, pools/formula_files.h).
  void creer_grilles_formule() override;
  void formule_charger_grilles() override;
  bool formule_enregistrer_tables() override;
  void formule_fermer_grilles() override;
  bool formule_nombre_tours_poules() override;
  void formule_vider_libelles() override;
  std::string libelle_suite(int numero) override;
  void fixer_libelle_suite(int numero, const std::string& libelle) override;

  bool verifier_ajout_description_tableau(Alo* classe, Alo* entree) override;
  bool verifier_ajout_suite_tableaux(Alo* classe, Alo* entree) override;
  bool verifier_ajout_tour_de_poules(Alo* classe, Alo* entree) override;
  void verifier_description_tableau(Alo* classe, Alo* entree) override;
  void verifier_suite_tableaux(Alo* classe, Alo* entree) override;
  void verifier_tour_de_poules(Alo* classe, Alo* entree, bool rapport) override;
};

}  // namespace valdore
