// Web publishing against the stand-in web service beyond the pages: bouts fenced on a piste
// reaching the service as live-match records (the live-match queue posts them), the purge,
// the competition's state following the competition and sent again after a failed request,
// the title and dates agreed at connection, the error reports with their limit, and the
// daily version check with its history.
#include "base/journal.h"
#include "competition/current_competition.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/settings.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "referees_pistes/piste_fixture.h"
#include "stand_in_service.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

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
  VerificationVersionJour& v = services().verification_version();
  Reglages& reglages = Reglages::utilisateur();
  // The update site does not answer on the day's first check: one failure counted.
  reglages.ecrire("Web/adresse_version", "http://127.0.0.1:1");
  v.lancer_info_maj();
  v.attendre();
  EXPECT_TRUE(v.info_derniere_version().empty());
  reglages.recharger();
  EXPECT_EQ(reglages.lire("Sessions/Historique", ""),
            std::string(VerificationVersionJour::COMPTEUR_ECHEC) + "=1");
  // The next day the check answers: "nfois" 1, the history sent and removed.
  reglages.ecrire("Sessions/Date", "01/01/2000");
  reglages.ecrire("Web/adresse_version", serveur_->adresse());
  v.lancer_info_maj();
  v.attendre();
  EXPECT_EQ(v.info_derniere_version(), "10.26 2024-06-01");
  reglages.recharger();
  EXPECT_EQ(reglages.lire("Sessions/Historique", "none"), "none");
  // A later check the same day: "nfois" 0.
  v.lancer_info_maj();
  v.attendre();
  EXPECT_EQ(
      lignes(lire("/versions")),
      (std::vector<std::string>{
          "version nfois=1",
          "historique version=10.25&" + std::string(VerificationVersionJour::COMPTEUR_ECHEC) + "=1",
          "version nfois=0"}));
}

}  // namespace
}  // namespace valdore
