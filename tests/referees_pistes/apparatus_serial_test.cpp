// The scoring apparatus on serial lines: the frames of the three families (a table of
// cases), the cutting and limiting of the receive buffer, short frames read within their
// bounds, one piste's open question holding none of the other pistes' bytes, and whole pool
// bouts read from the recorded streams of each family over a pseudo-terminal pair (socat)
// through the Qt serial driver, every byte passing the line unchanged.
#include "base/run_log.h"
#include "build_paths.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_serial_port.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_fixture.h"
#include "support/pseudo_terminals.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
namespace valdore {
namespace {

const std::string SOH = "\x01", STX = "\x02", EOT = "\x04", DLE = "\x10", DC2 = "\x12",
                  DC3 = "\x13", DC4 = "\x14";

std::string lire_donnees(const std::string& nom) {
  std::ifstream f(std::string(VALDORE_TEST_DATA_DIR) + "/referees_pistes/data/" + nom,
                  std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

using essai::attendre;
using essai::PaireTerminaux;

// A round of one pool of six on piste 1.
class AppareilSerie : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    inscrits(6);
    ligne_tour(1);
    fixer_etat_formule(sym("poules"), sym("constitution"), 1);
    composer(1, 6);
    installer_interaction(&port_);
    poule_ = get_poule(1, 1, "essai");
    put_prop(poule_, new Chaine("1"), sym("piste_no"));
    f_ = fiche_de_piste(pistes_[0]);
    installer_pilote_serie_qt();
  }
  void TearDown() override {
    installer_pilote_serie(nullptr);
    traces_pistes() = TracesPistes{};
    PistesEssai::TearDown();
  }
  std::string cellule(int i, int j) {
    Alo* c = cellule_poule(poule_, i - 1, j - 1);
    return AloToTexte(nieme(c, 0)) + AloToTexte(nieme(c, 1));
  }
  // The bout of places i and j on the piste, in automatic mode, the next bout taken at its end.
  void installer(int i, int j) {
    ASSERT_TRUE(
        installer_match(*f_, false, nullptr, 0, 0, j, i, ' ', 1, numero_match_poule(poule_, i, j)));
    fixer_mode_piste(*f_, true);
    f_->mode_suivant = "Automatique";
  }
  Alo* poule_ = nullptr;
  FichePiste* f_ = nullptr;
};

TEST_F(AppareilSerie, EachFrameOfTheThreeFamiliesChangesWhatItCarries) {
  struct Cas {
    const char* quoi;
    std::string trame;
    std::function<std::string(const FichePiste&)> lu;
    const char* attendu;
  } cas[] = {
      {"swatch chrono", SOH + DC3 + "R F$" + STX + DLE + "0006   02:45    " + EOT,
       [](const FichePiste& f) { return f.chrono; }, "02:45"},
      {"lamps: red and right white", SOH + DC4 + "R1V0W0w1" + EOT,
       [](const FichePiste& f) {
         return f.lampe_rouge + f.lampe_verte + f.blanche_g + f.blanche_d;
       },
       "1001"},
      {"lamps sg31", SOH + DC3 + "L" + "R0V1W1w0" + EOT,
       [](const FichePiste& f) {
         return f.lampe_rouge + f.lampe_verte + f.blanche_g + f.blanche_d;
       },
       "0110"},
      {"round 12 held to 9", SOH + DC3 + "M12" + EOT,
       [](const FichePiste& f) { return f.libelle_round; }, "P9"},
      {"round x read as 1", SOH + DC3 + "Mx" + EOT,
       [](const FichePiste& f) { return f.libelle_round; }, "P1"},
      {"round allstar", SOH + DC3 + "O2" + STX + DLE + "00034" + EOT,
       [](const FichePiste& f) { return f.libelle_round; }, "P4"},
      {"sg31 score with leading blanks", SOH + DC3 + "S05:03" + EOT,
       [](const FichePiste& f) { return f.score_app_d + "|" + f.score_app_g; }, " 5| 3"},
      {"sg31 priority left", SOH + DC3 + "P2" + EOT, [](const FichePiste& f) { return f.priorite; },
       "2"},
      {"sg31 cards: left both, right yellow", SOH + DC3 + "C31" + EOT,
       [](const FichePiste& f) { return f.jaune_g + f.rouge_g + f.jaune_d + f.rouge_d; }, "1110"},
      {"swatch panel",
       SOH + DC3 + "ST" + STX + "012:007" + STX + "0100" + STX + "0001" + STX + "1" + STX + "03" +
           EOT,
       [](const FichePiste& f) {
         return f.score_app_d + "|" + f.score_app_g + "|" + f.jaune_d + f.rouge_d + f.jaune_g +
                f.rouge_g + "|" + f.priorite + "|" + f.libelle_round;
       },
       "12| 7|1001|1|P3"},
      {"allstar panel", SOH + DC3 + "KA" + STX + "04:2:11:1:2" + EOT,
       [](const FichePiste& f) {
         return f.score_app_d + "|" + f.score_app_g + "|" + f.jaune_d + f.rouge_d + f.jaune_g +
                f.rouge_g + "|" + f.priorite;
       },
       " 4|11|0110|2"},
      // Frames cut short: every field past the end reads empty or 0, nothing else changes.
      {"short swatch panel", SOH + DC3 + "ST" + STX + "0" + EOT,
       [](const FichePiste& f) {
         return f.score_app_d + "|" + f.score_app_g + "|" + f.jaune_d + f.priorite;
       },
       "||00"},
      {"short allstar panel", SOH + DC3 + "KA" + STX + EOT,
       [](const FichePiste& f) {
         return f.score_app_d + "|" + f.score_app_g + "|" + f.jaune_d + f.priorite;
       },
       "||00"},
      {"short lamps", SOH + DC4 + EOT,
       [](const FichePiste& f) { return f.lampe_rouge + f.lampe_verte; }, "00"},
      {"short cards", SOH + DC3 + "C" + EOT,
       [](const FichePiste& f) { return f.jaune_g + f.rouge_g + f.jaune_d + f.rouge_d; }, "0000"},
      {"sg31 error ignored", SOH + DC2 + "E9" + EOT, [](const FichePiste& f) { return f.chrono; },
       "03:00"},
  };
  for (const Cas& c : cas) {
    FichePiste f(pistes_[1]);
    f.score_app_d = "0";
    f.score_app_g = "0";
    injecter_reception_appareil(f, c.trame);
    EXPECT_EQ(c.lu(f), c.attendu) << c.quoi;
    EXPECT_TRUE(f.tampon_appareil.empty()) << c.quoi;
  }
}

TEST_F(AppareilSerie, TheBufferIsCutAtSohAndEotAndKeptSmall) {
  traces_pistes().log_cyrano = true;
  const essai::DossierTemporaire logs;
  fixer_dossier_logs(logs.chemin());
  std::string t = "abc" + SOH + DC3 + "T01:00" + EOT + "xy" + EOT + SOH + DC3 + "T";
  EXPECT_EQ(extraire_trame(t), SOH + DC3 + "T01:00" + EOT);
  EXPECT_EQ(extraire_trame(t), "");  // "xy" EOT dropped, the open frame kept
  EXPECT_EQ(t, SOH + DC3 + "T");
  EXPECT_EQ(texte_lisible("\x01\x13"
                          "A\x05|\xf1"),
            "[SOH][DC3]A#5;|\xf1");
  std::string grand(650, 'a');
  limiter_tampon_appareil(grand);
  EXPECT_EQ(grand, "");
  std::string sans_eot(350, 'a');
  limiter_tampon_appareil(sans_eot);
  EXPECT_EQ(sans_eot, "");
  std::string avec_eot(200, 'a');
  avec_eot += EOT + std::string(150, 'b') + EOT + "c";
  limiter_tampon_appareil(avec_eot);
  EXPECT_EQ(avec_eot, std::string(150, 'b') + EOT + "c");
}

TEST_F(AppareilSerie, AnOpenQuestionOnOnePisteQueuesItsBytesAndHoldsNoOtherPiste) {
  FichePiste& a = *f_;
  FichePiste& b = *fiche_de_piste(pistes_[1]);
  // A question opened by a frame of piste a is on screen (its frames are being processed):
  // bytes for both pistes keep arriving.
  a.trames_en_cours = true;
  injecter_reception_appareil(a, SOH + DC3 + "T01:11" + EOT);
  injecter_reception_appareil(b, SOH + DC3 + "T02:22" + EOT);
  EXPECT_EQ(b.chrono, "02:22");
  EXPECT_EQ(a.chrono, "03:00");
  // The question answered: the processing goes on with what came meanwhile.
  a.trames_en_cours = false;
  injecter_reception_appareil(a, SOH + DC3 + "T01:12" + EOT);
  EXPECT_EQ(a.chrono, "01:12");
  EXPECT_TRUE(a.attente_appareil.empty());
}

TEST_F(AppareilSerie, EveryByteCrossesTheSerialLineUnchanged) {
  const essai::DossierTemporaire d;
  PaireTerminaux p(d.chemin());
  ASSERT_TRUE(p.pret()) << "socat";
  PortSerie port;
  port.reglages.port = p.piste();
  std::string recu;
  port.sur_caracteres = [&](const std::string& o) { recu += o; };
  ASSERT_TRUE(port.ouvrir()) << port.derniere_erreur();
  std::string tous;
  for (int k = 0; k < 256; ++k) tous += static_cast<char>(k);
  ASSERT_TRUE(p.envoyer(tous + tous));
  EXPECT_TRUE(attendre([&] { return recu.size() >= 512; }));
  EXPECT_EQ(recu, tous + tous);
  // And from the piste to the apparatus (the piste screen's line).
  ASSERT_TRUE(port.ecrire(tous));
  EXPECT_EQ(p.lire_cote_appareil(256), tous);
  port.fermer();
  EXPECT_FALSE(port.ouvert());
  PortSerie absent;
  absent.reglages.port = d.chemin() + "/none";
  EXPECT_FALSE(absent.ouvrir());
  EXPECT_FALSE(absent.derniere_erreur().empty());
}

TEST_F(AppareilSerie, RecordedStreamsOfTheThreeFamiliesFenceAPoolBoutToItsStoredResult) {
  struct Cas {
    const char* flux;
    int i, j;
    const char* ij;
    const char* ji;
  } cas[] = {
      {"swatch_pool_bout.bin", 1, 2, "v5", "d3"},
      {"allstar_pool_bout.bin", 3, 4, "v5", "d1"},
      {"sg31_pool_bout.bin", 5, 6, "d2", "v5"},
  };
  const essai::DossierTemporaire d;
  PaireTerminaux p(d.chemin());
  ASSERT_TRUE(p.pret()) << "socat";
  // The piste's apparatus on the serial line, linked as the piste menu's connection does.
  f_->port_app.reglages.port = p.piste();
  put_prop(pistes_[0], new Chaine(p.piste() + "(-)"), sym("ComIn"));
  reconfigurer_port_piste(*f_, false, 'o', false);
  ASSERT_TRUE(f_->port_app.ouvert());
  // The bytes received, counted on their way to the piste.
  size_t recus = 0;
  auto vers_piste = f_->port_app.sur_caracteres;
  f_->port_app.sur_caracteres = [&recus, vers_piste](const std::string& o) {
    recus += o.size();
    vers_piste(o);
  };
  EXPECT_EQ(get_prop_texte(pistes_[0], sym("ComIn")), p.piste() + "(+)");
  EXPECT_EQ(get_prop(pistes_[0], sym("connecte")), sym("oui"));
  for (const Cas& c : cas) {
    installer(c.i, c.j);
    const int numero = f_->numero;
    // Frame after frame as the apparatus sends them (a loaded machine reading late must not
    // see one burst of the whole stream: the buffer limits would drop its oldest frames).
    const std::string flux = lire_donnees(c.flux);
    ASSERT_FALSE(flux.empty()) << c.flux;
    for (size_t debut = 0; debut < flux.size();) {
      const size_t fin = std::min(flux.find('\x04', debut) + 1, flux.size());
      const size_t attendu = recus + (fin - debut);
      ASSERT_TRUE(p.envoyer(flux.substr(debut, fin - debut))) << c.flux;
      ASSERT_TRUE(attendre([&] { return recus >= attendu; })) << c.flux;
      debut = fin;
    }
    // The reset to 0/0 stores the bout and the piste goes on to its next bout.
    EXPECT_TRUE(attendre([&] { return cellule(c.i, c.j) == c.ij; }))
        << c.flux << " " << cellule(c.i, c.j);
    EXPECT_EQ(cellule(c.j, c.i), c.ji) << c.flux;
    EXPECT_TRUE(attendre([&] { return f_->numero != numero; })) << c.flux;
    EXPECT_TRUE(f_->tampon_appareil.empty()) << c.flux;
  }
  // Disconnecting closes the line.
  reconfigurer_port_piste(*f_, false, 'n', false);
  EXPECT_FALSE(f_->port_app.ouvert());
  EXPECT_EQ(get_prop(pistes_[0], sym("connecte")), sym("non"));
}

TEST_F(AppareilSerie, AResetFromOneTouchIsNoEndOfBout) {
  installer(1, 2);
  for (const char* depart : {"001:000", "045:000", "000:001"}) {
    injecter_reception_appareil(*f_, SOH + DC3 + "ST" + STX + depart + STX + "0000" + STX + "0000" +
                                         STX + "0" + STX + "01" + EOT);
    injecter_reception_appareil(*f_, SOH + DC3 + "ST" + STX + "000:000" + STX + "0000" + STX +
                                         "0000" + STX + "0" + STX + "01" + EOT);
    EXPECT_EQ(cellule(1, 2).substr(0, 1), "c") << depart;  // still running
  }
  // In the manual next-match mode a real end switches the piste to manual.
  injecter_reception_appareil(*f_, SOH + DC3 + "S05:03" + EOT);
  f_->mode_suivant = "Manuel";
  injecter_reception_appareil(*f_, SOH + DC3 + "S00:00" + EOT);
  EXPECT_FALSE(f_->automatique);
  EXPECT_EQ(cellule(1, 2), "c5");
}

}  // namespace
}  // namespace valdore
