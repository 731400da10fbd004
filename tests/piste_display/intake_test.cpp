// The frame intake of the piste display: what each frame stores in the piste state, which
// frames are refused or ignored, and what the intake asks of the program (redraw, slide
// show, logo).
#include "display_support/display_log.h"
#include "display_support/display_strings.h"
#include "frames.h"
#include "piste_display/piste_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

using essai::Bout;
using essai::trame;

// Sends text frames to an IntakePiste and checks what it stored in the state and what it asked of
// the program. A Banc holds the state and settings given to the intake, and callbacks that record
// each request instead of drawing or showing anything. A test usually sends a base frame, changes
// a few fields of the same Bout and sends it again, since the intake reacts to what differs from
// the state it already holds. Counters and lists add up over the life of a Banc, so expected
// numbers include the earlier frames.
struct Banc {
  EtatPiste etat;
  ReglagesPiste reglages;
  int redessins = 0, arrets = 0, departs = 0;
  std::vector<std::string> rejets, modes;
  // Stands for the slide show being on screen: the start and stop callbacks set it and the intake
  // reads it back, so a start or stop changes how the next frame is handled.
  bool diapo = false;
  essai::DossierTemporaire logs;
  // The callbacks keep the address of this Banc, so it must not be copied or moved. The clock
  // stands still at 1000, the value expected in derniere_activite.
  IntakePiste intake{
      etat, reglages,
      ActionsIntake{
          .console = nullptr,
          .rejet = [this](const std::string& r, const std::string&) { rejets.push_back(r); },
          .diaporama_visible = [this] { return diapo; },
          .arreter_diaporama = [this] { ++arrets, diapo = false; },
          .demarrer_diaporama = [this] { ++departs, diapo = true; },
          .redessiner = [this] { ++redessins; },
          .changer_mode = [this](const std::string& m) { modes.push_back(m); },
          .maintenant_ms = [] { return int64_t{1000}; }}};
  // The log folder is shared by the whole program and a second Banc moves it to its own, so a test
  // must read the log before it makes another one.
  Banc() { fixer_dossier_journal_2(logs.chemin()); }
  void recevoir(const std::string& t) { intake.traiter_message_cyrano(t); }
};

TEST(IntakePiste, AFullFrameFillsThePisteState) {
  Banc b;
  Bout f;
  // The third field of a next-fencer block is the count of relay touches: here 12 for the right
  // side, and x for the left, which is not a number.
  f.suivant_d = "-|-|12|";
  f.suivant_g = "MARTIN Paul|BEL|x|";
  b.recevoir(trame(f));
  const EtatPiste& e = b.etat;
  EXPECT_TRUE(e.est_efp11);
  EXPECT_EQ(e.piste, "3");
  EXPECT_EQ(e.compe, "EPEE-H");
  EXPECT_TRUE(e.poule_numerique);
  EXPECT_EQ(e.chrono, "2:15.30");
  EXPECT_EQ(e.droite.nom, "DUPONT Jean");
  EXPECT_EQ(e.droite.nation, "FRA");
  EXPECT_EQ(e.gauche.carton_rouge, "2");
  EXPECT_EQ(e.gauche.lampe, "1");
  EXPECT_TRUE(e.nations_codees);
  EXPECT_EQ(e.suivant_droite_nom, "-");
  EXPECT_EQ(e.droite.touches_relais, "12");
  EXPECT_EQ(e.suivant_gauche_nom, "MARTIN Paul");
  EXPECT_EQ(e.gauche.touches_relais, "") << "a relay count with a letter is not stored";
  EXPECT_EQ(e.derniere_activite, 1000);
  EXPECT_EQ(b.redessins, 1);
}

// Each row: what the second frame changes, and what the intake does with it.
TEST(IntakePiste, SecondFrameTable) {
  struct Cas {
    const char* nom;
    void (*changer)(Bout&);
    int redessins;  // after both frames
    std::string nom_droite, score_droite, jaune_droite;
  };
  // The first frame draws once, so 1 means the second drew nothing and 2 means it was taken and
  // drawn. Rows with an empty name or score also move the stopwatch, as a kept value alone would
  // change nothing to draw. The shortened name is the first 20 characters of the one sent.
  const Cas cas[] = {
      {"same frame again", [](Bout&) {}, 1, "DUPONT Jean", "3", "1"},
      {"stopwatch only", [](Bout& f) { f.chrono = "2:14.00"; }, 2, "DUPONT Jean", "3", "1"},
      {"empty name keeps the name",
       [](Bout& f) {
         f.nom_d = "";
         f.chrono = "1:00";
       },
       2, "DUPONT Jean", "3", "1"},
      {"empty score keeps the score",
       [](Bout& f) {
         f.score_d = "";
         f.chrono = "1:00";
       },
       2, "DUPONT Jean", "3", "1"},
      {"empty card clears the card", [](Bout& f) { f.jaune_d = ""; }, 2, "DUPONT Jean", "3", ""},
      {"name cut to the maximum size", [](Bout& f) { f.nom_d = "DUPONT-LEFEBVRE Jean-Baptiste"; },
       2, "DUPONT-LEFEBVRE Jean", "3", "1"},
      {"other piste",
       [](Bout& f) {
         f.piste = "4";
         f.score_d = "9";
       },
       1, "DUPONT Jean", "3", "1"},
      {"same piste, other case and blanks",
       [](Bout& f) {
         f.piste = " 3 ";
         f.score_d = "9";
       },
       2, "DUPONT Jean", "9", "1"},
      {"wrong protocol tag",
       [](Bout& f) {
         f.tag = "EFP2";
         f.score_d = "9";
       },
       1, "DUPONT Jean", "3", "1"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new Banc for each row starts the counts and the state from nothing.
    Banc b;
    b.reglages.filtre_piste = "3";
    Bout f;
    b.recevoir(trame(f));
    c.changer(f);
    b.recevoir(trame(f));
    EXPECT_EQ(b.redessins, c.redessins);
    EXPECT_EQ(b.etat.droite.nom, c.nom_droite);
    EXPECT_EQ(b.etat.droite.score, c.score_droite);
    EXPECT_EQ(b.etat.droite.carton_jaune, c.jaune_droite);
  }
}

TEST(IntakePiste, EmptyIdStillStoresTheRestAndOldFramesLeaveThePCardEmpty) {
  Banc b;
  Bout f;
  f.id_d = "";
  f.tag = "EFP1";
  f.p_d = "3";
  std::string t = trame(f);
  // An "EFP1" frame carries 11 fencer fields: drop the twelfth of both fencers.
  for (size_t p; (p = t.find("|N|3|%")) != std::string::npos;) t.replace(p, 6, "|N|%");
  // The left fencer's P card is empty, so it needs a pattern of its own. Each replacement removes
  // the text it searched for, so both loops end. The first block is left alone, because its
  // priority N is followed by the state F.
  for (size_t p; (p = t.find("|N||%")) != std::string::npos;) t.replace(p, 5, "|N|%");
  b.recevoir(t);
  EXPECT_EQ(b.etat.droite.id, "");
  EXPECT_EQ(b.etat.droite.nom, "DUPONT Jean");
  EXPECT_EQ(b.etat.droite.carton_p, "");
  EXPECT_FALSE(b.etat.est_efp11);
}

TEST(IntakePiste, TrailerCheckAndBlockLimit) {
  Banc b;
  b.reglages.verifier_messages = true;
  const std::string t = trame(Bout{});
  b.recevoir(t);
  ASSERT_EQ(b.rejets, std::vector<std::string>{"Error, no \"length=\" "});
  EXPECT_EQ(b.etat.compteur_erreurs, 1);
  EXPECT_EQ(b.etat.droite.nom, "");
  // Length and checksum cover the frame without its trailer. The next two messages each spoil one
  // of them: a checksum one too high, then a length of 3.
  const std::string bon = t + "|length=" + std::to_string(t.size()) +
                          "|checksum=" + std::to_string(somme_controle(t)) + "|";
  b.recevoir(bon);
  EXPECT_EQ(b.etat.droite.nom, "DUPONT Jean");
  b.recevoir(t + "|length=" + std::to_string(t.size()) +
             "|checksum=" + std::to_string(somme_controle(t) + 1) + "|");
  EXPECT_EQ(b.rejets.back(), "Error, bad value for field \"checksum\" ");
  b.recevoir(t + "|length=3|checksum=0|");
  EXPECT_EQ(b.rejets.back(), "Error, bad value for field \"length\" ");
  // The rejection is logged with the text.
  EXPECT_NE(essai::lire(fichier_journal_2()).find("Error, no \"length=\"  : message = " + t),
            std::string::npos);

  // Unchecked, a trailer falls into the last block and the frame is taken.
  Banc c;
  c.recevoir(bon);
  EXPECT_EQ(c.etat.droite.nom, "DUPONT Jean");

  std::array<std::string, 20> blocs;
  int n = 0;
  std::string raison;
  // Both sides of the limit: 19 signs pass and give 19 blocks, one more is refused with its
  // reason.
  EXPECT_TRUE(decouper_blocs(std::string(19, '%'), false, blocs, n, raison));
  EXPECT_EQ(n, 19);
  EXPECT_FALSE(decouper_blocs(std::string(20, '%'), false, blocs, n, raison));
  EXPECT_EQ(raison, "Error, more than 20 block");
}

TEST(IntakePiste, ScrambledFramesAreRead) {
  Banc b;
  const std::string t = trame(Bout{});
  // The EFPC tag goes before the whole ordinary frame, which keeps its own EFP1.1 tag, and both
  // are scrambled together.
  b.recevoir(coder_EFPC_2("|EFPC|" + t));
  EXPECT_EQ(b.etat.droite.nom, "DUPONT Jean");
}

TEST(IntakePiste, PhotoCommandsAndTheSlideShow) {
  Banc b;
  Bout f;
  b.recevoir(trame(f));
  // The show starts after a first frame, so the state already holds a name and a score to compare
  // with. That frame made the one redraw counted until the new name arrives.
  b.recevoir("|EFP1.1|PHOTO-NEXT|");
  EXPECT_EQ(b.departs, 1);
  EXPECT_EQ(b.etat.commande_photo, "PHOTO-NEXT");
  f.score_d = "4";
  b.recevoir(trame(f));
  EXPECT_TRUE(b.diapo) << "a score change does not stop PHOTO-NEXT";
  EXPECT_EQ(b.redessins, 1) << "nothing is drawn under the slide show";
  f.nom_d = "MARTIN Paul";
  b.recevoir(trame(f));
  EXPECT_FALSE(b.diapo) << "a new name does";
  EXPECT_EQ(b.redessins, 2);

  // The last photo command decides what ends the show: a score change like the one that left
  // PHOTO-NEXT running now stops it.
  b.recevoir("|EFP1.1|PHOTO-SCORE|");
  f.score_d = "5";
  b.recevoir(trame(f));
  EXPECT_FALSE(b.diapo) << "after PHOTO-SCORE a score change stops it";
  b.recevoir("|EFP1.1|PHOTO-SCORE|");
  b.recevoir("|EFP1.1|PHOTO-STOP|");
  EXPECT_FALSE(b.diapo);
  EXPECT_EQ(b.etat.commande_photo, "");
  b.recevoir("|EFP1.1|ACK|");
  b.recevoir("|EFP1.1|LOGO|");
  // One entry only: LOGO asks for mode E, and the ACK before it asks for none.
  EXPECT_EQ(b.modes, std::vector<std::string>{"E"});
}

// A display set to one piste obeys only commands for that piste (a command that names no
// piste, as the main program sends them, is for this display).
TEST(IntakePiste, CommandsHonourThePisteFilter) {
  Banc b;
  b.reglages.filtre_piste = "3";
  // The field after the command names the piste: 4 is refused, while 3 and no field at all are
  // obeyed, which gives the two modes counted at the end.
  b.recevoir("|EFP1.1|LOGO|4|");
  b.recevoir("|EFP1.1|PHOTO-NEXT|4|");
  EXPECT_TRUE(b.modes.empty());
  EXPECT_EQ(b.departs, 0);
  b.recevoir("|EFP1.1|LOGO|3|");
  b.recevoir("|EFP1.1|LOGO|");
  EXPECT_EQ(b.modes.size(), 2u);
}

TEST(IntakePiste, FencingModeBringsTheFirstScreenBackWhenTheBoutMoves) {
  Banc b;
  // The screen starts on L so that a return to C can be seen. A frame in state P leaves it there;
  // the next, in state F with a new stopwatch time, brings C back.
  b.reglages.mode_affichage = "F";
  b.reglages.ecran_courant = "L";
  Bout f;
  f.etat = "P";
  b.recevoir(trame(f));
  EXPECT_EQ(b.reglages.ecran_courant, "L") << "paused";
  f.etat = "F";
  f.chrono = "2:10";
  b.recevoir(trame(f));
  EXPECT_EQ(b.reglages.ecran_courant, "C");
}

}  // namespace
}  // namespace valdore
