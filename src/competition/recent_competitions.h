// The list of the competitions opened lately, newest first, kept in the options (made
// relative to the base folder when possible), at most 12 entries and never the same path
// twice (case ignored). The main window shows it in its "Open" and "Open as auxiliary"
// menus; it installs the action that rebuilds them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// `CheminDerBaseDeCompeDiapo` / `CheminDerBaseDeCompe` in the multi-competition base
// (display station or not), else `CheminDerCompeDiapo` / `CheminDerCompe`.
std::string cle_liste_recente();
// The entries as stored (relative or absolute), newest first.
std::vector<std::string> compes_recentes();
// Puts the path first (unless only refreshing), drops its other occurrences (case ignored),
// keeps at most 12, stores the list, writes the options and rebuilds the menus.
void ajouter_compe_recente(const std::string& chemin, bool seulement_rafraichir);
// Keeps only the entries whose file still exists; stores, writes, rebuilds.
void supprimer_recentes_non_accessibles();
// The main file's path of a menu caption: the caption without its "&", followed by the main
// file's name unless it already ends with "competition.vdw".
std::string chemin_menu_recent(const std::string& legende);
// The caption of an entry: the absolute path without the main file's name at its end.
std::string legende_menu_recent(const std::string& entree);
// The action that rebuilds the menus of the recent list (the main window's).
void installer_maj_menus_recents(std::function<void()> action);
void maj_menus_recents();

}  // namespace valdore
