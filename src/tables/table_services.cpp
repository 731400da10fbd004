/*
 * Connects the tables engine to the ports through which the rest of the program reaches it. Most
 * service calls go straight to the engine's function of the same purpose, while the window calls
 * go to a set of callbacks that stays empty until a window installs its own. The installers at the
 * end publish the engine object and build the ports that give rankings and pools access to their
 * stores.
 */
#include "tables/table_services.h"

#include "base/code_page.h"
#include "base/seams.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "services/table_services.h"
#include "tables/formula_access.h"
#include "tables/general_matches.h"
#include "tables/general_ranking.h"
#include "tables/match_codes.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_store.h"

namespace valdore {

namespace {

// One instance for the whole program, created at first use, which the services class and the
// installer share.
FenetreTableauxPort& port_fenetre() {
  static FenetreTableauxPort p;
  return p;
}

// Calling an empty std::function throws, so a window entry that is not installed is skipped.
void appeler(const std::function<void()>& f) {
  if (f) f();
}

// The valdore:: prefix matters wherever a method has the name of the engine's function: without it
// the call would find the method itself and recurse.
class ServicesTableauxMoteur : public ServicesTableaux {
 public:
  bool avant_tableaux() override { return valdore::avant_tableaux(); }
  void initialisation_donnees_tableaux(const std::string& raison, bool& cree) override {
    cree = valdore::initialisation_donnees_tableaux(raison);
  }
  // The competition is closed: its tables and their general match objects go.
  void vider_cache_tableaux() override {
    valdore::vider_cache_tableaux();
    vider_matchs_gen();
  }
  Alo* get_tableau(Alo* nom) override { return valdore::get_tableau(nom); }
  // The returned vector is not used. The port hands out the list held by the competition, read
  // after the call so that it reflects what the call leaves there.
  Alo* tableaux_actifs() override {
    valdore::tableaux_actifs();
    return get_prop(competition_courante(), TSYM(tableauxActifs));
  }
  // Returns the cell of the series, not the name alone: in a series A, B, C, asking for B gives
  // the list B, C. Nil when the series does not hold the name.
  Alo* suite_depuis_tableau(Alo* nom) override {
    for (Alo* c = tableaux_suite(suite_du_tableau(nom)); c; c = cdr(c))
      if (memes_noms(car(c), nom)) return c;
    return nullptr;
  }
  Alo* suites_progression_naturelle() override {
    Alo* r = nullptr;
    for (Alo* s : suites_tableaux())
      if (suite_naturelle(s)) r = add(r, s);
    return r;
  }
  void creer_matchs_gen_tableau(Alo* nom, Alo* tableau, int tampon) override {
    valdore::creer_matchs_gen_tableau(nom, tableau, tampon);
  }
  void maj_poule_entiere_TO_match_gen(int tour, int numero, Alo* poule, int tampon) override {
    valdore::maj_poule_entiere_TO_match_gen(tour, numero, poule, tampon);
  }
  // Whether the entity is competitor 1 or 2 of a match of an active table other than the
  // one named.
  bool tableaux_avec_matchs(Alo* entite, const std::string& sauf) override {
    // An empty place of a match is nil, so a nil entity would match it and give a false yes.
    if (!entite) return false;
    for (Alo* nom : valdore::tableaux_actifs()) {
      // Compared without regard to case; an empty name excludes no table.
      if (!sauf.empty() && minuscules(AloToTexte(nom)) == minuscules(sauf)) continue;
      for (Alo* m = matches_tableau(valdore::get_tableau(nom)); consp(m); m = cdr(m)) {
        Alo* l = liste_match(car(m));
        if (nieme(l, M_TIREUR1) == entite || nieme(l, M_TIREUR2) == entite) return true;
      }
    }
    return false;
  }
  Alo* clasmt_gene(Alo* modele) override { return valdore::clasmt_gene(modele); }
  // The cached ranking and its file both go; the result is that of the file's removal.
  bool effacer_clastab_prov() override {
    oter_classement_cache("clastab_prov");
    return supprimer_fichier_classement("clastab_prov.txt");
  }
  Alo* chercher_dans_classement(Alo* entite, Alo* classement) override {
    return valdore::chercher_dans_classement(entite, classement);
  }
  // The progress machine of the tables (the main timer's row while the tables are shown or
  // fenced).
  void tableaux_actualiser_etat() override { actualiser_etat(); }
  bool relire_tous_tableaux() override { return valdore::relire_tous_tableaux(); }
  bool sauver_tableaux_modifies() override { return valdore::sauver_tableaux_modifies(); }
  // Writes all the cached tables into the folder, with no search by name, and gives false at the
  // first that cannot be saved.
  bool tableau_en_cache_par_nom(const std::string& dossier) override {
    return sauver_tous_tableaux_dans(dossier);
  }

  // ---- the tables window ----
  void maj_affiche_tableaux() override { appeler(port_fenetre().maj_affiche); }
  void tableaux_actualiser() override { appeler(port_fenetre().actualiser); }
  void tableaux_raz_affichage() override { appeler(port_fenetre().raz_affichage); }
  void tableaux_redessiner() override { appeler(port_fenetre().redessiner); }
  // The two values are dropped, because the window's callback takes none.
  void tableaux_maj_boutons_etat(Alo*, Alo*) override { appeler(port_fenetre().maj_boutons); }
  void tableaux_lancer_tableaux(bool accueil) override {
    // Tested here because appeler handles only callbacks without arguments.
    if (port_fenetre().lancer) port_fenetre().lancer(accueil);
  }
  void tableaux_signaler_modification(Alo* nom, int numero) override {
    if (port_fenetre().signaler) port_fenetre().signaler(nom, numero);
  }
};

}  // namespace

// Replaces the whole port: a callback left empty in the new one also removes the one installed
// before. The members are noted before the move, which may leave them empty.
void installer_port_fenetre_tableaux(FenetreTableauxPort port) {
  noter_couture("installer_port_fenetre_tableaux", static_cast<bool>(port.redessiner),
                membres_vides({{"maj_affiche", static_cast<bool>(port.maj_affiche)},
                               {"actualiser", static_cast<bool>(port.actualiser)},
                               {"raz_affichage", static_cast<bool>(port.raz_affichage)},
                               {"redessiner", static_cast<bool>(port.redessiner)},
                               {"lancer", static_cast<bool>(port.lancer)},
                               {"maj_boutons", static_cast<bool>(port.maj_boutons)},
                               {"signaler", static_cast<bool>(port.signaler)}}));
  port_fenetre() = std::move(port);
}

// The constant exists for the registration that its initialisation performs at program start.
[[maybe_unused]] const bool instantane_port_fenetre_tableaux = enregistrer_instantane_couture(
    "installer_port_fenetre_tableaux", instantane_stockage(&port_fenetre));

// The object is static because the services keep its address after this function returns.
void installer_services_tableaux_moteur() {
  static ServicesTableauxMoteur moteur;
  installer_services_tableaux(&moteur);
}

// Sets only the reading and the writing; a caller that needs the other entries adds them to the
// returned port.
PortClassements port_classements_magasin() {
  PortClassements port;
  port.lire = [](const std::string& nom) { return get_fic_clas(nom); };
  port.enregistrer = [](const std::string& nom, int tour, Alo* lignes) {
    enregistrer_classement(nom, tour, lignes);
  };
  return port;
}

void installer_classements_poules() { installer_port_classements(port_classements_magasin()); }

// The callbacks capture nothing, so the pool store is consulted at each call and no pool is held
// between calls.
void installer_poules_saisie() {
  PortPoulesSaisie port;
  port.get_poule = [](int tour, int numero, const std::string& appelant) {
    return get_poule(tour, numero, appelant);
  };
  port.grille_poule = [](Alo* poule) { return grille_poule(poule); };
  port.nb_poules_courant = [] { return nb_poules_courant(); };
  port.marquer_modifie = [](Alo* poule, const std::string& appelant) {
    marquer_modifie(poule, appelant);
  };
  port.maj_complete_poule = [](Alo* poule, Alo* tour, int numero) {
    return maj_complete_poule(poule, tour, numero);
  };
  // One bout of the pool, its places in the bout entry's order.
  port.ecrire_matchs_xml = [](Alo* poule, int numero, int i, int j) {
    ecrire_matchs_xml(poule, false, numero, i, j);
  };
  port.numero_match_poule = [](Alo* poule, int i, int j) {
    return numero_match_poule(poule, i, j);
  };
  installer_port_poules_saisie(std::move(port));
}

}  // namespace valdore
