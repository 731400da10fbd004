// The serial module is loaded when a line is first opened, from beside the program or the build
// tree; a folder with a file that is not this build's module is passed over, and when no folder
// serves, the error names the module.
#include "build_paths.h"
#include "platform/qt/qt_modules.h"
#include "platform/qt/serial_module.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace valdore {
namespace {

const FonctionsModuleSerie* charger(const std::vector<std::string>& dossiers) {
  auto entree = reinterpret_cast<FonctionFonctionsSerie>(
      charger_entree_module(dossiers, NOM_MODULE_SERIE, ENTREE_VERSION_MODULE_SERIE,
                            VERSION_MODULE_SERIE, ENTREE_MODULE_SERIE, "serial line"));
  return entree();
}

TEST(ModuleSerie, FoundInTheBuildTreeOrBesideTheProgramAndItsLinesWork) {
  const FonctionsModuleSerie* f = charger(dossiers_modules());
  ASSERT_NE(f, nullptr);
  essai::DossierTemporaire programme, autre;
  const std::string fichier = "lib" + std::string(NOM_MODULE_SERIE) + ".so";
  std::filesystem::copy_file(std::string(VALDORE_MODULES_DIR) + "/" + fichier, programme / fichier);
  essai::poser(autre / fichier, "not a library");
  EXPECT_NE(charger({autre.chemin(), programme.chemin()}), nullptr);
  // A line of the module: closed until opened, and a missing device is refused with a reason.
  LigneModuleSerie* ligne = f->creer(nullptr, nullptr);
  EXPECT_FALSE(f->ouverte(ligne));
  EXPECT_FALSE(f->ecrire(ligne, "x"));
  ReglagesPortSerie r;
  r.port = programme / "pas_de_port";
  std::string raison;
  EXPECT_FALSE(f->ouvrir(ligne, r, raison));
  EXPECT_FALSE(raison.empty());
  f->detruire(ligne);
}

TEST(ModuleSerie, NoFolderServingIsAnErrorNamingTheModule) {
  essai::DossierTemporaire vide;
  try {
    charger({vide.chemin()});
    ADD_FAILURE() << "loaded from a folder without the module";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(NOM_MODULE_SERIE), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace valdore
