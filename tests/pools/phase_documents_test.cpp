// The documents of the pools phase: the typed ranges of pools kept within the round, the bout
// slips and their page breaks (the bouts per page checked), the separation study (and its
// league level in a French round), the titles in the second documents language, the manual
// entry of referees in the official-rules mode (a local permission, the mode untouched on
// every way out), the pools page as well-formed XHTML with its page number, and the ORIS
// send items.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "pools/pool_documents.h"
#include "pools/pool_entry.h"
#include "pools/pool_folders.h"
#include "pools/pool_pages.h"
#include "pools/pool_studies.h"
#include "pools/round_fixture.h"
#include "pools/round_redo.h"
#include "services/document_services.h"
#include "services/web_services.h"
#include "support/document_stand_ins.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <cstdlib>
#include <stdexcept>

namespace valdore {
namespace {

class DocumentsPoules : public essai::TourEssai {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    installer_interaction(&port_);
    installer_services_documents(&docs_);
  }
  void TearDown() override {
    installer_interaction(ancien_port_);
    setqq(sym("modele_texte_essai"), nullptr);
    TourEssai::TearDown();
  }
  // A round of one pool of n fencers, being fenced.
  Alo* une_poule(int n) {
    ligne_tour(1, 0, 0, n);
    etat("poules", "en_cours", 1);
    return poule_de(1, 1, tireurs(n));
  }
  static int sauts(Alo* lignes) {
    int n = 0;
    for (Alo* c = lignes; consp(c); c = cdr(c)) n += car(c) == sym("saut_page");
    return n;
  }
  bool montre(const std::string& t) const {
    for (const auto& q : port_.posees())
      if (q.texte.find(t) != std::string::npos) return true;
    return false;
  }
  essai::GardeServices garde_;
  Interaction* ancien_port_ = interaction_installee();
  essai::InteractionScriptee port_;
  essai::DocumentsRecus docs_;
};

TEST_F(DocumentsPoules, ATypedRangeOfPoolsStaysWithinTheRound) {
  struct Cas {
    const char* texte;
    bool ok;
    int de, a;
  };
  for (const Cas& c :
       {Cas{"", true, 1, 6}, Cas{"3", true, 3, 3}, Cas{"2-4", true, 2, 4}, Cas{"2_4", true, 2, 4},
        Cas{" 0-3 ", true, 1, 3}, Cas{"1-99999999", true, 1, 6},
        Cas{"4-99999999999999999", true, 4, 6}, Cas{"5-2", false, 0, 0}, Cas{"9", false, 0, 0},
        Cas{"7-9", false, 0, 0}, Cas{"tout", false, 0, 0}}) {
    int de = -1, a = -1;
    EXPECT_EQ(lire_plage_poules(c.texte, 6, de, a), c.ok) << c.texte;
    if (c.ok) EXPECT_EQ(std::make_pair(de, a), std::make_pair(c.de, c.a)) << c.texte;
  }
}

TEST_F(DocumentsPoules, BoutSlipsBreakThePageEveryNBoutsWhileTwoBoutsRemain) {
  une_poule(7);
  Alo* poules = essai::entiers({1});
  struct Cas {
    int par_page, sauts;
  };
  // 21 bouts: at 4 per page before bouts 5, 9, 13, 17 (not 21: one bout left); at 1 per page
  // before every bout from the second to the twentieth; at 50 never.
  for (const Cas& c : {Cas{4, 4}, Cas{1, 19}, Cas{50, 0}}) {
    Alo* l = lignes_bouts_poules(1, poules, c.par_page);
    EXPECT_EQ(sauts(l), c.sauts) << c.par_page;
    liberer(l);
  }
  EXPECT_EQ(lignes_bouts_poules(1, poules, 0), nullptr);
  EXPECT_EQ(lignes_bouts_poules(1, poules, 51), nullptr);
  // Typed in the dialog: 0 and 51 are refused with a message, no document; 4 makes one.
  for (const char* n : {"0", "51"}) {
    port_.ajouter_reponse(essai::ReponseScriptee::champs({n}));
    imp_matches_poules(1, poules);
    EXPECT_EQ(port_.dernier_texte(), texte("NbMatchPP_hors_limites")) << n;
  }
  EXPECT_EQ(docs_.ouverts, 0);
  port_.ajouter_reponse(essai::ReponseScriptee::champs({"4"}));
  imp_matches_poules(1, poules);
  ASSERT_EQ(docs_.ouverts, 1);
  EXPECT_EQ(sauts(get_prop(docs_.dernier, sym("les_entites_a_imp"))), 4);
  liberer(poules);
}

TEST_F(DocumentsPoules, TheSeparationStudyNamesThePoolsOutsideTheirShare) {
  Alo* club = entite("club", 1, "[nom \"Lyon\"]");
  entite("club", 2, "[nom \"Solo\"]");
  Alo* t = ligne_tour(6, 0, 0, 30);
  put_prop(t, sym("club"), sym("critere_decal_1"));
  etat("poules", "en_cours", 1);
  // 13 fencers of Lyon over 6 pools: 2 or 3 a pool; pool 1 holds 4 of them, pool 2 one.
  const int lyonnais[6] = {4, 1, 2, 2, 2, 2};
  for (int p = 0; p < 6; ++p) {
    std::vector<Alo*> membres = tireurs(5);
    for (int k = 0; k < lyonnais[p]; ++k)
      put_prop(membres[static_cast<size_t>(k)], club, sym("club1"));
    poule_de(1, p + 1, membres);
  }
  const std::vector<std::string> l = etude_repartition();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_NE(l[0].find("LYON : 4 (" + texte("au_lieu_de") + " 2 " + texte("ou") + " 3)"),
            std::string::npos)
      << l[0];
  EXPECT_NE(l[1].find("LYON : 1 ("), std::string::npos) << l[1];
  EXPECT_EQ(l[2], "----");
  EXPECT_NE(l[3].find("2"), std::string::npos) << l[3];
  // Without a criterion: the information, no document.
  put_prop(t, nullptr, sym("critere_decal_1"));
  repartitionClick();
  EXPECT_EQ(port_.dernier_texte(), texte("pas_decalage"));
  EXPECT_EQ(docs_.ouverts, 0);
}

TEST_F(DocumentsPoules, TheSeparationStudyOfAFrenchRoundWithALeagueLevelCountsTheLevel) {
  Alo* contexte = StrToAlo("{[federation \"ffe\"]}");
  put_prop(competition_, contexte, sym("contexte"));
  Alo* paris = entite("ligue", 1, "[nom \"Paris\"] [cid \"IDF \"]");
  Alo* creteil = entite("ligue", 2, "[nom \"Creteil\"] [cid \"idf\"]");
  Alo* sud = entite("ligue", 3, "[nom \"Marseille\"] [cid \"Sud\"]");
  Alo* t = ligne_tour(3, 0, 0, 12);
  put_prop(t, sym("ligue"), sym("critere_decal_1"));
  put_prop(t, sym("cid"), sym("ligue"));
  etat("poules", "en_cours", 1);
  // Six fencers of the CID IDF (two leagues) over 3 pools: 2 a pool; pool 1 holds 3, pool 3
  // one. Marseille's single fencer gives no line.
  const std::vector<std::vector<Alo*>> ligues = {
      {paris, paris, creteil}, {paris, creteil}, {creteil, sud}};
  for (int p = 0; p < 3; ++p) {
    std::vector<Alo*> membres = tireurs(4);
    for (size_t k = 0; k < ligues[static_cast<size_t>(p)].size(); ++k)
      put_prop(membres[k], ligues[static_cast<size_t>(p)][k], sym("ligue1"));
    poule_de(1, p + 1, membres);
  }
  std::vector<std::string> l = etude_repartition();
  ASSERT_EQ(l.size(), 4u) << (l.empty() ? "" : l[0]);
  EXPECT_NE(l[0].find("IDF : 3 (" + texte("au_lieu_de") + " 2)"), std::string::npos) << l[0];
  EXPECT_NE(l[1].find("IDF : 1 ("), std::string::npos) << l[1];
  EXPECT_EQ(l[1].find(premiere_majuscule(message_args("poule_no", {IntToEnt(3)}))), 0u) << l[1];
  EXPECT_EQ(l[3], texte("critere_cid") + " : " + message_args("n_imperfect", {IntToEnt(2)}));
  // Outside the French federation the leagues count one by one: Paris has 3 (1 a pool) and
  // pool 1 holds two of them.
  put_prop(competition_, nullptr, sym("contexte"));
  l = etude_repartition();
  ASSERT_FALSE(l.empty());
  EXPECT_NE(l[0].find("PARIS : 2 ("), std::string::npos) << l[0];
  for (const std::string& x : l) EXPECT_EQ(x.find("IDF"), std::string::npos) << x;
}

TEST_F(DocumentsPoules, PoolTitlesCarryTheSecondDocumentsLanguage) {
  une_poule(4);
  const EtatLangues avant = etat_langues();
  ajouter_texte(table_documents(), "poules", "Pools");
  ajouter_texte(table_documents(), "tour_no", "round ^1");
  ajouter_texte(table_documents(), "heure_piste", "time and piste");
  ajouter_texte(table_documents(), "tireur", "fencer");
  etat_langues().code_principal = "fra";
  etat_langues().code_documents = "eng";
  Alo* m = StrToAlo("{[tour 1]}");
  document_poules(m);
  const std::string premier = texte_maj("poules") + ", " + message_args("tour_no", {IntToEnt(1)});
  EXPECT_EQ(get_prop_texte(m, sym("le_sous_titre")), premier + "|Pools, round 1");
  Alo* h = StrToAlo("{[classeDeBase tireur]}");
  document_heures_pistes(h);
  const std::string titre = get_prop_texte(h, sym("le_sous_titre"));
  EXPECT_NE(titre.find("|"), std::string::npos) << titre;
  EXPECT_NE(titre.find(", time and piste"), std::string::npos) << titre;
  // The documents language being the main one adds nothing.
  etat_langues().code_documents = "fra";
  document_poules(m);
  EXPECT_EQ(get_prop_texte(m, sym("le_sous_titre")), premier);
  liberer_textes(table_documents());
  etat_langues() = avant;
  liberer(m);
  liberer(h);
}

TEST_F(DocumentsPoules, TheAuthorisedRefereeEntryHoldsALocalPermissionAndLeavesTheOfficialModeOn) {
  une_poule(5);
  put_prop(competition_, sym_vrai(), sym("modeFIE"));
  ASSERT_TRUE(calculer_mode_FIE());
  SuitesChangementCours suites;
  suites.autorisation_action_DT = [](const std::string&, const std::string&, const std::string&) {
    return true;
  };
  installer_suites_changement_cours(suites);
  bool permis_pendant = false, mode_pendant = false;
  bool lever = false;
  installer_ouverture_saisie_poule([&](bool resultats, int, int) {
    EXPECT_FALSE(resultats);
    permis_pendant = arbitres_manuels_permis();
    mode_pendant = calculer_mode_FIE();
    if (lever) throw std::runtime_error("la saisie s'arrete");
  });
  EXPECT_FALSE(arbitres_manuels_permis());
  EXPECT_TRUE(commande_document_poules("arbitres1"));
  EXPECT_TRUE(permis_pendant);
  EXPECT_TRUE(mode_pendant) << "the official-rules mode stays on during the entry";
  EXPECT_FALSE(arbitres_manuels_permis());
  EXPECT_TRUE(calculer_mode_FIE());
  // An entry that ends by an error ends the permission too.
  lever = true;
  EXPECT_THROW(commande_document_poules("arbitres1"), std::runtime_error);
  EXPECT_FALSE(arbitres_manuels_permis());
  EXPECT_TRUE(calculer_mode_FIE());
  // Refused by the directorate: no entry at all.
  suites.autorisation_action_DT = [](const std::string&, const std::string&, const std::string&) {
    return false;
  };
  installer_suites_changement_cours(suites);
  permis_pendant = false;
  lever = false;
  commande_document_poules("arbitres1");
  EXPECT_FALSE(permis_pendant);
}

TEST_F(DocumentsPoules, ThePoolsPageIsMadeByTheWebWriterInTheWebFolderUnderItsPageNumber) {
  une_poule(4);
  essai::PagesPubliees web;
  web.dossier = dossier_.chemin();
  installer_services_web(&web);
  demander_publication_poules();
  ASSERT_TRUE(html_poules(-1, true));
  ASSERT_FALSE(web.publies.empty());
  const std::string page = dossier_ / "poules1.htm";
  EXPECT_EQ(web.publies[0], page);
  EXPECT_EQ(web.pages[0], std::make_pair(std::string("poules1.htm"), 106));
  ASSERT_FALSE(web.demandes.empty());
  EXPECT_EQ(web.demandes[0], "poules 1 web");
  EXPECT_EQ(*lire_fichier(page), "<html>Poules 1</html>");
}

// A station relaying the competition to the web makes no pools page while received pools
// are being applied, and makes it again once they are.
TEST_F(DocumentsPoules, ARelayingStationMakesNoPoolsPageWhileReceivedPoolsAreApplied) {
  une_poule(4);
  essai::PagesPubliees web;
  web.dossier = dossier_.chemin();
  installer_services_web(&web);
  dossiers_poules().client_envoi_web = [] { return true; };
  demander_publication_poules();
  {
    const ApplicationDonneesRecues en_application;
    EXPECT_TRUE(donnees_recues_en_application());
    EXPECT_FALSE(html_poules(-1, true));
    EXPECT_TRUE(web.publies.empty());
  }
  EXPECT_FALSE(donnees_recues_en_application());
  EXPECT_TRUE(html_poules(-1, true));
  EXPECT_FALSE(web.publies.empty());
  raz_dossiers_poules();
}

TEST_F(DocumentsPoules, TheOrisSendItemsSayTheyAreNotAvailable) {
  for (const char* n : {"SendStartListPoules1", "SendRankingPoules1", "SendResultsPoules1"}) {
    port_.effacer();
    EXPECT_TRUE(commande_document_poules(n));
    EXPECT_EQ(port_.dernier_texte(), texte("oris_pas_disponible")) << n;
  }
  EXPECT_FALSE(commande_document_poules("PasUnElement"));
}

}  // namespace
}  // namespace valdore
