// The ORIS settings window and the about box used by clicks: the UDP channel refused for a
// wrong address or a port outside 1 to 65535 (files switched off all the same), accepted
// otherwise with its question; the files channel with a folder typed with trailing
// backslashes, stored without them, the backup folder refused when it is the same; the
// inactive channel's panel folding; the block-size menu. The about box: the version line,
// a newer version announced (decimal comparison), the same or an older one not, no answer
// at all, and the buttons opening the maker's pages in the web language.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/desktop.h"
#include "platform/qt/qt_form.h"
#include "platform/settings.h"
#include "support/config_folder.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "web/about_info.h"
#include "web/oris_settings.h"
#include "web/page_fixture.h"
#include "web/windows/about_box.h"
#include "web/windows/oris_window.h"
#include "window_clicks.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace valdore {
namespace {

// The form is built in SetUp but its window only in ouvrir, so a test can first put properties
// into the competition and then see the fields filled from them.
class FenetreOris : public essai::PagesEssai {
 protected:
  void SetUp() override {
    PagesEssai::SetUp();
    // reglages_oris() hands out settings that outlive a test, so they go back to their defaults
    // before the form is built and again once it is destroyed. Otherwise a channel left on by one
    // test would still be on in the next.
    reglages_oris() = ReglagesOris{};
    f_ = std::make_unique<TFicheORIS>();
    f_->etat_change = [this] { ++changements_; };
  }
  void TearDown() override {
    // The window was built on *f_, so it goes before the form.
    fen_.reset();
    f_.reset();
    reglages_oris() = ReglagesOris{};
    PagesEssai::TearDown();
  }
  void ouvrir() {
    fen_ = std::make_unique<FenetreQt>(*f_);
    f_->montrer_fiche();
    fen_->show();
    fen_->synchroniser();
  }
  // Synchronises after the click, so that folded panels and changed captions have reached the
  // widgets before the next click or screenshot.
  void cliquer(const Controle& b) {
    essai::cliquer_bouton(*fen_, b);
    fen_->synchroniser();
  }

  std::unique_ptr<TFicheORIS> f_;
  std::unique_ptr<FenetreQt> fen_;
  int changements_ = 0;
};

TEST_F(FenetreOris, AWrongAddressOrPortLeavesUdpOffAndAGoodOneSwitchesItOn) {
  ouvrir();
  EXPECT_EQ(f_->legende(), "ORIS Parameters");
  EXPECT_EQ(f_->EditPortORIS.saisie(), "1210");
  struct Cas {
    const char* ip;
    const char* port;
    const char* refus;
  };
  // Each case has one wrong value, so the expected text shows which field was refused. In the
  // address, 300 is above 255, the most a byte can hold. The ports are empty, not wholly digits,
  // one below the range (0), one above it (65536), and a twenty-digit number that overflows even
  // 64 bits and must be refused rather than wrap round to a valid port.
  for (const Cas& c :
       {Cas{"192.168.1.300", "1210", "IP_incorrect"}, Cas{"10.0.0.5", "", "port_incorrect"},
        Cas{"10.0.0.5", "12a", "port_incorrect"}, Cas{"10.0.0.5", "0", "port_incorrect"},
        Cas{"10.0.0.5", "65536", "port_incorrect"},
        Cas{"10.0.0.5", "99999999999999999999", "port_incorrect"}}) {
    essai::retaper(*fen_, f_->Edit_IP_ORIS, c.ip);
    essai::retaper(*fen_, f_->EditPortORIS, c.port);
    cliquer(f_->BtnActiverORIS_UDP);
    EXPECT_FALSE(reglages_oris().udp_actif) << c.ip << " " << c.port;
    EXPECT_EQ(essai::message_dernier_dialogue(), texte(c.refus)) << c.ip << " " << c.port;
  }
  essai::retaper(*fen_, f_->Edit_IP_ORIS, " 10.0.0.5 ");
  essai::retaper(*fen_, f_->EditPortORIS, "65535");
  // The answer is queued before the click because the question is asked while the click is being
  // handled. Answering no is what leaves nouveau_phasecode false.
  dialogues_.ajouter_reponse(repondre(resultats::non));
  cliquer(f_->BtnActiverORIS_UDP);
  ASSERT_TRUE(reglages_oris().udp_actif);
  EXPECT_EQ(reglages_oris().ip, "10.0.0.5");
  EXPECT_EQ(reglages_oris().port, 65535);
  EXPECT_FALSE(reglages_oris().nouveau_phasecode);
  EXPECT_TRUE(reglages_oris().envoi_auto) << "the automatic sending follows the ORIS output";
  EXPECT_GT(changements_, 0);
  EXPECT_TRUE(f_->LabelORIS_UDPisON.est_montre());
  EXPECT_TRUE(f_->Edit_IP_ORIS.lecture_seule());
  EXPECT_EQ(f_->BtnActiverORIS_UDP.legende(), "Deactivate ORIS UDP");
  EXPECT_EQ(f_->PanelORIS_Files.hauteur(), 1) << "the files panel folds while UDP is on";
  EXPECT_FALSE(essai::capturer(*fen_, "oris_settings_window").empty());
  // The block-size menu ticks the size in use and takes another.
  essai::cliquer_menu_barre(*fen_, *f_->Blocksize1, *f_->N80001);
  EXPECT_EQ(reglages_oris().taille_bloc, 8000);
  // The same button switches the channel off, as its caption now says. The automatic sending goes
  // off with it, and the files panel, folded to a height of 1, opens again.
  cliquer(f_->BtnActiverORIS_UDP);
  EXPECT_FALSE(reglages_oris().actif());
  EXPECT_FALSE(reglages_oris().envoi_auto);
  EXPECT_GT(f_->PanelORIS_Files.hauteur(), 1);
}

TEST_F(FenetreOris, TheFolderIsTestedAndStoredWithoutTrailingBackslashes) {
  const std::string dossier = dossier_ / "oris";
  creer_dossier(dossier);
  ouvrir();
  // The literal stands for two backslashes typed after the folder. Neither the message below nor
  // the property read after closing may contain them.
  essai::retaper(*fen_, f_->EditRepertoire, dossier + "\\\\");
  cliquer(f_->BtnActiverOrisFILE);
  ASSERT_TRUE(reglages_oris().fichiers_actif);
  EXPECT_EQ(essai::message_dernier_dialogue(),
            "The directory is accessible: " + dossier + "\rORIS IS ACTIVATED");
  EXPECT_EQ(f_->LabelOK.legende(), "OK");
  EXPECT_EQ(f_->BtnActiverOrisFILE.legende(), "Deactivate ORIS files");
  EXPECT_EQ(f_->PanelORIS_UDP.hauteur(), 1);
  // Activating UDP with a wrong address switches the files off all the same.
  essai::retaper(*fen_, f_->Edit_IP_ORIS, "nowhere");
  // The files channel is on at this point and the UDP one is refused, so the click ends with
  // neither active and the folder's OK label emptied.
  cliquer(f_->BtnActiverORIS_UDP);
  EXPECT_FALSE(reglages_oris().actif());
  EXPECT_TRUE(f_->LabelOK.legende().empty());
  ASSERT_TRUE(f_->fermer());
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("repertoireORIS")), dossier);
}

TEST_F(FenetreOris, TheSameBackupFolderIsRefusedAndAMissingFolderNamed) {
  const std::string dossier = dossier_ / "oris";
  creer_dossier(dossier);
  // Both properties are set before ouvrir, because the form takes its folders from the competition
  // when it is shown.
  put_prop_texte(competition_courante(), dossier, StrToSym("repertoireORIS"));
  put_prop_texte(competition_courante(), dossier, StrToSym("repertoireORIS_SVG"));
  ouvrir();
  EXPECT_EQ(f_->EditRepertoire.saisie(), dossier);
  cliquer(f_->BtnActiverOrisFILE);
  // One usable folder is enough to switch the files channel on. Here the main folder is good and
  // the backup is refused as its duplicate; further down the main one is missing and the backup
  // carries the channel.
  EXPECT_TRUE(reglages_oris().fichiers_actif) << "the first folder is reachable";
  EXPECT_FALSE(reglages_oris().dossier_svg_ok);
  EXPECT_NE(essai::message_dernier_dialogue().find("Duplicated directoryORIS IS ACTIVATED"),
            std::string::npos)
      << essai::message_dernier_dialogue();
  EXPECT_EQ(f_->LabelOKsvg.legende(), "ERROR");
  // The button toggles, so the channel has to be switched off before another click can test the
  // new folder.
  cliquer(f_->BtnActiverOrisFILE);
  EXPECT_FALSE(reglages_oris().actif());
  // A missing folder is named; the backup folder, now another one, keeps the files on.
  essai::retaper(*fen_, f_->EditRepertoire, dossier + "/absent");
  cliquer(f_->BtnActiverOrisFILE);
  EXPECT_TRUE(reglages_oris().fichiers_actif);
  EXPECT_FALSE(reglages_oris().dossier_ok);
  EXPECT_EQ(f_->LabelOKsvg.legende(), "OK");
  EXPECT_NE(essai::message_dernier_dialogue().find("The directory is NOT accessible: " + dossier +
                                                   "/absent"),
            std::string::npos);
  EXPECT_EQ(f_->LabelOK.legende(), "ERROR");
}

// ---- the about box ----

class BoiteAPropos : public essai::PagesEssai {
 protected:
  void SetUp() override {
    PagesEssai::SetUp();
    reglages_.activer();
    // The user settings are a shared object, so they are reloaded once the test configuration is
    // on, before anything is written to them. TearDown reloads them again after putting the
    // configuration back.
    Reglages::utilisateur().recharger();
    Reglages::utilisateur().ecrire("Web/adresse_site", "http://site.example/");
    Reglages::utilisateur().ecrire("Editeur/nom", "Escrime Logiciels");
    installer_bureau(&bureau_);
    // The tests change the shared language state, so a copy is kept for TearDown to restore.
    langues_ = etat_langues();
    fixer_info_derniere_version("");
    nouvelle_version_dispo() = false;
    fen_ = std::make_unique<FenetreQt>(f_);
  }
  void TearDown() override {
    fen_.reset();
    etat_langues() = langues_;
    fixer_info_derniere_version("");
    nouvelle_version_dispo() = false;
    // The installed desktop is a member of this fixture, so it is taken out before the fixture is
    // destroyed and the pointer dangles.
    installer_bureau(nullptr);
    reglages_.retablir();
    Reglages::utilisateur().recharger();
    PagesEssai::TearDown();
  }
  void montrer(bool toujours) {
    f_.montrer_a_propos(toujours);
    // With toujours false the form may decide to stay hidden, and the Qt window is then not shown
    // either.
    if (f_.visible()) fen_->show();
    fen_->synchroniser();
  }

  essai::ConfigurationEssai reglages_;
  BureauEnregistreur bureau_;
  EtatLangues langues_;
  TFicheInfoWeb f_;
  std::unique_ptr<FenetreQt> fen_;
};

TEST_F(BoiteAPropos, ANewerVersionIsAnnouncedAndItsPageOpensInTheWebLanguage) {
  etat_langues().code_principal = "fra";
  // The second word is the version and the third its date. Versions compare as decimal numbers:
  // 10.3 is 10.30 and so above 10.25, although comparing the parts after the point as whole
  // numbers, 3 against 25, would call it older.
  fixer_info_derniere_version("x 10.3 01/02/2027");
  montrer(false);
  ASSERT_TRUE(f_.visible()) << "10.3 is greater than 10.25: the box shows by itself";
  EXPECT_TRUE(nouvelle_version_dispo());
  EXPECT_EQ(f_.legende(), texte_maj("apropos"));
  EXPECT_NE(f_.Label1.legende().find("10.25.2C - 08/11/2022"), std::string::npos)
      << f_.Label1.legende();
  EXPECT_EQ(f_.Label2.legende(), texte_maj("auteur") + " Escrime Logiciels");
  EXPECT_EQ(f_.Label6.police().couleur, couleurs::rouge);
  EXPECT_NE(f_.Label6.legende().find("10.3"), std::string::npos);
  EXPECT_NE(f_.Label6.legende().find("01/02/2027"), std::string::npos);
  ASSERT_TRUE(f_.BtnMAJappli.est_montre());
  EXPECT_FALSE(essai::capturer(*fen_, "about_box").empty());
  essai::cliquer_bouton(*fen_, f_.BtnMAJappli);
  essai::cliquer_bouton(*fen_, f_.BtnSiteWeb);
  // Spanish main texts with French second texts: the French pages.
  etat_langues().code_principal = "esp";
  // There are no Spanish pages to open, so the second language decides and the address gets
  // lang=fr.
  etat_langues().code_secondaire = "fra";
  essai::cliquer_bouton(*fen_, f_.BtnInfoVersions);
  // The second language is still French, yet the English page opens: the main language comes first
  // when it can be served. The demos page also has another form of address, with the language as a
  // folder instead of a parameter.
  etat_langues().code_principal = "eng";
  TFicheInfoWeb::BtnDemosClick();
  // Stops the test here if a page is missing, since the lines below index the list up to 3.
  ASSERT_EQ(bureau_.documents().size(), 4u);
  EXPECT_EQ(bureau_.documents()[0],
            "http://site.example/siteTemplate.php?lang=fr&page=MiseAJourV10.htm");
  EXPECT_EQ(bureau_.documents()[1],
            "http://site.example/siteTemplate.php?lang=fr&page=accueil.php");
  EXPECT_EQ(bureau_.documents()[2],
            "http://site.example/siteTemplate.php?lang=fr&page=Versions.php");
  EXPECT_EQ(bureau_.documents()[3], "http://site.example/en/Demos.htm");
}

TEST_F(BoiteAPropos, TheSameOrAnOlderVersionOrNoAnswerShowOnlyOnRequest) {
  // The same version, an older one (10.1 is 10.10, below 10.25) and an empty text, which stands
  // for no answer.
  for (const char* info : {"x 10.25 08/11/2022", "x 10.1 01/01/2020", ""}) {
    // The previous pass ended with the box shown on request, so it is hidden first; otherwise the
    // check that it does not show by itself would fail.
    f_.cacher();
    fixer_info_derniere_version(info);
    montrer(false);
    EXPECT_FALSE(f_.visible()) << info;
    EXPECT_FALSE(nouvelle_version_dispo()) << info;
    montrer(true);
    EXPECT_TRUE(f_.visible()) << info;
    EXPECT_FALSE(f_.BtnMAJappli.est_montre()) << info;
    const bool aucune = std::string(info).empty();
    // Red is not kept for a newer version: it also marks the lack of an answer, while blue means
    // that the program is up to date.
    EXPECT_EQ(f_.Label6.police().couleur, aucune ? couleurs::rouge : couleurs::bleu) << info;
    EXPECT_EQ(f_.Label6.legende(), texte(aucune ? "pasInfoVersion" : "versionLaPlusRecente"));
  }
}

}  // namespace
}  // namespace valdore
