// The formula's services: each forwards to the formula layer's own function.
#include "pools/formula_services.h"

#include "pools/formula.h"
#include "pools/formula_checks.h"
#include "pools/formula_files.h"

namespace valdore {

// The valdore:: qualifier matters in every forwarder whose free function has the same name: inside
// the class the member hides the free function, so without the qualifier this method would call
// itself without end.
bool ServicesFormule::avec_tableaux_par_niveau() { return valdore::avec_tableaux_par_niveau(); }
// The result goes into the caller's string, replacing its former content, although the free
// function returns it.
void ServicesFormule::championnat(std::string& texte) { texte = valdore::championnat(); }
bool ServicesFormule::championnat_efc() { return valdore::championnat_efc(); }
bool ServicesFormule::championnat_fie() { return valdore::championnat_fie(); }
bool ServicesFormule::championnat_fie_ou_efc() { return valdore::championnat_fie_ou_efc(); }
bool ServicesFormule::compe_internationale() { return valdore::compe_internationale(); }
Alo* ServicesFormule::etat_courant() { return valdore::etat_courant(); }
void ServicesFormule::etat_formule(Alo*& phase, Alo*& sous_etat, int& tour) {
  valdore::etat_formule(phase, sous_etat, tour);
}
bool ServicesFormule::formule_vide() { return valdore::formule_vide(); }
int ServicesFormule::nb_classes_fin() { return valdore::nb_classes_fin(); }
int ServicesFormule::nb_tours_poules() { return valdore::nb_tours_poules(); }
int ServicesFormule::nb_suites_tableaux() { return valdore::nb_suites_tableaux(); }
Alo* ServicesFormule::tables_formule() { return valdore::tables_formule(); }
std::string ServicesFormule::texte_prop_competition() { return valdore::texte_prop_competition(); }
Alo* ServicesFormule::tour_de_poules_no(int tour) { return valdore::tour_de_poules_no(tour); }
void ServicesFormule::decomposer_nom_tableau(Alo* nom, Alo*& serie, int& taille) {
  valdore::decomposer_nom_tableau(nom, serie, taille);
}
Alo* ServicesFormule::description_tableau_de(Alo* nom) {
  return valdore::description_tableau_de(nom);
}
std::string ServicesFormule::nom_phase_tableau(Alo* tableau) {
  return valdore::nom_phase_tableau(tableau);
}
Alo* ServicesFormule::nom_tableau(Alo* serie, int taille) {
  return valdore::nom_tableau(serie, taille);
}
Alo* ServicesFormule::premier_tableau_des_battus(Alo* nom) {
  return valdore::premier_tableau_des_battus(nom);
}
void ServicesFormule::rafraichir_formule() { valdore::rafraichir_formule(); }
Alo* ServicesFormule::texte_formule() { return valdore::texte_formule(); }

void ServicesFormule::creer_grilles_formule() { valdore::creer_grilles_formule(); }
// No qualifier is needed here, since the free function and the method have different names.
// Renaming one to match the other would make the method call itself.
void ServicesFormule::formule_charger_grilles() { charger_grilles_formule(); }
bool ServicesFormule::formule_enregistrer_tables() { return enregistrer_tables_formule(); }
void ServicesFormule::formule_fermer_grilles() { fermer_grilles_formule(); }
bool ServicesFormule::formule_nombre_tours_poules() {
  // Bound by reference to the seam's own slot, which is looked up again at each call, so a window
  // that fills it later is picked up. With an empty slot the answer is false: no page was shown.
  const auto& f = fenetre_formule().nombre_tours_poules;
  return f ? f() : false;
}
void ServicesFormule::formule_vider_libelles() {
  // The stored labels are emptied first, so a window that reads them back while clearing finds
  // them blank, and they are emptied even when no window hook is set. The free function is called
  // directly, so an override of the setter in a derived class is not involved.
  for (int i = 1; i <= 3; ++i) valdore::fixer_libelle_suite(i, "");
  if (fenetre_formule().vider_libelles) fenetre_formule().vider_libelles();
}
std::string ServicesFormule::libelle_suite(int numero) { return valdore::libelle_suite(numero); }
void ServicesFormule::fixer_libelle_suite(int numero, const std::string& libelle) {
  valdore::fixer_libelle_suite(numero, libelle);
}

// The verdict of the free function is returned untouched. A new rule belongs there, so that
// callers that bypass this class obey it too.
bool ServicesFormule::verifier_ajout_description_tableau(Alo* classe, Alo* entree) {
  return valdore::verifier_ajout_description_tableau(classe, entree);
}
bool ServicesFormule::verifier_ajout_suite_tableaux(Alo* classe, Alo* entree) {
  return valdore::verifier_ajout_suite_tableaux(classe, entree);
}
bool ServicesFormule::verifier_ajout_tour_de_poules(Alo* classe, Alo* entree) {
  return valdore::verifier_ajout_tour_de_poules(classe, entree);
}
void ServicesFormule::verifier_description_tableau(Alo* classe, Alo* entree) {
  valdore::verifier_description_tableau(classe, entree);
}
void ServicesFormule::verifier_suite_tableaux(Alo* classe, Alo* entree) {
  valdore::verifier_suite_tableaux(classe, entree);
}
void ServicesFormule::verifier_tour_de_poules(Alo* classe, Alo* entree, bool rapport) {
  valdore::verifier_tour_de_poules(classe, entree, rapport);
}

}  // namespace valdore
