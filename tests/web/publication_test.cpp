// Web publishing against the project's stand-in web service (tests/web/data): the password
// digest, the masking of the digest in what is shown, the page queue (coalescing, the drop of
// a full queue and the "to publish" marks that bring the dropped pages back), the connection
// accepted, refused and unreachable, and pages of the competition reaching the service.
#include "base/console.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "platform/settings.h"
#include "support/shown_dialogs.h"
#include "support/stand_in_server.h"
#include "web/publication_services.h"
#include "web/published_pages.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace valdore {
namespace {

using essai::PublicationEssai;

TEST(Digest, SumsTheKeysCountOfCharactersFromAWalkingPosition) {
  // Key characters with (code AND 7) + 1 = 1 and 2: "@" (64) gives 1, "A" (65) gives 2.
  struct Cas {
    std::string mot, cle, attendu;
  } cas[] = {
      // One character: position 1 each time; its code once, then twice.
      {"a", "@A", "97194"},
      // An empty password is a single blank.
      {"", "@A", "3264"},
      // Past the end, the first character stands in for the missing positions (no wrap):
      // "ab", key "AA": positions 1-2 (a+b), then 2-3 (b + a in place of position 3).
      {"ab", "AA", "195195"},
      // The position walks and comes back to 1: "abc", key "@@@@": a, b, c, a.
      {"abc", "@@@@",
       "979899"
       "97"},
  };
  for (const Cas& c : cas) EXPECT_EQ(digest_mot_de_passe(c.mot, c.cle), c.attendu) << c.mot;
  // A key longer than 21 characters: 21 numbers only ("x" is 120).
  std::string vingt_et_un;
  for (int i = 0; i < 21; ++i) vingt_et_un += "120";
  EXPECT_EQ(digest_mot_de_passe("x", std::string(30, '@')), vingt_et_un);
}

TEST(Masquage, TheDigestNeverShowsInTextsForPeople) {
  EXPECT_EQ(masquer_secrets("http://h/prog/x.php?Organisme=a&pass=123456&delai=0"),
            "http://h/prog/x.php?Organisme=a&pass=****&delai=0");
  EXPECT_EQ(masquer_secrets("ERREUR 648 : x Pass=99|y"), "ERREUR 648 : x Pass=****|y");
  EXPECT_EQ(masquer_secrets("answer holds 98765 alone", "98765"), "answer holds **** alone");
  EXPECT_EQ(classer_erreur_http("Socket Error # 11004 no host", "http://h/?pass=42"),
            texte("pas_connexion_ou") + " : http://h/?pass=****");
  EXPECT_EQ(classer_erreur_http("HTTP/1.1 404 Not Found", "http://h/a?pass=42&b=1"),
            texte("pas_chemin_domaine") + " : http://h/a?pass=****&b=1");
}

TEST(FileEnvoi, APageStillWaitingTakesTheNewerFieldsAtItsPlace) {
  FileEnvoiHttp f;
  const std::string url = "http://127.0.0.1:1/prog/storeFileValdoreV5.php";
  f.ajouter_requete_fichier("tireurs.htm", url, {"file=tireurs.htm", "content=1"});
  f.ajouter_requete_fichier("formule.htm", url, {"file=formule.htm", "content=2"});
  f.ajouter_requete_fichier("tireurs.htm", url, {"file=tireurs.htm", "content=3"});
  ASSERT_EQ(f.nombre(), 2u);
  EXPECT_EQ(f.file()[0].nom, "tireurs.htm");
  EXPECT_EQ(valeur_parametre(f.file()[0].parametres, "content"), "3");
}

TEST(FileEnvoi, AFullQueueIsDroppedButItsPagesComeBackOnceItHasDrained) {
  FileEnvoiHttp f;
  std::vector<std::string> journal;
  bool connecte = false;
  f.journal = [&](const std::string& l) { journal.push_back(l); };
  f.connecte = [&] { return connecte; };
  const std::string url = "http://127.0.0.1:1/prog/storeFileValdoreV5.php";
  for (int i = 0; i < 20; ++i) {
    const std::string n = "p" + std::to_string(i) + ".htm";
    f.ajouter_requete_fichier(n, url, {"file=" + n, "content=x"});
  }
  connecte = true;
  f.pomper();
  EXPECT_EQ(f.nombre(), 0u) << "the queue of 20 is dropped";
  ASSERT_FALSE(journal.empty());
  EXPECT_NE(journal.back().find("##### "), std::string::npos);
  EXPECT_EQ(f.nombre_marques(), 20u) << "each dropped page keeps its mark";
  // A page queued anew loses its mark (its newer content goes).
  f.ajouter_requete_fichier("p3.htm", url, {"file=p3.htm", "content=new"});
  EXPECT_FALSE(f.marque("p3.htm"));
  f.pomper();  // p3 handed to the worker
  f.attendre();
  f.pomper();  // the queue has drained: the marked pages come back, below the drop limit
  // The 19 dropped pages back in one batch, below the drop limit, the first one already
  // handed to the worker.
  EXPECT_EQ(f.nombre_marques(), 0u) << "no dropped page is lost";
  EXPECT_EQ(f.nombre(), 18u);
  EXPECT_TRUE(f.occupe() || !f.prendre_messages_threads().empty());
  f.attendre();
}

TEST_F(PublicationEssai, AnAcceptedConnectionPublishesPagesWithTheDigestOnly) {
  connecter_et_confirmer();
  ASSERT_TRUE(connexion().etat().connecte);
  EXPECT_EQ(connexion().etat().id_brivo, "ab12");
  services().pages().publier_fichier_http("tireurs.htm", "<html>fencers</html>");
  vider_file();
  EXPECT_EQ(page("tireurs.htm"), "<html>fencers</html>");
  // The stored settings: nothing of the password in the competition file.
  EXPECT_EQ(get_prop(competition_courante(), StrToSym("passHTTPFichier")), nullptr);
  EXPECT_EQ(Reglages::utilisateur().lire(connexion().cle_mot_de_passe(), ""), "secret");
  for (const std::string& l : console_texte()) EXPECT_EQ(l.find(digest_), std::string::npos) << l;
}

TEST_F(PublicationEssai, ARefusedOrUnreachableConnectionIsToldInWords) {
  connexion().etat().mot_de_passe = "wrong";
  connexion().connecter();
  attendre_reponse();
  EXPECT_FALSE(connexion().etat().connecte);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("badpasswd")), std::string::npos)
      << essai::message_dernier_dialogue();
  // The service unreachable: "HTTP error, " and the words of no connection.
  Reglages::utilisateur().ecrire("Web/adresse_service", "http://127.0.0.1:1");
  connexion().etat().mot_de_passe = "secret";
  connexion().connecter();
  attendre_reponse();
  const std::string m = essai::message_dernier_dialogue();
  EXPECT_EQ(m.rfind("HTTP error, ", 0), 0u) << m;
  EXPECT_NE(m.find(texte("pas_connexion_ou")), std::string::npos) << m;
  EXPECT_EQ(m.find(digest_), std::string::npos) << "the digest is masked: " << m;
}

TEST_F(PublicationEssai, NamesWithAHashAndAnAmpersandReachTheServiceWhole) {
  // The organisation "cercle #1": without percent-encoding, "#" would cut the query there.
  connecter_et_confirmer();
  ASSERT_TRUE(connexion().etat().connecte);
  services().pages().publier_fichier_http("a&b.htm", "x=1&y=#2");
  vider_file();
  EXPECT_EQ(page("a&b.htm"), "x=1&y=#2");
}

TEST_F(PublicationEssai, APublishedPageListOrdersTheMenuAndEscapesItsTitles) {
  connecter_et_confirmer();
  // The pages are recorded through the web seam, as the pools and tables record theirs.
  ServicesWeb& w = services();
  PublicationPages& p = services().pages();
  EXPECT_TRUE(w.enregistrer_page_publiee("/w/clasfinal.htm", 3000, "Final"));
  EXPECT_TRUE(w.enregistrer_page_publiee("/w/tireurs.htm", 2, "Fencers <&>"));
  EXPECT_TRUE(w.enregistrer_page_publiee("/w/formule.htm", 8, "Formula"));
  EXPECT_FALSE(w.enregistrer_page_publiee("/w/tireurs.htm", 2, "Fencers & <co>"));
  EXPECT_EQ(fichiers_web_publies(), get_prop(competition_courante(), StrToSym("listeFichiersWeb")));
  const std::string m = p.menu_html();
  EXPECT_LT(m.find("tireurs.htm"), m.find("formule.htm"));
  EXPECT_LT(m.find("formule.htm"), m.find("clasfinal.htm"));
  EXPECT_NE(m.find("Organisme=cercle%20%231"), std::string::npos) << m;
  EXPECT_NE(m.find(">Fencers &amp; &lt;co&gt;</a>"), std::string::npos) << m;
  p.publier_menu_html();
  vider_file();
  EXPECT_NE(page("menu.html").find("clasfinal.htm"), std::string::npos);
}

TEST_F(PublicationEssai, ForgettingThePublishedPagesEmptiesTheMenuAndTheCompetitionsList) {
  connecter_et_confirmer();
  ServicesWeb& w = services();
  w.enregistrer_page_publiee("tireurs.htm", 2, "Fencers");
  w.enregistrer_page_publiee("formule.htm", 8, "Formula");
  // Publishing the whole competition starts the list afresh: the old entries are gone from
  // the competition and from the menu; the redirect page goes first.
  services().pages().oublier_pages_publiees();
  EXPECT_EQ(get_prop(competition_courante(), StrToSym("listeFichiersWeb")), nullptr);
  EXPECT_EQ(services().pages().menu_html().find("Page="), std::string::npos);
  // An auxiliary station that sends to the main computer keeps the competition's list.
  w.enregistrer_page_publiee("tireurs.htm", 2, "Fencers");
  fixer_mode_envoi_aux(true);
  services().pages().oublier_pages_publiees();
  fixer_mode_envoi_aux(false);
  EXPECT_NE(get_prop(competition_courante(), StrToSym("listeFichiersWeb")), nullptr);
  EXPECT_EQ(fichiers_web_publies(), nullptr);
}

TEST_F(PublicationEssai, ClosingTheCompetitionDisconnectsAndDropsTheWorkingList) {
  connecter_et_confirmer();
  ASSERT_TRUE(connexion().etat().connecte);
  services().enregistrer_page_publiee("tireurs.htm", 2, "Fencers");
  ASSERT_NE(fichiers_web_publies(), nullptr);
  int fermee = 0;
  services().fermer_fenetre = [&] { ++fermee; };
  services().competition_fermee();
  services().fermer_fenetre = nullptr;
  EXPECT_EQ(fermee, 1);
  EXPECT_FALSE(connexion().etat().connecte);
  EXPECT_EQ(fichiers_web_publies(), nullptr);
  EXPECT_TRUE(connexion().etat().organisation.empty());
  EXPECT_TRUE(connexion().etat().mot_de_passe.empty());
}

TEST_F(PublicationEssai, AnUploadWithoutTheDigestIsRefusedByTheService) {
  ReponseHttp r =
      http_post(serveur_->adresse("/prog/storeFileValdoreV5.php"), {{"Organisme", "cercle #1"},
                                                                    {"Event", "open"},
                                                                    {"Compe", "epee"},
                                                                    {"pass", ""},
                                                                    {"file", "x.htm"},
                                                                    {"encoding", "iso-8859-1"},
                                                                    {"delai", "0"},
                                                                    {"content", "x"}});
  EXPECT_EQ(r.corps.rfind("false", 0), 0u);
  SessionHttp s;
  r = s.post_corps(serveur_->adresse("/prog/storeFileValdoreV5.php"), "a=1&&=&b",
                   "application/x-www-form-urlencoded");
  EXPECT_EQ(r.code, 400) << "a malformed form is refused";
}

}  // namespace
}  // namespace valdore
