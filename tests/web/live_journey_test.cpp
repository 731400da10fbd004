// Web publishing against the stand-in web service beyond the pages: bouts fenced on a piste
// reaching the service as live-match records (the live-match queue posts them), the purge,
// the competition's state following the competition and sent again after a failed request,
// the title and dates agreed at connection, the error reports with their limit, and the
// daily version check with its history.
#include "base/journal.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/settings.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "referees_pistes/piste_fixture.h"
#include "stand_in_service.h"
#include "support/config_folder.h"
#include "support/stand_in_server.h"
#include "web/about_info.h"
#include "web/error_reports.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>

namespace valdore {
namespace {

using essai::PublicationEssai;

// The stand-in's lines, split at new lines.
std::vector<std::string> lignes(const std::string& t) {
  std::vector<std::string> r;
  std::istringstream in(t);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) r.push_back(l);
  return r;
}

// The live records the stand-in holds, by "PoulTab/NoMatch", each a map of its fields.
std::map<std::string, std::map<std::string, std::string>> records(const std::string& t) {
  std::map<std::string, std::map<std::string, std::string>> r;
  for (const std::string& l : lignes(t)) {
    std::istringstream in(l);
    std::string cle, champ;
    std::getline(in, cle, '\t');
    while (std::getline(in, champ, '\t')) {
      const size_t e = champ.find('=');
      r[cle][champ.substr(0, e)] = champ.substr(e + 1);
    }
  }
  return r;
}

// A round of one pool of six on piste 1, the competition connected to the stand-in with
// live bouts on.
class LivePiste : public essai::PistesEssai, public essai::ServiceWebEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    inscrits(6);
    ligne_tour(1);
    fixer_etat_formule(sym("poules"), sym("constitution"), 1);
    composer(1, 6);
    poule_ = get_poule(1, 1, "essai");
    put_prop(poule_, new Chaine("1"), sym("piste_no"));
    f_ = fiche_de_piste(pistes_[0]);
    demarrer();
    // The tables' scripted port answers the confirmation with its proposed answer, yes.
    installer_interaction(&port_);
    connexion_web().connecter();
    connexion_web().attendre();
    connexion_web().traiter_reponse_hello();
  }
  void TearDown() override {
    arreter();
    PistesEssai::TearDown();
  }
  // The bout of places i and j on the piste at s1/s2, stored when finished.
  void tirer(int i, int j, int s1, int s2, bool finir) {
    ASSERT_TRUE(
        installer_match(*f_, false, nullptr, 0, 0, j, i, ' ', 1, numero_match_poule(poule_, i, j)));
    f_->score_droite = s1;
    f_->score_gauche = s2;
    memoriser_etat_match(*f_);
    if (finir) ASSERT_TRUE(enregistrerMatchTermine(*f_, false, true));
  }
  std::string nom(int place) {
    return nom_prenom_texte(nieme(get_prop(poule_, sym("les_tir_feuille")), place - 1));
  }
  FileEnvoiHttp& file() { return services_publication_web().file_matchs(); }

  Alo* poule_ = nullptr;
  FichePiste* f_ = nullptr;
};

TEST_F(LivePiste, BoutsFencedOnAPisteReachTheServiceAsLiveRecords) {
  ASSERT_TRUE(connexion_web().etat().connecte);
  ASSERT_TRUE(connexion_web().etat().live_permis) << "the stand-in's account allows live bouts";
  // Live publishing off: nothing is queued.
  tirer(1, 3, 1, 0, false);
  EXPECT_EQ(file().nombre(), 0u);
  put_prop(competition_courante(), sym_vrai(), StrToSym("HTTPliveEnvoi"));
  ASSERT_TRUE(connexion_web().HTTPliveEnvoi_actif());
  // A bout running, then finished 5-3; another left running.
  tirer(1, 2, 2, 1, false);
  tirer(1, 2, 3, 1, false);
  EXPECT_EQ(file().nombre(), 1u) << "two changes of one bout wait as one record";
  tirer(1, 2, 5, 3, true);
  tirer(3, 4, 1, 0, false);
  vider(file());
  EXPECT_GE(file().envois(), 2u);
  EXPECT_EQ(file().echecs(), 0u) << connexion_web().journal_http().nombre();
  auto r = records(lire("/live"));
  ASSERT_TRUE(r.count("1/121")) << lire("/live");
  const auto& fini = r["1/121"];
  EXPECT_EQ(fini.at("Statut"), "1");
  EXPECT_EQ(fini.at("Score1") + "/" + fini.at("Score2"), "V5/D3");
  EXPECT_EQ(fini.at("Nom1"), nom(1));
  EXPECT_EQ(fini.at("Phase"), "Poule 1");
  EXPECT_EQ(fini.at("Organisme"), "cercle #1") << "as the service named it at connection";
  ASSERT_TRUE(r.count("1/143")) << lire("/live");
  EXPECT_EQ(r["1/143"].at("Statut"), "0");
  EXPECT_EQ(r["1/143"].at("Ipiste"), "101");
  // The purge goes with the window's durations; "Suppress ALL" with 0 and 0.
  services_publication_web().purger_matchs();
  vider(file());
  services_publication_web().live().purger_matchs_durees(0, 0);
  vider(file());
  EXPECT_EQ(lignes(lire("/purges")), (std::vector<std::string>{"60 1200", "0 0"}));
  // The digest never shows in the publication log.
  for (const std::string& l : connexion_web().journal_http().prendre())
    EXPECT_EQ(l.find(digest_), std::string::npos) << l;
}

// ---- state, title, reports, version ----

class EtatWebEssai : public PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    dialogues_.ajouter_reponse(repondre(resultats::oui));  // the confirmation
    dialogues_.ajouter_reponse(repondre(resultats::oui));  // the web identifier as network's
    dialogues_.ajouter_reponse(repondre(resultats::oui));  // the same title
    dialogues_.ajouter_reponse(repondre(resultats::ok));   // the service's, proposed first
    connexion().connecter();
    attendre_reponse();
  }
  // Publishes the state and waits for the GET to end.
  std::string publier() {
    services().publier_etat_compe();
    services().get().attendre();
    services().publier_etat_compe();  // hands the end over (and sends again after a failure)
    services().get().attendre();
    services().get().traiter_resultat_get();
    return etat_recu();
  }
  // The last state the stand-in received and the number of state requests.
  std::string etat_recu() {
    const std::vector<std::string> l = lignes(lire("/etat"));
    return l.size() == 2 ? l[0] : std::string();
  }
  int nombre_etats() {
    const std::vector<std::string> l = lignes(lire("/etat"));
    return l.empty() ? -1 : std::stoi(l.back());
  }
};

TEST_F(EtatWebEssai, TheTitleAndNetworkIdentifierAreAgreedAtConnection) {
  ASSERT_TRUE(connexion().etat().connecte);
  Alo* c = competition_courante();
  EXPECT_EQ(get_prop_texte(c, sym("id_reseau")), "ab12");
  EXPECT_EQ(get_prop_texte(c, sym("titre_ligne")), "Epee");
  EXPECT_EQ(date_iso(get_prop(c, sym("date"))), "2024-05-01");
  const std::string t = lire("/titre");
  EXPECT_NE(t.find("IdBrivo=AB12"), std::string::npos) << t;
  EXPECT_NE(t.find("Date=2024-05-01"), std::string::npos) << t;
  EXPECT_NE(t.find("CompeTitle=idem"), std::string::npos) << t;
  EXPECT_NE(t.find("arme=E"), std::string::npos) << t;
}

TEST_F(EtatWebEssai, TheStateFollowsTheCompetitionAndAFailedRequestIsSentAgain) {
  EXPECT_EQ(publier(), "preparation|tireurs.htm");
  const int n = nombre_etats();
  // Nothing changed: nothing sent.
  EXPECT_EQ(publier(), "preparation|tireurs.htm");
  EXPECT_EQ(nombre_etats(), n);
  ligne_tour(1, 1, 1, 1);
  ligne_tour(1, 1, 1, 1);
  fixer_etat_formule(sym("poules"), sym("en_cours"), 1);
  EXPECT_EQ(publier(), "en_cours|poules1.htm");
  fixer_etat_formule(sym("poules"), sym("constitution"), 2);
  // The service is down for the next state request: the state is not taken as sent.
  lire("/panne?n=1");
  services().publier_etat_compe();
  services().get().attendre();
  EXPECT_EQ(etat_recu(), "en_cours|poules1.htm");
  EXPECT_EQ(publier(), "en_cours|claspoules1.htm") << "sent again once the service answers";
  fixer_etat_formule(sym("termine"), nullptr, 2);
  EXPECT_EQ(publier(), "en_cours|clasfinal.htm");
}

TEST_F(EtatWebEssai, ThePagesOfTheServiceAreOpenedWithTheFieldsEncoded) {
  EtatWeb& w = services().etat_web();
  const std::string base = serveur_->adresse();
  EXPECT_EQ(w.adresse_matchs("fr"),
            base + "/prog/encours.php?org=cercle%20%231&event=open&compe=epee&lang=fr");
  EXPECT_EQ(w.adresse_fichiers("en"),
            base + "/index.php?Organisme=cercle%20%231&Event=open&Compe=epee&lang=en");
  EXPECT_EQ(w.adresse_statistiques("en"), base + "/prog/stats_brivo.php?IdCompe=ab12&lang=en");
  EXPECT_EQ(w.adresse_application(true), base + "/prog/assist/app.php?id=ab12");
}

TEST_F(EtatWebEssai, ErrorReportsArePostedFromTheJournalUpToTheLimit) {
  RapportsErreurs& r = services().rapports();
  fixer_competition_ouverte(true);
  vider_journal();
  for (int i = 0; i < 100; ++i) journal_erreur("panne C:\\dossier n" + std::to_string(i));
  int pas = 0;
  for (; pas < 300 && !entrees_journal().empty(); ++pas) {
    r.poster_erreur_suivante();
    r.attendre();
  }
  EXPECT_EQ(r.nombre_postes(), 81);
  EXPECT_TRUE(entrees_journal().empty()) << "the rest of the journal is emptied";
  const std::vector<std::string> l = lignes(lire("/erreurs"));
  ASSERT_EQ(l.size(), 81u);
  EXPECT_NE(l[0].find("C:/dossier n0"), std::string::npos) << l[0];
  EXPECT_NE(l[0].find("|ab12 AB12|"), std::string::npos) << l[0];
  // A report given directly goes at once, whatever the count.
  r.poster_erreur("ERROR E01 save_status=3");
  r.attendre();
  EXPECT_NE(lignes(lire("/erreurs")).back().find("ERROR E01 save_status=3"), std::string::npos);
  // Without an open competition the journal is emptied and nothing is posted.
  fixer_competition_ouverte(false);
  journal_erreur("encore");
  r.poster_erreur_suivante();
  r.attendre();
  EXPECT_TRUE(entrees_journal().empty());
  EXPECT_EQ(r.nombre_postes(), 82);
}

TEST_F(EtatWebEssai, TheDailyVersionCheckAndItsHistoryOfFailures) {
  Reglages& reglages = Reglages::utilisateur();
  // No update site set: nothing is asked, the check ends at once without an answer.
  reglages.effacer("Web/adresse_version");
  {
    VerificationVersionJour v;
    v.lancer_info_maj();
    EXPECT_EQ(v.etat(), EtatVersion::non_obtenu);
  }
  // The update site does not answer on the day's first check: one failure counted.
  VerificationVersionJour v;
  reglages.ecrire("Web/adresse_version", "http://127.0.0.1:1");
  v.lancer_info_maj();
  v.attendre();
  EXPECT_EQ(v.etat(), EtatVersion::non_obtenu);
  EXPECT_TRUE(info_derniere_version().empty());
  reglages.recharger();
  EXPECT_EQ(reglages.lire("Sessions/Historique", ""),
            std::string(VerificationVersionJour::COMPTEUR_ECHEC) + "=1");
  // The next day the check answers: "nfois" 1, the history sent and removed; the answer is
  // the one store the about box and the web services read.
  reglages.ecrire("Sessions/Date", "01/01/2000");
  reglages.ecrire("Web/adresse_version", serveur_->adresse());
  v.lancer_info_maj();
  v.attendre();
  EXPECT_EQ(v.etat(), EtatVersion::obtenu);
  EXPECT_EQ(info_derniere_version(), "V10 10.26 01/06/2024");
  EXPECT_EQ(services().info_derniere_version(), "V10 10.26 01/06/2024");
  reglages.recharger();
  EXPECT_EQ(reglages.lire("Sessions/Historique", "none"), "none");
  // Answered once: a second start in the same run asks nothing more.
  v.lancer_info_maj();
  v.attendre();
  // The next start the same day: "nfois" 0.
  {
    VerificationVersionJour suivante;
    suivante.lancer_info_maj();
    suivante.attendre();
  }
  EXPECT_EQ(
      lignes(lire("/versions")),
      (std::vector<std::string>{
          "version nfois=1",
          "historique version=10.25&" + std::string(VerificationVersionJour::COMPTEUR_ECHEC) + "=1",
          "version nfois=0"}));
  fixer_info_derniere_version("");
}

// Start-up asks the latest version only on the day's first start: the day of each start is
// kept in the options, and a start on the same day sends nothing.
TEST_F(EtatWebEssai, StartUpAsksTheLatestVersionOnlyOnTheDaysFirstStart) {
  Reglages::utilisateur().ecrire("Web/adresse_version", serveur_->adresse());
  VerificationVersionJour& v = services().verification_version();
  // The program already started today: no request reaches the update site.
  fixer_option_texte("date_session_precedente", jour_de_session());
  services().lancer_info_maj();
  v.attendre();
  EXPECT_EQ(v.etat(), EtatVersion::inconnu);
  EXPECT_TRUE(lignes(lire("/versions")).empty());
  // The previous start was another day: one request, and today becomes the previous start,
  // so that another start the same day asks nothing more.
  fixer_option_texte("date_session_precedente", "27/12/2000");
  services().lancer_info_maj();
  v.attendre();
  EXPECT_EQ(v.etat(), EtatVersion::obtenu);
  EXPECT_EQ(option_texte("date_session_precedente"), jour_de_session());
  EXPECT_EQ(lignes(lire("/versions")).size(), 1u);
  fixer_info_derniere_version("");
}

TEST(VersionLaPlusRecente, OnlyTheSecondFieldReadAsADecimalNumberAnnouncesANewerVersion) {
  struct Cas {
    const char* info;
    const char* version;  // nullptr: no version in it
    bool plus_recente;
  } cas[] = {
      {"V10 10.26 01/06/2024", "10.26", true},
      {"x 10.3 01/02/2027", "10.3", true},  // 10.3 is greater than 10.25 as a decimal number
      {"x 10.26.1A 01/02/2027", "10.26.1A", true},
      {"11", "11", true},
      {"x 10.25 08/11/2022", "10.25", false},
      {"x 10.25.2C", "10.25.2C", false},
      {"x 10.25.0", "10.25.0", false},
      {"x 10.1 01/01/2020", "10.1", false},
      {"", nullptr, false},
      {"   ", nullptr, false},
      // An error page or a stray text never announces a version.
      {"<html><body>Not found</body></html>", "found</body></html>", false},
      {"x v10.2", "v10.2", false},
      {"10.2 rm -rf", "rm", false},
  };
  for (const auto& c : cas) {
    std::string version = "avant", date;
    EXPECT_EQ(lire_info_version(c.info, version, date), c.version != nullptr) << c.info;
    if (!c.version) continue;
    EXPECT_EQ(version, c.version) << c.info;
    EXPECT_EQ(version_plus_recente(version, NUMERO_VERSION), c.plus_recente) << c.info;
  }
  std::string version, date;
  ASSERT_TRUE(lire_info_version("V10 10.26 01/06/2024", version, date));
  EXPECT_EQ(date, "01/06/2024");
  // Versions of the same number, whatever their letters' case or a trailing part, are equal.
  for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
           {"10.25.2c", "10.25.2C"}, {"10.25", "10.25.0"}}) {
    EXPECT_FALSE(version_plus_recente(a, b)) << a << " " << b;
    EXPECT_FALSE(version_plus_recente(b, a)) << a << " " << b;
  }
  EXPECT_FALSE(version_plus_recente("9.99", "10.0"));
  EXPECT_TRUE(version_plus_recente("10.0", "9.99"));
}

TEST(VersionLaPlusRecente, ACheckOnItsWayWhenTheProgramEndsIsAbandoned) {
  essai::ConfigurationEssai reglages;
  reglages.activer();
  Reglages::utilisateur().recharger();
  essai::ServeurEssai lent(std::string(VALDORE_TEST_DATA_DIR) + "/platform/data/http_stand_in.py",
                           2);
  ASSERT_TRUE(lent.pret());
  Reglages::utilisateur().ecrire("Web/adresse_version", lent.adresse("/trickle"));
  const auto debut = std::chrono::steady_clock::now();
  {
    VerificationVersionJour v;
    v.lancer_info_maj();
    EXPECT_EQ(v.etat(), EtatVersion::en_cours);
  }
  // The trickling answer would take a minute.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(20));
  reglages.retablir();
  Reglages::utilisateur().recharger();
}

}  // namespace
}  // namespace valdore
