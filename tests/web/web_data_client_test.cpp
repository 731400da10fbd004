// A station that opened its competition from the web service takes the whole competition in
// one synchronous answer of the service when it opens it, then asks for the competition's data
// class by class: the request goes to the stand-in web service through the web layer's GET
// worker, and the answer, handed over as the main timer does, is applied to the station's
// competition by its data client.
#include "base/console.h"
#include "competition/current_competition.h"
#include "entities/competition_storage.h"
#include "entities/entity_table.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "network/network_services.h"
#include "platform/http.h"
#include "pools/pool_store.h"
#include "tables/table_store.h"
#include "ui/dialog_window.h"
#include "web/data_records.h"
#include "web/web_connection.h"
#include "web/web_data_client.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valdore {
namespace {

// A station that opened its competition from the (stand-in) web service, with start-up's
// wiring of the program's data client.
class StationDuServiceWeb : public essai::PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    if (HasFatalFailure()) return;
    fixer_competition_ouverte(true);
    fixer_ouvert_internet(true);
    station().brancher_donnees();
    oublier_charset_web();
  }
  void TearDown() override {
    oublier_charset_web();
    services().get().oublier();
    fixer_ouvert_internet(false);
    fixer_mode_auxiliaire(false);
    fixer_liste_traces("");
    connexion_web().etat().interrupteur_brivo = false;
    client().debut_chargement = nullptr;
    client().cacher_chargement = nullptr;
    PublicationEssai::TearDown();
  }
  ServicesReseauStation& station() { return services_station_programme(); }
  ClientDonnees& client() { return station().client_donnees(); }
  void servir(const std::string& classe, const std::string& reponse) {
    SessionHttp s;
    s.post_corps(serveur_->adresse("/brivo_set_data?classe=" + classe), reponse, "text/plain");
  }
  // The service's answer to the whole-competition request.
  void servir_tout(const std::string& reponse) {
    SessionHttp s;
    s.post_corps(serveur_->adresse("/brivo_set_data_all"), reponse, "text/plain");
  }
  std::string demandes_tout() {
    return http_get(serveur_->adresse("/brivo_data_all_requests")).corps;
  }
  // The console lines queued meanwhile, joined.
  std::string console_jointe() {
    std::string t;
    for (const std::string& l : console_texte()) t += l + "\n";
    return t;
  }
  int nb_lignes(const char* classe) {
    TFicheEntites* t = fiche_table(sym(classe));
    return t ? t->nb_lignes() : -1;
  }
  Alo* entite_de_cle(const char* classe, int cle) {
    TFicheEntites* t = fiche_table(sym(classe));
    const int l = t ? t->ligne_index_cle(cle) : -1;
    return l > 0 ? t->entite(l) : nullptr;
  }
};

class ClientWebDonnees : public StationDuServiceWeb {
 protected:
  void SetUp() override {
    StationDuServiceWeb::SetUp();
    if (HasFatalFailure()) return;
    // The service holds no whole answer for this competition: its refusal is said and the
    // station goes on class by class.
    ASSERT_FALSE(station().init_classes_udp(true));
    ASSERT_FALSE(client().chargement_complet());
    // The character set asked at the first request.
    dialogues_.ajouter_reponse(repondre_champs({" UTF-8 "}));
  }
  // One request of the class, its end handed over as the main timer does it.
  void demander(const std::string& classe) {
    client().client_demande_maj_exe(classe, {}, true);
    ASSERT_TRUE(client().requete_en_cours());
    ASSERT_TRUE(services().requete_en_cours());
    services().get().attendre();
    ASSERT_TRUE(services().resultat_get_en_attente());
    services().traiter_resultat_get(false);
  }
  std::string demandes() { return http_get(serveur_->adresse("/brivo_data_requests")).corps; }
  Alo* nation_de_cle(int cle) { return entite_de_cle("nation", cle); }
};

TEST_F(ClientWebDonnees, TheServicesAnswerToAClassRequestIsAppliedToTheStation) {
  // A UTF-8 answer with its header: the nation arrives in this program's code page.
  servir("nation", "|encoding=UTF-8|{[nation ({[cle 901] [nom \"\xC3\x89LAN\"] [date_OED 77]})]}");
  demander("nation");
  EXPECT_FALSE(client().requete_en_cours()) << "the class's request ended with the answer";
  Alo* n = nation_de_cle(901);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(get_prop_texte(n, sym("nom")), "\xC9LAN");
  EXPECT_EQ(client().tampon_classe("nation"), 77);
  EXPECT_NE(client().lettres().find('n'), std::string::npos) << "the class counts as received";
  // The request carried the class, its number and the competition's web identifier.
  const std::string q = demandes();
  EXPECT_NE(q.find("classe=nation&no=1&quoi=ins&date=0"), std::string::npos) << q;
  EXPECT_NE(q.find("IdCompe=" + encoder_url(id_compe_web())), std::string::npos) << q;
  EXPECT_EQ(q.rfind("encoding=UTF-8&", 0), 0u) << q;
}

TEST_F(ClientWebDonnees, TheCharacterSetIsAskedAgainUntilOneIsTyped) {
  dialogues_.effacer();
  dialogues_.ajouter_reponse(ReponseDialogue::annuler());
  servir("nation", "{[nation ({[cle 904] [nom \"DELTA\"] [date_OED 5]})]}");
  demander("nation");
  // Cancelled: the request went with no character set, and the dialog comes back.
  dialogues_.ajouter_reponse(repondre_champs({"iso-8859-1"}));
  demander("nation");
  demander("nation");
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  std::vector<std::string> l;
  const std::string q = demandes();
  for (size_t a = 0; a < q.size();) {
    const size_t b = std::min(q.find('\n', a), q.size());
    l.push_back(q.substr(a, b - a));
    a = b + 1;
  }
  ASSERT_EQ(l.size(), 3u) << q;
  EXPECT_EQ(l[0].rfind("encoding=&", 0), 0u) << l[0];
  EXPECT_EQ(l[1].rfind("encoding=iso-8859-1&", 0), 0u) << l[1];
  EXPECT_EQ(l[2].rfind("encoding=iso-8859-1&", 0), 0u) << l[2];
}

TEST_F(ClientWebDonnees, AFailedAnswerEndsTheRequestAndChangesNothing) {
  const int avant = nb_entites(sym("nation"));
  demander("nation");  // the stand-in has no data for it: "false|no data"
  EXPECT_FALSE(client().requete_en_cours());
  EXPECT_EQ(nb_entites(sym("nation")), avant);
  // The next request of the class goes out again, numbered on.
  servir("nation", "{[nation ({[cle 902] [nom \"BRAVO\"] [date_OED 5]})]}");
  demander("nation");
  EXPECT_EQ(client().numero_requete("nation"), 2);
  EXPECT_NE(nation_de_cle(902), nullptr);
}

TEST_F(ClientWebDonnees, AStationNotOpenedFromTheWebDoesNotTakeTheAnswer) {
  servir("nation", "{[nation ({[cle 903] [nom \"CHARLIE\"] [date_OED 5]})]}");
  client().client_demande_maj_exe("nation", {}, true);
  services().get().attendre();
  // Opened otherwise meanwhile (the competition closed and opened from its files).
  fixer_ouvert_internet(false);
  services().traiter_resultat_get(false);
  EXPECT_EQ(nation_de_cle(903), nullptr);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// The service's whole competition: the competition and its formula in the pools phase, a
// nation, four fencers, a pool of three with one bout under matches_p, a table of four with
// its first match under matches_t, and a header before the object, as the service writes it.
const char* const COMPETITION_ENTIERE =
    "|encoding=iso-8859-1|"
    "{[ma_competition {[titre_ligne \"Open du web\"] [type_compe individuelle] [date_OED \"40\"]}]"
    " [ma_formule {[etat poules] [etatTour en_cours] [nutour 1] [date_OED \"40\"]}]"
    " [nation ({[cle 905] [nom \"ECHO\"] [date_OED 41]})]"
    " [tireur ({[cle 601] [nom \"ALPHA\"] [prenom \"A\"] [date_OED 42]}"
    " {[cle 602] [nom \"BRAVO\"] [prenom \"B\"] [date_OED 42]}"
    " {[cle 603] [nom \"CHARLIE\"] [prenom \"C\"] [date_OED 42]}"
    " {[cle 604] [nom \"DELTA\"] [prenom \"D\"] [date_OED 43]})]"
    " [poules ({[nutour 1] [numero 1] [les_tir_cons (601 602 603)]"
    " [les_tir_feuille (601 602 603)] [date_OED \"44\"]})]"
    " [matches_p ({[PoulTab \"1\"] [phase 1] [place1 1] [place2 2] [tireur1 601] [tireur2 602]"
    " [statut1 v] [score1 5] [statut2 d] [score2 3] [date_OED \"45\"]})]"
    " [tableaux ({[nom a4] [taille 4] [les_tir (601 602 603 604)] [date_OED \"46\"]})]"
    " [matches_t ({[PoulTab \"a4\"] [numero 1] [tireur1 601] [tireur2 604] [statutMatch 1]"
    " [score1 15] [score2 9] [date_OED \"47\"]})]"
    "}";

using ChargementEntierWeb = StationDuServiceWeb;

TEST_F(ChargementEntierWeb, TheWholeCompetitionArrivesInOneAnswerAndIsShown) {
  fixer_liste_traces("|datareceived|");
  console_texte();
  servir_tout(COMPETITION_ENTIERE);
  ASSERT_TRUE(station().init_classes_udp(true));
  EXPECT_TRUE(client().chargement_complet()) << client().lettres();
  EXPECT_FALSE(client().requete_en_cours());
  // Asked once, for the competition's web identifier.
  EXPECT_EQ(demandes_tout(), "IdCompe=" + encoder_url(id_compe_web()) + "&delai=0");

  EXPECT_EQ(get_prop_texte(competition_courante(), sym("titre_ligne")), "Open du web");
  EXPECT_NE(entite_de_cle("nation", 905), nullptr);
  for (int cle : {601, 602, 603, 604}) EXPECT_NE(entite_de_cle("tireur", cle), nullptr) << cle;
  // The pool's sheet holds the fencers, and its bout came from matches_p.
  Alo* p = poule_en_cache(1, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(car(get_prop(p, sym("les_tir_feuille"))), entite_de_cle("tireur", 601));
  EXPECT_EQ(AloToTexte(car(cellule_poule(p, 0, 1))), "v");
  EXPECT_EQ(EntToInt(cadr(cellule_poule(p, 0, 1))), 5);
  EXPECT_EQ(EntToInt(cadr(cellule_poule(p, 1, 0))), 3);
  // The table's first match came from matches_t: its winner and its scores.
  Alo* t = tableau_en_cache(sym("a4"));
  ASSERT_NE(t, nullptr);
  Alo* resultat = get_prop(nieme(get_prop(t, sym("les_matches")), 0), sym("match"));
  EXPECT_EQ(nieme(resultat, 4), entite_de_cle("tireur", 601));
  EXPECT_EQ(EntToInt(nieme(resultat, 2)), 15);
  EXPECT_EQ(EntToInt(nieme(resultat, 3)), 9);
  // The stamps received are held for the class-by-class requests that follow.
  EXPECT_EQ(client().tampon_classe("tireur"), 43);
  EXPECT_EQ(client().tampon_classe("poules"), 44);
  EXPECT_EQ(client().tampon_classe("matches"), 47);

  // The console's trace of the first class carries the answer's size, the others none.
  const std::string c = console_jointe();
  const size_t competition = c.find("data received: competition (");
  ASSERT_NE(competition, std::string::npos) << c;
  EXPECT_NE(c.find("Ko)", competition), std::string::npos) << c;
  EXPECT_NE(c.find("data received: tireur\n"), std::string::npos) << c;
  EXPECT_NE(c.find("data received: poules\n"), std::string::npos) << c;
  EXPECT_NE(c.find("data received: tableaux\n"), std::string::npos) << c;
}

TEST_F(ChargementEntierWeb, ARefusedOrMissingAnswerIsSaidAndLeavesNothingApplied) {
  struct Cas {
    const char* reponse;  // nullptr: the service is gone
    const char* console;  // the console line, or its start
  } cas[] = {
      {"false|competition unknown", "false|competition unknown\n"},
      {"", "ERROR\n"},
      {"{[tireur ({[cle 601] [nom \"ALPHA\"]", "ERROR\n"},
      {nullptr, "false, ERROR|"},
  };
  const int tireurs = nb_lignes("tireur");
  // The loading window, as start-up wires it.
  std::string fenetre;
  client().debut_chargement = [&] { fenetre = "shown"; };
  client().cacher_chargement = [&] { fenetre += ", hidden"; };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.reponse ? k.reponse : "no service");
    console_texte();
    if (k.reponse)
      servir_tout(k.reponse);
    else
      serveur_.reset();
    fenetre.clear();
    EXPECT_FALSE(station().init_classes_udp(true));
    EXPECT_EQ(fenetre, "shown, hidden");
    EXPECT_NE(console_jointe().find(std::string(" ") + k.console), std::string::npos);
    EXPECT_EQ(nb_lignes("tireur"), tireurs);
    EXPECT_EQ(entite_de_cle("tireur", 601), nullptr);
    EXPECT_TRUE(client().lettres().empty()) << client().lettres();
  }
}

// The real opening of a competition from the web service, as the home page's web list asks
// it: the station starts from an empty competition of the announced kind and the whole
// competition arrives with the opening.
TEST_F(ChargementEntierWeb, OpeningACompetitionFromTheServiceLoadsItWhole) {
  servir_tout(COMPETITION_ENTIERE);
  // Start-up's network services, which the opening asks for the data exchange.
  installer_reseau_programme();
  fixer_mode_auxiliaire(true);
  // The competition of the fixture closed.
  fixer_competition_ouverte(false);
  setqq(sym("ma_competition"), nullptr);
  fixer_annonce_principal("C12", sym("individuelle"));
  ASSERT_TRUE(ouvrir_ceci("", false, false, true));
  EXPECT_TRUE(ouvert_internet());
  EXPECT_TRUE(client().chargement_complet()) << client().lettres();
  EXPECT_EQ(get_prop_texte(competition_courante(), sym("titre_ligne")), "Open du web");
  EXPECT_NE(entite_de_cle("tireur", 604), nullptr);
  EXPECT_NE(poule_en_cache(1, 1), nullptr);
  EXPECT_NE(tableau_en_cache(sym("a4")), nullptr);
  EXPECT_TRUE(connexion_web().etat().interrupteur_brivo) << "an auxiliary sends its data";
}

// When the load completes, the data sending to the web service follows the station: on for
// an auxiliary station that opened its competition from the service, off for any other.
TEST_F(ChargementEntierWeb, TheDataSendingFollowsTheStationWhenTheLoadCompletes) {
  servir_tout(COMPETITION_ENTIERE);
  bool& envoi = connexion_web().etat().interrupteur_brivo;
  for (bool auxiliaire : {true, false, true}) {
    SCOPED_TRACE(auxiliaire ? "auxiliary" : "standalone");
    fixer_mode_auxiliaire(auxiliaire);
    envoi = !auxiliaire;
    ASSERT_TRUE(station().init_classes_udp(true));
    EXPECT_EQ(envoi, auxiliaire);
  }
  // A failed load completes nothing and leaves the switch alone.
  servir_tout("false|busy");
  envoi = false;
  EXPECT_FALSE(station().init_classes_udp(true));
  EXPECT_FALSE(envoi);
}

}  // namespace
}  // namespace valdore
