// The running side of the piste table: the HELLO schedule (quota per 8 connected pistes,
// the cursor over the rows, the HELLOs after a DISP, the actif marks), the launch queue with
// "lancer 1/s", the guards of the tick's steps (a failing HELLO does not stop the resending
// of results), the sending choice taken only from the main computer this station is attached
// to, the simulation refused on an auxiliary while results await acknowledgement, and the
// checks of addresses and ports.
#include "base/run_log.h"
#include "competition/current_competition.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_schedule.h"
#include "referees_pistes/piste_setup.h"
#include "referees_pistes/piste_status.h"
#include "referees_pistes/piste_table_menus.h"
#include "services/apparatus_link.h"
#include "support/temp_folder.h"

#include <fstream>
#include <iterator>

namespace valdore {
namespace {

// The station network's side as a recorder.
class LiaisonEnregistree : public LiaisonAppareils {
 public:
  void envoyer_hello(const std::string& piste, const std::string&, int) override {
    if (hello_en_erreur) throw std::runtime_error("hello refused");
    hellos.push_back(piste);
  }
  size_t nb_resultats_non_acquittes() override { return non_acquittes; }
  void renvoyer_resultats_non_acquittes() override { ++renvois; }
  void vider_resultats_non_acquittes() override { non_acquittes = 0; }
  void lancer_simulation_piste(const std::string& piste, const std::string&, int, int,
                               int) override {
    simulees.push_back(piste);
  }
  std::vector<std::string> auxiliaires_connus() override { return auxiliaires; }
  std::string adresse_principal() override { return principal; }
  void envoyer_udp(const std::string& a, int port, const std::string& t) override {
    envois.push_back(a + ":" + std::to_string(port) + " " + t);
  }
  std::vector<std::string> hellos, simulees, auxiliaires, envois;
  std::string principal;
  size_t non_acquittes = 0;
  int renvois = 0;
  bool hello_en_erreur = false;
};

class ConsolePistes : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_horloge(&horloge_);
    horloge_.avancer(1000000);
    installer_liaison_appareils(&liaison_);
    planning_pistes() = PlanningPistes{};
    ouverte_ = competition_ouverte();
    fixer_competition_ouverte(true);
  }
  void TearDown() override {
    fixer_mode_auxiliaire(false);
    fixer_competition_ouverte(ouverte_);
    installer_liaison_appareils(nullptr);
    planning_pistes() = PlanningPistes{};
    installer_horloge(nullptr);
    PistesEssai::TearDown();
  }
  // n more pistes "P1" .. with addresses, connected.
  void pistes_ip(int n) {
    TFicheEntites& tp = table("piste");
    for (int k = 1; k <= n; ++k) {
      Alo* e = StrToAlo("{[piste \"P" + std::to_string(k) + "\"] [Ip \"10.0.0." +
                        std::to_string(k) + "\"] [port 50100]}");
      put_prop(e, sym("piste"), sym_classe());
      put_prop(e, sym("oui"), sym("connecte"));
      tp.inserer_ligne(e);
      fiche_de_piste(e);
    }
  }
  HorlogeManuelle horloge_;
  LiaisonEnregistree liaison_;
  bool ouverte_ = false;
};

TEST_F(ConsolePistes, HellosAreSpreadOneForEightConnectedPistesATick) {
  pistes_ip(20);
  TFicheEntites& t = *table_pistes();
  // 20 connected pistes: 3 HELLOs a tick, the cursor going round the rows.
  planifier_hello(t, horloge_.millisecondes());
  EXPECT_EQ(planning_pistes().quota, 3);
  EXPECT_EQ(liaison_.hellos, (std::vector<std::string>{"P1", "P2", "P3"}));
  for (int k = 0; k < 6; ++k) planifier_hello(t, horloge_.millisecondes());
  EXPECT_EQ(liaison_.hellos.size(), 20u);  // every piste once, none twice
  std::set<std::string> une_fois(liaison_.hellos.begin(), liaison_.hellos.end());
  EXPECT_EQ(une_fois.size(), 20u);
  // A piste heard 25 s ago is not actif; one heard just now is.
  FichePiste* f1 = fiche_de_piste(t.entite(5));
  FichePiste* f2 = fiche_de_piste(t.entite(6));
  f1->heure_reception = horloge_.millisecondes() - 25000;
  f2->heure_reception = horloge_.millisecondes() - 1000;
  planning_pistes().curseur = 5;
  planifier_hello(t, horloge_.millisecondes());
  EXPECT_EQ(get_prop(t.entite(5), sym("actif")), sym("non"));
  EXPECT_EQ(get_prop(t.entite(6), sym("actif")), sym("oui"));
  // Without connected pistes nothing is visited.
  for (int k = 1; k < t.nb_lignes(); ++k) put_prop(t.entite(k), sym("non"), sym("connecte"));
  liaison_.hellos.clear();
  planifier_hello(t, horloge_.millisecondes() + 60000);
  EXPECT_EQ(planning_pistes().quota, 0);
  EXPECT_TRUE(liaison_.hellos.empty());
}

TEST_F(ConsolePistes, ASilentApparatusGetsHellosAfterItsDisp) {
  pistes_ip(1);
  TFicheEntites& t = *table_pistes();
  FichePiste* f = fiche_de_piste(t.entite(t.nb_lignes() - 1));
  const int64_t disp = horloge_.millisecondes();
  f->heure_disp = disp;
  f->heure_hello = f->heure_reception = 0;
  f->hello_depuis_disp = 0;
  std::vector<int64_t> envoyes;
  for (int64_t ms = 0; ms <= 40000; ms += 1000) {
    const size_t avant = liaison_.hellos.size();
    planifier_hello(t, disp + ms);
    if (liaison_.hellos.size() > avant) envoyes.push_back(ms);
  }
  // At once (no HELLO since the DISP), 5 s after the DISP, then every 15 s.
  EXPECT_EQ(envoyes, (std::vector<int64_t>{0, 5000, 20000, 35000}));
}

TEST_F(ConsolePistes, QueuedPistesAreLaunchedOneASecondWithTheSwitch) {
  pistes_ip(10);
  TFicheEntites& t = *table_pistes();
  for (int k = 1; k < t.nb_lignes(); ++k) {
    fiche_de_piste(t.entite(k));
    put_prop(t.entite(k), sym("vrai"), sym("a_lancer"));
  }
  planning_pistes().un_par_seconde = true;
  planifier_hello(t, horloge_.millisecondes());
  int restant = 0;
  for (int k = 1; k < t.nb_lignes(); ++k)
    restant += get_prop(t.entite(k), sym("a_lancer")) == sym("vrai");
  // One piste a second: one of the ten is launched.
  EXPECT_EQ(restant, 9);
  planning_pistes().un_par_seconde = false;
  planifier_hello(t, horloge_.millisecondes());
  restant = 0;
  for (int k = 1; k < t.nb_lignes(); ++k)
    restant += get_prop(t.entite(k), sym("a_lancer")) == sym("vrai");
  EXPECT_EQ(restant, 7);  // the quota of 10 connected pistes: 2
  // A marked piste with an apparatus that is not connected loses its mark.
  put_prop(t.entite(t.nb_lignes() - 1), sym("non"), sym("connecte"));
  planifier_hello(t, horloge_.millisecondes());
  EXPECT_EQ(get_prop(t.entite(t.nb_lignes() - 1), sym("a_lancer")), nullptr);
}

TEST_F(ConsolePistes, AFailingStepOfTheTickLeavesTheResendingOfResultsRunning) {
  pistes_ip(2);
  const essai::DossierTemporaire logs;
  fixer_dossier_logs(logs.chemin());
  const auto ouverte = contexte_logs().competition_ouverte;
  contexte_logs().competition_ouverte = [] { return true; };
  oublier_log_execution();
  fixer_mode_auxiliaire(true);
  liaison_.hello_en_erreur = true;
  for (int k = 0; k < 5; ++k) {
    tic_table_pistes();
    horloge_.avancer(20000);
  }
  // Every tick resent the results although the HELLO step failed each time.
  EXPECT_EQ(liaison_.renvois, 5);
  EXPECT_EQ(planning_pistes().erreurs["hello"], 5);
  // The first error of the step is logged, once.
  std::ifstream l(chemin_log_execution());
  const std::string journal((std::istreambuf_iterator<char>(l)), {});
  size_t n = 0;
  for (size_t p = journal.find("(hello)"); p != std::string::npos;
       p = journal.find("(hello)", p + 1))
    ++n;
  EXPECT_EQ(n, 1u) << journal;
  contexte_logs().competition_ouverte = ouverte;
}

TEST_F(ConsolePistes, TheSendingChoiceIsTakenOnlyFromTheMainComputerOfThisStation) {
  liaison_.auxiliaires = {"192.168.1.20:50100", "192.168.1.21:70000", "192.168.1.22"};
  diffuser_quand_envoyer(3);
  const std::string id = id_reseau_courant();
  EXPECT_EQ(liaison_.envois,
            (std::vector<std::string>{"192.168.1.20:50100 |quandenvoyeraprincipal|" + id + "|3|"}));
  fixer_mode_auxiliaire(true);
  liaison_.principal = "192.168.1.10";
  fixer_choix_envoi_principal(0);
  const std::string m = "|quandenvoyeraprincipal|" + id + "|";
  struct Cas {
    std::string texte, expediteur;
    bool pris;
    int choix;
  } cas[] = {
      {m + "2|", "192.168.1.66", false, 0},  // another sender with the network id
      {m + "2|", "192.168.1.10", true, 2},   // the main computer
      {m + "5|", "192.168.1.10", false, 2},  // out of 0..4
      {"|quandenvoyeraprincipal|autre|1|", "192.168.1.10", false, 2},  // another competition
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(message_recu_principal(c.texte, c.expediteur), c.pris)
        << c.texte << " " << c.expediteur;
    EXPECT_EQ(choix_envoi_principal(), c.choix) << c.texte;
  }
  // Without a main computer known, nothing is taken.
  liaison_.principal.clear();
  EXPECT_FALSE(message_recu_principal(m + "1|", ""));
}

TEST_F(ConsolePistes, TheSimulationIsRefusedOnAnAuxiliaryWhileResultsAwaitAcknowledgement) {
  pistes_ip(2);
  fixer_mode_auxiliaire(true);
  liaison_.non_acquittes = 3;
  installer_interaction(&essai::port_scripte());
  EXPECT_FALSE(lancer_simulation_pistes(*table_pistes()));
  EXPECT_EQ(liaison_.non_acquittes, 3u);
  EXPECT_NE(essai::port_scripte().dernier_texte().find(texte("simu_refusee_non_acquittes")),
            std::string::npos);
  // Acknowledged: the simulation starts on the network pistes, the percentage held to 1..100.
  liaison_.non_acquittes = 0;
  essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::champs({"10", "250"}));
  EXPECT_TRUE(lancer_simulation_pistes(*table_pistes()));
  EXPECT_EQ(liaison_.simulees, (std::vector<std::string>{"P1", "P2"}));
  EXPECT_TRUE(simulation_en_cours());
  horloge_.avancer(90000);
  arreter_simulation_pistes();
  EXPECT_FALSE(simulation_en_cours());
  installer_interaction(&port_);
}

TEST_F(ConsolePistes, TheStatusPanelTellsHowLongTheApparatusHasBeenSilent) {
  namespace c = couleurs_panneau_piste;
  pistes_ip(1);
  TFicheEntites& t = *table_pistes();
  const int ligne = t.nb_lignes() - 1;
  Alo* e = t.entite(ligne);
  FichePiste& f = *fiche_de_piste(e);
  const int64_t T = horloge_.millisecondes();
  // Without a match: sky blue, no inactivity shown, and the next match told.
  EtatPanneauPiste p = etat_panneau_piste(t, ligne, T);
  EXPECT_TRUE(p.visible);
  EXPECT_EQ(p.couleur, c::ciel);
  EXPECT_EQ(p.tireurs, texte("no_match_this_piste"));
  f.heure_hello = T - 500;
  EXPECT_EQ(etat_panneau_piste(t, ligne, T).inactivite, "");
  put_prop(e, IntToEnt(1), sym("PoulTab"));
  // (seconds since the DISP, HELLOs since, seconds since the last message or -1 for none)
  struct Cas {
    int disp, hellos, recu;
    Couleur couleur;
    const char* inactivite;
  };
  for (const Cas& k :
       {Cas{1, 1, -1, c::vert, ""}, Cas{4, 0, -1, c::vert, "Inactivity: 4s"},
        Cas{4, 1, -1, c::jaune, "Inactivity: 4s"}, Cas{8, 1, -1, c::jaune, "Inactivity: 8s"},
        Cas{8, 2, -1, c::saumon, "Inactivity: 8s"}, Cas{60, 1, 1, c::vert, ""},
        Cas{60, 1, 16, c::jaune, "Inactivity: 16s"}, Cas{60, 1, 32, c::saumon, "Inactivity: 32s"},
        Cas{20, 2, 15, c::vert, "Inactivity: 15s"}}) {
    f.heure_hello = T - 10000;
    f.heure_disp = T - k.disp * 1000;
    f.hello_depuis_disp = k.hellos;
    f.heure_reception = k.recu < 0 ? 0 : T - k.recu * 1000;
    p = etat_panneau_piste(t, ligne, T);
    EXPECT_EQ(p.couleur, k.couleur) << k.disp << " " << k.hellos << " " << k.recu;
    EXPECT_EQ(p.inactivite, k.inactivite) << k.disp << " " << k.hellos << " " << k.recu;
  }
  // A HELLO just sent is told instead of the inactivity.
  f.heure_hello = T - 1500;
  EXPECT_EQ(etat_panneau_piste(t, ligne, T).inactivite, "Hello");
  // A row without a live piste, or beyond the table, shows nothing.
  EXPECT_FALSE(etat_panneau_piste(t, 0, T).visible);
  EXPECT_FALSE(etat_panneau_piste(t, t.nb_lignes(), T).visible);
}

TEST(AdressesPistes, PortsAndAddressesAreChecked) {
  for (const char* p : {"1", "50100", "65535"}) EXPECT_TRUE(port_valide(p)) << p;
  for (const char* p : {"0", "65536", "70000", "", "-1", "50 100", "5a", "999999"})
    EXPECT_FALSE(port_valide(p)) << p;
  for (const char* a : {"192.168.0.12", "10.0.0.1"}) EXPECT_TRUE(ip_valide(a)) << a;
  for (const char* a : {"192.168.0", "256.1.1.1", "a.b.c.d", "1.2.3.4.5", "0001.2.3.4", ""})
    EXPECT_FALSE(ip_valide(a)) << a;
  EXPECT_TRUE(liste_ip_port_valide("192.168.0.12:50100+192.168.0.15:50120"));
  for (const char* l : {"192.168.0.12:50100+192.168.0.15", "192.168.0.12:0", "192.168.0.12:70000",
                        "host:50100", "192.168.0.12:50100+"})
    EXPECT_FALSE(liste_ip_port_valide(l)) << l;
}

}  // namespace
}  // namespace valdore
