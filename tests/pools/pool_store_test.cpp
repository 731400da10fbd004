// The pool object and the pool store: the pool file and its round trip, the unreadable
// pool that is never saved, re-reading on secondary stations with the bouts still waiting
// for acknowledgement, lookups, purge and queries.
#include "base/console.h"
#include "competition/competition_files.h"
#include "pool_fixture.h"
#include "pools/bout_order.h"
#include "pools/pool_store.h"
#include "services/pool_services.h"

#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

// Bouts waiting for acknowledgement, as the network layer gives them.
class ReseauEnAttente : public ServicesReseau {
 public:
  Alo* matchs_non_acquittes_poule(int, int) override {
    Alo* r = nullptr;
    for (auto it = bouts.rbegin(); it != bouts.rend(); ++it)
      r = cons(entiers({it->first, it->second}), r);
    return r;
  }
  std::vector<std::pair<int, int>> bouts;
};

// What the network layer was asked to send.
class ReseauEnvoi : public ServicesReseau {
 public:
  std::string match_en_xml(Alo*, int numero, int p1, int p2, Alo*, Alo*, const std::string& s1,
                           const std::string& s2, const std::string& code) override {
    return "<Match n=" + std::to_string(numero) + " " + std::to_string(p1) + "-" +
           std::to_string(p2) + " s=" + s1 + "/" + s2 + " code=" + code + "/>";
  }
  std::string entete_xml_rivirer(const std::string& racine) override { return "<" + racine + ">"; }
  std::string fin_xml_rivirer(const std::string& racine) override { return "</" + racine + ">"; }
  void envoyer_resultat_au_principal(const std::string& texte) override {
    envoyes.push_back(texte);
  }
  bool envoi_resultats_udp() override { return true; }
  void oter_non_acquitte_places(int, int, int p1, int p2) override {
    otes.push_back(std::to_string(p1) + "-" + std::to_string(p2));
  }
  void ajouter_non_acquitte(const std::string& d) override { en_attente.push_back(d); }
  std::vector<std::string> envoyes, otes, en_attente;
};

class MagasinPoules : public PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    for (int k = 1; k <= 6; ++k)
      t_.push_back(tireur(100 + k, std::string(1, static_cast<char>('A' + k - 1))));
    tour(2);
    etat("poules", "en_cours", 1);
  }
  void TearDown() override {
    fixer_modes_application(false, false, false);
    PoulesEssai::TearDown();
  }

  // A pool of round 1 of the fencers of those indexes (0 = A), in that order.
  Alo* nouvelle_poule(int numero, std::initializer_list<int> qui) {
    Alo* l = nullptr;
    for (auto it = std::rbegin(qui); it != std::rend(qui); ++it)
      l = cons(t_[static_cast<size_t>(*it)], l);
    Alo* p = poule(1, numero, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    return p;
  }

  static void resultat(Alo* p, int i, int j, const char* symbole, int touches) {
    Alo* rangee = nieme(grille_poule(p), i);
    set_nieme(rangee, j, liste2(StrToSym(symbole), IntToEnt(touches)));
  }
  static std::string cellule(Alo* p, int i, int j) { return AloToStr(cellule_poule(p, i, j)); }

  // The bytes of the file of a pool saved into its own folder (main station).
  std::string octets_de(Alo* p) {
    DossierTemporaire d;
    std::string nom;
    EXPECT_TRUE(sauver_poule_ou_tableau(true, p, d.chemin(), nom));
    liberer_fichier_memoire(p);
    return lire(nom);
  }

  std::string fichier(int numero) { return chemin("pouleT1P" + std::to_string(numero) + ".txt"); }

  std::vector<Alo*> t_;
};

TEST_F(MagasinPoules, NewPoolHasItsSheetOrderAndAnEmptyGrid) {
  Alo* p = nouvelle_poule(1, {0, 1, 2, 3, 4});
  EXPECT_EQ(get_prop_entier(p, StrToSym("numSave")), 0);
  EXPECT_EQ(longueur(get_prop(p, StrToSym("les_tir_feuille"))), 5);
  EXPECT_EQ(get_prop(p, StrToSym("ordre_des_matches")), StrToSym("odm5"));
  Alo* g = grille_poule(p);
  EXPECT_EQ(longueur(g), 5);
  EXPECT_EQ(cellule(p, 2, 2), "(***)");
  EXPECT_EQ(cellule(p, 0, 4), "(() ())");
  EXPECT_EQ(grille_poule(p), g);
  liberer(p);
}

TEST_F(MagasinPoules, PoolFileRoundTripsByteForByte) {
  Alo* p = nouvelle_poule(1, {0, 1, 2, 3, 4});
  put_prop(p, StrToChaine("Rouge"), StrToSym("piste_no"));
  put_prop(p, StrToAlo("\"~14:30\""), StrToSym("heure"));
  Alo* arbitre = entite("arbitre", 7, "[nom \"ARB\"]");
  put_prop(p, arbitre, StrToSym("arbitre"));
  put_prop(p, cons(t_[2], nullptr), StrToSym("statuts_de_grille"));
  resultat(p, 0, 1, "v", 5);
  resultat(p, 1, 0, "d", 3);
  mettre_poule_cache(1, 1, p);
  marquer_modifie(p, "essai");
  EXPECT_TRUE(poules_modifiees());
  ASSERT_TRUE(sauver_poules());
  const std::string octets = lire(fichier(1));
  ASSERT_FALSE(octets.empty());
  EXPECT_EQ(octets.rfind("{[nutour 1]\r\n [numero 1]\r\n [les_tir_cons (101 102 103 104 105)]", 0),
            0u);

  vider_poules();
  EXPECT_FALSE(charger_poules());      // pool 2 has no file
  EXPECT_EQ(nb_poules_en_cache(), 2);  // pool 2 has no file: an empty pool keeps its place
  Alo* relu = get_poule(1, 1, "essai");
  ASSERT_NE(relu, nullptr);
  EXPECT_FALSE(poule_illisible(relu));
  EXPECT_EQ(car(get_prop(relu, StrToSym("les_tir_feuille"))), t_[0]);
  EXPECT_EQ(cellule(relu, 0, 1), "(v 5)");
  EXPECT_EQ(get_prop(relu, StrToSym("arbitre")), arbitre);
  EXPECT_EQ(car(get_prop(relu, StrToSym("statuts_de_grille"))), t_[2]);
  Alo* heure = StrToAlo("\"~14:30\"");
  EXPECT_EQ(AloToTexte(get_prop(relu, StrToSym("heure"))), AloToTexte(heure));
  liberer(heure);
  // Saved unchanged: the lines read; rebuilt from the object: the same text.
  std::remove(fichier(1).c_str());
  put_prop(relu, IntToEnt(1), StrToSym("numSave"));
  ASSERT_TRUE(sauver_poules());
  EXPECT_EQ(lire(fichier(1)), octets);
  put_prop(relu, IntToEnt(1), StrToSym("preparation"));
  put_prop(relu, IntToEnt(1), StrToSym("numSave"));
  ASSERT_TRUE(sauver_poules());
  EXPECT_EQ(lire(fichier(1)), octets);
}

// An unreadable pool file used to become an empty pool that the next save wrote over the
// real file.
TEST_F(MagasinPoules, UnreadablePoolIsNeverSavedAndIsReadAgain) {
  Alo* p = nouvelle_poule(1, {0, 1, 2, 3, 4});
  const std::string bon = octets_de(p);
  liberer(p);
  const std::string abime = "{[nutour 1] [numero 1] [les_tir_cons (101 102";
  poser(fichier(1), abime);
  vider_lignes_console();
  EXPECT_FALSE(charger_poules());
  Alo* vide = poule_en_cache(1, 1);
  ASSERT_NE(vide, nullptr);
  EXPECT_TRUE(poule_illisible(vide));
  EXPECT_EQ(get_prop_entier(vide, StrToSym("numero")), 1);
  bool e03 = false, e04 = false;
  for (const std::string& l : lignes_console()) {
    e03 = e03 || l.find("ERROR E03") != std::string::npos;
    e04 = e04 || l.find("ERROR E04") != std::string::npos;
  }
  EXPECT_TRUE(e03);
  EXPECT_TRUE(e04);  // pool 2 has no file
  marquer_modifie(vide, "essai");
  EXPECT_FALSE(sauver_poules());
  DossierTemporaire sauvegarde;
  EXPECT_TRUE(verifier_sauvegarde_poules(sauvegarde.chemin()));
  EXPECT_EQ(lire(fichier(1)), abime);
  EXPECT_TRUE(lire(sauvegarde / "pouleT1P1.txt").empty());
  // Still unreadable on the next access; once the file reads, the real pool comes back.
  EXPECT_TRUE(poule_illisible(get_poule(1, 1, "essai")));
  poser(fichier(1), bon);
  Alo* relu = get_poule(1, 1, "essai");
  ASSERT_NE(relu, nullptr);
  EXPECT_FALSE(poule_illisible(relu));
  EXPECT_EQ(longueur(get_prop(relu, StrToSym("les_tir_feuille"))), 5);
  EXPECT_EQ(poule_en_cache(1, 1), relu);
}

// A file holding a bare word instead of an object is no pool; the word's symbol is left
// alone (it used to be taken for the pool and given its properties).
TEST_F(MagasinPoules, FileThatHoldsNoObjectIsUnreadable) {
  poser(fichier(1), "entree_bizarre\r\n");
  bool lu = true;
  Alo* p = lire_poule(1, 1, fichier(1), lu, 1);
  EXPECT_FALSE(lu);
  EXPECT_TRUE(poule_illisible(p));
  EXPECT_EQ(val_symbole(StrToSym("entree_bizarre")), nullptr);
  liberer(p);
}

TEST_F(MagasinPoules, MainComputerNeverReadsAPoolOnDemand) {
  Alo* p = nouvelle_poule(1, {0, 1, 2});
  poser(fichier(1), octets_de(p));
  liberer(p);
  vider_lignes_console();
  EXPECT_EQ(get_poule(1, 1, "classementDesPoules"), nullptr);
  bool vu = false;
  for (const std::string& l : lignes_console())
    vu = vu || l.find(
                   "get_poule, principal (classementDesPoules get_poule), poule absente du cache : "
                   "pouleT1P1") != std::string::npos;
  EXPECT_TRUE(vu);
  fixer_ouvert_client_udp(true);
  fixer_modes_application(true, false, false);
  EXPECT_EQ(get_poule(1, 1, "essai"), nullptr);
  fixer_ouvert_client_udp(false);
}

TEST_F(MagasinPoules, DisplayStationReadsAgainWhenOldAndKeepsItsCopyOfAnUnreadableFile) {
  Alo* p = nouvelle_poule(1, {0, 1, 2});
  const std::string octets = octets_de(p);
  liberer(p);
  poser(fichier(1), octets);
  fixer_modes_application(true, false, false);
  Alo* a = get_poule(1, 1, "essai");
  ASSERT_NE(a, nullptr);
  horloge_.avancer(10000);
  EXPECT_EQ(get_poule(1, 1, "essai"), a);        // read once within 20 s
  Alo* b = chercher_poule(1, 1, true, "essai");  // fresh data after 3 s
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  // A file that no longer reads: the copy held here stays.
  poser(fichier(1), "{[nutour");
  horloge_.avancer(21000);
  EXPECT_EQ(get_poule(1, 1, "essai"), b);
  EXPECT_FALSE(poule_illisible(b));
  // A deleted file: nothing, even though the pool is cached.
  std::remove(fichier(1).c_str());
  horloge_.avancer(21000);
  EXPECT_EQ(get_poule(1, 1, "essai"), nullptr);
  EXPECT_EQ(poule_en_cache(1, 1), b);
}

// The refresh of the pools window on a secondary station reads every cached pool again at
// once, where the delays alone would keep the copy for 20 s.
TEST_F(MagasinPoules, ForgettingTheReadTimesReadsEveryCachedPoolAgain) {
  Alo* p = nouvelle_poule(1, {0, 1, 2});
  const std::string octets = octets_de(p);
  liberer(p);
  poser(fichier(1), octets);
  fixer_modes_application(true, false, false);
  Alo* a = get_poule(1, 1, "essai");
  ASSERT_NE(a, nullptr);
  horloge_.avancer(1000);
  EXPECT_EQ(get_poule(1, 1, "essai"), a);
  oublier_lectures_poules();
  Alo* b = get_poule(1, 1, "essai");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(get_poule(1, 1, "essai"), b);  // read once, then the delays again
}

// The bouts this auxiliary station finished and still waits to have acknowledged were
// copied by grid position into the pool read again, so a pool re-made with its fencers in
// another order got results on the wrong bouts.
TEST_F(MagasinPoules, UnacknowledgedBoutsFollowTheirFencersIntoTheRebuiltPool) {
  Alo* ancienne = nouvelle_poule(1, {0, 1, 2, 3, 4});
  Alo* meme = nouvelle_poule(1, {0, 1, 2, 3, 4});
  Alo* autre_ordre = nouvelle_poule(1, {1, 0, 2, 3, 4});
  Alo* sans_b = nouvelle_poule(1, {0, 5, 2, 3, 4});
  const std::string o_ancienne = octets_de(ancienne), o_meme = octets_de(meme);
  const std::string o_autre = octets_de(autre_ordre), o_sans_b = octets_de(sans_b);
  for (Alo* q : {ancienne, meme, autre_ordre, sans_b}) liberer(q);
  ReseauEnAttente reseau;
  reseau.bouts = {{1, 2}, {3, 4}};
  installer_services_reseau(&reseau);
  fixer_modes_application(false, false, false);
  fixer_mode_auxiliaire(true);

  auto relire = [&](const std::string& octets) {
    Alo* vieille = get_poule(1, 1, "essai");
    resultat(vieille, 0, 1, "v", 5);  // A beat B
    resultat(vieille, 1, 0, "d", 2);
    resultat(vieille, 2, 3, "d", 4);  // C lost to D
    resultat(vieille, 3, 2, "v", 5);
    poser(fichier(1), octets);
    horloge_.avancer(21000);
    Alo* nouvelle = get_poule(1, 1, "essai");
    EXPECT_NE(nouvelle, vieille);
    return nouvelle;
  };
  poser(fichier(1), o_ancienne);
  Alo* p = relire(o_meme);
  EXPECT_EQ(cellule(p, 0, 1), "(v 5)");
  EXPECT_EQ(cellule(p, 2, 3), "(d 4)");
  // B and A exchanged their places: the results go with them.
  p = relire(o_autre);
  EXPECT_EQ(cellule(p, 1, 0), "(v 5)");
  EXPECT_EQ(cellule(p, 0, 1), "(d 2)");
  EXPECT_EQ(cellule(p, 2, 3), "(d 4)");
  // B is no longer in the pool: A-B is dropped and logged, C-D still copied.
  vider_lignes_console();
  p = relire(o_sans_b);
  EXPECT_EQ(cellule(p, 0, 1), "(() ())");
  EXPECT_EQ(cellule(p, 1, 0), "(() ())");
  EXPECT_EQ(cellule(p, 2, 3), "(d 4)");
  bool vu = false;
  for (const std::string& l : lignes_console())
    vu = vu || l.find("ERROR MAJ_poule_avec_matchs_termines, bout 1-2") != std::string::npos;
  EXPECT_TRUE(vu);
  fixer_mode_auxiliaire(false);
}

TEST_F(MagasinPoules, BoutResultsSentToTheMainComputer) {
  ReseauEnvoi reseau;
  installer_services_reseau(&reseau);
  Alo* p = nouvelle_poule(1, {0, 1, 2, 3});
  resultat(p, 0, 1, "v", 5);
  resultat(p, 1, 0, "d", 2);
  // A medical abandon of place 3 against place 4, whose cell is cancelled.
  resultat(p, 2, 3, "a", 0);
  resultat(p, 3, 2, "xx", 0);
  put_prop(t_[2], StrToSym("oui"), StrToSym("medical"));
  ecrire_matchs_xml(p, true, 1, 0, 0);
  ASSERT_EQ(reseau.envoyes.size(), 2u);
  EXPECT_EQ(reseau.envoyes[0], "<Matches><Match n=6 1-2 s=/ code=1/></Matches>");
  EXPECT_EQ(reseau.envoyes[1], "<Matches><Match n=5 3-4 s=m/ code=2/></Matches>");
  // Each document replaces the older ones of its bout in the register.
  EXPECT_EQ(reseau.otes, (std::vector<std::string>{"1-2", "3-4"}));
  EXPECT_EQ(reseau.en_attente, reseau.envoyes);
  // A bout without result is sent and registered too, in place of its older document.
  ecrire_matchs_xml(p, false, 1, 4, 1);
  EXPECT_EQ(reseau.envoyes.back(), "<Matches><Match n=1 1-4 s=/ code=i/></Matches>");
  EXPECT_EQ(reseau.otes.back(), "1-4");
  EXPECT_EQ(reseau.en_attente.back(), reseau.envoyes.back());
  liberer(p);
}

// A result cleared or put back in progress waits for its acknowledgement as a decided one
// does, replacing the decided document; a bout whose document cannot be made leaves the
// register alone.
TEST_F(MagasinPoules, UndecidedPoolBoutsStayInTheRegister) {
  ReseauEnvoi reseau;
  installer_services_reseau(&reseau);
  Alo* p = nouvelle_poule(1, {0, 1, 2});
  resultat(p, 0, 1, "v", 5);
  resultat(p, 1, 0, "d", 2);
  ecrire_matchs_xml(p, false, 1, 1, 2);
  ASSERT_EQ(reseau.en_attente.size(), 1u);
  EXPECT_NE(reseau.en_attente[0].find("code=1"), std::string::npos);
  struct Cas {
    const char* sy1;
    const char* sy2;
    int t1, t2;
    const char* code;
  };
  for (const Cas& c : {Cas{"c", "c", 3, 2, "code=0"}, Cas{nullptr, nullptr, 0, 0, "code=i"}}) {
    SCOPED_TRACE(c.code);
    Alo* rangee1 = nieme(grille_poule(p), 0);
    Alo* rangee2 = nieme(grille_poule(p), 1);
    set_nieme(rangee1, 1,
              liste2(c.sy1 ? StrToSym(c.sy1) : nullptr, c.sy1 ? IntToEnt(c.t1) : nullptr));
    set_nieme(rangee2, 0,
              liste2(c.sy2 ? StrToSym(c.sy2) : nullptr, c.sy2 ? IntToEnt(c.t2) : nullptr));
    const size_t avant = reseau.en_attente.size();
    ecrire_matchs_xml(p, false, 1, 2, 1);
    ASSERT_EQ(reseau.en_attente.size(), avant + 1);
    EXPECT_NE(reseau.en_attente.back().find(c.code), std::string::npos);
    EXPECT_EQ(reseau.otes.back(), "1-2");
  }
  // No document made (the network layer gives an empty element): nothing registered.
  struct SansElement : ReseauEnvoi {
    std::string match_en_xml(Alo*, int, int, int, Alo*, Alo*, const std::string&,
                             const std::string&, const std::string&) override {
      return std::string();
    }
  } muet;
  installer_services_reseau(&muet);
  ecrire_matchs_xml(p, false, 1, 1, 3);
  EXPECT_TRUE(muet.envoyes.empty());
  EXPECT_TRUE(muet.otes.empty());
  EXPECT_TRUE(muet.en_attente.empty());
  liberer(p);
}

TEST_F(MagasinPoules, BoutNumbersAndCounts) {
  Alo* p = creer_objet();
  put_prop(p, entiers({1, 2, 3, 4, 1, 3, 2, 4}), StrToSym("ordre_des_matches"));
  EXPECT_EQ(numero_match_poule(p, 3, 1), 3);
  EXPECT_EQ(numero_match_poule(p, 4, 2), 4);
  EXPECT_EQ(numero_match_poule(p, 1, 4), 0);
  liberer(p);
  Alo* p1 = nouvelle_poule(1, {0, 1, 2});
  Alo* p2 = nouvelle_poule(2, {3, 4, 5});
  put_prop(p1, StrToChaine("Rouge"), StrToSym("piste_no"));
  put_prop(p2, IntToEnt(40), StrToSym("plein"));
  mettre_poule_cache(1, 1, p1);
  mettre_poule_cache(1, 2, p2);
  Alo* n = nb_sans_piste_heure_arbi_resu(1);
  EXPECT_EQ(AloToStr(n), "(1 2 0 1)");
  liberer(n);
  put_prop(p2, sym_vrai(), StrToSym("complete"));
  n = nb_sans_piste_heure_arbi_resu(1);
  EXPECT_EQ(AloToStr(n), "(0 1 0 1)");
  liberer(n);
  EXPECT_EQ(nb_poules_courant(), 2);
  etat("tableaux", "en_cours", 1);
  EXPECT_EQ(nb_poules_courant(), 0);
}

TEST_F(MagasinPoules, PurgeOfLaterRounds) {
  for (int r = 1; r <= 3; ++r) {
    Alo* l = liste2(t_[0], t_[1]);
    mettre_poule_cache(r, 1, poule(r, 1, l, false, '?', nullptr, nullptr, false));
    liberer_cellules(l);
  }
  for (const char* n :
       {"claspou_init_1", "claspou_init_2", "claspou_init_3", "claspou_fin_1", "claspou_fin_2",
        "clas_fin_poules", "claspou_prov", "clas_gene", "clastab_initial"})
    enregistrer_classement(n, 1, nullptr);
  oter_poules_des_tours(2, true);
  EXPECT_EQ(nb_poules_en_cache(), 1);
  EXPECT_NE(poule_en_cache(1, 1), nullptr);
  EXPECT_EQ(texte_cache_classements(),
            "clastab_initial:0 claspou_fin_1:0 claspou_init_2:0 claspou_init_1:0 ");
}

TEST_F(MagasinPoules, TheServicesFindAFencersPoolAndItsWithdrawal) {
  Alo* p1 = nouvelle_poule(1, {0, 1, 2});
  Alo* p2 = nouvelle_poule(2, {3, 4});
  mettre_poule_cache(1, 1, p1);
  mettre_poule_cache(1, 2, p2);
  Alo* feuille = get_prop(p2, StrToSym("les_tir_feuille"));
  const int place = car(feuille) == t_[4] ? 0 : 1;
  resultat(p2, place, 1 - place, "a", 0);
  ServicesPoules& sp = services_poules();
  Alo* statut = nullptr;
  EXPECT_EQ(sp.poule_de_tireur_tour(t_[0], 1, statut), p1);
  EXPECT_EQ(statut, nullptr);
  EXPECT_EQ(sp.poule_de_tireur_tour(t_[4], 1, statut), p2);
  EXPECT_EQ(statut, StrToSym("a"));
  EXPECT_EQ(sp.poule_de_tireur_tour(t_[5], 1, statut), nullptr);
  // Rounds are searched from the one given down to the first.
  EXPECT_TRUE(sp.poule_du_tireur(t_[4], 2, statut));
  EXPECT_EQ(statut, StrToSym("a"));
  EXPECT_FALSE(sp.poule_du_tireur(t_[5], 2, statut));
  EXPECT_FALSE(sp.poule_du_tireur(t_[0], 0, statut));
}

}  // namespace
}  // namespace valdore::essai
