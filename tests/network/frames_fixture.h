// The set-up of the tests that fence by frames: a competition of the pistes tests whose
// pistes are linked to one scripted apparatus (a UDP socket of the test on loopback) and the
// manager's endpoint on a test port with its routes and apparatus link; the apparatus asks
// a piste for its bout (NEXT), reads the DISP, reports touches (INFO) and ends the bout.
#pragma once

#include "network/cyrano_frames.h"
#include "network/cyrano_link.h"
#include "network/endpoint.h"
#include "network/network_fixture.h"
#include "network/network_services.h"
#include "platform/qt/qt_udp.h"
#include "referees_pistes/piste_fixture.h"

#include <map>
#include <memory>

namespace valdore::essai {

class PisteParTrames : public PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_pilote_udp_qt();
    put_prop(competition_, new Chaine("cip01"), StrToSym("id_reseau"));
    fixer_competition_ouverte(true);
    point_.premier_port = ports_essai() + 10;
    ASSERT_GT(point_.ouvrir_port_udp(), 0);
    brancher_point_reseau(point_);
    liaison_ = std::make_unique<LiaisonStation>(point_);
    installer_liaison_appareils(liaison_.get());
    ASSERT_TRUE(appareil_.lie);
    for (Alo* e : pistes_) {
      put_prop(e, new Chaine("127.0.0.1"), StrToSym("Ip"));
      put_prop(e, IntToEnt(appareil_.port()), StrToSym("port"));
      fiche_de_piste(e)->mode_suivant = "Automatique";
    }
  }
  void TearDown() override {
    installer_liaison_appareils(nullptr);
    installer_point_cyrano(nullptr);
    point_.fermer();
    installer_pilote_udp(nullptr);
    fixer_competition_ouverte(false);
    PistesEssai::TearDown();
  }

  std::vector<Alo*> inscrits_en_poules(int n, int poules) {
    std::vector<Alo*> t = inscrits(n);
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    ligne_tour(poules);
    fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
    composer(poules, n);
    installer_interaction(&port_);
    PistesHeures ph;
    ouvrir_pistes_heures_poules(ph, 1, poules);
    ph.pistes = poules == 1 ? "1" : "1 2";
    ph.heure1 = "9:00";
    ph.intervalle = "1:00";
    EXPECT_TRUE(remplir_pistes_heures(ph, true));
    ecrire_pistes_heures(ph);
    for (Alo* e : t) par_id_[AloToTexte(get_prop(e, sym_cle()))] = e;
    return t;
  }

  // The apparatus asks piste p for its bout: the DISP, or empty when none comes.
  std::string next(const std::string& piste) {
    appareil_.envoyer(point_.port(), composer_next(piste, "cip01", cyrano_v11()));
    return appareil_.attendre_texte("|DISP|" + piste + "|", 1500);
  }
  // An INFO of the apparatus for the bout of the DISP: scores of the right and left blocks.
  std::string info(const std::string& disp, int sd, int sg, const std::string& etat,
                   const std::string& statut_d = "U", const std::string& statut_g = "U",
                   const std::string& prio = "N") {
    TrameCyrano t;
    EXPECT_TRUE(lire_trame(disp, t));
    t.g.etat = etat;
    t.g.priorite = prio;
    t.g.round = "1";
    t.droite.score = std::to_string(sd);
    t.gauche.score = std::to_string(sg);
    t.droite.statut = statut_d;
    t.gauche.statut = statut_g;
    return composer_info_appareil(t, cyrano_v11());
  }
  std::string envoyer_info(const std::string& trame, const std::string& attendu = "") {
    appareil_.envoyer(point_.port(), trame);
    if (attendu.empty()) {
      attendre([] { return false; }, 30);
      return "";
    }
    return appareil_.attendre_texte(attendu, 1500);
  }
  // The stronger fencer (the lower serie) wins 5 to a score of the pair, touch by touch.
  std::string tirer(const std::string& disp, int touches) {
    TrameCyrano t;
    lire_trame(disp, t);
    Alo* d = par_id_[t.droite.id];
    Alo* g = par_id_[t.gauche.id];
    EXPECT_TRUE(d && g) << disp;
    const bool droite_gagne = force_[d] < force_[g];
    const int perdant = (force_[d] + force_[g]) % touches;
    int sd = 0, sg = 0;
    const int fd = droite_gagne ? touches : perdant, fg = droite_gagne ? perdant : touches;
    while (sd < fd || sg < fg) {
      if (sd < fd)
        ++sd;
      else
        ++sg;
      envoyer_info(info(disp, sd, sg, "F"));
    }
    return envoyer_info(info(disp, sd, sg, "E", sd > sg ? "V" : "D", sd > sg ? "D" : "V"), "|ACK|");
  }

  PointReseau point_;
  std::unique_ptr<LiaisonStation> liaison_;
  PairUdp appareil_;
  std::map<std::string, Alo*> par_id_;
};

}  // namespace valdore::essai
