// The document settings window through the Qt binding: opened from the document window's
// settings button beside the document, the numbers typed are applied within their limits and
// shown as applied (line spacing, margins), the banner rows show the model's position and
// white band and change only their own row's keys, and the default-banners command of the
// main window opens the same window without its print panel; offscreen picture of it.
#include "documents/document_fixture.h"
#include "documents/windows/document_window.h"
#include "documents/windows/settings_window.h"
#include "documents_windows/button_click.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace valdore {
namespace {

class ReglagesEssai : public essai::DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_fenetre_documents();
  }
  void TearDown() override {
    if (fenetre_reglages().visible()) fenetre_reglages().fermer();
    installer_dialogues(nullptr);
    DocumentsEssai::TearDown();
  }
  static void taper(FenetreQt& qt, ZoneSaisie& z, const char* t) {
    auto* e = qobject_cast<QLineEdit*>(qt.widget_de(z));
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, t);
    QApplication::processEvents();
  }
  DialoguesEnregistres dialogues_;
};

TEST_F(ReglagesEssai, TheSettingsButtonOpensTheWindowWhoseNumbersAreHeldWithinTheirLimits) {
  tireurs(120);
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, StrToChaine("logo.jpg"), StrToSym("banniereHaute"));
  bool vu = false;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    FenetreQt qt(f);
    qt.show();
    qt.synchroniser();
    essai::cliquer_bouton_nomme(qt, "BtnReglage");
    TFicheReglageDoc& r = fenetre_reglages();
    ASSERT_TRUE(r.visible());
    EXPECT_TRUE(r.Panel_imp.visible());
    EXPECT_EQ(r.modele(), moteur().modele);
    FenetreQt qr(r);
    qr.show();
    qr.synchroniser();
    QApplication::processEvents();
    MoteurDocument& m = moteur();
    EXPECT_EQ(r.EditInterligne.saisie(), "100");
    // Line spacing typed as 500 applies 300; 10 applies 30.
    taper(qr, r.EditInterligne, "500");
    essai::cliquer_bouton_nomme(qr, "BtnInterligne");
    EXPECT_EQ(static_cast<int>(m.interligne * 100 + 0.5), 300);
    EXPECT_EQ(r.EditInterligne.saisie(), "300");
    taper(qr, r.EditInterligne, "10");
    essai::cliquer_bouton_nomme(qr, "BtnInterligne");
    EXPECT_EQ(static_cast<int>(m.interligne * 100 + 0.5), 30);
    EXPECT_NE(AloToTexte(get_prop(m.modele, StrToSym("champs_info_format"))).find("30"),
              std::string::npos);
    // A top margin typed as 250 applies 10 cm and shows 100.
    taper(qr, r.EditMargeHaute, "250");
    essai::cliquer_bouton_nomme(qr, "SpeedBtnMargeHaute");
    EXPECT_DOUBLE_EQ(m.marge_haute, 10.0);
    EXPECT_EQ(r.EditMargeHaute.saisie(), "100");
    // The top banner without a position shows the centre; its white band is its own.
    EXPECT_TRUE(r.CheckBoxBanniere1.coche());
    EXPECT_FALSE(r.CheckBoxBanniere2.coche());
    EXPECT_EQ(r.ComboPosition1.indice(), 1);
    essai::capturer(qr, "document_settings_window");
    qr.close();
    r.fermer();
    vu = true;
  }));
  services_documents().document_new(modele);
  EXPECT_TRUE(vu);
}

TEST_F(ReglagesEssai, TheBannerRowsChangeOnlyTheirOwnKeysAndTheDefaultBannersHaveNoPrintPanel) {
  Alo* bannieres = garder(creer_objet());
  put_prop(bannieres, StrToChaine("haut.jpg"), StrToSym("banniereHaute"));
  put_prop(bannieres, StrToChaine("D"), StrToSym("posiBanniere1"));
  fixer_modes_application(true, false, false);
  services_documents().afficher_reglages(bannieres, false);
  TFicheReglageDoc& r = fenetre_reglages();
  ASSERT_TRUE(r.visible());
  EXPECT_FALSE(r.Panel_imp.visible());
  EXPECT_TRUE(r.SpeedButtonFermer.visible());
  FenetreQt qr(r);
  qr.show();
  qr.synchroniser();
  QApplication::processEvents();
  EXPECT_EQ(r.ComboPosition1.indice(), 2);
  EXPECT_TRUE(r.CheckBlanc1.coche());
  essai::cliquer_bouton_nomme(qr, "CheckBlanc1");
  EXPECT_EQ(get_prop(bannieres, StrToSym("blancBanniere1")), sym_faux());
  EXPECT_EQ(get_prop(bannieres, StrToSym("blancBanniere2")), nullptr);
  // The top banner's box removes its picture; the bottom's chooses one in the banner folder.
  essai::cliquer_bouton_nomme(qr, "CheckBoxBanniere1");
  EXPECT_EQ(get_prop_texte(bannieres, StrToSym("banniereHaute")), "");
  EXPECT_FALSE(r.ComboPosition1.visible());
  dialogues_.ajouter_reponse(ReponseDialogue::fichier("bas.jpg"));
  essai::cliquer_bouton_nomme(qr, "CheckBoxBanniere2");
  EXPECT_EQ(get_prop_texte(bannieres, StrToSym("banniereBasse")), "bas.jpg");
  EXPECT_TRUE(r.CheckBoxBanniere2.coche());
  const std::string dossier = dialogues_.dernier().demande_fichier.dossier_initial;
  EXPECT_EQ(dossier.substr(dossier.size() - 9), "bannieres");
  essai::cliquer_bouton_nomme(qr, "SpeedButtonFermer");
  EXPECT_FALSE(r.visible());
  fixer_modes_application(false, false, false);
}

}  // namespace
}  // namespace valdore
