// The update of the program's files driven as the program drives it, from a local update
// site served over HTTP on 127.0.0.1: the first step opens the update window at the first
// file, the 2-second timer steps the rest; STOP pressed by a click ends the update after the
// file being installed, with the summary and without "finished"; a full run installs the
// language texts, which are loaded again, and replaces a program file only when the
// operator agrees.
#include "base/texts.h"
#include "competition/options.h"
#include "lang/value_reader.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/stand_in_server.h"
#include "web/page_fixture.h"
#include "web/update_site.h"
#include "web/windows/update_window.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace valdore {
namespace {

class FenetreMiseAJour : public essai::PagesEssai {
 protected:
  void SetUp() override {
    PagesEssai::SetUp();
    setenv("VALDORE_UPDATE_ROOT", site_.chemin().c_str(), 1);
    serveur_ = std::make_unique<essai::ServeurEssai>(std::string(VALDORE_TEST_DATA_DIR) +
                                                     "/web/data/update_site_stand_in.py");
    ASSERT_TRUE(serveur_->pret());
    textes_avant_ = etat_langues().chemin_principal;
    option_avant_ = option_texte("textes_valdore");
    fixer_option_texte("textes_valdore", "textes_essai.txt");
    p_ = std::make_unique<PiloteMiseAJour>();
    p_->base = serveur_->adresse("/applis/vld10/");
    p_->cle_publique = essai::cle_publique_essai();
    p_->dossiers = {appli_.chemin(), appli_ / "Systeme", appli_ / "Ressources1",
                    appli_ / "Ressources2"};
    creer_dossier(appli_ / "Ressources1");
    p_->textes_recharges = [this] { ++rechargements_; };
    fen_ = std::make_unique<FenetreQt>(p_->fenetre());
  }
  void TearDown() override {
    fen_.reset();
    p_.reset();
    fixer_option_texte("textes_valdore", option_avant_);
    if (!textes_avant_.empty())
      charger_fichier_textes(table_principale(), textes_avant_, false, SorteTextes::principale);
    PagesEssai::TearDown();
  }
  // The main timer's 2-second steps.
  void attendre_etapes(int n) {
    for (int i = 0; i < n && !p_->fini(); ++i) {
      horloge_.avancer(2000);
      QApplication::processEvents();
    }
  }
  std::string memo() { return p_->fenetre().Memo1.texte(); }

  essai::DossierTemporaire site_, appli_;
  std::unique_ptr<essai::ServeurEssai> serveur_;
  std::unique_ptr<PiloteMiseAJour> p_;
  std::unique_ptr<FenetreQt> fen_;
  std::string textes_avant_, option_avant_;
  int rechargements_ = 0;
};

TEST_F(FenetreMiseAJour, StopPressedEndsTheUpdateAfterTheFileBeingInstalled) {
  essai::publier_site_maj(
      site_.chemin(), {{"docs/a.txt", "un\n"}, {"docs/b.txt", "deux\n"}, {"docs/c.txt", "3\n"}});
  p_->etude_maj();
  TFicheMAJ& f = p_->fenetre();
  ASSERT_TRUE(f.visible()) << "the window opens at the first logged file";
  fen_->show();
  fen_->synchroniser();
  EXPECT_NE(memo().find("docs/a.txt"), std::string::npos) << memo();
  EXPECT_FALSE(essai::capturer(*fen_, "update_window").empty());
  essai::cliquer_bouton(*fen_, f.Button1);
  attendre_etapes(3);
  ASSERT_TRUE(p_->fini());
  EXPECT_FALSE(f.Button1.visible());
  EXPECT_TRUE(fichier_existe(appli_ / "docs/a.txt"));
  EXPECT_FALSE(fichier_existe(appli_ / "docs/c.txt"));
  EXPECT_NE(memo().find(p_->mise_a_jour()->resume().substr(1, 20)), std::string::npos) << memo();
  EXPECT_EQ(memo().find(texte_maj("termine")), std::string::npos) << memo();
  // The local list remembers only what was installed: the rest comes at the next update.
  const std::string liste = essai::lire(appli_ / "Ressources1/update.txt");
  EXPECT_NE(liste.find("docs/a.txt"), std::string::npos) << liste;
  EXPECT_EQ(liste.find("docs/c.txt"), std::string::npos) << liste;
}

TEST_F(FenetreMiseAJour, AFullRunReloadsTheTextsAndAsksBeforeAProgramFile) {
  const std::string textes = "#textes_valdore=Francais/fra;Textes\n#cle_mise_a_jour=nouveau\n";
  essai::publier_site_maj(site_.chemin(), {{"Ressources2/Textes/textes_essai.txt", textes},
                                           {"systemevaldore10/outil.txt", "neuf\n"}});
  // The operator refuses the program file. (The texts change with the update: what the
  // window shows is read in the texts of before.)
  const std::string question = texte_maj("maj_remplacer_programme"), fin = texte_maj("termine");
  dialogues_.ajouter_reponse(repondre(resultats::non));
  p_->etude_maj();
  fen_->show();
  attendre_etapes(5);
  ASSERT_TRUE(p_->fini());
  EXPECT_FALSE(fichier_existe(appli_ / "Systeme/outil.txt"));
  EXPECT_NE(essai::message_dialogue(0).find(question), std::string::npos)
      << essai::message_dialogue(0);
  EXPECT_EQ(rechargements_, 1);
  EXPECT_EQ(texte("cle_mise_a_jour"), "nouveau");
  EXPECT_NE(memo().find(fin), std::string::npos) << memo();
}

}  // namespace
}  // namespace valdore
