// Opening as an auxiliary or client station through the opening hook, what an auxiliary may
// not follow, the results folder's numbering, the web files folder and the display refresh
// period.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/station_state.h"
#include "dictionary/data_dictionary.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "shell/auxiliary_reload.h"
#include "shell/main_window.h"
#include "support/language_setup.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

class ReseauEnregistre : public ServicesReseau {
 public:
  std::vector<std::string> envois;
  void envoyer_udp(const std::string& adresse, int port, const std::string& texte) override {
    envois.push_back(adresse + ":" + std::to_string(port) + " " + texte);
  }
  std::string premiere_ip_locale() override { return "10.1.1.5"; }
};

// Answers that the formula is in its pools, in progress, at round 1, whatever the competition
// holds. Together with a team competition, this is the state an auxiliary may not follow.
class PoulesEquipes : public ServicesPoules {
 public:
  void etat_formule(Alo*& phase, Alo*& sous, int& t) override {
    phase = StrToSym("poules");
    sous = StrToSym("en_cours");
    t = 1;
  }
};

class Auxiliaires : public ::testing::Test {
 protected:
  essai::GardeServices garde_services_;  // taken first, put back last
  void SetUp() override {
    essai::preparer_langage_et_textes();
    installer_dialogues(&dialogues);
    raz_etat_poste();
  }
  void TearDown() override {
    raz_etat_poste();
    // The service was given the address of a member of this fixture, so it is withdrawn here,
    // before that member is destroyed.
    installer_dialogues(nullptr);
  }
  DialoguesEnregistres dialogues;
};

TEST_F(Auxiliaires, OpeningAsAuxiliaryKeepsTheRoleOnlyWhenSomethingOpened) {
  TFicheAppli f(false);
  std::vector<std::string> ouverts;
  bool reussit = false;
  // The role must already be set when the hook runs, and it is withdrawn afterwards if the hook
  // answers false. The hook reads reussit by reference, so changing the variable between two calls
  // changes its answer.
  f.ouvrir_ceci = [&](const std::string& chemin, bool udp, bool web) {
    EXPECT_TRUE(mode_auxiliaire());
    ouverts.push_back(chemin + (udp ? " udp" : "") + (web ? " web" : ""));
    fixer_competition_ouverte(reussit);
    return reussit;
  };
  f.ouvrir_en_auxiliaire("/compes/a/competition.vdw");
  EXPECT_FALSE(mode_auxiliaire());
  reussit = true;
  f.ouvrir_en_auxiliaire("/compes/a/competition.vdw");
  EXPECT_TRUE(mode_auxiliaire());
  EXPECT_EQ(f.titre_produit(), "Valdore(AUX)");
  // The bare paths also show that neither the udp nor the web flag was passed, since either would
  // have added a suffix. The failed attempt is listed too.
  EXPECT_EQ(ouverts,
            (std::vector<std::string>{"/compes/a/competition.vdw", "/compes/a/competition.vdw"}));
  // The home page's entry menu reaches the same opening.
  raz_etat_poste();
  f.page_accueil().ouvrir_auxiliaire("/compes/b/competition.vdw");
  EXPECT_EQ(ouverts.back(), "/compes/b/competition.vdw");
}

TEST_F(Auxiliaires, AClientOfTheMainComputerAnnouncesItselfToIt) {
  ReseauEnregistre reseau;
  installer_services_reseau(&reseau);
  TFicheAppli f(false);
  // Differs from the main computer's port on purpose: the announcement goes to 50100, but its text
  // must carry 50101, the port to answer on.
  f.port_udp = 50101;
  f.ouvrir_ceci = [&](const std::string& chemin, bool udp, bool) {
    EXPECT_TRUE(chemin.empty());
    EXPECT_TRUE(udp);
    fixer_competition_ouverte(true);
    return true;
  };
  f.ouvrir_client_udp("TABLE-1", "10.1.1.2", 50100, "paris23");
  EXPECT_TRUE(mode_auxiliaire());
  EXPECT_EQ(f.principal.adresse, "10.1.1.2");
  EXPECT_EQ(reseau.envois,
            (std::vector<std::string>{"10.1.1.2:50100 |voicimonipcommeauxiliaire|10.1.1.5:50101"}));
}

TEST_F(Auxiliaires, AnAuxiliaryClosesATeamCompetitionInItsPools) {
  PoulesEquipes poules;
  installer_services_poules(&poules);
  Alo* compe = creer_objet();
  // put_prop takes the value before the property name.
  put_prop(compe, StrToSym("par_equipes"), StrToSym("type_compe"));
  setqq(StrToSym("ma_competition"), compe);
  TFicheAppli f(false);
  int fermetures = 0, jobs = 0;
  // Clearing the open flag matters: the next tick then finds nothing to close and goes on to the
  // registered jobs.
  f.fermer_competition = [&] {
    ++fermetures;
    fixer_competition_ouverte(false);
  };
  TacheMinuterie t;
  t.cle = "compte";
  t.action = [&] { ++jobs; };
  f.minuterie().enregistrer(t);
  fixer_competition_ouverte(true);
  fixer_mode_auxiliaire(true);
  // The tick that closes the competition runs no job; the following one runs it, so the count goes
  // from 0 to 1.
  f.minuterie().tick();
  EXPECT_EQ(fermetures, 1);
  EXPECT_EQ(jobs, 0);
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_aux_poules_equipes"));
  f.minuterie().tick();
  EXPECT_EQ(jobs, 1);
  // The symbol's value outlives the test, so it is cleared for the tests that follow.
  setqq(StrToSym("ma_competition"), nullptr);
}

TEST_F(Auxiliaires, TheProgramRemembersWhetherItIsMinimised) {
  TFicheAppli f(false);
  EXPECT_FALSE(f.minimise());
  f.minimiser_par_utilisateur(true);
  EXPECT_TRUE(f.minimise());
  f.minimiser_par_utilisateur(false);
  EXPECT_FALSE(f.minimise());
}

TEST_F(Auxiliaires, ResultsNumberingWebFolderAndDisplayPeriod) {
  essai::DossierTemporaire d;
  EXPECT_EQ(numeroter_resultats(d.chemin()), 0);
  // Only .xml names that begin with a number count, and the highest wins: 12 and 7 are candidates,
  // 99.txt has the wrong extension and abc.xml has no number.
  for (const char* n : {"12_resultat.xml", "7.xml", "99.txt", "abc.xml"})
    essai::poser(d / ("resultats/" + std::string(n)), "");
  EXPECT_EQ(numeroter_resultats(d.chemin()), 12);

  std::string aux = "a_calculer";
  // A competition id that would climb out of the folder gives an empty answer and leaves aux
  // unchanged.
  EXPECT_EQ(repertoire_web(aux, d / "Ressources1", "../../etc"), "");
  EXPECT_EQ(aux, "a_calculer");
  // On success aux is also an output: it receives the competition's own folder, the parent of the
  // Web folder returned.
  EXPECT_EQ(repertoire_web(aux, d / "Ressources1", "paris23"),
            d / "Ressources1/temp/compe-paris23/Web");
  EXPECT_EQ(aux, d / "Ressources1/temp/compe-paris23");
  std::string vide;
  EXPECT_EQ(repertoire_web(vide, d / "Ressources1", "paris23"), "");

  // One unit per started group of five, with a minimum of 1: 5 gives 1, 6 gives 2, 20 gives 4 and
  // 21 gives 5.
  const std::pair<int, int> periodes[] = {{0, 1},  {5, 1},  {6, 2}, {10, 2},
                                          {15, 3}, {20, 4}, {21, 5}};
  for (const auto& [n, p] : periodes) EXPECT_EQ(periode_affichage(n), p) << n;
}

// The timer's rows of the state file: a main station writes it in its 400-ms phase, an
// auxiliary that opened the folder reads it in its 2-s phase.
TEST_F(Auxiliaires, TheTimerWritesTheStateFileOnTheMainStationAndReadsItOnTheAuxiliary) {
  essai::DossierTemporaire d;
  HorlogeManuelle h;
  installer_horloge(&h);
  {
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    Alo* compe = creer_objet();
    put_prop(compe, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), compe);
    TFicheAppli f(false);
    dossiers_competition().competition = d.chemin();
    raz_ecriture_etat();
    fixer_competition_ouverte(true);
    f.minuterie().demarrer();
    // Time moves only through this clock; 1000 ms covers two full 400-ms phases.
    h.avancer(1000);
    EXPECT_TRUE(fichier_existe(d / "etat_competition.txt"));

    // The same folder followed by an auxiliary.
    supprimer_fichier(d / "etat_competition.txt");
    essai::poser(d / "etat_competition.txt", "(tableaux en_cours 0)\r\n(0 0)\r\n(3 0 0 0 0 0)\r\n");
    std::vector<std::string> rechargees;
    suivi_auxiliaire().recharger_table = [&](const std::string& c) {
      rechargees.push_back(c);
      return true;
    };
    fixer_mode_auxiliaire(true);
    // The station knows change 0 while the file's last row starts with 3, so this table alone is
    // read again.
    fixer_no_der_modif("tireur", 0);
    h.avancer(2100);
    EXPECT_EQ(rechargees, (std::vector<std::string>{"tireur"}));
    // An auxiliary never writes the file.
    supprimer_fichier(d / "etat_competition.txt");
    // Long enough for a hundred 400-ms phases, so a write by the auxiliary would have shown.
    h.avancer(40000);
    EXPECT_FALSE(fichier_existe(d / "etat_competition.txt"));
    f.minuterie().arreter();
    // The reload hook refers to a local list of this block, so it is dropped before the list goes.
    suivi_auxiliaire() = SuiviAuxiliaire{};
    dossiers_competition() = DossiersCompetition{};
    setqq(StrToSym("ma_competition"), nullptr);
  }
  // Done after the block, once the main window and its timer no longer exist to use the clock.
  installer_horloge(nullptr);
}

}  // namespace
}  // namespace valdore
