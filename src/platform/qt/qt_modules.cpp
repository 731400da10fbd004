/*
 * Resolves an entry point from a shared library by trying the given folders in order, collecting
 * one reason per folder that fails, so that the final exception can explain them all.
 */
#include "platform/qt/qt_modules.h"

#include "build_paths.h"
#include "platform/qt/qt_texts.h"

#include <QCoreApplication>
#include <QLibrary>

#include <memory>
#include <stdexcept>

namespace valdore {

std::vector<std::string> dossiers_modules() {
  std::vector<std::string> d;
  // applicationDirPath needs a QCoreApplication; called before one exists, the list holds the
  // build folder alone.
  if (QCoreApplication::instance())
    d.push_back(depuis_qstring(QCoreApplication::applicationDirPath()));
  d.push_back(VALDORE_MODULES_DIR);
  return d;
}

void* charger_entree_module(const std::vector<std::string>& dossiers, const char* nom,
                            const char* entree_version, int version, const char* entree,
                            const std::string& description) {
  using FonctionVersion = int (*)();
  std::string raisons;
  for (const std::string& dossier : dossiers) {
    // Kept loaded to the end of the program: what it made stays in use.
    auto module = std::make_unique<QLibrary>(vers_qstring(dossier + "/" + nom));
    if (!module->load()) {
      raisons += "\n  " + depuis_qstring(module->errorString());
      continue;
    }
    auto v = reinterpret_cast<FonctionVersion>(module->resolve(entree_version));
    void* e = reinterpret_cast<void*>(module->resolve(entree));
    // v is called only once both entries resolve, since the test stops at the first failure; a
    // library lacking either one is refused without its version entry being run.
    if (!v || !e || v() != version) {
      raisons += "\n  " + depuis_qstring(module->fileName()) + ": not this build's module";
      module->unload();
      continue;
    }
    module.release();
    return e;
  }
  throw std::runtime_error("the " + description + " module " + nom + " cannot be loaded:" +
                           (raisons.empty() ? " no folder to look in" : raisons));
}

}  // namespace valdore
