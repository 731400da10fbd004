// What the rest of the program asks of the formula and the pools.
// Until the formula and pools layer is built, a null implementation stands behind this
// interface (nothing loaded, nothing to save, no formula); the real one installs itself with
// installer_services_poules(). Values are those of the object language: entities, pools and
// rankings are objects and lists, statuses and table names are symbols.
#pragma once

#include "base/seams.h"
#include "lang/values.h"

#include <string>

namespace valdore {

class ServicesPoules {
 public:
  virtual ~ServicesPoules() = default;

  // ---- formula and phase ----
  // The ranking list with exempted competitors turned into qualified and non-normal
  // statuses handled as when entering a round.
  virtual Alo* appliquer_statuts_qualifies(Alo* classement, int a, int b, int c) {
    return classement;
  }
  // True when a's status letter comes before b's in "XQEAFZVWCD".
  virtual bool avant_selon_statut(Alo* a, Alo* b) { return false; }
  virtual bool avec_tableaux_par_niveau() { return false; }
  // Marks no_premier_tour_entier and afe_ici on those who fenced a whole round up to it.
  virtual void calcule_tour_entier_tire(int tour) {}
  virtual void calculer_classement_provisoire() {}
  // The normalised championship text of the competition ("fie", "ffe", ...).
  virtual void championnat(std::string& texte) { texte.clear(); }
  virtual bool championnat_efc() { return false; }
  virtual bool championnat_fie() { return false; }
  virtual bool championnat_fie_ou_efc() { return false; }
  virtual bool compe_internationale() { return false; }
  // The formula's etat symbol (debut, poules, ...), nil when there is no formula.
  virtual Alo* etat_courant() { return nullptr; }
  // Phase (debut when none is stored; nil from this null implementation), sub-state and
  // round number of the formula.
  virtual void etat_formule(Alo*& phase, Alo*& sous_etat, int& tour) {
    phase = nullptr;
    sous_etat = nullptr;
    tour = 0;
  }
  virtual bool formule_vide() { return true; }
  virtual int nb_classes_fin() { return 1; }
  virtual int nb_tours_poules() { return 0; }
  virtual int nb_suites_tableaux() { return 0; }
  // The list (tour_de_poules suite_tableaux description_tableau multi_affichage).
  virtual Alo* tables_formule() { return nullptr; }
  // The formula's description as a list of text lines.
  virtual Alo* texte_formule() { return nullptr; }
  // The competition's categorie as display text, trimmed, in lower case.
  virtual std::string texte_prop_competition() { return ""; }
  // The tour_de_poules object of that round; nil beyond the last.
  virtual Alo* tour_de_poules_no(int tour) { return nullptr; }
  // The title of a ranking kind (E, F, I, M, P, Q, T, X).
  virtual std::string titre_classement(char genre) { return ""; }

  // ---- table names of the formula ----
  // Splits a name such as A32 into the series symbol and the size.
  virtual void decomposer_nom_tableau(Alo* nom, Alo*& serie, int& taille) {
    serie = nullptr;
    taille = 0;
  }
  // The description_tableau object whose nom equals the name.
  virtual Alo* description_tableau_de(Alo* nom) { return nullptr; }
  // The display name of a table (symbol or object).
  virtual std::string nom_phase_tableau(Alo* tableau) { return ""; }
  virtual Alo* nom_tableau(Alo* serie, int taille) { return nullptr; }
  // Non-nil when the losers of that table start a series of their own.
  virtual Alo* premier_tableau_des_battus(Alo* nom) { return nullptr; }

  // ---- entities and statuses ----
  virtual bool est_hors_combat(Alo* statut) { return false; }
  // Sets the property on every row entity of the class's table; clears it when value is -1.
  virtual void fixer_prop_entites(Alo* classe, Alo* propriete, Alo* valeur) {}
  // Whether the first competitor of a bout keeps its side.
  virtual bool garder_cote_tireurs(Alo* premier, Alo* second) { return true; }
  virtual void raz_c5() {}
  virtual void raz_rangs_entites() {}
  // Counts fencers, teams and referees without or with duplicate identifiers or licences
  // and with a wrong nation; true to go on.
  virtual bool verifier_tireurs_fie(bool controles_federation, bool controles_identifiants,
                                    int bloquant) {
    return true;
  }

  // ---- pools ----
  // Loads every pool of the current round; false after a load error.
  virtual bool charger_poules() { return true; }
  // The entities of the entry ranking of that round, their ranking properties set from the
  // ranking at the end of the round (a new list).
  virtual Alo* classement_fin_tour(int tour) { return nullptr; }
  // The ranking of the current round (a new list of rows the caller frees): final closes
  // the round (cut, stored rankings, next phase); nil when nothing was ranked.
  virtual Alo* classement_des_poules(bool final, bool par_rang_poule, int& nombre_tireurs) {
    nombre_tireurs = 0;
    return nullptr;
  }
  // The menu command that closes the current round; true when it was closed.
  virtual bool cloturer_tour_poules(bool par_rang_poule) { return false; }
  // The timer's job of the provisional ranking is due (a pool changed during the round).
  virtual bool classement_provisoire_du() { return false; }
  // The stored provisional ranking's entities with their groups and reasons (a new list).
  virtual Alo* classement_provisoire(int& entites_dans_poules, int& nombre_lignes) {
    entites_dans_poules = 0;
    nombre_lignes = 0;
    return nullptr;
  }
  // The ranking rows stored under that file name, nil when it does not exist.
  virtual Alo* get_fic_clas(const std::string& nom_fichier) { return nullptr; }
  virtual Alo* get_poule(int tour, int numero, const std::string& appelant) { return nullptr; }
  // The n x n grid of result cells of the pool.
  virtual Alo* grille_poule(Alo* poule) { return nullptr; }
  virtual void html_poules_et_publier(int tour, bool drapeau) {}
  // Flat list of sheet positions, two per bout; lettre '*' for all letters merged.
  virtual Alo* ordre_pour_lettre(Alo* ordre_des_matches, char lettre) { return nullptr; }
  // The pool of that round holding the entity, or nil; statut is its withdrawal letter there
  // (a, z or f: its cell against the first fencer of the sheet, or against the second when it
  // is the first), nil when not withdrawn.
  virtual Alo* poule_de_tireur_tour(Alo* entite, int tour, Alo*& statut) {
    statut = nullptr;
    return nullptr;
  }
  // Whether the entity stands in a pool of that round or an earlier one (searched from that
  // round down to 1), with the same withdrawal letter.
  virtual bool poule_du_tireur(Alo* entite, int tour, Alo*& statut) {
    statut = nullptr;
    return false;
  }

  // ---- saving ----
  virtual void effacer_classement_provisoire() {}
  // Marks the objects saved or to be saved and stamps them.
  virtual void marquer_objets_a_sauver(Alo* objets, bool sauver, const std::string& libelle) {}
  virtual void noms_fichiers_classement() {}
  virtual bool sauvegarde_classements(const std::string& dossier) { return true; }
  virtual bool sauver_classements() { return true; }
  virtual bool sauver_poules() { return true; }
  virtual bool verifier_sauvegarde_poules(const std::string& dossier) { return true; }
  // Records the outcome of saving a pool or table file: for the main save (copie 0)
  // numSave becomes 0 after a success and the previous value + 1 after a failure, while
  // numSaveCopie takes back its previous value; for a copy save the same with the roles
  // exchanged. Raises nothing.
  virtual void fixer_compteurs_sauvegarde(Alo* objet, bool succes, int ancien_num_save,
                                          const std::string& texte, int copie,
                                          const std::string& nom_fichier,
                                          int ancien_num_save_copie) {}
  virtual void signaler_echec_sauvegarde(int compte, const std::string& nom_fichier, int copie,
                                         const std::string& raison) {}
  virtual void signaler_sauvegarde_faite(int compte, const std::string& nom_fichier) {}

  // ---- documents ----
  // Copies the model's field, size, format, selection and order lists into "formats_" +
  // its classeDeBase.
  virtual void copier_formats_document(const std::string& champs, const std::string& selection,
                                       const std::string& ordre, Alo* modele) {}

  // ---- formula window ----
  virtual void creer_grilles_formule() {}
  virtual void rafraichir_formule() {}
  virtual void formule_charger_grilles() {}
  virtual bool formule_enregistrer_tables() { return true; }
  virtual void formule_fermer_grilles() {}
  // Sets up and shows the formula window; true when it is ready.
  virtual bool formule_nombre_tours_poules() { return false; }
  virtual void formule_vider_libelles() {}
  // The caption of a series label of the formula window (1 to 3), and setting it (the
  // description lines of the series table's file hold them).
  virtual std::string libelle_suite(int numero) { return std::string(); }
  virtual void fixer_libelle_suite(int numero, const std::string& libelle) {}

  // ---- pools window and pool entry ----
  virtual void poules_activer_menus(Alo* etat, Alo* sous_etat, int tour) {}
  virtual void poules_actualiser() {}
  virtual void poules_affiche_etat_poules() {}
  virtual void poules_calcule_etat_poules() {}
  virtual void poules_lancer_poules(bool drapeau) {}
  virtual void poules_maj_affiche_poules() {}
  virtual void poules_vider_listes_affichage() {}
  // The short state line of the pools phase that the last summary computed (empty before).
  virtual std::string etat_poules_court() { return std::string(); }
  virtual void saisie_poules_init_lettres() {}

  // ---- checks run by the formula's own tables (verif_item of their classes) ----
  virtual bool verifier_ajout_description_tableau(Alo* classe, Alo* entree) { return true; }
  virtual bool verifier_ajout_suite_tableaux(Alo* classe, Alo* entree) { return true; }
  virtual bool verifier_ajout_tour_de_poules(Alo* classe, Alo* entree) { return true; }
  virtual void verifier_description_tableau(Alo* classe, Alo* entree) {}
  virtual void verifier_suite_tableaux(Alo* classe, Alo* entree) {}
  virtual void verifier_tour_de_poules(Alo* classe, Alo* entree, bool rapport) {}
};

// The services in use (the null implementation by default).
inline ServicesPoules*& services_poules_courants() {
  static ServicesPoules nul;
  static ServicesPoules* courant = &nul;
  return courant;
}
inline ServicesPoules& services_poules() { return *services_poules_courants(); }
// Installs an implementation; nil puts the null one back.
inline void installer_services_poules(ServicesPoules* s) {
  noter_couture("installer_services_poules", s != nullptr);
  static ServicesPoules nul;
  services_poules_courants() = s ? s : &nul;
}
// The tests' service guard puts the services in use back after each test.
inline const bool instantane_services_poules = enregistrer_instantane_couture(
    "installer_services_poules", instantane_stockage(&services_poules_courants));

}  // namespace valdore
