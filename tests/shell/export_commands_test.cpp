// The export items of the main window's file menu, triggered through the Qt menu as a user
// would: the competition XML base of all entities, of the present ones, and the result file
// in the layout chosen among four. The target path is the competition's timing-system path,
// so that no file dialog opens; the layout choice is answered by a scripted port.
#include "entities/entity_fixture.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "shell/export_commands.h"
#include "shell/main_window.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <QAction>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace valdore {
namespace {

class CommandesExport : public essai::TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    charger_competition(essai::dossier_competition_essai());
    Alo* l = liste_entites(StrToSym("tireur"));
    for (Alo* c = l; consp(c); c = cdr(c)) put_prop(car(c), sym_vrai(), StrToSym("dans_compe"));
    liberer_cellules(l);
    put_prop(competition_, StrToChaine(dossier_ / "sortie.xml"), StrToSym("path_swisstiming"));
  }
  // Triggers the item of the export menu through its Qt action; the file written.
  std::string declencher(TFicheAppli& f, FenetreQt& fen, const char* nom) {
    ElementMenu* e = f.Fichier1->trouver(nom);
    EXPECT_TRUE(e) << nom;
    if (!e) return std::string();
    QAction* a = fen.action_de(*e);
    EXPECT_TRUE(a) << nom;
    if (a) a->trigger();
    const std::string t = essai::lire(dossier_ / "sortie.xml");
    EXPECT_EQ(
        std::system(("xmllint --noout '" + dossier_ / "sortie.xml" + "' 2>/dev/null").c_str()), 0)
        << nom;
    std::remove((dossier_ / "sortie.xml").c_str());
    return t;
  }
  essai::DossierTemporaire dossier_;
  essai::GardeServices garde_;
};

TEST_F(CommandesExport, TheFileMenuWritesTheXmlBasesAndTheResultFile) {
  TFicheAppli f(false);
  FenetreQt fen(f);
  installer_commandes_export(f);
  f.montrer();
  // The items stand before "Quitter", captioned from the texts.
  ElementMenu* item = f.Fichier1->trouver("BaseCompetitionTous");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->legende(), texte_maj("base_xml_tous"));
  EXPECT_EQ(&f.Fichier1->element(f.Fichier1->nombre() - 1), f.Quitter1);
  for (const char* nom :
       {"toustiravecseries1", "enliceavecrangs1", "clasgeneavecrangs1", "Crerunfichier1",
        "Complterunfichier1", "FicSwissTimingMTS600", "Extraction1", "ClassementNations1"}) {
    ElementMenu* e = f.Fichier1->trouver(nom);
    ASSERT_TRUE(e) << nom;
    EXPECT_NE(fen.action_de(*e), nullptr) << nom;
    EXPECT_EQ(e->legende().find('?'), std::string::npos) << e->legende();
  }

  std::string t = declencher(f, fen, "BaseCompetitionTous");
  EXPECT_NE(t.find("<!DOCTYPE BaseCompetitionIndividuelle>"), std::string::npos);
  EXPECT_NE(t.find("Nom=\"M\xDCLLER\""), std::string::npos);  // absent, but in the base of all
  t = declencher(f, fen, "BaseCompetitionPresents");
  EXPECT_NE(t.find("Nom=\"DUPONT\""), std::string::npos);
  EXPECT_EQ(t.find("Nom=\"M\xDCLLER\""), std::string::npos);

  // The result file: the second choice is "XML FIE 2019".
  installer_interaction(&essai::port_scripte());
  essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::choisir(2));
  t = declencher(f, fen, "FicTransXML1");
  EXPECT_NE(t.find(" - XML FIE 2019 -->"), std::string::npos);
  EXPECT_NE(t.find("<Phases>"), std::string::npos);
  installer_interaction(nullptr);
}

// An export that the disk cannot take is told with the file and the reason, never taken for
// done; the same export is written once there is room again.
TEST_F(CommandesExport, AnExportThatCannotBeWrittenIsToldWithTheFileAndTheReason) {
  TFicheAppli f(false);
  FenetreQt fen(f);
  installer_commandes_export(f);
  f.montrer();
  installer_interaction(&essai::port_scripte());
  essai::port_scripte().effacer();
  QAction* a = fen.action_de(*f.Fichier1->trouver("BaseCompetitionTous"));
  ASSERT_TRUE(a);
  fixer_defaillance_ecriture(1, true);
  a->trigger();
  fixer_defaillance_ecriture(0);
  const std::string chemin = dossier_ / "sortie.xml";
  EXPECT_FALSE(fichier_existe(chemin));
  ASSERT_FALSE(essai::port_scripte().posees().empty());
  const std::string dit = essai::port_scripte().posees().back().texte;
  EXPECT_NE(dit.find(chemin), std::string::npos) << dit;
  EXPECT_NE(dit.find(std::strerror(ENOSPC)), std::string::npos) << dit;
  essai::port_scripte().effacer();
  a->trigger();
  EXPECT_TRUE(fichier_existe(chemin));
  installer_interaction(nullptr);
}

}  // namespace
}  // namespace valdore
