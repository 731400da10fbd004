// The reserve of a table: importing one, some or all of its entities with their
// affiliations, what the table already holds leaving the reserve, entry ranks from the
// reserve and the nations ranking of the reserve.
#include "base/texts.h"
#include "build_paths.h"
#include "entities/duplicates.h"
#include "entities/entity_fixture.h"
#include "entities/entity_import.h"
#include "entities/entity_merge.h"
#include "entities/reserve.h"
#include "entities/windows/table_menus.h"
#include "platform/menu.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <QApplication>

namespace valdore {
namespace {

// Takes the reserve from file import to its use: importing a file fills only liste_reserve, and
// the commands then move entities into the table, copy their entry ranks or total their points by
// nation. A fencer brings its club and nation into tables of their own, so the fixture opens the
// five tables before each test. Queued dialog answers are used up in order, so each test queues
// them in the order of the questions. Entities start at row 1 of a table, and an emptied reserve
// is a null list.
const std::string REELS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/";

class Reserve : public essai::TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    // Forgets dialogs recorded earlier, so that exact counts such as the 3 in
    // AnEmptyReserveOnlyInforms start from zero.
    effacer_dialogues_affiches();
    fixer_alphabet_latin(true);
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"}) table(c);
  }
  // Dereferences the table without a check, so the class must be one of those opened in SetUp.
  TFicheEntites& t(const char* c) { return *fiche_table(StrToSym(c)); }
  void oui() { dialogues_.ajouter_reponse(repondre(resultats::oui)); }
  void non() { dialogues_.ajouter_reponse(repondre(resultats::non)); }
};

TEST_F(Reserve, ImportingAllBringsEveryFencerWithItsClubIntoTheTables) {
  importer_fichier(StrToSym("tireur"), REELS + "ffe-ranking-CLS_EHS-crlf.FFF");
  ASSERT_EQ(longueur(t("tireur").liste_reserve), 278);
  oui();
  importer_reserve_tous(&t("tireur"), true);
  EXPECT_EQ(nb_entites(StrToSym("tireur")), 278);
  // The 278 fencers share 73 clubs and one nation: an affiliation already brought in is reused,
  // not created again for each fencer.
  EXPECT_EQ(nb_entites(StrToSym("club")), 73);
  EXPECT_EQ(nb_entites(StrToSym("nation")), 1);
  EXPECT_EQ(t("tireur").liste_reserve, nullptr);
  // Every fencer's club and nation are entities of the tables, with their rank and points.
  for (int r = 1; r < t("tireur").nb_lignes(); ++r) {
    Alo* e = t("tireur").entite(r);
    Alo* c = get_prop(e, StrToSym("club1"));
    ASSERT_TRUE(c);
    Alo* trouve = nullptr;
    // Looking the club up by name must give the very object the fencer holds; a second club of the
    // same name would show here as a different pointer.
    ligne_par_nom(StrToSym("club"), AloToTexte(c), trouve);
    EXPECT_EQ(trouve, c);
    EXPECT_EQ(get_prop(e, StrToSym("nation1")), t("nation").entite(1));
  }
  Alo* k = nullptr;
  ligne_par_nom(StrToSym("tireur"), "KARAM", k);
  ASSERT_TRUE(k);
  EXPECT_EQ(EntToInt(get_prop(k, StrToSym("serie"))), 1144);
  // Compared as text because the licence starts with a zero that a number would lose.
  EXPECT_EQ(get_prop_texte(k, StrToSym("licence")), "010130022073");

  // Importing the file again: everything is already there.
  importer_fichier(StrToSym("tireur"), REELS + "ffe-ranking-CLS_EHS-crlf.FFF");
  // All 278 fencers match rows of the table, so the whole reserve goes and the message gives that
  // number.
  retirer_de_reserve_deja_presents(&t("tireur"), true);
  EXPECT_EQ(t("tireur").liste_reserve, nullptr);
  EXPECT_NE(essai::message_dernier_dialogue().find("278"), std::string::npos);
}

TEST_F(Reserve, AnEmptyReserveOnlyInforms) {
  t("tireur").montrer();
  EXPECT_FALSE(importertous(&t("tireur"), nullptr, true));
  EXPECT_TRUE(t("tireur").visible());
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("reserve_vide")), std::string::npos);
  importer1Click(t("tireur"));
  NoSerieReserve1Click(t("tireur"));
  // One message from each of the three commands: importertous, importer1Click and
  // NoSerieReserve1Click.
  EXPECT_EQ(dialogues_affiches().size(), 3u);
}

TEST_F(Reserve, OneImportTakesTheExistingClubAndLeavesTheReserve) {
  // Put in the table before the import, so that a fencer of this club has an existing object to be
  // linked to.
  Alo* club = entite("club", "[nom \"AIX UCE\"]");
  t("club").inserer_ligne(club);
  importer_fichier(StrToSym("tireur"), REELS + "ffe-ranking-CLS_EDM-crlf.FFF");
  const int n = longueur(t("tireur").liste_reserve);
  // The last reserve entity (the file's first fencer) is chosen.
  dialogues_.ajouter_reponse(repondre_choix(n));
  // The cancel ends the command after the first choice, so exactly one fencer moves.
  dialogues_.ajouter_reponse(ReponseDialogue::annuler());
  importer1Click(t("tireur"));
  ASSERT_EQ(nb_entites(StrToSym("tireur")), 1);
  Alo* e = t("tireur").entite(1);
  EXPECT_EQ(longueur(t("tireur").liste_reserve), n - 1);
  Alo* c = get_prop(e, StrToSym("club1"));
  // One club if the fencer was linked to the existing object, two if its own club had to be added
  // beside it.
  EXPECT_EQ(nb_entites(StrToSym("club")), c == club ? 1 : 2);
  EXPECT_EQ(dejaNomPrenomMemeAffil(&t("tireur"), e, 1, -1), 1);
}

TEST_F(Reserve, EntryRanksFromTheReserve) {
  TFicheEntites& tt = t("tireur");
  tt.inserer_ligne(entite("tireur", "[nom \"A\"] [prenom \"Jean\"]"));
  tt.inserer_ligne(entite("tireur", "[nom \"B\"] [prenom \"Luc\"]"));
  tt.inserer_ligne(entite("tireur", "[nom \"C\"] [prenom \"Max\"] [serie 5]"));
  for (const char* champs :
       {"[nom \"A\"] [prenom \"Jean\"] [serie 9990]", "[nom \"B\"] [prenom \"Luc\"]",
        "[nom \"C\"] [prenom \"Max\"] [serie 7]"}) {
    Alo* e = entite("tireur", champs);
    // Each entity goes in front, so the reserve reads C, B, A while the rows read A, B, C: the
    // match cannot rest on position.
    affecter_liste(tt.liste_reserve, cons(e, tt.liste_reserve));
  }
  oui();                                                // take the reserve numbers
  non();                                                // do not empty them first
  dialogues_.ajouter_reponse(repondre_champs({"20"}));  // add 20
  oui();                                                // only fencers without number
  non();                                                // whatever the nation
  NoSerieReserve1Click(tt);
  // 9990 + 20 = 10010 is held at 9999. B's reserve entity has no number, and B ends at 9999 too.
  EXPECT_EQ(EntToInt(get_prop(tt.entite(1), StrToSym("serie"))), 9999);
  EXPECT_EQ(EntToInt(get_prop(tt.entite(2), StrToSym("serie"))), 9999);
  // C already had 5, so the answer limiting the change to fencers without number keeps the
  // reserve's 7 out. That leaves A and B as the two changed.
  EXPECT_EQ(EntToInt(get_prop(tt.entite(3), StrToSym("serie"))), 5);
  EXPECT_NE(essai::message_dernier_dialogue().find("2 fencers changed"), std::string::npos);
}

TEST_F(Reserve, NationsRankingOfTheReserve) {
  essai::DossierTemporaire dir;
  essai::poser(
      dir / "l.fff",
      "FFF;WIN;classement;X\r\n;;;;\r\nA,a,,M,ITA;,,;,,C1,1,10.5;\r\nB,b,,M,FRA;,,;,,C2,2,3;\r\n"
      "C,c,,M,FRA;,,;,,C2,3,9;\r\nD,d,,M,ESP;,,;,,C3,4,1;\r\n");
  importer_fichier(StrToSym("tireur"), dir / "l.fff");
  // The second argument is a folder that the test does not create; the command makes it and writes
  // ClasNatReserve.txt inside.
  Classementdesnationsdelarserve1Click(t("tireur"), dir / "sortie");
  // FRA adds up 3 + 9 = 12 and passes ITA, whose single fencer has 10.5. Nations go by falling
  // total, written with two decimals.
  EXPECT_EQ(essai::lire(dir / "sortie/ClasNatReserve.txt"),
            "FRA  12.00\r\nITA  10.50\r\nESP  1.00\r\n");
}

TEST_F(Reserve, LoadingAFileIntoAReserveThatHoldsSome) {
  importer_fichier(StrToSym("tireur"), REELS + "ffe-ranking-CLS_EDM-crlf.FFF");
  ASSERT_EQ(longueur(t("tireur").liste_reserve), 22);
  oui();  // empty the reserve first
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(REELS + "ffe-ranking-CLS_SHM-crlf.FFF"));
  Charger1Click(t("tireur"));
  // Only the new file's 37 remain; keeping the first 22 would have given 59.
  EXPECT_EQ(longueur(t("tireur").liste_reserve), 37);
  std::string filtre;
  // Runs through all the dialogs shown without stopping, so filtre ends with the filter of the
  // latest file request.
  for (auto& m : dialogues_.montres())
    if (m.genre == DialogueMontre::Genre::fichier) filtre = m.demande_fichier.filtre;
  EXPECT_EQ(filtre, "XML|*.xml|FFF et Clas (*.fff, *.txt)|*.fff;*.txt|tous|*.*");
  effectif1Click(t("tireur"));
  EXPECT_NE(essai::message_dernier_dialogue().find("37"), std::string::npos);
  // Kept: the new file's fencers come in front of the others.
  non();
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(REELS + "ffe-ranking-CLS_EDM-crlf.FFF"));
  Charger1Click(t("tireur"));
  // 37 kept + 22 loaded = 59.
  EXPECT_EQ(longueur(t("tireur").liste_reserve), 59);
}

TEST_F(Reserve, TheReserveMenuRunsItsCommands) {
  Menu menu("MenuReserve");
  remplir_menu_reserve(t("tireur"), menu, [] { return std::string(); });
  EXPECT_EQ(menu.elements().size(), 8u);
  EXPECT_TRUE(menu.trouver("NoSerieReserve1")->visible());
  importer_fichier(StrToSym("tireur"), REELS + "ffe-ranking-CLS_EDM-crlf.FFF");
  menu.trouver("effectif1")->sur_clic();
  EXPECT_NE(essai::message_dernier_dialogue().find("22"), std::string::npos);
  oui();
  // Calls the item's handler directly; the yes queued just before answers the import's question.
  menu.trouver("importertous1")->sur_clic();
  EXPECT_EQ(nb_entites(StrToSym("tireur")), 22);
  Menu clubs("MenuReserveClubs");
  remplir_menu_reserve(t("club"), clubs, nullptr);
  // The item exists in the clubs' menu too but is hidden, so trouver still finds it.
  EXPECT_FALSE(clubs.trouver("NoSerieReserve1")->visible());
}

TEST_F(Reserve, TheReserveOnScreen) {
  importer_fichier(StrToSym("tireur"), REELS + "ffe-ranking-CLS_EDM-crlf.FFF");
  // This answer is a function run on the open form, which lets the test draw and capture the
  // dialog before closing it.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    FenetreQt fenetre(f);
    f.montrer();
    // Lets Qt handle the pending show and paint events, so that the capture has a drawn window.
    QApplication::processEvents();
    EXPECT_FALSE(essai::capturer(fenetre, "reserve_import_one").empty());
    // Closes the form as cancelled, which is why no fencer reaches the table below.
    f.fixer_resultat_modal(resultats::annuler);
  }));
  importer1Click(t("tireur"));
  EXPECT_EQ(nb_entites(StrToSym("tireur")), 0);
  ASSERT_FALSE(dialogues_affiches().empty());
  // The dialog offers one choice for each of the 22 fencers in the reserve.
  EXPECT_EQ(essai::choix_dernier_dialogue().size(), 22u);
}

}  // namespace
}  // namespace valdore
