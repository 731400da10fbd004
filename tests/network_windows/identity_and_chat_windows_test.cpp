// The configuration window of the station's identity and the chat window, used by clicks and
// keys on real endpoints on loopback: the port refused unless it is 1 to 65535 (the old socket
// still bound and shown), taken when free (the socket moved, the banner told), the station
// left without a port when it cannot be bound; the redirection settings rebuilt when the window
// closes. Two copies of the manager, a main computer and its auxiliary, chat through their
// chat windows; a chat from a station neither knows is dropped. Offscreen screenshots.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "network/chat.h"
#include "network/endpoint.h"
#include "network/network_fixture.h"
#include "network/network_services.h"
#include "network/windows/chat_window.h"
#include "network/windows/config_window.h"
#include "platform/colours_fonts.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_udp.h"
#include "support/field_typing.h"
#include "support/language_setup.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

using essai::PairUdp;

struct Reseau : ::testing::Test {
  essai::GardeServices garde;
  essai::InteractionScriptee port;
  DialoguesQt dialogues;
  void SetUp() override {
    essai::preparer_langage_et_textes();
    installer_pilote_udp_qt();
    installer_interaction(&port);
    installer_dialogues(&dialogues);
  }
  void TearDown() override {
    installer_dialogues(nullptr);
    installer_interaction(nullptr);
    installer_pilote_udp(nullptr);
  }
  // An endpoint bound on the first free test port from the base given.
  static void lier(PointReseau& p, int premier) {
    p.premier_port = premier;
    ASSERT_GT(p.ouvrir_port_udp(), 0);
  }
};

// Whether the endpoint hears a datagram sent to its port (the data-ack route counts them).
bool entend(PointReseau& p, int port, int ms = 3000) {
  int recus = 0;
  p.gestionnaires["|data_ack|"] = [&](const std::string&, int, const std::string&) { ++recus; };
  PairUdp pair;
  pair.envoyer(port, "|data_ack|x");
  const bool ok = essai::attendre([&] { return recus > 0; }, ms);
  p.gestionnaires.erase("|data_ack|");
  return ok;
}

TEST_F(Reseau, ThePortTakesOnly1To65535AndMovesTheSocketWhenFree) {
  PointReseau point;
  lier(point, essai::ports_essai() + 2);
  const int ancien = point.port();
  TFicheConfig f(point);
  int bandeaux = 0;
  f.rafraichir_bandeau = [&] { ++bandeaux; };
  PairUdp occupe;  // a port another program holds
  ASSERT_TRUE(occupe.lie);
  const int libre = essai::ports_essai() + 7;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheConfig>(
      [&] { f.montrer_configuration(); },
      [&](DialogueFicheQt& dq, TFicheConfig& w) {
        EXPECT_EQ(w.EditPort.saisie(), std::to_string(ancien));
        EXPECT_TRUE(w.EditPort.lecture_seule());
        EXPECT_FALSE(w.Panel2.visible());
        EXPECT_FALSE(w.Panel5.visible());
        EXPECT_EQ(w.hauteur(), w.PanelInfoGene.hauteur());
        EXPECT_FALSE(essai::capturer(dq, "identity_window").empty());
        essai::cliquer_bouton(dq, w.Button1);
        EXPECT_FALSE(w.EditPort.lecture_seule());
        EXPECT_EQ(w.Button1.legende(), texte_maj("appliquer"));
        // Port 0, past the last port, and digits that overflow an integer: refused, the old
        // socket still bound and shown.
        for (const char* faux :
             {"0", "65536", "99999", "4294967297", "99999999999999999999", "12a", "-5", ""}) {
          port.effacer();
          essai::taper_champ(dq, w.EditPort, faux);
          essai::cliquer_bouton(dq, w.Button1);
          EXPECT_EQ(port.dernier_texte(), texte("port_incorrect")) << faux;
          EXPECT_EQ(point.port(), ancien) << faux;
          EXPECT_TRUE(dq.isVisible()) << faux;
          EXPECT_FALSE(w.EditPort.lecture_seule()) << faux;
        }
        EXPECT_TRUE(entend(point, ancien));
        // The current port again: nothing, the edit stays open.
        port.effacer();
        essai::taper_champ(dq, w.EditPort, std::to_string(ancien));
        essai::cliquer_bouton(dq, w.Button1);
        EXPECT_TRUE(port.posees().empty());
        EXPECT_FALSE(w.EditPort.lecture_seule());
        // A free port: taken, told, the window closes.
        essai::taper_champ(dq, w.EditPort, " " + std::to_string(libre) + " ");
        essai::cliquer_bouton(dq, w.Button1);
        EXPECT_EQ(port.dernier_texte(), texte("port_active") + " " + std::to_string(libre));
        EXPECT_FALSE(dq.isVisible());
      }));
  EXPECT_EQ(point.port(), libre);
  EXPECT_GE(bandeaux, 2);
  EXPECT_TRUE(entend(point, libre));
  EXPECT_FALSE(entend(point, ancien, 300));

  // A port another program holds: not bound, the station left without one.
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheConfig>(
      [&] { f.montrer_configuration(); },
      [&](DialogueFicheQt& dq, TFicheConfig& w) {
        essai::cliquer_bouton(dq, w.Button1);
        essai::taper_champ(dq, w.EditPort, std::to_string(occupe.port()));
        essai::cliquer_bouton(dq, w.Button1);
        EXPECT_EQ(port.dernier_texte(),
                  texte("port_non_active") + " " + std::to_string(occupe.port()));
      }));
  EXPECT_EQ(point.port(), -1);
}

TEST_F(Reseau, ClosingTheWindowRebuildsTheRedirections) {
  PointReseau point;
  TFicheConfig f(point);
  // As laid out the redirection panels stay hidden: closing keeps both redirections off.
  point.redirection_entree_active = true;
  point.port_relais_sortie = 50104;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheConfig>([&] { f.montrer_configuration(); },
                                                    [](DialogueFicheQt&, TFicheConfig&) {}));
  EXPECT_FALSE(point.redirection_entree_active);
  EXPECT_TRUE(point.redirections_entree.empty());
  EXPECT_EQ(point.port_relais_sortie, -1);
  // Rows filled: the last row first, identifiers in lower case, a row without identifier or
  // with a port that is no port left out; the relay's empty port becomes 50100.
  f.EditCompe1.fixer_saisie(" CIP01 ");
  f.EditPort1.fixer_saisie("50101");
  f.EditCompe2.fixer_saisie("cip02");
  f.EditPort2.fixer_saisie("0");
  f.EditCompe3.fixer_saisie("Cip03");
  f.EditPort3.fixer_saisie("50102");
  f.CheckBox1.fixer_coche(true);
  f.CheckBox2.fixer_coche(true);
  f.Panel5.fixer_visible(true);
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheConfig>(
      [&] { f.montrer_configuration(); },
      [&](DialogueFicheQt& dq, TFicheConfig& w) {
        w.CheckBox2.fixer_coche(false);
        dq.synchroniser();
        auto* boite = dq.widget_de(w.CheckBox2);
        ASSERT_NE(boite, nullptr);
        QTest::mouseClick(boite, Qt::LeftButton, Qt::NoModifier, QPoint(4, boite->height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(w.EditPortSortie.saisie(), "50100");
      }));
  EXPECT_TRUE(point.redirection_entree_active);
  EXPECT_EQ(point.redirections_entree,
            (std::vector<std::pair<std::string, int>>{{"cip03", 50102}, {"cip01", 50101}}));
  EXPECT_EQ(point.port_relais_sortie, 50100);
}

TEST(PortUdp, OneCheckForEveryTypedPort) {
  const std::pair<const char*, int> cas[] = {
      {"1", 1},           {"65535", 65535}, {" 50100 ", 50100},
      {"0050100", 50100}, {"0", -1},        {"00000", -1},
      {"65536", -1},      {"100000", -1},   {"99999999999999999999", -1},
      {"", -1},           {"  ", -1},       {"+5", -1},
      {"5 0", -1},        {"x", -1}};
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(lire_port_udp(texte), attendu) << texte;
  // The sending-mode dialog's check is the same one.
  essai::GardeServices garde;
  essai::PiloteEnregistreur pilote;
  installer_pilote_udp(pilote.pilote());
  for (const char* faux : {"0", "65536", "99999", "99999999999999999999"})
    EXPECT_EQ(choisir_mode_envoi(true, "10.0.0.30", faux), "port_incorrect") << faux;
  EXPECT_FALSE(envoi_resultats().mode_udp);
  EXPECT_EQ(choisir_mode_envoi(true, "10.0.0.30", "65535"), "");
  EXPECT_EQ(envoi_resultats().port_principal, 65535);
  envoi_resultats().mode_udp = false;
  installer_pilote_udp(nullptr);
}

// One copy of the manager: its endpoint, its chat window on screen, what it knows of the
// other station, and the route of its chats to its window.
struct Copie {
  PointReseau point;
  PosteChat poste;
  TFicheChat fenetre{point, [this] { return poste; }};
  FenetreQt qt{fenetre};
  Copie() {
    brancher_chat(
        point, [this] { return poste; },
        [this](const std::string& t, bool r) { fenetre.afficher_message_chat(t, r); });
  }
  void taper_et_envoyer(const std::vector<std::string>& lignes) {
    qt.show();
    qt.synchroniser();
    auto* saisie = qobject_cast<QPlainTextEdit*>(qt.widget_de(fenetre.MemoSaisieChat));
    ASSERT_NE(saisie, nullptr);
    saisie->setFocus();
    for (size_t k = 0; k < lignes.size(); ++k) {
      if (k > 0) essai::presser_touche(saisie, Qt::Key_Return, "\r");
      essai::taper_touches(saisie, lignes[k]);
    }
    QApplication::processEvents();
    essai::cliquer_bouton(qt, fenetre.BtnEnvoyer);
  }
  std::vector<std::string> echange() const { return fenetre.MemoChat.lignes(); }
};

TEST_F(Reseau, AMainComputerAndItsAuxiliaryChatThroughTheirWindows) {
  Copie principal, auxiliaire;
  lier(principal.point, essai::ports_essai() + 10);
  lier(auxiliaire.point, principal.point.port() + 1);
  const std::string ip = principal.point.premiere_ip_locale();
  principal.poste.id_reseau = auxiliaire.poste.id_reseau = "cip01";
  auxiliaire.poste.auxiliaire = true;
  auxiliaire.poste.pistes = "1 2";
  // The main computer with no auxiliary announced, the auxiliary not yet sending by UDP: told,
  // nothing sent.
  principal.taper_et_envoyer({"personne"});
  EXPECT_EQ(port.dernier_texte(), "Il n'y a pas de session auxiliaire pour envoyer des messages");
  auxiliaire.taper_et_envoyer({"rien"});
  EXPECT_EQ(port.dernier_texte(),
            "Il faut \xEAtre en envoi des matchs par UDP pour envoyer des messages");
  EXPECT_TRUE(principal.echange().empty());
  EXPECT_TRUE(auxiliaire.echange().empty());
  EXPECT_EQ(auxiliaire.fenetre.MemoSaisieChat.lignes(), std::vector<std::string>{"rien"});

  // The auxiliary sends by UDP to the main computer, which knows it.
  auxiliaire.poste.envoi_udp = true;
  auxiliaire.poste.ip_principal = "127.0.0.1";
  auxiliaire.poste.port_principal = principal.point.port();
  principal.poste.auxiliaires = {"127.0.0.1:" + std::to_string(auxiliaire.point.port())};
  auxiliaire.fenetre.MemoSaisieChat.vider();
  auxiliaire.taper_et_envoyer({"Piste 2 libre", "a|b"});
  ASSERT_TRUE(essai::attendre([&] { return principal.echange().size() >= 6; }, 10000));
  std::vector<std::string> l = principal.echange();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], " ");
  EXPECT_EQ(l[1].substr(5),
            " ----> MESSAGE RECU de Auxiliaire (" + ip + "), comp\xE9tition cip01, pistes : 1 2");
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(l[3], "Piste 2 libre");
  // A typed "|" cuts the line in two at the receiver.
  EXPECT_EQ(l[4], "a");
  EXPECT_EQ(l[5], "b");
  EXPECT_TRUE(auxiliaire.fenetre.MemoSaisieChat.lignes().empty());
  // The auxiliary's own copy names the receiver; its background stays white.
  ASSERT_GE(auxiliaire.echange().size(), 2u);
  EXPECT_EQ(auxiliaire.echange()[1].substr(5),
            " message envoy\xE9 \xE0 Principal, comp\xE9tition cip01, pistes : 1 2");
  EXPECT_EQ(auxiliaire.fenetre.MemoChat.couleur(), couleurs::blanc);
  // A received message shows the window on aqua until "Fond blanc".
  EXPECT_TRUE(principal.fenetre.visible());
  EXPECT_EQ(principal.fenetre.MemoChat.couleur(), couleurs::aqua);
  principal.qt.synchroniser();
  EXPECT_FALSE(essai::capturer(principal.qt, "chat_window").empty());
  essai::cliquer_bouton(principal.qt, principal.fenetre.Button1);
  EXPECT_EQ(principal.fenetre.MemoChat.couleur(), couleurs::blanc);

  // The main computer answers (what it could not send before is still there, and goes); the
  // auxiliary hears it.
  principal.taper_et_envoyer({" bien vu"});
  ASSERT_TRUE(essai::attendre([&] { return auxiliaire.echange().size() >= 6; }, 10000));
  EXPECT_EQ(auxiliaire.echange().back(), "personne bien vu");
  EXPECT_TRUE(principal.fenetre.MemoSaisieChat.lignes().empty());
  EXPECT_EQ(auxiliaire.echange()[auxiliaire.echange().size() - 3].substr(5),
            " ----> MESSAGE RECU de Principal (" + ip + "), comp\xE9tition cip01");
  EXPECT_EQ(auxiliaire.fenetre.MemoChat.couleur(), couleurs::aqua);

  // A chat from a station neither knows is dropped.
  const size_t avant = principal.echange().size();
  PairUdp intrus;
  intrus.envoyer(principal.point.port(),
                 "|voicimessagechat|12:00 ----> MESSAGE RECU de "
                 "Auxiliaire (10.0.0.9), comp\xE9tition cip01||faux");
  essai::attendre([] { return false; }, 200);
  EXPECT_EQ(principal.echange().size(), avant);
  // "Effacer" empties the exchange.
  essai::cliquer_bouton(principal.qt, principal.fenetre.BtnEffacer);
  EXPECT_TRUE(principal.echange().empty());
}

TEST(Chat, AMainComputerSendsToEveryAnnouncedAuxiliary) {
  PosteChat p;
  p.auxiliaires = {"10.0.0.4:50101", "10.0.0.5:50102", "10.0.0.6", "10.0.0.7:0", "10.0.0.8:50103"};
  EXPECT_EQ(destinataires_chat(p),
            (std::vector<std::pair<std::string, int>>{
                {"10.0.0.4", 50101}, {"10.0.0.5", 50102}, {"10.0.0.8", 50103}}));
  p.auxiliaire = true;
  p.ip_principal = "10.0.0.1";
  EXPECT_TRUE(destinataires_chat(p).empty());
  p.port_principal = 50100;
  EXPECT_EQ(destinataires_chat(p), (std::vector<std::pair<std::string, int>>{{"10.0.0.1", 50100}}));
  // Received only from the main computer (once its results go by UDP), or from an announced
  // auxiliary at its announced port.
  EXPECT_FALSE(expediteur_chat_connu(p, "10.0.0.1", 50100));
  p.envoi_udp = true;
  EXPECT_TRUE(expediteur_chat_connu(p, "10.0.0.1", 50123));
  EXPECT_FALSE(expediteur_chat_connu(p, "10.0.0.2", 50100));
  p.auxiliaire = false;
  EXPECT_TRUE(expediteur_chat_connu(p, "10.0.0.5", 50102));
  EXPECT_FALSE(expediteur_chat_connu(p, "10.0.0.5", 50101));
  EXPECT_FALSE(expediteur_chat_connu(p, "10.0.0.6", 0));
}

}  // namespace
}  // namespace valdore
