// The competition-data exchange between a main computer and an auxiliary: packets built, cut,
// checked and assembled; the main computer's service (approval of stations, one packet per
// acknowledgement, replaced and timed-out answers, wrong competition); the auxiliary's
// requests (initial load with stamps 0, classes_vides, watchdog, cycle) and its checks
// (length, sum, duplicate, count, request number, nil with another total, error answers
// only from the joined main computer); and a whole load through a lossy hop.
#include "network/data_client.h"
#include "network/data_packets.h"
#include "network/data_service.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace valdore {
namespace {

// ---------------------------------------------------------------------------------------
// Packets

TEST(PaquetsDonnees, PayloadsAreCutIntoPacketsOfAtMost15384Characters) {
  // Each length sits on or just past a multiple of the limit: 15384 still fits one packet, while
  // 15385 needs a second one holding a single character.
  struct Cas {
    size_t longueur;
    std::vector<size_t> morceaux;
  } cas[] = {
      {15384, {15384}}, {15385, {15384, 1}}, {30768, {15384, 15384}}, {30769, {15384, 15384, 1}}};
  for (const Cas& c : cas) {
    const std::string charge(c.longueur, 'x');
    const auto d = datagrammes_reponse(50100, "tireur", 3, "abc", "|date=7", charge);
    ASSERT_EQ(d.size(), c.morceaux.size()) << c.longueur;
    std::string joint;
    for (size_t i = 0; i < d.size(); ++i) {
      const PaquetRecu p = lire_paquet(d[i]);
      ASSERT_TRUE(p.lu);
      EXPECT_EQ(p.charge.size(), c.morceaux[i]);
      // The width field describes its own packet's piece, not the whole payload, and packet
      // numbers start at 1.
      EXPECT_EQ(p.width, static_cast<int64_t>(c.morceaux[i]));
      EXPECT_EQ(p.nupack, static_cast<int64_t>(i + 1));
      EXPECT_EQ(p.nbpack, static_cast<int64_t>(d.size()));
      // A full piece of 15384 leaves 1000 characters for the header.
      EXPECT_LE(d[i].size(), 16384u) << "within the endpoint's send limit";
      joint += p.charge;
    }
    EXPECT_EQ(joint, charge);
    if (d.size() == 1)
      EXPECT_NE(d[0].find("|nbpack=1|nupack=1|"), std::string::npos);
    else
      EXPECT_NE(d[0].find("||nupack=1|"), std::string::npos)
          << "the multi-packet form has two bars";
  }
  // An empty payload gives no piece at all, not one empty piece.
  EXPECT_TRUE(decouper_charge("").empty());
}

TEST(PaquetsDonnees, ByteSumModulo2048AndAPayloadHoldingTheHeaderEnd) {
  // 97 + 98 + 99 = 294, and 2048 bytes of value 1 wrap round to 0. The byte FF must add 255: read
  // as a signed char it would add -1 on many platforms.
  EXPECT_EQ(somme_paquet("abc"), 294);
  EXPECT_EQ(somme_paquet(std::string(2048, '\x01')), 0);
  EXPECT_EQ(somme_paquet("\xFF"), 255) << "bytes count unsigned";
  // The payload itself contains the mark that ends a header. The reader must cut at the first one
  // and keep the second as data, otherwise both the text and its sum come out wrong.
  const std::string charge = "{[tireur ({[nom \"A|%|B\"]})]} ";
  const PaquetRecu p = lire_paquet(datagrammes_reponse(1, "tireur", 1, "x", "|date=1", charge)[0]);
  EXPECT_EQ(p.charge, charge);
  EXPECT_EQ(p.sum, somme_paquet(charge));
  // Without the mark that ends the header the text is refused, even though its fields are well
  // formed.
  EXPECT_FALSE(lire_paquet("|data_result|classe=tireur|no=1|").lu);
}

TEST(PaquetsDonnees, HeaderFormsAndTheReplyPort) {
  // A key-list answer carries its kind in place of a date.
  const PaquetRecu cle = lire_paquet(datagrammes_reponse(1, "club", 2, "x", "|quoi=cle", "{}")[0]);
  EXPECT_EQ(cle.quoi, "cle");
  EXPECT_EQ(cle.entete.find("|date="), std::string::npos);
  // The total has a flag of its own, so an answer without a total can be told from one whose total
  // is 0.
  const PaquetRecu nil =
      lire_paquet(datagrammes_reponse(1, "club", 2, "x", "|date=9|total=12", "nil")[0]);
  EXPECT_TRUE(nil.a_total);
  EXPECT_EQ(nil.total, 12);
  EXPECT_EQ(nil.date, 9);

  // The request kind is not set here, so the text expected below also fixes its default, "ins".
  DemandeDonnees d;
  d.port = 50103;
  d.classe = "poules";
  d.no = 4;
  d.date = 11;
  d.date_compe = 12;
  d.date_match = 13;
  d.compe = "id1";
  const std::string t = texte_demande(d);
  EXPECT_EQ(t,
            "|data_request|port=50103|classe=poules|no=4|quoi=ins|date=11|date_compe=12|date_match="
            "13|compe=id1|");
  const DemandeDonnees r = lire_demande(t);
  EXPECT_EQ(r.date, 11);
  EXPECT_EQ(r.date_compe, 12);
  EXPECT_EQ(r.date_match, 13);
  EXPECT_EQ(r.compe, "id1");

  // The port written in the message wins over the sender's port, 4000 here, when it is positive.
  // Zero, negative and absent ports fall back to 4000, as does a port standing after the header
  // end.
  struct Cas {
    std::string texte;
    int attendu;
  } ports[] = {{"|data_ack|port=50105|", 50105},
               {"|data_ack|port=0|", 4000},
               {"|data_ack|port=-1|", 4000},
               {"|data_ack|classe=x|", 4000},
               {"|data_result|x|%||port=9|", 4000}};
  for (const Cas& c : ports) EXPECT_EQ(corriger_port_pair(4000, c.texte), c.attendu) << c.texte;
}

TEST(CatalogueDonnees, LettersAndTheCompletionRule) {
  // The first two classes of this order are relied on by the load tests below, which expect
  // competition and then tour_de_poules.
  EXPECT_EQ(catalogue_classes().size(), 17u);
  EXPECT_EQ(texte_catalogue_classes().substr(0, 28), "(competition tour_de_poules ");
  // A class without a letter gives 0, so it cannot show up in the string of received letters.
  EXPECT_EQ(lettre_classe("assistant"), 0);
  EXPECT_EQ(lettre_classe("classements"), 'K');
  // The second argument is true for an individual competition. The twelve letters then suffice,
  // while a team one also needs e. Their order does not matter, and leaving out K alone makes the
  // load incomplete.
  EXPECT_TRUE(chargement_complet_lettres("CiaclnpsdPTK", true));
  EXPECT_FALSE(chargement_complet_lettres("CiaclnpsdPTK", false))
      << "a team competition also needs e";
  EXPECT_TRUE(chargement_complet_lettres("KTPdspnlcaiCe", false));
  EXPECT_FALSE(chargement_complet_lettres("CiaclnpsdPT", true));
}

// ---------------------------------------------------------------------------------------
// A main computer and an auxiliary joined by an in-memory hop the test owns.

struct Envoi {
  // Sender and receiver, each as an address and a port. The handlers get the sender's pair, as a
  // socket would give it.
  std::string de, a;
  int port_de, port_a;
  std::string texte;
};

// Joins one service and one client through a queue and a clock moved by hand. Nothing travels
// until livrer is called and no time passes unless heure is changed, so time-outs can be tested to
// the millisecond. The callbacks capture this, so a bench must not be copied or moved.
struct Banc {
  int64_t heure = 1000000;
  std::deque<Envoi> file;
  ServiceDonnees principal;
  ClientDonnees aux;
  std::vector<std::pair<std::string, std::string>> appliques;  // class, payload
  std::vector<std::string> fermetures;
  int demandes_approbation = 0;
  bool approuver = true;
  // A test may set this to choose the answers. While it is empty the service replies "nil" with
  // date 0.
  std::function<ReponseDonnees(const DemandeDonnees&)> source;

  Banc() {
    principal.horloge_ms = [this] { return heure; };
    aux.horloge_ms = [this] { return heure; };
    principal.classes_servies = catalogue_classes();
    principal.port_propre = [] { return 50100; };
    principal.id_reseau = [] { return std::string("compe1"); };
    // Counts the questions put to the operator and gives the answer the test has set.
    principal.approuver = [this](const std::string&, int) {
      ++demandes_approbation;
      return approuver;
    };
    principal.source = [this](const DemandeDonnees& d) {
      return source ? source(d) : ReponseDonnees{"nil", "|date=0", ""};
    };
    principal.envoyer = [this](const std::string& a, int p, const std::string& t) {
      file.push_back({"10.0.0.1", a, 50100, p, t});
    };
    aux.port_propre = [] { return 50101; };
    aux.id_reseau = [] { return std::string("compe1"); };
    aux.adresse_principal = "10.0.0.1";
    aux.port_principal = 50100;
    aux.envoyer = [this](const std::string& a, int p, const std::string& t) {
      file.push_back({"10.0.0.2", a, 50101, p, t});
    };
    aux.appliquer = [this](const std::string& c, const std::string& t) {
      appliques.emplace_back(c, t);
    };
    aux.fermer_sur_erreur = [this](const std::string& t) { fermetures.push_back(t); };
    aux.init_les_classes_a_mettre_a_jour();
  }
  // Delivers what is queued (each datagram through the filter: false drops it).
  void livrer(const std::function<bool(const Envoi&)>& garder = nullptr) {
    // Delivering may queue new datagrams, such as an acknowledgement sent on receipt of a packet.
    // The loop runs until none is left, so these go out in the same call, through the same filter.
    while (!file.empty()) {
      // Copied before the removal: a reference to the front would dangle after pop_front, and the
      // handlers may push to the queue while the datagram is still in use.
      Envoi e = file.front();
      file.pop_front();
      if (garder && !garder(e)) continue;
      remettre(e);
    }
  }
  // The receiver's address picks the machine, and for the main computer the first field picks the
  // handler. Other texts sent to it are dropped in silence.
  void remettre(const Envoi& e) {
    if (e.a == "10.0.0.1") {
      if (e.texte.rfind("|data_request|", 0) == 0)
        principal.memoriser_data_request(e.de, e.port_de, e.texte);
      if (e.texte.rfind("|data_ack|", 0) == 0)
        principal.recevoir_accuse_paquet(e.de, e.port_de, e.texte);
    } else {
      aux.traiter_data_result_udp(e.de, e.port_de, e.texte);
    }
  }
  // Looks at the queue without emptying it, so a test can count what is waiting and still deliver
  // it afterwards.
  std::vector<std::string> textes_vers(const std::string& adresse) const {
    std::vector<std::string> t;
    for (const Envoi& e : file)
      if (e.a == adresse) t.push_back(e.texte);
    return t;
  }
};

// The wrapper adds 14 characters to n: gros(40000) is 40014 long and makes three packets, 15384 +
// 15384 + 9246.
std::string gros(size_t n, char c = 'y') { return "{[tireur (" + std::string(n, c) + ")]} "; }

// ---------------------------------------------------------------------------------------
// The main computer's service

TEST(ServiceDonnees, OnlyApprovedStationsAreServedAndTheOperatorIsAskedOnce) {
  essai::GardeServices garde;
  Banc b;
  b.approuver = false;
  b.aux.client_demande_maj();
  b.livrer();
  // Delivery only stores the request. The service answers, or refuses, when this call is made,
  // which is why the tests pair it with livrer.
  b.principal.servir_demandes_udp();
  EXPECT_TRUE(b.file.empty()) << "a refused station gets no answer";
  // Past the 5000 ms time-out, so that the client gives up its first request and sends another.
  // Without this it would still be waiting and the second refusal would not be tested.
  b.heure += 6000;
  b.aux.client_demande_maj();
  b.livrer();
  b.principal.servir_demandes_udp();
  EXPECT_TRUE(b.file.empty());
  EXPECT_EQ(b.demandes_approbation, 1) << "the operator decides once per station";

  Banc ok;
  ok.aux.client_demande_maj();
  ok.livrer();
  ok.principal.servir_demandes_udp();
  EXPECT_EQ(ok.textes_vers("10.0.0.2").size(), 1u);
  EXPECT_TRUE(ok.principal.approuve("10.0.0.2", 50101));
  // With no approval callback set, a station counts as not approved.
  ServiceDonnees sans_regle;
  EXPECT_FALSE(sans_regle.approuve("10.0.0.2", 50101));
}

TEST(ServiceDonnees, AnotherCompetitionGetsTheSectionSignErrorWithoutPrefix) {
  essai::GardeServices garde;
  Banc b;
  // The main computer's identifier is "compe1", so the request names a competition it is not
  // running.
  b.aux.id_reseau = [] { return std::string("autre"); };
  b.aux.client_demande_maj();
  b.livrer();
  b.principal.servir_demandes_udp();
  const auto t = b.textes_vers("10.0.0.2");
  ASSERT_EQ(t.size(), 1u);
  const PaquetRecu p = lire_paquet(t[0]);
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, the E of ERROR would become part of the number.
  EXPECT_EQ(p.charge.rfind("\xA7"
                           "ERROR ",
                           0),
            0u)
      << p.charge;
  EXPECT_EQ(p.charge.find("ERROR in valdore MAIN"), std::string::npos);
  // The third member is an error text. When it is filled, the answer is that text behind the main
  // computer's own prefix, unlike the wrong-competition error above.
  b.source = [](const DemandeDonnees&) { return ReponseDonnees{"", "", "poules generation"}; };
  b.aux.id_reseau = [] { return std::string("compe1"); };
  // The first error is still queued. It must go, because the check below reads the first text
  // found.
  b.file.clear();
  b.heure += 6000;
  b.aux.client_demande_maj();
  b.livrer();
  b.principal.servir_demandes_udp();
  EXPECT_EQ(lire_paquet(b.textes_vers("10.0.0.2").at(0)).charge,
            "ERROR in valdore MAIN, poules generation");
}

TEST(ServiceDonnees, LongAnswersGoOnePacketPerAcknowledgementAndSilentOnesAreDropped) {
  essai::GardeServices garde;
  Banc b;
  // Three packets' worth, so the answer cannot finish without acknowledgements.
  b.source = [](const DemandeDonnees&) { return ReponseDonnees{gros(40000), "|date=5", ""}; };
  b.aux.client_demande_maj();
  b.livrer();
  b.principal.servir_demandes_udp();
  ASSERT_EQ(b.textes_vers("10.0.0.2").size(), 1u) << "only the first packet leaves";
  EXPECT_EQ(b.principal.nb_envois(), 1u);
  // A wrong acknowledgement (packet 2 while 1 was sent) changes nothing.
  b.principal.recevoir_accuse_paquet("10.0.0.2", 50101,
                                     texte_accuse(50101, "competition", 1, "compe1", 2));
  b.principal.servir_demandes_udp();
  EXPECT_EQ(b.textes_vers("10.0.0.2").size(), 1u);
  // Nobody acknowledges: the answer goes after the time-out.
  b.file.clear();
  // One millisecond short of the 5000 ms limit the answer is kept, and at exactly 5000 it is
  // dropped.
  b.heure += 4999;
  b.principal.servir_demandes_udp();
  EXPECT_EQ(b.principal.nb_envois(), 1u);
  b.heure += 1;
  b.principal.servir_demandes_udp();
  EXPECT_EQ(b.principal.nb_envois(), 0u);
}

TEST(ServiceDonnees, ANewRequestReplacesTheAnswerInProgressAndTheMemorisedOne) {
  essai::GardeServices garde;
  Banc b;
  b.source = [](const DemandeDonnees& d) {
    // The filling letter follows the request number, so the answers to different requests differ
    // in content as well.
    return ReponseDonnees{gros(40000, static_cast<char>('a' + d.no)), "|date=5", ""};
  };
  DemandeDonnees d;
  d.port = 50101;
  d.classe = "tireur";
  d.compe = "compe1";
  d.no = 1;
  // Requests are handed straight to the service, because the client would not send a second one
  // while the first is running.
  b.principal.memoriser_data_request("10.0.0.2", 50101, texte_demande(d));
  d.no = 2;
  b.principal.memoriser_data_request("10.0.0.2", 50101, texte_demande(d));
  EXPECT_EQ(b.principal.nb_demandes(), 1u) << "one memorised request per station and class";
  b.principal.servir_demandes_udp();
  EXPECT_EQ(lire_paquet(b.file.back().texte).no, 2);
  // Answer 2 has sent its first packet and waits for an acknowledgement. Request 3 for the same
  // station and class must end it at once, before the service runs again.
  d.no = 3;
  b.principal.memoriser_data_request("10.0.0.2", 50101, texte_demande(d));
  EXPECT_EQ(b.principal.nb_envois(), 0u) << "the answer being sent is dropped";
  // The one request still stored is number 3, so the count of 1 below means the unknown class was
  // not added.
  d.classe = "pas_une_classe";
  b.principal.memoriser_data_request("10.0.0.2", 50101, texte_demande(d));
  EXPECT_EQ(b.principal.nb_demandes(), 1u) << "an unknown class is dropped";
  EXPECT_EQ(b.principal.pairs().size(), 1u);
}

// ---------------------------------------------------------------------------------------
// The auxiliary

TEST(ClientDonnees, InitialLoadAsksEveryClassWithStampsZeroSkippingEmptyClasses) {
  essai::GardeServices garde;
  Banc b;
  // A stamp already known for tireur must not appear in its request: the initial load asks for
  // everything, with zeros.
  b.aux.noter_date_classe(40, "tireur");
  b.aux.fixer_classes_vides({"club", "assistant"});
  EXPECT_NE(b.aux.lettres().find('c'), std::string::npos) << "an empty class counts as received";
  std::vector<std::string> demandees;
  // No answer comes. Each turn sends one request and then lets it expire, so the next call moves
  // on to another class, and 17 turns match the size of the catalogue.
  for (int i = 0; i < 17; ++i) {
    b.aux.client_demande_maj();
    ASSERT_EQ(b.file.size(), 1u);
    const DemandeDonnees d = lire_demande(b.file.front().texte);
    EXPECT_EQ(d.date + d.date_compe + d.date_match, 0) << d.classe;
    demandees.push_back(d.classe);
    b.file.clear();
    b.heure += 5000;  // the watchdog cancels it
  }
  EXPECT_EQ(std::count(demandees.begin(), demandees.end(), "club"), 0);
  EXPECT_EQ(std::count(demandees.begin(), demandees.end(), "assistant"), 0);
  EXPECT_EQ(demandees[0], "competition");
  EXPECT_EQ(demandees[1], "tour_de_poules");
}

// The end of the load hides the loading window, then moves the tabs to the received phase:
// once, in that order.
TEST(ClientDonnees, TheCompletedLoadHidesItsWindowThenShowsThePhasesTabOnce) {
  essai::GardeServices garde;
  Banc b;
  std::vector<std::string> suite;
  b.aux.chargement_termine = [&] { suite.push_back("window"); };
  b.aux.onglets_de_la_phase = [&] { suite.push_back("tabs"); };
  for (const std::string& c : catalogue_classes()) b.aux.noter_classe_recue(c, false);
  ASSERT_TRUE(b.aux.chargement_complet());
  // A second pass over a finished load must not call either callback again. Comparing the whole
  // list below checks both the order and the number of calls.
  for (const std::string& c : catalogue_classes()) b.aux.noter_classe_recue(c, false);
  EXPECT_EQ(suite, (std::vector<std::string>{"window", "tabs"}));
}

// The pool bouts and the table matches are asked for each with the highest stamp of its own
// kind: a table match stamped after a pool bout not fetched yet does not hide that bout.
TEST(ClientDonnees, PoolBoutsAndTableMatchesAreAskedFromTheStampOfTheirOwnKind) {
  essai::GardeServices garde;
  for (const auto& [classe, date] :
       std::vector<std::pair<std::string, int64_t>>{{"poules", 500}, {"tableaux", 501}}) {
    // A new bench for each class, so that no running request holds back the second one.
    Banc b;
    // With one stamp shared by both kinds, the poules request would carry 501 and the bout stamped
    // 500 or 501 could be missed. Each kind must keep its own: 500 for poules, 501 for tableaux.
    b.aux.noter_date_classe(500, classe_tampon_matchs("poules"));
    b.aux.noter_date_classe(501, classe_tampon_matchs("tableaux"));
    b.aux.client_demande_maj_exe(classe, {}, false);
    ASSERT_EQ(b.file.size(), 1u) << classe;
    EXPECT_EQ(lire_demande(b.file.front().texte).date_match, date) << classe;
  }
}

TEST(ClientDonnees, AThreePacketAnswerIsAcknowledgedTwiceAndAppliedOnce) {
  essai::GardeServices garde;
  Banc b;
  b.source = [](const DemandeDonnees&) { return ReponseDonnees{gros(40000), "|date=5", ""}; };
  b.aux.client_demande_maj();
  std::vector<int64_t> accuses;
  // The request and the three packets need at most four deliveries when one packet leaves per
  // round. The fifth round shows that nothing further is acknowledged or applied.
  for (int tour = 0; tour < 5; ++tour) {
    // The filter serves here as a spy: it notes the packet number of each acknowledgement and lets
    // everything through.
    b.livrer([&](const Envoi& e) {
      if (e.texte.rfind("|data_ack|", 0) == 0)
        accuses.push_back(entier_de_champ(e.texte, "nupack"));
      return true;
    });
    b.principal.servir_demandes_udp();
  }
  // The third packet completes the answer and is not acknowledged, as there is nothing left to ask
  // for.
  EXPECT_EQ(accuses, (std::vector<int64_t>{1, 2}));
  ASSERT_EQ(b.appliques.size(), 1u);
  EXPECT_EQ(b.appliques[0].second, gros(40000));
  EXPECT_NE(b.aux.lettres().find('C'), std::string::npos);
  EXPECT_FALSE(b.aux.requete_en_cours());
}

// The packets of one three-packet answer to the auxiliary's running request.
std::vector<std::string> paquets_de(Banc& b, const std::string& charge) {
  // Starts a real request so that the client is waiting, then takes it off the queue before the
  // main computer sees it. The packets are built by hand with the same class and number, ready to
  // be altered. Their count depends on the payload: a short text gives one.
  b.aux.client_demande_maj();
  const DemandeDonnees d = lire_demande(b.file.back().texte);
  b.file.clear();
  return datagrammes_reponse(50100, d.classe, d.no, "compe1", "|date=3", charge);
}

TEST(ClientDonnees, DamagedDuplicateOrMiscountedPacketsDiscardTheWholeAnswer) {
  essai::GardeServices garde;
  struct Cas {
    const char* nom;
    // Each function spoils one thing. Dropping the last byte leaves 15383 characters for a width
    // of 15384. Adding 1 to it keeps the length but shifts the sum. Copying packet 2 over packet 3
    // makes a duplicate and leaves a gap.
    std::function<void(std::vector<std::string>&)> abimer;
    std::string trace;
  } cas[] = {
      {"length", [](auto& p) { p[1].pop_back(); }, "ERROR LENGTH"},
      {"sum", [](auto& p) { p[1].back() = static_cast<char>(p[1].back() + 1); }, "ERROR SUM"},
      {"duplicate", [](auto& p) { p[2] = p[1]; }, std::string(" d\xE9j\xE0 paquet 2")},
      {"count",
       [](auto& p) {
         // Only the second packet announces 4, so it disagrees with the first. The payload and its
         // sum are untouched, which lets this check be reached. If the header text changed, the
         // search would fail and replace would throw.
         const size_t i = p[1].find("|nbpack=3|");
         p[1].replace(i, 10, "|nbpack=4|");
       },
       "mauvais nombre de paquets"},
      {"request number",
       [](auto& p) {
         // A new client numbers its first request 1, so 7 belongs to no request it has made.
         const size_t i = p[1].find("|no=1|");
         p[1].replace(i, 6, "|no=7|");
       },
       "mauvaise no de requete"},
  };
  for (const Cas& c : cas) {
    Banc b;
    auto p = paquets_de(b, gros(40000));
    ASSERT_EQ(p.size(), 3u);
    c.abimer(p);
    // The last error is collected after each packet, because a later packet may replace the
    // message the damaged one left.
    std::string erreurs;
    for (const std::string& t : p) {
      b.aux.traiter_data_result_udp("10.0.0.1", 50100, t);
      erreurs += b.aux.derniere_erreur() + "\n";
    }
    EXPECT_TRUE(b.appliques.empty()) << c.nom;
    EXPECT_NE(erreurs.find(c.trace), std::string::npos) << c.nom << ": " << erreurs;
    EXPECT_FALSE(b.aux.requete_en_cours())
        << c.nom << ": the request ends and is asked again later";
  }
  // Out of order, nothing missing: assembled in packet order.
  Banc b;
  // Two halves of different letters, 40028 characters in three packets. Pieces joined in order of
  // arrival, 3, 1, 2, would give another text.
  const std::string charge = gros(20000, 'a') + gros(20000, 'b');
  auto p = paquets_de(b, charge);
  for (int i : {2, 0, 1})
    b.aux.traiter_data_result_udp("10.0.0.1", 50100, p[static_cast<size_t>(i)]);
  ASSERT_EQ(b.appliques.size(), 1u);
  EXPECT_EQ(b.appliques[0].second, charge);
}

TEST(ClientDonnees, AnswersAndErrorsAreTakenOnlyFromTheJoinedMainComputer) {
  essai::GardeServices garde;
  Banc b;
  auto p = paquets_de(b, "ERROR forged");
  // First another address with the right port, then the right address with another port: both must
  // match the joined main computer. The request stays open, so the true answer can still arrive.
  b.aux.traiter_data_result_udp("10.0.0.66", 50100, p[0]);
  b.aux.traiter_data_result_udp("10.0.0.1", 50109, p[0]);
  EXPECT_TRUE(b.fermetures.empty()) << "a forged error from another sender closes nothing";
  EXPECT_TRUE(b.aux.requete_en_cours());
  // From the main computer but for another request number: only traced.
  auto autre = datagrammes_reponse(50100, "competition", 2, "compe1", "", "ERROR x");
  b.aux.traiter_data_result_udp("10.0.0.1", 50100, autre[0]);
  EXPECT_TRUE(b.fermetures.empty());
  // Sender and number both match, so the client closes. The section sign is taken off before the
  // text is passed on.
  b.aux.traiter_data_result_udp("10.0.0.1", 50100,
                                datagrammes_reponse(50100, "competition", 1, "compe1", "",
                                                    "\xA7"
                                                    "ERROR closed")[0]);
  ASSERT_EQ(b.fermetures.size(), 1u);
  EXPECT_EQ(b.fermetures[0], "ERROR closed");
  // A data answer from elsewhere is not applied either.
  Banc c;
  auto q = paquets_de(c, "{[ma_competition {}]} ");
  // The same packet is sent twice, first from a foreign address and then from the main computer.
  // The refused copy must not use up the request or count as a duplicate.
  c.aux.traiter_data_result_udp("10.0.0.66", 50100, q[0]);
  EXPECT_TRUE(c.appliques.empty());
  c.aux.traiter_data_result_udp("10.0.0.1", 50100, q[0]);
  EXPECT_EQ(c.appliques.size(), 1u);
}

TEST(ClientDonnees, ANilAnswerWithAnotherTotalAsksForTheKeyListNext) {
  essai::GardeServices garde;
  Banc b;
  // The client holds 13 entities of this class while the answer below announces 12, so something
  // was removed on the other side. The nil alone would not reveal it.
  b.aux.nb_entites_local = [](const std::string& c) { return c == "tour_de_poules" ? 13 : -1; };
  // This first request is left to expire, so that the next call reaches tour_de_poules.
  b.aux.client_demande_maj();  // competition
  b.file.clear();
  b.heure += 5000;
  b.aux.client_demande_maj();  // tour_de_poules
  const DemandeDonnees d = lire_demande(b.file.back().texte);
  ASSERT_EQ(d.classe, "tour_de_poules");
  b.file.clear();
  b.aux.traiter_data_result_udp(
      "10.0.0.1", 50100,
      datagrammes_reponse(50100, d.classe, d.no, "compe1", "|date=0|total=12", "nil")[0]);
  // The class counts as received although the totals differ. The difference changes the kind of
  // the next request, not the progress of the load.
  EXPECT_NE(b.aux.lettres().find('p'), std::string::npos);
  b.aux.client_demande_maj_exe("tour_de_poules", {}, false);
  EXPECT_EQ(lire_demande(b.file.back().texte).quoi, "cle");
  // The key request took the next number, so its answer must carry one more than the first.
  b.aux.traiter_data_result_udp(
      "10.0.0.1", 50100,
      datagrammes_reponse(50100, d.classe, d.no + 1, "compe1", "|quoi=cle", "nil")[0]);
  b.file.clear();
  b.aux.client_demande_maj_exe("tour_de_poules", {}, false);
  EXPECT_EQ(lire_demande(b.file.back().texte).quoi, "ins") << "back to a normal request";
}

TEST(ClientDonnees, AfterTheLoadThePoolPhaseCyclesPoolsRankingsAndAnotherClass) {
  essai::GardeServices garde;
  Banc b;
  for (const std::string& c : catalogue_classes()) b.aux.noter_classe_recue(c, true);
  ASSERT_TRUE(b.aux.chargement_complet());
  // Set once the load is complete: from then on the phase decides which classes come round more
  // often.
  b.aux.phase = [] { return std::string("poules"); };
  // The class and its bouts have separate stamps, and a poules request must carry both, 70 as date
  // and 71 as date_match.
  b.aux.noter_date_classe(70, "poules");
  b.aux.noter_date_classe(71, classe_tampon_matchs("poules"));
  std::vector<std::string> suite;
  for (int i = 0; i < 6; ++i) {
    b.aux.client_demande_maj();
    const DemandeDonnees d = lire_demande(b.file.back().texte);
    suite.push_back(d.classe);
    if (d.classe == "poules") {
      EXPECT_EQ(d.date, 70);
      EXPECT_EQ(d.date_match, 71);
    }
    b.file.clear();
    // An immediate nil ends the request, so the next call can ask again without moving the clock.
    // Its date of 0 must not lower the stored stamps, since poules comes round again at the fourth
    // turn and still expects 70 and 71.
    b.aux.traiter_data_result_udp(
        "10.0.0.1", 50100,
        datagrammes_reponse(50100, d.classe, d.no, "compe1", "|date=0", "nil")[0]);
  }
  EXPECT_EQ(suite[0], "poules");
  EXPECT_EQ(suite[1], "classements");
  // The third place of each round goes to some other class. Which one is left open, and only
  // poules is ruled out.
  EXPECT_NE(suite[2], "poules");
  EXPECT_EQ(suite[3], "poules");
  EXPECT_EQ(suite[4], "classements");
}

TEST(ClientDonnees, TheWatchdogCancelsAStaleRequestAndAsksTheNextClassInTheSameCall) {
  essai::GardeServices garde;
  Banc b;
  std::vector<std::string> couleurs;
  b.aux.indicateur = [&](const std::string& c) { couleurs.push_back(c); };
  b.aux.client_demande_maj();
  EXPECT_EQ(lire_demande(b.file.back().texte).classe, "competition");
  // At 4999 ms the call sends nothing. One more millisecond reaches the limit, and that single
  // call both cancels the old request and sends the next.
  b.heure += 4999;
  b.aux.client_demande_maj();
  EXPECT_EQ(b.file.size(), 1u) << "still waiting";
  b.heure += 1;
  b.aux.client_demande_maj();
  ASSERT_EQ(b.file.size(), 2u);
  EXPECT_EQ(lire_demande(b.file.back().texte).classe, "tour_de_poules");
  // 11000 ms on top of the 5000 already gone: the silence exceeds 10000 whether it is counted from
  // the start or from the last request.
  b.heure += 11000;
  b.aux.client_demande_maj();
  EXPECT_EQ(couleurs.back(), "rouge") << "nothing received for more than twice the time-out";
}

// A whole load through the hop, losing datagrams at random: every class arrives in the end.
TEST(EchangeDonnees, AWholeLoadCompletesThroughALossyHop) {
  essai::GardeServices garde;
  // The run without loss shows that the exchange itself completes, so a failure at 5 percent
  // points to the recovery from lost datagrams.
  for (double perte : {0.0, 0.05}) {
    Banc b;
    b.source = [](const DemandeDonnees& d) {
      if (d.classe == "equipe") return ReponseDonnees{"nil", "|date=0", ""};
      // One class is long, 60014 characters with the wrapper, so that it has to survive several
      // packets and acknowledgements in a row. The others fit in one packet.
      const size_t n = d.classe == "tireur" ? 60000 : 300;
      return ReponseDonnees{gros(n, static_cast<char>('a' + d.classe.size() % 20)), "|date=9", ""};
    };
    // The seed is fixed and the generator is rebuilt for each loss rate, so a failing run can be
    // repeated on the same library.
    std::mt19937 hasard(7);
    std::bernoulli_distribution perdu(perte);
    int tours = 0;
    // The cap turns an exchange that never finishes into a failed check instead of an endless
    // test.
    while (!b.aux.chargement_complet() && tours < 5000) {
      b.aux.client_demande_maj();
      // The first delivery carries the requests to the service, and the one after it carries the
      // packets back together with the acknowledgements they cause. Either direction may lose
      // datagrams.
      b.livrer([&](const Envoi&) { return !perdu(hasard); });
      b.principal.servir_demandes_udp();
      b.livrer([&](const Envoi&) { return !perdu(hasard); });
      // A lost datagram is not sent again by itself: the time-out ends the exchange and the class
      // is asked for anew. At 400 ms a round, that takes 13 rounds.
      b.heure += 400;
      ++tours;
    }
    EXPECT_TRUE(b.aux.chargement_complet()) << "loss " << perte << " letters " << b.aux.lettres();
    bool tireur = false;
    // The latest payload applied for tireur decides. The 6 is the length of the class name, which
    // the source above turned into the letter g.
    for (const auto& [c, t] : b.appliques)
      if (c == "tireur") tireur = t == gros(60000, static_cast<char>('a' + 6));
    EXPECT_TRUE(tireur) << "the five-packet class arrives whole";
  }
}

}  // namespace
}  // namespace valdore
