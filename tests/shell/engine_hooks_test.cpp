// What the program answers the engine beyond the journey: which files are table files, the
// table files deleted when the formula changes (and only they), the open competition's folder
// given to the tables, the line-up of a team counted by the entity code, the matches waiting
// for the main computer's acknowledgement.
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "network/result_sender.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "pools/barrage.h"
#include "pools/windows/barrage_form.h"
#include "program_start.h"
#include "shell/engine_hooks.h"
#include "support/temp_folder.h"
#include "tables/formula_access.h"
#include "tables/table_store.h"
#include "ui/dialog_window.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(CrochetsProgramme, TableFilesAreKnownByTheirNames) {
  const std::pair<const char*, bool> cas[] = {
      {"tableaua32.txt", true},   {"TableauB16.TXT", true},      {"tableauSuite2.txt", true},
      {"tableaua.txt", false},    {"tableau32.txt", true},       {"tableaua32.txt.bak", false},
      {"tableau.a32.txt", false}, {"clastab_init_a.txt", false}, {"pouleT1P2.txt", false},
      {"tableauax.txt", false},
  };
  for (const auto& [nom, attendu] : cas) EXPECT_EQ(est_fichier_tableau(nom), attendu) << nom;
}

TEST(CrochetsProgramme, TheTableFilesOfTheOpenFolderAreDeletedAndNothingElse) {
  essai::DossierTemporaire d;
  raz_etat_poste();
  dossiers_competition().competition = d.chemin();
  for (const char* f :
       {"tableaua32.txt", "tableaua16.txt", "tireur.txt", "clastab_initial.txt", "tableau.txt"})
    essai::poser(d / f, "x");
  effacement_clastab_prov_demande() = false;
  EXPECT_EQ(detruire_fichiers_tableaux(), 2);
  EXPECT_FALSE(fichier_existe(d / "tableaua32.txt"));
  EXPECT_FALSE(fichier_existe(d / "tableaua16.txt"));
  for (const char* f : {"tireur.txt", "clastab_initial.txt", "tableau.txt"})
    EXPECT_TRUE(fichier_existe(d / f)) << f;
  EXPECT_TRUE(effacement_clastab_prov_demande());
  // An auxiliary station never deletes the main computer's files.
  essai::poser(d / "tableaua8.txt", "x");
  fixer_mode_auxiliaire(true);
  EXPECT_EQ(detruire_fichiers_tableaux(), 0);
  EXPECT_TRUE(fichier_existe(d / "tableaua8.txt"));
  // The tables read and write in the folder the competition module keeps.
  CrochetsProgramme c;
  EXPECT_EQ(c.dossier_competition(), d.chemin());
  raz_etat_poste();
  effacement_clastab_prov_demande() = false;
  dossiers_competition() = DossiersCompetition{};
  EXPECT_EQ(c.dossier_competition(), "");
}

// A tie at a table's cut is settled in the barrage dialog of the pools, as the program
// installs it.
// The tables read again on an auxiliary keep a match whose result this station sent and still
// waits to see acknowledged: the program's hook answers from the result sender's register.
TEST(CrochetsProgramme, AMatchWaitsForItsAcknowledgementWhileTheRegisterHoldsIt) {
  raz_etat_poste();
  CrochetsProgramme c;
  envoi_resultats().termines_sans_ak = {"<Match PoulTab=\"a16\" Numero=\"2\"/>"};
  EXPECT_FALSE(c.match_en_attente_accuse(StrToSym("a16"), 2)) << "a main computer waits for none";
  fixer_mode_auxiliaire(true);
  EXPECT_TRUE(c.match_en_attente_accuse(StrToSym("a16"), 2));
  EXPECT_FALSE(c.match_en_attente_accuse(StrToSym("a16"), 3));
  EXPECT_FALSE(c.match_en_attente_accuse(StrToSym("a8"), 2));
  envoi_resultats().termines_sans_ak.clear();
  EXPECT_FALSE(c.match_en_attente_accuse(StrToSym("a16"), 2));
  raz_etat_poste();
}

TEST(CrochetsProgramme, ATieAtATablesCutOpensTheBarrageDialog) {
  essai::ProgrammeDemarre programme;
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  dialogues.ajouter_reponse(repondre(resultats::ok));  // the caption, as information
  dialogues.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& b = dynamic_cast<TFicheBarrage&>(f);
    ASSERT_EQ(b.ListBox1.nombre(), 2);
    b.ListBox1.cliquer_par_utilisateur(1);
    b.BtnOUT.cliquer();
    b.btnok.cliquer();
  }));
  Alo* lignes = nullptr;
  const int rangs[] = {4, 2, 2, 1};
  for (int r : rangs) {
    Alo* e = creer_objet();
    put_prop(e, StrToChaine("T" + std::to_string(r)), sym_nom());
    lignes = cons(liste3(StrToSym("q"), IntToEnt(r), e), lignes);
  }
  bool ok = false;
  EXPECT_EQ(traiter_barrage(false, lignes, ok, StrToSym("q"), StrToSym("x"), "non_exemptes",
                            "exempte", "barrage", 2),
            2);
  EXPECT_TRUE(ok);
  ASSERT_FALSE(dialogues.montres().empty());
  EXPECT_EQ(dialogues.dernier().nom_fiche, "TFicheBarrage");
  int exemptes = 0;
  for (Alo* c = lignes; consp(c); c = cdr(c)) exemptes += nieme(car(c), 0) == StrToSym("x");
  EXPECT_EQ(exemptes, 2);
  liberer(lignes);
}

TEST(CrochetsProgramme, ProgressTextsAreCutIntoLines) {
  EXPECT_EQ(lignes_progression("A32 : 3 matches\r\rA16\nfin\r\n"),
            (std::vector<std::string>{"A32 : 3 matches", "A16", "fin"}));
  EXPECT_TRUE(lignes_progression("").empty());
}

}  // namespace
}  // namespace valdore
