// The publication window used by clicks and keys against the stand-in web service: the fields
// typed, the connect button, the controls following the connection, the page menu's switch
// and its republication, the settings menu's referee option that the pool pages follow, the
// referees' web password named by a placeholder, the other server refused unless it is a web
// address. Offscreen screenshots of the window before and after connecting.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "platform/qt/qt_form.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "web/data_records.h"
#include "web/pool_web_pages.h"
#include "web/web_entry_options.h"
#include "web/web_fixture.h"
#include "web/windows/publication_window.h"
#include "web_windows/publication_window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace valdore {
namespace {

using essai::FenetrePublication;

TEST_F(FenetrePublication, TypedFieldsAndTheButtonConnectAndTheControlsFollow) {
  EXPECT_EQ(f_->BtnConnexionWeb.legende(), texte_maj("Connexion"));
  EXPECT_FALSE(f_->MenuWebHTTP->actif());
  EXPECT_FALSE(f_->PanelFichiersPere.visible());
  EXPECT_EQ(f_->EditPass.caractere_masque(), '*');
  EXPECT_FALSE(essai::capturer(*fen_, "publication_window_disconnected").empty());
  connecter_par_la_fenetre();
  ASSERT_TRUE(connexion().etat().connecte);
  // The fields show the names as the service knows them.
  EXPECT_EQ(connexion().etat().organisation, "cercle #1");
  EXPECT_EQ(f_->EditOrganisme.saisie(), "cercle #1");
  EXPECT_EQ(f_->BtnConnexionWeb.legende(), texte_maj("Deconnexion"));
  EXPECT_TRUE(f_->MenuWebHTTP->actif());
  EXPECT_TRUE(f_->PanelFichiersPere.visible());
  EXPECT_FALSE(f_->EditOrganisme.actif()) << "the fields are locked while connected";
  // Publication on in the competition: no OFF label next to the pages' caption.
  EXPECT_FALSE(f_->LabelOFFfichiers.visible());
  EXPECT_FALSE(essai::capturer(*fen_, "publication_window_connected").empty());

  // The page menu switches publication off, then on again by the same item.
  cliquer_menu(*f_->MenuWebHTTP, *f_->MenuActiverHTML_O_N);
  EXPECT_FALSE(connexion().HTTPhtmlEnvoi_actif());
  EXPECT_TRUE(f_->LabelOFFfichiers.visible());
  cliquer_menu(*f_->MenuWebHTTP, *f_->MenuActiverHTML_O_N);
  EXPECT_TRUE(connexion().HTTPhtmlEnvoi_actif());
  // "Send all the HTML files": the redirect page and the menu reach the service.
  cliquer_menu(*f_->MenuWebHTTP, *f_->EnvoyertouslesfichiersHTML1);
  vider_file();
  EXPECT_NE(page("index.php").find("Organisme=cercle%20%231&amp;Event=open"), std::string::npos)
      << page("index.php");
  EXPECT_NE(page("menu.html").find("link-competition"), std::string::npos);

  // The button disconnects; the fields are free again.
  essai::cliquer_bouton(*fen_, f_->BtnConnexionWeb);
  EXPECT_FALSE(connexion().etat().connecte);
  EXPECT_TRUE(f_->EditOrganisme.actif());
  EXPECT_EQ(f_->BtnConnexionWeb.legende(), texte_maj("Connexion"));
}

TEST_F(FenetrePublication, TheRefereeOptionOfTheSettingsMenuIsWhatThePoolPagesFollow) {
  cliquer_menu(*f_->MenuParamHTTP, *f_->ArbitresToujouts1);
  EXPECT_TRUE(options_pages_web().arbitres_toujours);
  cliquer_menu(*f_->MenuParamHTTP, *f_->Arbitrequandlematchestcommence1);
  EXPECT_FALSE(options_pages_web().arbitres_toujours);
  EXPECT_TRUE(f_->Arbitrequandlematchestcommence1->coche());
  EXPECT_FALSE(f_->ArbitresToujouts1->coche());
  // The delay between uploads is kept within 2 and 30 s.
  dialogues_.ajouter_reponse(repondre_champs({"500"}));
  cliquer_menu(*f_->MenuParamHTTP, *f_->delaientreenvoisfichiers1);
  EXPECT_EQ(services().delai_entre_envois_s, 30);
}

TEST_F(FenetrePublication, TheRefereesWebPasswordIsNamedByAPlaceholderOnly) {
  connecter_par_la_fenetre();
  ASSERT_TRUE(connexion().etat().id_brivo_present);
  put_prop(competition_courante(), sym_vrai(), StrToSym("httpbrivoreception"));
  put_prop(competition_courante(), StrToChaine("Arb1tre9"), StrToSym("pass_arbitre"));
  put_prop(competition_courante(), StrToAlo("(arbitre)"), StrToSym("qui_saisit_brivo"));
  f_->maj_boutons();
  cliquer_menu(*f_->MenuBrivo, *f_->quienvoie1);
  const std::string legende = f_->passe_arbitres1->legende();
  EXPECT_EQ(legende.find("Arb1tre9"), std::string::npos) << legende;
  EXPECT_NE(legende.find(texte("mot_de_passe_masque")), std::string::npos) << legende;
  EXPECT_NE(legende.find(texte_maj("passwd_initial")), std::string::npos) << legende;
}

TEST_F(FenetrePublication, SwitchingTheWebReceptionOnAsksWhoSendsAndTheRefereesPassword) {
  connecter_par_la_fenetre();
  ASSERT_TRUE(connexion().etat().id_brivo_present);
  f_->maj_boutons();
  // Referees send; their password is asked since none is set; the reception stays on.
  dialogues_.ajouter_reponse(repondre_choix(2));
  dialogues_.ajouter_reponse(repondre_champs({"Arb1tre9"}));
  cliquer_menu(*f_->MenuBrivo, *f_->titre_reception1);
  Alo* c = competition_courante();
  EXPECT_EQ(get_prop(c, StrToSym("httpbrivoreception")), sym_vrai());
  EXPECT_EQ(AloToTexte(get_prop(c, StrToSym("pass_arbitre"))), "Arb1tre9");
  EXPECT_TRUE(option_liste_contient("qui_saisit_brivo", "arbitre"));
  EXPECT_FALSE(option_liste_contient("qui_saisit_brivo", "assistant"));
  EXPECT_EQ(legende_qui_envoie(), texte_maj("envoyees_par") + " : (arbitre)");
  EXPECT_TRUE(f_->BtnSiteWebAssistant.visible());
  EXPECT_FALSE(f_->Label_pas_de_reception.visible());
  // Nobody sends any more: switched on again, the reception goes off.
  put_prop(c, nullptr, StrToSym("httpbrivoreception"));
  dialogues_.ajouter_reponse(repondre_choix(1));
  cliquer_menu(*f_->MenuBrivo, *f_->titre_reception1);
  EXPECT_EQ(get_prop(c, StrToSym("httpbrivoreception")), nullptr);
  EXPECT_TRUE(f_->Label_pas_de_reception.visible());
}

TEST_F(FenetrePublication, AnotherServerMustBeAWebAddressAndCancellingGoesBackToTheDefault) {
  const std::string defaut = connexion().url_defaut();
  dialogues_.ajouter_reponse(repondre_champs({"file:///etc/passwd"}));
  cliquer_menu(*f_->MenuParamHTTP, *f_->MenuAutreConnexion);
  EXPECT_TRUE(connexion().etat().url_defaut) << "a file address is refused";
  dialogues_.ajouter_reponse(repondre_champs({"https://pages.example.org"}));
  cliquer_menu(*f_->MenuParamHTTP, *f_->MenuAutreConnexion);
  EXPECT_FALSE(connexion().etat().url_defaut);
  EXPECT_EQ(f_->LabelUrlSiteWeb.legende(), "https://pages.example.org");
  EXPECT_EQ(f_->LabelSiteWeb.legende(), "Web server");
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  cliquer_menu(*f_->MenuParamHTTP, *f_->MenuAutreConnexion);
  EXPECT_TRUE(connexion().etat().url_defaut);
  EXPECT_EQ(f_->LabelUrlSiteWeb.legende(), masquer_secrets(defaut));
}

// The data menu's re-upload and deletion: each deletes the competition's data on the service
// first; the re-upload then sends every record again, the deletion stops the sending.
TEST_F(FenetrePublication, TheDataMenuDeletesTheServicesCopyThenSendsItWholeOrStops) {
  fixer_competition_ouverte(true);
  put_prop(competition_courante(), sym_vrai(), StrToSym("HTTPbrivoEnvoi"));
  connecter_par_la_fenetre();
  ASSERT_TRUE(connexion().etat().id_brivo_present);
  connexion().journal_brivo().prendre();
  cliquer_menu(*f_->MenuBrivo, *f_->Uploadallthecompetitiondata1);
  EXPECT_TRUE(envoi_brivo().envoi_complet());
  EXPECT_TRUE(connexion().HTTPbrivoEnvoi_actif());
  bool efface = false;
  for (const std::string& l : connexion().journal_brivo().prendre())
    efface |= l.find("Delete competition data on the server : OK") != std::string::npos;
  EXPECT_TRUE(efface);
  cliquer_menu(*f_->MenuBrivo, *f_->Deletethecompetitioncloseconnection1);
  EXPECT_FALSE(connexion().HTTPbrivoEnvoi_actif());
  EXPECT_NE(http_get(serveur_->adresse("/log")).corps.find("GET /prog/brivo_delete_compe.php ok"),
            std::string::npos);
  envoi_brivo().arreter();
}

}  // namespace
}  // namespace valdore
