// The printing module's entry point: the system printer and its print dialog (Qt's print support)
// in a shared module of its own, so that the programs do not load the print support libraries at
// start and load them on the first print only. The module holds one entry point, looked up by
// name; the Qt binding (platform/qt/qt_printing.cpp) loads it beside the program or in the
// build tree and draws on the printer it returns through Qt's paged paint device.
#pragma once

#include "platform/printing.h"

#include <string>

class QPagedPaintDevice;

namespace valdore {

// Bumped whenever the entry point or ImprimanteChoisie changes: a module of another build is
// refused rather than called.
constexpr int VERSION_MODULE_IMPRESSION = 1;

// The printer the user chose: a device to paint on (owned by the caller, who deletes it when
// the job is over), its resolution in dots per inch and its printable area in centimetres.
struct ImprimanteChoisie {
  QPagedPaintDevice* appareil = nullptr;
  double resolution = 0;
  double largeur_cm = 0, hauteur_cm = 0;
};

// The module's file name without prefix nor suffix (QLibrary adds lib and .so).
inline constexpr const char* NOM_MODULE_IMPRESSION = "valdore_printer_qt";
inline constexpr const char* ENTREE_VERSION_MODULE_IMPRESSION = "valdore_version_module_impression";
inline constexpr const char* ENTREE_MODULE_IMPRESSION = "valdore_choisir_imprimante";

// The entry point: shows the print dialog on the range (the user may change it, and the copies)
// for the orientation asked. True with choix.appareil set when the user chose a printer, true
// with choix.appareil null when the user cancelled; false with erreur set when there is no
// printer.
using FonctionVersionModuleImpression = int (*)();
using FonctionChoisirImprimante = bool (*)(bool paysage, PlageImpression& plage,
                                           ImprimanteChoisie& choix, std::string& erreur);

}  // namespace valdore
