// The competition-day sheets in the document window through the Qt binding: pool sheets
// paged with the window's buttons, a bracket zone and a team-match sheet, each grabbed
// offscreen into the test output folder.
#include "documents/sheet_fixture.h"
#include "documents/windows/document_window.h"
#include "documents_windows/button_click.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

namespace valdore {
namespace {

// The recorded dialogs stand in for the modal loop. A test queues what to do with the document
// window, then asks for the document, and the queued function drives a real Qt view of the form.
class FenetreFeuillesEssai : public essai::FeuillesEssai {
 protected:
  void SetUp() override {
    FeuillesEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_fenetre_documents();
  }
  void TearDown() override {
    // The recorder is a member of the fixture, so it is uninstalled before the fixture dies and
    // leaves a dangling pointer behind.
    installer_dialogues(nullptr);
    FeuillesEssai::TearDown();
  }
  // The reply has to be queued before document_new, which uses it up while running; that is why
  // locals can be captured by reference. The flag proves that the window was opened, not that the
  // checks passed: a failed ASSERT inside the actions leaves only the actions, and the flag is
  // still set.
  void ouvrir(Alo* modele, const std::function<void(Tfiche_imp&, FenetreQt&)>& actions) {
    bool vu = false;
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
      // The cast is to a reference, so a form of another class throws instead of giving a null
      // pointer.
      auto& fenetre = dynamic_cast<Tfiche_imp&>(f);
      FenetreQt qt(fenetre);
      // The width leaves room for the check in capturer that the picture is at least 800 pixels
      // wide.
      qt.resize(860, 1000);
      qt.show();
      qt.synchroniser();
      QApplication::processEvents();
      actions(fenetre, qt);
      vu = true;
    }));
    services_documents().document_new(modele);
    EXPECT_TRUE(vu);
  }
  static void capturer(FenetreQt& qt, const std::string& nom) {
    qt.synchroniser();
    QApplication::processEvents();
    const std::string png = essai::capturer(qt, nom);
    ASSERT_FALSE(png.empty());
    EXPECT_GE(QImage(QString::fromStdString(png)).width(), 800);
  }
  static void cliquer(FenetreQt& qt, const char* nom) { essai::cliquer_bouton_nomme(qt, nom); }
  Alo* arbitre(const char* nom) {
    return garder(StrToAlo(std::string("{[nom \"") + nom + "\"] [prenom \"Lea\"]}"));
  }
  DialoguesEnregistres dialogues_;
};

TEST_F(FenetreFeuillesEssai, PoolSheetsArePagedWithTheButtons) {
  std::vector<Alo*> t = tireurs(12);
  for (int n = 1; n <= 2; ++n) {
    // Pool 1 takes fencers 0 to 5 and pool 2 takes 6 to 11, so the twelve are shared without
    // overlap. The referee's name then tells which pool a page shows.
    Alo* p = poule_de(n, std::vector<Alo*>(t.begin() + 6 * (n - 1), t.begin() + 6 * n));
    put_prop(p, arbitre(n == 1 ? "PREMIER" : "SECOND"), StrToSym("arbitre"));
  }
  Alo* m = StrToAlo("{[type poule_sheets] [classedebase tireur] [champs champs_feuille] [tour 1]}");
  put_prop(
      m,
      StrToAlo("(marge_gche num nomprenom club1 grille_feuille marge1 vic_match indice td marge2)"),
      StrToSym("champs_info_select"));
  put_prop(m, StrToAlo("(\"1\" \"2\")"), StrToSym("les_entites_a_imp"));
  ouvrir(garder(m), [&](Tfiche_imp& f, FenetreQt& qt) {
    EXPECT_EQ(f.PanelNoPage.legende(), "1/2");
    EXPECT_NE(moteur().page_montree().trouver_texte("PREMIER"), nullptr);
    capturer(qt, "document_window_pool_sheet");
    cliquer(qt, "BtnPageSuiv");
    EXPECT_EQ(f.PanelNoPage.legende(), "2/2");
    EXPECT_NE(moteur().page_montree().trouver_texte("SECOND"), nullptr);
  });
}

TEST_F(FenetreFeuillesEssai, ABracketZoneAndATeamSheetInTheWindow) {
  std::vector<Alo*> t = tireurs(50);
  Alo* liste = nullptr;
  liste = add(liste, tableau_de("a64", 64, t));
  // Adding 1 to the name skips its letter, so "a32" gives 32. Only the table of 64 receives the
  // fencers, 50 for 64 places.
  for (const char* n : {"a32", "a16", "a8", "a4", "a2"})
    liste = add(liste, tableau_de(n, std::atoi(n + 1)));
  Alo* b = StrToAlo(
      "{[type tableau] [classedebase tireur] [champs champs_tab] [ZoneFixe vrai] [NombreMatches 8] "
      "[NumeroPage 3] [taille 64] [piste 2] [nomMatch vrai]}");
  put_prop(b, StrToAlo("(marge_gche num nomprenom club1)"), StrToSym("champs_info_select"));
  put_prop(b, liste, StrToSym("lesTableaux1"));
  ouvrir(garder(b), [&](Tfiche_imp&, FenetreQt& qt) {
    EXPECT_TRUE(contient_texte(moteur().page_montree(), "C3"));
    capturer(qt, "document_window_bracket_zone");
  });
  // A team-match sheet of two of the fencers' clubs standing as teams.
  Alo* match = garder(StrToAlo("{[numero 1]}"));
  // The five nils hold their places, which puts 1 and 2 sixth and seventh.
  Alo* l = StrToAlo("(nil nil nil nil nil 1 2)");
  put_prop(match, l, StrToSym("match"));
  // The referee goes in as a one-element list here, while a pool takes the object itself.
  put_prop(match, garder(liste1(arbitre("ARBITRE"))), StrToSym("arbitre"));
  Alo* feuille = StrToAlo("{[type team_sheets] [classedebase equipe] [champs champs_rencontre]}");
  put_prop(feuille, liste1(liste3(StrToSym("a2"), match, StrToChaine("A1"))),
           StrToSym("les_entites_a_imp"));
  ouvrir(garder(feuille), [&](Tfiche_imp&, FenetreQt& qt) {
    // Nine bouts: each of 1 to 3 meets each of 4 to 6 once, and the text must match in this exact
    // order.
    EXPECT_TRUE(contient_texte(moteur().page_montree(), "3-6 1-5 2-4 1-6 3-4 2-5 1-4 2-6 3-5"));
    capturer(qt, "document_window_team_sheet");
  });
}

}  // namespace
}  // namespace valdore
