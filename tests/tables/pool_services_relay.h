// A pools service that passes every call to another one (the pools layer's own, installed
// by installer_services_pools), so that a test can stand in for one part of it only (the
// formula window's grids, which belong to a window) and keep the real engine for the rest.
#pragma once

#include "services/pool_services.h"

namespace valdore::essai {

// Each override makes one call to the method of the same name on interne, with the arguments in
// the same order, and hands back whatever comes out; the class keeps no state besides that
// pointer. A test derives from it and overrides the few methods it wants to replace, and the
// others still reach the real engine. The replacement is seen only by calls made through the
// relay: when the inner service calls one of its own virtual methods on itself, it gets its own
// version. A virtual method with a body added to ServicesPoules needs a forwarder here too,
// otherwise the base body runs instead of the engine's.
class ServicesPoulesRelais : public ServicesPoules {
 public:
  // Has to be set before the first call, since no forwarder tests it for null. The relay does not
  // delete it, so the service must outlive the relay's use. It must not point back to the relay
  // itself, for instance by being read after the relay has taken the service's place: every call
  // would then recurse without end.
  ServicesPoules* interne = nullptr;

  // The three ints can be exchanged without a compile error, so their order has to be kept by
  // hand. The returned Alo* is passed on as it is, neither copied nor freed, so ownership stays
  // whatever the inner service defines.
  Alo* appliquer_statuts_qualifies(Alo* classement, int a, int b, int c) override {
    return interne->appliquer_statuts_qualifies(classement, a, b, c);
  }
  bool avant_selon_statut(Alo* a, Alo* b) override { return interne->avant_selon_statut(a, b); }
  bool avec_tableaux_par_niveau() override { return interne->avec_tableaux_par_niveau(); }
  void calcule_tour_entier_tire(int tour) override { interne->calcule_tour_entier_tire(tour); }
  void calculer_classement_provisoire() override { interne->calculer_classement_provisoire(); }
  // The result comes back through the reference: the caller's own string goes down to the inner
  // service, so a copy made here would lose what is written to it.
  void championnat(std::string& texte) override { interne->championnat(texte); }
  bool championnat_efc() override { return interne->championnat_efc(); }
  bool championnat_fie() override { return interne->championnat_fie(); }
  bool championnat_fie_ou_efc() override { return interne->championnat_fie_ou_efc(); }
  bool compe_internationale() override { return interne->compe_internationale(); }
  Alo* etat_courant() override { return interne->etat_courant(); }
  // The pointers are taken by reference so that the inner service can reseat the caller's
  // variables; with plain Alo* parameters the caller would keep its old phase and sub-state.
  void etat_formule(Alo*& phase, Alo*& sous_etat, int& tour) override {
    interne->etat_formule(phase, sous_etat, tour);
  }
  bool formule_vide() override { return interne->formule_vide(); }
  int nb_classes_fin() override { return interne->nb_classes_fin(); }
  int nb_tours_poules() override { return interne->nb_tours_poules(); }
  int nb_suites_tableaux() override { return interne->nb_suites_tableaux(); }
  Alo* tables_formule() override { return interne->tables_formule(); }
  Alo* texte_formule() override { return interne->texte_formule(); }
  std::string texte_prop_competition() override { return interne->texte_prop_competition(); }
  Alo* tour_de_poules_no(int tour) override { return interne->tour_de_poules_no(tour); }
  std::string titre_classement(char genre) override { return interne->titre_classement(genre); }
  // serie and taille are outputs, in the same order as the inputs of nom_tableau.
  void decomposer_nom_tableau(Alo* nom, Alo*& serie, int& taille) override {
    interne->decomposer_nom_tableau(nom, serie, taille);
  }
  Alo* description_tableau_de(Alo* nom) override { return interne->description_tableau_de(nom); }
  std::string nom_phase_tableau(Alo* tableau) override {
    return interne->nom_phase_tableau(tableau);
  }
  Alo* nom_tableau(Alo* serie, int taille) override { return interne->nom_tableau(serie, taille); }
  Alo* premier_tableau_des_battus(Alo* nom) override {
    return interne->premier_tableau_des_battus(nom);
  }
  bool est_hors_combat(Alo* statut) override { return interne->est_hors_combat(statut); }
  void fixer_prop_entites(Alo* classe, Alo* propriete, Alo* valeur) override {
    interne->fixer_prop_entites(classe, propriete, valeur);
  }
  bool garder_cote_tireurs(Alo* premier, Alo* second) override {
    return interne->garder_cote_tireurs(premier, second);
  }
  void raz_c5() override { interne->raz_c5(); }
  void raz_rangs_entites() override { interne->raz_rangs_entites(); }
  // bool and int convert to each other silently, so a wrong order among these three arguments
  // would compile and merely change which checks are run.
  bool verifier_tireurs_fie(bool controles_federation, bool controles_identifiants,
                            int bloquant) override {
    return interne->verifier_tireurs_fie(controles_federation, controles_identifiants, bloquant);
  }
  bool charger_poules() override { return interne->charger_poules(); }
  Alo* classement_fin_tour(int tour) override { return interne->classement_fin_tour(tour); }
  // Besides the returned list, the inner service can report a number through nombre_tireurs, which
  // is the caller's variable and not a copy.
  Alo* classement_des_poules(bool final, bool par_rang_poule, int& nombre_tireurs) override {
    return interne->classement_des_poules(final, par_rang_poule, nombre_tireurs);
  }
  bool cloturer_tour_poules(bool par_rang_poule) override {
    return interne->cloturer_tour_poules(par_rang_poule);
  }
  bool classement_provisoire_du() override { return interne->classement_provisoire_du(); }
  // Both counts are int references, so swapping them would compile and give the caller each number
  // under the other's name.
  Alo* classement_provisoire(int& entites_dans_poules, int& nombre_lignes) override {
    return interne->classement_provisoire(entites_dans_poules, nombre_lignes);
  }
  Alo* get_fic_clas(const std::string& nom_fichier) override {
    return interne->get_fic_clas(nom_fichier);
  }
  // The round comes before the pool number, the order tirer_tour uses in its own get_poule(tour,
  // k, "essai"), where k starts at 1.
  Alo* get_poule(int tour, int numero, const std::string& appelant) override {
    return interne->get_poule(tour, numero, appelant);
  }
  Alo* grille_poule(Alo* poule) override { return interne->grille_poule(poule); }
  void html_poules_et_publier(int tour, bool drapeau) override {
    interne->html_poules_et_publier(tour, drapeau);
  }
  Alo* ordre_pour_lettre(Alo* ordre_des_matches, char lettre) override {
    return interne->ordre_pour_lettre(ordre_des_matches, lettre);
  }
  Alo* poule_de_tireur_tour(Alo* entite, int tour, Alo*& statut) override {
    return interne->poule_de_tireur_tour(entite, tour, statut);
  }
  // Takes the same parameters as poule_de_tireur_tour but returns bool. As an Alo* converts to
  // bool, forwarding to the other method by mistake would compile and only tell whether a pointer
  // was non-null.
  bool poule_du_tireur(Alo* entite, int tour, Alo*& statut) override {
    return interne->poule_du_tireur(entite, tour, statut);
  }
  void effacer_classement_provisoire() override { interne->effacer_classement_provisoire(); }
  void marquer_objets_a_sauver(Alo* objets, bool sauver, const std::string& libelle) override {
    interne->marquer_objets_a_sauver(objets, sauver, libelle);
  }
  void noms_fichiers_classement() override { interne->noms_fichiers_classement(); }
  // A false from the inner service reaches the caller unchanged, here and in the other save
  // methods that return bool; the relay neither retries nor reports.
  bool sauvegarde_classements(const std::string& dossier) override {
    return interne->sauvegarde_classements(dossier);
  }
  bool sauver_classements() override { return interne->sauver_classements(); }
  bool sauver_poules() override { return interne->sauver_poules(); }
  bool verifier_sauvegarde_poules(const std::string& dossier) override {
    return interne->verifier_sauvegarde_poules(dossier);
  }
  // succes and the three ints convert into one another, and the two strings share a type, so the
  // compiler would not notice most exchanges in this list.
  void fixer_compteurs_sauvegarde(Alo* objet, bool succes, int ancien_num_save,
                                  const std::string& texte, int copie,
                                  const std::string& nom_fichier,
                                  int ancien_num_save_copie) override {
    interne->fixer_compteurs_sauvegarde(objet, succes, ancien_num_save, texte, copie, nom_fichier,
                                        ancien_num_save_copie);
  }
  // compte and copie are both ints, on either side of the file name; signaler_sauvegarde_faite has
  // no copie.
  void signaler_echec_sauvegarde(int compte, const std::string& nom_fichier, int copie,
                                 const std::string& raison) override {
    interne->signaler_echec_sauvegarde(compte, nom_fichier, copie, raison);
  }
  void signaler_sauvegarde_faite(int compte, const std::string& nom_fichier) override {
    interne->signaler_sauvegarde_faite(compte, nom_fichier);
  }
  void copier_formats_document(const std::string& champs, const std::string& selection,
                               const std::string& ordre, Alo* modele) override {
    interne->copier_formats_document(champs, selection, ordre, modele);
  }
  void creer_grilles_formule() override { interne->creer_grilles_formule(); }
  void rafraichir_formule() override { interne->rafraichir_formule(); }
  void formule_charger_grilles() override { interne->formule_charger_grilles(); }
  bool formule_enregistrer_tables() override { return interne->formule_enregistrer_tables(); }
  void formule_fermer_grilles() override { interne->formule_fermer_grilles(); }
  bool formule_nombre_tours_poules() override { return interne->formule_nombre_tours_poules(); }
  void formule_vider_libelles() override { interne->formule_vider_libelles(); }
  std::string libelle_suite(int numero) override { return interne->libelle_suite(numero); }
  // Works as a pair with libelle_suite. If a test intercepts only this setter, reads still go to
  // interne, which never received the label; one that keeps labels itself has to override both.
  void fixer_libelle_suite(int numero, const std::string& libelle) override {
    interne->fixer_libelle_suite(numero, libelle);
  }
  void poules_activer_menus(Alo* etat, Alo* sous_etat, int tour) override {
    interne->poules_activer_menus(etat, sous_etat, tour);
  }
  void poules_actualiser() override { interne->poules_actualiser(); }
  void poules_affiche_etat_poules() override { interne->poules_affiche_etat_poules(); }
  void poules_calcule_etat_poules() override { interne->poules_calcule_etat_poules(); }
  void poules_lancer_poules(bool drapeau) override { interne->poules_lancer_poules(drapeau); }
  void poules_maj_affiche_poules() override { interne->poules_maj_affiche_poules(); }
  void poules_vider_listes_affichage() override { interne->poules_vider_listes_affichage(); }
  void saisie_poules_init_lettres() override { interne->saisie_poules_init_lettres(); }
  // The three verifier_ajout_ methods return the inner service's verdict, while their counterparts
  // without ajout return nothing. Calling an ajout variant from a void one would compile and
  // silently drop the answer, so the names need care when a forwarder is added.
  bool verifier_ajout_description_tableau(Alo* classe, Alo* entree) override {
    return interne->verifier_ajout_description_tableau(classe, entree);
  }
  bool verifier_ajout_suite_tableaux(Alo* classe, Alo* entree) override {
    return interne->verifier_ajout_suite_tableaux(classe, entree);
  }
  bool verifier_ajout_tour_de_poules(Alo* classe, Alo* entree) override {
    return interne->verifier_ajout_tour_de_poules(classe, entree);
  }
  void verifier_description_tableau(Alo* classe, Alo* entree) override {
    interne->verifier_description_tableau(classe, entree);
  }
  void verifier_suite_tableaux(Alo* classe, Alo* entree) override {
    interne->verifier_suite_tableaux(classe, entree);
  }
  // Unlike the two void checks above, this one carries a rapport flag, which has to be passed on
  // for the caller's choice to reach the inner service.
  void verifier_tour_de_poules(Alo* classe, Alo* entree, bool rapport) override {
    interne->verifier_tour_de_poules(classe, entree, rapport);
  }
};

}  // namespace valdore::essai
