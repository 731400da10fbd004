// The serial module's entry point: the serial lines over Qt SerialPort in a shared module of
// their own, loaded when a line is first opened (a piste's apparatus), so that the programs do
// not load Qt SerialPort and the device libraries it stands on at start. The module holds one
// table of functions over lines it makes, looked up by name; the Qt binding
// (platform/qt/qt_serial_port.cpp) loads it beside the program or in the build tree.
#pragma once

#include "platform/serial_port.h"

#include <string>

namespace valdore {

// Bumped whenever the table below changes: a module of another build is refused rather than
// called.
constexpr int VERSION_MODULE_SERIE = 1;

inline constexpr const char* NOM_MODULE_SERIE = "valdore_serial_qt";
inline constexpr const char* ENTREE_VERSION_MODULE_SERIE = "valdore_version_module_serie";
inline constexpr const char* ENTREE_MODULE_SERIE = "valdore_fonctions_serie";

// A line of the module, known to the binding by its address only.
struct LigneModuleSerie;

// What the module does with its lines; `recu` is called from Qt's event loop with `contexte`
// when bytes arrived on an open line.
struct FonctionsModuleSerie {
  LigneModuleSerie* (*creer)(void (*recu)(void* contexte), void* contexte);
  void (*detruire)(LigneModuleSerie* ligne);
  bool (*ouvrir)(LigneModuleSerie* ligne, const ReglagesPortSerie& r, std::string& raison);
  void (*fermer)(LigneModuleSerie* ligne);
  bool (*ouverte)(const LigneModuleSerie* ligne);
  bool (*ecrire)(LigneModuleSerie* ligne, const std::string& octets);
  std::string (*lire)(LigneModuleSerie* ligne);
};

using FonctionVersionModuleSerie = int (*)();
using FonctionFonctionsSerie = const FonctionsModuleSerie* (*)();

}  // namespace valdore
