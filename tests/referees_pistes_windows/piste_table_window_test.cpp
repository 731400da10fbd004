// The piste table's window: the controls the piste table gets beside the table's own (placed,
// captioned, its piste timer running), every button and menu item handed to the pistes
// subsystem (the console's CHAT to the network services), and the view through which the
// subsystem drives them.
#include "entities/entity_fixture.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "platform/clock.h"
#include "platform/qt/qt_form.h"
#include "platform/screen.h"
#include "referees_pistes/piste_table_view.h"
#include "referees_pistes/windows/piste_table_window.h"
#include "referees_pistes/windows/piste_window.h"
#include "services/network_services.h"
#include "services/referee_services.h"
#include "support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>

namespace valdore {
namespace {

// The table windows made by a test, closed with it; the pistes' windows behind their seams.
class TablePistes : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    installer_fenetres_pistes();
  }
  void TearDown() override {
    fenetres_.clear();
    essai::TablesEssai::TearDown();
  }
  TFicheEntites& creer(const char* classe) {
    fenetres_.emplace_back(creer_fiche_table(StrToSym(classe), 10, 20));
    return *fenetres_.back();
  }
  std::vector<std::unique_ptr<TFicheEntites>> fenetres_;
};

// What the pistes and network layers were asked.
class PistesNotees : public ServicesArbitres {
 public:
  bool disponible() const override { return true; }
  void commande_piste(const std::string& nom) override { commandes.push_back(nom); }
  void tic_pistes() override { ++tics; }
  void afficher_protocole_cyrano() override { ++protocole; }
  std::vector<std::string> commandes;
  int tics = 0, protocole = 0;
};
class ReseauProtocole : public ServicesReseau {
 public:
  void choisir_version_protocole(const std::string& v) override { version = v; }
  std::string version;
};

TEST_F(TablePistes, ThePisteTableBecomesThePisteWindow) {
  PistesNotees pistes;
  ReseauProtocole reseau;
  HorlogeManuelle horloge;
  installer_horloge(&horloge);
  installer_services_arbitres(&pistes);
  installer_services_reseau(&reseau);
  fixer_taille_ecran(700, 600);
  TFicheEntites& t = creer("piste");
  CommandesPiste* p = commandes_piste(t);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(t.haut(), 4);
  EXPECT_EQ(t.gauche(), 2);
  EXPECT_EQ(vue_table(t).largeur(), 690);
  EXPECT_EQ(reseau.version, "1.1");
  EXPECT_EQ(pistes.protocole, 1);
  EXPECT_TRUE(p->ConsolePiste.visible());
  EXPECT_FALSE(commandes_de(t)->Label1_entites.visible());
  EXPECT_EQ(p->BtnCon.legende(), texte_maj("Connexion"));
  EXPECT_EQ(p->element("ajouterIP_favero")->legende(), texte_maj("ajout_pistes_ip") + " Favero");
  EXPECT_EQ(p->element("MenuHello")->legende(), texte_maj("envoyer") + " HELLO");
  EXPECT_EQ(p->Check1par_s.legende(), texte_maj("lancer") + " 1/s");
  ASSERT_EQ(p->ComboQuandEnvoyer.elements().size(), 5u);
  EXPECT_EQ(p->ComboQuandEnvoyer.elements()[2], "On score modification and each 10s");
  EXPECT_EQ(p->ComboQuandEnvoyer.indice(), 0);
  EXPECT_EQ(p->RadioGroupTous.indice(), 1);
  EXPECT_LT(p->LabelEnvoyer.gauche() + p->LabelEnvoyer.largeur(), p->ComboQuandEnvoyer.gauche());
  // The timer runs and every command goes to the pistes layer.
  EXPECT_TRUE(p->TimerEntites.actif());
  horloge.avancer(2500);
  EXPECT_EQ(pistes.tics, 2);
  p->BtnCon.cliquer();
  p->element("Matchsuivant1")->cliquer();
  EXPECT_EQ(pistes.commandes, (std::vector<std::string>{"BtnCon", "Matchsuivant1"}));
  // The pistes subsystem finds the window as its view; another table has none of it.
  EXPECT_EQ(vue_table_pistes(t), static_cast<VueTablePistes*>(p));
  TFicheEntites& arbitres = creer("arbitre");
  EXPECT_EQ(commandes_piste(arbitres), nullptr);
  EXPECT_EQ(vue_table_pistes(arbitres), nullptr);
  fenetres_.clear();
  fixer_taille_ecran(1366, 768);
  installer_services_reseau(nullptr);
  installer_services_arbitres(nullptr);
  installer_horloge(nullptr);
}

// The console's "CHAT" button, clicked on screen, asks the network services for the chat of
// the stations (the way the reception window's button opens it), not the pistes layer; it
// stands beside the console's buttons, within the window's 800 pixels.
class ReseauChat : public ServicesReseau {
 public:
  bool disponible() const override { return true; }
  void ouvrir_chat() override { ++chats; }
  int chats = 0;
};

TEST_F(TablePistes, TheChatButtonOfTheConsoleOpensTheStationsChat) {
  PistesNotees pistes;
  ReseauChat reseau;
  installer_services_arbitres(&pistes);
  installer_services_reseau(&reseau);
  TFicheEntites& t = creer("piste");
  CommandesPiste* p = commandes_piste(t);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->BtnChat.legende(), "CHAT");
  EXPECT_EQ(p->BtnChat.parent(), &p->PanelProtocole);
  EXPECT_GT(p->BtnChat.gauche(), p->SpeedBtnBlanc.gauche());
  for (const Controle* c : p->PanelProtocole.enfants()) EXPECT_LE(c->droite(), 800) << c->nom();
  t.detachee = true;
  t.fixer_taille(800, 520);
  FenetreQt fenetre(vue_table(t));
  t.montrer();
  fenetre.synchroniser();
  QApplication::processEvents();
  auto* bouton = qobject_cast<QAbstractButton*>(fenetre.widget_de(p->BtnChat));
  ASSERT_NE(bouton, nullptr);
  ASSERT_TRUE(bouton->isVisible());
  QTest::mouseClick(bouton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(reseau.chats, 1);
  EXPECT_TRUE(pistes.commandes.empty());
  t.cacher();
  fenetres_.clear();
  installer_services_reseau(nullptr);
  installer_services_arbitres(nullptr);
}

TEST_F(TablePistes, ThePisteWindowOnScreen) {
  TFicheEntites& pistes = creer("piste");
  ASSERT_NE(commandes_piste(pistes), nullptr);
  pistes.detachee = true;
  pistes.fixer_taille(800, 520);
  FenetreQt fenetre(vue_table(pistes));
  pistes.montrer();
  QApplication::processEvents();
  const std::string png = essai::capturer(fenetre, "entity_window_piste");
  ASSERT_FALSE(png.empty());
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  pistes.cacher();
}

}  // namespace
}  // namespace valdore
