// The nations ranking window on the offscreen screen: a folder of result files loaded, the
// method chosen by a click on its radio button, the ranking made by a click on its button,
// the page written where the save dialog says, the result lines beside it, and the titles
// kept in the folder when the window closes. The dialogs answer from a script.
#include "platform/dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/service_guard.h"
#include "tables/rank_lists.h"
#include "tables/table_fixture.h"
#include "tables/windows/nations_window.h"
#include "ui/dialog_window.h"

#include <QApplication>
#include <QPushButton>

#include <cstdlib>

namespace valdore {
namespace {

class FenetreNations : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    installer_interaction_fenetre();  // the file dialogs go through the window
    installer_dialogues(&dialogues_);
  }
  void TearDown() override {
    installer_dialogues(nullptr);
    CompetitionEssai::TearDown();
  }
  void resultat(const std::string& nom, const std::vector<std::pair<std::string, int>>& entrees) {
    std::string t =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<!DOCTYPE CompetitionIndividuelle>\r\n"
        "<CompetitionIndividuelle TitreCourt=\"" +
        nom + "\" >\r\n  <Tireurs>\r\n";
    int k = 0;
    for (const auto& [nation, rang] : entrees) {
      ++k;
      t += "    <Tireur ID=\"" + std::to_string(k) + "\" Nom=\"N" + std::to_string(k) +
           "\" Nation=\"" + nation + "\" Classement=\"" + std::to_string(rang) + "\" />\r\n";
    }
    t += "  </Tireurs>\r\n</CompetitionIndividuelle>\r\n";
    essai::poser(resultats_ / (nom + ".xml"), t);
  }
  DialoguesEnregistres dialogues_;
  essai::DossierTemporaire resultats_;
  essai::GardeServices garde_;
};

TEST_F(FenetreNations, ButtonsMakeTheRankingAndWriteThePage) {
  resultat("c1", {{"FRA", 1}, {"ITA", 2}, {"GER", 3}, {"FRA", 3}});
  resultat("c2", {{"ITA", 1}, {"FRA", 2}, {"GER", 3}});
  TFicheClasNat f;
  FenetreQt fen(f);
  f.ouvrir();
  EXPECT_FALSE(f.MemoEntete.visible());
  f.charger_dossier(resultats_.chemin());
  EXPECT_EQ(f.fichiers().size(), 2u);
  EXPECT_TRUE(f.MemoEntete.visible());
  EXPECT_EQ(f.MemoEntete.lignes()[1], "GRAND PRIX DES NATIONS");
  EXPECT_EQ(f.MemoEntete.lignes()[2], "Temporary ranging after 2 competitions");
  // The medals, chosen by a click: the method panel goes.
  f.RadioGroupType.choisir_par_utilisateur(1);
  QApplication::processEvents();
  EXPECT_FALSE(f.RadioMethode.visible());
  EXPECT_EQ(f.MemoEntete.lignes()[1], "MEDAL RANKING");
  const std::string page = resultats_ / "ClasNations.htm";
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(page));
  auto* b = qobject_cast<QPushButton*>(fen.widget_de(f.Button1));
  ASSERT_NE(b, nullptr);
  b->click();
  QApplication::processEvents();
  const std::string html = essai::lire(page);
  ASSERT_FALSE(html.empty());
  EXPECT_NE(html.find("<h3><b>MEDAL RANKING</b></h3>"), std::string::npos);
  // FRA: a gold, a silver and a bronze; ITA a gold and a silver.
  EXPECT_NE(html.find("<td>&nbsp;1&nbsp;</td><td>&nbsp;1&nbsp;</td><td>&nbsp;1&nbsp;</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(essai::lire(resultats_ / "ClasNations.txt").find("(FRA 10101 1"), std::string::npos);
  // A count outside 1 to 10 makes nothing.
  f.Edit1.fixer_saisie("11");
  b->click();
  QApplication::processEvents();
  ASSERT_EQ(f.Memo1.nombre_lignes(), 1u);
  EXPECT_EQ(f.Memo1.lignes()[0], "Mauvais nombre de tireurs, mettre entre 1 et 10");
  f.fermer();
  EXPECT_NE(essai::lire(resultats_ / "titresClasNations.txt").find("MEDAL RANKING"),
            std::string::npos);
}

}  // namespace
}  // namespace valdore
