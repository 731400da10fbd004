// The printing module is loaded on the first print, from beside the program or the build tree;
// a folder without it, or with a file that is not this build's module, is passed over, and
// when no folder serves the print fails with an error that names the module (the document
// window shows it as the printer's error) instead of crashing.
#include "build_paths.h"
#include "platform/qt/qt_printing.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace valdore {
namespace {

const std::string FICHIER_MODULE =
    std::string(VALDORE_MODULES_DIR) + "/lib" + NOM_MODULE_IMPRESSION + ".so";

TEST(ModuleImpression, FoundInTheBuildTreeFromTheDefaultFolders) {
  const std::vector<std::string> dossiers = dossiers_module_impression();
  ASSERT_FALSE(dossiers.empty());
  EXPECT_EQ(dossiers.back(), VALDORE_MODULES_DIR);
  EXPECT_NE(charger_module_impression(dossiers), nullptr);
}

TEST(ModuleImpression, FoundBesideTheProgramAsAnInstallationLaysIt) {
  essai::DossierTemporaire programme;
  std::filesystem::copy_file(FICHIER_MODULE,
                             programme / ("lib" + std::string(NOM_MODULE_IMPRESSION) + ".so"));
  EXPECT_NE(charger_module_impression({programme.chemin()}), nullptr);
}

TEST(ModuleImpression, FoldersWithoutTheModuleOrWithAnotherFileArePassedOver) {
  essai::DossierTemporaire vide, autre;
  essai::poser(autre / ("lib" + std::string(NOM_MODULE_IMPRESSION) + ".so"), "not a library");
  EXPECT_NE(charger_module_impression({vide.chemin(), autre.chemin(), VALDORE_MODULES_DIR}),
            nullptr);
}

TEST(ModuleImpression, NoFolderServingIsAnErrorNamingTheModule) {
  essai::DossierTemporaire vide, autre;
  essai::poser(autre / ("lib" + std::string(NOM_MODULE_IMPRESSION) + ".so"), "not a library");
  for (const std::vector<std::string>& dossiers :
       {std::vector<std::string>{}, {vide.chemin()}, {vide.chemin(), autre.chemin()}}) {
    try {
      charger_module_impression(dossiers);
      ADD_FAILURE() << "loaded from " << dossiers.size() << " folder(s) without the module";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(NOM_MODULE_IMPRESSION), std::string::npos) << e.what();
    }
  }
  // The print service raises it as the printer's error, and a later print tries again.
  ImpressionQt impression;
  impression.chercher_module_dans({vide.chemin()});
  PlageImpression plage;
  EXPECT_THROW(impression.imprimante(false, plage), std::runtime_error);
  EXPECT_THROW(impression.imprimante(true, plage), std::runtime_error);
}

}  // namespace
}  // namespace valdore
