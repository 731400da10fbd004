// The documents of the pools phase of a 50-fencer competition as the pools window's items
// make them (the phase document commands, through the real document services and engine),
// written as PDF and PNG, checked with qpdf and pdfinfo and compared with their reviewed
// pictures (their PNG pictures, drawn offscreen, left in the test output folder): the pool
// sheets, the pools document and an ongoing team match of a table of 16 teams.
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/symbol_lookup.h"
#include "pdf_check.h"
#include "platform/qt/qt_printing.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/pool_store.h"
#include "sheet_fixture.h"
#include "tables/table_documents.h"
#include "tables/table_model.h"

namespace valdore {
namespace {

class CommandesPhasePdf : public essai::FeuillesEssai {
 protected:
  void SetUp() override {
    FeuillesEssai::SetUp();
    installer_service_impression(&impression_qt());
    put_prop(formule_, sym("en_cours"), sym("etatTour"));
  }
  void TearDown() override {
    for (const char* m : {"feuille_poule", "modele_poule_resu", "rencontre"})
      setqq(sym(m), nullptr);
    installer_service_impression(nullptr);
    FeuillesEssai::TearDown();
  }
  // Round 1 of 7 pools of the 50 fencers (pools of 8 and 7) on pistes 1 to 7, with referees.
  void sept_poules() {
    tireurs_ = tireurs(50);
    Alo* tour = tour_de_poules_no(1);
    ASSERT_NE(tour, nullptr);
    put_prop(tour, IntToEnt(7), sym("nombre_poules"));
    put_prop(tour, IntToEnt(8), sym("entites_par_poule"));
    for (int p = 0; p < 7; ++p) {
      std::vector<Alo*> membres;
      for (int k = p; k < 50; k += 7) membres.push_back(tireurs_[static_cast<size_t>(k)]);
      Alo* x = poule_de(p + 1, membres);
      put_prop(x, StrToChaine(std::to_string(p + 1)), sym("piste_no"));
      put_prop(
          x, garder(StrToAlo("{[nom \"ARBITRE " + std::to_string(p + 1) + "\"] [prenom \"Lea\"]}")),
          sym("arbitre"));
      grille_poule(x);
    }
  }
  std::vector<Alo*> tireurs_;
};

TEST_F(CommandesPhasePdf, ThePoolSheetsOfTheRoundFromThePoolsWindowItem) {
  sept_poules();
  ASSERT_TRUE(commande_document_poules("MenuFeuillesPoulesADefinir"));
  EXPECT_EQ(moteur().typedoc, "poule_sheets");
  EXPECT_EQ(moteur().nbpages, 7);
  essai::verifier_pdf("phase_pool_sheets");
}

TEST_F(CommandesPhasePdf, ThePoolsDocumentOfTheRoundFromThePoolsWindowItem) {
  sept_poules();
  // The columns chosen the last time in the pools dialog, kept on the shared model.
  put_prop(
      modele_partage("modele_poule_resu"),
      StrToAlo(
          "(marge_gche nomprenom club1 grille_feuille marge1 vic_match indice td rang marge2)"),
      sym("champs_info_select"));
  ASSERT_TRUE(commande_document_poules("PouleEtClasADefinir"));
  EXPECT_EQ(moteur().typedoc, "poule");
  EXPECT_EQ(get_prop_texte(val_symbole(sym("modele_poule_resu")), sym("le_sous_titre")),
            texte_maj("poules") + ", " + message_args("tour_no", {IntToEnt(1)}));
  essai::verifier_pdf("phase_pools");
}

TEST_F(CommandesPhasePdf, AnOngoingTeamMatchOfATableOf16TeamsFromTheTablesWindowItem) {
  equipes(false, 16);
  Alo* a16 = tableau_de("a16", 16, equipes_);
  put_prop(match_no(a16, 1),
           garder(liste1(garder(StrToAlo("{[nom \"ARBITRE\"] [prenom \"Lea\"]}")))),
           sym("arbitre"));
  // The tables window's team-match dialog: match 1 of the table of 16.
  DialoguesDocumentsTableaux d;
  d.choisir_rencontres = [](Alo* m) {
    put_prop(m, sym("a16"), sym("PoulTab"));
    put_prop(m, IntToEnt(1), sym("de"));
    put_prop(m, IntToEnt(1), sym("a"));
    return true;
  };
  installer_dialogues_documents_tableaux(d);
  ASSERT_TRUE(commande_document_tableaux("Rencontreencours1"));
  EXPECT_EQ(moteur().typedoc, "team_sheets");
  ASSERT_EQ(longueur(moteur().les_entites_a_imp), 1);
  EXPECT_EQ(nieme(car(moteur().les_entites_a_imp), 1), match_no(a16, 1));
  essai::verifier_pdf("phase_team_match");
}

}  // namespace
}  // namespace valdore
