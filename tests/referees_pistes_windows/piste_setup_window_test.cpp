// The piste set-up dialog opened from the piste window's menu by the mouse: another piste's
// address refused with the focus on the address, port 0 refused, the piste written on OK;
// the piste table's menu by its button (HELLO to the selected piste, the simulation started
// and stopped); pictures of the dialog and of the piste table with its console.
#include "base/console.h"
#include "entities/piste_window.h"
#include "entities/table_windows.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_schedule.h"
#include "referees_pistes/piste_table_menus.h"
#include "referees_pistes/referees_pistes_services.h"
#include "referees_pistes/windows/piste_setup_window.h"
#include "referees_pistes/windows/piste_window.h"
#include "services/apparatus_link.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "tables_windows/on_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

namespace valdore {
namespace {

Symbole* s(const char* n) { return StrToSym(n); }

void retaper(DialogueFicheQt& d, const Controle& c, const std::string& t) {
  auto* e = qobject_cast<QLineEdit*>(d.widget_de(c));
  ASSERT_NE(e, nullptr) << c.nom();
  e->selectAll();
  essai::taper_touches(e, t);
}

class LiaisonNotee : public LiaisonAppareils {
 public:
  void envoyer_hello(const std::string& piste, const std::string&, int) override { hellos.push_back(piste); }
  void lancer_simulation_piste(const std::string& piste, const std::string&, int, int, int) override {
    simulees.push_back(piste);
  }
  std::vector<std::string> hellos, simulees;
};

class ParametragePistes : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_services_arbitres_pistes();
    installer_fenetres_pistes();
    installer_liaison_appareils(&liaison_);
    installer_interaction(&port_);
    put_prop(pistes_[1], new Chaine("10.0.0.2"), s("Ip"));
    put_prop(pistes_[1], IntToEnt(50100), s("port"));
  }
  void TearDown() override {
    liberer_fenetres_pistes();
    installer_liaison_appareils(nullptr);
    installer_fabrique_vue_piste(nullptr);
    installer_fenetre_pistes_heures(nullptr);
    installer_dialogues(nullptr);
    PistesEssai::TearDown();
  }
  void cliquer_menu(FenetreQt& qt, Menu& m, const char* nom) {
    QMenu* menu = qt.menu_de(m);
    ASSERT_NE(menu, nullptr);
    QApplication::processEvents();
    ElementMenu* el = m.trouver(nom);
    ASSERT_NE(el, nullptr) << nom;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(qt.action_de(*el)).center());
    QApplication::processEvents();
  }
  LiaisonNotee liaison_;
  DialoguesQt dialogues_qt_;
};

TEST_F(ParametragePistes, TheSetUpDialogFromThePisteMenuChecksAndWritesThePiste) {
  FichePiste* f = fiche_de_piste(pistes_[0]);
  auto* w = dynamic_cast<TFichePiste*>(f->vue());
  ASSERT_NE(w, nullptr);
  FenetreQt qt(*w);
  w->montrer();
  qt.synchroniser();
  QMenuBar* barre = qt.menuBar();
  ElementMenu* item = w->MenuPiste.trouver("Parametrage1");
  ASSERT_NE(item, nullptr);
  bool vu = false;
  ASSERT_TRUE(essai::sur_ecran(
      [&] {
        // The item sits in the bar's overflow of a 560-pixel window: chosen as the
        // keyboard does, through its action.
        QAction* a = qt.action_de(*item);
        ASSERT_NE(a, nullptr);
        if (barre->actionGeometry(a).isValid() && barre->actionGeometry(a).right() < barre->width())
          QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(a).center());
        else
          a->trigger();
      },
      [&](DialogueFicheQt& d) {
        TFicheParaPiste& p = fiche_para_piste();
        EXPECT_EQ(p.legende(), "Param\xE9" "trage de fen\xEA" "tre de piste");
        EXPECT_EQ(p.RadioGroupFonct.indice(), 1);  // a new piste opens in network mode
        // Another piste's address: refused, the focus on the address.
        retaper(d, p.EditIP, "10.0.0.2");
        retaper(d, p.EditPortIp, "50100");
        essai::cliquer_controle(d, p.BtnOK);
        EXPECT_EQ(p.champ_a_corriger(), "ip");
        ASSERT_FALSE(port_.montres.empty());
        EXPECT_EQ(port_.montres.back(), texte("dejaIpPiste"));
        // Port 0: refused.
        retaper(d, p.EditIP, "10.0.0.7");
        retaper(d, p.EditPortIp, "0");
        essai::cliquer_controle(d, p.BtnOK);
        EXPECT_EQ(p.champ_a_corriger(), "port");
        // An output list with a port missing: refused.
        retaper(d, p.EditPortIp, "50101");
        essai::cliquer_controle(d, p.CheckBoxSortie);
        d.synchroniser();
        EXPECT_TRUE(d.widget_de(p.EditIPsortie)->isVisible());
        retaper(d, p.EditIPsortie, "192.168.0.12:50100+192.168.0.15");
        essai::cliquer_controle(d, p.BtnOK);
        EXPECT_EQ(p.champ_a_corriger(), "sortie");
        retaper(d, p.EditIPsortie, "192.168.0.12:50100+192.168.0.15:50120");
        retaper(d, p.EditNomPiste, "Rouge");
        d.synchroniser();
        essai::capturer(d, "piste_setup_dialog");
        essai::cliquer_controle(d, p.BtnOK);
        vu = true;
      }));
  EXPECT_TRUE(vu);
  EXPECT_EQ(get_prop_texte(pistes_[0], s("piste")), "Rouge");
  EXPECT_EQ(get_prop_texte(pistes_[0], s("Ip")), "10.0.0.7");
  EXPECT_EQ(get_prop_entier(pistes_[0], s("port")), 50101);
  EXPECT_EQ(get_prop_texte(pistes_[0], s("IpSortie")), "192.168.0.12:50100+192.168.0.15:50120");
  EXPECT_EQ(get_prop(pistes_[0], s("Ip2")), nullptr);
  w->cacher();
}

TEST_F(ParametragePistes, ThePisteTableMenuSendsHelloAndRunsTheSimulation) {
  TFicheEntites& t = *table_pistes();
  equiper_fiche_table(t, 0, 0);
  t.afficher_tout();
  FenetreQt qt(t);
  t.montrer();
  qt.synchroniser();
  CommandesPiste& c = *commandes_piste(t);
  // HELLO to the selected piste.
  t.StringGrid1.selectionner(2, 2);
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "MenuHello");
  EXPECT_EQ(liaison_.hellos, (std::vector<std::string>{get_prop_texte(t.entite(2), s("piste"))}));
  // The simulation on every piste: the network piste gets its simulator.
  port_.deux.push_back({10, 50});
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "lancerSimuToutes");
  EXPECT_TRUE(simulation_en_cours());
  EXPECT_EQ(liaison_.simulees, (std::vector<std::string>{"2"}));
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "ArreterSimulation1");
  EXPECT_FALSE(simulation_en_cours());
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_NE(port_.montres.back().find("End of simulation"), std::string::npos);
  // A debug switch: on, its item checked; off again.
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "LogCyrano1");
  EXPECT_TRUE(traces_pistes().log_cyrano);
  EXPECT_TRUE(c.element("LogCyrano1")->coche());
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "LogCyrano1");
  EXPECT_FALSE(traces_pistes().log_cyrano);
  // The piste table with its console.
  for (int tic = 0; tic < 3; ++tic) {
    for (int k = 0; k < 40; ++k) console_piste(0, "Passage de 1/0 \xE0" " 0/0 : pas de fin de match " + std::to_string(tic * 40 + k));
    ecrire_console_piste_attente(t);
  }
  EXPECT_EQ(c.ConsolePiste.nombre_lignes(), 100u);
  EXPECT_NE(c.ConsolePiste.lignes().back().find(" Passage de 1/0 \xE0" " 0/0 : pas de fin de match 119"), std::string::npos);
  t.afficher_tout();
  QApplication::processEvents();
  EXPECT_FALSE(essai::capturer(qt, "piste_table_console").empty());
  t.cacher();
}

}  // namespace
}  // namespace valdore
