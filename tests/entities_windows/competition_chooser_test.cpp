// The chooser of one competition of a multi-competition base, as start-up installs it behind
// the XML writer: TOUTES first and preselected, then the identifiers; the choice or "tous".
#include "entities/competition_xml_writer.h"
#include "entities/entity_fixture.h"
#include "entities/windows/competition_chooser.h"
#include "lang/objects.h"

namespace valdore {
namespace {

class ChoixCompetition : public essai::TablesEssai {};

TEST_F(ChoixCompetition, TheDialogOffersAllThenEachCompetitionAndGivesTheChoice) {
  TFicheEntites& t = table("tireur");
  for (const char* id : {"EPEE-H", "SABRE-D", "EPEE-H", " "})
    ajouterEntite(&t, entite("tireur", std::string("[nom \"X\"] [idcompetition \"") + id + "\"]"),
                  false);
  installer_choix_competition_multi(choisir_competition_dans_fiche);
  // index chosen in the combo -> the answer
  const std::vector<std::pair<int, std::string>> cas = {{2, "SABRE-D"}, {1, "EPEE-H"}, {0, "tous"}};
  for (const auto& [indice, attendu] : cas) {
    std::vector<std::string> offerts;
    int preselection = -1;
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&, indice = indice](Fiche& f) {
      auto& d = dynamic_cast<TFicheChargt&>(f);
      EXPECT_EQ(d.legende(), "FicheChargt");
      preselection = d.ComboCompetition.indice();
      offerts = d.ComboCompetition.elements();
      d.ComboCompetition.fixer_indice(indice);
      d.BtnOK.cliquer();
    }));
    EXPECT_EQ(choisir_competition_multi(), attendu) << indice;
    EXPECT_EQ(preselection, 0);
    EXPECT_EQ(offerts, (std::vector<std::string>{"TOUTES", "EPEE-H", "SABRE-D"}));
  }
  installer_choix_competition_multi(nullptr);
  // Without the window, every competition.
  EXPECT_EQ(choisir_competition_multi(), "tous");
}

}  // namespace
}  // namespace valdore
