// The FTP settings window used by keys and clicks: the settings typed, the warning that FTP
// sends the password in clear, a missing field refused, the activation that lists the
// remote folder through the client, FTP switched off by an HTTP connection (and the web
// service cut by FTP's activation), the settings stored on closing with the password only
// in the user's protected file. The two-field input dialog by keys and clicks: its hidden
// fields, its second field shown only with a label, Enter confirming and Cancel not.
#include "base/journal.h"
#include "base/texts.h"
#include "competition/options.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "web/web_fixture.h"
#include "web/windows/ftp_window.h"
#include "web/windows/two_field_dialog.h"
#include "window_clicks.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace valdore {
namespace {

class FenetreFtp : public essai::PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    web_ = dossier_ / "Web";
    creer_dossier(web_);
    const std::string web = web_;
    crochets_publication().repertoire_web = [web] { return web; };
    ftp().reinitialiser();
    // The client stands in: it records each script and succeeds.
    ftp().executer = [this](const std::string& programme, const std::string&,
                            const std::string& script) {
      std::lock_guard<std::mutex> l(m_);
      scripts_.push_back(script);
      programmes_.push_back(programme);
      ResultatProcessus r;
      r.lance = true;
      r.code = 0;
      return r;
    };
    f_ = std::make_unique<TFicheFTP>(services());
    services().ftp_arrete = [this] { f_->maj_boutons(); };
    fen_ = std::make_unique<FenetreQt>(*f_);
    f_->montrer_fiche();
    fen_->show();
    fen_->synchroniser();
  }
  void TearDown() override {
    fen_.reset();
    f_.reset();
    services().ftp_arrete = nullptr;
    ftp().reinitialiser();
    ftp().executer = nullptr;
    crochets_publication() = CrochetsPublication{};
    PublicationEssai::TearDown();
  }
  PublicationFtp& ftp() { return services().ftp(); }
  std::vector<std::string> scripts() {
    ftp().attendre();
    std::lock_guard<std::mutex> l(m_);
    return scripts_;
  }
  void taper_reglages(const std::string& hote) {
    essai::retaper(*fen_, f_->EditAppliFTP, "/bin/sh");
    essai::retaper(*fen_, f_->EditHost, hote);
    essai::retaper(*fen_, f_->EditUser, "club");
    essai::retaper(*fen_, f_->EditPass, "mot de passe");
    essai::retaper(*fen_, f_->EditRepDistant, "/site/epee/");
  }

  std::unique_ptr<TFicheFTP> f_;
  std::unique_ptr<FenetreQt> fen_;
  std::string web_;
  std::mutex m_;
  std::vector<std::string> scripts_, programmes_;
};

TEST_F(FenetreFtp, TheUserIsToldThePasswordTravelsInClearAndAMissingFieldIsRefused) {
  EXPECT_EQ(f_->legende(), texte_maj("parametresFTP"));
  EXPECT_TRUE(f_->LabelPasseEnClair.est_montre());
  EXPECT_EQ(f_->LabelPasseEnClair.legende(), texte_maj("ftp_passe_en_clair"));
  auto* passe = qobject_cast<QLineEdit*>(fen_->widget_de(f_->EditPass));
  ASSERT_NE(passe, nullptr);
  EXPECT_EQ(passe->echoMode(), QLineEdit::Password);
  // The default client is filled in when no program is set.
  EXPECT_EQ(f_->EditAppliFTP.saisie(), CLIENT_FTP_DEFAUT);
  EXPECT_TRUE(f_->BtnActiver.est_montre());
  EXPECT_FALSE(f_->BtnDesactiver.est_montre());

  taper_reglages("");
  essai::cliquer_bouton(*fen_, f_->BtnActiver);
  EXPECT_FALSE(ftp().actif());
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("hote")), std::string::npos)
      << essai::message_dernier_dialogue();
  EXPECT_TRUE(scripts().empty());
}

TEST_F(FenetreFtp, ActivatingListsTheRemoteFolderAndAnHttpConnectionSwitchesFtpOff) {
  // Connected to the web service first: activating FTP tells the user and cuts it.
  connecter_et_confirmer();
  ASSERT_TRUE(connexion().etat().connecte);
  taper_reglages("127.0.0.1");
  vider_journal();
  essai::cliquer_bouton(*fen_, f_->BtnActiver);
  ASSERT_TRUE(ftp().actif());
  EXPECT_FALSE(connexion().etat().connecte);
  EXPECT_EQ(essai::message_dernier_dialogue(), texte_maj("desactive_HTTP"));
  // The listing ran through the client on its standard input, with the settings typed.
  const std::vector<std::string> s = scripts();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NE(s[0].find("open \"127.0.0.1\""), std::string::npos) << s[0];
  EXPECT_NE(s[0].find("cd \"site\"\ncd \"epee\""), std::string::npos) << s[0];
  EXPECT_EQ(programmes_[0], "/bin/sh");
  EXPECT_TRUE(f_->BtnDesactiver.est_montre());
  EXPECT_TRUE(f_->BtnListe.est_montre());
  EXPECT_FALSE(f_->BtnActiver.est_montre());
  bool note = false;
  for (const std::string& e : entrees_journal())
    note = note || e.find("connexion_FTP") != std::string::npos;
  EXPECT_TRUE(note);
  EXPECT_FALSE(essai::capturer(*fen_, "ftp_settings_window").empty());

  // An HTTP connection opened: FTP goes off and the window follows.
  connecter_et_confirmer();
  ASSERT_TRUE(connexion().etat().connecte);
  EXPECT_FALSE(ftp().actif());
  QApplication::processEvents();
  EXPECT_TRUE(f_->BtnActiver.est_montre());
  EXPECT_FALSE(f_->BtnDesactiver.est_montre());
}

TEST_F(FenetreFtp, ClosingStoresTheSettingsWithThePasswordOnlyInTheProtectedFile) {
  taper_reglages("ftp.example.org");
  essai::cliquer_bouton(*fen_, f_->BtnActiver);
  ASSERT_TRUE(ftp().actif());
  essai::cliquer_bouton(*fen_, f_->BtnDesactiver);
  EXPECT_FALSE(ftp().actif());
  ASSERT_TRUE(f_->fermer());
  EXPECT_EQ(option_texte("HoteFTP"), "ftp.example.org");
  EXPECT_EQ(option_texte("UtilisateurFTP"), "club");
  EXPECT_TRUE(option_texte("PasseFTP").empty());
  EXPECT_EQ(lire_secret_utilisateur("FTP/PasseFTP"), "mot de passe");
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("RepDistantFTP")), "/site/epee/");
}

// ---- the two-field input dialog ----

class DialogueDeuxChamps : public ::testing::Test {
 protected:
  void SetUp() override { installer_dialogues(&qt_); }
  void TearDown() override { installer_dialogues(nullptr); }
  static QLineEdit* edit(DialogueFicheQt& d, const Controle& c) {
    return qobject_cast<QLineEdit*>(d.widget_de(c));
  }
  DialoguesQt qt_;
};

TEST_F(DialogueDeuxChamps, TheMasksHideTheirFieldsAndEnterConfirmsTheTypedTexts) {
  struct Cas {
    const char* masques;
    bool cache1, cache2;
  };
  for (const Cas& c : {Cas{"*", true, false}, Cas{" *", false, true}, Cas{"", false, false}}) {
    std::string v1 = "FRA", v2 = "ITA";
    bool ok = false;
    ASSERT_TRUE(essai::agir_sur_fenetre<TFicheSais2>(
        [&] {
          ok = fiche_sais2().saisir_deux_valeurs(c.masques, "Nations 1", v1, "Nations 2", v2);
        },
        [&](DialogueFicheQt& d, TFicheSais2& f) {
          ASSERT_NE(edit(d, f.Edit1), nullptr);
          EXPECT_EQ(edit(d, f.Edit1)->echoMode() == QLineEdit::Password, c.cache1) << c.masques;
          EXPECT_EQ(edit(d, f.Edit2)->echoMode() == QLineEdit::Password, c.cache2) << c.masques;
          EXPECT_TRUE(edit(d, f.Edit2)->isVisible());
          EXPECT_EQ(f.Label2.legende(), "Nations 2");
          if (std::string(c.masques).empty())
            EXPECT_FALSE(essai::capturer(d, "two_field_dialog").empty());
          essai::taper_touches(edit(d, f.Edit2), " GER");
          essai::presser_touche(edit(d, f.Edit2), Qt::Key_Return);
        }));
    EXPECT_TRUE(ok) << c.masques;
    EXPECT_EQ(v1, "FRA");
    EXPECT_EQ(v2, "ITA GER");
  }
}

TEST_F(DialogueDeuxChamps, OneFieldAloneAndCancellingStillGivesTheEditedText) {
  std::string v = "abc";
  bool ok = true;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheSais2>(
      [&] { ok = fiche_sais2().saisir_une_valeur("", "Code", v); },
      [&](DialogueFicheQt& d, TFicheSais2& f) {
        EXPECT_FALSE(edit(d, f.Edit2)->isVisible());
        EXPECT_FALSE(f.Label2.visible());
        essai::presser_touche(edit(d, f.Edit1), Qt::Key_End);
        essai::taper_touches(edit(d, f.Edit1), "d");
        essai::cliquer_bouton(d, f.BtnAnnuler);
      }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(v, "abcd");
}

}  // namespace
}  // namespace valdore
