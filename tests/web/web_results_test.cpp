// Results typed on the web, fetched from the stand-in web service and applied on the main
// computer: a bout applied to its pool and journalled, the deletion of the applied results on
// the service, a refused bout that changes nothing, an unreadable answer kept and fetched
// again before its results are deleted, and the passwords that come with the results.
#include "base/console.h"
#include "base/file_helpers.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "platform/http.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "tables/constitution.h"
#include "tables/general_matches.h"
#include "tables/table_fixture.h"
#include "tables/table_store.h"
#include "web/data_records.h"
#include "web/publication_services.h"
#include "web/web_results.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

class DossierEssai : public FenetreApplication {
 public:
  explicit DossierEssai(std::string d) : dossier_(std::move(d)) {}
  std::string dossier_competition() override { return dossier_; }

 private:
  std::string dossier_;
};

class ResultatsWeb : public essai::PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    if (HasFatalFailure()) return;
    fenetre_ = std::make_unique<DossierEssai>(dossier_.chemin());
    installer_fenetre_application(fenetre_.get());
    fixer_competition_ouverte(true);
    connecter_et_confirmer();
    ASSERT_TRUE(connexion().etat().id_brivo_present);
    raz_reponses_illisibles();
    ligne_tour(1, 2, 0, 4);
    etat("poules", "en_cours", 1);
    p_ = poule_de(1, 1, t_);
    maj_poule_entiere_TO_match_gen(1, 1, p_, 0);
    prendre_console_attente();
  }
  void TearDown() override {
    get().oublier();
    envoi_brivo().arreter();
    vider_matchs_gen();
    installer_fenetre_application(nullptr);
    PublicationEssai::TearDown();
  }

  // The key of the fencer at a sheet place (from 0).
  std::string cle_place(int i) {
    return AloToTexte(get_prop(nieme(get_prop(p_, StrToSym("les_tir_feuille")), i), sym_cle()));
  }
  // A bout of places 1 and 2 of pool 1, round 1, as the web service sends it.
  std::string bout(const std::string& s1, int t1, const std::string& s2, int t2) {
    return "{[PoulTab 1] [phase 1] [place1 1] [place2 2] [tireur1 " + cle_place(0) + "] [tireur2 " +
           cle_place(1) + "] [score1 " + std::to_string(t1) + "] [score2 " + std::to_string(t2) +
           "] [statut1 " + s1 + "] [statut2 " + s2 + "] [date_OED \"900\"]}";
  }
  // The service's answer set, fetched and handed to its handler as the main timer does.
  void recevoir(const std::string& reponse) {
    SessionHttp s;
    s.post_corps(serveur_->adresse("/brivo_set_results"), reponse, "text/plain");
    // Through the calls the main timer makes, on the worker the competition's state also uses.
    ServicesWeb& w = services_publication_web();
    ASSERT_FALSE(w.requete_en_cours());
    w.demander_resultats_brivo();
    ASSERT_TRUE(w.requete_en_cours());
    get().attendre();
    ASSERT_TRUE(w.resultat_get_en_attente());
    w.traiter_resultat_get(false);
    // The deletion's answer, read by nobody, taken as the main timer takes it.
    get().attendre();
    if (w.resultat_get_en_attente()) w.traiter_resultat_get(false);
    EXPECT_FALSE(w.requete_en_cours());
  }
  RequeteGetHttp& get() { return services_publication_web().get(); }
  std::string supprimes() { return http_get(serveur_->adresse("/brivo_deleted_results")).corps; }
  std::string fichier(const std::string& nom) {
    std::string c;
    if (fichier_existe(chemin(nom))) lire_contenu(chemin(nom), c);
    return c;
  }
  Alo* cellule(int i, int j) { return cellule_poule(p_, i, j); }

  std::unique_ptr<DossierEssai> fenetre_;
  Alo* p_ = nullptr;
};

TEST_F(ResultatsWeb, AResultTypedOnTheWebIsAppliedToThePoolAndJournalled) {
  recevoir("5{[matches (" + bout("v", 5, "d", 3) + ")] } 1");
  ASSERT_TRUE(consp(cellule(0, 1)));
  EXPECT_EQ(AloToTexte(car(cellule(0, 1))), "v");
  EXPECT_EQ(AloToTexte(cadr(cellule(0, 1))), "5");
  EXPECT_EQ(AloToTexte(cadr(cellule(1, 0))), "3");
  const std::string j = fichier("BrivoResults.log");
  EXPECT_NE(j.find(";OK;"), std::string::npos) << j;
  EXPECT_NE(j.find(";Poule: 1;"), std::string::npos) << j;
  // The competitors are named in the journal, not given by their keys.
  const std::string nom = nom_et_nation(nieme(get_prop(p_, StrToSym("les_tir_feuille")), 0));
  EXPECT_NE(j.find(nom), std::string::npos) << j;
  // The applied results are deleted on the service, up to the header's number.
  EXPECT_EQ(supprimes(), "5");
}

TEST_F(ResultatsWeb, ARefusedBoutWritesNeitherTheGridNorTheFencersStatus) {
  // The pool's grid of bout objects is there but holds none of them (a damaged grid): the
  // bout cannot be taken.
  put_prop(p_, cons(nullptr, nullptr), StrToSym("grille_plus"));
  Alo* premier = nieme(get_prop(p_, StrToSym("les_tir_feuille")), 0);
  Alo* statut_avant = get_prop(premier, StrToSym("statut"));
  recevoir("6{[matches (" + bout("a", 0, "v", 5) + ")] } 1");
  EXPECT_FALSE(consp(cellule(0, 1)) && car(cellule(0, 1))) << AloToStr(cellule(0, 1));
  EXPECT_FALSE(consp(cellule(1, 0)) && car(cellule(1, 0))) << AloToStr(cellule(1, 0));
  EXPECT_EQ(get_prop(premier, StrToSym("statut")), statut_avant);
  EXPECT_NE(fichier("BrivoResults.log").find(";##EP7##;"), std::string::npos)
      << fichier("BrivoResults.log");
  bool console_vue = false;
  for (const std::string& l : prendre_console_attente())
    console_vue |= l.find("Reception of results: Poule not ready (match): 1") != std::string::npos;
  EXPECT_TRUE(console_vue);
}

TEST_F(ResultatsWeb, AnUnreadableAnswerIsKeptAndFetchedAgainBeforeItsResultsAreDeleted) {
  const std::string casse = "7{[matches ({[PoulTab 1] [phase";
  for (int essai = 1; essai < ESSAIS_REPONSE_ILLISIBLE; ++essai) {
    recevoir(casse);
    EXPECT_EQ(supprimes(), "") << essai;
    EXPECT_EQ(reponses_illisibles(), essai);
  }
  const std::string garde = fichier("BrivoResults_illisibles.txt");
  EXPECT_NE(garde.find(casse), std::string::npos) << garde;
  bool averti = false;
  for (const std::string& l : prendre_console_attente())
    averti |= l.find("WARN: ") != std::string::npos;
  EXPECT_TRUE(averti);
  // The last try: the results are given up on the service.
  recevoir(casse);
  EXPECT_EQ(supprimes(), "7");
  EXPECT_EQ(reponses_illisibles(), 0);
  // Nothing of the broken answer was applied.
  EXPECT_FALSE(consp(cellule(0, 1)) && car(cellule(0, 1)));
}

TEST_F(ResultatsWeb, APasswordTypedOnTheWebIsTakenOnlyByAnEntityWithoutOne) {
  Alo* a1 = entite("arbitre", 1, "[nom \"Durand\"] [pass \"abc\"]");
  Alo* a2 = entite("arbitre", 2, "[nom \"Martin\"] [pass \"abc\"]");
  Alo* a3 = entite("arbitre", 3, "[nom \"Petit\"]");
  Alo* payload = StrToAlo(
      "{[passwd ({[classe arbitre] [cle 1] [pass \" ABC \"]} {[classe arbitre] [cle 2] [pass "
      "\"zz9\"]} {[classe arbitre] [cle 3] [pass \" new1 \"]} {[classe arbitre] [cle 9] [pass "
      "\"x\"]})]}");
  EXPECT_TRUE(maj_passwd(payload));
  liberer(payload);
  EXPECT_EQ(get_prop(a1, StrToSym("statut_new_pass")), nullptr);
  EXPECT_EQ(get_prop_texte(a1, StrToSym("pass")), "abc");
  EXPECT_EQ(get_prop_texte(a2, StrToSym("statut_new_pass")), "ERROR");
  EXPECT_EQ(get_prop_texte(a2, StrToSym("pass")), "abc");
  EXPECT_EQ(get_prop_texte(a3, StrToSym("pass")), "new1");
  for (const std::string& l : prendre_console_attente()) {
    EXPECT_EQ(l.find("zz9"), std::string::npos) << l;
    EXPECT_EQ(l.find("new1"), std::string::npos) << l;
  }
}

// A team competition's A8 on the main computer, in its tables phase, beside the stand-in web
// service: a substitute typed on the web for a team match.
class RemplacementsWeb : public essai::TableauxEssai, public essai::ServiceWebEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    TFicheEntites& t = table("equipe");
    std::vector<Alo*> equipes;
    for (int i = 0; i < 8; ++i) {
      Alo* e = StrToAlo("{[nom \"Team " + std::to_string(i + 1) + "\"]}");
      put_prop(e, StrToSym("equipe"), sym_classe());
      put_prop(e, IntToEnt(i + 1), sym_cle());
      t.inserer_ligne(e);
      equipes.push_back(e);
    }
    serie("a", 8, 2, "((classement_initial 1 8))");
    classement_poules(equipes);
    ASSERT_TRUE(constituer());
    fixer_etat_formule(StrToSym("tableaux"), StrToSym("en_cours"), 1);
    demarrer();
    fenetre_ = std::make_unique<DossierEssai>(dossier_.chemin());
    installer_fenetre_application(fenetre_.get());
    a8_ = tableau_en_cache(StrToSym("a8"));
    ASSERT_NE(a8_, nullptr);
    for (int n = 1; n <= 4; ++n) maj_match_gen_tableau(a8_, n);
    put_prop(a8_, IntToEnt(0), StrToSym("numSave"));
  }
  void TearDown() override {
    services_publication_web().get().oublier();
    vider_matchs_gen();
    installer_fenetre_application(nullptr);
    arreter();
    TableauxEssai::TearDown();
  }
  // The service's answer fetched and handed to its handler as the main timer does.
  void recevoir(const std::string& reponse) {
    SessionHttp s;
    s.post_corps(serveur_->adresse("/brivo_set_results"), reponse, "text/plain");
    ServicesWeb& w = services_publication_web();
    w.demander_resultats_brivo();
    services_publication_web().get().attendre();
    ASSERT_TRUE(w.resultat_get_en_attente());
    w.traiter_resultat_get(false);
    services_publication_web().get().attendre();
    if (w.resultat_get_en_attente()) w.traiter_resultat_get(false);
  }
  Alo* match(int n) { return nieme(get_prop(a8_, StrToSym("les_matches")), n - 1); }
  std::string remplacement(Alo* objet) {
    return AloToStr(get_prop(objet, StrToSym("remplacement")));
  }

  std::unique_ptr<DossierEssai> fenetre_;
  Alo* a8_ = nullptr;
};

TEST_F(RemplacementsWeb, ASubstituteTypedOnTheWebIsTakenByItsTableMatchOnly) {
  recevoir("4{[matches ()] [remplace ({[PoulTab a8] [numero 2] [remplacement (3 0 0 0)]})]} 1");
  EXPECT_EQ(remplacement(match(2)), "(3 0 0 0)");
  EXPECT_EQ(remplacement(match_gen_tableau(StrToSym("a8"), 2)), "(3 0 0 0)")
      << "the table's match object follows";
  EXPECT_EQ(get_prop_entier(a8_, StrToSym("numSave")), 1) << "the table is saved again";
  for (int n : {1, 3, 4}) EXPECT_EQ(get_prop(match(n), StrToSym("remplacement")), nullptr) << n;
}

TEST_F(RemplacementsWeb, ASubstituteForNoTableMatchOfThisComputerWritesNothing) {
  const std::string avant = AloToStr(get_prop(a8_, StrToSym("les_matches")));
  // A pool bout, a table not in the cache, a match number outside the table, and the same
  // substitute as the match holds already.
  put_prop(match(1), StrToAlo("(2 0 0 0)"), StrToSym("remplacement"));
  const std::string tenu = AloToStr(get_prop(a8_, StrToSym("les_matches")));
  recevoir(
      "5{[matches ()] [remplace ({[PoulTab 1] [numero 1] [remplacement (3 0 0 0)]} "
      "{[PoulTab b8] [numero 1] [remplacement (3 0 0 0)]} "
      "{[PoulTab a8] [numero 9] [remplacement (3 0 0 0)]} "
      "{[PoulTab a8] [numero 0] [remplacement (3 0 0 0)]} "
      "{[PoulTab a8] [numero 1] [remplacement (2 0 0 0)]})]} 1");
  EXPECT_NE(avant, tenu);
  EXPECT_EQ(AloToStr(get_prop(a8_, StrToSym("les_matches"))), tenu);
  EXPECT_EQ(get_prop_entier(a8_, StrToSym("numSave")), 0) << "the table is not marked modified";
  EXPECT_EQ(nieme(get_prop(a8_, StrToSym("les_matches")), 8), nullptr);
}

}  // namespace
}  // namespace valdore
