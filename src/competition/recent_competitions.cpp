/*
 * Keeps the recent list as an option value whose key depends on the running mode. Each change
 * reads the stored entries, builds a new vector and passes it to stocker, which saves the options
 * and then has the menus rebuilt through the installed action. Captions and main file paths are
 * converted into each other by the two menu functions.
 */
#include "competition/recent_competitions.h"

#include "base/code_page.h"
#include "base/file_helpers.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"

namespace valdore {

namespace {

std::function<void()>& action_menus() {
  static std::function<void()> a;
  return a;
}

constexpr size_t MAX_RECENTES = 12;

// An empty vector leaves the list null, which removes the key from the options.
void stocker(const std::vector<std::string>& entrees) {
  Alo* liste = nullptr;
  for (const std::string& e : entrees) liste = add(liste, StrToChaine(e));
  fixer_option(cle_liste_recente(), liste);
  enregistrer_options();
  maj_menus_recents();
}

}  // namespace

std::string cle_liste_recente() {
  if (mode_multi()) return mode_diapo() ? "CheminDerBaseDeCompeDiapo" : "CheminDerBaseDeCompe";
  return mode_diapo() ? "CheminDerCompeDiapo" : "CheminDerCompe";
}

std::vector<std::string> compes_recentes() {
  std::vector<std::string> r;
  Alo* v = option(cle_liste_recente());
  // A lone value that is not a list is read as a list of one entry.
  if (v && !listep(v)) {
    r.push_back(AloToTexte(v));
    return r;
  }
  for (Alo* l = v; consp(l); l = cdr(l))
    if (car(l)) r.push_back(AloToTexte(car(l)));
  return r;
}

void ajouter_compe_recente(const std::string& chemin, bool seulement_rafraichir) {
  const std::string p = chemin_relatif(chemin);
  std::vector<std::string> gardees;
  if (!seulement_rafraichir) gardees.push_back(p);
  for (const std::string& e : compes_recentes()) {
    // The new path counts towards the limit: with 12 other entries stored, the first 11 stay
    // behind it and the last one drops out.
    if (gardees.size() >= MAX_RECENTES) break;
    if (minuscules(e) == minuscules(p)) continue;
    gardees.push_back(e);
  }
  stocker(gardees);
}

void supprimer_recentes_non_accessibles() {
  std::vector<std::string> gardees;
  // Stored entries may be relative, so each is made absolute before the disk is asked.
  for (const std::string& e : compes_recentes())
    if (fichier_existe(chemin_absolu(e))) gardees.push_back(e);
  stocker(gardees);
}

std::string chemin_menu_recent(const std::string& legende) {
  std::string c;
  for (char ch : legende)
    if (ch != '&') c += ch;
  // Nothing is inserted between caption and name, so the caption must still end with the separator
  // that legende_menu_recent leaves on it.
  if (!finit_par(minuscules(c), "competition.vdw")) c += nom_fichier_principal();
  return c;
}

std::string legende_menu_recent(const std::string& entree) {
  std::string c = chemin_absolu(entree);
  const std::string nom = nom_fichier_principal();
  if (c.size() >= nom.size() && minuscules(c.substr(c.size() - nom.size())) == minuscules(nom))
    c.resize(c.size() - nom.size());
  return c;
}

void installer_maj_menus_recents(std::function<void()> action) {
  noter_couture("installer_maj_menus_recents", static_cast<bool>(action));
  action_menus() = std::move(action);
}

void maj_menus_recents() {
  // Without an installed action, as before the main window exists, the call does nothing.
  if (mode_commondata()) return;
  if (action_menus()) action_menus()();
}

}  // namespace valdore
