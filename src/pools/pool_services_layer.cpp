/*
 * Gives the layers below one object through which they reach the pools, the rankings and the save
 * counters. Most calls go straight to the free function of the same name; finding a fencer's pool
 * is worked out here, by walking a round's pools and reading the grid. Calls meant for the pools
 * window go through a port whose functions may not be set. The object keeps no data of its own, so
 * what it answers depends on the pool cache and the other stores behind those functions. It
 * answers once installer_services_pools has run.
 */
#include "pools/pool_services_layer.h"

#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/formula_services.h"
#include "pools/phase_summary.h"
#include "pools/piste_bouts.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_store.h"
#include "pools/provisional_ranking.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "services/pool_services.h"

namespace valdore {

namespace {

// The pool of that round whose fencers hold the entity (pools 1 to the round's number of
// pools), or nil; retrait is the entity's withdrawal letter there (a, z or f: its cell
// against the first fencer of the sheet, against the second when it is the first), else nil.
Alo* poule_de_tireur(Alo* entite, int tour, Alo*& retrait) {
  // Cleared before the early return, so a nil entity or a round below 1 leaves no old letter with
  // the caller.
  retrait = nullptr;
  if (!entite || tour < 1) return nullptr;
  Symbole* feuille = StrToSym("les_tir_feuille");
  Symbole* cons_ = StrToSym("les_tir_cons");
  for (int n = 1, fin = nb_poules_tour(tour); n <= fin; ++n) {
    Alo* p = valdore::get_poule(tour, n, "poule_de_tireur_tour");
    // get_poule can give nil, for instance on the main station when the pool is not in the cache;
    // the search then goes on with the next number.
    if (!p) continue;
    Alo* tireurs = get_prop(p, feuille);
    // The sheet order comes first because the grid's rows and columns follow it; the other list
    // serves when the pool has no sheet.
    if (!tireurs) tireurs = get_prop(p, cons_);
    int place = 0;
    bool trouve = false;
    for (Alo* c = tireurs; consp(c); c = cdr(c), ++place)
      if (car(c) == entite) {
        trouve = true;
        break;
      }
    if (!trouve) continue;
    // Places count from 0, and the diagonal holds no bout. An entity third on the sheet has place
    // 2 and is read at (2, 0); the first has place 0 and is read at (0, 1), since (0, 0) is its
    // own diagonal.
    Alo* cellule = cellule_poule(p, place, place == 0 ? 1 : 0);
    // A cell is normally a list with its letter first, but a bare value is taken as the letter
    // itself.
    Alo* lettre = consp(cellule) ? car(cellule) : cellule;
    const std::string t = lettre ? AloToStr(lettre) : std::string();
    // Another letter, such as v for a win, leaves retrait nil although the pool is found.
    if (t == "a" || t == "z" || t == "f") retrait = lettre;
    return p;
  }
  return nullptr;
}

// The formula's services come from ServicesFormule; this class adds the pools and rankings,
// so one object answers every pools service.
class ServicesCouchePoules : public ServicesFormule {
 public:
  // The valdore:: prefix is needed here and in the methods below: without it the name would find
  // the member itself, which would call itself without end.
  bool avant_selon_statut(Alo* a, Alo* b) override { return valdore::avant_selon_statut(a, b); }
  bool est_hors_combat(Alo* statut) override { return valdore::est_hors_combat(statut); }
  void fixer_prop_entites(Alo* classe, Alo* propriete, Alo* valeur) override {
    valdore::fixer_prop_entites(classe, propriete, valeur);
  }
  void raz_c5() override { valdore::raz_c5(); }
  void raz_rangs_entites() override { valdore::raz_rangs_entites(); }
  bool garder_cote_tireurs(Alo* premier, Alo* second) override {
    return valdore::garder_cote_tireurs(premier, second);
  }

  bool verifier_tireurs_fie(bool controles_federation, bool controles_identifiants,
                            int bloquant) override {
    // The service takes an integer where the function wants a bool: 0 is not strict, another value
    // is strict.
    return valdore::verifier_tireurs_fie(controles_federation, controles_identifiants,
                                         bloquant != 0);
  }

  // False does not mean that nothing was loaded: an unreadable pool is cached as an empty one, and
  // the loading goes on.
  bool charger_poules() override { return valdore::charger_poules(); }
  Alo* classement_fin_tour(int tour) override { return valdore::classement_fin_tour(tour); }
  Alo* classement_des_poules(bool final, bool par_rang_poule, int& nombre_tireurs) override {
    return valdore::classement_des_poules(final, par_rang_poule, nombre_tireurs);
  }
  bool cloturer_tour_poules(bool par_rang_poule) override {
    return valdore::cloturer_tour_poules(par_rang_poule);
  }
  void calcule_tour_entier_tire(int tour) override { valdore::calcule_tour_entier_tire(tour); }
  std::string titre_classement(char genre) override { return valdore::titre_classement(genre); }
  bool classement_provisoire_du() override { return valdore::classement_provisoire_du(); }
  void calculer_classement_provisoire() override { valdore::calculer_classement_provisoire(); }
  Alo* classement_provisoire(int& entites_dans_poules, int& nombre_lignes) override {
    return valdore::classement_provisoire(entites_dans_poules, nombre_lignes);
  }
  Alo* get_fic_clas(const std::string& nom_fichier) override {
    return valdore::get_fic_clas(nom_fichier);
  }
  // The pool returned is held by the cache, which may later replace it with a fresh reading and
  // let the old one go.
  Alo* get_poule(int tour, int numero, const std::string& appelant) override {
    return valdore::get_poule(tour, numero, appelant);
  }
  // A pool without a grid gets a blank one, stored in the pool, so this call can change it.
  Alo* grille_poule(Alo* poule) override { return valdore::grille_poule(poule); }
  Alo* poule_de_tireur_tour(Alo* entite, int tour, Alo*& statut) override {
    return poule_de_tireur(entite, tour, statut);
  }
  bool poule_du_tireur(Alo* entite, int tour, Alo*& statut) override {
    // Needed when the round is below 1, as the loop then never runs.
    statut = nullptr;
    // Goes back from the given round to the first: for round 3 it tries 3, 2, then 1. Each try
    // clears statut, so the letter comes from the pool found.
    for (int t = tour; t >= 1; --t)
      if (poule_de_tireur(entite, t, statut)) return true;
    return false;
  }
  Alo* ordre_pour_lettre(Alo* ordre, char lettre) override {
    // The function wants text, so the letter becomes a string of one character.
    return valdore::ordre_pour_lettre(ordre, std::string(1, lettre));
  }

  void marquer_objets_a_sauver(Alo* objets, bool sauver, const std::string& libelle) override {
    // With true, both save counters go back to 0, and sauver_poules then passes the pool over;
    // with false they are left as they are.
    valdore::marquer_objets_a_sauver(objets, sauver, libelle);
  }
  void noms_fichiers_classement() override { valdore::noms_fichiers_classement(); }
  bool sauvegarde_classements(const std::string& dossier) override {
    return valdore::sauvegarde_classements(dossier);
  }
  // Also false when a save is already running: the call then writes nothing and has to be made
  // again.
  bool sauver_classements() override { return valdore::sauver_classements(); }
  bool sauver_poules() override { return valdore::sauver_poules(); }
  bool verifier_sauvegarde_poules(const std::string& dossier) override {
    return valdore::verifier_sauvegarde_poules(dossier);
  }
  void fixer_compteurs_sauvegarde(Alo* objet, bool succes, int ancien_num_save,
                                  const std::string& texte, int copie,
                                  const std::string& nom_fichier,
                                  int ancien_num_save_copie) override {
    valdore::fixer_compteurs_sauvegarde(objet, succes, ancien_num_save, texte, copie, nom_fichier,
                                        ancien_num_save_copie);
  }
  void signaler_echec_sauvegarde(int compte, const std::string& nom_fichier, int copie,
                                 const std::string& raison) override {
    valdore::signaler_echec_sauvegarde(compte, nom_fichier, copie, raison);
  }
  void signaler_sauvegarde_faite(int compte, const std::string& nom_fichier) override {
    valdore::signaler_sauvegarde_faite(compte, nom_fichier);
  }

  // The pools window, through its port.
  void poules_actualiser() override { appeler(port_fenetre_poules().actualiser); }
  void poules_affiche_etat_poules() override { appeler(port_fenetre_poules().affiche_etat_poules); }
  void poules_calcule_etat_poules() override { appeler(port_fenetre_poules().calcule_etat_poules); }
  void poules_lancer_poules(bool accueil) override {
    // Tested here because appeler takes functions without arguments.
    if (port_fenetre_poules().lancer_poules) port_fenetre_poules().lancer_poules(accueil);
  }
  void poules_maj_affiche_poules() override { appeler(port_fenetre_poules().maj_affiche_poules); }
  void poules_vider_listes_affichage() override {
    appeler(port_fenetre_poules().vider_listes_affichage);
  }
  std::string etat_poules_court() override { return valdore::etat_poules_court(); }

 private:
  static void appeler(const std::function<void()>& f) {
    // Calling an empty std::function throws, so a window function that is not set is passed over.
    if (f) f();
  }
};

}  // namespace

void installer_services_pools() {
  // Static because its address is handed over and must stay valid after this function returns; a
  // second call installs the same object.
  static ServicesCouchePoules services;
  installer_services_poules(&services);
}

}  // namespace valdore
