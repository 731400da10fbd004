// The tables engine behind the port that the rest of the program asks (services/
// table_services.h): the phase, the tables data, the table objects and their files.
#pragma once

#include "tables/formula_access.h"

#include <functional>

namespace valdore {

// What the tables window answers behind the window entries of the tables services (the
// engine's do nothing until the window installs them).
struct FenetreTableauxPort {
  std::function<void()> maj_affiche;        // the periodic refresh
  std::function<void()> actualiser;         // redraw now, adjusted, search emptied
  std::function<void()> raz_affichage;      // every display list forgotten
  std::function<void()> redessiner;         // full redraw (the tables tab, the engine)
  std::function<void(bool)> lancer;         // the tables tab opened (go home flag)
  std::function<void()> maj_boutons;        // the phase commands' state
  std::function<void(Alo*, int)> signaler;  // a table changed (name, match or -1)
};
void installer_port_fenetre_tableaux(FenetreTableauxPort port);

// Installs the engine as the tables services (start-up); undone by
// installer_services_tableaux(nullptr).
void installer_services_tableaux_moteur();
// Puts the pools layer's ranking store (pools/ranking_store.h) behind the tables' rankings
// port, reading and writing only (the engine's tests); start-up installs the complete port
// made from port_classements_magasin. Tests that install nothing keep the port's store in
// memory.
void installer_classements_poules();
// The port's reading and writing of rankings through the pools' ranking store, the part that
// the program's complete port (start-up's, with the ranking by origin and the barrage) shares.
PortClassements port_classements_magasin();
// Puts the pools layer's pool store (pools/pool_store.h, pools/pool_results.h) behind the
// bout entry's pools port (start-up). Tests that install nothing keep the port's defaults.
void installer_poules_saisie();

}  // namespace valdore
