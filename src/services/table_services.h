// What the rest of the program asks of the direct-elimination tables and team matches.
// Until the tables layer is built, a null implementation stands behind this interface (no
// table, nothing to save); the real one installs itself with installer_services_tableaux().
#pragma once

#include "base/seams.h"
#include "lang/values.h"

#include <string>

namespace valdore {

class ServicesTableaux {
 public:
  virtual ~ServicesTableaux() = default;

  // ---- phase ----
  // True while the competition is before its tables.
  virtual bool avant_tableaux() { return true; }
  // Builds the tables data at opening ("ouvrir") or when reloaded; cree tells whether a
  // missing table had to be created.
  virtual void initialisation_donnees_tableaux(const std::string& raison, bool& cree) {
    cree = false;
  }
  virtual void vider_cache_tableaux() {}

  // ---- tables ----
  // The table object (les_matches ...) of a table name symbol.
  virtual Alo* get_tableau(Alo* nom) { return nullptr; }
  // The names of the active tables.
  virtual Alo* tableaux_actifs() { return nullptr; }
  virtual void texte_tableaux_actifs() {}
  // The rest of the suite's table list starting at that table.
  virtual Alo* suite_depuis_tableau(Alo* nom) { return nullptr; }
  // Suites whose tables follow the natural progression; the caller frees the list.
  virtual Alo* suites_progression_naturelle() { return nullptr; }
  // Whether the entity is competitor 1 or 2 of a match of an active table other than the
  // one named (none named: every active table).
  virtual bool tableaux_avec_matchs(Alo* entite, const std::string& texte) { return false; }
  virtual void maj_matchs_tires() {}
  virtual bool match_tirable(Alo* competiteur) { return true; }
  virtual void creer_matchs_gen_tableau(Alo* rien, Alo* tableau, int n) {}
  virtual void maj_poule_entiere_TO_match_gen(int a, int b, Alo* poule, int c) {}

  // ---- rankings ----
  virtual void calculer_clas_gene(bool drapeau) {}
  // The last row of the list whose third element is the entity.
  virtual Alo* chercher_dans_classement(Alo* entite, Alo* classement) { return nullptr; }
  // The general ranking as a list of ranking rows.
  virtual Alo* clasmt_gene(Alo* modele) { return nullptr; }
  virtual void document_classement(Alo* modele, Alo* liste, const std::string& titre) {}
  // Drops the provisional ranking of the tables (store and files); false when a file stays.
  virtual bool effacer_clastab_prov() { return true; }
  // Entities of a ranking with a rank from 0 to 10000, each carrying rang.
  virtual Alo* liste_par_rangs(Alo* classement) { return nullptr; }
  virtual Alo* liste_par_rangs_entre(Alo* classement, Alo* classes, int premier, int dernier) {
    return nullptr;
  }
  virtual bool rang_fin_poules(Alo* entite, int nb_tours) { return false; }

  // ---- files ----
  virtual void descriptions_fichiers_web(bool drapeau) {}
  // True when tables web files were written.
  virtual bool faire_fichiers_web_tableaux(bool drapeau, bool classement_final) { return false; }
  virtual bool relire_tous_tableaux() { return true; }
  virtual bool sauver_tableaux_modifies() { return true; }
  // Writes every cached table into the folder; false at the first failure.
  virtual bool tableau_en_cache_par_nom(const std::string& dossier) { return true; }

  // ---- tables window ----
  virtual void maj_affiche_tableaux() {}
  virtual void tableaux_actualiser() {}
  virtual void tableaux_actualiser_etat() {}
  virtual void tableaux_lancer_tableaux(bool drapeau) {}
  virtual void tableaux_maj_boutons_etat(Alo* etat, Alo* sous_etat) {}
  virtual void tableaux_raz_affichage() {}
  virtual void tableaux_redessiner() {}
  // A table changed (match -1: the whole table): the window redraws its series soon.
  virtual void tableaux_signaler_modification(Alo* nom_tableau, int numero) {}
};

// The services in use (the null implementation by default).
inline ServicesTableaux*& services_tableaux_courants() {
  static ServicesTableaux nul;
  static ServicesTableaux* courant = &nul;
  return courant;
}
inline ServicesTableaux& services_tableaux() { return *services_tableaux_courants(); }
// Installs an implementation; nil puts the null one back.
inline void installer_services_tableaux(ServicesTableaux* s) {
  noter_couture("installer_services_tableaux", s != nullptr);
  static ServicesTableaux nul;
  services_tableaux_courants() = s ? s : &nul;
}
// The tests' service guard puts the services in use back after each test.
inline const bool instantane_services_tableaux = enregistrer_instantane_couture(
    "installer_services_tableaux", instantane_stockage(&services_tableaux_courants));

}  // namespace valdore
