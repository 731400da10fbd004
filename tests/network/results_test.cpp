// The results that auxiliary stations send to the main computer: the documents read back as
// written, the sender's queue, transports and register of waiting results, and the main
// computer's intake, wired to each other through a hop that loses datagrams.
#include "base/character_sets.h"
#include "base/errors.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "network/data_service.h"
#include "network/network_services.h"
#include "network/result_documents.h"
#include "network/result_intake.h"
#include "network/result_sender.h"
#include "platform/os.h"
#include "support/language_setup.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"
#include "tables/result_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace valdore {
namespace {

// The leading space lets calls be joined directly inside a tag, and the value is escaped here, so
// callers pass raw text such as a name with quotes in it.
std::string attr(const std::string& n, const std::string& v) {
  return " " + n + "=\"" + echapper_balisage(v, "iso-8859-1") + "\"";
}

// Leaves two elements open, the root (famille + suffixe) and the group (famille). fin must be
// called with the same famille and suffixe to close them, or the document is not well formed.
std::string entete(const std::string& famille,
                   const std::string& suffixe = SUFFIXE_DOCTYPE_RESULTATS,
                   const std::string& compe = "compe1") {
  return "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<!DOCTYPE " + famille + suffixe +
         ">\r\n<" + famille + suffixe + attr("Competition", compe) + attr("Date", "01/02/2026") +
         "\r\n     " + attr("TitreCourt", "T") + attr("NoPhase", "1") + " >\r\n  <" + famille +
         ">\r\n";
}
std::string fin(const std::string& famille,
                const std::string& suffixe = SUFFIXE_DOCTYPE_RESULTATS) {
  return "  </" + famille + ">\r\n</" + famille + suffixe + ">\r\n";
}

// A pool bout's document: pool, places, status of the bout, the two scores.
std::string bout_poule(int poule, int p1, int p2, const std::string& statut, int s1, int s2,
                       const std::string& nom1 = "DURAND", const std::string& nom2 = "") {
  // Numero is p1 * 10 + p2, so places 1 and 3 give 13. It is not unique once a place passes 9 (1
  // and 11 give 21, as 2 and 1 would), which is why the tests that compare bouts go by pool and
  // places.
  const std::string e =
      "    <Match" + attr("IP", "10.0.0.9") + attr("Port", "50100") +
      attr("PoulTab", std::to_string(poule)) + attr("Numero", std::to_string(p1 * 10 + p2)) +
      attr("NumAssaut", "") + "\r\n        " + attr("StatutMatch", statut) + "\r\n        " +
      attr("Tireur1", std::to_string(p1)) + attr("Nom1", nom1) +
      attr("Place1", std::to_string(p1)) + attr("Score1", std::to_string(s1)) +
      attr("Cartons1", "()") + "\r\n        " + attr("Tireur2", std::to_string(p2)) +
      (nom2.empty() ? std::string() : attr("Nom2", nom2)) + attr("Place2", std::to_string(p2)) +
      attr("Score2", std::to_string(s2)) + " />\r\n";
  return entete("Matches") + e + fin("Matches");
}

TEST(DocumentsResultats, EachKindIsReadBackUnderEveryDocumentTypeSpelling) {
  struct Cas {
    std::string famille, element, genre;
  } cas[] = {
      {"Matches",
       "<Match" + attr("PoulTab", "A8") + attr("Numero", "3") + attr("Tireur1", "1") +
           attr("Tireur2", "2") + attr("StatutMatch", "1") + " />",
       "match"},
      {"Rencontres", "<Rencontre" + attr("PoulTab", "A4") + attr("Numero", "2") + "></Rencontre>",
       "rencontre"},
      {"Tireurs", "<tireur" + attr("objet", "(cle 4 nom \"A&B\")") + " />", "tireur"},
      {"Arbitres", "<arbitre" + attr("objet", "(cle 2)") + " />", "arbitre"},
  };
  // Four kinds by three suffixes make twelve documents. The kind must come out the same under each
  // suffix, and whether the element closes itself or has an end tag.
  for (const Cas& c : cas)
    for (const std::string& suffixe :
         {std::string(SUFFIXE_DOCTYPE_RESULTATS), std::string("escrime"), std::string("Rivirer")}) {
      SCOPED_TRACE(c.famille + suffixe);
      DocumentResultats d;
      lire_document_resultats(
          entete(c.famille, suffixe) + "    " + c.element + "\r\n" + fin(c.famille, suffixe), d);
      EXPECT_EQ(d.genre, c.genre);
      EXPECT_EQ(d.competition, "compe1");
      EXPECT_EQ(d.no_phase, 1);
      ASSERT_EQ(d.elements.size(), 1u);
    }
}

TEST(DocumentsResultats, ReservedCharactersSurviveWriterAndReaderAndTheScans) {
  // The name holds an apostrophe, an ampersand, double quotes and angle brackets. It must come
  // back whole by two separate ways: through the parsed element, and through attribut_document,
  // which searches the text itself.
  const std::string nom = "D'Artagnan & \"Fils\" <3>";
  const std::string doc = bout_poule(2, 1, 3, "1", 5, 2, nom);
  DocumentResultats d;
  lire_document_resultats(doc, d);
  ChampsMatch c;
  int finis = 0;
  lire_champs_match_xml(d.elements.at(0), c, finis);
  EXPECT_EQ(c.nom1, nom);
  EXPECT_EQ(attribut_document(doc, "Nom1"), nom);
  // The old unescaped form still reads.
  EXPECT_EQ(attribut_document(" Nom1=\"A & B\"", "Nom1"), "A & B");
  // On one line, as a datagram carries it.
  std::string ligne = doc;
  // Line ends become spaces and are not removed, so the text keeps its length and what stood on
  // two lines stays separated.
  for (char& ch : ligne)
    if (ch == '\r' || ch == '\n') ch = ' ';
  DocumentResultats d2;
  lire_document_resultats(ligne, d2);
  EXPECT_EQ(d2.elements.size(), 1u);
}

TEST(DocumentsResultats, RefusedDocuments) {
  // Three different reasons to refuse: text that is not XML, a well-formed document of a family
  // that is not a result, and a root without a document type. Each must throw, so that a caller
  // can't take it for a document without elements.
  for (const std::string& t : {std::string("pas du xml"), entete("Poules") + fin("Poules"),
                               std::string("<?xml version=\"1.0\" ?>\r\n<Racine></Racine>\r\n")}) {
    DocumentResultats d;
    EXPECT_THROW(lire_document_resultats(t, d), erreur_gene) << t;
  }
}

TEST(DocumentsResultats, MatchFieldsDefaultsAndFinishedCount) {
  struct Cas {
    const char* statut;
    const char* s1;
    const char* s2;
    bool fini;
  } cas[] = {
      {"2", "d", "v", true}, {"1", "v", "d", true}, {"0", "", "", false}, {"i", "", "", false}};
  // The status decides both sides at once: "2" makes the first fencer "d" and the second "v", "1"
  // the reverse, while "0" and "i" leave both empty. Only the first two add 1 to finis, which the
  // caller starts at 0.
  for (const Cas& k : cas) {
    DocumentResultats d;
    lire_document_resultats(bout_poule(1, 1, 2, k.statut, 0, 0), d);
    ChampsMatch c;
    int finis = 0;
    lire_champs_match_xml(d.elements.at(0), c, finis);
    EXPECT_EQ(c.statut1, k.s1) << k.statut;
    EXPECT_EQ(c.statut2, k.s2) << k.statut;
    EXPECT_EQ(finis, k.fini ? 1 : 0) << k.statut;
    EXPECT_EQ(c.place1, 1);
  }
}

TEST(DocumentsResultats, NoResuComesFirstInAMatchOfOneBoutOnly) {
  // The inserted value is address, colon, port, bar and the number of the sending, here 7. It goes
  // in front of the attributes already there, so IP comes right after it.
  const std::string d = inserer_no_resu(bout_poule(1, 1, 2, "1", 5, 0), "10.0.0.9:50100|7");
  EXPECT_NE(d.find("<Match NoResu=\"10.0.0.9:50100|7\" IP="), std::string::npos);
  EXPECT_EQ(attribut_document(d, "NoResu"), "10.0.0.9:50100|7");
  const std::string deux = bout_poule(1, 1, 2, "1", 5, 0) + bout_poule(1, 1, 3, "1", 5, 0);
  EXPECT_FALSE(un_seul_match(deux));
}

// ---- the sender and the intake ----

struct Banc {
  std::string dossier;
  EnvoiResultats aux;
  ReceptionResultats ppal;
  std::map<std::string, std::string> poules;  // bout -> scores applied
  // Counts each application of a bout, where poules keeps only its last scores; a bout applied
  // twice shows here and not there.
  std::map<std::string, int> applications;
  std::vector<std::string> console;
  // Both sides read this one clock, in milliseconds. It stands still unless a test moves it, so
  // delays do not depend on the speed of the machine.
  int64_t horloge = 0;
  int perte = 0;  // every n-th datagram from the auxiliary is lost (0: none)
  // Results and echoes add to the same count, so with perte at 10 every tenth datagram of the two
  // together is lost. With perte at 0 the test stops before the modulo and the count does not
  // move.
  int envoyes = 0;
  std::vector<std::pair<std::string, std::string>> accuses;  // destination, text

  Banc() {
    // The process number and the bench's own address make the name, so benches alive at the same
    // time do not share a folder. One left behind under the same name is emptied first.
    dossier = (std::filesystem::temp_directory_path() /
               ("resultats_" + std::to_string(getpid()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this))))
                  .string();
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    aux.avec_thread = false;
    aux.dossier_competition = [this] { return dossier; };
    aux.ip_locale = [] { return "127.0.0.1"; };
    aux.port_local = [] { return 50101; };
    aux.maintenant_ms = [this] { return horloge; };
    aux.console = [this](const std::string& l) { console.push_back(l); };
    aux.ip_principal = "127.0.0.1";
    aux.port_principal = 50100;
    // The call goes straight into the intake, which only queues the datagram; applying it and
    // echoing it wait for traiter_flot. The sender is left in file mode, so a test that wants this
    // path sets mode_udp first.
    aux.envoyer_udp = [this](const std::string&, int, const std::string& t) {
      if (perte && ++envoyes % perte == 0) return;
      ppal.traiter_no_resu(t, "127.0.0.1", 50101);
    };
    ppal.id_reseau = [] { return "compe1"; };
    ppal.maintenant_ms = [this] { return horloge; };
    ppal.console = [this](const std::string& l) { console.push_back(l); };
    ppal.appliquer = [this](const std::string& genre, Alo* e, int) {
      ChampsMatch c;
      int finis = 0;
      lire_champs_match_xml(e, c, finis);
      // The smaller place comes first, so a bout has one key whichever way round it was typed:
      // pool 2 with places 3 and 1 gives "2:1-3". The scores below keep the document's order.
      const std::string cle = get_prop_texte(e, StrToSym("poultab")) + ":" +
                              std::to_string(std::min(c.place1, c.place2)) + "-" +
                              std::to_string(std::max(c.place1, c.place2));
      poules[cle] = std::to_string(c.score1) + "/" + std::to_string(c.score2);
      ++applications[cle];
      return finis;
    };
    ppal.envoyer_udp = [this](const std::string& a, int p, const std::string& t) {
      // Noted before the loss is decided, so accuses lists the echoes that the intake sent,
      // including those that never reach the auxiliary.
      accuses.push_back({a + ":" + std::to_string(p), t});
      if (perte && ++envoyes % perte == 0) return;
      aux.traiter_accuse(t);
    };
  }
  ~Banc() { std::filesystem::remove_all(dossier); }
};

TEST(EnvoiResultats, AcknowledgementGoesToTheDatagramSourceNotTheDocumentAddress) {
  Banc b;
  b.aux.mode_udp = true;
  // Three addresses differ here: the one written in the document, the station's own and the
  // datagram's source. Only an echo sent to the source can match the address expected below.
  b.aux.envoyer_udp = [&](const std::string&, int, const std::string& t) {
    b.ppal.traiter_no_resu(t, "127.0.0.7", 50222);
  };
  b.aux.envoyer_resultat(bout_poule(1, 1, 2, "1", 5, 3));
  b.ppal.traiter_flot();
  ASSERT_EQ(b.accuses.size(), 1u);
  EXPECT_EQ(b.accuses[0].first, "127.0.0.7:50222");  // the document names 10.0.0.9
  EXPECT_EQ(b.aux.nb_non_acquittes(), 0u);
}

TEST(EnvoiResultats, AStaleAcknowledgementLeavesTheNewerResultWaiting) {
  Banc b;
  b.aux.mode_udp = true;
  std::vector<std::string> envoyes;
  b.aux.envoyer_udp = [&](const std::string&, int, const std::string& t) { envoyes.push_back(t); };
  b.aux.envoyer_resultat(bout_poule(1, 1, 2, "1", 5, 3));
  b.aux.envoyer_resultat(bout_poule(1, 1, 2, "2", 3, 5));  // corrected
  ASSERT_EQ(envoyes.size(), 2u);
  // Two sendings but one waiting entry: the corrected document took the place of the first in the
  // register, because both are about the same bout.
  EXPECT_EQ(b.aux.nb_non_acquittes(), 1u);
  // The echo of the first one arrives late.
  b.aux.traiter_accuse(ETIQUETTE_ACCUSE_FIN_MATCH + envoyes[0].substr(11));
  // The late echo carries the old scores, so it must not release the entry. If the bout alone were
  // compared, the correction would count as received without having arrived.
  EXPECT_EQ(b.aux.nb_non_acquittes(), 1u);
  b.aux.traiter_accuse(ETIQUETTE_ACCUSE_FIN_MATCH + envoyes[1].substr(11));
  EXPECT_EQ(b.aux.nb_non_acquittes(), 0u);
}

TEST(EnvoiResultats, TeamAndEntityDocumentsWaitForTheirEcho) {
  Banc b;
  b.aux.mode_udp = true;
  std::vector<std::string> envoyes;
  b.aux.envoyer_udp = [&](const std::string&, int, const std::string& t) { envoyes.push_back(t); };
  const std::string rencontre = entete("Rencontres") + "    <Rencontre" + attr("PoulTab", "A4") +
                                attr("Numero", "2") + ">\r\n    </Rencontre>\r\n" +
                                fin("Rencontres");
  b.aux.envoyer_resultat(rencontre);
  EXPECT_EQ(b.aux.nb_non_acquittes(), 1u);
  // Without an echo the document is sent again, and the return value is the number sent. A team
  // document must follow this path just as a bout does.
  EXPECT_EQ(b.aux.renvoyer_termines(), 1);
  ASSERT_EQ(envoyes.size(), 2u);
  // The echo is made from the second sending: its first 11 characters are cut off, the
  // acknowledgement tag takes their place and the rest goes back unchanged.
  b.aux.traiter_accuse(ETIQUETTE_ACCUSE_FIN_MATCH + envoyes[1].substr(11));
  EXPECT_EQ(b.aux.nb_non_acquittes(), 0u);
}

// The piste window's finished count goes on counting the acknowledged bouts once the
// register, all acknowledged, is emptied into the dropped total.
TEST(EnvoiResultats, TheFinishedCountKeepsTheAcknowledgedBouts) {
  Banc b;
  b.aux.mode_udp = true;
  std::vector<std::string> envoyes;
  b.aux.envoyer_udp = [&](const std::string&, int, const std::string& t) { envoyes.push_back(t); };
  b.aux.envoyer_resultat(bout_poule(1, 1, 2, "1", 5, 3));
  b.aux.envoyer_resultat(bout_poule(1, 1, 3, "1", 5, 2));
  ASSERT_EQ(envoyes.size(), 2u);
  b.aux.traiter_accuse(ETIQUETTE_ACCUSE_FIN_MATCH + envoyes[0].substr(11));
  // One still waits: the register keeps both entries.
  EXPECT_EQ(b.aux.compter_termines(), 2);
  EXPECT_EQ(b.aux.termines_sans_ak.size(), 2u);
  b.aux.traiter_accuse(ETIQUETTE_ACCUSE_FIN_MATCH + envoyes[1].substr(11));
  // With both bouts acknowledged the register is emptied, yet the count must not fall: the 2
  // entries have moved to termines_retires.
  EXPECT_EQ(b.aux.compter_termines(), 2);
  EXPECT_TRUE(b.aux.termines_sans_ak.empty());
  EXPECT_EQ(b.aux.termines_retires, 2);
  b.aux.envoyer_resultat(bout_poule(1, 2, 3, "1", 5, 4));
  // 2 bouts already dropped from the register plus the 1 that waits in it make 3.
  EXPECT_EQ(b.aux.compter_termines(), 3);
  EXPECT_EQ(b.aux.nb_non_acquittes(), 1u);
}

TEST(EnvoiResultats, PurgeDropsOnlyUnfinishedBoutsThatANewerDocumentSupersedes) {
  Banc b;
  b.aux.mode_udp = true;
  int n = 0;
  b.aux.envoyer_udp = [&](const std::string&, int, const std::string&) { ++n; };
  // The queue fills while a batch is under way elsewhere: put the texts in directly.
  for (int i = 0; i < 10; ++i)
    b.aux.file.ajouter(bout_poule(1, 1, 2 + i, "0", 1, 0));  // cancellations
  // Six documents of pool 2 not yet finished, with opponents 2 to 7. The next line adds finished
  // ones for opponents 2 to 5, so 1-6 and 1-7 have nothing newer and must stay.
  for (int i = 0; i < 6; ++i) b.aux.file.ajouter(bout_poule(2, 1, 2 + i, "i", 0, 0));
  for (int i = 0; i < 4; ++i) b.aux.file.ajouter(bout_poule(2, 1, 2 + i, "1", 5, 0));  // newer
  b.aux.envoyer();
  // 20 waiting: at most 6 may go, and only the 4 superseded ones qualify.
  ASSERT_FALSE(b.console.empty());
  // The first figure is the queue before the purge. The ten cancellations of pool 1 are unfinished
  // too, but no newer document exists for those bouts, so dropping one would lose the news.
  EXPECT_EQ(b.console.back(), "20 résultats à envoyer à principal, 4 résultats supprimés");
  EXPECT_EQ(n, 10);  // one batch
  // 20 waiting less 4 dropped leaves 16, and the batch of 10 leaves 6 for the next call.
  EXPECT_EQ(b.aux.file.taille(), 6u);
}

TEST(EnvoiResultats, FileDepositIsCompleteUnderItsFinalNameAndTheNextFreeName) {
  Banc b;
  std::filesystem::create_directories(b.dossier + "/Resultats");
  // Two names are taken beforehand, so the deposit has to go on to 000000003.xml without writing
  // over either file.
  for (const char* n : {"000000001.xml", "000000002.xml"})
    ecrire_fichier_sur(b.dossier + "/Resultats/" + n, "x");
  const std::string doc = bout_poule(1, 1, 2, "1", 5, 0);
  b.aux.envoyer_resultat(doc);
  EXPECT_EQ(lire_fichier(b.dossier + "/Resultats/000000003.xml").value_or(""), doc + "\r\n");
  EXPECT_EQ(b.aux.file.taille(), 0u);
  // The pattern takes in every name, so a working file left beside the three deposits would make a
  // fourth.
  EXPECT_EQ(lister_fichiers(b.dossier + "/Resultats", "*").size(), 3u);  // no temporary left
}

TEST(EnvoiResultats, AFailedDepositKeepsTheResultQueued) {
  Banc b;
  // No folder can be created under /proc, whatever the rights of the user who runs the tests, so
  // the deposit is certain to fail.
  b.aux.dossier_competition = [] { return std::string("/proc/nonexistent/compe"); };
  b.aux.envoyer_resultat(bout_poule(1, 1, 2, "1", 5, 0));
  // The result leaves the queue only once its file is written; after a failure it is still there
  // for the next envoyer to try again.
  EXPECT_EQ(b.aux.file.taille(), 1u);
  b.aux.envoyer();
  ASSERT_FALSE(b.console.empty());
  EXPECT_NE(b.console.front().find("n'existe pas ou le réseau est coupé"), std::string::npos);
}

TEST(EnvoiResultats, RecoveryFileFailureKeepsTheChangedFlag) {
  Banc b;
  b.aux.mode_udp = true;
  b.aux.envoyer_udp = [](const std::string&, int, const std::string&) {};
  b.aux.envoyer_resultat(bout_poule(1, 1, 2, "1", 5, 0));
  ASSERT_TRUE(b.aux.modifie);
  // modifie says that the register differs from the file. A failed save must leave it set,
  // otherwise later saving steps would take the file for up to date and the bout would be lost at
  // a stop.
  EXPECT_FALSE(
      b.aux.sauver_recuperation("/proc/nonexistent/matchs_sans_ak-c.txt", "2026-01-01 10:00:00"));
  EXPECT_TRUE(b.aux.modifie);
  const std::string chemin = b.dossier + "/matchs_sans_ak-c.txt";
  EXPECT_TRUE(b.aux.sauver_recuperation(chemin, "2026-01-01 10:00:00"));
  EXPECT_FALSE(b.aux.modifie);
  std::string quand;
  const auto docs =
      EnvoiResultats::documents_recuperes(lire_fichier(chemin).value_or(""), true, quand);
  EXPECT_EQ(quand, "2026-01-01 10:00:00");
  ASSERT_EQ(docs.size(), 1u);
  // The second argument chooses the phase: true gives the pool bouts, false the others. The file
  // holds a single pool bout, so the same text gives nothing here.
  EXPECT_TRUE(
      EnvoiResultats::documents_recuperes(lire_fichier(chemin).value_or(""), false, quand).empty());
  // The register is emptied by hand and modifie is still false, yet the save must remove the file;
  // a stale one would offer bouts that no longer wait.
  b.aux.termines_sans_ak.clear();
  EXPECT_TRUE(b.aux.sauver_recuperation(chemin, "x"));
  EXPECT_FALSE(fichier_existe(chemin));  // nothing waits: no file remains
}

TEST(ReceptionResultats, NumberingAfterARestartAndInversions) {
  Banc b;
  auto datagramme = [](int n) {
    return ETIQUETTE_AUX_VERS_PRINCIPAL +
           inserer_no_resu(bout_poule(1, 1, 2, "1", 5, 0), "127.0.0.1:50101|" + std::to_string(n));
  };
  for (int n : {5, 6, 9}) b.ppal.traiter_no_resu(datagramme(n), "127.0.0.1", 50101);
  // From 6 to 9 the numbers 7 and 8 are missing, which makes 2 lost. Starting at 5 counts for
  // nothing, since the first number heard from a station has none before it to compare with.
  EXPECT_EQ(b.ppal.compteurs.perdus, 2);
  b.ppal.traiter_no_resu(datagramme(8), "127.0.0.1", 50101);
  // 8 after 9 is counted as an inversion and not queued, so the three datagrams 5, 6 and 9 are all
  // that waits.
  EXPECT_EQ(b.ppal.compteurs.inversions, 1);
  EXPECT_EQ(b.ppal.en_attente(), 3u);
  // The auxiliary restarts: 1, then 2 are both taken.
  b.ppal.traiter_no_resu(datagramme(1), "127.0.0.1", 50101);
  b.ppal.traiter_no_resu(datagramme(2), "127.0.0.1", 50101);
  // 1 after 9 is also a step back, but is taken as a new start and queued. If it were treated like
  // the 8, a restarted auxiliary would not be heard until its numbers had passed 9.
  EXPECT_EQ(b.ppal.en_attente(), 5u);
}

TEST(ReceptionResultats, OnlyApprovedStationsAreHeardAndWrongCompetitionsChangeNothing) {
  Banc b;
  b.ppal.traiter_no_resu(ETIQUETTE_AUX_VERS_PRINCIPAL + bout_poule(1, 1, 2, "1", 5, 0), "192.0.2.5",
                         50101);
  // An unknown station is turned away on arrival, before the queue, so there is nothing for
  // traiter_flot to apply or echo.
  EXPECT_EQ(b.ppal.en_attente(), 0u);
  const std::string autre = entete("Matches", SUFFIXE_DOCTYPE_RESULTATS, "autre") + "    <Match" +
                            attr("PoulTab", "1") + " />\r\n" + fin("Matches");
  b.ppal.traiter_no_resu(ETIQUETTE_AUX_VERS_PRINCIPAL + autre, "127.0.0.1", 50101);
  b.ppal.traiter_flot();
  EXPECT_TRUE(b.poules.empty());
  // No echo goes out for another competition's result, so its auxiliary keeps it as waiting and
  // does not believe it received.
  EXPECT_TRUE(b.accuses.empty());
}

// The intake hears the stations that the operator approved for the data service (asked once
// for a station first heard by its results), and echoes an entity document so that its
// auxiliary stops resending it.
TEST(ReceptionResultats, DataServiceApprovalDecidesAndEntityDocumentsAreEchoed) {
  Banc b;
  ServiceDonnees service;
  std::vector<std::string> demandes;
  service.approuver = [&](const std::string& a, int p) {
    demandes.push_back(a + ":" + std::to_string(p));
    return a == "10.0.0.4";
  };
  // The approval function is shared by the whole program. It is put back below, since the one set
  // here refers to service and demandes, which end with this test.
  auto avant = station_approuvee_courante();
  station_approuvee_courante() = [&](const std::string& a, int p) {
    return service.admettre(a, p);
  };
  const std::string d = ETIQUETTE_AUX_VERS_PRINCIPAL + bout_poule(1, 1, 2, "1", 5, 0);
  // Two stations heard twice give four datagrams but only two questions: the answer is remembered
  // for the refused station as well as for the approved one. The text carries no NoResu, so
  // numbering plays no part and both copies are queued.
  for (int fois = 0; fois < 2; ++fois) {
    b.ppal.traiter_no_resu(d, "10.0.0.5", 50101);
    b.ppal.traiter_no_resu(d, "10.0.0.4", 50102);
  }
  EXPECT_EQ(demandes, (std::vector<std::string>{"10.0.0.5:50101", "10.0.0.4:50102"}));
  EXPECT_EQ(b.ppal.en_attente(), 2u) << "only the approved station's two datagrams";
  station_approuvee_courante() = avant;

  // The function answers 1 for a fencer and -1 for another kind. That 1 must come back through
  // traiter_document, which is called directly here without passing by the queue.
  b.ppal.appliquer = [](const std::string& genre, Alo*, int) { return genre == "tireur" ? 1 : -1; };
  const std::string entite = entete("Tireurs") + "    <tireur" +
                             attr("objet", "(cle 100001 nom \"A\")") + " />\r\n" + fin("Tireurs");
  EXPECT_EQ(b.ppal.traiter_document(entite, "10.0.0.4"), 1) << "echoed like a bout";
}

TEST(ReceptionResultats, ManyFilesAreReadInSlicesAndUnreadableOnesKeptAside) {
  Banc b;
  const std::string r = b.dossier + "/Resultats";
  std::filesystem::create_directories(r);
  char nom[32];
  for (int i = 1; i <= 35; ++i) {
    std::snprintf(nom, sizeof nom, "%09d.xml", i);
    ecrire_fichier_sur(r + "/" + nom,
                       i == 3 ? std::string("<?xml cassé") : bout_poule(1, 1, i + 1, "1", 5, 0));
  }
  b.ppal.charger_au_premier_passage = [](size_t) { return true; };
  // So large a budget keeps time from ending a pass, so the number of files is what limits it. The
  // loop below asks again until the folder is empty, ten times at most.
  b.ppal.budget_ms = 1000000;
  int polls = 0;
  while (!lister_fichiers(r, "*.xml").empty() && polls < 10) {
    b.ppal.lire_fichiers(b.dossier);
    ++polls;
  }
  // 35 files less the broken third one. Opponents run from 2 to 36, so each bout has its own key
  // and a file removed without being applied would show as a missing one.
  EXPECT_EQ(b.poules.size(), 34u);  // nothing destroyed unread
  // The unreadable file is moved and not deleted. Left in place it would be read again at each
  // pass, and the loop above would not see the folder empty.
  EXPECT_TRUE(fichier_existe(r + "/erreurs/000000003.xml"));
}

TEST(ReceptionResultats, APoolRoundArrivesExactlyOnceThroughALossyHopAndARestart) {
  Banc b;
  b.perte = 10;
  b.aux.mode_udp = true;
  const std::string recuperation = b.dossier + "/matchs_sans_ak-compe1.txt";
  std::set<std::string> attendus;
  auto envoyer_poule = [&](EnvoiResultats& aux, int poule) {
    // Seven fencers make 21 bouts a pool, 126 over the six pools. a % 5 keeps the second score
    // under 5: a = 5 gives 0 and a = 6 gives 1.
    for (int a = 1; a <= 7; ++a)
      for (int c = a + 1; c <= 7; ++c) {
        aux.envoyer_resultat(bout_poule(poule, a, c, "1", 5, a % 5));
        attendus.insert(std::to_string(poule) + ":" + std::to_string(a) + "-" + std::to_string(c));
      }
  };
  for (int p = 1; p <= 3; ++p) {
    envoyer_poule(b.aux, p);
    // One pass for each pool and no second sending, so bouts whose datagram or echo was lost are
    // still in the register when it is saved.
    b.ppal.traiter_flot();
  }
  // The auxiliary is stopped and started again: what it kept comes from its recovery file.
  ASSERT_TRUE(b.aux.sauver_recuperation(recuperation, "2026-01-01 10:00:00"));
  // Emptying the register stands for the stop: from here on the recovery file is the only trace of
  // the bouts that waited.
  b.aux.termines_sans_ak.clear();
  b.aux.mode_udp = false;
  {
    EnvoiResultats neuf;
    neuf.avec_thread = false;
    neuf.mode_udp = true;
    neuf.ip_locale = b.aux.ip_locale;
    neuf.port_local = b.aux.port_local;
    neuf.envoyer_udp = b.aux.envoyer_udp;
    // Echoes must now reach the new sender, with the same loss as before. The function refers to
    // neuf, so the intake must send nothing more once this block has ended.
    b.ppal.envoyer_udp = [&](const std::string&, int, const std::string& t) {
      if (++b.envoyes % b.perte == 0) return;
      neuf.traiter_accuse(t);
    };
    std::string quand;
    for (std::string& d :
         EnvoiResultats::documents_recuperes(lire_fichier(recuperation).value_or(""), true, quand))
      neuf.termines_sans_ak.push_back(d);
    for (int p = 4; p <= 6; ++p) envoyer_poule(neuf, p);
    // Each turn applies and echoes what has arrived, then sends again what still waits. The limit
    // of 200 turns makes a bout that is never acknowledged fail the test instead of hanging it.
    for (int tour = 0; tour < 200 && neuf.nb_non_acquittes() > 0; ++tour) {
      b.ppal.traiter_flot();
      neuf.renvoyer_termines();
    }
    EXPECT_EQ(neuf.nb_non_acquittes(), 0u);
  }
  std::set<std::string> vus;
  for (auto& [k, v] : b.poules) vus.insert(k);
  EXPECT_EQ(vus, attendus);
  // The first score was 5 in each bout sent, so another start would mean that a document was
  // damaged or its sides exchanged on the way.
  for (auto& [k, v] : b.poules) EXPECT_EQ(v.substr(0, 2), "5/") << k;
}

TEST(ReceptionResultats, FilesDepositedWhileTheMainTimerStallsAreAllReadOnce) {
  Banc b;
  b.ppal.charger_au_premier_passage = [](size_t) { return true; };
  b.ppal.budget_ms = 1000000;
  for (int a = 1; a <= 7; ++a)
    for (int c = a + 1; c <= 7; ++c) b.aux.envoyer_resultat(bout_poule(4, a, c, "1", 5, 1));
  EXPECT_EQ(b.aux.file.taille(), 0u);
  // The main computer reads nothing for 30 s: the auxiliary stops depositing, once.
  b.horloge += 30000;
  // This bout and the envoyer that follows both meet the stalled folder, but the interruption must
  // be reported once only, and the bout stays queued.
  b.aux.envoyer_resultat(bout_poule(5, 1, 2, "1", 5, 1));
  b.aux.envoyer();
  EXPECT_EQ(std::count_if(b.console.begin(), b.console.end(),
                          [](const std::string& l) { return l.rfind("INTERRUPTION", 0) == 0; }),
            1);
  EXPECT_EQ(b.aux.file.taille(), 1u);
  EXPECT_EQ(b.ppal.lire_fichiers(b.dossier), 21);
  EXPECT_EQ(b.poules.size(), 21u);
  // Reading the 21 files has emptied the folder, which shows the sender that the main computer is
  // alive again: the waiting bout is deposited and the end of the interruption is reported.
  b.aux.envoyer();
  EXPECT_EQ(b.aux.file.taille(), 0u);
  EXPECT_EQ(b.console.back().rfind("FIN interruption", 0), 0u) << b.console.back();
  EXPECT_EQ(b.ppal.lire_fichiers(b.dossier), 1);
  // applications and not poules is checked here: a file read twice would leave the scores as they
  // are but bring its count to 2.
  for (auto& [k, n] : b.applications) EXPECT_EQ(n, 1) << k;
}

// The folder an auxiliary's opening makes ("resultats") and the one an older sender made
// ("Resultats") are two folders where the file system tells cases apart: the sender deposits
// into the one there is, and the main computer reads both.
TEST(ReceptionResultats, ResultsFoldersAreFoundWhateverTheCaseOfTheirName) {
  Banc b;
  b.ppal.charger_au_premier_passage = [](size_t) { return true; };
  // Only the lower-case folder exists at first, so the deposit must go into it and not create a
  // second one beside it.
  std::filesystem::create_directories(b.dossier + "/resultats");
  b.aux.envoyer_resultat(bout_poule(4, 1, 2, "1", 5, 1));
  EXPECT_EQ(lister_fichiers(b.dossier + "/resultats", "*.xml").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(b.dossier + "/Resultats"));
  std::filesystem::create_directories(b.dossier + "/Resultats");
  ASSERT_TRUE(ecrire_fichier_sur(b.dossier + "/Resultats/000000007.xml",
                                 bout_poule(4, 1, 3, "1", 5, 2) + "\r\n"));
  // One file from each folder in a single call. Both must then be empty, or the same bouts would
  // be applied again at the next pass.
  EXPECT_EQ(b.ppal.lire_fichiers(b.dossier), 2);
  EXPECT_EQ(b.applications, (std::map<std::string, int>{{"4:1-2", 1}, {"4:1-3", 1}}));
  EXPECT_TRUE(lister_fichiers(b.dossier + "/resultats", "*.xml").empty());
  EXPECT_TRUE(lister_fichiers(b.dossier + "/Resultats", "*.xml").empty());
}

TEST(ModeEnvoi, BadAddressesLeaveFileDeposit) {
  struct Cas {
    const char* ip;
    const char* port;
    const char* erreur;
  } cas[] = {{"10.0.0.256", "50100", "IP_incorrect"}, {"10.0.0", "50100", "IP_incorrect"},
             {"10.0.0.a", "50100", "IP_incorrect"},   {" 10.0.0.4 ", "50 1", "port_incorrect"},
             {"10.0.0.4", "", "port_incorrect"},      {"10.0.0.4", "-5", "port_incorrect"}};
  for (const Cas& c : cas) {
    envoi_resultats().mode_udp = true;
    EXPECT_EQ(choisir_mode_envoi(true, c.ip, c.port), c.erreur) << c.ip << " " << c.port;
    EXPECT_FALSE(envoi_resultats().mode_udp);
  }
  envoi_resultats().mode_udp = true;
  // When UDP is not asked for, empty fields are no error; the mode simply goes back to file
  // deposit.
  EXPECT_EQ(choisir_mode_envoi(false, "", ""), "");
  EXPECT_FALSE(envoi_resultats().mode_udp);
}

// An auxiliary that opened its competition from the network, in UDP mode, in the pools phase
// of round 1, with its recovery file under a private configuration folder; the questions are
// answered by the scripted port.
class Recuperation : public ::testing::Test {
 protected:
  // Declared first, so it is built before the other members and destroyed after them, the
  // temporary folder included.
  essai::GardeServices garde_;
  void SetUp() override {
    essai::preparer_langage_et_textes();
    installer_interaction(&essai::port_scripte());
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the setenv below may make the pointer from getenv invalid. avec_xdg_
    // keeps an unset variable apart from an empty one, so TearDown can restore either state.
    if (xdg) xdg_avant_ = xdg;
    avec_xdg_ = xdg != nullptr;
    setenv("XDG_CONFIG_HOME", dossier_.chemin().c_str(), 1);
    // The station's state is shared by the whole program, so it is cleared before this fixture's
    // own settings; done after them, it would undo them.
    raz_etat_poste();
    competition_ = creer_objet();
    setqq(StrToSym("ma_competition"), competition_);
    formule_ = creer_objet();
    setqq(StrToSym("ma_formule"), formule_);
    phase("poules");
    put_prop(formule_, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule_, IntToEnt(1), StrToSym("nutour"));
    fixer_competition_ouverte(true);
    fixer_mode_auxiliaire(true);
    fixer_ouvert_client_udp(true);
    fixer_annonce_principal("Paris23", StrToSym("individuelle"));
    envoi_resultats().mode_udp = true;
    envoi_resultats().termines_sans_ak.clear();
    envoi_resultats().modifie = false;
  }
  void TearDown() override {
    envoi_resultats().termines_sans_ak.clear();
    envoi_resultats().modifie = false;
    envoi_resultats().mode_udp = false;
    raz_etat_poste();
    setqq(StrToSym("ma_competition"), nullptr);
    setqq(StrToSym("ma_formule"), nullptr);
    if (avec_xdg_)
      setenv("XDG_CONFIG_HOME", xdg_avant_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  void phase(const char* p) { put_prop(formule_, StrToSym(p), StrToSym("etat")); }
  // Six pool bouts of pool 3 (DURAND at place 1 beats MARTIN2 ... MARTIN7 5-0 ... 5-5) and
  // one table bout, saved at 10:15 as the sender saves them; the pool bouts as read back.
  std::vector<std::string> poser_fichier() {
    std::vector<std::string> lus;
    // The first line is the saving time. Its trailing spaces must not appear in the question,
    // which shows the time alone.
    std::string t = "2026-03-01 10:15:00  \r\n";
    for (int b = 2; b <= 7; ++b) {
      const std::string d =
          bout_poule(3, 1, b, "1", 5, b - 2, "DURAND", "MARTIN" + std::to_string(b));
      t += d + "\r\n";
      std::string joint;
      // The reader gives each document back on a single line, so the expected text has its line
      // ends taken out; otherwise the comparison with the register would fail.
      for (char c : d)
        if (c != '\r' && c != '\n') joint += c;
      lus.push_back(joint);
    }
    // PoulTab is "A8" where a pool bout has a number, which is what sets the two phases apart.
    // This bout is written to the file but left out of lus.
    const std::string tableau = entete("Matches") + "    <Match" + attr("PoulTab", "A8") +
                                attr("Numero", "3") + attr("Tireur1", "1") + attr("Tireur2", "2") +
                                attr("Nom1", "TABLEAU") + attr("StatutMatch", "1") + " />\r\n" +
                                fin("Matches");
    t += tableau + "\r\n";
    const std::string chemin = chemin_matchs_sans_ak();
    // The announced name Paris23 is in small letters in the file name.
    EXPECT_EQ(chemin, dossier_ / "Valdore/temp/matchs_sans_ak-paris23.txt");
    EXPECT_TRUE(ecrire_fichier_sur(chemin, t));
    return lus;
  }
  const std::vector<essai::QuestionPosee>& posees() { return essai::port_scripte().posees(); }

  essai::DossierTemporaire dossier_;
  Alo* competition_ = nullptr;
  Alo* formule_ = nullptr;
  std::string xdg_avant_;
  bool avec_xdg_ = false;
};

TEST_F(Recuperation, TheBoutsTakenOneByOneOrAllWaitForTheMainComputerAgain) {
  using R = essai::ReponseScriptee;
  // Yes, No, No to all and Yes to all are the items 1 to 4 of a bout's question.
  struct Cas {
    const char* quoi;
    std::vector<R> reponses;
    std::vector<int> pris;  // the bouts taken (0 to 5)
    size_t questions;       // the questions put
  } cas[] = {
      {"none recovered", {R::non()}, {}, 1},
      {"all at once", {R::oui(), R::oui()}, {0, 1, 2, 3, 4, 5}, 2},
      {"yes, no, then yes to all",
       {R::oui(), R::non(), R::choisir(1), R::choisir(2), R::choisir(4)},
       {0, 2, 3, 4, 5},
       5},
      {"yes, then no to all", {R::oui(), R::non(), R::choisir(1), R::choisir(3)}, {0}, 4},
      {"every bout's question closed", {R::oui(), R::non()}, {}, 8},
  };
  // Two general questions come first, then one for each bout until an answer settles the rest. In
  // the third case bout 0 is taken, bout 1 refused and "yes to all" at bout 2 takes 2 to 5: 2 + 3
  // = 5 questions. In the last case nothing is scripted for the six bouts, so each question counts
  // as closed and takes nothing: 2 + 6 = 8.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    envoi_resultats().termines_sans_ak.clear();
    envoi_resultats().modifie = false;
    const std::vector<std::string> lus = poser_fichier();
    essai::port_scripte().effacer();
    for (const R& r : c.reponses) essai::port_scripte().ajouter_reponse(r);
    EXPECT_EQ(recuperer_matchs_sans_ak(), static_cast<int>(c.pris.size()));
    std::vector<std::string> attendus;
    for (int i : c.pris) attendus.push_back(lus[static_cast<size_t>(i)]);
    EXPECT_EQ(envoi_resultats().termines_sans_ak, attendus);
    // The register changes only when a bout is taken; with none taken there is nothing new to
    // save.
    EXPECT_EQ(envoi_resultats().modifie, !c.pris.empty());
    EXPECT_EQ(essai::port_scripte().reponses_en_attente(), 0u);
    ASSERT_EQ(posees().size(), c.questions);
    if (c.questions > 2) {
      EXPECT_EQ(posees()[2].texte, "Recover DURAND 5/0 MARTIN2 ?");
      EXPECT_EQ(posees()[2].choix.size(), 4u);
    }
  }
  // The first question: the saving time, the count of the pools phase's bouts, the first four
  // of them and "..."; the table bout is not offered.
  const essai::QuestionPosee& q = posees().at(0);
  // The questions are erased at the start of each case, so these are the last case's, which got as
  // far as the second general question.
  EXPECT_EQ(q.sorte_question, SorteQuestion::jaune);
  EXPECT_EQ(q.texte,
            "This competition was closed last time: 2026-03-01 10:15:00\r"
            "WITH 6 completed matches not sent to valdore main\r" +
                texte_maj("poule") + " 3 DURAND 5/0 MARTIN2\r" + texte_maj("poule") +
                " 3 DURAND 5/1 MARTIN3\r" + texte_maj("poule") + " 3 DURAND 5/2 MARTIN4\r" +
                texte_maj("poule") +
                " 3 DURAND 5/3 MARTIN5\r...\r"
                "Do you want to recover all or some of these matches?");
  EXPECT_EQ(posees().at(1).texte, "Do you want to recover them all?");
}

// A crash right after a bout is typed loses nothing: the bout is in the recovery file as soon
// as it is sent, before any saving step of the timer.
TEST_F(Recuperation, ABoutSentIsInTheRecoveryFileAtOnce) {
  PointReseau point;
  ServicesReseauStation station(point);
  EnvoiResultats& e = envoi_resultats();
  // What the sender reaches, stood in for this test (an earlier one may have wired it to an
  // endpoint that is gone).
  const bool avec_thread = e.avec_thread;
  // The sender is shared by the whole program, so its functions are kept and put back at the end;
  // the one set below refers to envoyes, which is gone after this test.
  const auto envoyer_udp = e.envoyer_udp;
  const auto ip_locale = e.ip_locale;
  const auto port_local = e.port_local;
  e.avec_thread = false;
  std::vector<std::string> envoyes;
  e.envoyer_udp = [&](const std::string&, int, const std::string& t) { envoyes.push_back(t); };
  e.ip_locale = [] { return std::string("127.0.0.1"); };
  e.port_local = [] { return 50103; };
  const std::string chemin = chemin_matchs_sans_ak();
  // Reads the file afresh at each call, so the checks see what is on disk and not what the
  // register holds in memory.
  auto gardes = [&] {
    std::string quand;
    return EnvoiResultats::documents_recuperes(lire_fichier(chemin).value_or(""), true, quand);
  };
  const std::string d = bout_poule(3, 1, 2, "1", 5, 0, "DURAND", "MARTIN2");
  station.envoyer_resultat_au_principal(d);
  EXPECT_EQ(envoyes.size(), 1u);
  ASSERT_EQ(gardes().size(), 1u);
  EXPECT_EQ(attribut_document(gardes()[0], "Nom2"), "MARTIN2");
  // The file was written within the sending itself, so nothing is left for a later saving step.
  EXPECT_FALSE(e.modifie);
  // Registered by the bout writers beside the sending: the same.
  station.ajouter_non_acquitte(bout_poule(3, 1, 3, "1", 5, 1, "DURAND", "MARTIN3"));
  EXPECT_EQ(gardes().size(), 2u);
  // Put back in progress, the bout leaves the file; none left, the file goes.
  station.envoyer_resultat_au_principal(bout_poule(3, 1, 2, "0", 2, 0, "DURAND", "MARTIN2"));
  // Status "0" for the same bout withdraws the finished result from the register and the file.
  // Otherwise a recovery would offer a score that is no longer valid.
  ASSERT_EQ(gardes().size(), 1u);
  EXPECT_EQ(attribut_document(gardes()[0], "Nom2"), "MARTIN3");
  station.envoyer_resultat_au_principal(bout_poule(3, 1, 3, "i", 0, 0, "DURAND", "MARTIN3"));
  EXPECT_FALSE(fichier_existe(chemin));
  e.avec_thread = avec_thread;
  e.envoyer_udp = envoyer_udp;
  e.ip_locale = ip_locale;
  e.port_local = port_local;
}

TEST_F(Recuperation, OnlyANetworkAuxiliaryInUdpModeIsOfferedTheBoutsOfItsPhase) {
  poser_fichier();
  // The tables phase: the table bout alone.
  phase("tableaux");
  essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::oui());
  essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::oui());
  // The file holds seven bouts, but only the table bout belongs to the phase under way; the count
  // in the question must leave out the six pool bouts as well.
  EXPECT_EQ(recuperer_matchs_sans_ak(), 1);
  EXPECT_EQ(attribut_document(envoi_resultats().termines_sans_ak.at(0), "Nom1"), "TABLEAU");
  EXPECT_NE(posees().at(0).texte.find("WITH 1 completed"), std::string::npos);
  envoi_resultats().termines_sans_ak.clear();
  // Neither pools nor tables; file deposit; a competition opened from a folder: no offer.
  const std::function<void()> hors[] = {
      [&] { phase("termine"); },
      [&] { envoi_resultats().mode_udp = false; },
      [&] { fixer_ouvert_client_udp(false); },
  };
  // The conditions that allow the offer are all set again before each change, so each turn breaks
  // just one and shows that it is enough to prevent the questions.
  for (const auto& changer : hors) {
    phase("poules");
    envoi_resultats().mode_udp = true;
    fixer_ouvert_client_udp(true);
    changer();
    essai::port_scripte().effacer();
    EXPECT_EQ(recuperer_matchs_sans_ak(), 0);
    EXPECT_TRUE(posees().empty());
  }
  // An announced identifier that would climb out of the folder stays in it.
  fixer_ouvert_client_udp(true);
  fixer_annonce_principal("../../x/y", StrToSym("individuelle"));
  // The first dot and each slash become an underscore while the other dots stay, so "../../x/y"
  // becomes "_._.._x_y": a plain file name with no folder step left in it.
  EXPECT_EQ(chemin_matchs_sans_ak(), dossier_ / "Valdore/temp/matchs_sans_ak-_._.._x_y.txt");
}

}  // namespace
}  // namespace valdore
