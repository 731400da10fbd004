// What a piste sends of its state: the piste screen's field and command messages over its
// serial line (only the changed fields, the full refresh, pass-through commands, nothing
// while the port is closed), and the INFO message to the piste display programs with the
// separators inside names replaced.
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_serial_port.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_screen.h"
#include "referees_pistes/piste_table_menus.h"
#include "services/apparatus_link.h"
#include "support/pseudo_terminals.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
namespace valdore {
namespace {

const std::string SOH = "\x01", STX = "\x02", EOT = "\x04", DLE = "\x10", DC3 = "\x13",
                  DC4 = "\x14";

class LiaisonUdp : public LiaisonAppareils {
 public:
  void envoyer_udp(const std::string& a, int port, const std::string& t) override {
    envois.push_back(a + ":" + std::to_string(port) + " " + t);
  }
  std::vector<std::string> envois;
};

class EcranPiste : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_pilote_serie_qt();
    installer_liaison_appareils(&liaison_);
  }
  void TearDown() override {
    installer_liaison_appareils(nullptr);
    installer_pilote_serie(nullptr);
    PistesEssai::TearDown();
  }
  LiaisonUdp liaison_;
};

TEST_F(EcranPiste, MessagesOfTheScreenFields) {
  EXPECT_EQ(message_champ_ecran(14, "3"), SOH + DC3 + "A " + STX + DLE + "00143" + EOT);
  EXPECT_EQ(message_chrono_ecran("9:58"),
            SOH + DC3 + "R F$" + STX + DLE + "0006    9:58    " + EOT);
  EXPECT_EQ(message_chrono_ecran("09:58"),
            SOH + DC3 + "R F$" + STX + DLE + "0006   09:58    " + EOT);
  FichePiste f(pistes_[0]);
  auto champ = [&](const std::string& nom) {
    for (const auto& [n, m] : messages_ecran(f))
      if (n == nom) return m.substr(10, m.size() - 11);  // the value between the number and EOT
    return std::string("?");
  };
  f.rouge_d = "3";
  EXPECT_EQ(champ("champ14"), "3");
  EXPECT_EQ(champ("champ15"), "\xF1");
  f.rouge_d = "1";
  EXPECT_EQ(champ("champ14"), "\xF1");
  EXPECT_EQ(champ("champ15"), " ");
  // Priority on the right: field 8 blanked before field 9 gets its P.
  f.priorite = "1";
  std::vector<std::string> ordre;
  for (const auto& [n, m] : messages_ecran(f))
    if (n == "champ8" || n == "champ9") ordre.push_back(n + "=" + m.substr(10, 1));
  EXPECT_EQ(ordre, (std::vector<std::string>{"champ8= ", "champ9=P"}));
}

TEST_F(EcranPiste, TheScreenLineGetsTheChangedFieldsAndEchoesItsPassThroughCommands) {
  const essai::DossierTemporaire d;
  essai::PaireTerminaux p(d.chemin());
  ASSERT_TRUE(p.pret()) << "socat";
  const std::string piste = p.piste();
  auto lire = [&](size_t au_moins) { return p.lire_cote_appareil(au_moins, 2000); };
  FichePiste& f = *fiche_de_piste(pistes_[0]);
  // The port closed: nothing sent, the mirror untouched.
  envoyer_changements_ecran(f);
  EXPECT_TRUE(f.miroir_ecran.empty());
  f.port_ecran.reglages.port = piste;
  brancher_port_ecran(f);
  ASSERT_TRUE(f.port_ecran.ouvrir()) << f.port_ecran.derniere_erreur();
  rafraichir_ecran_piste(f);
  std::string tout;
  for (const auto& [n, m] : messages_ecran(f)) tout += m;
  EXPECT_EQ(lire(tout.size()), tout);
  // A touch: only the score field and the lamp go out.
  f.score_droite = 1;
  f.lampe_verte = "1";
  envoyer_changements_ecran(f);
  EXPECT_EQ(lire(1), message_commande_ecran("G11") + message_champ_ecran(5, " 1"));
  // The screen asks a refresh, and sends an advertising command back through the piste.
  const std::string tv = SOH + DC4 + "TV" + EOT, pub = SOH + DC4 + "QPUB1" + EOT;
  ASSERT_TRUE(p.envoyer(tv + pub, tv.size() + pub.size()));
  std::string tout2;
  for (const auto& [n, m] : messages_ecran(f)) tout2 += m;
  EXPECT_EQ(lire(tout2.size() + pub.size()), tout2 + pub);
  f.port_ecran.fermer();
}

TEST_F(EcranPiste, TheInfoMessageKeepsItsFieldsWhateverTheNamesHold) {
  FichePiste& f = *fiche_de_piste(pistes_[0]);
  Alo* e = pistes_[0];
  put_prop(e, new Chaine("P|1%"), sym("piste"));
  put_prop(e, new Chaine("DUPONT|Jean%"), sym("nom1"));
  put_prop(e, new Chaine("FRA"), sym("nat1"));
  put_prop(e, new Chaine("SMITH"), sym("nom2"));
  put_prop(e, new Chaine("GB|R"), sym("nat2"));
  put_prop(e, IntToEnt(3), sym("score1"));
  put_prop(e, IntToEnt(2), sym("score2"));
  put_prop(e, new Chaine("10.0.0.9:50200+10.0.0.10:0"), sym("IpSortie"));
  envoyer_etat_afficheurs(f);
  ASSERT_EQ(liaison_.envois.size(), 1u);  // the item with port 0 is not a destination
  const std::string m = message_info_afficheurs(f);
  EXPECT_EQ(liaison_.envois[0], "10.0.0.9:50200 " + m);
  // Three blocks and the header, each block its fields.
  std::vector<std::string> blocs;
  for (size_t debut = 0, p; (p = m.find('%', debut)) != std::string::npos; debut = p + 1)
    blocs.push_back(m.substr(debut, p - debut));
  ASSERT_EQ(blocs.size(), 3u) << m;
  EXPECT_EQ(blocs[1], "||DUPONT Jean |FRA|3|U|0|0|0|0|0|N|");
  EXPECT_EQ(blocs[2], "||SMITH|GB R|2|U|0|0|0|0|0|N|");
  // Cyrano 1.0 (the option unset): the protocol name, then the piste and the round of pools.
  EXPECT_EQ(blocs[0].substr(0, 16), "|EFP1|INFO|P 1 |");
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// The value of a field message, or of a command's last character.
std::string valeur(FichePiste& f, const std::string& nom) {
  for (const auto& [n, m] : messages_ecran(f))
    if (n == nom)
      return n.rfind("champ", 0) == 0 ? m.substr(10, m.size() - 11) : m.substr(2, m.size() - 3);
  return "?";
}

class EcranPisteEquipes : public EcranPiste {
 protected:
  void TearDown() override {
    fixer_version_cyrano("1.0");
    EcranPiste::TearDown();
  }
};

TEST_F(EcranPisteEquipes, TheTeamColourFollowsTheFirstRelayOrderAndTheSides) {
  put_prop(competition_, sym("par_equipes"), sym("type_compe"));
  FichePiste f(pistes_[0]);
  Alo* rencontre = StrToAlo("{[heure \"10:00\"]}");
  f.objet_match = rencontre;
  struct Cas {
    const char* ordre1;
    bool inverse;
    const char* couleur;
  };
  for (const Cas& c : {Cas{"123", false, "GREEN"}, Cas{"123", true, "RED  "},
                       Cas{"456", false, "RED  "}, Cas{"456", true, "GREEN"}}) {
    put_prop(rencontre, StrToAlo(std::string("(\"") + c.ordre1 + "\" \"456\")"),
             sym("ordre_des_matches"));
    f.inverse = c.inverse;
    EXPECT_EQ(valeur(f, "champ20"), c.couleur) << c.ordre1 << " " << c.inverse;
  }
  // The final bout mark comes right after the colour.
  EXPECT_EQ(valeur(f, "finale"), "Q01");
  f.finale = true;
  EXPECT_EQ(valeur(f, "finale"), "Q11");
  std::vector<std::string> noms;
  for (const auto& [n, m] : messages_ecran(f)) noms.push_back(n);
  ASSERT_GE(noms.size(), 2u);
  EXPECT_EQ(noms[0], "champ20");
  EXPECT_EQ(noms[1], "finale");
  f.objet_match = nullptr;
  // Individual bouts carry no colour.
  put_prop(competition_, sym("individuelle"), sym("type_compe"));
  EXPECT_EQ(valeur(f, "champ20"), "?");
}

TEST_F(EcranPisteEquipes, TheInfoMessageInCyrano11CarriesTheRoundOfPoolsAndThePenaltyLevels) {
  fixer_version_cyrano("1.1");
  put_prop(formule_, IntToEnt(2), sym("nutour"));
  FichePiste& f = *fiche_de_piste(pistes_[0]);
  Alo* e = pistes_[0];
  auto blocs = [&] {
    const std::string m = message_info_afficheurs(f);
    std::vector<std::string> b;
    for (size_t debut = 0, p; (p = m.find('%', debut)) != std::string::npos; debut = p + 1)
      b.push_back(m.substr(debut, p - debut));
    return b;
  };
  // Without a connected apparatus: no penalty levels.
  std::vector<std::string> b = blocs();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].rfind("|EFP1.1|INFO|1||2|", 0), 0u) << b[0];
  EXPECT_EQ(b[1], "|||||U|0|0|0|0|0|N|");
  // A connected network apparatus: each block ends with the level of the fencer on its side
  // (right: one red penalty card, 2; left: one black, 4), and the levels change sides with
  // the fencers.
  put_prop(e, new Chaine("10.0.0.5"), sym("Ip"));
  put_prop(e, sym("oui"), sym("connecte"));
  put_prop(e, new Chaine("DROITE"), sym("nom1"));
  put_prop(e, new Chaine("GAUCHE"), sym("nom2"));
  f.pr_d = "1";
  f.pn_g = "1";
  b = blocs();
  EXPECT_EQ(b[1], "||DROITE|||U|0|0|0|0|0|N|2|");
  EXPECT_EQ(b[2], "||GAUCHE|||U|0|0|0|0|0|N|4|");
  f.inverse = true;
  b = blocs();
  EXPECT_EQ(b[1].substr(0, 8), "||GAUCHE");
  EXPECT_EQ(b[1].substr(b[1].size() - 2), "2|");
  f.inverse = false;
  // The photo commands go to the same destinations under the protocol's name.
  put_prop(e, new Chaine("10.0.0.9:50200"), sym("IpSortie"));
  envoyer_photos_afficheurs(f, "PHOTO-NEXT");
  fixer_version_cyrano("1.0");
  envoyer_photos_afficheurs(f, "PHOTO-STOP");
  EXPECT_EQ(liaison_.envois, (std::vector<std::string>{"10.0.0.9:50200 |EFP1.1|PHOTO-NEXT|",
                                                       "10.0.0.9:50200 |EFP1|PHOTO-STOP|"}));
}

}  // namespace
}  // namespace valdore
