/*
 * Keeps the state of a form and turns requests of the program and actions of the user into signals
 * and handler calls. Most setters return early when nothing changes, so a repeated value signals
 * nothing. Showing goes through the installed window service, if there is one, and modal showing
 * through dialogues(), which returns the result.
 */
#include "platform/form.h"

#include "platform/dialogs.h"
#include "platform/menu.h"

#include <algorithm>

namespace valdore {

Fiche::Fiche(std::string nom) : Conteneur(std::move(nom)) {
  fixer_visible(false);
  fixer_limites(0, 0, 640, 480);
}

Fiche::~Fiche() = default;

void Fiche::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
}

void Fiche::fixer_menu_principal(Menu* m) {
  if (m == menu_principal_) return;
  menu_principal_ = m;
  signaler(Aspect::structure);
}

void Fiche::ajouter_menu_popup(Menu& m) {
  if (std::find(menus_popup_.begin(), menus_popup_.end(), &m) != menus_popup_.end()) return;
  menus_popup_.push_back(&m);
  signaler(Aspect::structure);
}

void Fiche::fixer_ordre_tabulation(std::vector<Controle*> ordre) {
  if (ordre == ordre_tabulation_) return;
  ordre_tabulation_ = std::move(ordre);
  signaler(Aspect::ordre_tab);
}

void Fiche::fixer_bordure(Bordure b) {
  if (b == bordure_) return;
  bordure_ = b;
  signaler(Aspect::apparence);
}

namespace {
ServiceFenetres*& service_installe() {
  static ServiceFenetres* s = nullptr;
  return s;
}
}  // namespace

void installer_service_fenetres(ServiceFenetres* s) { service_installe() = s; }
ServiceFenetres* service_fenetres() { return service_installe(); }

void Fiche::montrer() {
  fixer_visible(true);
  if (ServiceFenetres* s = service_installe()) s->fiche_montree(*this);
}

bool Fiche::fermer() {
  // A handler that answers false stops the closing before anything is signalled or hidden; without
  // a handler the form closes.
  if (sur_fermeture_demandee && !sur_fermeture_demandee()) return false;
  // The binding closes its window while it is still shown (closing a hidden window would not
  // count as closing the program's last window), then the form is hidden.
  signaler(Aspect::fermeture);
  cacher();
  if (sur_fermeture) sur_fermeture();
  return true;
}

int Fiche::montrer_modal() {
  // Cleared first, so that the result of an earlier showing is not still there when the form is
  // shown again.
  resultat_modal_ = resultats::aucun;
  return dialogues().montrer_fiche(*this);
}

void Fiche::fixer_resultat_modal(int r) {
  resultat_modal_ = r;
  if (r != resultats::aucun) signaler(Aspect::resultat_modal);
}

void Fiche::amener_devant() {
  if (!visible()) return;
  // A count rather than a flag: each request gives a new value, even when the form was already
  // brought forward.
  ++premier_plan_;
  signaler(Aspect::premier_plan);
}

void Fiche::activer_par_utilisateur() {
  if (sur_activation) sur_activation();
}

void Fiche::redimensionner_par_utilisateur(int largeur, int hauteur) {
  fixer_taille(largeur, hauteur);
}

void Fiche::deplacer_par_utilisateur(int gauche, int haut) { fixer_position(gauche, haut); }

bool Fiche::touche_par_utilisateur(int code, bool ctrl, char c) {
  if (!actif()) return false;
  // The key code is offered first; the character reaches sur_caractere only if sur_touche_bas did
  // not take the key.
  if (code && sur_touche_bas && sur_touche_bas(code, ctrl)) return true;
  return c && sur_caractere && sur_caractere(c, ctrl);
}

void Fiche::minimiser_par_utilisateur(bool minimisee) {
  if (minimisee == minimisee_) return;
  minimisee_ = minimisee;
  if (minimisee && sur_minimisation) sur_minimisation();
  if (!minimisee && sur_restauration) sur_restauration();
}

void Fiche::minimiser(bool minimisee) {
  if (minimisee == minimisee_) return;
  // Runs the same handlers as the user's action; only this path then signals the change.
  minimiser_par_utilisateur(minimisee);
  signaler(Aspect::minimisation);
}

void Fiche::apres_redimension() {
  Conteneur::apres_redimension();
  if (sur_redimension) sur_redimension();
}

}  // namespace valdore
